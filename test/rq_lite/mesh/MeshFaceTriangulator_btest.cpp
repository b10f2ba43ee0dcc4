// Tests of the face triangulator: the triangles of triangles, quadrilaterals and larger
// polygons (corners are coedges of the face, the triangles keep the face's orientation and
// cover its area), their split into triangular faces with a sound model afterwards, the
// refusals (too few vertices, non-linear sheets), and the triangle strips of a sheet
// (shared edges, vertex contacts, creases, full coverage, no free marker bit).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "rq/base/Triangle.h"
#include "rq/cmesh/CMeshServices.h"
#include "rq/mesh/MeshFaceQuad.h"
#include "rq/mesh/MeshFaceTriangle.h"
#include "rq/mesh/MeshFaceTriangulator.h"
#include "rq/mesh/MeshString.h"
#include "rq/object/EntitySet.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/mesh/MeshSquareTestSheet.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/EventCounter.h"

namespace
{

using RQ::Array;
using RQ::EntityList;
using RQ::Error;
using RQ::MeshCoedge;
using RQ::MeshEdge;
using RQ::MeshFace;
using RQ::MeshFaceTriangle;
using RQ::MeshSheet;
using RQ::MeshVertex;
using RQ::Vector3D;
using RQTest::MeshTestModel;

using Points = std::vector<Vector3D>;

template<class T>
EntityList<T> Listed(std::vector<T*> const& entries)
{
  EntityList<T> list;
  for (T* entry : entries)
    list.Append(entry);
  return list;
}

Vector3D P(MeshCoedge const* c)
{
  return c->Inquire_StartVertex()->Inquire_Point();
}

// Twice the signed area of the triangle seen along `normal`.
double SignedArea(MeshFaceTriangle const& t, Vector3D const& normal)
{
  Vector3D a = P(t.coedges[1]);
  a -= P(t.coedges[0]);
  Vector3D b = P(t.coedges[2]);
  b -= P(t.coedges[0]);
  return a.CrossProduct(b).DotProduct(normal) * 0.5;
}

std::set<MeshCoedge const*> FaceCoedges(MeshFace const* face)
{
  EntityList<RQ::Loop> loops;
  face->Inquire_Loops(&loops, nullptr);
  std::set<MeshCoedge const*> all;
  for (int l = 0; l < loops.Size(); l++)
  {
    EntityList<RQ::Coedge> ring;
    loops[l]->Inquire_Coedges(&ring, nullptr);
    for (int i = 0; i < ring.Size(); i++)
      all.insert(MeshCoedge::Downcast(ring[i]));
  }
  return all;
}

// A model with one open sheet, both sides on the outside shell, and faces through given
// rings (vertices shared by position).
struct FlatSheet : MeshTestModel
{
  MeshSheet* sheet = nullptr;
  std::vector<MeshVertex*> vertices;

  FlatSheet()
  {
    EXPECT_EQ(inside->Inquire_Region()->Op_Kill(), Error::No_errors);
    inside = nullptr;
    RQ::MeshShell* shells[2] = {outside, outside};
    EXPECT_EQ(MeshSheet::Op_Create(model, &sheet, shells), Error::No_errors);
  }
  MeshVertex* At(Vector3D const& p)
  {
    for (MeshVertex* v : vertices)
      if (v->Inquire_Point().Distance(p) == 0.0)
        return v;
    vertices.push_back(Vertex(p));
    return vertices.back();
  }
  MeshFace* FaceThrough(Points const& ring)
  {
    std::vector<MeshVertex*> through;
    for (Vector3D const& p : ring)
      through.push_back(At(p));
    return Face(sheet, Listed(through));
  }
  int FaceCount() const
  {
    int count = 0;
    sheet->Inquire_Faces(nullptr, &count);
    return count;
  }
};

void Expect_Sound(RQ::MeshModel const* model)
{
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(model->Internal_Check_Integrity(), Error::No_errors);
  Array<RQ::EntityError> errors;
  EXPECT_EQ(model->Check_Integrity(0, &errors), Error::No_errors);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{});
}

