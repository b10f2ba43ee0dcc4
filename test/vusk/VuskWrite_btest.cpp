// Tests of VUSK_write on kernel models made in the test and files written into a temporary
// folder, read back through the RQ native reader: the checks of the object handed in, the
// box in text and binary form, the dictionaries and edge-curve copies, skipped wire and face
// bodies, closed and degenerate edges, a failed walk and a failed write, quiet and verbose
// logging, two exports in one process, an edge on part of a kernel B-spline, and faces
// that wind twice round their cylinders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "VuskFileContents.h"
#include "VuskModelChecks.h"
#include "kelvane/kelvane.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Curve.h"
#include "rq/curves/Surface.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Sheet.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"
#include "vusk/vusk.h"

namespace
{

namespace fs = std::filesystem;
using vusktest::Dictionaries_Of;
using vusktest::Dictionary;
using vusktest::Expect_EdgesRunBetweenTheirVertices;
using vusktest::Expect_FacesPointOutwards;
using vusktest::FileContents;

// The kernel's 32-bit id of an object: class code, body position and index.
std::string KernelID(int classCode, int body, int index)
{
  return std::to_string((classCode << 28) | (body << 20) | index);
}

struct Outcome
{
  int status = 0;
  std::string output;  // what the export printed
};

// A fresh, silent kernel context per test and a folder for the files.
class VuskWrite : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(KV_SUCCESS, KV_open(&context));
    KV_setOutLevel(context, 0);
  }
  void TearDown() override { EXPECT_EQ(KV_SUCCESS, KV_close(context)); }

  kvo Solid(int kind, std::vector<double> const& data)
  {
    kvo body = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeSolidBody(context, kind, data.data(), &body));
    return body;
  }
  kvo Box() { return Solid(KV_BOX, {0, 0, 0, 1, 1, 1}); }
  kvo Model(std::vector<kvo> const& bodies)
  {
    kvo model = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_MODEL, 0, nullptr, static_cast<int>(bodies.size()),
                                          bodies.data(), nullptr, &model));
    return model;
  }
  kvo Node(double x, double y, double z)
  {
    double const p[3] = {x, y, z};
    kvo node = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_NODE, 0, p, 0, nullptr, nullptr, &node));
    return node;
  }
  // A straight edge between two nodes (a kernel line runs by arc length).
  kvo LineEdge(kvo from, kvo to)
  {
    double a[3], b[3];
    KV_getTopology(from, nullptr, nullptr, nullptr, a, nullptr, nullptr, nullptr);
    KV_getTopology(to, nullptr, nullptr, nullptr, b, nullptr, nullptr, nullptr);
    double const line[6] = {a[0], a[1], a[2], b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    kvo curve = nullptr, edge = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_LINE, nullptr, nullptr, line, &curve));
    double const range[2] = {0, std::sqrt(line[3] * line[3] + line[4] * line[4] + line[5] * line[5])};
    kvo const nodes[2] = {from, to};
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, range, 2, nodes, nullptr, &edge));
    return edge;
  }
  // A loop through the edges, all used forwards.
  kvo Loop(std::vector<kvo> const& edges, int type)
  {
    std::vector<int> const senses(edges.size(), 1);
    kvo loop = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_LOOP, type, nullptr, static_cast<int>(edges.size()),
                                          edges.data(), senses.data(), &loop));
    return loop;
  }
  // A face on the plane z = 0 over [x0, x1] x [0, 1].
  kvo PlaneFace(double x0, double x1)
  {
    double const plane[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    kvo surface = nullptr, face = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_SURFACE, KV_PLANE, nullptr, nullptr, plane, &surface));
    double const limits[4] = {x0, x1, 0, 1};
    EXPECT_EQ(KV_SUCCESS, KV_makeFace(surface, KV_SFORWARD, limits, &face));
    return face;
  }
  kvo SheetBody(kvo face)
  {
    kvo shell = nullptr, body = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_SHELL, KV_OPEN, nullptr, 1, &face, nullptr, &shell));
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_SHEETBODY, nullptr, 1, &shell, nullptr, &body));
    return body;
  }
  kvo FaceBody(kvo face)
  {
    kvo body = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_FACEBODY, nullptr, 1, &face, nullptr, &body));
    return body;
  }
  kvo WireBody()
  {
    kvo const a = Node(0, 0, 5), b = Node(1, 0, 5), c = Node(1, 1, 5);
    kvo const loop = Loop({LineEdge(a, b), LineEdge(b, c)}, KV_OPEN);
    kvo body = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_WIREBODY, nullptr, 1, &loop, nullptr, &body));
    return body;
  }

  // Exports the model to the folder's file `name`, with standard output captured.
  Outcome Export(kvo model, std::string const& name, bool ascii, bool verbose = false, float modelSize = 1000.0f)
  {
    Outcome r;
    testing::internal::CaptureStdout();
    r.status = VUSK_write(model, Path(name).c_str(), ascii ? 1 : 0, verbose ? 1 : 0, modelSize);
    std::fflush(stdout);
    r.output = testing::internal::GetCapturedStdout();
    return r;
  }
  std::string Path(std::string const& name) const { return folder_.file(name); }
  bool Exists(std::string const& name) const { return fs::exists(folder_.path() / name); }
  std::string Contents(std::string const& name) const
  {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  kvo context = nullptr;
  varntest::ScratchFolder folder_{"vusk_write_btest"};
};

