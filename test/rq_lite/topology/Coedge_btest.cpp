// Tests of coedges: leaving the loop ring and the radial ring (with their entries moving
// on), the Euler move and destruction, the kill with the hand-back of a bare edge and the
// owner recomputation of a shared one, and the integrity check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/TopologyTestScene.h"

using RQ::Error;
using RQTest::TestCoedge;
using RQTest::TestEdge;
using RQTest::TestLoop;
using RQTest::TestScene;

namespace
{

// Follows the next pointers from first until they come back to it, checking at each stop that the
// coedge names this loop and that its next one points back to it. A null first gives an empty
// list. The limit of 100 ends the walk when a broken ring never returns to first.
std::vector<RQ::Coedge*> LoopRing(RQ::Loop const* loop, RQ::Coedge* first)
{
  std::vector<RQ::Coedge*> ring;
  // The test for an empty list lets the first pass through, where c still equals first.
  for (RQ::Coedge* c = first; c && (ring.empty() || c != first) && ring.size() < 100; c = c->Inquire_NextInLoop())
  {
    EXPECT_EQ(c->Inquire_Loop(), loop);
    EXPECT_EQ(c->Inquire_NextInLoop()->Inquire_PrevInLoop(), c);
    ring.push_back(c);
  }
  return ring;
}

// The cast is unchecked, so this is only for a loop whose slot holds a coedge. Where a loop is
// expected to be empty, the tests compare the raw slot with null instead.
RQ::Coedge* Entry(TestLoop const* loop)
{
  return static_cast<RQ::Coedge*>(loop->Test_Slot());
}

} // namespace

// Takes a triangle apart in an order that covers three cases: the entry coedge leaves (c0), one
// that is not the entry leaves (c2), and the last one leaves (c1).
TEST(Coedge, LeavingTheLoopMovesItsEntryOn)
{
  TestScene scene;
  RQTest::TestVertex* const v[3] = {scene.Vertex(), scene.Vertex(), scene.Vertex()};
  TestEdge* const e[3] = {scene.Edge(v[0], v[1]), scene.Edge(v[1], v[2]), scene.Edge(v[2], v[0])};
  TestLoop* const loop = scene.Loop(scene.Face(scene.Sheet()), {{e[0], 0}, {e[1], 0}, {e[2], 0}});
  // Each edge is used once, by this loop, so its first coedge is also the loop's coedge on that
  // side.
  RQ::Coedge* const c[3] = {e[0]->Inquire_FirstCoedge(), e[1]->Inquire_FirstCoedge(), e[2]->Inquire_FirstCoedge()};
  EXPECT_EQ(LoopRing(loop, Entry(loop)), (std::vector<RQ::Coedge*>{c[0], c[1], c[2]}));
  EXPECT_EQ(c[0]->Inquire_StartVertex(), v[0]);
  EXPECT_EQ(c[0]->Inquire_EndVertex(), v[1]);

  static_cast<TestCoedge*>(c[0])->Test_RemoveFromLoop();
  EXPECT_EQ(Entry(loop), c[1]);
  // A coedge that left must not keep pointers into the ring it came from.
  EXPECT_EQ(c[0]->Inquire_Loop(), nullptr);
  EXPECT_EQ(c[0]->Inquire_NextInLoop(), nullptr);
  EXPECT_EQ(LoopRing(loop, Entry(loop)), (std::vector<RQ::Coedge*>{c[1], c[2]}));
  // The entry is c1 at this point, so removing c2 must leave it alone.
  static_cast<TestCoedge*>(c[2])->Test_RemoveFromLoop();
  EXPECT_EQ(Entry(loop), c[1]);
  static_cast<TestCoedge*>(c[1])->Test_RemoveFromLoop();
  EXPECT_EQ(loop->Test_Slot(), nullptr);
}

TEST(Coedge, LeavingTheRadialRingMovesTheEdgesEntryOn)
{
  TestScene scene;
  TestEdge* const edge = scene.Edge(scene.Vertex(), scene.Vertex());
  TestCoedge* const first = scene.Coedge(edge, 0);
  TestCoedge* const third = scene.Coedge(edge, 1);
  // The names follow the ring and not the order of creation: this coedge is made last but sits
  // between the other two.
  TestCoedge* const second = scene.Coedge(edge, 0);
  // Ring: first, second, third.
  EXPECT_EQ(first->Inquire_NextAroundEdge(), second);
  EXPECT_EQ(third->Inquire_PrevAroundEdge(), second);
  EXPECT_EQ(first->Inquire_PrevAroundEdge(), third);

  // The result is null as long as the edge keeps another coedge. As first was the edge's entry,
  // the entry moves to second and the ring closes over the gap.
  EXPECT_EQ(first->Test_RemoveFromEdge(), nullptr);
  EXPECT_EQ(edge->Inquire_FirstCoedge(), second);
  EXPECT_EQ(third->Inquire_NextAroundEdge(), second);
  EXPECT_EQ(first->Inquire_Edge(), nullptr);
  EXPECT_EQ(first->Inquire_NextAroundEdge(), nullptr);
  EXPECT_EQ(third->Test_RemoveFromEdge(), nullptr);
  // A single remaining coedge is its own neighbour.
  EXPECT_EQ(second->Inquire_NextAroundEdge(), second);
  // The last one leaves the edge bare and says so.
  EXPECT_EQ(second->Test_RemoveFromEdge(), edge);
  EXPECT_EQ(edge->Test_Slot(), nullptr);
  // Removal only reports the bare edge. The caller has to give it a new owner, here by making it a
  // wire edge of the model; Op_Kill in the next test does that itself.
  ASSERT_TRUE(scene.model->Test_AddWireEdge(edge));
}

