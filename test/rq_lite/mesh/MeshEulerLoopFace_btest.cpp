// Tests of the mesh loop, face, container and coedge Euler operators on a mesh cube and a
// flat square sheet: making and killing an edge with a face, a dangling edge and its
// vertex, bridging and splitting loops, the slit and unslit of an edge and of a whole
// string, the diagonal swap and its refusals, and the reversals, which must keep every
// coedge's start surface vertex at its start vertex. After each operator the abstract
// checks and the mesh model's own check pass and every coedge names a surface vertex of
// its start vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/mesh/MeshString.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/EventCounter.h"

namespace
{

using RQ::Error;
using RQ::MeshCoedge;
using RQ::MeshEdge;
using RQ::MeshFace;
using RQ::MeshLoop;
using RQ::MeshModel;
using RQ::MeshSheet;
using RQ::MeshString;
using RQ::MeshVertex;
using RQ::SurfaceVertex;
using RQ::Vector3D;
using RQTest::MeshCube;
using RQTest::MeshTestModel;

template<class T>
RQ::EntityList<T> Listed(std::vector<T*> const& entries)
{
  RQ::EntityList<T> list;
  for (T* entry : entries)
    list.Append(entry);
  return list;
}

std::vector<MeshCoedge*> Coedges(RQ::Loop const* loop)
{
  RQ::EntityList<RQ::Coedge> ring;
  loop->Inquire_Coedges(&ring, nullptr);
  std::vector<MeshCoedge*> coedges;
  for (int i = 0; i < ring.Size(); i++)
    coedges.push_back(MeshCoedge::Downcast(ring[i]));
  return coedges;
}

// The use of the edge with the given sense (0 with the edge, 1 against it).
MeshCoedge* Use(RQ::Edge const* edge, unsigned char sense)
{
  RQ::EntityList<RQ::Coedge> ring;
  edge->Inquire_Coedges(&ring, nullptr);
  for (int i = 0; i < ring.Size(); i++)
    if (ring[i]->Inquire_Orientation() == sense)
      return MeshCoedge::Downcast(ring[i]);
  return nullptr;
}

struct Counts
{
  int faces = 0, edges = 0, vertices = 0, sheets = 0, strings = 0;
  bool operator==(Counts const& o) const
  {
    return std::tie(faces, edges, vertices, sheets, strings) ==
           std::tie(o.faces, o.edges, o.vertices, o.sheets, o.strings);
  }
};

Counts Count(MeshModel const* model)
{
  Counts c;
  model->Inquire_Faces(nullptr, &c.faces);
  model->Inquire_Edges(nullptr, &c.edges);
  model->Inquire_Vertices(nullptr, &c.vertices);
  model->Inquire_Sheets(nullptr, &c.sheets);
  model->Inquire_Strings(nullptr, &c.strings);
  return c;
}

// Every face's coedges in loop order with their start vertices, start surface vertices
// and edge ends: two snapshots agree exactly when nothing was relinked.
std::vector<std::vector<void const*>> Snapshot(MeshModel const* model)
{
  RQ::EntityList<RQ::Coedge> coedges;
  model->Inquire_Coedges(&coedges, nullptr);
  std::vector<std::vector<void const*>> rows;
  for (int i = 0; i < coedges.Size(); i++)
  {
    MeshCoedge const* const c = MeshCoedge::Downcast(coedges[i]);
    rows.push_back({c, c->Inquire_Loop(), c->Inquire_NextInLoop(), c->Inquire_NextAroundEdge(), c->Inquire_StartVertex(),
                    c->Inquire_StartSurfaceVertex(), c->Inquire_Edge()->Inquire_StartVertex(),
                    c->Inquire_Edge()->Inquire_EndVertex()});
  }
  return rows;
}

// The abstract checks, the mesh model's check (nothing logged at error level), and every
// coedge's start surface vertex present and belonging to its start vertex.
void Expect_Sound(MeshModel const* model, std::string const& when)
{
  SCOPED_TRACE(when);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(model->Internal_Check_Integrity(), Error::No_errors);
  RQ::Array<RQ::EntityError> errors;
  EXPECT_EQ(model->Check_Integrity(0, &errors), Error::No_errors);
  std::string logged;
  for (std::string const& text : log.Texts("error"))
    logged += text;
  EXPECT_EQ(logged, "");
  RQ::EntityList<RQ::Coedge> coedges;
  model->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
  {
    MeshCoedge const* const c = MeshCoedge::Downcast(coedges[i]);
    ASSERT_NE(c->Inquire_StartSurfaceVertex(), nullptr) << i;
    EXPECT_EQ(c->Inquire_StartSurfaceVertex()->Inquire_MeshVertex(), c->Inquire_StartVertex()) << i;
  }
}

// A flat square [0, 2] x [0, 2] in open sheets (both sides on the outside shell) with
// its outline in strings: 2 x 2 unit quadrilaterals, or the same cells each cut into two
// triangles along the diagonal from its lower left corner, both in one sheet; or two
// pentagons, the lower and the upper half in two sheets, with a string of two edges
// along y = 1 whose middle vertex has no other edge.
struct MeshSquare : MeshTestModel
{
  enum Kind
  {
    Quads,
    Triangles,
    TwoSheets
  };

  MeshVertex* grid[3][3] = {}; // grid[i][j] at (i, j)
  MeshSheet* lower = nullptr;
  MeshSheet* upper = nullptr;
  MeshString* middle = nullptr;

  explicit MeshSquare(Kind kind)
  {
    // An open sheet bounds no finite region.
    EXPECT_EQ(inside->Inquire_Region()->Op_Kill(), Error::No_errors);
    inside = nullptr;
    lower = OpenSheet();
    upper = kind == TwoSheets ? OpenSheet() : lower;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
        if (kind != TwoSheets || i != 1 || j == 1)
          grid[i][j] = Vertex(Vector3D(i, j, 0));
    MeshVertex* const (&g)[3][3] = grid;
    if (kind == TwoSheets)
    {
      Face(lower, Listed<MeshVertex>({g[0][0], g[2][0], g[2][1], g[1][1], g[0][1]}));
      Face(upper, Listed<MeshVertex>({g[0][1], g[1][1], g[2][1], g[2][2], g[0][2]}));
    }
    else
      for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++)
        {
          MeshVertex* const a = g[i][j];
          MeshVertex* const b = g[i + 1][j];
          MeshVertex* const c = g[i + 1][j + 1];
          MeshVertex* const d = g[i][j + 1];
          if (kind == Triangles)
          {
            Face(lower, Listed<MeshVertex>({a, b, c}));
            Face(lower, Listed<MeshVertex>({a, c, d}));
          }
          else
            Face(lower, Listed<MeshVertex>({a, b, c, d}));
        }
    auto along = [this](auto keep) {
      RQ::EntityList<RQ::Edge> edges;
      model->Inquire_Edges(&edges, nullptr);
      std::vector<MeshEdge*> picked;
      for (int e = 0; e < edges.Size(); e++)
        if (keep(edges[e]->Inquire_StartVertex()->Inquire_Point(), edges[e]->Inquire_EndVertex()->Inquire_Point()))
          picked.push_back(MeshEdge::Downcast(edges[e]));
      return picked;
    };
    std::vector<MeshEdge*> outline = along([](Vector3D const& p, Vector3D const& q) {
      for (int k = 0; k < 2; k++)
        for (double side : {0.0, 2.0})
          if (p[k] == side && q[k] == side)
            return true;
      return false;
    });
    RQ::EntityList<MeshEdge> chain = Chain(outline);
    RQ::EntityList<MeshString> strings;
    EXPECT_EQ(MeshString::Op_Create(model, chain, strings), Error::No_errors);
    if (kind != TwoSheets)
      return;
    chain = Chain(along([](Vector3D const& p, Vector3D const& q) { return p[1] == 1 && q[1] == 1; }));
    EXPECT_EQ(MeshString::Op_Create(model, chain, &middle), Error::No_errors);
    // Its middle vertex, a boundary of both sheets until the string was there, lies inside it.
    EXPECT_EQ(g[1][1]->Unassign_IndependentBoundary(), Error::No_errors);
  }

