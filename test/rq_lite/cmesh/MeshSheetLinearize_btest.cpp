// Tests of the mesh containers' paths through their compressed forms: the linearisation of
// quadratic sheets, strings and models, the finishing of a model whose sheets are held
// compressed, the integrity check of a compressed sheet (with the statistics step of its
// compressed form) and the search for the compressed sheet that holds a face record.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "rq/cmesh/CMeshServices.h"
#include "rq/cmesh/CMeshSheet.h"
#include "rq/cmesh/CMeshSheetFace.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntitySet.h"
#include "rq/topology/SheetStatistics.h"
#include "rq_lite/cmesh/MeshChainScene.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/mesh/MeshSquareTestSheet.h"
#include "rq_lite/mesh/MeshTestChecks.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "src/tools/ScratchFolder.h"

using RQ::CMeshElement;
using RQ::CMeshSheet;
using RQ::CMeshSheetFace;
using RQ::EntityList;
using RQ::Error;
using RQ::MeshModel;
using RQ::MeshSheet;
using RQ::MeshString;
using RQ::MeshVertex;
using RQ::Vector3D;
using RQTest::RecordingErrorHandler;

namespace
{

struct Installed
{
  Installed() { RQ::CMeshServices::Install(); }
};

// The number of faces of each element type: the records of a compressed sheet, else, as
// the sheet statistics count them, Tri3 for a mesh face of three coedges and the element
// type of any other.
std::map<int, int> FaceTypes(MeshSheet const* sheet)
{
  std::map<int, int> types;
  if (sheet->Inquire_Compressed())
  {
    CMeshSheet const* const form = sheet->Inquire_CachedCMeshSheet();
    for (int i = 0; form && i < form->Inquire_NumCMeshSheetFaces(); i++)
      ++types[form->Face(i).type_];
    return types;
  }
  EntityList<RQ::Face> faces;
  sheet->Inquire_Faces(&faces, nullptr);
  for (int i = 0; i < faces.Size(); i++)
  {
    RQ::MeshFace const* const face = RQ::MeshFace::Downcast(faces[i]);
    RQ::MeshFaceTriangle triangle;
    ++types[face->Inquire_Triangular(&triangle) ? CMeshElement::Tri3 : CMeshSheetFace(face).type_];
  }
  return types;
}

// The sheet's vertices by non-linear type.
std::map<int, int> VertexTypes(MeshSheet const* sheet)
{
  std::map<int, int> types;
  EntityList<RQ::Vertex> vertices;
  sheet->Inquire_Vertices(&vertices, nullptr);
  for (int i = 0; i < vertices.Size(); i++)
    ++types[MeshVertex::Downcast(vertices[i])->Inquire_NonLinearType()];
  return types;
}

EntityList<MeshString> Strings(MeshModel const* model)
{
  EntityList<RQ::String> strings;
  model->Inquire_Strings(&strings, nullptr);
  EntityList<MeshString> meshStrings;
  for (int i = 0; i < strings.Size(); i++)
    meshStrings.Append(MeshString::Downcast(strings[i]));
  return meshStrings;
}

int Count(std::vector<std::string> const& texts, std::string const& text)
{
  int n = 0;
  for (std::string const& t : texts)
    n += t == text;
  return n;
}

int EdgeCount(MeshModel const* model)
{
  int count = 0;
  model->Inquire_Edges(nullptr, &count);
  return count;
}

// The square [0, 2] x [0, 2] as two quadratic triangles (Tri6) sharing the diagonal from
// (0, 0) to (2, 2), facing +z, in an open model; the vertex at (i, j) is grid[i][j] and the
// five at odd places are mid-edge nodes. With `strings` the sheet's boundary is made into
// strings.
struct QuadraticSquare : RQTest::MeshTestModel
{
  Installed installed;
  MeshSheet* sheet = nullptr;
  MeshVertex* grid[3][3] = {};