struct PolygonCase
{
  char const* name;
  Points ring;
  double area;
};

std::vector<PolygonCase> PolygonCases()
{
  return {
    {"triangle", {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}, 1.0},
    {"quadrilateral", {{0, 0, 0}, {2, 0, 0}, {2.5, 1, 0}, {0, 1, 0}}, 2.25},
    {"convex pentagon", {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}}, 5.0},
    // An L with a reflex corner, tilted out of the coordinate planes.
    {"tilted L hexagon", {{0, 0, 0}, {2, 0, 2}, {2, 1, 2}, {1, 1, 1}, {1, 2, 1}, {0, 2, 0}}, 3.0 * std::sqrt(2.0)},
  };
}

// The triangles of an n-gon: n - 2, with corners that are coedges of the face, each
// counter-clockwise about the face normal, adding up to the face's area; a triangle gives
// itself and a quadrilateral the split of its quadrilateral record.
TEST(MeshFaceTriangulator, PolygonsGiveNMinusTwoTrianglesOfTheirOwnCoedgesCoveringTheArea)
{
  for (PolygonCase const& c : PolygonCases())
  {
    SCOPED_TRACE(c.name);
    FlatSheet scene;
    MeshFace* const face = scene.FaceThrough(c.ring);
    ASSERT_EQ(face->Compute_Plane(), Error::No_errors);
    RQ::UnparameterizedPlane const plane = face->Inquire_Plane()->Inquire_Plane();
    Array<MeshFaceTriangle> triangles;
    triangles.Append(MeshFaceTriangle());
    ASSERT_EQ(face->Inquire_Triangles(&triangles), Error::No_errors);
    int const n = static_cast<int>(c.ring.size());
    ASSERT_EQ(triangles.Size(), n - 2);
    std::set<MeshCoedge const*> const own = FaceCoedges(face);
    double area = 0.0;
    for (int i = 0; i < triangles.Size(); i++)
    {
      for (MeshCoedge const* corner : triangles[i].coedges)
        EXPECT_EQ(own.count(corner), 1u);
      double const a = SignedArea(triangles[i], plane.normal);
      EXPECT_GT(a, 0.0);
      area += a;
    }
    EXPECT_NEAR(area, c.area, 1e-12);
    MeshFaceTriangle self;
    if (face->Inquire_Triangular(&self))
    {
      for (int k = 0; k < 3; k++)
        EXPECT_EQ(triangles[0].coedges[k], self.coedges[k]);
    }
    RQ::MeshFaceQuad quad;
    if (face->Inquire_Quadrilateral(nullptr, &quad))
    {
      MeshFaceTriangle first, second;
      quad.Inquire_Triangles(&plane.normal, first, second);
      for (int k = 0; k < 3; k++)
      {
        EXPECT_EQ(triangles[0].coedges[k], first.coedges[k]);
        EXPECT_EQ(triangles[1].coedges[k], second.coedges[k]);
      }
    }
    // The enumerator appends to a list it does not empty.
    Array<MeshFaceTriangle> more;
    more.Append(MeshFaceTriangle());
    ASSERT_EQ(MeshFaceTriangulator::Inquire_Triangles(face, &more), Error::No_errors);
    EXPECT_EQ(more.Size(), n - 1);
  }
}

