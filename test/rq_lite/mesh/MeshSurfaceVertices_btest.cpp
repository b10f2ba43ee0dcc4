// Tests of the merge and split of surface vertices per vertex, per sheet and per string,
// and of the surface-vertex normals of sheets and models: one surface vertex per fan of
// coedges after strings are made or killed, the merge counts, the new surface vertices
// with the copied geometry, the crease fans that stay apart, the split in one of two
// sheets that meet at a string, a wire vertex, a failing split event, the normals of a
// cube's and a square sheet's surface vertices and a normal that fails while the others
// are computed; the model stays sound after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rq/mesh/MeshSurfaceVertexServices.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/EventCounter.h"

namespace
{

using RQ::Error;
using RQ::EntityList;
using RQ::MeshCoedge;
using RQ::MeshEdge;
using RQ::MeshSheet;
using RQ::MeshString;
using RQ::MeshVertex;
using RQ::SurfaceVertex;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::MeshCube;

// Edges named by their end corners; a chain of them makes one string.
using Corners = std::vector<std::pair<int, int>>;
using Strings = std::vector<Corners>;

// The outward normals of the cube's faces, in face order.
Vector3D const FaceNormals[6] = {Vector3D(0, 0, -1), Vector3D(0, 0, 1), Vector3D(0, -1, 0),
                                 Vector3D(0, 1, 0),  Vector3D(-1, 0, 0), Vector3D(1, 0, 0)};

Corners const BottomRing = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
// Every edge a string of its own.
Strings const EveryEdge = {{{0, 1}}, {{1, 2}}, {{2, 3}}, {{3, 0}}, {{4, 5}}, {{5, 6}},
                           {{6, 7}}, {{7, 4}}, {{0, 4}}, {{1, 5}}, {{2, 6}}, {{3, 7}}};

// The cube's edge between corners a and b.
MeshEdge* CubeEdge(MeshCube const& cube, int a, int b)
{
  for (int f = 0; f < 6; f++)
    for (int i = 0; i < 4; i++)
    {
      int const s = MeshCube::Rings[f][i], e = MeshCube::Rings[f][(i + 1) % 4];
      if ((s == a && e == b) || (s == b && e == a))
        return MeshEdge::Downcast(cube.coedges[f][i]->Inquire_Edge());
    }
  return nullptr;
}

MeshString* MakeString(MeshCube& cube, Corners const& corners)
{
  EntityList<MeshEdge> edges;
  for (auto const& ab : corners)
    edges.Append(CubeEdge(cube, ab.first, ab.second));
  MeshString* string = nullptr;
  EXPECT_EQ(MeshString::Op_Create(cube.model, edges, &string), Error::No_errors);
  return string;
}

void MakeStrings(MeshCube& cube, Strings const& strings)
{
  for (Corners const& chain : strings)
    MakeString(cube, chain);
}

EntityList<MeshVertex> AllCorners(MeshCube const& cube)
{
  EntityList<MeshVertex> corners;
  for (MeshVertex* vertex : cube.vertices)
    corners.Append(vertex);
  return corners;
}

int SheetSurfaceVertexCount(MeshSheet const* sheet)
{
  EntityList<SurfaceVertex> surfaceVertices;
  sheet->Inquire_SurfaceVertices(&surfaceVertices);
  return surfaceVertices.Size();
}

int VertexSurfaceVertexCount(MeshVertex const* vertex)
{
  EntityList<SurfaceVertex> surfaceVertices;
  vertex->Inquire_SurfaceVertices(&surfaceVertices);
  return surfaceVertices.Size();
}

// Gives every coedge of the cube a surface vertex of its own (corner k's with parameter
// (k, 0)); the ones given up are deleted.
void Separate_AllCoedges(MeshCube& cube)
{
  for (int f = 0; f < 6; f++)
    for (int i = 0; i < 4; i++)
    {
      MeshCoedge* const coedge = cube.coedges[f][i];
      SurfaceVertex* released = nullptr;
      ASSERT_EQ(coedge->Detach_StartSurfaceVertex(&released), Error::No_errors);
      if (released)
        released->Delete();
      SurfaceVertex* const own = SurfaceVertex::Op_Create();
      own->Assign_Parameter(Vector2D(MeshCube::Rings[f][i], 0));
      ASSERT_EQ(coedge->Attach_StartSurfaceVertex(own), Error::No_errors);
    }
}

// One surface vertex per fan at the vertex: coedges joined across an interior edge share
// theirs, and the vertex has exactly `fans` of them.
void Expect_OnePerFan(MeshVertex const* vertex, int fans)
{
  EntityList<RQ::Coedge> coedges;
  vertex->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    MeshCoedge const* const coedge = MeshCoedge::Downcast(coedges[i]);
    ASSERT_NE(coedge->Inquire_StartSurfaceVertex(), nullptr);
    if (coedge->Inquire_Edge()->Inquire_String())
      continue;
    MeshCoedge const* const across =
        MeshCoedge::Downcast(coedge->Inquire_NextAroundEdge()->Inquire_NextInLoop());
    EXPECT_EQ(across->Inquire_StartSurfaceVertex(), coedge->Inquire_StartSurfaceVertex());
  }
  EXPECT_EQ(VertexSurfaceVertexCount(vertex), fans);
}