  // The edges (one chain, open or closed) in order along it, each turned to run on from
  // the one before.
  static RQ::EntityList<MeshEdge> Chain(std::vector<MeshEdge*> left)
  {
    RQ::Vertex* at = left[0]->Inquire_StartVertex();
    for (MeshEdge* e : left)
      for (RQ::Vertex* v : {e->Inquire_StartVertex(), e->Inquire_EndVertex()})
      {
        int uses = 0;
        for (MeshEdge* f : left)
          uses += (f->Inquire_StartVertex() == v) + (f->Inquire_EndVertex() == v);
        if (uses == 1)
          at = v; // an end of an open chain
      }
    RQ::EntityList<MeshEdge> chain;
    while (!left.empty())
      for (size_t i = 0; i < left.size(); i++)
        if (left[i]->Inquire_StartVertex() == at || left[i]->Inquire_EndVertex() == at)
        {
          if (left[i]->Inquire_StartVertex() != at)
          {
            EXPECT_EQ(left[i]->Op_Reverse_Orientation(), Error::No_errors);
          }
          at = left[i]->Inquire_EndVertex();
          chain.Append(left[i]);
          left.erase(left.begin() + static_cast<long>(i));
          break;
        }
    return chain;
  }

  MeshSheet* OpenSheet()
  {
    RQ::MeshShell* shells[2] = {outside, outside};
    MeshSheet* sheet = nullptr;
    EXPECT_EQ(MeshSheet::Op_Create(model, &sheet, shells), Error::No_errors);
    return sheet;
  }

  // The face of the sheet with a coedge from `from` to `to`, and that coedge.
  MeshCoedge* CoedgeFrom(MeshVertex const* from, MeshVertex const* to) const
  {
    RQ::EntityList<RQ::Coedge> coedges;
    model->Inquire_Coedges(&coedges, nullptr);
    for (int i = 0; i < coedges.Size(); i++)
      if (coedges[i]->Inquire_StartVertex() == from && coedges[i]->Inquire_EndVertex() == to)
        return MeshCoedge::Downcast(coedges[i]);
    return nullptr;
  }
};

// A flat face [0, 4] x [0, 2] in an open sheet, its outline through (2, 0) and (2, 2),
// with holes (inner loops running clockwise; by default unit squares around (1, 1) and
// (3, 1)); every boundary edge is a string of its own.
struct MeshHoledFace : MeshTestModel
{
  using Ring = std::vector<std::pair<double, double>>;
  static std::vector<Ring> SquareHoles()
  {
    std::vector<Ring> holes;
    for (double cx : {1.0, 3.0})
      holes.push_back({{cx - 0.5, 0.5}, {cx - 0.5, 1.5}, {cx + 0.5, 1.5}, {cx + 0.5, 0.5}});
    return holes;
  }

  MeshFace* face = nullptr;
  std::vector<MeshLoop*> holes;

  explicit MeshHoledFace(std::vector<Ring> const& rings = SquareHoles())
  {
    EXPECT_EQ(inside->Inquire_Region()->Op_Kill(), Error::No_errors);
    inside = nullptr;
    RQ::MeshShell* shells[2] = {outside, outside};
    MeshSheet* sheet = nullptr;
    EXPECT_EQ(MeshSheet::Op_Create(model, &sheet, shells), Error::No_errors);
    std::vector<MeshVertex*> outline;
    for (auto [x, y] : Ring{{0, 0}, {2, 0}, {4, 0}, {4, 2}, {2, 2}, {0, 2}})
      outline.push_back(Vertex(Vector3D(x, y, 0)));
    face = Face(sheet, Listed(outline));
    for (Ring const& r : rings)
    {
      std::vector<MeshVertex*> ring;
      for (auto [x, y] : r)
        ring.push_back(Vertex(Vector3D(x, y, 0)));
      RQ::EntityList<MeshVertex> vertices = Listed(ring);
      MeshLoop* hole = nullptr;
      EXPECT_EQ(MeshLoop::Op_Create(face, false, &vertices, nullptr, &hole, nullptr), Error::No_errors);
      holes.push_back(hole);
    }
    RQ::EntityList<RQ::Edge> edges;
    model->Inquire_Edges(&edges, nullptr);
    for (int e = 0; e < edges.Size(); e++)
    {
      RQ::EntityList<MeshEdge> one;
      one.Append(MeshEdge::Downcast(edges[e]));
      MeshString* string = nullptr;
      EXPECT_EQ(MeshString::Op_Create(model, one, &string), Error::No_errors);
    }
  }

  // The coedge of the loop that starts at (x, y).
  static MeshCoedge* At(RQ::Loop const* loop, double x, double y)
  {
    for (MeshCoedge* c : Coedges(loop))
      if (c->Inquire_StartVertex()->Inquire_Point()[0] == x && c->Inquire_StartVertex()->Inquire_Point()[1] == y)
        return c;
    return nullptr;
  }
};

int LoopCount(RQ::Face const* face)
{
  int count = 0;
  face->Inquire_Loops(nullptr, &count);
  return count;
}

// One quadrilateral face to operate on, in a cube or in the square of quadrilaterals.
struct QuadBench
{
  // Shared ownership deletes the fixture as what it was made (MeshTestModel has no virtual
  // destructor).
  std::shared_ptr<MeshTestModel> owner;
  MeshFace* face = nullptr;
  MeshModel* model() const { return owner->model; }
};

std::vector<std::pair<char const*, std::function<QuadBench()>>> QuadBenches()
{
  return {{"cube",
           [] {
             auto cube = std::make_shared<MeshCube>();
             QuadBench bench;
             bench.face = cube->faces[0];
             bench.owner = std::move(cube);
             return bench;
           }},
          {"square sheet", [] {
             auto square = std::make_shared<MeshSquare>(MeshSquare::Quads);
             QuadBench bench;
             bench.face = MeshFace::Downcast(square->CoedgeFrom(square->grid[1][1], square->grid[0][1])->Inquire_Face());
             bench.owner = std::move(square);
             return bench;
           }}};
}

TEST(MeshEulerLoopFace, TheFixturesAreSound)
{
  Expect_Sound(MeshCube().model, "cube");
  Expect_Sound(MeshSquare(MeshSquare::Quads).model, "square of quadrilaterals");
  Expect_Sound(MeshSquare(MeshSquare::Triangles).model, "square of triangles");
  Expect_Sound(MeshSquare(MeshSquare::TwoSheets).model, "square in two sheets");
}