// The text and the binary file of one model hold the same records with the same
// dictionaries, in the same order.
void Expect_SameRecords(FileContents const& text, FileContents const& binary)
{
  ASSERT_EQ(RQ::Error::No_errors, text.Status());
  ASSERT_EQ(RQ::Error::No_errors, binary.Status());
  EXPECT_EQ(text.Classes(), binary.Classes());
  EXPECT_EQ(text.Dictionaries(), binary.Dictionaries());
}

// The dictionary of the kind ("subClass") among the entity's, or an empty one.
Dictionary Of_Kind(RQ::Entity const* entity, std::string const& kind)
{
  for (Dictionary const& d : Dictionaries_Of(entity))
    if (d.count("subClass") && d.at("subClass") == kind)
      return d;
  return {};
}

TEST_F(VuskWrite, ObjectsThatAreNoKernelModelAreRefusedSilently)
{
  kvObject notKernel{};
  notKernel.magicnumber = 12345;
  notKernel.oclass = KV_MODEL;
  kvo const body = Box();
  struct Case
  {
    kvo object;
    int status;
  } const cases[] = {{nullptr, -2}, {&notKernel, -3}, {body, -18}, {context, -18}};
  for (Case const& c : cases)
  {
    Outcome const r = Export(c.object, "refused.vusk", true, true);
    EXPECT_EQ(c.status, r.status);
    EXPECT_EQ("", r.output);
    EXPECT_FALSE(Exists("refused.vusk"));
  }
}

TEST_F(VuskWrite, ABoxInTextAndBinaryHoldsTheSameEntitiesInTheSameOrder)
{
  kvo const model = Model({Box()});
  ASSERT_EQ(0, Export(model, "box.a.vusk", true).status);
  ASSERT_EQ(0, Export(model, "box.b.vusk", false).status);
  FileContents const text(Path("box.a.vusk"), true);
  FileContents const binary(Path("box.b.vusk"), false);
  Expect_SameRecords(text, binary);
  for (FileContents const* file : {&text, &binary})
  {
    EXPECT_EQ(1, file->Count("CurvedModel"));
    EXPECT_EQ(8, file->Count("CurvedVertex"));
    EXPECT_EQ(12, file->Count("CurvedEdge"));
    EXPECT_EQ(6, file->Count("CurvedFace"));
    Expect_EdgesRunBetweenTheirVertices(file->Of<RQ::CurvedEdge>());
    // Half of the kernel's faces are reversed ones: they come out reversed too.
    Expect_FacesPointOutwards(file->Of<RQ::CurvedFace>(), RQ::Vector3D(0.5, 0.5, 0.5));
  }

  // Ids: the model is body 1; the vertices are nodes 1..8 and the edges edges 1..12 of it.
  EXPECT_EQ(KernelID(0, 1, 0), Of_Kind(text.Of<RQ::CurvedModel>()[0], "ZR::Kelvane")["kelvaneID"]);
  std::set<std::string> vertexIDs, expectedVertexIDs, edgeIDs, expectedEdgeIDs;
  for (RQ::CurvedVertex const* vertex : text.Of<RQ::CurvedVertex>())
    vertexIDs.insert(Of_Kind(vertex, "ZR::Kelvane")["kelvaneID"]);
  for (RQ::CurvedEdge const* edge : text.Of<RQ::CurvedEdge>())
    edgeIDs.insert(Of_Kind(edge, "ZR::Kelvane")["kelvaneID"]);
  for (int i = 1; i <= 12; i++)
  {
    if (i <= 8)
      expectedVertexIDs.insert(KernelID(6, 1, i));
    expectedEdgeIDs.insert(KernelID(4, 1, i));
  }
  EXPECT_EQ(expectedVertexIDs, vertexIDs);
  EXPECT_EQ(expectedEdgeIDs, edgeIDs);
  // A face carries its id only.
  for (RQ::CurvedFace const* face : text.Of<RQ::CurvedFace>())
  {
    std::vector<Dictionary> const dictionaries = Dictionaries_Of(face);
    ASSERT_EQ(1u, dictionaries.size());
    EXPECT_EQ(2u, dictionaries[0].size());
    EXPECT_EQ("ZR::Kelvane", dictionaries[0].at("subClass"));
  }

  // One hidden copy of every edge curve, numbered, with the id of its edge.
  std::vector<RQ::Entity*> const copies = text.Named("edgecurve-");
  ASSERT_EQ(12u, copies.size());
  std::set<std::string> names, origins;
  for (RQ::Entity const* copy : copies)
  {
    EXPECT_NE(nullptr, RQ::Curve::Downcast(copy));
    Dictionary const common = Of_Kind(copy, "ZR::Common");
    EXPECT_EQ("0", common.at("visible"));
    names.insert(common.at("name"));
    origins.insert(Of_Kind(copy, "ZR::Kelvane")["orig_kelvaneID"]);
  }
  std::set<std::string> expectedNames;
  for (int i = 1; i <= 12; i++)
    expectedNames.insert("edgecurve-" + std::to_string(i));
  EXPECT_EQ(expectedNames, names);
  EXPECT_EQ(expectedEdgeIDs, origins);
}