TEST(Coedge, KillingTheOnlyCoedgeMakesTheEdgeAWireEdge)
{
  TestScene scene;
  RQTest::TestVertex* const v = scene.Vertex();
  // An edge that starts and ends at the same vertex lets a single coedge form a whole loop.
  TestEdge* const closed = scene.Edge(v, v);
  TestLoop* const loop = scene.Loop(scene.Face(scene.Sheet()), {{closed, 0}});
  RQ::Coedge* const coedge = closed->Inquire_FirstCoedge();
  // No wire edge exists before the kill, so the one found afterwards must come from it.
  ASSERT_EQ(scene.model->Test_FirstWireEdge(), nullptr);
  EXPECT_EQ(coedge->Op_Kill(), Error::No_errors);
  // Forget follows each kill or destruction in these tests, but not a plain removal, after which
  // the coedge is still read.
  scene.Forget(coedge);
  EXPECT_TRUE(closed->Test_Wire());
  ASSERT_NE(scene.model->Test_FirstWireEdge(), nullptr);
  EXPECT_EQ(scene.model->Test_FirstWireEdge()->Inquire_Entity(), closed);
  EXPECT_EQ(closed->Inquire_Model(), scene.model);
  EXPECT_EQ(loop->Test_Slot(), nullptr);
}

TEST(Coedge, KillingOneOfTwoRecomputesTheEdgesOwner)
{
  TestScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet();
  // With the same sheet in all three places, the faces on both sides of a spoke belong to one
  // sheet, which therefore owns the spoke at first.
  RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
  RQTest::Fan const fan(scene, sheets);
  TestEdge* const spoke = fan.spokes[1];
  ASSERT_EQ(spoke->Inquire_OwningTopology(), sheet);
  // Face 1's use of the spoke goes; the face 0 use stays and the edge is now lamina, a
  // boundary that must be held: it is parked in the temporary string.
  RQ::Coedge* const gone = static_cast<RQ::Coedge*>(fan.loops[1]->Test_Slot());
  // The loop's entry has to be its use of this spoke; otherwise the kill would change a different
  // edge and the checks below would mean nothing.
  ASSERT_EQ(gone->Inquire_Edge(), spoke);
  EXPECT_EQ(gone->Op_Kill(), Error::No_errors);
  scene.Forget(gone);
  EXPECT_FALSE(spoke->Test_Wire());
  int count = 0;
  // Passing null for the list asks for the count alone.
  spoke->Inquire_Coedges(nullptr, &count);
  EXPECT_EQ(count, 1);
  RQ::String* const temporary = scene.model->Test_TemporaryString();
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(spoke->Inquire_String(), temporary);
  EXPECT_EQ(scene.model->Test_FirstString(), temporary);
}

TEST(Coedge, DestroyingTheLastCoedgeOfALoopMakesItSingular)
{
  TestScene scene;
  RQTest::TestVertex* const start = scene.Vertex();
  RQTest::TestVertex* const end = scene.Vertex();
  TestEdge* const edge = scene.Edge(start, end);
  TestEdge* const back = scene.Edge(end, start);
  // Both edges are used in reverse: the first coedge runs from end to start and the second from
  // start to end, so the loop still closes.
  TestLoop* const loop = scene.Loop(scene.Face(scene.Sheet()), {{edge, 1}, {back, 1}});
  TestCoedge* const against = static_cast<TestCoedge*>(edge->Inquire_FirstCoedge());
  TestCoedge* const other = static_cast<TestCoedge*>(back->Inquire_FirstCoedge());
  EXPECT_EQ(other->Test_DestroyFromLoop(), Error::No_errors);
  scene.Forget(other);
  EXPECT_EQ(LoopRing(loop, Entry(loop)), std::vector<RQ::Coedge*>{against});
  // The edges stay, even without coedges; the caller settles them.
  EXPECT_EQ(back->Test_Slot(), nullptr);
  // Unlike Test_RemoveFromLoop, which left an empty slot in the first test, destroying the last
  // coedge turns the loop into a singular one at a vertex.
  EXPECT_EQ(against->Test_DestroyFromLoop(), Error::No_errors);
  scene.Forget(against);
  EXPECT_TRUE(loop->Inquire_Singular());
  // Singular at the coedge's start vertex: the edge's end, as it ran against the edge.
  RQ::EntityList<RQ::Loop> loops;
  end->Inquire_SingularLoops(&loops, nullptr);
  ASSERT_EQ(loops.Size(), 1);
  EXPECT_EQ(loops[0], loop);
  // The list still holds the loop found at end, so a size of 0 also shows that the inquiry clears
  // it first.
  start->Inquire_SingularLoops(&loops, nullptr);
  EXPECT_EQ(loops.Size(), 0);
  for (TestEdge* e : {edge, back})
    ASSERT_TRUE(scene.model->Test_AddWireEdge(e));
}

