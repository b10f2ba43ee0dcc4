// Tests of the compressed sheet: encoded parameters, the empty sheet, reflections, the
// file record (node slots hold UIDs until mapping), the integrity check of a sheet
// without mesh sheet, and the ownership rule of destruction (a copy deletes nothing).
#include "rq/cmesh/CMeshSheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "rq/base/TransformMatrix.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/object/NativeFileReader.h"
#include "rq_lite/cmesh/CompressedSheetScene.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::CMeshElement;
using RQ::CMeshSheet;
using RQ::CMeshSheetFace;
using RQ::Error;
using RQ::SurfaceVertex;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::RecordingErrorHandler;

namespace
{

// Distance between two points, so that one comparison with 0 covers all three coordinates.
double Gap(Vector3D const& a, Vector3D const& b)
{
  Vector3D d = a;
  d -= b;
  return d.Magnitude();
}

// Two flat triangles (0,0)-(1,0)-(0,1) and (1,0)-(1,1)-(0,1) listed as faces 0 and 1.
struct TwoTriangles : RQTest::CompressedSheetScene
{
  // Released through Delete in the destructor, whose body runs before the base scene is torn down,
  // so the sheet goes while the scene still exists.
  RQTest::LooseCMeshSheet* sheet = new RQTest::LooseCMeshSheet();
  // Corners of the unit square; n[1] and n[2] are the diagonal shared by both triangles.
  SurfaceVertex* n[4];

  TwoTriangles()
  {
    n[0] = Node(Vector3D(0, 0, 0));
    n[1] = Node(Vector3D(1, 0, 0));
    n[2] = Node(Vector3D(0, 1, 0));
    n[3] = Node(Vector3D(1, 1, 0));
    // Append returns the index of the new face. The tests address the faces as 0 and 1, so these
    // two calls must keep their order.
    EXPECT_EQ(sheet->Append_CMeshSheetFace(Record(CMeshElement::Tri3, {n[0], n[1], n[2]}), false), 0);
    // Starting at n[1] fixes the local axes: U runs from (1,0) to (1,1) and V from (1,0) to (0,1).
    // Like face 0 it turns counterclockwise, so both normals point to +Z.
    EXPECT_EQ(sheet->Append_CMeshSheetFace(Record(CMeshElement::Tri3, {n[1], n[3], n[2]}), false), 1);
  }
  ~TwoTriangles() { sheet->Delete(); }
};

} // namespace