// Splitting an n-gon adds n - 3 faces (a quadrilateral one face and one edge), leaves only
// triangular faces of the same total area whose triangles are their own, and keeps the
// model sound; the split face survives as a triangle. The sheet and model loops do the
// same for every face and announce nothing when nothing was split.
TEST(MeshFaceTriangulator, SplittingAnNGonAddsNMinusThreeTriangularFaces)
{
  for (PolygonCase const& c : PolygonCases())
  {
    SCOPED_TRACE(c.name);
    int const n = static_cast<int>(c.ring.size());
    FlatSheet scene;
    MeshFace* const face = scene.FaceThrough(c.ring);
    int edgesBefore = 0;
    scene.model->Inquire_Edges(nullptr, &edgesBefore);
    EntityList<MeshFace> made;
    EntityList<MeshEdge> edges;
    made.Append(face);
    ASSERT_EQ(MeshFaceTriangulator::Triangulate(face, nullptr, &made, &edges), Error::No_errors);
    EXPECT_EQ(made.Size(), n - 3);
    EXPECT_EQ(edges.Size(), n - 3);
    int edgesAfter = 0;
    scene.model->Inquire_Edges(nullptr, &edgesAfter);
    EXPECT_EQ(edgesAfter, edgesBefore + n - 3);
    EXPECT_EQ(scene.FaceCount(), n - 2);
    EXPECT_TRUE(face->Inquire_Triangular(nullptr));
    EntityList<RQ::Face> faces;
    scene.sheet->Inquire_Faces(&faces, nullptr);
    double area = 0.0;
    for (int f = 0; f < faces.Size(); f++)
    {
      MeshFace const* const each = MeshFace::Downcast(faces[f]);
      EXPECT_TRUE(each->Inquire_Triangular(nullptr));
      area += each->Compute_Area();
    }
    EXPECT_NEAR(area, c.area, 1e-12);
    Expect_Sound(scene.model);
    // Splitting again changes nothing and announces nothing.
    RQTest::EventCounter quiet(scene.sheet);
    ASSERT_EQ(scene.sheet->Triangulate_Faces(), Error::No_errors);
    EXPECT_EQ(scene.FaceCount(), n - 2);
    EXPECT_EQ(quiet.changes, 0);

    // The face operation and the model loop on a fresh copy of the polygon.
    FlatSheet fresh;
    MeshFace* const again = fresh.FaceThrough(c.ring);
    ASSERT_EQ(again->Triangulate(&made), Error::No_errors);
    EXPECT_EQ(made.Size(), n - 3);
    FlatSheet whole;
    whole.FaceThrough(c.ring);
    RQTest::EventCounter events(whole.sheet);
    ASSERT_EQ(whole.model->Triangulate_Faces(), Error::No_errors);
    EXPECT_EQ(whole.FaceCount(), n - 2);
    // One change of the sheet when faces were made, none otherwise.
    EXPECT_EQ(events.changes, n > 3 ? 1 : 0);
    Expect_Sound(whole.model);
  }
}

// A square face [0, 4]^2 with a clockwise square hole [1, 3]^2; every boundary edge is a
// string of its own.
struct HoledSquare : FlatSheet
{
  MeshFace* face = nullptr;
  RQ::MeshLoop* hole = nullptr;