// The fans at a cube corner: one per string edge there, but a single string edge (or none)
// leaves one closed-up fan.
int CornerFans(int k, Strings const& strings)
{
  int edges = 0;
  for (Corners const& chain : strings)
    for (auto const& ab : chain)
      edges += (ab.first == k) + (ab.second == k);
  return edges < 2 ? 1 : edges;
}

void Expect_Sound(RQ::MeshModel const* model)
{
  EXPECT_EQ(model->Check_Integrity(0, nullptr), Error::No_errors);
}

// The integrity checks report at information level what they find worth a note (a
// string edge that could lie in its sheet, a sharp bend along a string): kept, not printed.
struct ServicesInstalled : ::testing::Test
{
  void SetUp() override { RQ::MeshSurfaceVertexServices::Install(); }
  RQTest::RecordingErrorHandler messages;
};

using MeshSurfaceVertices = ServicesInstalled;

// A unit square sheet of 2 x 2 quads in the plane z = 0, facing +z, vertex (i, j) at
// (i / 2, j / 2, 0), in a model of its own with the infinite region's shell on both sides.
// Its open rim waits in the model's temporary string, as the face creation leaves it, or
// is made one closed string.
struct MeshSquare
{
  RQ::MeshModel* model = nullptr;
  MeshSheet* sheet = nullptr;
  MeshVertex* grid[3][3] = {};