TEST_F(VuskWrite, KernelAttributesGoToTheEntitiesMadeFromTheirObjects)
{
  kvo const box = Box();
  kvo const model = Model({box});
  int n = 0;
  kvo* faces = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getBodyTopos(box, nullptr, KV_FACE, &n, &faces));
  kvo const face = faces[2];
  KV_free(faces);
  int const faceIndex = KV_indexBodyTopo(box, face);
  double const color[3] = {1, 0.5, -0.25}, frame[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  int const ids[2] = {7, 123456789};
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(face, "color", KV_ATTRREAL, 3, nullptr, color, nullptr));
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(face, "BCName", KV_ATTRSTRING, 0, nullptr, nullptr, "Wall"));
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(face, "ids", KV_ATTRINT, 2, ids, nullptr, nullptr));
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(face, "frame", KV_ATTRCSYS, 9, nullptr, frame, nullptr));
  ASSERT_EQ(KV_SUCCESS, KV_attributeAdd(box, "name", KV_ATTRSTRING, 0, nullptr, nullptr, "Cube"));

  ASSERT_EQ(0, Export(model, "box.vusk", true).status);
  FileContents const file(Path("box.vusk"), true);
  ASSERT_EQ(RQ::Error::No_errors, file.Status());

  RQ::CurvedModel const* const curvedModel = file.Of<RQ::CurvedModel>()[0];
  EXPECT_EQ((Dictionary{{"subClass", "ZR::Common"}, {"name", "Cube"}}), Of_Kind(curvedModel, "ZR::Common"));
  EXPECT_EQ((Dictionary{{"subClass", "ZR::Kelvane"}, {"kelvaneID", KernelID(0, 1, 0)}}),
            Of_Kind(curvedModel, "ZR::Kelvane"));

  // The face keeps its id; the attributes of the kernel face go to its sheet.
  RQ::CurvedFace const* found = nullptr;
  for (RQ::CurvedFace const* f : file.Of<RQ::CurvedFace>())
    if (Of_Kind(f, "ZR::Kelvane")["kelvaneID"] == KernelID(2, 1, faceIndex))
      found = f;
  ASSERT_NE(nullptr, found);
  EXPECT_EQ(1u, Dictionaries_Of(found).size());
  RQ::Sheet const* const sheet = found->Inquire_Sheet();
  ASSERT_NE(nullptr, sheet);
  EXPECT_EQ(2u, Dictionaries_Of(sheet).size());
  EXPECT_EQ((Dictionary{{"subClass", "ZR::Common"},
                        {"color", "1.00000000000000e+00 5.00000000000000e-01 -2.50000000000000e-01 "}}),
            Of_Kind(sheet, "ZR::Common"));
  EXPECT_EQ((Dictionary{{"subClass", "ZR::Kelvane"},
                        {"kelvaneID", KernelID(2, 1, faceIndex)},
                        {"BCName", "Wall"},
                        {"ids", "       7 123456789 "}}),
            Of_Kind(sheet, "ZR::Kelvane"));
}

