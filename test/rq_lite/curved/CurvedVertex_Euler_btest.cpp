// Tests of the curved vertex's geometry-aware Euler operators on wire frames: merging the
// two edges of a vertex into one interval of their curve (and refusing pieces that do not
// join), killing a vertex with its dangling edge, and whether a vertex may lie inside the
// string of its one closed edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/curves/Circle.h"
#include "rq/curves/Line.h"
#include "rq_lite/curved/CurvedWireTestScene.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::CurvedEdge;
using RQ::CurvedString;
using RQ::CurvedVertex;
using RQ::EntityList;
using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;
using RQTest::CurvedWireScene;

namespace
{

// Passing null for the list asks for the number alone, so a test can see how many vertices an
// operator left behind without collecting them.
int VertexCount(RQ::CurvedModel const* model)
{
  int count = 0;
  model->Inquire_Vertices(nullptr, &count);
  return count;
}

} // namespace

// Each case strings two edges through a, m and b in a fresh scene, asks the candidate query, then
// runs the operator, and the two must agree. A merge that goes through removes m and the second
// edge and stretches the first over both pieces.
TEST(CurvedVertexEuler, StringEdgesOnOneLineMergeIntoOneInterval)
{
  // Two pieces of the line over [0, 1], run with one sense, meeting at the middle vertex.
  struct Case
  {
    char const* name;
    // Given to both edges. With 1 the string runs against the curve's parameter, so the first
    // piece holds the higher interval.
    unsigned char sense;
    Interval first;
    Interval second;
    bool joinable;
    // The refused cases carry Interval(1.0, 0.0) here only to fill the field, since the loop moves
    // on before comparing it.
    Interval merged;
  };
  // A gap or overlap of 0.05 is still joined, and the result spans both pieces: [0, 0.45] and
  // [0.5, 0.9] give [0, 0.9]. A gap of 0.15 is refused. "reversed" and "out of order" use the same
  // two intervals and differ only in sense, so the order of the pieces is judged along the sense.
  Case const cases[] = {
    {"touching", 0, Interval(0.0, 0.5), Interval(0.5, 1.0), true, Interval(0.0, 1.0)},
    {"small gap", 0, Interval(0.0, 0.45), Interval(0.5, 0.9), true, Interval(0.0, 0.9)},
    {"small overlap", 0, Interval(0.1, 0.55), Interval(0.5, 1.0), true, Interval(0.1, 1.0)},
    {"reversed", 1, Interval(0.5, 1.0), Interval(0.0, 0.5), true, Interval(0.0, 1.0)},
    {"gap of more than a tenth", 0, Interval(0.0, 0.3), Interval(0.45, 1.0), false, Interval(1.0, 0.0)},
    {"out of order", 0, Interval(0.5, 1.0), Interval(0.0, 0.5), false, Interval(1.0, 0.0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedWireScene scene;
    RQ::Line* const line = CurvedWireScene::Line(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0));
    // The three points are the same in every case, so a different outcome can come only from the
    // intervals and the sense.
    CurvedVertex* a = scene.Vertex(Vector3D(0.0, 0.0, 0.0));
    CurvedVertex* m = scene.Vertex(Vector3D(0.5, 0.0, 0.0));
    CurvedVertex* b = scene.Vertex(Vector3D(1.0, 0.0, 0.0));
    CurvedEdge* kept = CurvedWireScene::Edge(nullptr, a, m, line, c.sense, &c.first);
    CurvedEdge* merged = CurvedWireScene::Edge(nullptr, m, b, line, c.sense, &c.second);
    CurvedString* const string = scene.Strung({kept, merged});
    // With an edge on either side, m lies inside the string and is owned by it. The merge is meant
    // for a vertex in this state, so the case stops here if it is not.
    ASSERT_EQ(m->Inquire_OwningTopology(), string);
    EXPECT_EQ(m->Euler_Inquire_Merge_Edges_Candidate(), c.joinable);
    // Declared after the scene is built and queried, so the texts compared below belong to the
    // merge and not to the setup.
    RQTest::RecordingErrorHandler log;
    if (!c.joinable)
    {
      EXPECT_EQ(m->Euler_Merge_Edges(merged), Error::Invalid_entity);
      EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"CurvedVertex::Euler_Merge_Edges:  Pairs of Edges or "
                                                             "Coedges are not joinable based on geometry "
                                                             "restrictions!\n"});
      // A refusal has to come before any change: all three vertices remain and the first edge
      // still ends at m.
      EXPECT_EQ(VertexCount(scene.model), 3);
      EXPECT_EQ(kept->Inquire_EndVertex(), m);
      continue;
    }
    // The argument names the edge that disappears. It goes together with m, which is why neither
    // is used again below, while the other edge survives and takes over b as its end.
    ASSERT_EQ(m->Euler_Merge_Edges(merged), Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
    EXPECT_EQ(VertexCount(scene.model), 2);
    EXPECT_EQ(kept->Inquire_StartVertex(), a);
    EXPECT_EQ(kept->Inquire_EndVertex(), b);
    int edges = 0;
    string->Inquire_Edges(nullptr, &edges);
    EXPECT_EQ(edges, 1);
    // The value 9 is neither sense used here, so the comparison fails if the query leaves the
    // variable unwritten.
    unsigned char sense = 9;
    EXPECT_EQ(kept->Inquire_Curve(&sense), line);
    EXPECT_EQ(sense, c.sense);
    Interval limits;
    ASSERT_EQ(kept->Inquire_CurveLimits(limits), Error::No_errors);
    // Limits run from low to high whatever the sense: in the "reversed" case [0.5, 1] followed by
    // [0, 0.5] still gives [0, 1].
    EXPECT_EQ(limits, c.merged);
  }
}

