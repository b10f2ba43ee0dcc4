// Tests of edges: creation as a wire edge (with and without a string), the vertex rings of
// closed edges, the topological type from the radial ring, the owning topology (computed,
// assigned, conditionally assigned), the kill with its hand-over of bare vertices and its
// refusal of an edge without coedges, the integrity check, and the records of vertices,
// edges and coedges read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/NativeFileWriter.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/TopologyTestScene.h"
#include "src/tools/ScratchFolder.h"

using RQ::Error;
using RQTest::TestEdge;
using RQTest::TestScene;
using RQTest::TestVertex;

namespace
{

// Walks a ring of wires from head and lists their entities. The empty() test lets the first pass
// start on head itself; afterwards meeting head again ends the walk. A null head gives an empty
// list. The cap of 100 makes a ring that never comes back to its head fail the comparison instead
// of looping for ever.
std::vector<RQ::Topology*> WireEntities(RQ::Wire const* head)
{
  std::vector<RQ::Topology*> entities;
  for (RQ::Wire const* w = head; w && (entities.empty() || w != head) && entities.size() < 100;
       w = w->Inquire_NextWire())
    entities.push_back(w->Inquire_Entity());
  return entities;
}

// EXPECT is used because a fatal ASSERT can't stand in a function that returns a value. When the
// query fails, the test is already marked as failed, and the value handed back may just be the
// initial Wire.
RQ::Edge::TopolType TypeOf(RQ::Edge const* edge)
{
  RQ::Edge::TopolType type = RQ::Edge::TopolType_Wire;
  EXPECT_EQ(edge->Inquire_TopologicalType(&type), Error::No_errors);
  return type;
}

// Builds an expected log text that contains a pointer. The library's own Sprintf does the
// formatting, so the expected text does not depend on how the C library prints %p. The result is
// copied into a std::string before the temporary CharString is destroyed.
std::string Address(char const* format, void const* p)
{
  return RQ::CharString::Sprintf(format, p).ConstData();
}

} // namespace

TEST(Edge, NewEdgeIsAWireEdgeOfItsModel)
{
  for (bool inString : {false, true})
  {
    SCOPED_TRACE(inString ? "in a string" : "no string");
    TestScene scene;
    TestVertex* const start = scene.Vertex();
    TestVertex* const end = scene.Vertex();
    RQTest::TestString* const string = inString ? scene.String() : nullptr;
    TestEdge* const edge = scene.Edge(start, end, string);
    EXPECT_TRUE(edge->Test_Wire());
    EXPECT_EQ(TypeOf(edge), RQ::Edge::TopolType_Wire);
    EXPECT_EQ(edge->Inquire_FirstCoedge(), nullptr);
    // Starts at -1 so that the 0 expected below proves that the call wrote the count. A null list
    // asks for the count alone.
    int count = -1;
    edge->Inquire_Coedges(nullptr, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(edge->Inquire_Model(), scene.model);
    EXPECT_EQ(WireEntities(scene.model->Test_FirstWireEdge()), std::vector<RQ::Topology*>{edge});
    // Its vertices left the model's wire ring.
    EXPECT_EQ(scene.model->Test_FirstWireVertex(), nullptr);
    EXPECT_EQ(start->Inquire_AnyEdge(), edge);
    EXPECT_EQ(end->Inquire_AnyEdge(), edge);
    EXPECT_EQ(edge->Inquire_StartVertex(), start);
    EXPECT_EQ(edge->Inquire_EndVertex(), end);
    // Starts at the opposite of the expected answer, so that Open can only have come from the
    // call.
    RQ::Edge::VertexType vertexType = RQ::Edge::VertexType_Closed;
    EXPECT_EQ(edge->Inquire_VertexType(&vertexType), Error::No_errors);
    EXPECT_EQ(vertexType, RQ::Edge::VertexType_Open);
    if (inString)
    {
      EXPECT_EQ(edge->Inquire_OwningTopology(), string);
      // The dimension tells the kind of owner: 1 for a string here, 4 for the model in the other
      // branch, and 2 for a sheet in the tests further down.
      EXPECT_EQ(edge->Inquire_OwningTopologyDimension(), 1);
      EXPECT_EQ(string->Test_FirstEdge(), edge);
      // Both ends were offered the string.
      EXPECT_EQ(start->Test_OwnerClass(), RQ::String::Static_ClassID());
      EXPECT_EQ(end->Test_OwnerClass(), RQ::String::Static_ClassID());
    }
    else
    {
      EXPECT_EQ(edge->Inquire_OwningTopology(), scene.model);
      EXPECT_EQ(edge->Inquire_OwningTopologyDimension(), 4);
      // Without a string the ends keep the model's class, although they have left its ring of wire
      // vertices.
      EXPECT_EQ(start->Test_OwnerClass(), RQ::Model::Static_ClassID());
    }
  }
}

TEST(Edge, ClosedEdgeLeavesItsVertexRingInEitherOrder)
{
  // The two sides of a closed edge sit in the same vertex ring, so taking out either one first
  // must leave the other correctly linked.
  for (bool startFirst : {true, false})
  {
    SCOPED_TRACE(startFirst ? "start side first" : "end side first");
    TestScene scene;
    TestVertex* const vertex = scene.Vertex();
    TestVertex* const other = scene.Vertex();
    TestEdge* const closed = scene.Edge(vertex, vertex);
    TestEdge* const open = scene.Edge(vertex, other);
    RQ::Edge::VertexType vertexType = RQ::Edge::VertexType_Open;
    EXPECT_EQ(closed->Inquire_VertexType(&vertexType), Error::No_errors);
    EXPECT_EQ(vertexType, RQ::Edge::VertexType_Closed);
    int count = 0;
    // The ring counts edge ends, not edges: the closed edge gives two and the open one gives one,
    // hence 3.
    vertex->Inquire_OrientedEdges(nullptr, nullptr, &count);
    EXPECT_EQ(count, 3);

    // The open edge goes first, so the closed one is the last in the ring.
    EXPECT_EQ(open->Test_RemoveFromVertex(true), nullptr);
    // The removal answers the vertex once it has no edge end left, and null while one remains. The
    // first side of the closed edge therefore gives null, and the second gives the vertex.
    EXPECT_EQ(closed->Test_RemoveFromVertex(startFirst), nullptr);
    EXPECT_EQ(closed->Test_RemoveFromVertex(!startFirst), vertex);
    EXPECT_EQ(vertex->Inquire_AnyEdge(), nullptr);
    vertex->Inquire_OrientedEdges(nullptr, nullptr, &count);
    EXPECT_EQ(count, 0);
    // Put back for the teardown: the vertex as a wire vertex again.
    ASSERT_TRUE(scene.model->Test_AddWireVertex(vertex));
  }
}

TEST(Edge, TopologicalTypeFollowsTheRadialRing)
{
  struct Case
  {
    // One entry for each coedge to make, in order of creation; the value is its orientation on the
    // edge.
    std::vector<unsigned char> senses;
    RQ::Edge::TopolType type;
  };
  // One coedge makes a lamina edge whatever its sense. Two are manifold only with opposite senses,
  // so {0, 0} and {1, 1} are not. Beyond two, the number alone decides: {0, 1, 0, 1} has balanced
  // senses and is still non-manifold.
  Case const cases[] = {
    {{0}, RQ::Edge::TopolType_Lamina},
    {{1}, RQ::Edge::TopolType_Lamina},
    {{0, 1}, RQ::Edge::TopolType_Manifold},
    {{0, 0}, RQ::Edge::TopolType_NonManifold},
    {{1, 1}, RQ::Edge::TopolType_NonManifold},
    {{0, 1, 1}, RQ::Edge::TopolType_NonManifold},
    {{0, 1, 0, 1}, RQ::Edge::TopolType_NonManifold},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.senses.size() << " coedges");
    TestScene scene;
    TestEdge* const edge = scene.Edge(scene.Vertex(), scene.Vertex());
    std::vector<RQ::Coedge*> made;
    for (unsigned char sense : c.senses)
      made.push_back(scene.Coedge(edge, sense));
    // Coedges replace the wire, so an edge with at least one of them no longer counts as a wire
    // edge.
    EXPECT_FALSE(edge->Test_Wire());
    EXPECT_EQ(TypeOf(edge), c.type);
    // Each new coedge follows the first one radially.
    RQ::EntityList<RQ::Coedge> ring;
    // The ring is read from the first coedge on. With four coedges m0 to m3 it gives m0, m3, m2,
    // m1: each later one was put directly behind m0 and pushed the earlier ones back. The loop
    // below checks this, as i = 1 expects made[3] and i = 3 expects made[1].
    edge->Inquire_Coedges(&ring, nullptr);
    ASSERT_EQ(ring.Size(), static_cast<int>(made.size()));
    EXPECT_EQ(ring[0], made[0]);
    for (int i = 1; i < ring.Size(); i++)
      EXPECT_EQ(ring[i], made[made.size() - i]);
  }
}