TEST_F(VuskWrite, WireAndFaceBodiesAreLoggedAndSkipped)
{
  kvo const model = Model({WireBody(), FaceBody(PlaneFace(3, 4)), SheetBody(PlaneFace(0, 2)), Box()});
  Outcome const r = Export(model, "mixed.vusk", true, true);
  ASSERT_EQ(0, r.status) << r.output;
  for (char const* line : {" Body 1: Type = WireBody\n", " Body 2: Type = FaceBody\n", " Body 3: Type = SheetBody\n",
                           " Body 4: Type = SolidBody\n"})
    EXPECT_NE(std::string::npos, r.output.find(line)) << line;
  FileContents const file(Path("mixed.vusk"), true);
  ASSERT_EQ(RQ::Error::No_errors, file.Status());
  std::set<std::string> modelIDs;
  for (RQ::CurvedModel const* m : file.Of<RQ::CurvedModel>())
    modelIDs.insert(Of_Kind(m, "ZR::Kelvane")["kelvaneID"]);
  EXPECT_EQ((std::set<std::string>{KernelID(0, 3, 0), KernelID(0, 4, 0)}), modelIDs);
  EXPECT_EQ(7, file.Count("CurvedFace"));
  Expect_EdgesRunBetweenTheirVertices(file.Of<RQ::CurvedEdge>());

  // Nothing but wire and face bodies: nothing to export, a failure, and the file at the
  // name stays as it was.
  kvo const thin = Model({WireBody(), FaceBody(PlaneFace(3, 4))});
  ASSERT_EQ(0, Export(model, "thin.vusk", false).status);
  std::string const before = Contents("thin.vusk");
  Outcome const none = Export(thin, "thin.vusk", false);
  EXPECT_EQ(-19, none.status);
  EXPECT_EQ("RQ ModelSize: 1000\nERROR:  VUSK_write:  The model holds no solid or sheet body (2 wire or face bodies "
            "left out), " + Path("thin.vusk") + " not written!\n",
            none.output);
  EXPECT_EQ(before, Contents("thin.vusk"));
}

TEST_F(VuskWrite, ClosedEdgesHaveOneVertexAndDegenerateEdgesAreLeftOutInEitherForm)
{
  kvo const cylinder = Solid(KV_CYLINDER, {0, 0, 0, 0, 0, 2, 0.5});
  kvo const sphere = Solid(KV_SPHERE, {5, 0, 0, 1});
  int n = 0;
  kvo* edges = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getBodyTopos(sphere, nullptr, KV_EDGE, &n, &edges));
  int sphereCurves = 0;
  for (int i = 0; i < n; i++)
  {
    int type = 0;
    KV_getTopology(edges[i], nullptr, nullptr, &type, nullptr, nullptr, nullptr, nullptr);
    sphereCurves += type != KV_DEGENERATE;
  }
  KV_free(edges);
  ASSERT_LT(sphereCurves, n);  // the sphere has degenerate edges at its poles

  kvo const model = Model({cylinder, sphere});
  ASSERT_EQ(0, Export(model, "round.vusk", false).status);
  ASSERT_EQ(0, Export(model, "round.a.vusk", true).status);
  FileContents const file(Path("round.vusk"), false);
  Expect_SameRecords(FileContents(Path("round.a.vusk"), true), file);
  int closed = 0, sphereEdges = 0;
  for (RQ::CurvedEdge const* edge : file.Of<RQ::CurvedEdge>())
  {
    std::string const id = Of_Kind(edge, "ZR::Kelvane")["kelvaneID"];
    bool const onSphere = id.size() > 0 && ((std::stol(id) >> 20) & 0xFF) == 2;
    sphereEdges += onSphere;
    closed += !onSphere && edge->Inquire_StartVertex() == edge->Inquire_EndVertex();
  }
  EXPECT_EQ(2, closed);  // the cylinder's two circles
  EXPECT_EQ(sphereCurves, sphereEdges);
  Expect_EdgesRunBetweenTheirVertices(file.Of<RQ::CurvedEdge>());
}

// Spoils a kernel object's magic number while it lives: the kernel then refuses every call
// on it, as it does for a handle that is no object.
class SpoiledObject
{
public:
  explicit SpoiledObject(kvo object) : object_(object) { object_->magicnumber = 0; }
  ~SpoiledObject() { object_->magicnumber = KV_MAGIC; }
  SpoiledObject(SpoiledObject const&) = delete;
  SpoiledObject& operator=(SpoiledObject const&) = delete;

private:
  kvo object_;
};