  explicit QuadraticSquare(bool strings) : MeshTestModel(false)
  {
    sheet = OpenSheet();
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
      {
        grid[i][j] = Vertex(Vector3D(i, j, 0));
        if ((i + j) % 2 == 1 || (i == 1 && j == 1))
        {
          EXPECT_EQ(grid[i][j]->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
        }
      }
    Face(sheet, Ring({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 1}}));
    Face(sheet, Ring({{0, 0}, {1, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}));
    if (strings)
    {
      EntityList<RQ::String> made;
      EXPECT_EQ(sheet->Op_Create_BoundaryStrings(made), Error::No_errors);
    }
  }
  EntityList<MeshVertex> Ring(std::vector<std::vector<int>> const& places) const
  {
    EntityList<MeshVertex> ring;
    for (std::vector<int> const& place : places)
      ring.Append(grid[place[0]][place[1]]);
    return ring;
  }
};

// The square sheet of four unit squares, each cut into two triangles: eight Tri3 faces
// bounded by four strings.
struct LinearSquare : RQTest::MeshSquareSheet
{
  Installed installed;

  LinearSquare() { EXPECT_EQ(sheet->Triangulate_Faces(), Error::No_errors); }
};

} // namespace

TEST(MeshSheetLinearize, QuadraticSheetBecomesTri3InTheCompressionStateItHad)
{
  struct Case
  {
    char const* name;
    bool compressed;
    bool subdivide;
    int triangles;
    std::map<int, int> vertexTypes;
  };
  // Subdividing keeps all nine nodes as corners; dropping keeps the four corners.
  Case const cases[] = {
    {"expanded, corners kept", false, false, 2, {{MeshVertex::NonLinear_None, 4}}},
    {"expanded, subdivided", false, true, 8, {{MeshVertex::NonLinear_None, 9}}},
    {"compressed, corners kept", true, false, 2, {{MeshVertex::NonLinear_None, 4}}},
    {"compressed, subdivided", true, true, 8, {{MeshVertex::NonLinear_None, 9}}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    QuadraticSquare scene(true);
    RQTest::Expect_Sound(scene.model, "quadratic");
    ASSERT_EQ(scene.sheet->Inquire_Degree(), 2);
    if (c.compressed)
    {
      ASSERT_EQ(scene.sheet->Compress(), Error::No_errors);
      ASSERT_TRUE(scene.sheet->Inquire_Compressed());
    }
    EXPECT_EQ(scene.sheet->Linearize(c.subdivide), Error::No_errors);
    EXPECT_EQ(scene.sheet->Inquire_Compressed(), c.compressed);
    EXPECT_EQ(scene.sheet->Inquire_Degree(), 1);
    EXPECT_EQ(FaceTypes(scene.sheet), (std::map<int, int>{{CMeshElement::Tri3, c.triangles}}));
    // An expanded sheet alone is lowered while its boundary strings are still quadratic; a
    // sheet lowered in compressed form, with its strings lowered the same way after it,
    // gives a linear and sound model.
    if (!c.compressed)
      continue;
    EntityList<MeshString> const strings = Strings(scene.model);
    for (int i = 0; i < strings.Size(); i++)
      EXPECT_EQ(strings[i]->Linearize(c.subdivide), Error::No_errors) << i;
    ASSERT_EQ(scene.model->Expand(), Error::No_errors);
    EXPECT_EQ(scene.model->Inquire_Degree(), 1);
    EXPECT_EQ(FaceTypes(scene.sheet), (std::map<int, int>{{CMeshElement::Tri3, c.triangles}}));
    EXPECT_EQ(VertexTypes(scene.sheet), c.vertexTypes);
    RQTest::Expect_Sound(scene.model, "linear");
  }
}

TEST(MeshSheetLinearize, QuadraticStringBecomesLinear)
{
  struct Case
  {
    char const* name;
    bool compressed;
    bool subdivide;
    int edges;
  };
  Case const cases[] = {
    {"expanded, middle dropped", false, false, 1},
    {"expanded, subdivided", false, true, 2},
    {"compressed, middle dropped", true, false, 1},
    {"compressed, subdivided", true, true, 2},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Installed const installed;
    RQTest::MeshChainScene scene;
    MeshVertex* const start = scene.Node(Vector3D(0, 0, 0));
    MeshVertex* const middle = scene.Node(Vector3D(1, 0.25, 0), true);
    MeshVertex* const end = scene.Node(Vector3D(2, 0, 0));
    scene.Chain({start, middle, end});
    ASSERT_EQ(start->Assign_IndependentBoundary(false), Error::No_errors);
    ASSERT_EQ(end->Assign_IndependentBoundary(false), Error::No_errors);
    MeshString* const string = scene.string;
    ASSERT_EQ(string->Inquire_Degree(), 2);
    if (c.compressed)
    {
      ASSERT_EQ(string->Compress(), Error::No_errors);
      ASSERT_TRUE(string->Inquire_Compressed());
    }
    EXPECT_EQ(string->Linearize(c.subdivide), Error::No_errors);
    EXPECT_EQ(string->Inquire_Compressed(), c.compressed);
    EXPECT_EQ(string->Inquire_Degree(), 1);
    ASSERT_EQ(string->Expand(), Error::No_errors);
    EntityList<RQ::Edge> sorted;
    string->Inquire_SortedEdges(&sorted, nullptr);
    ASSERT_EQ(sorted.Size(), c.edges);
    EXPECT_EQ(sorted[0]->Inquire_StartVertex(), start);
    EXPECT_EQ(sorted[sorted.Size() - 1]->Inquire_EndVertex(), end);
    if (c.subdivide)
    {
      EXPECT_EQ(sorted[0]->Inquire_EndVertex(), middle);
      EXPECT_EQ(middle->Inquire_NonLinearType(), MeshVertex::NonLinear_None);
    }
  }
}

TEST(MeshSheetLinearize, QuadraticModelBecomesLinearAndExpanded)
{
  struct Case
  {
    char const* name;
    bool subdivide;
    int triangles;
    int edges; // of the whole model
  };
  // Corners only: the four sides and the diagonal; subdivided: eight sides, the diagonal's
  // two halves and the six inner edges of the pieces.
  Case const cases[] = {
    {"corners kept", false, 2, 5},
    {"subdivided", true, 8, 16},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    QuadraticSquare scene(true);
    RQTest::Expect_Sound(scene.model, "quadratic");
    ASSERT_EQ(scene.model->Inquire_Degree(), 2);
    EXPECT_EQ(scene.model->Linearize(c.subdivide), Error::No_errors);
    EXPECT_FALSE(scene.model->Inquire_Compressed(true, true));
    EXPECT_EQ(scene.model->Inquire_Degree(), 1);
    EXPECT_EQ(FaceTypes(scene.sheet), (std::map<int, int>{{CMeshElement::Tri3, c.triangles}}));
    EXPECT_EQ(EdgeCount(scene.model), c.edges);
    EntityList<MeshString> const strings = Strings(scene.model);
    for (int i = 0; i < strings.Size(); i++)
      EXPECT_EQ(strings[i]->Inquire_Degree(), 1) << i;
    RQTest::Expect_Sound(scene.model, "linear");
  }
}

TEST(MeshSheetLinearize, LinearEntitiesAreLeftUncompressed)
{
  struct Case
  {
    char const* name;
    Error (*linearize)(LinearSquare& scene, bool subdivide);
  };
  Case const cases[] = {
    {"model", [](LinearSquare& s, bool subdivide) { return s.model->Linearize(subdivide); }},
    {"sheet", [](LinearSquare& s, bool subdivide) { return s.sheet->Linearize(subdivide); }},
    {"string", [](LinearSquare& s, bool subdivide) { return s.strings[0]->Linearize(subdivide); }},
  };
  for (Case const& c : cases)
    for (bool subdivide : {false, true})
    {
      SCOPED_TRACE(std::string(c.name) + (subdivide ? ", subdivided" : ", corners kept"));
      LinearSquare scene;
      EXPECT_EQ(c.linearize(scene, subdivide), Error::No_errors);
      EXPECT_FALSE(scene.model->Inquire_Compressed(true, true));
      EXPECT_EQ(scene.sheet->Inquire_CachedCMeshSheet(), nullptr);
      for (MeshString const* string : scene.strings)
        EXPECT_EQ(string->Inquire_CachedCMeshString(), nullptr);
      EXPECT_EQ(FaceTypes(scene.sheet), (std::map<int, int>{{CMeshElement::Tri3, 8}}));
    }
}

TEST(MeshSheetLinearize, FinishingExpandsCompressedSheetsAndStrings)
{
  struct Case
  {
    char const* name;
    Error (*compress)(LinearSquare& scene);
  };
  Case const cases[] = {
    {"nothing compressed", [](LinearSquare&) -> Error { return Error::No_errors; }},
    {"sheet compressed", [](LinearSquare& s) { return s.sheet->Compress(); }},
    {"sheet and strings compressed", [](LinearSquare& s) { return s.model->Compress(); }},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    LinearSquare scene;
    ASSERT_EQ(c.compress(scene), Error::No_errors);
    EntityList<MeshModel> others;
    bool deleted = true;
    ASSERT_EQ(scene.model->Op_Finish(0.0, false, false, &others, &deleted), Error::No_errors);
    ASSERT_FALSE(deleted);
    EXPECT_EQ(others.Size(), 0);
    EXPECT_FALSE(scene.model->Inquire_Compressed(true, true));
    EXPECT_EQ(FaceTypes(scene.sheet), (std::map<int, int>{{CMeshElement::Tri3, 8}}));
    // The four sides stay the strings (no new boundary strings, nothing split).
    EXPECT_EQ(Strings(scene.model).Size(), 4);
    for (MeshString const* string : scene.strings)
      EXPECT_TRUE(string->Inquire_AdjacentCMeshSheets().IsEmpty());
    RQTest::Expect_Sound(scene.model, "finished");
  }
}

TEST(MeshSheetCompressedCheck, CompressedTri3SheetIsSoundAndCountsItsElements)
{
  LinearSquare scene;
  RQ::SheetStatistics expanded(scene.sheet);
  ASSERT_EQ(expanded.Compute_TopologyStatistics(4), Error::No_errors);
  ASSERT_EQ(scene.sheet->Compress(), Error::No_errors);
  ASSERT_TRUE(scene.sheet->Inquire_Compressed());

  RecordingErrorHandler log;
  RQ::Array<RQ::EntityError> errors(1);
  EXPECT_EQ(scene.sheet->Check_Integrity(0, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_EQ(scene.model->Check_Integrity(0, &errors), Error::No_errors);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>());

  RQ::SheetStatistics compressed(scene.sheet);
  EXPECT_EQ(compressed.Compute_TopologyStatistics(4), Error::No_errors);
  EXPECT_TRUE(compressed.compressed_);
  EXPECT_EQ(compressed.Check_Integrity(), Error::No_errors);
  EXPECT_EQ(compressed.degree_, 1);
  EXPECT_EQ(compressed.num_faces_, 8);
  EXPECT_EQ(compressed.num_loops_, 8);
  EXPECT_EQ(compressed.num_elements_[CMeshElement::Tri3], 8);
  EXPECT_EQ(compressed.num_elements_[CMeshElement::AnyTri], 8);
  // The four edges at the centre and the four diagonals lie inside the sheet; the centre is
  // the one vertex the sheet owns.
  EXPECT_EQ(compressed.num_edges_in_sheet_, 8);
  EXPECT_EQ(compressed.num_general_edges_, 8);
  EXPECT_EQ(compressed.num_vertices_in_sheet_, 1);
  EXPECT_EQ(compressed.num_vertices_by_non_linear_type_[MeshVertex::NonLinear_None],
            expanded.num_vertices_by_non_linear_type_[MeshVertex::NonLinear_None]);
  // Compressed or not, the sheet's counts agree.
  EXPECT_TRUE(compressed == expanded);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>());
}

TEST(MeshSheetCompressedCheck, InconsistentStatisticsOfTheCompressedFormAreReported)
{
  LinearSquare scene;
  ASSERT_EQ(scene.sheet->Compress(), Error::No_errors);
  // The centre, which the sheet owns, gets a kind no sheet vertex can have.
  ASSERT_EQ(scene.Centre()->Assign_NonLinearType(MeshVertex::NonLinear_Cell), Error::No_errors);
  RecordingErrorHandler log;
  // The statistics' code (their own check fails: the vertex is counted under no kind)
  // comes last and replaces the node findings' 3104.
  EXPECT_EQ(scene.sheet->Inquire_CachedCMeshSheet()->Check_Integrity(0, nullptr), Error::Invalid_specification);
  auto logged = [&log](std::string const& text) { return Count(log.Texts("error"), text); };
  EXPECT_GE(logged("CMeshSheet::Check_Integrity:  Invalid MeshVertex non-linear type (3) - should be 0\n"), 1);
  EXPECT_EQ(logged("INTERNAL ERROR:  SheetStatistics::Append_CompressedSheetStatistics:  Unknown non-linear type (3)!\n"), 1);
  EXPECT_EQ(logged("CMeshSheet::Check_Integrity:  Inconsistent Sheet statistics\n"), 1);
  // The mesh sheet's own check runs that of its compressed form.
  RecordingErrorHandler sheetLog;
  EXPECT_NE(scene.sheet->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_EQ(Count(sheetLog.Texts("error"), "CMeshSheet::Check_Integrity:  Inconsistent Sheet statistics\n"), 1);
  ASSERT_EQ(scene.Centre()->Reset_NonLinearType(), Error::No_errors);
}

TEST(MeshSheetCompressedCheck, CompressedFlagWithoutFormIsAnInternalError)
{
  // A file whose sheet record is marked compressed but names no compressed form.
  LinearSquare scene;
  varntest::ScratchFolder const folder("rq_mesh_sheet_flag_without_form");
  std::string const path = folder.file("sheet.xml");
  EntityList<RQ::Entity> written(scene.model);
  ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, true), Error::No_errors);
  std::string text;
  {
    std::ifstream in(path);
    std::stringstream contents;
    contents << in.rdbuf();
    text = contents.str();
  }
  std::string const uncompressed = "\n0\n</MeshSheet>";
  std::size_t const at = text.find(uncompressed);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, uncompressed.size(), "\n1\n</MeshSheet>");
  std::ofstream(path) << text;