// Moves the run from c0 to c1, both included, out of a loop of three. A null position goes with an
// empty target; otherwise the run lands in front of the given coedge.
TEST(Coedge, MovedRunKeepsItsOrder)
{
  for (bool intoEmpty : {true, false})
  {
    SCOPED_TRACE(intoEmpty ? "into an empty loop" : "before a coedge");
    TestScene scene;
    RQTest::TestVertex* const v[4] = {scene.Vertex(), scene.Vertex(), scene.Vertex(), scene.Vertex()};
    TestEdge* const e[4] = {scene.Edge(v[0], v[1]), scene.Edge(v[1], v[2]), scene.Edge(v[2], v[3]),
                            scene.Edge(v[3], v[0])};
    RQTest::TestFace* const face = scene.Face(scene.Sheet());
    TestLoop* const source = scene.Loop(face, {{e[0], 0}, {e[1], 0}, {e[2], 0}});
    TestLoop* const target = intoEmpty ? scene.EmptyLoop(face) : scene.Loop(face, {{e[3], 0}});
    RQ::Coedge* const c[3] = {e[0]->Inquire_FirstCoedge(), e[1]->Inquire_FirstCoedge(), e[2]->Inquire_FirstCoedge()};
    RQ::Coedge* const before = intoEmpty ? nullptr : e[3]->Inquire_FirstCoedge();
    EXPECT_EQ(static_cast<TestCoedge*>(c[0])->Test_MoveRun(c[1], target, before), Error::No_errors);
    EXPECT_EQ(LoopRing(source, Entry(source)), std::vector<RQ::Coedge*>{c[2]});
    std::vector<RQ::Coedge*> expected{c[0], c[1]};
    if (before)
      expected.push_back(before);
    // Starting at c0 instead of the loop's entry makes the expected order c0, c1, before,
    // whichever coedge the target uses as its entry.
    EXPECT_EQ(LoopRing(target, c[0]), expected);
  }
}

TEST(Coedge, IntegrityCheckNamesTheFaultAndItsCode)
{
  // One coedge on a closed edge held by a string: its own next, sharing its vertex.
  TestScene scene;
  RQTest::TestVertex* const v = scene.Vertex();
  RQTest::TestString* const string = scene.String();
  TestEdge* const closed = scene.Edge(v, v, string);
  RQTest::TestFace* const face = scene.Face(scene.Sheet());
  TestLoop* const loop = scene.Loop(face, {{closed, 0}});
  TestLoop* const elsewhere = scene.EmptyLoop(face);
  TestCoedge* const coedge = static_cast<TestCoedge*>(closed->Inquire_FirstCoedge());
  // The closed string's vertex marks where it starts.
  ASSERT_EQ(v->Assign_IndependentBoundary(false), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  // The argument is the loop the coedge is expected to belong to, so the same intact coedge passes
  // here and fails below when another loop is given.
  EXPECT_EQ(coedge->Test_Check(loop), Error::No_errors);
  EXPECT_TRUE(log.Texts("error").empty());
  EXPECT_EQ(coedge->Test_Check(elsewhere), Error::Invalid_topology);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"cl_p_ invalid!\n"});

  // Two coedges whose vertices do not meet.
  log.Forget();
  TestEdge* const a = scene.Edge(scene.Vertex(), scene.Vertex(), string);
  TestEdge* const b = scene.Edge(scene.Vertex(), scene.Vertex(), string);
  // The two edges have four different vertices, so the end of a cannot be the start of b, although
  // the ring links themselves are in order.
  TestLoop* const broken = scene.Loop(face, {{a, 0}, {b, 0}});
  TestCoedge* const first = static_cast<TestCoedge*>(a->Inquire_FirstCoedge());
  for (RQ::Vertex* end : {a->Inquire_StartVertex(), a->Inquire_EndVertex()})
    ASSERT_EQ(end->Assign_IndependentBoundary(false), Error::No_errors);
  EXPECT_EQ(first->Test_Check(broken), Error::Invalid_topology);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"adj Coedges in Loop do not share Vertices!\n"});
}