  explicit MeshSquare(bool rimString = false)
  {
    EXPECT_EQ(RQ::MeshModel::Op_Create(&model), Error::No_errors);
    EntityList<RQ::Region> regions;
    model->Inquire_Regions(&regions, nullptr);
    RQ::MeshShell* shell = nullptr;
    EXPECT_EQ(RQ::MeshShell::Op_Create(RQ::MeshRegion::Downcast(regions[0]), RQ::Shell::SIGN_NEGATIVE, &shell),
              Error::No_errors);
    RQ::MeshShell* shells[2] = {shell, shell};
    EXPECT_EQ(MeshSheet::Op_Create(model, &sheet, shells), Error::No_errors);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        EXPECT_EQ(MeshVertex::Op_Create(model, Vector3D(0.5 * i, 0.5 * j, 0), &grid[i][j]), Error::No_errors);
    for (int i = 0; i < 2; i++)
      for (int j = 0; j < 2; j++)
      {
        EntityList<MeshVertex> ring;
        for (auto const& d : {std::make_pair(0, 0), std::make_pair(1, 0), std::make_pair(1, 1), std::make_pair(0, 1)})
          ring.Append(grid[i + d.first][j + d.second]);
        RQ::MeshFace* face = nullptr;
        EXPECT_EQ(RQ::MeshFace::Op_Create(sheet, &ring, nullptr, &face, nullptr), Error::No_errors);
      }
    if (!rimString)
      return;
    int const rim[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    EntityList<MeshEdge> edges;
    for (int k = 0; k < 8; k++)
      edges.Append(Edge(grid[rim[k][0]][rim[k][1]], grid[rim[(k + 1) % 8][0]][rim[(k + 1) % 8][1]]));
    MeshString* string = nullptr;
    EXPECT_EQ(MeshString::Op_Create(model, edges, &string), Error::No_errors);
  }
  ~MeshSquare() { model->Delete(); }
  MeshSquare(MeshSquare const&) = delete;
  MeshSquare& operator=(MeshSquare const&) = delete;

  // The sheet's edge between grid vertices a and b.
  MeshEdge* Edge(MeshVertex* a, MeshVertex* b) const
  {
    EntityList<RQ::Edge> edges;
    sheet->Inquire_Edges(&edges, nullptr);
    for (int i = 0; i < edges.Size(); i++)
    {
      RQ::Vertex* const s = edges[i]->Inquire_StartVertex();
      RQ::Vertex* const e = edges[i]->Inquire_EndVertex();
      if ((s == a && e == b) || (s == b && e == a))
        return MeshEdge::Downcast(edges[i]);
    }
    return nullptr;
  }
};

void ExpectVector(Vector3D const& got, Vector3D const& want)
{
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(got[k], want[k], 1e-12) << k;
}

// The normalised sum of the cube's face normals over the surface vertex's coedges.
Vector3D CubeNormal(MeshCube const& cube, SurfaceVertex const* surfaceVertex)
{
  Vector3D sum(0, 0, 0);
  for (int f = 0; f < 6; f++)
    for (int i = 0; i < 4; i++)
      if (cube.coedges[f][i]->Inquire_StartSurfaceVertex() == surfaceVertex)
        sum += FaceNormals[f];
  double const length = sum.Magnitude();
  return Vector3D(sum[0] / length, sum[1] / length, sum[2] / length);
}

} // namespace

TEST_F(MeshSurfaceVertices, WireVertexHasNothingToSplitOrMerge)
{
  RQTest::MeshTestModel scene;
  MeshSheet* const sheet = scene.Sheet();
  MeshVertex* const wire = scene.Vertex(Vector3D(1, 2, 3));
  for (MeshSheet const* s : {static_cast<MeshSheet const*>(nullptr), static_cast<MeshSheet const*>(sheet)})
  {
    SCOPED_TRACE(s ? "in a sheet" : "in every sheet");
    EntityList<SurfaceVertex> created(SurfaceVertex::Op_Create());
    SurfaceVertex* const stale = created[0];
    EXPECT_EQ(wire->Split_SurfaceVerticesInSheet(s, created), Error::No_errors);
    EXPECT_EQ(created.Size(), 0);
    stale->Delete();
    int count = 7;
    EXPECT_EQ(wire->Merge_SurfaceVerticesInSheet(s, &count), Error::No_errors);
    EXPECT_EQ(count, 0);
  }
}