  RQTest::FileStream in(path, true, false);
  RQTest::MeshFileReader reader(in.Get());
  EntityList<RQ::Entity> read;
  ASSERT_EQ(reader.ReadDataStream(&read), Error::No_errors);
  MeshModel* model = nullptr;
  for (int i = 0; i < read.Size() && !model; i++)
    model = MeshModel::Downcast(read[i]);
  ASSERT_NE(model, nullptr);
  EntityList<RQ::Sheet> sheets;
  model->Inquire_Sheets(&sheets, nullptr);
  ASSERT_EQ(sheets.Size(), 1);
  MeshSheet const* const sheet = MeshSheet::Downcast(sheets[0]);
  ASSERT_TRUE(sheet->Inquire_Compressed());
  ASSERT_EQ(sheet->Inquire_CachedCMeshSheet(), nullptr);

  RecordingErrorHandler log;
  EXPECT_EQ(sheet->Check_Integrity(0, nullptr), Error::Invalid_topology);
  std::string const missing(RQ::CharString::Sprintf(
                              "INTERNAL ERROR:  MeshSheet::Check_Integrity:  %s %p is compressed but has no CMeshSheet!\n",
                              sheet->Inquire_Description(), static_cast<void const*>(sheet))
                              .ConstData());
  EXPECT_EQ(Count(log.Texts("error"), missing), 1);
  // Without a form to leave them to, the surface vertices of the sheet's faces go with the
  // model.
  EntityList<RQ::Coedge> coedges;
  model->Inquire_Coedges(&coedges, nullptr);
  std::vector<std::unique_ptr<RQ::EntityReference<RQ::SurfaceVertex>>> surfaceVertices;
  {
    RQ::EntitySet<RQ::SurfaceVertex> seen;
    for (int i = 0; i < coedges.Size(); i++)
      if (RQ::SurfaceVertex* const start = RQ::MeshCoedge::Downcast(coedges[i])->Inquire_StartSurfaceVertex();
          start && seen.Insert(start))
        surfaceVertices.push_back(std::make_unique<RQ::EntityReference<RQ::SurfaceVertex>>(start));
  }
  ASSERT_EQ(surfaceVertices.size(), 9u);
  model->Delete();
  for (std::size_t i = 0; i < surfaceVertices.size(); i++)
    EXPECT_EQ(surfaceVertices[i]->Get(), nullptr) << i;
}