// A global parameter packs an index and a local value as 2 * (index + 1) + local. U carries the
// face and V, from 1.5 up, a triangle of it: U 4.3 is face 1 with local 0.3, and V 1.5 is triangle
// 0 with local -0.5. Below 1.5, V is itself the local value.
TEST(CMeshSheet, EncodedParametersDecodeAsFacesOrTriangles)
{
  TwoTriangles scene;
  CMeshSheet const& sheet = *scene.sheet;
  struct Case
  {
    char const* name;
    Vector2D global;
    bool face;
    bool triangle;
    // For a face decode that fails, f and local are expected as well: the index found, be it -1 or
    // the face count, and the input parameter unchanged.
    int f;
    int t;
    Vector2D local;
  };
  // The rows sit at the limits: V 1.5 against 1.4999, U 1.4 just below face 0, and U 6.3 = 2 * 3 +
  // 0.3, which gives index 2 on a sheet whose last face is 1.
  Case const cases[] = {
    {"face 0", Vector2D(2.3, 0.7), true, false, 0, -1, Vector2D(0.3, 0.7)},
    {"face 1", Vector2D(4.3, 0.7), true, false, 1, -1, Vector2D(0.3, 0.7)},
    {"V 1.5 is triangle 0", Vector2D(2.3, 1.5), true, true, 0, 0, Vector2D(0.3, -0.5)},
    {"V 1.4999 is a face parameter", Vector2D(2.3, 1.4999), true, false, 0, -1, Vector2D(0.3, 1.4999)},
    {"U 1.4 fails", Vector2D(1.4, 2.2), false, false, -1, 0, Vector2D(1.4, 2.2)},
    {"f equal to the face count fails", Vector2D(6.3, 0.7), false, false, 2, -1, Vector2D(6.3, 0.7)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // No row expects 99, so an index that the decoder leaves unwritten fails the comparison.
    int f = 99;
    int t = 99;
    Vector2D uv;
    bool const triangle = sheet.Compute_LocalMeshFaceTriangleParameter(c.global, &f, &t, &uv);
    EXPECT_EQ(triangle, c.triangle);
    if (c.triangle)
    {
      EXPECT_EQ(f, c.f);
      EXPECT_EQ(t, c.t);
      EXPECT_NEAR(uv.U(), c.local.U(), 1e-12);
      EXPECT_NEAR(uv.V(), c.local.V(), 1e-12);
      // Encoding the decoded values must give back the input: for f 0, t 0 and local (0.3, -0.5)
      // that is U 2 + 0.3 and V 2 - 0.5.
      Vector2D const back = sheet.Compute_GlobalMeshFaceTriangleParameter(f, t, uv);
      EXPECT_NEAR(back.U(), c.global.U(), 1e-12);
      EXPECT_NEAR(back.V(), c.global.V(), 1e-12);
      continue;
    }
    bool const face = sheet.Compute_LocalMeshFaceParameter(c.global, &f, &uv);
    EXPECT_EQ(face, c.face);
    // Compared whatever the decoder answered, since a failing call still writes f and hands the
    // input back as uv.
    EXPECT_EQ(f, c.f);
    EXPECT_NEAR(uv.U(), c.local.U(), 1e-12);
    EXPECT_NEAR(uv.V(), c.local.V(), 1e-12);
    // Made after the decoding calls, so the log holds the messages of Evaluate alone.
    RecordingErrorHandler log;
    Vector3D const p = sheet.Evaluate(c.global);
    if (c.face)
    {
      // Face 0 is the unit triangle at the origin, face 1 runs from (1,0) over (1,1) to (0,1).
      Vector3D const expected = c.f == 0 ? Vector3D(uv.U(), uv.V(), 0) : Vector3D(1 - uv.V(), uv.U() + uv.V(), 0);
      // Face 1 at local (0.3, 0.7) gives (1 - 0.7, 0.3 + 0.7) = (0.3, 1). The row with V 1.4999
      // lies outside its triangle and is expected at (0.3, 1.4999): evaluation extends the plane
      // instead of clamping.
      EXPECT_NEAR(Gap(p, expected), 0.0, 1e-12);
      EXPECT_TRUE(log.Texts("error").empty());
    }
    else
    {
      EXPECT_EQ(p.Magnitude(), 0.0);
      std::vector<std::string> const errors = log.Texts("error");
      ASSERT_EQ(errors.size(), 1u);
      // The rest of the message prints the parameter, so only its start, which rfind at position 0
      // tests, and the closing line break are compared.
      EXPECT_EQ(errors[0].rfind("CMeshSheet::Evaluate:  Cannot determine encoding of cMeshSheetUV = ", 0), 0u);
      EXPECT_EQ(errors[0].back(), '\n');
    }
  }
  // Decoding into the input object leaves it as it was.
  Vector2D same(1.4, 0.2);
  int f = 0;
  // U 1.4 lies below the first face, so the call fails, and here input and output are one object.
  // The values come back unchanged, not computed, which is why they are compared exactly.
  EXPECT_FALSE(sheet.Compute_LocalMeshFaceParameter(same, &f, &same));
  EXPECT_EQ(same.U(), 1.4);
  EXPECT_EQ(same.V(), 0.2);
}

// Face 1, triangle 0 and local (0.5, 0.3) encode to (4.5, 2.3). The local values are the weights
// of the triangle's second and third node; the first gets the rest, 1 - 0.5 - 0.3 = 0.2.
TEST(CMeshSheet, TriangleParametersEvaluateThroughTheTriangleTable)
{
  TwoTriangles scene;
  CMeshSheet const& sheet = *scene.sheet;
  // Triangle 0 of face 1 at weights (0.2, 0.5, 0.3).
  Vector3D const p = sheet.Evaluate(sheet.Compute_GlobalMeshFaceTriangleParameter(1, 0, Vector2D(0.5, 0.3)));
  // The weights times the nodes (1,0), (1,1) and (0,1) of face 1 add up to (0.7, 0.8, 0).
  Vector3D const expected(0.2 * 1 + 0.5 * 1 + 0.3 * 0, 0.2 * 0 + 0.5 * 1 + 0.3 * 1, 0);
  EXPECT_NEAR(Gap(p, expected), 0.0, 1e-12);
  Vector3D const normal = sheet.Evaluate_Normal(sheet.Compute_GlobalMeshFaceTriangleParameter(1, 0, Vector2D(0.1, 0.1)));
  EXPECT_NEAR(Gap(normal, Vector3D(0, 0, 1)), 0.0, 1e-12);
  // This log spans both calls that follow, so the single message expected below also proves that
  // the first of them stays silent.
  RecordingErrorHandler log;
  // A row beyond the Tri3 table: zero without a message.
  EXPECT_EQ(sheet.Evaluate(sheet.Compute_GlobalMeshFaceTriangleParameter(0, 1, Vector2D(0.1, 0.1))).Magnitude(), 0.0);
  // Filled with ones, so that the zeros expected below must have been written by the call.
  Vector3D partials[2] = {Vector3D(1, 1, 1), Vector3D(1, 1, 1)};
  // V 2.1 is above 1.5 and so names triangle 0 of face 0, for which partials are refused with
  // zeros and a message.
  sheet.Evaluate_Partials(Vector2D(2.3, 2.1), partials);
  EXPECT_EQ(partials[0].Magnitude() + partials[1].Magnitude(), 0.0);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{
              "CMeshSheet::Evaluate_Partials:  Cannot compute partials relative to CMeshFaceTriangle!\n"});
  // Two right triangles with legs of length 1, each of area 0.5.
  EXPECT_NEAR(sheet.Compute_Area(), 1.0, 1e-12);
  RQ::IntervalVector3D box;
  EXPECT_EQ(sheet.Compute_ExtentBox(box), Error::No_errors);
  EXPECT_EQ(box[0].Min(), 0.0);
  EXPECT_EQ(box[1].Max(), 1.0);
  EXPECT_EQ(sheet.Inquire_Degree(), 1);
  EXPECT_TRUE(sheet.Inquire_AllTri3());
}

