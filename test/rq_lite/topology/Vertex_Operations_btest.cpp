// Tests of the vertex operations: gluing, ungluing, merging the two edges of a vertex and
// killing a dangling edge with its tip.
#include <gtest/gtest.h>

#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/EventCounter.h"
#include "rq_lite/topology/SolidTestScene.h"

#include <string>
#include <vector>

#include "rq/topology/Coedge.h"
#include "rq/topology/Face.h"
#include "rq/topology/Loop.h"
#include "rq/topology/Sheet.h"
#include "rq/topology/String.h"
#include "rq_lite/object/ObjectTestEntities.h"

using RQ::Error;
using RQTest::EventCounter;
using RQTest::TestEdge;
using RQTest::TestScene;
using RQTest::TestVertex;

namespace
{

// The edges at the vertex in ring order; an edge that is closed there comes twice. The count
// argument stays null because asking for a count leaves the list unfilled.
std::vector<RQ::Edge*> EdgesAt(RQ::Vertex const* vertex)
{
  RQ::EntityList<RQ::Edge> list;
  vertex->Inquire_OrientedEdges(&list, nullptr, nullptr);
  std::vector<RQ::Edge*> out;
  for (int i = 0; i < list.Size(); i++)
    out.push_back(list[i]);
  return out;
}

} // namespace

TEST(VertexOperations, MergeEdgesNeedsTwoDistinctEdgesOfOneString)
{
  struct Case
  {
    char const* name;
    // A closed row stops before the second string is used, so there sameStrings only saves making
    // one.
    bool closed;       // one closed edge at the vertex, else two edges a-v, v-b
    bool sameStrings;  // both edges in one string
    char const* error; // the logged text, none when the merge works
  };
  Case const cases[] = {
    {"one closed edge", true, true, "INTERNAL ERROR:  Vertex::Euler_Merge_Edges:  vertex not adjacent to two distinct edges!!!\n"},
    {"different strings", false, false,
     "INTERNAL ERROR:  Vertex::Euler_Merge_Edges:  Cannot merge Edges from different Strings!!!\n"},
    {"one string", false, true, nullptr},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    RQ::String* const s1 = scene.String();
    RQ::String* const s2 = c.sameStrings ? s1 : scene.String();
    TestVertex* const v = scene.Vertex();
    if (c.closed)
    {
      TestEdge* const loop = scene.Edge(v, v, s1);
      // With a single closed edge both ends at the vertex belong to the same edge, so the inquiry
      // already says no.
      EXPECT_FALSE(v->Euler_Inquire_Merge_Edges_Candidate());
      RQTest::RecordingErrorHandler log;
      EXPECT_EQ(v->Euler_Merge_Edges(loop), Error::Invalid_topology);
      EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.error});
      // The refused merge must leave the edge attached as it was.
      EXPECT_EQ(loop->Inquire_StartVertex(), v);
      continue;
    }
    TestVertex* const a = scene.Vertex();
    TestVertex* const b = scene.Vertex();
    TestEdge* const av = scene.Edge(a, v, s1);
    TestEdge* const vb = scene.Edge(v, b, s2);
    // The inquiry only speaks for the edges: it says yes even in the row with two strings, which
    // the merge itself then refuses.
    EXPECT_TRUE(v->Euler_Inquire_Merge_Edges_Candidate());
    RQTest::RecordingErrorHandler log;
    if (c.error)
    {
      EXPECT_EQ(v->Euler_Merge_Edges(vb), Error::Invalid_topology);
      EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.error});
      EXPECT_EQ(EdgesAt(v).size(), 2u);
      continue;
    }
    // The edge passed in is the one that dies, together with the vertex. From a-v and v-b the edge
    // av survives and now runs from a to b.
    ASSERT_EQ(v->Euler_Merge_Edges(vb), Error::No_errors);
    // The scene still lists both dead entities and would delete them again at its end, so they are
    // taken off its lists at once.
    scene.Forget(v);
    scene.Forget(vb);
    EXPECT_TRUE(log.Texts("error").empty());
    EXPECT_EQ(av->Inquire_StartVertex(), a);
    EXPECT_EQ(av->Inquire_EndVertex(), b);
    EXPECT_EQ(EdgesAt(b), std::vector<RQ::Edge*>{av});
    // The surviving edge is first in the string and has no successor, so the dead edge has left
    // the string's list as well.
    EXPECT_EQ(s1->Inquire_FirstEdge(), av);
    EXPECT_EQ(s1->Inquire_FirstEdge()->Inquire_NextSortedInString(), nullptr);
  }
}