// A new edge across a quadrilateral splits it into two faces; each new use takes the
// surface vertex of the coedge it stands before, the new face has a plane of its own and
// both planes are stale; killing the edge with the new face gives the quadrilateral back.
TEST(MeshEulerLoopFace, MakeEdgeAndFaceCutsAQuadrilateralAndKillingTheEdgeRestoresIt)
{
  for (auto const& [name, make] : QuadBenches())
  {
    SCOPED_TRACE(name);
    QuadBench bench = make();
    Counts const before = Count(bench.model());
    std::vector<MeshCoedge*> const q = Coedges(bench.face->Inquire_FirstLoop());
    ASSERT_EQ(q.size(), 4u);
    ASSERT_EQ(bench.face->Compute_Plane(), Error::No_errors);
    RQTest::EventCounter events(bench.face);
    MeshEdge* edge = nullptr;
    MeshFace* face = nullptr;
    ASSERT_EQ(MeshLoop::Downcast(bench.face->Inquire_FirstLoop())->Euler_Make_EdgeAndFace(q[0], q[2], &edge, &face),
              Error::No_errors);
    ASSERT_NE(edge, nullptr);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(events.splits, 1);
    EXPECT_EQ(edge->Inquire_StartVertex(), q[0]->Inquire_StartVertex());
    EXPECT_EQ(edge->Inquire_EndVertex(), q[2]->Inquire_StartVertex());
    EXPECT_EQ(Use(edge, 0)->Inquire_Face(), bench.face);
    EXPECT_EQ(Use(edge, 0)->Inquire_StartSurfaceVertex(), q[0]->Inquire_StartSurfaceVertex());
    EXPECT_EQ(Use(edge, 1)->Inquire_StartSurfaceVertex(), q[2]->Inquire_StartSurfaceVertex());
    EXPECT_EQ(Coedges(face->Inquire_FirstLoop()), (std::vector<MeshCoedge*>{Use(edge, 1), q[0], q[1]}));
    EXPECT_EQ(face->Inquire_Sheet(), bench.face->Inquire_Sheet());
    ASSERT_NE(face->Inquire_Plane(), nullptr);
    EXPECT_NE(face->Inquire_Plane(), bench.face->Inquire_Plane());
    EXPECT_FALSE(face->Inquire_Plane()->Inquire_Valid());
    EXPECT_FALSE(bench.face->Inquire_Plane()->Inquire_Valid());
    Counts made = before;
    made.faces++;
    made.edges++;
    EXPECT_EQ(Count(bench.model()), made);
    Expect_Sound(bench.model(), "after the cut");

    RQTest::RecordingErrorHandler log;
    EXPECT_TRUE(edge->Euler_Inquire_Kill_WithFace_Candidate(true));
    ASSERT_EQ(edge->Euler_Kill_WithFace(face), Error::No_errors) << ::testing::PrintToString(log.Texts("error"));
    EXPECT_EQ(Count(bench.model()), before);
    EXPECT_EQ(Coedges(bench.face->Inquire_FirstLoop()).size(), 4u);
    Expect_Sound(bench.model(), "after the kill");
  }
}

// A dangling edge from a new vertex inside a face: the use that leaves the new vertex
// gets the given surface vertex (a new one with the face normal, and a warning, when none
// is given) and the use that leaves the anchor the anchor's surface vertex in the face, so
// that every coedge has one; killing the vertex with its edge restores the face.
TEST(MeshEulerLoopFace, MakeEdgeAndVertexGivesBothUsesOfTheDanglingEdgeASurfaceVertex)
{
  for (bool given : {true, false})
    for (auto const& [name, make] : QuadBenches())
    {
      SCOPED_TRACE(std::string(name) + (given ? ", surface vertex given" : ", no surface vertex"));
      QuadBench bench = make();
      Counts const before = Count(bench.model());
      std::vector<MeshCoedge*> const q = Coedges(bench.face->Inquire_FirstLoop());
      Vector3D const inside = bench.face->Compute_Centroid();
      Vector3D const normal = [&] {
        EXPECT_EQ(bench.face->Compute_Plane(), Error::No_errors);
        return bench.face->Inquire_Plane()->Inquire_Plane().normal;
      }();
      SurfaceVertex* const tip = given ? SurfaceVertex::Op_Create() : nullptr;
      RQTest::RecordingErrorHandler log;
      RQTest::EventCounter anchorEvents(q[1]->Inquire_StartVertex());
      MeshEdge* edge = nullptr;
      MeshVertex* vertex = nullptr;
      ASSERT_EQ(MeshLoop::Downcast(bench.face->Inquire_FirstLoop())->Euler_Make_EdgeAndVertex(q[1], inside, tip, &edge,
                                                                                              &vertex),
                Error::No_errors);
      ASSERT_NE(vertex, nullptr);
      EXPECT_EQ(vertex->Inquire_Point()[0], inside[0]);
      EXPECT_EQ(vertex->Inquire_Point()[1], inside[1]);
      EXPECT_EQ(vertex->Inquire_Point()[2], inside[2]);
      EXPECT_EQ(edge->Inquire_StartVertex(), vertex);
      EXPECT_EQ(edge->Inquire_EndVertex(), q[1]->Inquire_StartVertex());
      EXPECT_EQ(anchorEvents.changes, 1);
      MeshCoedge* const leaving = Use(edge, 0);
      MeshCoedge* const anchored = Use(edge, 1);
      EXPECT_EQ(Coedges(bench.face->Inquire_FirstLoop()),
                (std::vector<MeshCoedge*>{q[0], anchored, leaving, q[1], q[2], q[3]}));
      // The anchor side names the anchor's surface vertex in the face.
      EXPECT_EQ(anchored->Inquire_StartSurfaceVertex(), q[1]->Inquire_StartSurfaceVertex());
      ASSERT_NE(leaving->Inquire_StartSurfaceVertex(), nullptr);
      std::vector<std::string> const warnings = log.Texts("warning");
      if (given)
      {
        EXPECT_EQ(leaving->Inquire_StartSurfaceVertex(), tip);
        EXPECT_TRUE(warnings.empty());
      }
      else
      {
        EXPECT_EQ(warnings, std::vector<std::string>{"MeshLoop::Euler_Make_EdgeAndVertex:  Creating new "
                                                     "SurfaceVertex with no specified geometry!\n"});
        Vector3D const n = leaving->Inquire_StartSurfaceVertex()->Inquire_Normal();
        for (int k = 0; k < 3; k++)
          EXPECT_NEAR(n[k], normal[k], 1e-12);
      }
      Expect_Sound(bench.model(), "after the dangling edge");

      ASSERT_EQ(vertex->Euler_Kill_WithEdge(), Error::No_errors);
      EXPECT_EQ(Count(bench.model()), before);
      EXPECT_EQ(Coedges(bench.face->Inquire_FirstLoop()), q);
      Expect_Sound(bench.model(), "after the kill");
    }
}

// Without a coedge the anchor is the loop's only vertex: a loop of several vertices is
// refused with 3074 and nothing changes.
TEST(MeshEulerLoopFace, MakeEdgeAndVertexWithoutACoedgeNeedsASingularLoop)
{
  {
    // A singular loop's vertex, which has no surface vertex yet: both uses get new ones.
    MeshHoledFace scene;
    MeshVertex* const anchor = scene.Vertex(Vector3D(3, 0.25, 0));
    MeshLoop* singular = nullptr;
    ASSERT_EQ(MeshLoop::Op_CreateSingular(scene.face, anchor, &singular), Error::No_errors);
    RQTest::RecordingErrorHandler log;
    MeshEdge* edge = nullptr;
    MeshVertex* vertex = nullptr;
    ASSERT_EQ(singular->Euler_Make_EdgeAndVertex(nullptr, Vector3D(3.25, 0.25, 0), nullptr, &edge, &vertex),
              Error::No_errors);
    EXPECT_EQ(edge->Inquire_EndVertex(), anchor);
    EXPECT_EQ(Coedges(singular).size(), 2u);
    EXPECT_EQ(log.Texts("warning").size(), 2u);
    EXPECT_NE(Use(edge, 0)->Inquire_StartSurfaceVertex(), Use(edge, 1)->Inquire_StartSurfaceVertex());
    Expect_Sound(scene.model, "dangling edge at a singular loop's vertex");
  }
  MeshCube cube;
  auto const before = Snapshot(cube.model);
  MeshEdge* edge = reinterpret_cast<MeshEdge*>(&cube);
  MeshVertex* vertex = reinterpret_cast<MeshVertex*>(&cube);
  EXPECT_EQ(MeshLoop::Downcast(cube.faces[0]->Inquire_FirstLoop())
                ->Euler_Make_EdgeAndVertex(nullptr, Vector3D(0.5, 0.5, 0), nullptr, &edge, &vertex),
            Error::Invalid_topology);
  EXPECT_EQ(edge, nullptr);
  EXPECT_EQ(vertex, nullptr);
  EXPECT_EQ(Snapshot(cube.model), before);
}