TEST(CMeshSheet, AnEmptySheetHasNoExtentsAndNoDegree)
{
  RQTest::CompressedSheetScene scene;
  RQTest::LooseCMeshSheet* const sheet = new RQTest::LooseCMeshSheet();
  RQ::IntervalVector3D box;
  EXPECT_EQ(sheet->Compute_ExtentBox(box), Error::No_extents);
  for (int axis = 0; axis < 3; axis++)
  {
    // Min above Max is an interval that contains nothing, so a caller who ignores the return code
    // still gets no false extents.
    EXPECT_EQ(box[axis].Min(), 1.0);
    EXPECT_EQ(box[axis].Max(), 0.0);
  }
  EXPECT_EQ(sheet->Inquire_Degree(), 0);
  EXPECT_EQ(sheet->Compute_Area(), 0.0);
  // A null list is allowed and asks for the count alone.
  EXPECT_EQ(sheet->Inquire_CMeshEdges(nullptr), 0);
  EXPECT_STREQ(sheet->Inquire_Description(), "Compressed MeshSheet");
  sheet->Delete();
}

// A reflection turns the orientation of a face around, so its nodes go into the opposite order
// with slot 0 kept.
TEST(CMeshSheet, ReflectionsReverseTheNodeOrderOfEachFace)
{
  RQTest::CompressedSheetScene scene;
  struct Case
  {
    CMeshElement::Type type;
    std::vector<int> order; // empty: unchanged with a message
  };
  // order[k] is the old slot whose node ends up in slot k. Middles move with their sides: in Tri6
  // the side from slot 0 to slot 1 joins old nodes 0 and 2 afterwards, so slot 3 takes old node 5.
  // The last node of Tri7 and Quad9 stays in place.
  Case const cases[] = {
    {CMeshElement::Tri3, {0, 2, 1}},
    {CMeshElement::Tri6, {0, 2, 1, 5, 4, 3}},
    {CMeshElement::Tri7, {0, 2, 1, 5, 4, 3, 6}},
    {CMeshElement::Quad4, {0, 3, 2, 1}},
    {CMeshElement::Quad8, {0, 3, 2, 1, 7, 6, 5, 4}},
    {CMeshElement::Quad9, {0, 3, 2, 1, 7, 6, 5, 4, 8}},
    {CMeshElement::Tri9, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(CMeshElement::Type_Inquire_Description(c.type));
    int const count = CMeshElement::Type_Inquire_NumVertices(c.type);
    std::vector<SurfaceVertex*> nodes;
    for (int k = 0; k < count; k++)
      nodes.push_back(scene.Node(Vector3D(k, k * k, 0)));
    RQTest::LooseCMeshSheet* const sheet = new RQTest::LooseCMeshSheet();
    CMeshSheetFace record = scene.Record(c.type, nodes);
    // Differs from the 2 expected after the reflection, so that the change of the strip byte can
    // be seen.
    record.strip_ = 0;
    ASSERT_EQ(sheet->Append_CMeshSheetFace(record, false), 0);
    RecordingErrorHandler log;
    // A translation keeps the orientation, so nodes and strip byte must come out as they went in.
    EXPECT_EQ(sheet->Internal_Transform(nullptr, RQ::TransformMatrix::Translation(Vector3D(1, 2, 3))), Error::No_errors);
    for (int k = 0; k < count; k++)
      EXPECT_EQ(sheet->Face(0).vertices_[k], nodes[k]);
    EXPECT_EQ(sheet->Face(0).strip_, 0);
    EXPECT_EQ(sheet->Internal_Transform(nullptr, RQ::TransformMatrix::Reflection(Vector3D(0, 0, 1), Vector3D(0, 0, 0))),
              Error::No_errors);
    for (int k = 0; k < count; k++)
      EXPECT_EQ(sheet->Face(0).vertices_[k], nodes[c.order.empty() ? k : c.order[k]]) << "slot " << k;
    // The strip byte becomes 2 even for Tri9, whose nodes stay put.
    EXPECT_EQ(sheet->Face(0).strip_, 2);
    // Tri9 is refused by a message only; the transform itself still returns No_errors.
    std::vector<std::string> const expected =
      c.order.empty() ? std::vector<std::string>{"INTERNAL ERROR:  CMeshSheetFace::Reverse:  Tri9 not supported!\n"}
                      : std::vector<std::string>{};
    EXPECT_EQ(log.Texts("error"), expected);
    sheet->Delete();
  }
}

namespace
{

// A crafted sheet record naming mesh sheet 77 with the face count given, followed by as
// many Tri3 faces on the vertex UIDs 5, 6 and 7.
void Write_SheetRecord(std::string const& path, bool ascii, int faces)
{
  // The writes must keep the order in which Read_Native reads: mesh sheet UID, flag, face count,
  // then for each face the type byte, the node UIDs and the strip byte.
  RQTest::Write_CraftedFile(path, ascii, [faces](RQ::DataStream& out) {
    out.WriteObjectHeader("CMeshSheet", 3);
    out.WriteUID(77);
    // The stored Tri3 flag is false although the faces are Tri3, which lets a test show that
    // reading recomputes it.
    out.WriteBoolean(false);
    out.WriteInt32(faces);
    // With a count of -1 the loop writes nothing and the footer follows the count directly.
    for (int f = 0; f < faces; f++)
    {
      out.WriteUInt8(CMeshElement::Tri3);
      out.WriteUID(5);
      out.WriteUID(6);
      out.WriteUID(7);
      out.WriteUInt8(0);
    }
    out.WriteObjectFooter();
  });
}

} // namespace

// The record names no mesh sheet and one Tri3 whose slots hold the UIDs read until the
// references are mapped; deleting the unmapped sheet follows none of them.
TEST(CMeshSheet, FileRecordsHoldUIDsUntilMapping)
{
  varntest::ScratchFolder const folder("rq_cmesh_sheet_record");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    std::string const path = folder.file(ascii ? "sheet.xml" : "sheet.bin");
    Write_SheetRecord(path, ascii, 1);
    RQTest::FileStream in(path, ascii, false);
    ASSERT_EQ(RQTest::Enter_FirstRecord(in.Get()), Error::No_errors);
    RQTest::MeshFileReader reader(in.Get());
    RQ::Entity* entity = nullptr;
    ASSERT_EQ(CMeshSheet::Read_Native(&reader, &entity), Error::No_errors);
    CMeshSheet* const sheet = CMeshSheet::Downcast(entity);
    ASSERT_NE(sheet, nullptr);
    // Until mapping, the pointer is just the number 77: it may be compared as an integer but not
    // followed.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sheet->Inquire_MeshSheet()), 77u);
    ASSERT_EQ(sheet->Inquire_NumCMeshSheetFaces(), 1);
    EXPECT_EQ(sheet->Face(0).type_, CMeshElement::Tri3);
    EXPECT_EQ(sheet->Face(0).strip_, 0);
    for (int k = 0; k < 3; k++)
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sheet->Face(0).vertices_[k]), 5u + k);
    // Appending the Tri3 to the empty sheet sets the flag whatever the record stored.
    EXPECT_TRUE(sheet->Inquire_AllTri3());
    sheet->Delete();
  }
}