TEST(VertexOperations, GlueMovesEdgeEndsAndAWireVertexIsOnlyKilled)
{
  TestScene scene;
  RQ::String* const string = scene.String();
  TestVertex* const a = scene.Vertex();
  TestVertex* const b = scene.Vertex();
  TestVertex* const c = scene.Vertex();
  TestVertex* const d = scene.Vertex();
  TestEdge* const ab = scene.Edge(a, b, string);
  TestEdge* const cd = scene.Edge(c, d, string);
  TestVertex* const lone = scene.Vertex();
  EventCounter merged(b);
  // The vertex that is called survives and the argument dies: cd, which started at c, now starts
  // at b, and the merge event reaches b.
  ASSERT_EQ(b->Op_Glue(c), Error::No_errors);
  scene.Forget(c);
  EXPECT_EQ(merged.merges, 1);
  EXPECT_EQ(cd->Inquire_StartVertex(), b);
  EXPECT_EQ(EdgesAt(b), (std::vector<RQ::Edge*>{ab, cd}));
  // b now joins the two edges inside the string.
  EXPECT_EQ(b->Inquire_OwningTopology(), string);

  // The lone vertex has no edge to hand over, so the ring of b stays as it was. It was the last
  // entry in the model's ring of wire vertices, which is empty afterwards.
  ASSERT_EQ(b->Op_Glue(lone), Error::No_errors);
  scene.Forget(lone);
  EXPECT_EQ(scene.model->Test_FirstWireVertex(), nullptr);
  EXPECT_EQ(EdgesAt(b), (std::vector<RQ::Edge*>{ab, cd}));
}

TEST(VertexOperations, UnglueOfAnIndependentVertexStaysIndependent)
{
  TestScene scene;
  RQ::String* const string = scene.String();
  TestVertex* const a = scene.Vertex();
  TestVertex* const v = scene.Vertex();
  TestVertex* const b = scene.Vertex();
  // The point is set so that the new vertex can be seen to have the same position.
  v->point = RQ::Vector3D(1, 2, 3);
  TestEdge* const av = scene.Edge(a, v, string);
  TestEdge* const vb = scene.Edge(v, b, string);
  ASSERT_EQ(v->Assign_IndependentBoundary(false), Error::No_errors);
  EventCounter split(v);
  RQ::EntityList<RQ::Edge> edges;
  // Edges and senses are parallel lists naming the edge ends to move. Sense 0 means the edge's
  // start, so this entry is the end of vb that lies at v.
  edges.Append(vb);
  RQ::Array<unsigned char> senses;
  senses.Append(0);
  RQ::Vertex* made = nullptr;
  // The listed end goes to the new vertex and av stays at v. The new vertex needs no registration:
  // the scene finds it at its end as the start of vb and deletes it.
  ASSERT_EQ(v->Op_Unglue(&edges, &senses, nullptr, &made), Error::No_errors);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(split.splits, 1);
  EXPECT_EQ(vb->Inquire_StartVertex(), made);
  EXPECT_EQ(EdgesAt(v), std::vector<RQ::Edge*>{av});
  EXPECT_EQ(EdgesAt(made), std::vector<RQ::Edge*>{vb});
  EXPECT_TRUE(v->Inquire_IndependentBoundary());
  EXPECT_TRUE(made->Inquire_IndependentBoundary());
  EXPECT_EQ(made->Inquire_Point().Z(), 3.0);
  EXPECT_EQ(made->Inquire_Model(), scene.model);
}

