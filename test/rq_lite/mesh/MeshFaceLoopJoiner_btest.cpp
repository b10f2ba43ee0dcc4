// Tests of the face loop joiner: a single loop, a square with a square hole (with and
// without edits, bridged at the nearest admissible corners), a bridge that would cross a
// third loop, singular inner loops and a hole that no bridge can reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "rq/base/Vector2D.h"
#include "rq/mesh/MeshFaceLoopJoiner.h"
#include "rq_lite/mesh/MeshCubeTestModel.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::Error;
using RQ::MeshCoedge;
using RQ::MeshEdge;
using RQ::MeshFace;
using RQ::MeshLoop;
using RQ::MeshVertex;
using RQ::Vector2D;
using RQ::Vector3D;
using Ring = std::vector<std::pair<double, double>>;

// A plane of the tests: (u, v) maps to origin + u eu + v ev, with eu and ev orthogonal, so
// that rings counter-clockwise in (u, v) run counter-clockwise about eu x ev.
struct Frame
{
  char const* name;
  Vector3D origin, eu, ev;

  Vector3D At(double u, double v) const
  {
    return Vector3D(origin.X() + u * eu.X() + v * ev.X(), origin.Y() + u * eu.Y() + v * ev.Y(),
                    origin.Z() + u * eu.Z() + v * ev.Z());
  }
  Vector2D UV(Vector3D const& p) const
  {
    Vector3D const d(p.X() - origin.X(), p.Y() - origin.Y(), p.Z() - origin.Z());
    return Vector2D(d.DotProduct(eu) / eu.DotProduct(eu), d.DotProduct(ev) / ev.DotProduct(ev));
  }
};

// Planes facing +z, -x, -y and a slanted one.
std::vector<Frame> const kFrames = {
  {"z = 0", Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0)},
  {"facing -x", Vector3D(2, -1, 3), Vector3D(0, 0, 1), Vector3D(0, 1, 0)},
  {"facing -y", Vector3D(0, 5, 0), Vector3D(1, 0, 0), Vector3D(0, 0, 1)},
  {"slanted", Vector3D(1, 1, 1), Vector3D(0.6, 0.8, 0), Vector3D(0, 0, -1)},
};

// A model with one sheet facing +z (the infinite region's shell on both sides) and one
// face made of an outer ring (counter-clockwise) and hole rings (clockwise), all in z = 0;
// every edge is a string of its own, so the model checks clean.
struct HoledFace
{
  RQ::MeshModel* model = nullptr;
  RQ::MeshSheet* sheet = nullptr;
  MeshFace* face = nullptr;

  Frame frame;

  HoledFace(Ring const& outer, std::vector<Ring> const& holes, Frame const& f = kFrames[0]) : frame(f)
  {
    EXPECT_EQ(RQ::MeshModel::Op_Create(&model), Error::No_errors);
    RQ::EntityList<RQ::Region> regions;
    model->Inquire_Regions(&regions, nullptr);
    RQ::MeshShell* outside = nullptr;
    EXPECT_EQ(RQ::MeshShell::Op_Create(RQ::MeshRegion::Downcast(regions[0]), RQ::Shell::SIGN_NEGATIVE, &outside),
              Error::No_errors);
    RQ::MeshShell* shells[2] = {outside, outside};
    EXPECT_EQ(RQ::MeshSheet::Op_Create(model, &sheet, shells), Error::No_errors);
    RQ::EntityList<MeshVertex> ring = Vertices(outer);
    EXPECT_EQ(MeshFace::Op_Create(sheet, &ring, nullptr, &face, nullptr), Error::No_errors);
    for (Ring const& hole : holes)
    {
      RQ::EntityList<MeshVertex> inner = Vertices(hole);
      MeshLoop* loop = nullptr;
      EXPECT_EQ(MeshLoop::Op_Create(face, false, &inner, nullptr, &loop, nullptr), Error::No_errors);
    }
    RQ::EntityList<RQ::Edge> edges;
    model->Inquire_Edges(&edges, nullptr);
    for (RQ::Edge* edge : edges)
    {
      RQ::EntityList<MeshEdge> one(MeshEdge::Downcast(edge));
      RQ::MeshString* string = nullptr;
      EXPECT_EQ(RQ::MeshString::Op_Create(model, one, &string), Error::No_errors);
    }
  }
  ~HoledFace() { model->Delete(); }
  HoledFace(HoledFace const&) = delete;
  HoledFace& operator=(HoledFace const&) = delete;