// A negative face count is refused, as the region and string records refuse theirs,
// instead of reading as a sheet without faces.
TEST(CMeshSheet, ANegativeFaceCountFailsTheRecord)
{
  varntest::ScratchFolder const folder("rq_cmesh_sheet_negative");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    std::string const path = folder.file(ascii ? "sheet.xml" : "sheet.bin");
    Write_SheetRecord(path, ascii, -1);
    RQTest::FileStream in(path, ascii, false);
    ASSERT_EQ(RQTest::Enter_FirstRecord(in.Get()), Error::No_errors);
    RQTest::MeshFileReader reader(in.Get());
    RecordingErrorHandler log;
    RQ::Entity* entity = nullptr;
    EXPECT_EQ(CMeshSheet::Read_Native(&reader, &entity), Error::Parsing_error);
    // No half-read sheet is handed out, so there is nothing to delete here.
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"CMeshSheet::Read_Native:  Invalid CMeshSheetFace count (-1)!\n"});
  }
}

// Written and read back, a registered sheet's record gives the same faces (types, strip
// bytes, node counts) and the Tri3 flag recomputed by the appends; the read sheet, its
// slots still holding UIDs, is deleted without following them.
TEST(CMeshSheet, FileRoundTripsKeepTheRecordsAsUIDs)
{
  varntest::ScratchFolder const folder("rq_cmesh_sheet_round_trip");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    RQTest::CompressedSheetScene scene;
    RQ::MeshSheet* const meshSheet = scene.Sheet();
    // Constructing the form with a mesh sheet registers it there as the cached one.
    RQTest::LooseCMeshSheet* const sheet = new RQTest::LooseCMeshSheet(meshSheet);
    ASSERT_EQ(meshSheet->Inquire_CachedCMeshSheet(), sheet);
    SurfaceVertex* const a = scene.Node(Vector3D(0, 0, 0), false, false);
    SurfaceVertex* const b = scene.Node(Vector3D(2, 0, 0), false, false);
    SurfaceVertex* const c = scene.Node(Vector3D(0, 2, 0), false, false);
    SurfaceVertex* const d = scene.Node(Vector3D(2, 2, 0), false, false);
    CMeshSheetFace first = scene.Record(CMeshElement::Tri3, {a, b, c});
    // Strip byte 0 here, and on the Quad4 the one that Record supplies: the faces read back as 0
    // and 2, so swapped or lost bytes would show.
    first.strip_ = 0;
    ASSERT_EQ(sheet->Append_CMeshSheetFace(first, false), 0);
    // The nodes run round the square (2,0), (2,2), (0,2), (0,0). One face that is no Tri3 is
    // enough to turn the flag off.
    ASSERT_EQ(sheet->Append_CMeshSheetFace(scene.Record(CMeshElement::Quad4, {b, d, c, a}), false), 1);
    EXPECT_FALSE(sheet->Inquire_AllTri3());
    std::string const path = folder.file(ascii ? "sheet.xml" : "sheet.bin");
    // Write_Native writes the header itself but leaves the footer to its caller.
    RQTest::Write_CraftedFile(path, ascii, [sheet](RQ::DataStream& out) {
      RQ::NativeFileWriter writer(&out, nullptr, 0);
      EXPECT_EQ(sheet->Write_Native(&writer), Error::No_errors);
      out.WriteObjectFooter();
    });
    RQTest::FileStream in(path, ascii, false);
    std::string name;
    ASSERT_EQ(RQTest::Enter_FirstRecord(in.Get(), &name), Error::No_errors);
    EXPECT_EQ(name, "CMeshSheet");
    RQTest::MeshFileReader reader(in.Get());
    RQ::Entity* entity = nullptr;
    ASSERT_EQ(CMeshSheet::Read_Native(&reader, &entity), Error::No_errors);
    CMeshSheet* const read = CMeshSheet::Downcast(entity);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->Inquire_NumCMeshSheetFaces(), 2);
    EXPECT_EQ(read->Face(0).type_, CMeshElement::Tri3);
    EXPECT_EQ(read->Face(0).strip_, 0);
    EXPECT_EQ(read->Face(1).type_, CMeshElement::Quad4);
    EXPECT_EQ(read->Face(1).strip_, 2);
    EXPECT_FALSE(read->Inquire_AllTri3());
    // Unmapped, the read sheet follows none of its UIDs when deleted.
    read->Delete();
    // Neither reading nor deleting the second sheet touched the registration of the first.
    EXPECT_EQ(meshSheet->Inquire_CachedCMeshSheet(), sheet);
    sheet->Delete();
    EXPECT_EQ(meshSheet->Inquire_CachedCMeshSheet(), nullptr);
    EXPECT_FALSE(meshSheet->Inquire_Compressed());
  }
}