TEST(VertexOperations, KillWithEdgeOfADanglingStringEdgeRecomputesTheFarOwner)
{
  RQTest::SolidScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  RQTest::Polyhedron const cube = scene.Cube({sheet}, 1.0);
  scene.outside->Test_AssignSign(RQ::Shell::SIGN_NEGATIVE);
  scene.inside->Test_AssignSign(RQ::Shell::SIGN_POSITIVE);
  // From here on the model belongs to the test, so what the operations make or kill needs no
  // bookkeeping in the scene; the test deletes the model itself.
  scene.Release();
  RQ::Coedge* const at = cube.loops[0]->Inquire_FirstCoedge();
  RQ::Vertex* const far = at->Inquire_StartVertex();
  RQ::Edge* spike = nullptr;
  RQ::Vertex* tip = nullptr;
  ASSERT_EQ(cube.loops[0]->Euler_Make_EdgeAndVertex(at, &spike, &tip), Error::No_errors);
  // The spike becomes a string of its own, which makes its ends sheet boundary.
  RQ::String* const string = scene.topology.String();
  static_cast<TestEdge*>(spike)->Test_AssignOwner(string);
  for (RQ::Vertex* v : {far, tip})
    ASSERT_EQ(RQ::TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(v, true, false), Error::No_errors);
  // This proves that the vertex had lost the sheet as its owner before the kill. Without it the
  // later check for the sheet could pass with no recomputation.
  ASSERT_LT(far->Inquire_OwningTopologyDimension(), 2);
  // The tip has the spike as its only edge, while the far vertex also carries edges of the cube
  // and so cannot go with it.
  EXPECT_TRUE(tip->Euler_Inquire_Kill_WithEdge_Candidate());
  EXPECT_FALSE(far->Euler_Inquire_Kill_WithEdge_Candidate());
  ASSERT_EQ(tip->Euler_Kill_WithEdge(), Error::No_errors);
  EXPECT_EQ(far->Inquire_OwningTopology(), sheet);
  // The string outlives its last edge and has to be killed on its own.
  EXPECT_EQ(string->Inquire_FirstEdge(), nullptr);
  ASSERT_EQ(string->Op_Kill(true), Error::No_errors);
  EXPECT_EQ(cube.loops[0]->Inquire_FirstCoedge(), at);
  EXPECT_EQ(scene.model->Test_Check(), Error::No_errors);
  scene.model->Delete();
}

TEST(VertexOperations, ASheetKillTakesTheVerticesInsideItAlong)
{
  RQTest::SolidScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet(scene.outside, scene.inside);
  RQTest::Polyhedron const cube = scene.Cube({sheet}, 1.0);
  scene.Release();
  // A spike into the bottom face, its tip inside the sheet too.
  RQ::Edge* spike = nullptr;
  RQ::Vertex* tip = nullptr;
  ASSERT_EQ(cube.loops[0]->Euler_Make_EdgeAndVertex(cube.loops[0]->Inquire_FirstCoedge(), &spike, &tip),
            Error::No_errors);
  // The tip must start out inside the sheet, or its disappearance would say nothing about the
  // sheet's interior vertices.
  ASSERT_EQ(tip->Inquire_OwningTopology(), sheet);
  ASSERT_EQ(sheet->Op_Kill(), Error::No_errors);
  // Edges or vertices left over without a face would turn up in the model's wire rings, so both
  // have to be empty.
  EXPECT_EQ(scene.model->Test_FirstWireVertex(), nullptr);
  EXPECT_EQ(scene.model->Test_FirstWireEdge(), nullptr);
  scene.model->Delete();
}