  MeshVertex* Vertex(Vector3D const& point)
  {
    MeshVertex* vertex = nullptr;
    EXPECT_EQ(MeshVertex::Op_Create(model, point, &vertex), Error::No_errors);
    return vertex;
  }
  RQ::EntityList<MeshVertex> Vertices(Ring const& ring)
  {
    RQ::EntityList<MeshVertex> vertices;
    for (auto const& p : ring)
      vertices.Append(Vertex(frame.At(p.first, p.second)));
    return vertices;
  }
  int Loops() const
  {
    int count = 0;
    face->Inquire_Loops(nullptr, &count);
    return count;
  }
  // The coedges of every loop, loop after loop.
  std::vector<RQ::Coedge*> AllCoedges() const
  {
    RQ::EntityList<RQ::Coedge> coedges;
    face->Inquire_Coedges(&coedges, nullptr);
    return std::vector<RQ::Coedge*>(coedges.begin(), coedges.end());
  }
};

Vector2D At(RQ::Coedge const* coedge, Frame const& frame = kFrames[0])
{
  return frame.UV(MeshVertex::Downcast(coedge->Inquire_StartVertex())->Inquire_Point());
}

// Whether two segments of the cycle cross away from the vertices they share.
bool Cycle_Crosses(RQ::EntityList<MeshCoedge> const& cycle, Frame const& frame = kFrames[0])
{
  int const n = cycle.Size();
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++)
    {
      Vector2D const a0 = At(cycle[i], frame), a1 = At(cycle[(i + 1) % n], frame);
      Vector2D const b0 = At(cycle[j], frame), b1 = At(cycle[(j + 1) % n], frame);
      auto same = [](Vector2D const& p, Vector2D const& q) { return p.SquaredDistance(q) < 1e-18; };
      if (same(a0, b0) || same(a0, b1) || same(a1, b0) || same(a1, b1))
        continue;
      Vector2D meet(0.0, 0.0);
      if (Vector2D::BoundedIntersect(a0, a1, b0, b1, meet))
        return true;
    }
  return false;
}

// The two end points of an edge, lower one first.
std::pair<Vector2D, Vector2D> Ends(MeshEdge const* edge, Frame const& frame = kFrames[0])
{
  Vector2D a = frame.UV(MeshVertex::Downcast(edge->Inquire_StartVertex())->Inquire_Point());
  Vector2D b = frame.UV(MeshVertex::Downcast(edge->Inquire_EndVertex())->Inquire_Point());
  if (b.U() < a.U() || (b.U() == a.U() && b.V() < a.V()))
    std::swap(a, b);
  return {a, b};
}

Ring const kSquare4 = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};

TEST(MeshFaceLoopJoiner, OneLoopGivesItsCoedgesAndNoEdge)
{
  HoledFace scene(kSquare4, {});
  RQ::EntityList<MeshCoedge> coedges;
  RQ::EntityList<MeshEdge> made;
  RQ::EntityList<RQ::Edge> before;
  scene.face->Inquire_Edges(&before, nullptr);
  made.Append(MeshEdge::Downcast(before[0]));
  ASSERT_EQ(MeshFaceLoopJoiner::Face_Inquire_ConnectedCoedges(scene.face, true, nullptr, &coedges, &made),
            Error::No_errors);
  EXPECT_EQ(made.Size(), 0);
  std::vector<RQ::Coedge*> const expected = scene.AllCoedges();
  ASSERT_EQ(coedges.Size(), 4);
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(coedges[i], expected[i]);
  EXPECT_EQ(scene.Loops(), 1);

  // A face without loops leaves the list untouched.
  MeshFace* bare = nullptr;
  ASSERT_EQ(MeshFace::Op_Create(scene.sheet, nullptr, nullptr, &bare, nullptr), Error::No_errors);
  ASSERT_EQ(MeshFaceLoopJoiner::Face_Inquire_ConnectedCoedges(bare, true, nullptr, &coedges, nullptr),
            Error::No_errors);
  EXPECT_EQ(coedges.Size(), 4);
}

// Holes of side 1 in the square of side 4, the corners the bridge must join.
struct HoleCase
{
  char const* name;
  Ring hole;
  std::pair<Vector2D, Vector2D> bridge;
};

std::vector<HoleCase> const kHoleCases = {
  {"near the first corner", {{1, 1}, {1, 2}, {2, 2}, {2, 1}}, {Vector2D(0, 0), Vector2D(1, 1)}},
  {"near the far corner", {{2.5, 2.5}, {2.5, 3.5}, {3.5, 3.5}, {3.5, 2.5}}, {Vector2D(3.5, 3.5), Vector2D(4, 4)}},
  {"near the left side", {{0.5, 2.5}, {0.5, 3.2}, {1.5, 3.2}, {1.5, 2.5}}, {Vector2D(0, 4), Vector2D(0.5, 3.2)}},
};