// Only the form registered with the mesh sheet deletes the shared surface vertices: a
// copy deletes nothing, and destroying the registered form clears the mesh sheet's flag.
TEST(CMeshSheet, DestroyingACopyLeavesTheOriginalsVerticesIntact)
{
  RQTest::CompressedSheetScene scene;
  RQ::MeshSheet* const meshSheet = scene.Sheet();
  CMeshSheet* const sheet = CMeshSheet::Create(meshSheet);
  EXPECT_EQ(meshSheet->Inquire_CachedCMeshSheet(), sheet);
  EXPECT_TRUE(meshSheet->Inquire_Compressed());
  std::vector<SurfaceVertex*> nodes = {scene.Node(Vector3D(0, 0, 0), false, false),
                                       scene.Node(Vector3D(1, 0, 0), false, false),
                                       scene.Node(Vector3D(0, 1, 0), false, false)};
  ASSERT_EQ(sheet->Append_CMeshSheetFace(scene.Record(CMeshElement::Tri3, nodes), false), 0);
  // A second form made while the first is registered does not become the mesh sheet's.
  {
    RecordingErrorHandler log;
    CMeshSheet* const second = CMeshSheet::Create(meshSheet);
    EXPECT_EQ(meshSheet->Inquire_CachedCMeshSheet(), sheet);
    second->Delete();
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"CMeshSheet::Update_AdjacentMeshStrings:  MUST call while "
                                                           "MeshSheet is not compressed!\n"});
  }
  // The copy holds the same vertex pointers and mesh sheet as the original but is not registered,
  // so deleting it must leave both alone.
  CMeshSheet* const copy = new CMeshSheet(*sheet);
  EXPECT_EQ(copy->Inquire_MeshSheet(), meshSheet);
  ASSERT_EQ(copy->Inquire_NumCMeshSheetFaces(), 1);
  EXPECT_EQ(copy->Face(0).vertices_[1], nodes[1]);
  copy->Delete();
  EXPECT_EQ(meshSheet->Inquire_CachedCMeshSheet(), sheet);
  EXPECT_TRUE(meshSheet->Inquire_Compressed());
  RQ::EntityList<SurfaceVertex> alive;
  // Asked after the copy is gone: had it taken vertices along, the pointers, their mesh vertices
  // or the area would differ.
  sheet->Inquire_SurfaceVertices(&alive);
  ASSERT_EQ(alive.Size(), 3);
  for (int k = 0; k < 3; k++)
  {
    EXPECT_EQ(alive[k], nodes[k]);
    EXPECT_NE(alive[k]->Inquire_MeshVertex(), nullptr);
  }
  EXPECT_NEAR(sheet->Compute_Area(), 0.5, 1e-12);
  sheet->Delete();
  EXPECT_EQ(meshSheet->Inquire_CachedCMeshSheet(), nullptr);
  EXPECT_FALSE(meshSheet->Inquire_Compressed());
}