// The slit doubles an edge by a two-sided face between the edge and a new edge with the
// same ends that runs the same way; the unslit removes that face again, keeping either
// edge, and gives the surviving use the surface vertex of the neighbour it replaces.
TEST(MeshEulerLoopFace, EdgeSlitOpensATwoSidedFaceAndUnslitClosesIt)
{
  for (int q : {0, 1, 2, 3})
    for (bool keepNew : {false, true})
      for (auto const& [name, make] : QuadBenches())
      {
        SCOPED_TRACE(std::string(name) + ", coedge " + std::to_string(q) + (keepNew ? ", new edge kept" : ""));
        QuadBench bench = make();
        Counts const before = Count(bench.model());
        MeshCoedge* const coedge = Coedges(bench.face->Inquire_FirstLoop())[q];
        MeshEdge* const slit = MeshEdge::Downcast(coedge->Inquire_Edge());
        MeshCoedge* const mate = MeshCoedge::Downcast(coedge->Inquire_NextAroundEdge());
        // On the sheet boundary the edge has no neighbouring face.
        MeshFace* const across = mate != coedge ? MeshFace::Downcast(mate->Inquire_Face()) : nullptr;
        RQ::Vertex* const from = coedge->Inquire_StartVertex();
        RQTest::EventCounter events(slit);
        MeshEdge* edge = nullptr;
        MeshFace* face = nullptr;
        ASSERT_EQ(slit->Euler_Slit(coedge, &edge, &face), Error::No_errors);
        EXPECT_EQ(events.splits, 1);
        EXPECT_EQ(edge->Inquire_StartVertex(), slit->Inquire_StartVertex());
        EXPECT_EQ(edge->Inquire_EndVertex(), slit->Inquire_EndVertex());
        EXPECT_EQ(coedge->Inquire_Face(), face);
        std::vector<MeshCoedge*> const sides = Coedges(face->Inquire_FirstLoop());
        ASSERT_EQ(sides.size(), 2u);
        MeshCoedge* const side = sides[0] == coedge ? sides[1] : sides[0];
        EXPECT_EQ(side->Inquire_Edge(), edge);
        EXPECT_NE(side->Inquire_Orientation(), coedge->Inquire_Orientation());
        EXPECT_EQ(side->Inquire_NextAroundEdge()->Inquire_Face(), bench.face);
        Counts made = before;
        made.faces++;
        made.edges++;
        EXPECT_EQ(Count(bench.model()), made);
        Expect_Sound(bench.model(), "after the slit");

        MeshEdge* kept = keepNew ? edge : slit;
        if (!across && keepNew)
        {
          // The new edge cannot stay: the face would have to close into a neighbour across
          // the boundary edge.
          auto const opened = Snapshot(bench.model());
          EXPECT_EQ(face->Euler_Unslit(kept), Error::Invalid_topology);
          EXPECT_EQ(Snapshot(bench.model()), opened);
          kept = slit;
        }
        // The probe goes the default way when its edge is merged away.
        events.probe->onMerge = [probe = events.probe](RQ::MergeEvent const* e) { return probe->Test_DefaultMerge(e); };
        ASSERT_EQ(face->Euler_Unslit(kept), Error::No_errors);
        EXPECT_EQ(Count(bench.model()), before);
        // The faces on both sides meet across the surviving edge again.
        std::vector<MeshCoedge*> const ring = Coedges(bench.face->Inquire_FirstLoop());
        ASSERT_EQ(ring.size(), 4u);
        auto const back = std::find_if(ring.begin(), ring.end(),
                                       [&](MeshCoedge* c) { return c->Inquire_StartVertex() == from; });
        ASSERT_NE(back, ring.end());
        EXPECT_EQ((*back)->Inquire_Edge(), kept);
        EXPECT_EQ(MeshFace::Downcast((*back)->Inquire_NextAroundEdge()->Inquire_Face()), across ? across : bench.face);
        Expect_Sound(bench.model(), "after the unslit");
      }
}