TEST_F(VuskWrite, AFailedBodyGivesMinus19AndTheFileHoldsTheOtherBodies)
{
  kvo const box = Box();
  kvo const model = Model({SheetBody(PlaneFace(0, 2)), box});
  int n = 0;
  kvo* faces = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getBodyTopos(box, nullptr, KV_FACE, &n, &faces));
  kvo const face = faces[0];
  KV_free(faces);
  Outcome r;
  {
    SpoiledObject const spoiled(face);
    r = Export(model, "failed.vusk", true, true);
  }
  EXPECT_EQ(-19, r.status);
  EXPECT_NE(std::string::npos, r.output.find(" Error: KV_indexBodyTopo = " + std::to_string(KV_NOTOBJ) + " (ParseShell)!\n"))
    << r.output;
  EXPECT_NE(std::string::npos, r.output.find("Read failed...\n"));
  EXPECT_NE(std::string::npos, r.output.find("ERROR:  VUSK_write:  Walk failed, " + Path("failed.vusk") + " not written!\n"))
    << r.output;
  EXPECT_EQ(std::string::npos, r.output.find("Writing database")) << r.output;
  EXPECT_FALSE(Exists("failed.vusk"));
}

TEST_F(VuskWrite, ABodyWhoseQueryFailsIsSkippedWithoutFailing)
{
  kvo const box = Box();
  kvo const model = Model({SheetBody(PlaneFace(0, 2)), box});
  Outcome r;
  {
    SpoiledObject const spoiled(box);
    r = Export(model, "skipped.vusk", false);
  }
  EXPECT_EQ(0, r.status) << r.output;
  EXPECT_EQ("RQ ModelSize: 1000\n KV_getTopology on Body 2/2 status = " + std::to_string(KV_NOTOBJ) + "!\n", r.output);
  FileContents const file(Path("skipped.vusk"), false);
  ASSERT_EQ(RQ::Error::No_errors, file.Status());
  EXPECT_EQ(1, file.Count("CurvedModel"));
  EXPECT_EQ(4u, file.Named("edgecurve-").size());
}

TEST_F(VuskWrite, AFileThatCannotBeOpenedGivesMinus19AndTheErrorInEitherMode)
{
  kvo const model = Model({Box()});
  for (bool verbose : {false, true})
  {
    Outcome const r = Export(model, "missing/box.vusk", true, verbose);
    EXPECT_EQ(-19, r.status);
    std::string const line = "ERROR:  WriteFile:  Cannot open " + Path("missing/box.vusk") + " (No such file or directory)!\n";
    EXPECT_NE(std::string::npos, r.output.find(line)) << r.output;
    EXPECT_EQ(verbose, r.output.find("Write failed...\n") != std::string::npos);
  }
  EXPECT_FALSE(Exists("missing"));

  // No file name at all fails the same way.
  testing::internal::CaptureStdout();
  EXPECT_EQ(-19, VUSK_write(model, nullptr, 1, 0, 1000.0f));
  EXPECT_EQ("RQ ModelSize: 1000\nERROR:  WriteFile:  Cannot open  (No such file or directory)!\n", testing::internal::GetCapturedStdout());
}

// A recording handler that throws once, at the log line of the first body.
class ThrowingHandler : public RQTest::RecordingErrorHandler
{
public:
  using RQTest::RecordingErrorHandler::HandleInfo;
  void HandleInfo(RQ::CharString const& text) override
  {
    RecordingErrorHandler::HandleInfo(text);
    if (!thrown_ && std::string(text.ConstData()).rfind(" Body 1:", 0) == 0)
    {
      thrown_ = true;
      throw std::runtime_error("handler failure");
    }
  }

private:
  bool thrown_ = false;
};

TEST_F(VuskWrite, AnExceptionInsideGivesMinus19AfterTheCleanup)
{
  kvo const model = Model({Box()});
  Outcome r;
  std::vector<std::string> infos;
  {
    // A verbose export keeps the registered handler.
    ThrowingHandler const handler;
    r = Export(model, "thrown.vusk", true, true);
    infos = handler.Texts("info");
  }
  EXPECT_EQ(-19, r.status);
  std::vector<std::string> const released = {"Destroying database and its contents...\n",
                                             "Finished destroying database and its contents...\n"};
  auto const at = std::search(infos.begin(), infos.end(), released.begin(), released.end());
  EXPECT_NE(infos.end(), at);
  EXPECT_EQ(infos.end(), std::find(infos.begin(), infos.end(), std::string("Read succeeded...\n")));
  EXPECT_FALSE(Exists("thrown.vusk"));
}