TEST(CMeshSheetFaceInquireCMeshSheet, FindsTheSheetHoldingTheRecord)
{
  // Two compressed sheets in one model: the square and a second triangle sheet beside it.
  LinearSquare scene;
  MeshSheet* const other = scene.OpenSheet();
  EntityList<MeshVertex> ring;
  for (Vector3D const& point : {Vector3D(5, 0, 0), Vector3D(6, 0, 0), Vector3D(5, 1, 0)})
    ring.Append(scene.Vertex(point));
  scene.Face(other, ring);
  EntityList<RQ::String> made;
  ASSERT_EQ(other->Op_Create_BoundaryStrings(made), Error::No_errors);
  ASSERT_EQ(scene.sheet->Compress(), Error::No_errors);
  ASSERT_EQ(other->Compress(), Error::No_errors);
  CMeshSheet const* const square = scene.sheet->Inquire_CachedCMeshSheet();
  CMeshSheet const* const triangle = other->Inquire_CachedCMeshSheet();
  ASSERT_NE(square, nullptr);
  ASSERT_NE(triangle, nullptr);

  // Alternating between the sheets: the sheet found last must not answer for the other's.
  for (int round = 0; round < 2; round++)
  {
    for (int i = 0; i < square->Inquire_NumCMeshSheetFaces(); i++)
      EXPECT_EQ(square->Face(i).Inquire_CMeshSheet(), square) << i;
    EXPECT_EQ(triangle->Face(0).Inquire_CMeshSheet(), triangle);
  }
  // A copy of a record lies in no sheet.
  CMeshSheetFace const copy = square->Face(0);
  EXPECT_EQ(copy.Inquire_CMeshSheet(), nullptr);
  EXPECT_EQ(CMeshSheetFace().Inquire_CMeshSheet(), nullptr);

  // The sheet found last goes away: its records' new sheet is found after it.
  ASSERT_EQ(square->Face(0).Inquire_CMeshSheet(), square);
  ASSERT_EQ(scene.sheet->Expand(), Error::No_errors);
  scene.sheet->Flush_CachedCMeshSheet();
  ASSERT_EQ(scene.sheet->Inquire_CachedCMeshSheet(), nullptr);
  ASSERT_EQ(scene.sheet->Compress(), Error::No_errors);
  CMeshSheet const* const again = scene.sheet->Inquire_CachedCMeshSheet();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Face(again->Inquire_NumCMeshSheetFaces() - 1).Inquire_CMeshSheet(), again);
}