  HoledSquare()
  {
    face = FaceThrough({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
    EntityList<MeshVertex> ring =
      Listed(std::vector<MeshVertex*>{At({1, 1, 0}), At({1, 3, 0}), At({3, 3, 0}), At({3, 1, 0})});
    EXPECT_EQ(RQ::MeshLoop::Op_Create(face, false, &ring, nullptr, &hole, nullptr), Error::No_errors);
    // The two boundary rings are not one string: every boundary edge is a string of its own.
    EntityList<RQ::Edge> edges;
    model->Inquire_Edges(&edges, nullptr);
    for (int e = 0; e < edges.Size(); e++)
    {
      EntityList<MeshEdge> one = Listed(std::vector<MeshEdge*>{MeshEdge::Downcast(edges[e])});
      RQ::MeshString* string = nullptr;
      EXPECT_EQ(RQ::MeshString::Op_Create(model, one, &string), Error::No_errors);
    }
  }
  static bool InHole(Vector3D const& p) { return p[0] > 1 && p[0] < 3 && p[1] > 1 && p[1] < 3; }
};

Vector3D Centroid(MeshFaceTriangle const& t)
{
  Vector3D c = P(t.coedges[0]);
  c += P(t.coedges[1]);
  c += P(t.coedges[2]);
  c /= 3.0;
  return c;
}

// The holed square enumerates to n + 2h - 2 = 8 triangles of its own coedges that cover
// the face (area 12, counter-clockwise) and not the hole, and its loops stay as they were;
// splitting it adds the bridge edge and leaves eight triangular faces of the same area.
TEST(MeshFaceTriangulator, ASquareWithAHoleGivesEightTrianglesAroundTheHole)
{
  HoledSquare scene;
  Expect_Sound(scene.model);
  std::set<MeshCoedge const*> const before = FaceCoedges(scene.face);
  Array<MeshFaceTriangle> triangles;
  ASSERT_EQ(scene.face->Inquire_Triangles(&triangles), Error::No_errors);
  ASSERT_EQ(triangles.Size(), 8);
  double area = 0.0;
  for (int i = 0; i < triangles.Size(); i++)
  {
    SCOPED_TRACE(i);
    for (MeshCoedge const* corner : triangles[i].coedges)
      EXPECT_EQ(before.count(corner), 1u);
    double const a = SignedArea(triangles[i], Vector3D(0, 0, 1));
    EXPECT_GT(a, 0.0);
    area += a;
    EXPECT_FALSE(HoledSquare::InHole(Centroid(triangles[i])));
  }
  EXPECT_NEAR(area, 12.0, 1e-12);
  int loops = 0;
  scene.face->Inquire_Loops(nullptr, &loops);
  EXPECT_EQ(loops, 2);
  EXPECT_EQ(FaceCoedges(scene.face), before);

  EntityList<MeshFace> made;
  EntityList<MeshEdge> edges;
  ASSERT_EQ(MeshFaceTriangulator::Triangulate(scene.face, nullptr, &made, &edges), Error::No_errors);
  EXPECT_EQ(made.Size(), 7);
  // The bridge, then one edge per cut.
  EXPECT_EQ(edges.Size(), 8);
  EXPECT_EQ(scene.FaceCount(), 8);
  EntityList<RQ::Face> faces;
  scene.sheet->Inquire_Faces(&faces, nullptr);
  area = 0.0;
  for (int f = 0; f < faces.Size(); f++)
  {
    MeshFace const* const each = MeshFace::Downcast(faces[f]);
    MeshFaceTriangle t;
    ASSERT_TRUE(each->Inquire_Triangular(&t));
    EXPECT_FALSE(HoledSquare::InHole(Centroid(t)));
    area += each->Compute_Area();
  }
  EXPECT_NEAR(area, 12.0, 1e-12);
  Expect_Sound(scene.model);
}

// A singular inner loop (a lone vertex in the face) is left out of the enumeration with
// the joiner's warning: the outer square's two triangles.
TEST(MeshFaceTriangulator, SingularInnerLoopsAreLeftOutOfTheTriangles)
{
  FlatSheet scene;
  MeshFace* const face = scene.FaceThrough({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 5, 0}, {0, 4, 0}});
  RQ::MeshLoop* singular = nullptr;
  ASSERT_EQ(RQ::MeshLoop::Op_CreateSingular(face, scene.At({1, 1, 0}), &singular), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  Array<MeshFaceTriangle> triangles;
  ASSERT_EQ(face->Inquire_Triangles(&triangles), Error::No_errors);
  EXPECT_EQ(triangles.Size(), 3);
  EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{"MeshFaceLoopJoiner:  Ignoring 1 singular MeshLoops!\n"});
}

// Planarising leaves a flat face alone and splits a warped one.
TEST(MeshFaceTriangulator, PlanarizeSplitsOnlyFacesThatAreNotFlat)
{
  struct Case
  {
    char const* name;
    Points ring;
    int faces;
  };
  std::vector<Case> const cases = {
    {"flat pentagon", {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}}, 1},
    {"warped quadrilateral", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.25}, {0, 1, 0}}, 2},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    FlatSheet scene;
    MeshFace* const face = scene.FaceThrough(c.ring);
    EntityList<MeshFace> made;
    ASSERT_EQ(face->Planarize(&made), Error::No_errors);
    EXPECT_EQ(made.Size(), c.faces - 1);
    EXPECT_EQ(scene.FaceCount(), c.faces);
    FlatSheet viaModel;
    viaModel.FaceThrough(c.ring);
    ASSERT_EQ(viaModel.model->Planarize_Faces(), Error::No_errors);
    EXPECT_EQ(viaModel.FaceCount(), c.faces);
  }
}