TEST_F(VuskWrite, QuietExportsPrintOnlyTheModelSizeAndVerboseOnesTheirProgress)
{
  kvo const model = Model({Box()});
  Outcome const quiet = Export(model, "quiet.vusk", false, false, 2.5f);
  EXPECT_EQ(0, quiet.status);
  EXPECT_EQ("RQ ModelSize: 2.5\n", quiet.output);

  // The library's default handler is back once a quiet export returns.
  testing::internal::CaptureStdout();
  RQ::ErrorLogger::LogInfo("after the export\n");
  EXPECT_EQ("after the export\n", testing::internal::GetCapturedStdout());

  std::string const path = Path("verbose.vusk");
  Outcome const verbose = Export(model, "verbose.vusk", false, true);
  EXPECT_EQ(0, verbose.status);
  std::vector<std::string> const inOrder = {
    "RQ ModelSize: 1000\n",      " Body 1: Type = SolidBody\n",
    "  Outer Shell index = 1\n", "    Face index = 1  or = ",
    "      Loop index = 1\n",    "          Beg Node index = ",
    "Read succeeded...\n",       "Elapsed CPU Time (secs) = ",
    "Writing database to " + path + "...\n",
    "Write succeeded...\n",      "Destroying database and its contents...\n",
    "Finished destroying database and its contents...\n"};
  std::size_t at = 0;
  for (std::string const& line : inOrder)
  {
    std::size_t const found = verbose.output.find(line, at);
    ASSERT_NE(std::string::npos, found) << line << "\n" << verbose.output;
    at = found + line.size();
  }
}

// A solid whose skin is one surface closed in u (the section curve starts and ends at the
// trailing edge), split at the leading edge into two faces that the sewing turns over,
// closed by two planar tips. The trailing edge lies on the skin's seam: each skin face
// must take its own copy of the seam, which depends on its loop running the right way
// round. Both skin faces survive the repair and nothing is logged against them.
TEST_F(VuskWrite, ReversedFacesOnAClosedSkinKeepTheirSeamsAndSurviveTheRepair)
{
  auto section = [&](double y) {
    std::vector<double> points;
    int const perSide = 8;
    for (int i = 0; i <= 2 * perSide; i++)
    {
      double const x = 0.5 * (1 + std::cos(M_PI * i / perSide));
      double const z = (i < perSide ? 1 : -1) * 0.3 * std::sqrt(x) * (1 - x);
      points.insert(points.end(), {x, y, z});
    }
    int const sizes[2] = {2 * perSide + 1, 0};
    kvo curve = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_approximate(context, 0, 0.0, sizes, points.data(), &curve));
    return curve;
  };
  auto tip = [&](kvo curve) {
    double p[9];
    double t = 0.0;
    KV_evaluate(curve, &t, p);
    kvo const te = Node(p[0], p[1], p[2]);
    t = 0.5;
    KV_evaluate(curve, &t, p);
    kvo const le = Node(p[0], p[1], p[2]);
    kvo const lower[2] = {te, le}, upper[2] = {le, te};
    double const lowerRange[2] = {0.0, 0.5}, upperRange[2] = {0.5, 1.0};
    kvo edges[2];
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, lowerRange, 2, lower, nullptr, &edges[0]));
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, upperRange, 2, upper, nullptr, &edges[1]));
    int const senses[2] = {1, 1};
    kvo loop = nullptr, face = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_LOOP, KV_CLOSED, nullptr, 2, edges, senses, &loop));
    EXPECT_EQ(KV_SUCCESS, KV_makeFace(loop, KV_SFORWARD, nullptr, &face));
    return face;
  };
  kvo const curves[2] = {section(-1.0), section(1.0)};
  kvo skin = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_skinning(context, 2, curves, 1, &skin));
  double const lowerLimits[4] = {0.0, 0.5, 0.0, 1.0}, upperLimits[4] = {0.5, 1.0, 0.0, 1.0};
  kvo faces[4];
  ASSERT_EQ(KV_SUCCESS, KV_makeFace(skin, KV_SFORWARD, lowerLimits, &faces[0]));
  ASSERT_EQ(KV_SUCCESS, KV_makeFace(skin, KV_SFORWARD, upperLimits, &faces[1]));
  faces[2] = tip(curves[0]);
  faces[3] = tip(curves[1]);
  kvo model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_sewFaces(4, faces, 0.0, 0, &model));

  Outcome const exported = Export(model, "skin.a.vusk", true);
  EXPECT_EQ(0, exported.status);
  EXPECT_EQ(std::string::npos, exported.output.find("between SurfaceCurves too great")) << exported.output;
  EXPECT_EQ(std::string::npos, exported.output.find("Unable to repair")) << exported.output;
  FileContents const file(Path("skin.a.vusk"), true);
  ASSERT_EQ(RQ::Error::No_errors, file.Status());
  EXPECT_EQ(4, file.Count("CurvedFace"));
  EXPECT_EQ(0, file.Count("Group"));
}