// The unslit takes only a face of exactly two edges, one of them the given edge; anything
// else is refused with 3074 and its message, and nothing changes.
TEST(MeshEulerLoopFace, FaceUnslitRefusesFacesThatAreNotTwoSidedAtTheEdge)
{
  MeshSquare square(MeshSquare::Triangles);
  MeshCoedge* const diagonal = square.CoedgeFrom(square.grid[0][0], square.grid[1][1]);
  MeshFace* const triangle = MeshFace::Downcast(diagonal->Inquire_Face());
  MeshEdge* edge = nullptr;
  MeshFace* sliver = nullptr;
  MeshCoedge* const other = square.CoedgeFrom(square.grid[1][1], square.grid[2][2]);
  ASSERT_EQ(MeshEdge::Downcast(other->Inquire_Edge())->Euler_Slit(other, &edge, &sliver), Error::No_errors);
  struct Case
  {
    char const* name;
    MeshFace* face;
    MeshEdge* edge;
    char const* message;
  };
  std::vector<Case> const cases = {
      {"triangle", triangle, MeshEdge::Downcast(diagonal->Inquire_Edge()),
       "INTERNAL ERROR:  MeshFace::Euler_Unslit:  Face does not have two Edges!!!\n"},
      {"edge of another face", sliver, MeshEdge::Downcast(diagonal->Inquire_Edge()),
       "INTERNAL ERROR:  MeshFace::Euler_Unslit:  Edge not attached to Face!!!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto const before = Snapshot(square.model);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(c.face->Euler_Unslit(c.edge), Error::Invalid_topology);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
    EXPECT_EQ(Snapshot(square.model), before);
  }
}

// Each coedge's start surface vertex keyed by the coedge's start vertex (every fixture
// here has one surface vertex per vertex and sheet).
std::map<RQ::Vertex const*, SurfaceVertex const*> SurfaceVertexAt(MeshModel const* model)
{
  std::map<RQ::Vertex const*, SurfaceVertex const*> at;
  RQ::EntityList<RQ::Coedge> coedges;
  model->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
    at[coedges[i]->Inquire_StartVertex()] = MeshCoedge::Downcast(coedges[i])->Inquire_StartSurfaceVertex();
  return at;
}

int Misplaced(MeshModel const* model, std::map<RQ::Vertex const*, SurfaceVertex const*> const& at)
{
  int misplaced = 0;
  RQ::EntityList<RQ::Coedge> coedges;
  model->Inquire_Coedges(&coedges, nullptr);
  for (int i = 0; i < coedges.Size(); i++)
    if (MeshCoedge::Downcast(coedges[i])->Inquire_StartSurfaceVertex() != at.at(coedges[i]->Inquire_StartVertex()))
      misplaced++;
  return misplaced;
}

// Reversing the cube (its sheet, each face, or through a mirror) runs every loop the other
// way: all 24 coedges still name the surface vertex of their own start vertex, computed
// planes and surface-vertex normals turn exactly (a mirror moves them), and recomputing a
// plane gives the turned one.
TEST(MeshEulerLoopFace, ReversingACubeKeepsEverySurfaceVertexAtItsVertex)
{
  // The mirror through x = 1/2 maps the cube onto itself.
  RQ::TransformMatrix const mirror = RQ::TransformMatrix::Reflection(Vector3D(1, 0, 0), Vector3D(0.5, 0, 0));
  struct Case
  {
    char const* name;
    std::function<Error(MeshCube&)> reverse;
    bool turned;                        // computed planes negated in place
    std::optional<bool> normalsTurned;  // surface-vertex normals negated (a mirror moves them)
  };
  std::vector<Case> const cases = {
      {"sheet", [](MeshCube& cube) { return cube.sheet->Op_Reverse_Orientation(); }, true, true},
      {"each face",
       [](MeshCube& cube) {
         for (MeshFace* face : cube.faces)
           if (Error const e = face->Op_Reverse_Orientation(); e != Error::No_errors)
             return e;
         return Error(Error::No_errors);
       },
       true, false},
      {"mirror", [&](MeshCube& cube) { return cube.model->Apply_Transform(mirror); }, false, std::nullopt},

  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    MeshCube cube;
    auto const at = SurfaceVertexAt(cube.model);
    ASSERT_EQ(at.size(), 8u);
    std::vector<RQ::UnparameterizedPlane> planes;
    for (MeshFace* face : cube.faces)
    {
      ASSERT_EQ(face->Compute_Plane(), Error::No_errors);
      planes.push_back(face->Inquire_Plane()->Inquire_Plane());
    }
    std::map<SurfaceVertex const*, Vector3D> normals;
    for (auto const& [vertex, sv] : at)
    {
      ASSERT_EQ(const_cast<SurfaceVertex*>(sv)->Compute_Normal(), Error::No_errors);
      normals[sv] = sv->Inquire_Normal();
    }
    ASSERT_EQ(c.reverse(cube), Error::No_errors);
    EXPECT_EQ(Misplaced(cube.model, at), 0);
    for (int f = 0; f < 6; f++)
    {
      SCOPED_TRACE(f);
      RQ::UnparameterizedPlane const after = cube.faces[f]->Inquire_Plane()->Inquire_Plane();
      if (c.turned)
      {
        for (int k = 0; k < 3; k++)
          EXPECT_EQ(after.normal[k], -planes[f].normal[k]);
        EXPECT_EQ(after.offset, -planes[f].offset);
      }
      ASSERT_EQ(cube.faces[f]->Compute_Plane(), Error::No_errors);
      RQ::UnparameterizedPlane const recomputed = cube.faces[f]->Inquire_Plane()->Inquire_Plane();
      for (int k = 0; k < 3; k++)
        EXPECT_NEAR(recomputed.normal[k], after.normal[k], 1e-12);
    }
    if (c.normalsTurned)
    {
      for (auto const& [sv, normal] : normals)
        for (int k = 0; k < 3; k++)
          EXPECT_EQ(sv->Inquire_Normal()[k], *c.normalsTurned ? -normal[k] : normal[k]);
    }
    Expect_Sound(cube.model, "reversed");
  }
}

// A triangle whose three corners have surface vertices of their own: reversing its loop
// leaves each at its corner.
TEST(MeshEulerLoopFace, ReversingATriangleLoopLeavesEachSurfaceVertexAtItsCorner)
{
  MeshTestModel scene;
  MeshSheet* const sheet = scene.Sheet();
  std::vector<MeshVertex*> const corners = {scene.Vertex(Vector3D(0, 0, 0)), scene.Vertex(Vector3D(1, 0, 0)),
                                            scene.Vertex(Vector3D(0, 1, 0))};
  std::vector<SurfaceVertex*> const svs = {SurfaceVertex::Op_Create(), SurfaceVertex::Op_Create(),
                                           SurfaceVertex::Op_Create()};
  RQ::EntityList<MeshVertex> ring = Listed(corners);
  RQ::EntityList<SurfaceVertex> given = Listed(svs);
  MeshFace* face = nullptr;
  ASSERT_EQ(MeshFace::Op_Create(sheet, &ring, &given, &face, nullptr), Error::No_errors);
  ASSERT_EQ(face->Inquire_FirstLoop()->Op_Reverse_Orientation(), Error::No_errors);
  std::vector<MeshCoedge*> const coedges = Coedges(face->Inquire_FirstLoop());
  ASSERT_EQ(coedges.size(), 3u);
  for (MeshCoedge* coedge : coedges)
  {
    int const k = static_cast<int>(std::find(corners.begin(), corners.end(), coedge->Inquire_StartVertex()) - corners.begin());
    ASSERT_LT(k, 3);
    EXPECT_EQ(coedge->Inquire_StartSurfaceVertex(), svs[k]) << k;
    EXPECT_EQ(svs[k]->Inquire_MeshVertex(), corners[k]) << k;
  }
}

// A closed sheet of four triangles: every vertex has three edges.
struct MeshTetrahedron : MeshTestModel
{
  MeshVertex* corners[4] = {};
  MeshTetrahedron()
  {
    MeshSheet* const sheet = Sheet();
    Vector3D const at[4] = {Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0), Vector3D(0, 0, 1)};
    for (int k = 0; k < 4; k++)
      corners[k] = Vertex(at[k]);
    int const rings[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    for (auto const& r : rings)
      Face(sheet, Listed<MeshVertex>({corners[r[0]], corners[r[1]], corners[r[2]]}));
  }
};

bool Joins(RQ::Edge const* edge, RQ::Vertex const* a, RQ::Vertex const* b)
{
  return (edge->Inquire_StartVertex() == a && edge->Inquire_EndVertex() == b) ||
         (edge->Inquire_StartVertex() == b && edge->Inquire_EndVertex() == a);
}

// The swap replaces the diagonal of two triangles by the other one, in the triangulated
// square and in a cube face cut by a new edge; swapping again brings it back, and three
// swaps in a row are one.
TEST(MeshEulerLoopFace, DiagonalSwapTurnsTheEdgeBetweenTwoTriangles)
{
  struct Bench
  {
    std::shared_ptr<MeshTestModel> owner;
    MeshCoedge* coedge;
  };
  std::vector<std::pair<char const*, std::function<Bench()>>> const benches = {
      {"square of triangles",
       [] {
         auto square = std::make_shared<MeshSquare>(MeshSquare::Triangles);
         MeshCoedge* const c = square->CoedgeFrom(square->grid[0][0], square->grid[1][1]);
         return Bench{std::move(square), c};
       }},
      {"cube face cut in two", [] {
         auto cube = std::make_shared<MeshCube>();
         std::vector<MeshCoedge*> const q = Coedges(cube->faces[0]->Inquire_FirstLoop());
         MeshEdge* edge = nullptr;
         MeshFace* face = nullptr;
         EXPECT_EQ(MeshLoop::Downcast(q[0]->Inquire_Loop())->Euler_Make_EdgeAndFace(q[0], q[2], &edge, &face),
                   Error::No_errors);
         return Bench{std::move(cube), Use(edge, 0)};
       }}};
  for (bool repeat : {false, true})
    for (auto const& [name, make] : benches)
    {
      SCOPED_TRACE(std::string(name) + (repeat ? ", three times" : ""));
      Bench bench = make();
      MeshCoedge* const c = bench.coedge;
      MeshModel* const model = bench.owner->model;
      Counts const before = Count(model);
      RQ::Edge* const edge = c->Inquire_Edge();
      RQ::Vertex* const a = c->Inquire_StartVertex();
      RQ::Vertex* const b = c->Inquire_EndVertex();
      // The opposite corners of the two triangles.
      RQ::Vertex* const opposite = c->Inquire_PrevInLoop()->Inquire_StartVertex();
      RQ::Vertex* const across = c->Inquire_NextAroundEdge()->Inquire_PrevInLoop()->Inquire_StartVertex();
      RQTest::EventCounter events(edge);
      ASSERT_TRUE(c->MeshOp_Inquire_Swappable());
      ASSERT_EQ(c->MeshOp_Swap_Diag(repeat), Error::No_errors);
      EXPECT_EQ(events.changes, repeat ? 3 : 1);
      EXPECT_EQ(c->Inquire_Edge(), edge);
      EXPECT_TRUE(Joins(edge, opposite, across));
      for (RQ::Coedge const* use : {static_cast<RQ::Coedge const*>(c), static_cast<RQ::Coedge const*>(c->Inquire_NextAroundEdge())})
      {
        int count = 0;
        use->Inquire_Loop()->Inquire_Coedges(nullptr, &count);
        EXPECT_EQ(count, 3);
        EXPECT_FALSE(MeshFace::Downcast(use->Inquire_Face())->Inquire_Plane()->Inquire_Valid());
      }
      EXPECT_EQ(Count(model), before);
      Expect_Sound(model, "after the swap");

      ASSERT_EQ(c->MeshOp_Swap_Diag(false), Error::No_errors);
      EXPECT_TRUE(Joins(edge, a, b));
      Expect_Sound(model, "after swapping back");
    }
}

// A swap that would leave a vertex with too few edges, would close the new edge on one
// vertex, or is not between two triangles, is refused with 2088 and changes nothing.
TEST(MeshEulerLoopFace, DiagonalSwapRefusesWhatItCannotTurn)
{
  struct Case
  {
    char const* name;
    std::function<std::pair<std::shared_ptr<MeshTestModel>, MeshCoedge*>()> make;
    std::vector<std::string> info;
  };
  std::vector<Case> const cases = {
      {"vertex of three edges",
       [] {
         auto tetra = std::make_shared<MeshTetrahedron>();
         MeshCoedge* const c = MeshCoedge::Downcast(tetra->corners[0]->Inquire_AnyCoedge());
         return std::make_pair(std::shared_ptr<MeshTestModel>(std::move(tetra)), c);
       },
       {"MeshCoedge::MeshOp_Inquire_Swappable:  Was about to create a multi-graph edge!\n"}},
      {"quadrilaterals",
       [] {
         auto cube = std::make_shared<MeshCube>();
         MeshCoedge* const c = cube->coedges[0][0];
         return std::make_pair(std::shared_ptr<MeshTestModel>(std::move(cube)), c);
       },
       {}},
      {"sheet boundary", [] {
         auto square = std::make_shared<MeshSquare>(MeshSquare::Triangles);
         MeshCoedge* const c = square->CoedgeFrom(square->grid[0][0], square->grid[1][0]);
         return std::make_pair(std::shared_ptr<MeshTestModel>(std::move(square)), c);
       },
       {}},
      {"two triangles with one opposite vertex",
       [] {
         // Triangles A-B-C and B-A-C on one edge AB, each with edges of its own to C.
         auto scene = std::make_shared<MeshTestModel>();
         MeshSheet* const sheet = scene->Sheet();
         MeshVertex* const a = scene->Vertex(Vector3D(0, 0, 0));
         MeshVertex* const b = scene->Vertex(Vector3D(1, 0, 0));
         MeshVertex* const c = scene->Vertex(Vector3D(0, 1, 0));
         auto edge = [](MeshVertex* from, MeshVertex* to) {
           MeshEdge* made = nullptr;
           EXPECT_EQ(MeshEdge::Op_Create(nullptr, from, to, &made), Error::No_errors);
           return made;
         };
         MeshEdge* const ab = edge(a, b);
         std::vector<MeshEdge*> const t1 = {ab, edge(b, c), edge(c, a)};
         std::vector<MeshEdge*> const t2 = {ab, edge(a, c), edge(c, b)};
         RQ::EntityList<MeshCoedge> first;
         for (auto [edges, abSense] : {std::make_pair(t1, 0), std::make_pair(t2, 1)})
         {
           MeshFace* face = nullptr;
           EXPECT_EQ(MeshFace::Op_Create(sheet, nullptr, nullptr, &face, nullptr), Error::No_errors);
           RQ::EntityList<MeshEdge> ring = Listed(edges);
           RQ::Array<unsigned char> senses(3);
           senses[0] = static_cast<unsigned char>(abSense);
           senses[1] = senses[2] = 0;
           MeshLoop* loop = nullptr;
           RQ::EntityList<MeshCoedge> coedges;
           EXPECT_EQ(MeshLoop::Op_Create(face, true, &ring, &senses, nullptr, nullptr, &loop, &coedges), Error::No_errors);
           first.Append(coedges[0]);
         }
         return std::make_pair(std::shared_ptr<MeshTestModel>(std::move(scene)), first[0]);
       },
       {"MeshCoedge::MeshOp_Inquire_Swappable:  Was about to create a self-loop edge!\n"}}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto [owner, coedge] = c.make();
    ASSERT_NE(coedge, nullptr);
    auto const before = Snapshot(owner->model);
    RQTest::RecordingErrorHandler log;
    for (bool repeat : {false, true})
      EXPECT_EQ(coedge->MeshOp_Swap_Diag(repeat), Error::Invalid_entity);
    std::vector<std::string> expected;
    for (int i = 0; i < 2; i++)
      expected.insert(expected.end(), c.info.begin(), c.info.end());
    EXPECT_EQ(log.Texts("info"), expected);
    EXPECT_EQ(Snapshot(owner->model), before);
  }
}

// The first coedge along the string in a face of the sheet: on the first sorted edge when
// it runs with the edge, else on the last sorted edge running against it.
MeshCoedge* StartAlong(MeshString const* string, MeshSheet const* sheet)
{
  RQ::EntityList<RQ::Edge> sorted;
  string->Inquire_SortedEdges(&sorted, nullptr);
  for (auto [edge, sense] : {std::make_pair(sorted[0], 0), std::make_pair(sorted[sorted.Size() - 1], 1)})
  {
    RQ::EntityList<RQ::Coedge> ring;
    edge->Inquire_Coedges(&ring, nullptr);
    for (int i = 0; i < ring.Size(); i++)
      if (ring[i]->Inquire_Face()->Inquire_Sheet() == sheet && ring[i]->Inquire_Orientation() == sense)
        return MeshCoedge::Downcast(ring[i]);
  }
  return nullptr;
}

// The string slit opens a sliver face along the whole string between two sheets: the
// middle vertex splits, the new edges form a parallel string and the sliver a sheet of
// its own. The unslit closes it again, also when a vertex pair to merge lies apart (the
// merge goes ahead, the entity error is logged and 2059 answered).
TEST(MeshEulerLoopFace, StringSlitOpensASliverAlongTheStringAndUnslitClosesIt)
{
  std::string const gapText =
      "MeshString::Euler_Unslit:  Vertices to merge must have equivalent geometry - dist = 0.001000!\n";
  for (bool gap : {false, true})
    for (bool upperSide : {true, false})
    {
      SCOPED_TRACE(std::string(upperSide ? "upper side" : "lower side") + (gap ? ", vertices apart" : ""));
      MeshSquare square(MeshSquare::TwoSheets);
      MeshModel* const model = square.model;
      Counts const before = Count(model);
      MeshSheet* const side = upperSide ? square.upper : square.lower;
      MeshCoedge* const coedge = StartAlong(square.middle, side);
      ASSERT_NE(coedge, nullptr);
      RQTest::EventCounter events(square.middle);
      MeshString* parallel = nullptr;
      MeshFace* sliver = nullptr;
      ASSERT_EQ(square.middle->Euler_Slit(coedge, &parallel, &sliver), Error::No_errors);
      ASSERT_NE(parallel, nullptr);
      ASSERT_NE(sliver, nullptr);
      EXPECT_EQ(events.splits, 1);
      EXPECT_EQ(coedge->Inquire_Face(), sliver);
      EXPECT_EQ(Coedges(sliver->Inquire_FirstLoop()).size(), 4u);
      EXPECT_NE(sliver->Inquire_Sheet(), square.lower);
      EXPECT_NE(sliver->Inquire_Sheet(), square.upper);
      RQ::EntityList<RQ::Vertex> ends;
      RQ::Vertex* middleEnds[2] = {};
      RQ::Vertex* parallelEnds[2] = {};
      square.middle->Inquire_EndVertices(middleEnds);
      parallel->Inquire_EndVertices(parallelEnds);
      EXPECT_EQ(std::set<RQ::Vertex*>(middleEnds, middleEnds + 2), std::set<RQ::Vertex*>(parallelEnds, parallelEnds + 2));
      RQ::EntityList<RQ::Vertex> along;
      parallel->Inquire_SortedVertices(&along, nullptr);
      ASSERT_EQ(along.Size(), 3);
      MeshVertex* const opened = MeshVertex::Downcast(along[1]);
      EXPECT_NE(opened, square.grid[1][1]);
      EXPECT_EQ(opened->Inquire_Point()[0], 1.0);
      EXPECT_EQ(opened->Inquire_Point()[1], 1.0);
      Counts made = before;
      made.faces++;
      made.edges += 2;
      made.vertices++;
      made.sheets++;
      made.strings++;
      EXPECT_EQ(Count(model), made);
      Expect_Sound(model, "after the slit");

      if (gap)
      {
        ASSERT_EQ(opened->Assign_Point(Vector3D(1, 1.001, 0)), Error::No_errors);
      }
      RQTest::RecordingErrorHandler log;
      EXPECT_EQ(square.middle->Euler_Unslit(coedge), gap ? Error::Incompatible_geometry : Error::No_errors);
      std::vector<std::string> const errors = log.Texts("error");
      ASSERT_EQ(errors.size(), gap ? 1u : 0u);
      if (gap)
      {
        EXPECT_NE(errors[0].find(gapText), std::string::npos) << errors[0];
      }
      EXPECT_EQ(Count(model), before);
      EXPECT_EQ(square.grid[1][1]->Inquire_Point()[1], 1.0);
      int edges = 0;
      square.middle->Inquire_SortedEdges(nullptr, &edges);
      EXPECT_EQ(edges, 2);
      Expect_Sound(model, "after the unslit");
    }
}

// The mesh cube with its bottom face and its front face in sheets of their own; every edge
// between two sheets is a string of its own (the corners where the three sheets meet end
// them).
struct MeshCubeInThreeSheets : MeshTestModel
{
  MeshVertex* vertices[8] = {};
  MeshSheet* sheets[3] = {};
  MeshString* bottomFront = nullptr; // along the edge from corner 0 to corner 1

  MeshCubeInThreeSheets()
  {
    for (MeshSheet*& sheet : sheets)
      sheet = Sheet();
    for (int k = 0; k < 8; k++)
      vertices[k] = Vertex(MeshCube::Corner(k));
    for (int f = 0; f < 6; f++)
    {
      RQ::EntityList<MeshVertex> ring;
      for (int i = 0; i < 4; i++)
        ring.Append(vertices[MeshCube::Rings[f][i]]);
      Face(sheets[f == 0 ? 0 : f == 2 ? 1 : 2], ring);
    }
    RQ::EntityList<RQ::Edge> edges;
    model->Inquire_Edges(&edges, nullptr);
    for (int e = 0; e < edges.Size(); e++)
    {
      RQ::Coedge const* const c = edges[e]->Inquire_FirstCoedge();
      if (c->Inquire_Face()->Inquire_Sheet() == c->Inquire_NextAroundEdge()->Inquire_Face()->Inquire_Sheet())
        continue;
      RQ::EntityList<MeshEdge> one;
      one.Append(MeshEdge::Downcast(edges[e]));
      MeshString* string = nullptr;
      EXPECT_EQ(MeshString::Op_Create(model, one, &string), Error::No_errors);
      if (Joins(edges[e], vertices[0], vertices[1]))
        bottomFront = string;
    }
  }
};

// A string of one edge on the cube, between the bottom and the front sheet, slit from
// either side: a two-sided sliver in a sheet of its own and a parallel string; the unslit
// closes it again.
TEST(MeshEulerLoopFace, StringSlitOfACubeEdgeOpensATwoSidedSliver)
{
  for (int side : {0, 1})
  {
    SCOPED_TRACE(side == 0 ? "bottom side" : "front side");
    MeshCubeInThreeSheets cube;
    Expect_Sound(cube.model, "before");
    Counts const before = Count(cube.model);
    ASSERT_NE(cube.bottomFront, nullptr);
    MeshCoedge* const coedge = StartAlong(cube.bottomFront, cube.sheets[side]);
    ASSERT_NE(coedge, nullptr);
    MeshString* parallel = nullptr;
    MeshFace* sliver = nullptr;
    ASSERT_EQ(cube.bottomFront->Euler_Slit(coedge, &parallel, &sliver), Error::No_errors);
    EXPECT_EQ(Coedges(sliver->Inquire_FirstLoop()).size(), 2u);
    for (MeshSheet* sheet : cube.sheets)
      EXPECT_NE(sliver->Inquire_Sheet(), sheet);
    RQ::Edge* const twin = parallel->Inquire_FirstEdge();
    EXPECT_TRUE(Joins(twin, cube.vertices[0], cube.vertices[1]));
    Counts made = before;
    made.faces++;
    made.edges++;
    made.sheets++;
    made.strings++;
    EXPECT_EQ(Count(cube.model), made);
    Expect_Sound(cube.model, "after the slit");

    ASSERT_EQ(cube.bottomFront->Euler_Unslit(coedge), Error::No_errors);
    EXPECT_EQ(Count(cube.model), before);
    Expect_Sound(cube.model, "after the unslit");
  }
}

// Reversing a string turns its edges (its sorted vertices run backwards) and leaves the
// coedges, and so their surface vertices, as they were.
TEST(MeshEulerLoopFace, ReversingAStringTurnsItsEdgesOnly)
{
  MeshSquare square(MeshSquare::TwoSheets);
  RQ::EntityList<RQ::Vertex> before;
  square.middle->Inquire_SortedVertices(&before, nullptr);
  auto const snapshot = Snapshot(square.model);
  RQTest::EventCounter events(square.middle);
  ASSERT_EQ(square.middle->Op_Reverse_Orientation(), Error::No_errors);
  EXPECT_EQ(events.changes, 1);
  RQ::EntityList<RQ::Vertex> after;
  square.middle->Inquire_SortedVertices(&after, nullptr);
  ASSERT_EQ(after.Size(), before.Size());
  for (int i = 0; i < after.Size(); i++)
    EXPECT_EQ(after[i], before[before.Size() - 1 - i]) << i;
  // Every coedge keeps its loop, neighbours, start vertex and surface vertex.
  auto const turned = Snapshot(square.model);
  ASSERT_EQ(turned.size(), snapshot.size());
  for (size_t i = 0; i < turned.size(); i++)
    EXPECT_EQ(std::vector<void const*>(turned[i].begin(), turned[i].begin() + 6),
              std::vector<void const*>(snapshot[i].begin(), snapshot[i].begin() + 6))
        << i;
  Expect_Sound(square.model, "string reversed");
}

// The unslit needs a sliver between two strings of as many edges: a face that is no sliver
// is refused with 3074 and its message before anything changes.
TEST(MeshEulerLoopFace, StringUnslitRefusesAFaceThatIsNoSliver)
{
  MeshSquare square(MeshSquare::TwoSheets);
  MeshCoedge* const coedge = StartAlong(square.middle, square.upper);
  auto const before = Snapshot(square.model);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(square.middle->Euler_Unslit(coedge), Error::Invalid_topology);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  MeshString::Euler_Unslit:  Strings to merge "
                                                         "must have the same number of Edges!!!\n"});
  EXPECT_EQ(Snapshot(square.model), before);
}