// Strings made on the cube, then the sheet's split at every corner: each corner gets one
// surface vertex per fan, the new ones copy the old one's geometry, and a split again
// creates nothing.
TEST_F(MeshSurfaceVertices, SplitGivesEachFanItsOwnSurfaceVertex)
{
  struct Case
  {
    char const* name;
    Strings strings;
    int created;
    bool perVertex;  // each corner's own split in every sheet, instead of the sheet's
  };
  std::vector<Case> const cases = {
      {"no string", {}, 0, false},
      {"a string ending at its corners", {{{0, 1}}}, 0, false},
      {"the bottom ring", {BottomRing}, 4, false},
      {"the bottom ring, each corner in every sheet", {BottomRing}, 4, true},
      {"every edge", EveryEdge, 16, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube cube;
    for (int k = 0; k < 8; k++)
    {
      SurfaceVertex* const corner = cube.vertices[k]->Inquire_AnySurfaceVertexInSheet(cube.sheet);
      corner->Assign_Parameter(Vector2D(k, -k));
      corner->Assign_Normal(Vector3D(0, k, 1));
      corner->Assign_Pole(k % 2 == 1);
    }
    MakeStrings(cube, c.strings);
    EntityList<MeshVertex> const corners = AllCorners(cube);
    EntityList<SurfaceVertex> created(SurfaceVertex::Op_Create());
    created[0]->Delete();
    if (c.perVertex)
    {
      created.Clear();
      for (MeshVertex* vertex : corners)
      {
        EntityList<SurfaceVertex> made;
        ASSERT_EQ(vertex->Split_SurfaceVerticesInSheet(nullptr, made), Error::No_errors);
        created += made;
      }
    }
    else
      ASSERT_EQ(cube.sheet->Vertices_Split_SurfaceVertices(&corners, nullptr, &created), Error::No_errors);
    EXPECT_EQ(created.Size(), c.created);
    std::set<SurfaceVertex*> const distinct(created.begin(), created.end());
    EXPECT_EQ(static_cast<int>(distinct.size()), c.created);
    EXPECT_EQ(SheetSurfaceVertexCount(cube.sheet), 8 + c.created);
    Expect_Sound(cube.model);
    for (int k = 0; k < 8; k++)
    {
      SCOPED_TRACE(k);
      Expect_OnePerFan(cube.vertices[k], CornerFans(k, c.strings));
      EntityList<SurfaceVertex> here;
      cube.vertices[k]->Inquire_SurfaceVertices(&here);
      for (SurfaceVertex const* surfaceVertex : here)
      {
        EXPECT_EQ(surfaceVertex->Inquire_MeshVertex(), cube.vertices[k]);
        EXPECT_EQ(surfaceVertex->Inquire_Parameter()[0], k);
        EXPECT_EQ(surfaceVertex->Inquire_Parameter()[1], -k);
        ExpectVector(surfaceVertex->Inquire_Normal(), Vector3D(0, k, 1));
        EXPECT_EQ(surfaceVertex->Inquire_Pole(), k % 2 == 1);
      }
    }
    ASSERT_EQ(cube.sheet->Vertices_Split_SurfaceVertices(&corners, nullptr, &created), Error::No_errors);
    EXPECT_EQ(created.Size(), 0);
  }
}

// A string through the sheet: each of its vertices gets exactly one new surface vertex,
// announced by a split event; the crease keeps the fans apart in a merge, and once the
// string is killed the merge joins them again.
TEST_F(MeshSurfaceVertices, StringThroughSheetSplitsOnceAndCreaseFansStayApart)
{
  MeshCube cube;
  std::vector<std::unique_ptr<RQTest::EventCounter>> counters;
  for (int k = 0; k < 4; k++)
    counters.push_back(
        std::make_unique<RQTest::EventCounter>(cube.vertices[k]->Inquire_AnySurfaceVertexInSheet(cube.sheet)));
  MeshString* const string = MakeString(cube, BottomRing);
  ASSERT_NE(string, nullptr);

  // A sheet of another model holds none of the surface vertices.
  EntityList<SurfaceVertex> created;
  RQTest::MeshTestModel elsewhere;
  MeshSheet* const other = elsewhere.Sheet();
  ASSERT_EQ(string->Split_SurfaceVerticesInSheet(other, created), Error::No_errors);
  EXPECT_EQ(created.Size(), 0);
  ASSERT_EQ(string->Split_SurfaceVerticesInSheet(cube.sheet, created), Error::No_errors);
  EXPECT_EQ(created.Size(), 4);
  Expect_Sound(cube.model);
  for (int k = 0; k < 4; k++)
  {
    SCOPED_TRACE(k);
    EXPECT_EQ(counters[k]->splits, 1);
    Expect_OnePerFan(cube.vertices[k], 2);
    // The bottom face's coedge is a fan of its own, the two side faces' another.
    EntityList<SurfaceVertex> here;
    cube.vertices[k]->Inquire_SurfaceVertices(&here);
    ASSERT_EQ(here.Size(), 2);
    EntityList<MeshCoedge> coedges[2];
    here[0]->Inquire_Coedges(&coedges[0]);
    here[1]->Inquire_Coedges(&coedges[1]);
    EXPECT_EQ(coedges[0].Size() + coedges[1].Size(), 3);
    EXPECT_EQ(std::min(coedges[0].Size(), coedges[1].Size()), 1);
    MeshCoedge const* const alone = coedges[0].Size() == 1 ? coedges[0][0] : coedges[1][0];
    EXPECT_EQ(alone->Inquire_Face(), cube.faces[0]);
  }
  ASSERT_EQ(string->Split_SurfaceVerticesInSheet(nullptr, created), Error::No_errors);
  EXPECT_EQ(created.Size(), 0);

  EntityList<MeshVertex> const corners = AllCorners(cube);
  for (MeshSheet const* s : {static_cast<MeshSheet const*>(nullptr), static_cast<MeshSheet const*>(cube.sheet)})
    for (MeshVertex* vertex : corners)
    {
      int count = -1;
      ASSERT_EQ(vertex->Merge_SurfaceVerticesInSheet(s, &count), Error::No_errors);
      EXPECT_EQ(count, 0);
    }
  EXPECT_EQ(SheetSurfaceVertexCount(cube.sheet), 12);
  Expect_Sound(cube.model);

  ASSERT_EQ(string->Op_Kill(true), Error::No_errors);
  int count = -1;
  ASSERT_EQ(cube.sheet->Vertices_Merge_SurfaceVertices(&corners, &count), Error::No_errors);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(SheetSurfaceVertexCount(cube.sheet), 8);
  for (int k = 0; k < 8; k++)
    Expect_OnePerFan(cube.vertices[k], 1);
  Expect_Sound(cube.model);
}

// Every coedge of the cube with a surface vertex of its own, then the merge: across every
// interior edge the fans' surface vertices become one, each survivor keeping its own
// parameter; a sheet without the coedges merges nothing; the split afterwards creates
// nothing.
TEST_F(MeshSurfaceVertices, MergeJoinsEachFanAndCountsTheMerges)
{
  struct Case
  {
    char const* name;
    Strings strings;
    int sheet;  // 0 the cube's, 1 none (every sheet), 2 another sheet
    int merges;
    int left;
  };
  std::vector<Case> const cases = {
      {"no string", {}, 0, 16, 8},
      {"no string, every sheet", {}, 1, 16, 8},
      {"no string, another sheet", {}, 2, 0, 24},
      {"a string ending at its corners", {{{0, 1}}}, 0, 16, 8},
      {"the bottom ring", {BottomRing}, 0, 12, 12},
      {"every edge", EveryEdge, 0, 0, 24},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube cube;
    MakeStrings(cube, c.strings);
    Separate_AllCoedges(cube);
    ASSERT_EQ(SheetSurfaceVertexCount(cube.sheet), 24);
    RQTest::MeshTestModel elsewhere;
    MeshSheet* const other = elsewhere.Sheet();
    MeshSheet const* const sheet = c.sheet == 0 ? cube.sheet : c.sheet == 1 ? nullptr : other;
    int total = 0;
    for (int k = 0; k < 8; k++)
    {
      int count = -1;
      ASSERT_EQ(cube.vertices[k]->Merge_SurfaceVerticesInSheet(sheet, &count), Error::No_errors);
      total += count;
      if (c.merges == 16)
      {
        EXPECT_EQ(count, 2) << k;
      }
    }
    EXPECT_EQ(total, c.merges);
    EXPECT_EQ(SheetSurfaceVertexCount(cube.sheet), c.left);
    if (c.sheet == 2)
      continue;
    Expect_Sound(cube.model);
    for (int k = 0; k < 8; k++)
    {
      SCOPED_TRACE(k);
      Expect_OnePerFan(cube.vertices[k], CornerFans(k, c.strings));
      EntityList<SurfaceVertex> here;
      cube.vertices[k]->Inquire_SurfaceVertices(&here);
      for (SurfaceVertex const* survivor : here)
        EXPECT_EQ(survivor->Inquire_Parameter()[0], k);
    }
    EntityList<MeshVertex> const corners = AllCorners(cube);
    int again = -1;
    ASSERT_EQ(cube.sheet->Vertices_Merge_SurfaceVertices(&corners, &again), Error::No_errors);
    EXPECT_EQ(again, 0);
    EntityList<SurfaceVertex> created;
    ASSERT_EQ(cube.sheet->Vertices_Split_SurfaceVertices(&corners, nullptr, &created), Error::No_errors);
    EXPECT_EQ(created.Size(), 0);
  }
}

// A split whose event an observer refuses: the error is answered and no coedge moves.
TEST_F(MeshSurfaceVertices, RefusedSplitEventEndsTheSplit)
{
  MeshCube cube;
  SurfaceVertex* const corner = cube.vertices[0]->Inquire_AnySurfaceVertexInSheet(cube.sheet);
  RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(corner);
  probe->onSplit = [](RQ::SplitEvent const*) { return Error(Error::Invalid_entity); };
  MakeString(cube, BottomRing);
  EntityList<SurfaceVertex> created;
  EXPECT_EQ(cube.vertices[0]->Split_SurfaceVerticesInSheet(cube.sheet, created), Error::Invalid_entity);
  EXPECT_EQ(created.Size(), 0);
  EXPECT_EQ(VertexSurfaceVertexCount(cube.vertices[0]), 1);
  EXPECT_EQ(cube.vertices[0]->Inquire_AnySurfaceVertexInSheet(cube.sheet), corner);
}

// The normals of the cube's surface vertices, with and without the bottom ring split off,
// and of a square sheet in the same model, through the sheet and through the model.
TEST_F(MeshSurfaceVertices, NormalsAreTheNormalisedSumsOfTheFansFaceNormals)
{
  struct Case
  {
    char const* name;
    bool bottomRing;
    bool throughModel;
  };
  Case const cases[] = {
      {"one per corner, the sheet", false, false},
      {"one per corner, the model", false, true},
      {"bottom ring split, the sheet", true, false},
      {"bottom ring split, the model", true, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube cube;
    if (c.bottomRing)
    {
      EntityList<SurfaceVertex> created;
      ASSERT_EQ(MakeString(cube, BottomRing)->Split_SurfaceVerticesInSheet(cube.sheet, created), Error::No_errors);
      ASSERT_EQ(created.Size(), 4);
    }
    // A flat square of four triangles in the cube's model, around a centre vertex.
    MeshSheet* const flat = cube.Sheet();
    MeshVertex* const centre = cube.Vertex(Vector3D(5, 5, 2));
    MeshVertex* rim[4];
    for (int i = 0; i < 4; i++)
      rim[i] = cube.Vertex(Vector3D(4 + 2 * (i == 1 || i == 2), 4 + 2 * (i >= 2), 2));
    for (int i = 0; i < 4; i++)
    {
      EntityList<MeshVertex> ring(centre);
      ring.Append(rim[i]);
      ring.Append(rim[(i + 1) % 4]);
      cube.Face(flat, ring);
    }
    Error const error =
        c.throughModel ? cube.model->Compute_SurfaceVertexNormals() : cube.sheet->Compute_SurfaceVertexNormals();
    ASSERT_EQ(error, Error::No_errors);
    EntityList<SurfaceVertex> surfaceVertices;
    cube.sheet->Inquire_SurfaceVertices(&surfaceVertices);
    EXPECT_EQ(surfaceVertices.Size(), c.bottomRing ? 12 : 8);
    for (SurfaceVertex const* surfaceVertex : surfaceVertices)
      ExpectVector(surfaceVertex->Inquire_Normal(), CubeNormal(cube, surfaceVertex));
    flat->Inquire_SurfaceVertices(&surfaceVertices);
    EXPECT_EQ(surfaceVertices.Size(), 5);
    for (SurfaceVertex const* surfaceVertex : surfaceVertices)
      ExpectVector(surfaceVertex->Inquire_Normal(), c.throughModel ? Vector3D(0, 0, 1) : Vector3D(2, 2, 2));
  }
}

// A surface vertex that has lost its link to its coedges fails its normal with its
// message; the sheet and the model go on with the others and answer that failure.
TEST_F(MeshSurfaceVertices, NormalFailureDoesNotStopTheOthers)
{
  for (bool throughModel : {false, true})
  {
    SCOPED_TRACE(throughModel ? "the model" : "the sheet");
    MeshCube cube;
    MeshSheet* const flat = cube.Sheet();
    EntityList<MeshVertex> ring(cube.Vertex(Vector3D(4, 4, 2)));
    ring.Append(cube.Vertex(Vector3D(6, 4, 2)));
    ring.Append(cube.Vertex(Vector3D(5, 6, 2)));
    cube.Face(flat, ring);
    SurfaceVertex* const lost = cube.vertices[6]->Inquire_AnySurfaceVertexInSheet(cube.sheet);
    RQ::Topology* const owner = lost->Inquire_Owner();
    lost->Assign_Owner(nullptr);
    messages.Forget();
    Error const error =
        throughModel ? cube.model->Compute_SurfaceVertexNormals() : cube.sheet->Compute_SurfaceVertexNormals();
    EXPECT_EQ(error, Error::Invalid_entity);
    EXPECT_EQ(messages.Texts("error"),
              std::vector<std::string>{"SurfaceVertex::Compute_Normal - SurfaceVertex not attached to a Coedge!\n"});
    lost->Assign_Owner(owner);
    ExpectVector(lost->Inquire_Normal(), Vector3D(2, 2, 2));
    for (int k = 0; k < 8; k++)
      if (k != 6)
        ExpectVector(cube.vertices[k]->Inquire_AnySurfaceVertexInSheet(cube.sheet)->Inquire_Normal(),
                     CubeNormal(cube, cube.vertices[k]->Inquire_AnySurfaceVertexInSheet(cube.sheet)));
    EntityList<SurfaceVertex> surfaceVertices;
    flat->Inquire_SurfaceVertices(&surfaceVertices);
    ASSERT_EQ(surfaceVertices.Size(), 3);
    for (SurfaceVertex const* surfaceVertex : surfaceVertices)
      ExpectVector(surfaceVertex->Inquire_Normal(), throughModel ? Vector3D(0, 0, 1) : Vector3D(2, 2, 2));
  }
}

// The square sheet: its open rim leaves one fan per vertex; a string across its
// middle row gives each of the row's three vertices one new surface vertex; every normal
// is the sheet's.
TEST_F(MeshSurfaceVertices, SquareSheetSplitsAlongAStringAcrossIt)
{
  for (bool rimString : {false, true})
  {
    SCOPED_TRACE(rimString ? "rim string" : "rim in the temporary string");
    MeshSquare square(rimString);
    EntityList<MeshVertex> all;
    for (auto& column : square.grid)
      for (MeshVertex* vertex : column)
        all.Append(vertex);
    EntityList<SurfaceVertex> created;
    ASSERT_EQ(square.sheet->Vertices_Split_SurfaceVertices(&all, nullptr, &created), Error::No_errors);
    EXPECT_EQ(created.Size(), 0);
    EXPECT_EQ(SheetSurfaceVertexCount(square.sheet), 9);
    Expect_Sound(square.model);

    EntityList<MeshEdge> row(square.Edge(square.grid[0][1], square.grid[1][1]));
    row.Append(square.Edge(square.grid[1][1], square.grid[2][1]));
    MeshString* middle = nullptr;
    ASSERT_EQ(MeshString::Op_Create(square.model, row, &middle), Error::No_errors);
    ASSERT_EQ(middle->Split_SurfaceVerticesInSheet(square.sheet, created), Error::No_errors);
    EXPECT_EQ(created.Size(), 3);
    EXPECT_EQ(SheetSurfaceVertexCount(square.sheet), 12);
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        Expect_OnePerFan(square.grid[i][j], j == 1 ? 2 : 1);
    Expect_Sound(square.model);

    ASSERT_EQ(square.model->Compute_SurfaceVertexNormals(), Error::No_errors);
    EntityList<SurfaceVertex> surfaceVertices;
    square.sheet->Inquire_SurfaceVertices(&surfaceVertices);
    for (SurfaceVertex const* surfaceVertex : surfaceVertices)
      ExpectVector(surfaceVertex->Inquire_Normal(), Vector3D(0, 0, 1));
  }
}

// The open rim of a sheet without a string of its own waits in the model's temporary
// string: the merge does not cross it, so every vertex keeps its own surface vertex.
TEST_F(MeshSurfaceVertices, MergeDoesNotCrossTheOpenEdgesOfASheet)
{
  MeshSquare square;
  EXPECT_NE(square.Edge(square.grid[0][0], square.grid[1][0])->Inquire_String(), nullptr);
  EntityList<MeshVertex> all;
  for (auto& column : square.grid)
    for (MeshVertex* vertex : column)
      all.Append(vertex);
  int count = -1;
  ASSERT_EQ(square.sheet->Vertices_Merge_SurfaceVertices(&all, &count), Error::No_errors);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(SheetSurfaceVertexCount(square.sheet), 9);
  for (MeshVertex* vertex : all)
  {
    EntityList<SurfaceVertex> here;
    vertex->Inquire_SurfaceVertices(&here);
    ASSERT_EQ(here.Size(), 1);
    EXPECT_EQ(here[0]->Inquire_MeshVertex(), vertex);
  }
  Expect_Sound(square.model);
}

// The cube's bottom face in a sheet of its own, its ring a string between the two sheets;
// at corner 0 the bottom face's coedge is made to share the side sheet's surface vertex
// (owned by a side coedge). The split in the bottom sheet does not examine it; the split
// in the side sheet or in every sheet gives the bottom face one of its own again.
TEST_F(MeshSurfaceVertices, SplitInASheetExaminesTheSurfaceVerticesItsCoedgesOwn)
{
  struct Case
  {
    char const* name;
    int sheet;  // 0 the side sheet, 1 the bottom sheet, 2 none (every sheet)
    int created;
  };
  Case const cases[] = {
      {"the side sheet", 0, 1},
      {"the bottom sheet", 1, 0},
      {"every sheet", 2, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::MeshTestModel scene;
    MeshSheet* const sides = scene.Sheet();
    MeshSheet* const bottom = scene.Sheet();
    MeshVertex* vertices[8];
    for (int k = 0; k < 8; k++)
      vertices[k] = scene.Vertex(MeshCube::Corner(k));
    EntityList<MeshCoedge> bottomCoedges;
    for (int f = 0; f < 6; f++)
    {
      EntityList<MeshVertex> ring;
      for (int i = 0; i < 4; i++)
        ring.Append(vertices[MeshCube::Rings[f][i]]);
      scene.Face(f == 0 ? bottom : sides, ring, f == 0 ? &bottomCoedges : nullptr);
    }
    EntityList<MeshEdge> edges;
    for (int i = 0; i < 4; i++)
      edges.Append(MeshEdge::Downcast(bottomCoedges[i]->Inquire_Edge()));
    MeshString* string = nullptr;
    ASSERT_EQ(MeshString::Op_Create(scene.model, edges, &string), Error::No_errors);
    Expect_Sound(scene.model);
    for (int k = 0; k < 4; k++)
      EXPECT_EQ(VertexSurfaceVertexCount(vertices[k]), 2) << k;

    // Corner 0 starts the bottom face's coedge 0.
    SurfaceVertex* const shared = vertices[0]->Inquire_AnySurfaceVertexInSheet(sides);
    ASSERT_NE(RQ::MeshCoedge::Downcast(shared->Inquire_Owner()), nullptr);
    SurfaceVertex* released = nullptr;
    ASSERT_EQ(bottomCoedges[0]->Detach_StartSurfaceVertex(&released), Error::No_errors);
    ASSERT_NE(released, nullptr);
    released->Delete();
    ASSERT_EQ(bottomCoedges[0]->Attach_StartSurfaceVertex(shared), Error::No_errors);
    ASSERT_EQ(VertexSurfaceVertexCount(vertices[0]), 1);

    MeshSheet const* const sheet = c.sheet == 0 ? sides : c.sheet == 1 ? bottom : nullptr;
    EntityList<SurfaceVertex> created;
    ASSERT_EQ(vertices[0]->Split_SurfaceVerticesInSheet(sheet, created), Error::No_errors);
    EXPECT_EQ(created.Size(), c.created);
    EXPECT_EQ(VertexSurfaceVertexCount(vertices[0]), 1 + c.created);
    if (c.created == 0)
      continue;
    EXPECT_NE(bottomCoedges[0]->Inquire_StartSurfaceVertex(), vertices[0]->Inquire_AnySurfaceVertexInSheet(sides));
    Expect_Sound(scene.model);
  }
}