// Faces with fewer than three polygon vertices: no triangle, the warning (enumerating) or
// error (splitting) with the count, and 3076; the sheet enumeration goes on with the next
// face and answers the code at the end.
TEST(MeshFaceTriangulator, TooFewVerticesGiveNoTriangleAndTheCode)
{
  struct Case
  {
    char const* name;
    Points ring;
    int count;
  };
  std::vector<Case> const cases = {
    {"no loop", {}, 0},
    {"two-vertex loop", {{0, 0, 0}, {1, 0, 0}}, 2},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    FlatSheet scene;
    MeshFace* degenerate = nullptr;
    if (c.ring.empty())
    {
      ASSERT_EQ(MeshFace::Op_Create(scene.sheet, nullptr, nullptr, &degenerate, nullptr), Error::No_errors);
    }
    else
      degenerate = scene.FaceThrough(c.ring);
    ASSERT_NE(degenerate, nullptr);
    RQTest::RecordingErrorHandler log;
    Array<MeshFaceTriangle> triangles;
    EXPECT_EQ(degenerate->Inquire_Triangles(&triangles), Error::Meshloop_toofewvertices);
    EXPECT_EQ(triangles.Size(), 0);
    std::string const count = std::to_string(c.count);
    EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{"MeshFaceTriangulator::Inquire_Triangles:  Cannot "
                                                             "triangulate MeshFace with " + count + " vertices!!!\n"});
    log.Forget();
    EntityList<MeshFace> made;
    EXPECT_EQ(degenerate->Triangulate(&made), Error::Meshloop_toofewvertices);
    EXPECT_EQ(made.Size(), 0);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"MeshFaceTriangulator::Triangulate:  Cannot "
                                                           "triangulate MeshFace with " + count + " vertices!!!\n"});
    // A good face after the degenerate one still gives its triangles.
    scene.FaceThrough({{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5.5, 2, 0}, {5, 1, 0}});
    EXPECT_EQ(scene.sheet->Inquire_Triangles(&triangles), Error::Meshloop_toofewvertices);
    EXPECT_EQ(triangles.Size(), 3);
  }
}

// A sheet with a quadratic face (mid-edge vertices) is refused by the sheet split and
// planarisation with the non-linear message and 3095, and nothing changes.
TEST(MeshFaceTriangulator, QuadraticSheetsAreRefusedAndLeftUnchanged)
{
  RQ::CMeshServices::Install();
  FlatSheet scene;
  Points const ring = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1.5, 1, 0}, {1, 2, 0}, {0.5, 1, 0}};
  MeshFace* const face = scene.FaceThrough(ring);
  for (int k : {1, 3, 5})
    ASSERT_EQ(scene.At(ring[k])->Assign_NonLinearType(MeshVertex::NonLinear_Edge), Error::No_errors);
  ASSERT_EQ(scene.sheet->Inquire_Degree(), 2);
  struct Case
  {
    char const* name;
    Error (MeshSheet::*operation)();
    char const* message;
  };
  std::vector<Case> const cases = {
    {"triangulate", &MeshSheet::Triangulate_Faces, "MeshSheet::Triangulate_Faces:  cannot process non-linear mesh!\n"},
    {"planarize", &MeshSheet::Planarize_Faces, "Sheet::Planarize_Faces:  cannot process non-linear mesh!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ((scene.sheet->*c.operation)(), Error::Nonlinear_mesh);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
    EXPECT_EQ(scene.FaceCount(), 1);
    int coedges = 0;
    face->Inquire_FirstLoop()->Inquire_Coedges(nullptr, &coedges);
    EXPECT_EQ(coedges, 6);
  }
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(scene.model->Triangulate_Faces(), Error::Nonlinear_mesh);
  EXPECT_EQ(scene.FaceCount(), 1);
}