// Bridging an inner loop to the outer loop by a new edge joins the two loops; each new use
// takes the surface vertex of the coedge it stands before (a singular loop's side gets a
// new one with the face normal). Killing the bridge into a loop gives the inner loop back.
TEST(MeshEulerLoopFace, KillAndMakeEdgeBridgesAnInnerLoopAndKillAndMakeLoopUndoesIt)
{
  for (bool singular : {false, true})
  {
    SCOPED_TRACE(singular ? "singular loop" : "hole");
    MeshHoledFace scene;
    MeshFace* const face = scene.face;
    MeshLoop* other = scene.holes[0];
    MeshCoedge* otherCoedge = MeshHoledFace::At(other, 0.5, 0.5);
    MeshVertex* point = nullptr;
    if (singular)
    {
      point = scene.Vertex(Vector3D(3, 0.25, 0));
      ASSERT_EQ(MeshLoop::Op_CreateSingular(face, point, &other), Error::No_errors);
      otherCoedge = nullptr;
    }
    Expect_Sound(scene.model, "before");
    int const loops = LoopCount(face);
    MeshLoop* const outer = MeshLoop::Downcast(face->Inquire_FirstLoop());
    MeshCoedge* const coedge = MeshHoledFace::At(outer, 0, 0);
    int const coedges = static_cast<int>(Coedges(outer).size() + (singular ? 0 : Coedges(other).size()));
    RQTest::EventCounter events(outer);
    MeshEdge* edge = nullptr;
    ASSERT_EQ(outer->Euler_Kill_AndMakeEdge(coedge, other, otherCoedge, &edge), Error::No_errors);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(events.merges, 1);
    EXPECT_EQ(LoopCount(face), loops - 1);
    EXPECT_EQ(face->Inquire_FirstLoop(), outer);
    EXPECT_EQ(static_cast<int>(Coedges(outer).size()), coedges + 2);
    EXPECT_EQ(edge->Inquire_StartVertex(), coedge->Inquire_StartVertex());
    EXPECT_EQ(Use(edge, 0)->Inquire_StartSurfaceVertex(), coedge->Inquire_StartSurfaceVertex());
    SurfaceVertex const* const far = Use(edge, 1)->Inquire_StartSurfaceVertex();
    ASSERT_NE(far, nullptr);
    if (singular)
    {
      EXPECT_EQ(edge->Inquire_EndVertex(), point);
      EXPECT_EQ(far->Inquire_Normal()[2], 1.0);
    }
    else
      EXPECT_EQ(far, otherCoedge->Inquire_StartSurfaceVertex());
    Expect_Sound(scene.model, "bridged");

    RQ::Loop* made = nullptr;
    ASSERT_EQ(edge->Euler_Kill_AndMakeLoop(false, &made), Error::No_errors);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(LoopCount(face), loops);
    EXPECT_EQ(made->Inquire_Singular(), singular);
    Expect_Sound(scene.model, "split again");
  }
}