// Without a mesh sheet the records are still checked and the answer is 2089.
TEST(CMeshSheet, IntegrityWithoutMeshSheetChecksTheRecords)
{
  RQTest::CompressedSheetScene scene;
  // Serves Adjust_VertexTypes only; the sheets under test are made without it.
  RQ::MeshSheet* const meshSheet = scene.Sheet();
  struct Case
  {
    char const* name;
    bool loose;   // a node without mesh vertex
    bool midEdge; // a corner node of mid-edge type
    std::vector<std::string> errors;
  };
  Case const cases[] = {
    {"sound records", false, false, {}},
    {"node without vertex", true, false, {"CMeshSheet::Check_Integrity:  MeshVertex is NULL!\n"}},
    {"corner of mid-edge type", false, true,
     {"CMeshSheet::Check_Integrity:  Invalid MeshVertex non-linear type (1) - should be 0\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::LooseCMeshSheet* const sheet = new RQTest::LooseCMeshSheet();
    // Made in every round, whether the case uses it or not, and deleted by the test itself.
    SurfaceVertex* loose = RQ::SurfaceVertex::Op_Create();
    std::vector<SurfaceVertex*> nodes = {scene.Node(Vector3D(0, 0, 0)), scene.Node(Vector3D(1, 0, 0)),
                                         scene.Node(Vector3D(0, 1, 0))};
    CMeshSheetFace record = scene.Record(CMeshElement::Tri3, nodes);
    // Vertices of a sheet: the records own the vertex types and the owner.
    ASSERT_EQ(record.Adjust_VertexTypes(meshSheet), Error::No_errors);
    // Both deviations are put in after Adjust_VertexTypes, so that it works on sound nodes and
    // cannot undo them.
    if (c.midEdge)
    {
      ASSERT_EQ(record.Inquire_MeshVertex(0)->Assign_NonLinearType(RQ::MeshVertex::NonLinear_Edge), Error::No_errors);
    }
    if (c.loose)
      record.vertices_[2] = loose;
    ASSERT_EQ(sheet->Append_CMeshSheetFace(record, false), 0);
    RecordingErrorHandler log;
    RQ::Array<RQ::EntityError> errors;
    // The missing mesh sheet decides the return code, which is therefore the same in all three
    // cases; the log tells them apart.
    EXPECT_EQ(sheet->Check_Integrity(0, &errors), Error::Invalid_specification);
    EXPECT_EQ(errors.Size(), 0);
    EXPECT_EQ(log.Texts("error"), c.errors);
    sheet->Delete();
    // Deleted after the sheet, whose record may still point to it.
    loose->Delete();
  }
}