// ---- Triangle strips ----

// The strip rule: within a strip, triangle k continues triangle k - 1 as (P2, P1, x) for
// odd k and (P0, P2, x) for even k (corners compared by start surface vertex).
void Expect_StripOrder(Array<MeshFaceTriangle> const& triangles, Array<int> const& starts)
{
  ASSERT_GT(starts.Size(), 0);
  EXPECT_EQ(starts[0], 0);
  int strip = 0;
  for (int i = 1; i < triangles.Size(); i++)
  {
    if (strip + 1 < starts.Size() && starts[strip + 1] == i)
    {
      strip++;
      continue;
    }
    int const k = i - starts[strip];
    auto sv = [&](int t, int c) { return triangles[t].coedges[c]->Inquire_StartSurfaceVertex(); };
    if (k % 2 == 1)
    {
      EXPECT_EQ(sv(i, 0), sv(i - 1, 2)) << i;
      EXPECT_EQ(sv(i, 1), sv(i - 1, 1)) << i;
    }
    else
    {
      EXPECT_EQ(sv(i, 0), sv(i - 1, 0)) << i;
      EXPECT_EQ(sv(i, 1), sv(i - 1, 2)) << i;
    }
  }
}

// Every triangle of the sheet's faces exactly once (as a set of corner coedges).
void Expect_CoveredOnce(MeshSheet const* sheet, Array<MeshFaceTriangle> const& triangles)
{
  Array<MeshFaceTriangle> plain;
  ASSERT_EQ(sheet->Inquire_Triangles(&plain), Error::No_errors);
  std::multiset<std::set<MeshCoedge const*>> expected, actual;
  for (int i = 0; i < plain.Size(); i++)
    expected.insert({plain[i].coedges[0], plain[i].coedges[1], plain[i].coedges[2]});
  for (int i = 0; i < triangles.Size(); i++)
    actual.insert({triangles[i].coedges[0], triangles[i].coedges[1], triangles[i].coedges[2]});
  EXPECT_EQ(actual, expected);
}

// Splits the surface vertices along a new string of the edge between the two points.
void Make_Crease(FlatSheet& scene, Vector3D const& a, Vector3D const& b)
{
  MeshEdge* const edge = RQTest::MeshSquareSheet::Joining(scene.At(a), scene.At(b));
  ASSERT_NE(edge, nullptr);
  RQ::MeshString* string = nullptr;
  EntityList<MeshEdge> edges = Listed(std::vector<MeshEdge*>{edge});
  ASSERT_EQ(RQ::MeshString::Op_Create(scene.model, edges, &string), Error::No_errors);
  EntityList<RQ::SurfaceVertex> created;
  ASSERT_EQ(string->Split_SurfaceVerticesInSheet(scene.sheet, created), Error::No_errors);
}

TEST(MeshStrips, SharedEdgesJoinStripsAndVertexContactsAndCreasesDoNot)
{
  struct Case
  {
    char const* name;
    std::vector<Points> faces;
    bool crease;
    std::vector<int> starts;
  };
  std::vector<Case> const cases = {
    {"two triangles sharing an edge", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}, false, {0}},
    {"two triangles meeting at a vertex", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {2, 0, 0}, {2, 1, 0}}}, false,
     {0, 1}},
    {"two triangles across a crease", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}, true,
     {0, 1}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    FlatSheet scene;
    for (Points const& ring : c.faces)
      scene.FaceThrough(ring);
    if (c.crease)
      Make_Crease(scene, {1, 0, 0}, {0, 1, 0});
    Array<MeshFaceTriangle> triangles;
    Array<int> starts;
    triangles.Append(MeshFaceTriangle());
    starts.Append(7);
    ASSERT_EQ(scene.sheet->Inquire_StrippedTriangles(&triangles, &starts), Error::No_errors);
    ASSERT_EQ(triangles.Size(), 2);
    EXPECT_EQ(std::vector<int>(starts.begin(), starts.end()), c.starts);
    Expect_CoveredOnce(scene.sheet, triangles);
    Expect_StripOrder(triangles, starts);
    if (c.starts.size() == 1)
    {
      // (w0, w1, w2) then (w2, w1, w3).
      EXPECT_EQ(P(triangles[1].coedges[0]).Distance(P(triangles[0].coedges[2])), 0.0);
      EXPECT_EQ(P(triangles[1].coedges[1]).Distance(P(triangles[0].coedges[1])), 0.0);
    }
  }
}