TEST(Edge, OwnerIsTheSheetOnlyInsideOneSheet)
{
  // candidate is set on the edge itself, while interior is passed to the computation. sheetOwns
  // tells whether the answer should be the sheet or the edge itself.
  struct Case
  {
    char const* what;
    bool twoSheets;
    bool candidate;
    bool interior;
    bool sheetOwns;
  };
  // Inside one sheet either flag is enough to make the sheet the owner; with neither, the edge
  // owns itself. Between two sheets even both flags together do not help.
  Case const cases[] = {
    {"one sheet, interior", false, false, true, true},
    {"one sheet, candidate", false, true, false, true},
    {"one sheet, neither", false, false, false, false},
    {"two sheets", true, true, true, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    TestScene scene;
    RQTest::TestSheet* const sheet = scene.Sheet();
    // Entry i is the sheet of face i. With two sheets only face 1 moves to the second one, which
    // turns spokes[1], between faces 0 and 1, into a border between sheets.
    RQ::Sheet* const sheets[3] = {sheet, c.twoSheets ? scene.Sheet() : sheet, sheet};
    RQTest::Fan const fan(scene, sheets);
    // spokes[1] lies between faces 0 and 1.
    TestEdge* const spoke = fan.spokes[1];
    EXPECT_EQ(TypeOf(spoke), RQ::Edge::TopolType_Manifold);
    spoke->interiorCandidate = c.candidate;
    RQ::Topology* owner = nullptr;
    EXPECT_EQ(spoke->Test_ComputeOwner(&owner, c.interior), Error::No_errors);
    // An edge that no sheet takes over is its own owner, so the fallback is the spoke and not
    // null.
    EXPECT_EQ(owner, c.sheetOwns ? static_cast<RQ::Topology*>(sheet) : spoke);
    // A rim edge (lamina) must be held by a string; outside one its owner is its face's
    // sheet.
    TestEdge* const rim = fan.rimEdges[0];
    EXPECT_EQ(rim->Test_ComputeOwner(&owner, true), Error::No_errors);
    EXPECT_EQ(owner, rim);
    // The log is opened after the computation, so it watches just the two inquiries below, which
    // must answer without a message.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(rim->Inquire_OwningTopology(), sheet);
    EXPECT_EQ(rim->Inquire_OwningTopologyDimension(), 2);
    EXPECT_TRUE(log.Messages().empty());
  }
}

TEST(Edge, AssigningOwnersMovesEdgesBetweenStrings)
{
  // The string keeps its edges in a ring, in the order of their creation: first, then second, then
  // back to first.
  TestScene scene;
  RQTest::TestString* const string = scene.String();
  TestEdge* const first = scene.Edge(scene.Vertex(), scene.Vertex(), string);
  TestEdge* const second = scene.Edge(scene.Vertex(), scene.Vertex(), string);
  EXPECT_EQ(string->Test_FirstEdge(), first);
  {
    // The same string again: warned about, and the edge goes to the end.
    RQTest::RecordingErrorHandler log;
    // The edge is taken out and appended again. The head moves on to second, and the two next
    // links still close a ring of two.
    first->Test_AssignOwner(string);
    EXPECT_EQ(log.Texts("warning"),
              std::vector<std::string>{"Edge::Low_Assign_OwningTopology:  Edge already belongs to a String - moving!\n"});
    EXPECT_EQ(string->Test_FirstEdge(), second);
    EXPECT_EQ(second->Test_StringNext(), first);
    EXPECT_EQ(first->Test_StringNext(), second);
    EXPECT_EQ(first->Inquire_String(), string);
  }
  // A sheet offered to an edge held by a string changes nothing (2 over 1).
  RQTest::TestSheet* const sheet = scene.Sheet();
  // The offer is declined without an error: the status is No_errors, and the unchanged string is
  // what shows that nothing happened.
  EXPECT_EQ(first->Test_ConditionallyAssignOwner(sheet), Error::No_errors);
  EXPECT_EQ(first->Inquire_String(), string);
  // The model owner takes it out of its string.
  first->Test_AssignOwner(scene.model);
  EXPECT_EQ(first->Inquire_String(), nullptr);
  EXPECT_EQ(string->Test_FirstEdge(), second);
  // An edge alone in its string is linked to itself, not to null.
  EXPECT_EQ(second->Test_StringNext(), second);

  // A string offered to an edge owned by a sheet moves it into the string and is offered
  // to both its vertices.
  RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
  RQTest::Fan const fan(scene, sheets);
  TestEdge* const spoke = fan.spokes[0];
  // The offer below is meant for an edge that a sheet owns, so the test stops here if the fan does
  // not provide one.
  ASSERT_EQ(spoke->Inquire_OwningTopology(), sheet);
  // The hub is given the sheet's class by hand first. Finding the string's class on it afterwards
  // then shows that the edge passed the offer on to its vertex.
  fan.hub->Test_AssignOwnerClass(RQ::Sheet::Static_ClassID());
  EXPECT_EQ(spoke->Test_ConditionallyAssignOwner(string), Error::No_errors);
  EXPECT_EQ(spoke->Inquire_String(), string);
  EXPECT_EQ(fan.hub->Test_OwnerClass(), RQ::String::Static_ClassID());
  EXPECT_EQ(spoke->Inquire_OwningTopologyDimension(), 1);
}

TEST(Edge, KillLeavesABareEndVertexAsAWireVertex)
{
  TestScene scene;
  TestVertex* const a = scene.Vertex();
  TestVertex* const b = scene.Vertex();
  TestVertex* const c = scene.Vertex();
  RQTest::TestString* const string = scene.String();
  TestEdge* const kept = scene.Edge(a, b, string);
  TestEdge* const killed = scene.Edge(b, c, string);
  // b joins two edges of the same string, which puts it in the string's interior, so it stores the
  // string's class. This is the state that the kill has to undo.
  EXPECT_EQ(b->Test_OwnerClass(), RQ::String::Static_ClassID());
  EXPECT_EQ(killed->Op_Kill(false), Error::No_errors);
  // The scene must drop an entity that the kill has already disposed of, or its teardown would
  // handle it a second time.
  scene.Forget(killed);
  // c has nothing left: a wire vertex of the model, owned by it.
  EXPECT_TRUE(c->Test_Wire());
  // The ring holds c alone: a and b are still used by the kept edge and must not turn up as wire
  // vertices.
  EXPECT_EQ(WireEntities(scene.model->Test_FirstWireVertex()), std::vector<RQ::Topology*>{c});
  EXPECT_EQ(c->Inquire_Model(), scene.model);
  EXPECT_EQ(c->Test_OwnerClass(), RQ::Model::Static_ClassID());
  // b keeps its other edge, now as a string end: it owns itself.
  EXPECT_FALSE(b->Test_Wire());
  EXPECT_EQ(b->Inquire_AnyEdge(), kept);
  EXPECT_EQ(b->Test_OwnerClass(), RQ::Vertex::Static_ClassID());
  EXPECT_EQ(WireEntities(scene.model->Test_FirstWireEdge()), std::vector<RQ::Topology*>{kept});
  EXPECT_EQ(string->Test_FirstEdge(), kept);
  EXPECT_EQ(kept->Test_StringNext(), kept);

  // The geometry's failure is answered, and the kill still completes.
  TestEdge* const closed = scene.Edge(a, a);
  closed->detachStatus = Error::Invalid_entity;
  EXPECT_EQ(closed->Op_Kill(true), Error::Invalid_entity);
  scene.Forget(closed);
  EXPECT_EQ(a->Inquire_AnyEdge(), kept);
  EXPECT_EQ(WireEntities(scene.model->Test_FirstWireEdge()), std::vector<RQ::Topology*>{kept});
}

TEST(Edge, KillTakesTheFacesThatUseTheEdgeWithIt)
{
  TestScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet();
  RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
  RQTest::Fan const fan(scene, sheets);
  // spokes[0] bounds faces 0 and 2.
  std::vector<RQ::Entity const*> gone{fan.spokes[0], fan.faces[0], fan.faces[2], fan.loops[0], fan.loops[2]};
  // The coedges are collected before the kill, because the loops that list them go away with their
  // faces. Everything in gone is then dropped from the scene in one go.
  for (int f : {0, 2})
  {
    RQ::EntityList<RQ::Coedge> coedges;
    fan.loops[f]->Inquire_Coedges(&coedges, nullptr);
    gone.insert(gone.end(), coedges.Data(), coedges.Data() + coedges.Size());
  }
  EXPECT_EQ(fan.spokes[0]->Op_Kill(false), Error::No_errors);
  for (RQ::Entity const* entity : gone)
    scene.Forget(entity);
  // Faces 0 and 2 have left the sheet, so face 1 is its first face and the ring of one links back
  // to itself.
  EXPECT_EQ(sheet->Inquire_FirstFace(), fan.faces[1]);
  EXPECT_EQ(fan.faces[1]->Inquire_NextInSheet(), fan.faces[1]);
  // Rim edges 0 and 2 lost their only coedge with their faces and fall back to wire edges. Rim
  // edge 1 still bounds face 1 and stays as it was.
  EXPECT_TRUE(fan.rimEdges[0]->Test_Wire());
  EXPECT_TRUE(fan.rimEdges[2]->Test_Wire());
  EXPECT_FALSE(fan.rimEdges[1]->Test_Wire());
  // spokes[2] lay between faces 1 and 2. Face 2 is gone, so one of its two uses is left.
  int uses = 0;
  fan.spokes[2]->Inquire_Coedges(nullptr, &uses);
  EXPECT_EQ(uses, 1);
  // Three spokes met at the hub; with one killed, two edge ends remain in its ring.
  int ends = 0;
  fan.hub->Inquire_OrientedEdges(nullptr, nullptr, &ends);
  EXPECT_EQ(ends, 2);
  // The rim edges survive the kill, so this vertex still has edges and is not handed to the model
  // as a wire vertex.
  EXPECT_TRUE(fan.rim[0]->Test_Wire() == false);
}

TEST(Edge, EdgeWithoutCoedgesOrWireIsRefusedUntouched)
{
  TestScene scene;
  TestVertex* const start = scene.Vertex();
  TestVertex* const end = scene.Vertex();
  RQTest::TestString* const string = scene.String();
  TestEdge* const edge = scene.Edge(start, end, string);
  // The state in the middle of an operation: the wire gone, no coedge yet.
  ASSERT_TRUE(edge->Test_RemoveWire());
  // One slot of the edge holds either its first coedge or its wire. Null means neither, which is
  // the state both calls below must refuse.
  ASSERT_EQ(edge->Test_Slot(), nullptr);
  RQTest::RecordingErrorHandler log;
  // Without a wire or a coedge there is no path to a model. The answer is null and adds no error,
  // as the count of two below belongs to the type query and the kill.
  EXPECT_EQ(edge->Inquire_Model(), nullptr);
  RQ::Edge::TopolType type = RQ::Edge::TopolType_Wire;
  EXPECT_EQ(edge->Inquire_TopologicalType(&type), Error::Invalid_topology);
  EXPECT_EQ(edge->Op_Kill(false), Error::Invalid_topology);
  std::vector<std::string> const errors = log.Texts("error");
  // A fatal check, because the two entries are indexed right after it.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], Address("INTERNAL ERROR:  Edge::Inquire_TopologicalType:  Test Edge %p has neither Coedges nor a Wire!\n", edge));
  EXPECT_EQ(errors[1], Address("INTERNAL ERROR:  Edge::Op_Kill:  Test Edge %p has neither Coedges nor a Wire!\n", edge));
  // Nothing changed.
  EXPECT_EQ(start->Inquire_AnyEdge(), edge);
  EXPECT_EQ(end->Inquire_AnyEdge(), edge);
  EXPECT_EQ(edge->Inquire_String(), string);
  EXPECT_EQ(string->Test_FirstEdge(), edge);
  // The refusal comes before the vertices are handed over: neither end has appeared among the
  // model's wire vertices.
  EXPECT_EQ(scene.model->Test_FirstWireVertex(), nullptr);
  // Gives the edge its wire back, so that the scene is torn down from a regular state.
  ASSERT_TRUE(scene.model->Test_AddWireEdge(edge));
}

TEST(Edge, IntegrityCheckNamesTheFaultAndItsCode)
{
  // The edge is sound in all these cases. What varies is what the check is told to expect: its own
  // string or another one, and whether it should be a wire edge.
  struct Case
  {
    char const* what;
    bool givenOwnString;
    bool wire;
    Error code;
    std::vector<std::string> errors;
  };
  Case const cases[] = {
    {"consistent", true, true, Error::No_errors, {}},
    {"not a wire", true, false, Error::Invalid_topology, {"e_wire invalid!\n"}},
    {"other string", false, true, Error::Invalid_topology, {"estr_p_ invalid!\n"}},
    {"both", false, false, Error::Invalid_topology, {"e_wire invalid!\n", "estr_p_ invalid!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    TestScene scene;
    RQTest::TestString* const string = scene.String();
    RQTest::TestString* const other = scene.String();
    TestEdge* const edge = scene.Edge(scene.Vertex(), scene.Vertex(), string);
    // The string's ends stand on their own.
    for (RQ::Vertex* end : {edge->Inquire_StartVertex(), edge->Inquire_EndVertex()})
      ASSERT_EQ(end->Assign_IndependentBoundary(false), Error::No_errors);
    RQTest::RecordingErrorHandler log;
    // The check goes on after a fault. In the case "both" it logs the wire first and the string
    // second, and answers a single code for the two.
    EXPECT_EQ(edge->Test_Check(c.givenOwnString ? string : other, c.wire), c.code);
    EXPECT_EQ(log.Texts("error"), c.errors);
  }
  // A lamina edge outside any string: its owner is the sheet, the computation asks for a
  // string.
  TestScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet();
  RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
  RQTest::Fan const fan(scene, sheets);
  RQTest::RecordingErrorHandler log;
  // No string and no wire is what holds for this rim edge, so those comparisons pass and the owner
  // is what is left to object to.
  EXPECT_EQ(fan.rimEdges[0]->Test_Check(nullptr, false), Error::Invalid_owningtopology);
  std::vector<std::string> const errors = log.Texts("error");
  ASSERT_FALSE(errors.empty());
  // Only the last message is compared, since the owner computation may log its own complaint
  // before it.
  EXPECT_EQ(errors.back(), "Test Edge owner not correct (computed = String/actual = Sheet)!!\n");
  // The spokes are interior to the sheet and pass.
  log.Forget();
  // Passing the same arguments as for the rim edge shows that the failure above came from the
  // owner and not from the missing string.
  EXPECT_EQ(fan.spokes[0]->Test_Check(nullptr, false), Error::No_errors);
}

TEST(Edge, IntegrityCheckNamesAMissingEndAndCoedgesOfAnotherModel)
{
  enum class Fault
  {
    NoStart,
    NoEnd,
    CoedgeOfAnotherModel,
  };
  struct Case
  {
    char const* what;
    Fault fault;
    std::vector<std::string> errors;
  };
  Case const cases[] = {
    {"start taken away", Fault::NoStart, {"ev_start_p_ NULL!\n"}},
    {"end taken away", Fault::NoEnd, {"ev_end_p_ NULL!\n"}},
    {"coedge in a face of another model", Fault::CoedgeOfAnotherModel, {"Edge owned by multiple Models!!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    // `scene` goes first: its loops leave before the other model's face.
    TestScene other;
    // Locals are destroyed in the reverse order of their declaration, so these two declarations
    // must not be swapped.
    TestScene scene;
    TestEdge* const edge = scene.Edge(scene.Vertex(), scene.Vertex());
    // The ends stand on their own, so that their own checks pass.
    for (RQ::Vertex* end : {edge->Inquire_StartVertex(), edge->Inquire_EndVertex()})
      ASSERT_EQ(end->Assign_IndependentBoundary(false), Error::No_errors);
    // An edge that loses one of its ends keeps its wire, so the check is told to expect one. The
    // case with coedges clears this flag.
    bool wire = true;
    // The first branch uses the edge once in each model, with opposite senses. The other one takes
    // a single end out of its vertex, with true for the start and false for the end. The answer
    // there is not null because this was the vertex's only edge.
    if (c.fault == Fault::CoedgeOfAnotherModel)
    {
      scene.Loop(scene.Face(scene.Sheet()), {{edge, 0}});
      scene.Loop(other.Face(other.Sheet()), {{edge, 1}});
      wire = false;
    }
    else
      EXPECT_NE(edge->Test_RemoveFromVertex(c.fault == Fault::NoStart), nullptr);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(edge->Test_Check(nullptr, wire), Error::Invalid_topology);
    EXPECT_EQ(log.Texts("error"), c.errors);
  }
}

TEST(Edge, RecordsOfVerticesEdgesAndCoedgesReadBack)
{
  varntest::ScratchFolder const folder("rq_topology_edge");
  for (bool ascii : {true, false})
  {
    SCOPED_TRACE(ascii ? "XML" : "binary");
    TestScene scene;
    RQTest::TestString* const string = scene.String();
    TestVertex* const a = scene.Vertex();
    TestVertex* const b = scene.Vertex();
    TestVertex* const c = scene.Vertex();
    TestEdge* const held = scene.Edge(a, b, string);
    TestEdge* const wire = scene.Edge(b, c);
    ASSERT_EQ(a->Assign_IndependentBoundary(false), Error::No_errors);
    // The loop runs along held and back again, so one edge gives two coedges that are each other's
    // neighbour both in the loop and around the edge.
    RQTest::TestLoop* const loop = scene.Loop(scene.Face(scene.Sheet()), {{held, 0}, {held, 1}});
    RQ::Coedge* const along = held->Inquire_FirstCoedge();
    RQ::Coedge* const against = along->Inquire_NextAroundEdge();
    // Owners: independent, string, model.
    ASSERT_EQ(b->Test_OwnerClass(), RQ::String::Static_ClassID());
    ASSERT_EQ(c->Test_OwnerClass(), RQ::Model::Static_ClassID());

    // The model's record names the others, in this order.
    std::vector<RQ::Entity*> const order{string, a, b, c, held, wire, along, against, loop};
    for (RQ::Entity* entity : order)
      scene.model->testSupport.Append(entity);
    // Only the model is passed to the writer; the others get into the file because the model names
    // them. That is also why one entity is expected in the result.
    RQ::EntityList<RQ::Entity> written;
    written.Append(scene.model);
    std::string const path = folder.file(ascii ? "edges.xml" : "edges.bin");
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, ascii), RQ::Error::No_errors);
    // The list served the writing alone and is emptied before the scene is torn down.
    scene.model->testSupport.Clear();

    RQTest::RecordingErrorHandler log;
    RQTest::FileStream in(path, ascii, false);
    RQTest::TopologyFileReader reader(in.Get());
    RQ::EntityList<RQ::Entity> result;
    ASSERT_EQ(reader.ReadDataStream(&result), RQ::Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
    ASSERT_EQ(result.Size(), 1);
    auto* const rModel = static_cast<RQTest::TestModel*>(RQ::Model::Downcast(result[0]));
    ASSERT_NE(rModel, nullptr);
    ASSERT_EQ(rModel->testSupport.Size(), static_cast<int>(order.size()));
    std::vector<RQ::Entity*> read{rModel};
    for (int i = 0; i < rModel->testSupport.Size(); i++)
    {
      ASSERT_NE(rModel->testSupport[i], nullptr) << i;
      EXPECT_EQ(rModel->testSupport[i]->Inquire_ClassID(), order[i]->Inquire_ClassID()) << i;
      // The reader must create new entities and not hand back those of the scene, which are still
      // alive here.
      EXPECT_NE(rModel->testSupport[i], order[i]);
      read.push_back(rModel->testSupport[i]);
    }
    rModel->testSupport.Clear();
    // The casts depend on the order of the list above, whose class IDs were compared one by one in
    // the loop.
    auto* const rString = static_cast<RQTest::TestString*>(read[1]);
    TestVertex* const rVertex[3] = {static_cast<TestVertex*>(read[2]), static_cast<TestVertex*>(read[3]),
                                   static_cast<TestVertex*>(read[4])};
    auto* const rHeld = static_cast<TestEdge*>(read[5]);
    auto* const rWire = static_cast<TestEdge*>(read[6]);
    auto* const rAlong = static_cast<RQTest::TestCoedge*>(read[7]);
    auto* const rAgainst = static_cast<RQTest::TestCoedge*>(read[8]);

    // Vertices: the owner's class; the rings wait for the model's relinking.
    RQ::ClassID const owners[3] = {RQ::Vertex::Static_ClassID(), RQ::String::Static_ClassID(),
                                   RQ::Model::Static_ClassID()};
    for (int i = 0; i < 3; i++)
    {
      EXPECT_EQ(rVertex[i]->Test_OwnerClass(), owners[i]) << i;
      EXPECT_EQ(rVertex[i]->Test_Slot(), nullptr);
      EXPECT_EQ(rVertex[i]->Test_SingularLoopSlot(), nullptr);
    }
    // Edges: first coedge (or wire), ends and string; no ring links.
    EXPECT_EQ(rHeld->Test_Slot(), rAlong);
    EXPECT_EQ(rHeld->Inquire_StartVertex(), rVertex[0]);
    EXPECT_EQ(rHeld->Inquire_EndVertex(), rVertex[1]);
    EXPECT_EQ(rHeld->Inquire_String(), rString);
    // Neighbour links around the vertices and in the string are not restored by reading alone, so
    // they are null even for held, which does know its string.
    for (TestEdge* e : {rHeld, rWire})
    {
      EXPECT_EQ(e->Test_StartNext(), nullptr);
      EXPECT_EQ(e->Test_EndPrev(), nullptr);
      EXPECT_EQ(e->Test_StringNext(), nullptr);
      EXPECT_EQ(e->Test_StringPrev(), nullptr);
    }
    EXPECT_EQ(rWire->Inquire_StartVertex(), rVertex[1]);
    EXPECT_EQ(rWire->Inquire_EndVertex(), rVertex[2]);
    EXPECT_EQ(rWire->Inquire_String(), nullptr);
    // A fatal check, because the slot is cast to a wire on the next line and would hold a coedge
    // otherwise.
    ASSERT_TRUE(rWire->Test_Wire());
    RQ::Wire* const rWireWire = static_cast<RQ::Wire*>(rWire->Test_Slot());
    EXPECT_EQ(rWireWire->Inquire_Entity(), rWire);
    EXPECT_EQ(rWireWire->Inquire_Holder(), read[0]);
    // Coedges: loop, next in loop, next around the edge, edge and sense.
    EXPECT_EQ(rAlong->Inquire_Loop(), read[9]);
    EXPECT_EQ(rAlong->Inquire_NextInLoop(), rAgainst);
    EXPECT_EQ(rAlong->Inquire_NextAroundEdge(), rAgainst);
    EXPECT_EQ(rAlong->Inquire_Edge(), rHeld);
    EXPECT_EQ(rAlong->Inquire_Orientation(), 0);
    EXPECT_EQ(rAgainst->Inquire_NextInLoop(), rAlong);
    EXPECT_EQ(rAgainst->Inquire_NextAroundEdge(), rAlong);
    EXPECT_EQ(rAgainst->Inquire_Orientation(), 1);
    // The next links come back from the record, but the previous one stays null at this stage,
    // although the loop has just two coedges.
    EXPECT_EQ(rAgainst->Test_PrevInLoop(), nullptr);

    // Every vertex has edges: the wire edge's wire is the only wire read.
    EXPECT_EQ(rModel->Test_FirstWireVertex(), nullptr);
    EXPECT_EQ(rModel->Test_FirstWireEdge(), rWireWire);
    // The model lets go of its wires before the entities are deleted one by one. The wire was not
    // in the list the model named, so it is added by hand. The scene did not make any of these, so
    // the test has to delete them.
    rModel->Test_Forget();
    read.push_back(rWireWire);
    for (RQ::Entity* entity : read)
      entity->Delete();
  }
}

TEST(Edge, FacesAndSheetsAroundComeOnceInFirstSeenOrder)
{
  TestScene scene;
  RQTest::TestSheet* const front = scene.Sheet();
  RQTest::TestSheet* const other = scene.Sheet();
  RQ::Sheet* const sheets[3] = {front, other, front};
  RQTest::Fan const fan(scene, sheets);
  // spokes[1] is used by face 0 first (its first coedge), then by face 1.
  RQ::EntityList<RQ::Face> faces;
  // A list without a count asks for the faces themselves, in the order in which the edge's coedges
  // lead to them.
  fan.spokes[1]->Inquire_Faces(&faces, nullptr);
  ASSERT_EQ(faces.Size(), 2);
  EXPECT_EQ(faces[0], fan.faces[0]);
  EXPECT_EQ(faces[1], fan.faces[1]);
  RQ::EntityList<RQ::Sheet> found;
  fan.spokes[1]->Inquire_Sheets(&found, nullptr);
  ASSERT_EQ(found.Size(), 2);
  EXPECT_EQ(found[0], front);
  EXPECT_EQ(found[1], other);
  // The hub meets all three faces and two sheets, each once.
  int count = 0;
  fan.hub->Inquire_Faces(nullptr, &count);
  EXPECT_EQ(count, 3);
  // The faces lead to front, other and front again, which gives two sheets. The list still held
  // two entries from the spoke, so its size shows that the call does not append to them.
  fan.hub->Inquire_Sheets(&found, nullptr);
  ASSERT_EQ(found.Size(), 2);
  EXPECT_EQ(found[0], front);
  EXPECT_EQ(found[1], other);
  // A wire edge has none; counting leaves the list alone.
  TestEdge* const wire = scene.Edge(scene.Vertex(), scene.Vertex());
  wire->Inquire_Sheets(&found, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(found.Size(), 2);
  // The list still holds two faces from above; size 0 shows that a query without a count empties
  // it even when nothing is found.
  wire->Inquire_Faces(&faces, nullptr);
  EXPECT_EQ(faces.Size(), 0);
}

TEST(Edge, SupportScansNameNeighboursByRelation)
{
  using Scanner = RQ::EntitySupportScanner;
  TestScene scene;
  RQTest::TestString* const string = scene.String();
  TestVertex* const a = scene.Vertex();
  TestVertex* const b = scene.Vertex();
  TestEdge* const held = scene.Edge(a, b, string);
  TestEdge* const wire = scene.Edge(b, scene.Vertex());
  // A single use turns held from a wire edge into a lamina edge, so its scan meets a coedge where
  // the scan of wire meets the model.
  RQTest::TestLoop* const loop = scene.Loop(scene.Face(scene.Sheet()), {{held, 0}});
  RQ::Coedge* const coedge = held->Inquire_FirstCoedge();
  struct Case
  {
    char const* what;
    RQ::Entity const* entity;
    Scanner::RelationType type;
    std::vector<RQ::Entity*> expected;
  };
  // Parents are what an entity rests on: an edge has its vertices, a coedge its edge, a vertex
  // nothing. Children are what uses or holds it. The lists are compared in order, so the coedge
  // must come before the string.
  Case const cases[] = {
    {"edge parents", held, Scanner::Relation_Parents, {a, b}},
    {"edge children", held, Scanner::Relation_Child, {coedge, string}},
    {"wire edge children", wire, Scanner::Relation_Child, {scene.model}},
    {"coedge children", coedge, Scanner::Relation_Child, {loop}},
    {"coedge parents", coedge, Scanner::Relation_Parents, {held}},
    {"vertex parents", a, Scanner::Relation_Parents, {}},
    // a computes its owner as the string's end but still stores the string's class.
    {"vertex children", a, Scanner::Relation_Child, {string, held}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQ::EntityList<RQ::Entity> support;
    EXPECT_EQ(Scanner::Entity_Inquire_ImmediateSupportEntities(c.entity, c.type, support), Error::No_errors);
    std::vector<RQ::Entity*> found;
    for (int i = 0; i < support.Size(); i++)
      found.push_back(support[i]);
    EXPECT_EQ(found, c.expected);
  }
}

TEST(Edge, StringOwnerOverASheetReportsTheFaceBendingAngles)
{
  struct Case
  {
    char const* what;
    Error angleStatus;
    Error code;
    std::vector<std::string> infos;
  };
  // This line is expected in both cases and for the seam below: the check sees the sheet as the
  // right owner while the string actually holds the edge.
  std::string const owner = "Test Edge owner different from computed value (computed = Sheet/actual = String)!!\n";
  // A string inside a sheet is accepted when the bending angle can be found; the check then passes
  // and reports the angle. If the angle query fails, the same first line is logged, but the check
  // answers Invalid_topology.
  Case const cases[] = {
    {"angles", Error::No_errors, Error::No_errors,
     {owner, std::string("     - Bending angle between adjacent Faces = ") +
               RQ::Interval(10.0, 20.0).ToCharString().ConstData() + "\n"}},
    {"no angles", Error::Invalid_entity, Error::Invalid_topology, {owner}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    TestScene scene;
    RQTest::TestSheet* const sheet = scene.Sheet();
    RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
    RQTest::Fan const fan(scene, sheets);
    RQTest::TestString* const string = scene.String();
    TestEdge* const spoke = fan.spokes[0];
    // Puts an edge from the inside of the sheet into a string, which creates the difference
    // between the computed and the actual owner.
    spoke->Test_AssignOwner(string);
    // The ends are computed again after the edge has changed its owner, so that the vertices agree
    // with the string and do not add messages of their own.
    for (RQ::Vertex* end : {spoke->Inquire_StartVertex(), spoke->Inquire_EndVertex()})
      ASSERT_EQ(RQ::TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(end, true, false),
                Error::No_errors);
    auto* const first = static_cast<RQTest::TestCoedge*>(spoke->Inquire_FirstCoedge());
    // The angle is set on the first coedge, which is the one the check asks.
    first->bendingAngles = RQ::Interval(10.0, 20.0);
    first->bendingStatus = c.angleStatus;
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(spoke->Test_Check(string, false), c.code);
    EXPECT_EQ(log.Texts("info"), c.infos);
    // Even the failing case logs nothing as an error: the difference is reported as information
    // and the returned code carries the verdict.
    EXPECT_TRUE(log.Texts("error").empty());
  }
  // A string edge used twice by one face: its radial neighbour is in the same face.
  TestScene scene;
  RQTest::TestString* const string = scene.String();
  TestEdge* const seam = scene.Edge(scene.Vertex(), scene.Vertex(), string);
  scene.Loop(scene.Face(scene.Sheet()), {{seam, 0}, {seam, 1}});
  for (RQ::Vertex* end : {seam->Inquire_StartVertex(), seam->Inquire_EndVertex()})
    ASSERT_EQ(RQ::TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(end, true, false), Error::No_errors);
  // Both coedges of the seam lie in one face, so the message gets the addition about a single
  // closed face. The interval differs from the one above, which ties the text to this coedge.
  static_cast<RQTest::TestCoedge*>(seam->Inquire_FirstCoedge())->bendingAngles = RQ::Interval(0.0, 180.0);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(seam->Test_Check(string, false), Error::No_errors);
  EXPECT_EQ(log.Texts("info"), (std::vector<std::string>{owner, std::string("     - Bending angle between adjacent "
                                                                            "Faces (single closed Face) = ") +
                                                                  RQ::Interval(0.0, 180.0).ToCharString().ConstData() +
                                                                  "\n"}));
}

TEST(Edge, SortedNeighboursFollowTheString)
{
  // a -e1-> b -e2-> c <-e3- d: the last edge runs against the others.
  TestScene scene;
  RQTest::TestString* const string = scene.String();
  TestVertex* const a = scene.Vertex();
  TestVertex* const b = scene.Vertex();
  TestVertex* const c = scene.Vertex();
  TestVertex* const d = scene.Vertex();
  TestEdge* const e1 = scene.Edge(a, b, string);
  TestEdge* const e2 = scene.Edge(b, c, string);
  TestEdge* const e3 = scene.Edge(d, c, string);
  for (TestVertex* end : {a, d})
    ASSERT_EQ(end->Assign_IndependentBoundary(false), Error::No_errors);
  struct Case
  {
    char const* what;
    RQ::Edge* answer;
    RQ::Edge* expected;
  };
  // Must be declared before the table: the queries run while the table is being filled, and their
  // messages would not be recorded otherwise.
  RQTest::RecordingErrorHandler log;
  // e1 and e2 meet at b, one with its end and the other with its start, so each leads to the
  // other. a and d are independent and stop the search. As e3 runs from d to c, going back from
  // its start reaches d and not c.
  Case const cases[] = {
    {"next of the first", e1->Inquire_NextSortedInString(), e2},
    {"previous of the second", e2->Inquire_PrevSortedInString(), e1},
    {"previous at the independent start", e1->Inquire_PrevSortedInString(), nullptr},
    {"previous at the independent end", e3->Inquire_PrevSortedInString(), nullptr},
  };
  for (Case const& k : cases)
  {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(k.answer, k.expected);
  }
  // Reaching an independent end is a regular null answer and must not be logged, unlike the null
  // answer at c below.
  EXPECT_TRUE(log.Messages().empty());
  // The ends meet at c with equal flags.
  EXPECT_EQ(e2->Inquire_NextSortedInString(), nullptr);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  Edge::Inquire_NextSortedInString:  Expected 2 "
                                                         "Edges in String interior with opposing orientations relative "
                                                         "to Vertex!\n"});
  // A closed edge alone in its string continues into itself.
  TestVertex* const v = scene.Vertex();
  TestEdge* const closed = scene.Edge(v, v, scene.String());
  EXPECT_EQ(closed->Inquire_NextSortedInString(), closed);
  EXPECT_EQ(closed->Inquire_PrevSortedInString(), closed);
}

TEST(Edge, SortedNeighboursLogTheFaultAndAnswerNull)
{
  struct Case
  {
    char const* what;
    bool next;
    std::string text;
  };
  // The texts for next and previous are listed separately because they differ: for three edges,
  // only the next query adds the position of the joint.
  Case const cases[] = {
    {"no string, next", true, "Edge::Inquire_NextSortedInString:  Edge does not belong to a String!\n"},
    {"no string, previous", false, "Edge::Inquire_PrevSortedInString:  Edge does not belong to a String!\n"},
    {"three edges, next", true,
     "INTERNAL ERROR:  Edge::Inquire_NextSortedInString:  Expected 2 Edges in String interior - found 3 at "
     "(1.000000, 2.000000, 3.000000)!\n"},
    {"three edges, previous", false,
     "INTERNAL ERROR:  Edge::Inquire_PrevSortedInString:  Expected 2 Edges in String interior - found 3!\n"},
    {"two strings, next", true,
     "INTERNAL ERROR:  Edge::Inquire_NextSortedInString:  Edge not in same String but joining Vertex not marked as "
     "Model boundary!\n"},
    {"two strings, previous", false,
     "INTERNAL ERROR:  Edge::Inquire_PrevSortedInString:  Edge not in same String but joining Vertex not marked as "
     "Model boundary!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    TestScene scene;
    RQTest::TestString* const string = scene.String();
    TestVertex* const joint = scene.Vertex();
    // This point turns up in the expected text as (1.000000, 2.000000, 3.000000).
    joint->point = RQ::Vector3D(1.0, 2.0, 3.0);
    // The wording of the case selects its setup: rfind with position 0 tests whether the text
    // begins with the given words. Renaming a case therefore changes which edges and strings are
    // built.
    std::string const what = c.what;
    bool const bare = what.rfind("no string", 0) == 0;
    bool const three = what.rfind("three", 0) == 0;
    // A second string is made just for the cases with two strings; in the others both edges are
    // meant for the same one.
    RQ::String* const second = what.rfind("two strings", 0) == 0 ? scene.String() : string;
    // The edge asked meets the joint at its end (next) or its start (previous).
    TestEdge* const edge = c.next ? scene.Edge(scene.Vertex(), joint, bare ? nullptr : string)
                                  : scene.Edge(joint, scene.Vertex(), bare ? nullptr : string);
    // The neighbour meets the joint with the opposite end from the edge asked, for example end
    // against start for next. The complaint about equal orientations can't arise, and the fault
    // under test is the one reported.
    if (c.next)
      scene.Edge(joint, scene.Vertex(), second);
    else
      scene.Edge(scene.Vertex(), joint, second);
    // A third edge at the joint raises the number found from 2 to 3.
    if (three)
      scene.Edge(scene.Vertex(), joint, string);
    // Marks the joint as the interior of a string. An independent vertex would end the search with
    // a silent null, as in the test above, and the faults would not be reached.
    joint->Test_AssignOwnerClass(RQ::String::Static_ClassID());
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(c.next ? edge->Inquire_NextSortedInString() : edge->Inquire_PrevSortedInString(), nullptr);
    // The whole list is compared, so the query must log this one error and no second one.
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.text});
  }
}