TEST(CurvedVertexEuler, EdgesOnDifferentCurvesOrSensesAreNoMergeCandidates)
{
  CurvedWireScene scene;
  RQ::Line* const line = CurvedWireScene::Line(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 0.0, 0.0));
  CurvedVertex* a = scene.Vertex(Vector3D(0.0, 0.0, 0.0));
  CurvedVertex* m = scene.Vertex(Vector3D(0.5, 0.0, 0.0));
  CurvedVertex* b = scene.Vertex(Vector3D(1.0, 0.0, 0.0));
  CurvedVertex* d = scene.Vertex(Vector3D(2.0, 0.0, 0.0));
  Interval const low(0.0, 0.5);
  Interval const high(0.5, 1.0);
  // One line, opposite senses, at m; two lines at b; no curves at all merge as they are.
  scene.Strung({CurvedWireScene::Edge(nullptr, a, m, line, 0, &low), CurvedWireScene::Edge(nullptr, m, b, line, 1, &high),
                CurvedWireScene::Segment(b, d)});
  // At m the intervals touch at 0.5 and the curve is shared, so the opposite senses alone rule the
  // merge out. At b both edges lie along the x axis, which is not enough. The end vertex a has one
  // edge and so no pair to merge.
  EXPECT_FALSE(m->Euler_Inquire_Merge_Edges_Candidate());
  EXPECT_FALSE(b->Euler_Inquire_Merge_Edges_Candidate());
  EXPECT_FALSE(a->Euler_Inquire_Merge_Edges_Candidate());
  CurvedVertex* p = scene.Vertex(Vector3D(0.0, 5.0, 0.0));
  CurvedVertex* q = scene.Vertex(Vector3D(1.0, 5.0, 0.0));
  CurvedVertex* r = scene.Vertex(Vector3D(2.0, 5.0, 0.0));
  CurvedEdge* bare = CurvedWireScene::Edge(nullptr, p, q, nullptr, 0, nullptr);
  CurvedEdge* other = CurvedWireScene::Edge(nullptr, q, r, nullptr, 0, nullptr);
  scene.Strung({bare, other});
  // Without curves there are no intervals to compare, so the merge is purely topological and the
  // surviving edge has no curve afterwards either.
  ASSERT_TRUE(q->Euler_Inquire_Merge_Edges_Candidate());
  EXPECT_EQ(q->Euler_Merge_Edges(other), Error::No_errors);
  EXPECT_EQ(bare->Inquire_EndVertex(), r);
  EXPECT_EQ(bare->Inquire_Curve(nullptr), nullptr);
}

// The string runs a, b, c, so b has two edges and c is a free tip with one. The operator is tried
// on both, first where it must refuse.
TEST(CurvedVertexEuler, KillWithEdgeRemovesADanglingTip)
{
  CurvedWireScene scene;
  CurvedVertex* a = scene.Vertex(Vector3D(0.0, 0.0, 0.0));
  CurvedVertex* b = scene.Vertex(Vector3D(1.0, 0.0, 0.0));
  CurvedVertex* c = scene.Vertex(Vector3D(1.0, 1.0, 0.0));
  CurvedString* const string = scene.Strung({CurvedWireScene::Segment(a, b), CurvedWireScene::Segment(b, c)});
  ASSERT_EQ(b->Inquire_OwningTopology(), string);
  // A vertex with two edges is refused and nothing changes.
  EXPECT_EQ(b->Euler_Kill_WithEdge(), Error::Invalid_topology);
  EXPECT_EQ(VertexCount(scene.model), 3);
  // The tip takes its only edge with it, so vertices drop from three to two and edges from two to
  // one, leaving the piece from a to b.
  ASSERT_EQ(c->Euler_Kill_WithEdge(), Error::No_errors);
  EXPECT_EQ(VertexCount(scene.model), 2);
  int edges = 0;
  string->Inquire_Edges(nullptr, &edges);
  EXPECT_EQ(edges, 1);
  // The far vertex now ends the string.
  EXPECT_TRUE(b->Inquire_IndependentBoundary());
  EXPECT_EQ(string->Check_Integrity(0, nullptr), Error::No_errors);
}

// Whether the vertex counts as an end of the string depends on the curve under its closed edge. A
// circle runs back into itself, and an edge without a curve has nothing to speak against closing,
// but a line never returns to its start.
TEST(CurvedVertexEuler, VertexOfAClosedStringEdgeIsInteriorOnlyOnAPeriodicCurve)
{
  struct Case
  {
    char const* name;
    int curve; // 0 none, 1 a circle, 2 a line
    // True when the string owns the vertex as an inner point, false when the vertex stays a
    // boundary of its own.
    bool interior;
  };
  Case const cases[] = {{"no curve", 0, true}, {"circle", 1, true}, {"line", 2, false}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    CurvedWireScene scene;
    CurvedVertex* const v = scene.Vertex(Vector3D(1.0, 0.0, 0.0));
    RQ::Curve* curve = nullptr;
    if (c.curve == 1)
    {
      curve = CurvedWireScene::UnitCircle();
      // A null curve would silently turn this case into "no curve", which expects the same result
      // and would pass for the wrong reason.
      ASSERT_NE(curve, nullptr);
    }
    else if (c.curve == 2)
      curve = CurvedWireScene::Line(Vector3D(1.0, 0.0, 0.0), Vector3D(2.0, 0.0, 0.0));
    // Giving v as both start and end is what makes the single edge closed.
    CurvedString* const string = scene.Strung({CurvedWireScene::Edge(nullptr, v, v, curve, 0, nullptr)});
    EXPECT_EQ(v->Inquire_IndependentBoundary(), !c.interior);
    if (c.interior)
    {
      EXPECT_EQ(v->Inquire_OwningTopology(), string);
    }
  }
}