// A fan and a grid of triangles and quadrilaterals: every triangle once, in strip order.
TEST(MeshStrips, LargerSheetsAreCoveredOnceInStripOrder)
{
  struct Case
  {
    char const* name;
    int columns;
    bool quads;
  };
  for (Case const& c : std::vector<Case>{{"grid of triangles", 4, false}, {"grid of quadrilaterals", 3, true}})
  {
    SCOPED_TRACE(c.name);
    FlatSheet scene;
    for (int i = 0; i < c.columns; i++)
      for (int j = 0; j < 3; j++)
      {
        Vector3D const a(i, j, 0), b(i + 1, j, 0), d(i + 1, j + 1, 0), e(i, j + 1, 0);
        if (c.quads)
          scene.FaceThrough({a, b, d, e});
        else
        {
          scene.FaceThrough({a, b, d});
          scene.FaceThrough({a, d, e});
        }
      }
    Array<MeshFaceTriangle> triangles;
    Array<int> starts;
    ASSERT_EQ(scene.sheet->Inquire_StrippedTriangles(&triangles, &starts), Error::No_errors);
    EXPECT_EQ(triangles.Size(), 2 * 3 * c.columns);
    EXPECT_LT(starts.Size(), triangles.Size());
    Expect_CoveredOnce(scene.sheet, triangles);
    Expect_StripOrder(triangles, starts);
    for (int s = 1; s < starts.Size(); s++)
      EXPECT_LT(starts[s - 1], starts[s]);
  }
}

// With every marker bit held the strips cannot be ordered: the pool's error, 1, no
// triangles, and the sheet untouched.
TEST(MeshStrips, WithoutAFreeMarkerBitNothingIsBuilt)
{
  FlatSheet scene;
  scene.FaceThrough({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  scene.FaceThrough({{1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  std::vector<std::unique_ptr<RQ::EntitySet<RQ::Entity>>> held;
  {
    // Take bits until the pool runs dry (its first complaint is not this test's).
    RQTest::RecordingErrorHandler quiet;
    while (held.size() <= static_cast<std::size_t>(RQ::EntitySetMarker::MAX_MARKERS))
    {
      held.emplace_back(new RQ::EntitySet<RQ::Entity>());
      if (held.back()->Inquire_Marker() == 0)
      {
        held.pop_back();
        break;
      }
    }
  }
  RQTest::RecordingErrorHandler log;
  Array<MeshFaceTriangle> triangles;
  Array<int> starts;
  triangles.Append(MeshFaceTriangle());
  EXPECT_EQ(scene.sheet->Inquire_StrippedTriangles(&triangles, &starts), Error::General_unknown);
  EXPECT_EQ(triangles.Size(), 0);
  EXPECT_EQ(starts.Size(), 0);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  EntitySetMarker::Reserve:  No EntitySet "
                                                         "markers available (63 used)!\n"});
  EXPECT_EQ(scene.FaceCount(), 2);
  held.clear();
  // With the bits back the strips are built.
  EXPECT_EQ(scene.sheet->Inquire_StrippedTriangles(&triangles, &starts), Error::No_errors);
  EXPECT_EQ(triangles.Size(), 2);
}

} // namespace