// A new edge across the mouth of a cup-shaped hole, through the face, cuts off the notch
// between the cup's walls as a new face; whichever way round the edge is made, the notch
// is the new face's outer loop and the rest of the hole, closed by the edge, stays a hole.
TEST(MeshEulerLoopFace, MakeEdgeAndFaceOnAHoleCutsOffThePieceOfFaceItEncloses)
{
  MeshHoledFace::Ring const cup = {{1, 0.5}, {1, 1.5}, {1.5, 1.5}, {1.5, 1}, {2.5, 1}, {2.5, 1.5}, {3, 1.5}, {3, 0.5}};
  for (bool notchFirst : {true, false})
  {
    SCOPED_TRACE(notchFirst ? "from the left wall" : "from the right wall");
    MeshHoledFace scene({cup});
    MeshLoop* const hole = scene.holes[0];
    MeshCoedge* const left = MeshHoledFace::At(hole, 1.5, 1.5);
    MeshCoedge* const right = MeshHoledFace::At(hole, 2.5, 1.5);
    Expect_Sound(scene.model, "before");
    MeshEdge* edge = nullptr;
    MeshFace* notch = nullptr;
    ASSERT_EQ(hole->Euler_Make_EdgeAndFace(notchFirst ? left : right, notchFirst ? right : left, &edge, &notch),
              Error::No_errors);
    ASSERT_EQ(LoopCount(notch), 1);
    // From the right wall the cut-off run is the rest of the hole: the loops change faces.
    EXPECT_EQ(notch->Inquire_FirstLoop() == hole, !notchFirst);
    EXPECT_EQ(Coedges(notch->Inquire_FirstLoop()).size(), 4u);
    EXPECT_NEAR(MeshLoop::Downcast(notch->Inquire_FirstLoop())->Compute_Area(), 0.5, 1e-12);
    EXPECT_NEAR(notch->Compute_Area(), 0.5, 1e-12);
    ASSERT_EQ(LoopCount(scene.face), 2);
    RQ::Loop const* const rest = scene.face->Inquire_FirstLoop()->Inquire_NextInFace();
    EXPECT_EQ(Coedges(rest).size(), 6u);
    EXPECT_NEAR(scene.face->Compute_Area(), 8 - 2, 1e-12);
    Expect_Sound(scene.model, "cut");
  }
}