TEST(MeshFaceLoopJoiner, SquareHoleWithoutEditsLeavesTheFaceUnchanged)
{
  for (HoleCase const& c : kHoleCases)
  {
    SCOPED_TRACE(c.name);
    HoledFace scene(kSquare4, {c.hole});
    std::vector<RQ::Coedge*> const before = scene.AllCoedges();
    RQ::EntityList<MeshCoedge> cycle;
    ASSERT_EQ(MeshFaceLoopJoiner::Face_Inquire_ConnectedCoedges(scene.face, false, nullptr, &cycle, nullptr),
              Error::No_errors);
    // Eight coedges, the two at the bridge ends twice.
    ASSERT_EQ(cycle.Size(), 10);
    std::vector<RQ::Coedge*> listed(cycle.begin(), cycle.end());
    for (RQ::Coedge* coedge : before)
    {
      long const times = std::count(listed.begin(), listed.end(), coedge);
      Vector2D const p = At(coedge);
      bool const end = p.SquaredDistance(c.bridge.first) < 1e-18 || p.SquaredDistance(c.bridge.second) < 1e-18;
      EXPECT_EQ(times, end ? 2 : 1);
    }
    EXPECT_FALSE(Cycle_Crosses(cycle));
    EXPECT_EQ(scene.Loops(), 2);
    EXPECT_EQ(scene.AllCoedges(), before);
  }
}

TEST(MeshFaceLoopJoiner, SquareHoleWithEditsEndsAsOneLoopOfTenCoedges)
{
  for (Frame const& frame : kFrames)
  {
    for (HoleCase const& c : kHoleCases)
    {
      SCOPED_TRACE(std::string(c.name) + ", " + frame.name);
      HoledFace scene(kSquare4, {c.hole}, frame);
      ASSERT_EQ(scene.model->Check_Integrity(0, nullptr), Error::No_errors);
      RQ::EntityList<MeshCoedge> cycle;
      RQ::EntityList<MeshEdge> made;
      ASSERT_EQ(MeshFaceLoopJoiner::Face_Inquire_ConnectedCoedges(scene.face, true, nullptr, &cycle, &made),
                Error::No_errors);
      ASSERT_EQ(made.Size(), 1);
      std::pair<Vector2D, Vector2D> const ends = Ends(made[0], frame);
      EXPECT_LT(ends.first.SquaredDistance(c.bridge.first), 1e-18);
      EXPECT_LT(ends.second.SquaredDistance(c.bridge.second), 1e-18);
      ASSERT_EQ(scene.Loops(), 1);
      std::vector<RQ::Coedge*> const loop = scene.AllCoedges();
      ASSERT_EQ(loop.size(), 10u);
      ASSERT_EQ(cycle.Size(), 10);
      // The list is the single loop's ring, bridge uses included.
      auto const start = std::find(loop.begin(), loop.end(), cycle[0]);
      ASSERT_NE(start, loop.end());
      long const offset = start - loop.begin();
      for (int i = 0; i < 10; i++)
        EXPECT_EQ(cycle[i], loop[(offset + i) % 10]);
      EXPECT_FALSE(Cycle_Crosses(cycle, frame));
      EXPECT_EQ(scene.model->Check_Integrity(0, nullptr), Error::No_errors);
    }
  }
}

// The nearest pair between the outer cycle and the small hole, from (10, 0) up to its
// corners, crosses the long sliver hole below it; the joiner must go round.
TEST(MeshFaceLoopJoiner, BridgeCrossingAThirdLoopIsNeverTaken)
{
  Ring const outer = {{0, 0}, {10, 0}, {20, 0}, {20, 20}, {0, 20}};
  Ring const small = {{9.5, 2.5}, {9.5, 3.5}, {10.5, 3.5}, {10.5, 2.5}};
  Ring const sliver = {{4, 1.1}, {4, 1.3}, {15, 1.3}, {15, 1.1}};
  for (bool makeEdges : {false, true})
    for (bool sliverFirst : {false, true})
    {
      SCOPED_TRACE(std::string(makeEdges ? "with" : "without") + " edits, sliver " + (sliverFirst ? "first" : "second"));
      HoledFace scene(outer, sliverFirst ? std::vector<Ring>{sliver, small} : std::vector<Ring>{small, sliver});
      ASSERT_EQ(scene.model->Check_Integrity(0, nullptr), Error::No_errors);
      RQ::EntityList<MeshCoedge> cycle;
      RQ::EntityList<MeshEdge> made;
      ASSERT_EQ(MeshFaceLoopJoiner::Face_Inquire_ConnectedCoedges(scene.face, makeEdges, nullptr, &cycle, &made),
                Error::No_errors);
      EXPECT_EQ(cycle.Size(), 13 + 4);
      EXPECT_FALSE(Cycle_Crosses(cycle));
      EXPECT_EQ(made.Size(), makeEdges ? 2 : 0);
      EXPECT_EQ(scene.Loops(), makeEdges ? 1 : 3);
      if (makeEdges)
      {
        EXPECT_EQ(scene.model->Check_Integrity(0, nullptr), Error::No_errors);
      }
    }
}