TEST_F(VuskWrite, TwoExportsInOneProcessWriteTheSameRecords)
{
  kvo const model = Model({Box(), SheetBody(PlaneFace(2, 3))});
  ASSERT_EQ(0, Export(model, "first.vusk", true).status);
  ASSERT_EQ(0, Export(model, "second.vusk", true).status);
  FileContents const first(Path("first.vusk"), true);
  FileContents const second(Path("second.vusk"), true);
  ASSERT_EQ(RQ::Error::No_errors, second.Status());
  EXPECT_EQ(first.Classes(), second.Classes());
  EXPECT_EQ(2, second.Count("CurvedModel"));
  EXPECT_EQ(16u, second.Named("edgecurve-").size());  // 12 box edges, 4 sheet edges
}

TEST_F(VuskWrite, AnEdgeOnPartOfAKernelBSplineRunsBetweenItsVertices)
{
  // A cubic B-spline over [0, 2] from (0, 0, 0) to (4, 0, 0), bowed in y; the edge uses
  // [0.5, 1.5] of it and two straight edges close the planar loop.
  int const ints[4] = {0, 3, 4, 8};
  double const reals[8 + 12] = {0, 0, 0, 0, 2, 2, 2, 2,
                                0, 0, 0, 1, 1, 0, 3, 1, 0, 4, 0, 0};
  kvo curve = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_CURVE, KV_BSPLINE, nullptr, ints, reals, &curve));
  double a[9], b[9];
  double t = 0.5;
  ASSERT_EQ(KV_SUCCESS, KV_evaluate(curve, &t, a));
  t = 1.5;
  ASSERT_EQ(KV_SUCCESS, KV_evaluate(curve, &t, b));
  kvo const start = Node(a[0], a[1], a[2]), end = Node(b[0], b[1], b[2]), corner = Node(2, -1, 0);
  double const range[2] = {0.5, 1.5};
  kvo const nodes[2] = {start, end};
  kvo spline = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, range, 2, nodes, nullptr, &spline));
  kvo const loop = Loop({spline, LineEdge(end, corner), LineEdge(corner, start)}, KV_CLOSED);
  kvo face = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeFace(loop, KV_SFORWARD, nullptr, &face));
  kvo const model = Model({SheetBody(face), Box()});

  ASSERT_EQ(0, Export(model, "spline.vusk", false).status);
  FileContents const file(Path("spline.vusk"), false);
  ASSERT_EQ(RQ::Error::No_errors, file.Status());
  EXPECT_EQ(15, file.Count("CurvedEdge"));
  bool sawPart = false;
  for (RQ::CurvedEdge const* edge : file.Of<RQ::CurvedEdge>())
  {
    RQ::Interval limits;
    edge->Inquire_CurveLimits(limits);
    sawPart = sawPart || (std::abs(limits.Min() - 0.5) < 1e-9 && std::abs(limits.Max() - 1.5) < 1e-9);
  }
  EXPECT_TRUE(sawPart);
  Expect_EdgesRunBetweenTheirVertices(file.Of<RQ::CurvedEdge>());
}

} // namespace

// A face the repair cannot mend (its loop crosses the axis of its cylinder) is logged with
// its model and fails the export with -19, and nothing is written (what the repair kept
// did not read back). Before, the export printed the repair's errors and gave 0.
TEST_F(VuskWrite, ARepairThatFailsGivesMinus19)
{
  double const cylinder[10] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5};
  kvo surface = nullptr, face = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeGeometry(context, KV_SURFACE, KV_CYLINDRICAL, nullptr, nullptr, cylinder, &surface));
  kvo const a = Node(-1, 0, 0), b = Node(1, 0, 0), c = Node(1, 0, 1), d = Node(-1, 0, 1);
  kvo const loop = Loop({LineEdge(a, b), LineEdge(b, c), LineEdge(c, d), LineEdge(d, a)}, KV_CLOSED);
  int const sense = 1;
  ASSERT_EQ(KV_SUCCESS, KV_makeTopology(context, surface, KV_FACE, KV_SFORWARD, nullptr, 1, &loop, &sense, &face));
  kvo const model = Model({SheetBody(face), Box()});
  for (bool verbose : {false, true})
  {
    Outcome const r = Export(model, "unrepaired.vusk", true, verbose);
    EXPECT_EQ(-19, r.status) << r.output;
    for (std::string const& id : {KernelID(2, 1, 1), KernelID(0, 1, 0)})
      EXPECT_NE(std::string::npos, r.output.find("ERROR:  ParseModel:  Repair failed for Kelvane entity " + id + "!\n"))
        << r.output;
    EXPECT_EQ(verbose, r.output.find("Read failed...\n") != std::string::npos);
    EXPECT_NE(std::string::npos,
              r.output.find("ERROR:  VUSK_write:  Repair failed, " + Path("unrepaired.vusk") + " not written!\n"));
    EXPECT_FALSE(Exists("unrepaired.vusk"));
  }
}