// A new edge across a face with holes: the holes inside the new face go with it, the
// others stay; killing the edge brings them all back to one face.
TEST(MeshEulerLoopFace, MakeEdgeAndFaceTakesTheHolesInsideTheNewFace)
{
  for (bool right : {true, false})
  {
    SCOPED_TRACE(right ? "right half cut off" : "left half cut off");
    MeshHoledFace scene;
    MeshFace* const face = scene.face;
    MeshLoop* const outer = MeshLoop::Downcast(face->Inquire_FirstLoop());
    MeshCoedge* const bottom = MeshHoledFace::At(outer, 2, 0);
    MeshCoedge* const top = MeshHoledFace::At(outer, 2, 2);
    MeshEdge* edge = nullptr;
    MeshFace* made = nullptr;
    ASSERT_EQ(outer->Euler_Make_EdgeAndFace(right ? bottom : top, right ? top : bottom, &edge, &made), Error::No_errors);
    MeshLoop* const moved = scene.holes[right ? 1 : 0];
    MeshLoop* const stayed = scene.holes[right ? 0 : 1];
    EXPECT_EQ(moved->Inquire_Face(), made);
    EXPECT_EQ(stayed->Inquire_Face(), face);
    EXPECT_EQ(LoopCount(made), 2);
    EXPECT_EQ(LoopCount(face), 2);
    Expect_Sound(scene.model, "cut");

    ASSERT_EQ(edge->Euler_Kill_WithFace(made), Error::No_errors);
    EXPECT_EQ(LoopCount(face), 3);
    EXPECT_EQ(moved->Inquire_Face(), face);
    Expect_Sound(scene.model, "joined again");
  }
}

// On a singular loop the new edge closes on the loop's vertex: both uses share one new
// surface vertex with the face normal, with a warning.
TEST(MeshEulerLoopFace, MakeEdgeAndFaceOnASingularLoopSharesOneNewSurfaceVertex)
{
  MeshHoledFace scene;
  MeshLoop* singular = nullptr;
  ASSERT_EQ(MeshLoop::Op_CreateSingular(scene.face, scene.Vertex(Vector3D(3, 0.25, 0)), &singular), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  MeshEdge* edge = nullptr;
  MeshFace* face = nullptr;
  EXPECT_EQ(singular->Euler_Make_EdgeAndFace(nullptr, nullptr, &edge, &face), Error::No_errors);
  EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{"MeshLoop::Euler_Make_EdgeAndFace:  Creating new "
                                                           "SurfaceVertex with no specified geometry!\n"});
  ASSERT_NE(edge, nullptr);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(edge->Inquire_StartVertex(), edge->Inquire_EndVertex());
  SurfaceVertex const* const shared = Use(edge, 0)->Inquire_StartSurfaceVertex();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(Use(edge, 1)->Inquire_StartSurfaceVertex(), shared);
  EXPECT_EQ(shared->Inquire_Normal()[2], 1.0);
}

} // namespace