// The caller's coordinates: the vertex point's x and y.
Error PlanarCoords(MeshCoedge const* coedge, Vector2D& uv)
{
  uv = At(coedge);
  return Error::No_errors;
}

TEST(MeshFaceLoopJoiner, SingularInnerLoops)
{
  struct Case
  {
    char const* name;
    bool makeEdges;
    bool coords;
    Error result;
    int cycle;
    int loops;
    char const* severity;
    char const* message;
  };
  Case const cases[] = {
    {"without edits", false, false, Error::No_errors, 4, 2, "warning", "MeshFaceLoopJoiner:  Ignoring 1 singular MeshLoops!\n"},
    {"without edits, caller coordinates", false, true, Error::No_errors, 4, 2, "warning",
     "MeshFaceLoopJoiner:  Ignoring 1 singular MeshLoops!\n"},
    {"with edits", true, false, Error::No_errors, 6, 1, nullptr, nullptr},
    {"with edits, caller coordinates", true, true, Error::Singular_loop, -1, 2, "error",
     "INTERNAL ERROR:  MeshFaceLoopJoiner:  Cannot handle singular MeshLoops when specifying 2-D coordinates!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HoledFace scene(kSquare4, {});
    MeshVertex* const point = scene.Vertex(Vector3D(1, 1, 0));
    MeshLoop* singular = nullptr;
    ASSERT_EQ(MeshLoop::Op_CreateSingular(scene.face, point, &singular), Error::No_errors);
    RQTest::RecordingErrorHandler messages;
    RQ::EntityList<MeshCoedge> cycle;
    RQ::EntityList<MeshEdge> made;
    EXPECT_EQ(MeshFaceLoopJoiner::Face_Inquire_ConnectedCoedges(scene.face, c.makeEdges, c.coords ? &PlanarCoords : nullptr,
                                                                &cycle, &made),
              c.result);
    EXPECT_EQ(cycle.Size(), c.cycle < 0 ? 0 : c.cycle);
    EXPECT_EQ(scene.Loops(), c.loops);
    EXPECT_EQ(made.Size(), c.makeEdges && c.result == Error::No_errors ? 1 : 0);
    if (c.message)
    {
      std::vector<std::string> const texts = messages.Texts(c.severity);
      EXPECT_EQ(std::count(texts.begin(), texts.end(), c.message), 1);
    }
    if (c.makeEdges && c.result == Error::No_errors)
    {
      // The bridge runs from the nearest corner to the point and back.
      std::pair<Vector2D, Vector2D> const ends = Ends(made[0]);
      EXPECT_LT(ends.first.SquaredDistance(Vector2D(0, 0)), 1e-18);
      EXPECT_LT(ends.second.SquaredDistance(Vector2D(1, 1)), 1e-18);
      EXPECT_FALSE(Cycle_Crosses(cycle));
    }
  }
}

// The inner hole lies inside the ring hole around it: every bridge to it leaves a vertex
// of the ring into the ring's hole or crosses the ring.
TEST(MeshFaceLoopJoiner, FullyBlockedHoleGivesLoopsCross)
{
  Ring const ring = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};
  Ring const inner = {{1.5, 1.5}, {1.5, 2.5}, {2.5, 2.5}, {2.5, 1.5}};
  for (bool makeEdges : {false, true})
  {
    SCOPED_TRACE(makeEdges ? "with edits" : "without edits");
    HoledFace scene(kSquare4, {ring, inner});
    RQTest::RecordingErrorHandler messages;
    RQ::EntityList<MeshCoedge> cycle;
    RQ::EntityList<MeshEdge> made;
    EXPECT_EQ(MeshFaceLoopJoiner::Face_Inquire_ConnectedCoedges(scene.face, makeEdges, nullptr, &cycle, &made),
              Error::Loops_cross);
    std::vector<std::string> const warnings = messages.Texts("warning");
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(),
                         std::string("MeshFaceLoopJoiner::ConnectAllLoops:  No connecting edge found!!\n")),
              1);
    // The last resort, the exhaustive scan, was tried once, for the inner hole.
    std::vector<std::string> const debug = messages.Texts("debug");
    EXPECT_EQ(std::count(debug.begin(), debug.end(),
                         std::string("MeshFaceLoopJoiner::FindHEsToConnect_Exhaustive:  Searching...\n")),
              1);
    EXPECT_EQ(cycle.Size(), 0);
    // With edits the ring was joined before the search failed; that edge stays.
    EXPECT_EQ(made.Size(), makeEdges ? 1 : 0);
    EXPECT_EQ(scene.Loops(), makeEdges ? 2 : 3);
  }
}

} // namespace