// The thread of the classic bottle read from a STEP file: two faces on B-spline surfaces
// and two on cylinders, whose boundaries wind twice round them (u from 0.23 to 12.34). The
// export keeps every face whole: each exported face has the area the kernel gives it, and
// nothing is logged as an error. Before, the cylinders' splines covered less than a
// period and the export failed (-19) with "Sample point lies ... outside B-spline Surface
// boundary".
TEST_F(VuskWrite, FacesWindingTwiceRoundTheirCylindersExportWhole)
{
  kvo model = nullptr;
  std::string const input = std::string(VUSK_CONVERTER_INPUTS) + "/bottle_thread_two_turns.step";
  ASSERT_EQ(KV_SUCCESS, KV_loadModel(context, 0, input.c_str(), &model));
  int bodies = 0;
  kvo* children = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getTopology(model, nullptr, nullptr, nullptr, nullptr, &bodies, &children, nullptr));
  ASSERT_EQ(1, bodies);
  int n = 0;
  kvo* faces = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getBodyTopos(children[0], nullptr, KV_FACE, &n, &faces));
  std::vector<double> expected;
  for (int i = 0; i < n; i++)
  {
    double area = 0;
    EXPECT_EQ(KV_SUCCESS, KV_getArea(faces[i], nullptr, &area));
    expected.push_back(area);
  }
  KV_free(faces);
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(4u, expected.size());

  Outcome const exported = Export(model, "thread.a.vusk", true);
  EXPECT_EQ(0, exported.status) << exported.output;
  EXPECT_EQ(std::string::npos, exported.output.find("ERROR")) << exported.output;
  FileContents const file(Path("thread.a.vusk"), true);
  ASSERT_EQ(RQ::Error::No_errors, file.Status());
  std::vector<double> areas;
  for (RQ::CurvedFace const* face : file.Of<RQ::CurvedFace>())
  {
    double area = 0;
    EXPECT_EQ(RQ::Error::No_errors, face->Compute_Area(1e-7, true, &area));
    areas.push_back(area);
  }
  std::sort(areas.begin(), areas.end());
  ASSERT_EQ(expected.size(), areas.size());
  for (std::size_t i = 0; i < areas.size(); i++)
    EXPECT_NEAR(expected[i], areas[i], 1e-5 * expected[i]) << "face " << i;
  Expect_EdgesRunBetweenTheirVertices(file.Of<RQ::CurvedEdge>());
}

// A torus read from a BREP file exports without an error line: the file gives its seams'
// ranges to 15 digits, a full period a few units in the last place too long, which the
// relimit of the seam takes as one period.
TEST_F(VuskWrite, ATorusReadFromABRepFileExportsWithoutAnErrorLine)
{
  static char const* const TorusBRep = R"(DBRep_DrawableShape

CASCADE Topology V3, (c) Open Cascade
Locations 0
Curve2ds 4
1 0 0 1 0 
1 0 6.2831853071795862 1 0 
1 6.2831853071795862 -0 0 1 
1 0 -0 0 1 
Curves 2
2 0 0 -7.347880794884119e-17 0 0 1 1 0 -0 -0 1 0 1.3
2 1 -2.4492935982947064e-16 0 -2.4492935982947064e-16 -1 0 1 -2.4492935982947064e-16 0 0 0 1 0.29999999999999999
Polygon3D 0
PolygonOnTriangulations 0
Surfaces 1
5 0 0 0 0 0 1 1 0 -0 -0 1 0 1 0.29999999999999999
Triangulations 0

TShapes 7
Ve
1e-07
1.3 -3.18408167778312e-16 -7.34788079488412e-17
0 0

0101101
*
Ed
 1e-07 1 1 0
1  1 0 0 6.28318530717959
3  1 2CN 1 0 0 6.28318530717959
0

0101000
+7 0 -7 0 *
Ed
 1e-07 1 1 0
1  2 0 0 6.28318530717959
3  3 4CN 1 0 0 6.28318530717959
0

0101000
+7 0 -7 0 *
Wi

0101100
-6 0 +5 0 +6 0 -5 0 *
Fa
0  1e-07 1 0

0111000
+4 0 *
Sh

0101100
+3 0 *
So

1100000
+2 0 *

+1 0 )";
  std::string const input = Path("torus.brep");
  {
    std::FILE* const file = std::fopen(input.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(TorusBRep, file);
    std::fclose(file);
  }
  kvo model = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_loadModel(context, 0, input.c_str(), &model));
  Outcome const r = Export(model, "torus.a.vusk", true);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ(std::string::npos, r.output.find("ERROR")) << r.output;
}
