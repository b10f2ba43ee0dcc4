// Tests of vertices: creation as a wire vertex, the edge ring and its order, the oriented
// inquiries, the owning topology (computed, conditionally assigned, independent) with its
// events and messages, the topological type and the integrity check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/object/ChangeEvent.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/EventCounter.h"
#include "rq_lite/topology/TopologyTestScene.h"

using RQ::Error;
using RQTest::TestEdge;
using RQTest::TestScene;
using RQTest::TestVertex;

namespace
{

// Copies the list into a vector, so that order and repeated edges can be compared in one
// expectation.
std::vector<RQ::Edge*> Edges(RQ::EntityList<RQ::Edge> const& list)
{
  std::vector<RQ::Edge*> edges;
  for (int i = 0; i < list.Size(); i++)
    edges.push_back(list[i]);
  return edges;
}

// Widens the senses to int, so that expected lists are written, and failures printed, as plain
// numbers. Sense 0 is an edge that starts at the vertex, 1 one that ends there.
std::vector<int> Senses(RQ::Array<unsigned char> const& senses)
{
  std::vector<int> values;
  for (int i = 0; i < senses.Size(); i++)
    values.push_back(senses[i]);
  return values;
}

// Counts the change events that reach the entity.
struct ChangeCounter
{
  explicit ChangeCounter(RQ::Entity* entity) : probe(RQTest::ProbeAttribute::Create(entity))
  {
    // The callback holds the address of this counter, so a copy of it would not go on counting.
    probe->onChange = [this](RQ::ChangeEvent const*) { ++count; };
  }
  RQTest::ProbeAttribute* probe;
  int count = 0;
};

} // namespace

TEST(Vertex, NewVertexIsAWireVertexOfItsModel)
{
  TestScene scene;
  TestVertex* const vertex = scene.Vertex();
  EXPECT_TRUE(vertex->Test_Wire());
  ASSERT_NE(scene.model->Test_FirstWireVertex(), nullptr);
  EXPECT_EQ(scene.model->Test_FirstWireVertex()->Inquire_Entity(), vertex);
  EXPECT_EQ(vertex->Inquire_Model(), scene.model);
  EXPECT_EQ(vertex->Inquire_AnyEdge(), nullptr);
  // The vertex stores only the class of its owner; the owner itself is looked up from that. For a
  // fresh vertex it is the model, whose dimension is 4, above those of a sheet, a string and a
  // vertex.
  EXPECT_EQ(vertex->Test_OwnerClass(), RQ::Model::Static_ClassID());
  EXPECT_EQ(vertex->Inquire_OwningTopology(), scene.model);
  EXPECT_EQ(vertex->Inquire_OwningTopologyDimension(), 4);
  // The output starts with a wrong value, so an inquiry that wrote nothing would fail. The count
  // below starts at -1 for the same reason.
  RQ::Vertex::TopolType type = RQ::Vertex::TopolType_NonManifold;
  EXPECT_EQ(vertex->Inquire_TopologicalType(&type), Error::No_errors);
  EXPECT_EQ(type, RQ::Vertex::TopolType_Wire);
  int count = -1;
  vertex->Inquire_OrientedEdges(nullptr, nullptr, &count);
  EXPECT_EQ(count, 0);
  // The argument says whether the vertex is expected to be a wire vertex, which holds as long as
  // nothing uses it.
  EXPECT_EQ(vertex->Test_Check(true), Error::No_errors);
}

// A closed edge has two ends at the vertex but only one place in its ring. The inquiries make up
// for that by listing it twice, with sense 0 for the start and 1 for the end.
TEST(Vertex, ClosedEdgeIsListedTwiceStartThenEnd)
{
  for (bool inString : {false, true})
  {
    SCOPED_TRACE(inString ? "in a string" : "wire");
    TestScene scene;
    TestVertex* const vertex = scene.Vertex();
    RQ::String* const string = inString ? scene.String() : nullptr;
    TestEdge* const edge = scene.Edge(vertex, vertex, string);
    EXPECT_FALSE(vertex->Test_Wire());
    // Once in the ring, through its start links.
    EXPECT_EQ(vertex->Inquire_AnyEdge(), edge);
    // The start links close the ring on the edge itself and the end links stay null. Linking both
    // ends would put the edge into the ring twice.
    EXPECT_EQ(edge->Test_StartNext(), edge);
    EXPECT_EQ(edge->Test_StartPrev(), edge);
    EXPECT_EQ(edge->Test_EndNext(), nullptr);
    EXPECT_EQ(edge->Test_EndPrev(), nullptr);

    RQ::EntityList<RQ::Edge> edges;
    RQ::Array<unsigned char> senses;
    vertex->Inquire_OrientedEdges(&edges, &senses, nullptr);
    EXPECT_EQ(Edges(edges), (std::vector<RQ::Edge*>{edge, edge}));
    EXPECT_EQ(Senses(senses), (std::vector<int>{0, 1}));
    int count = 0;
    vertex->Inquire_OrientedEdges(&edges, &senses, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(edges.Size(), 2) << "counting leaves the list alone";

    // Only edges that lie in a string count here, so the wire edge gives 0 although the vertex has
    // two edge ends.
    vertex->Inquire_OrientedStringEdges(nullptr, nullptr, &count);
    EXPECT_EQ(count, inString ? 2 : 0);
    RQ::Topology* owner = nullptr;
    EXPECT_EQ(vertex->Test_ComputeOwner(&owner, false), Error::No_errors);
    // Without coedges: the two string-edge ends make the string the owner.
    EXPECT_EQ(owner, inString ? static_cast<RQ::Topology*>(string) : vertex);
    // For the wire edge the computed owner is the vertex itself, yet the stored class is still
    // Model: the computation reports an owner without storing it.
    EXPECT_EQ(vertex->Test_OwnerClass(), inString ? RQ::String::Static_ClassID() : RQ::Model::Static_ClassID());
  }
}

// Three edges go in as e1, e2, e3. The ring is first e1, then e1 e2, and since e3 also goes in
// right behind the entry it ends as e1 e3 e2.
TEST(Vertex, EdgesJoinTheRingAfterItsEntry)
{
  TestScene scene;
  TestVertex* const hub = scene.Vertex();
  TestVertex* const a = scene.Vertex();
  TestVertex* const b = scene.Vertex();
  TestVertex* const c = scene.Vertex();
  TestEdge* const e1 = scene.Edge(hub, a);
  TestEdge* const e2 = scene.Edge(b, hub);
  TestEdge* const e3 = scene.Edge(hub, c);
  RQ::EntityList<RQ::Edge> edges;
  RQ::Array<unsigned char> senses;
  hub->Inquire_OrientedEdges(&edges, &senses, nullptr);
  // The entry stays e1; each later edge goes in right after it.
  EXPECT_EQ(Edges(edges), (std::vector<RQ::Edge*>{e1, e3, e2}));
  EXPECT_EQ(Senses(senses), (std::vector<int>{0, 0, 1}));
  // An edge has one pair of links for each end, and a ring runs through the pair that belongs to
  // its vertex. As e2 ends at the hub, its end links are the ones to read; e1 and e3 start there.
  EXPECT_EQ(e1->Test_StartPrev(), e2);
  EXPECT_EQ(e2->Test_EndPrev(), e3);
  EXPECT_EQ(e3->Test_StartPrev(), e1);
  // A leaf's ring holds its one edge, linked to itself.
  a->Inquire_OrientedEdges(&edges, &senses, nullptr);
  EXPECT_EQ(Edges(edges), std::vector<RQ::Edge*>{e1});
  EXPECT_EQ(Senses(senses), std::vector<int>{1});
  // The same edge sits in two rings at once: its end links serve this leaf while its start links
  // serve the hub.
  EXPECT_EQ(e1->Test_EndNext(), e1);
}

// Both directions follow one pattern: the first call changes the owner and sends one change event,
// while a repeat returns no error, logs a warning and sends nothing.
TEST(Vertex, IndependentBoundaryIsAnnouncedOnceAndARepeatOnlyWarns)
{
  TestScene scene;
  TestVertex* const vertex = scene.Vertex();
  ChangeCounter changes(vertex);
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(vertex->Assign_IndependentBoundary(false), Error::No_errors);
  EXPECT_TRUE(vertex->Inquire_IndependentBoundary());
  EXPECT_TRUE(vertex->Inquire_SheetBoundary());
  EXPECT_EQ(vertex->Inquire_OwningTopology(), vertex);
  EXPECT_EQ(vertex->Inquire_OwningTopologyDimension(), 0);
  EXPECT_EQ(changes.count, 1);
  EXPECT_TRUE(log.Texts("warning").empty());

  EXPECT_EQ(vertex->Assign_IndependentBoundary(true), Error::No_errors);
  EXPECT_EQ(changes.count, 1);
  // The message contains the vertex's address, so the expected text has to be built at run time.
  std::string const expected = RQ::CharString::Sprintf(
    "Vertex::Assign_IndependentBoundary:  Test Vertex %p already has owning Topology of Vertex - skipping!\n",
    static_cast<void*>(vertex)).ConstData();
  EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{expected});

  // Back to the computed owner (the model), announced as well.
  EXPECT_EQ(vertex->Unassign_IndependentBoundary(), Error::No_errors);
  EXPECT_EQ(vertex->Test_OwnerClass(), RQ::Model::Static_ClassID());
  EXPECT_EQ(changes.count, 2);
  // The earlier warning is cleared, so that the comparison below sees only what the second
  // unassignment logs.
  log.Forget();
  EXPECT_EQ(vertex->Unassign_IndependentBoundary(), Error::No_errors);
  EXPECT_EQ(changes.count, 2);
  std::string const skipped = RQ::CharString::Sprintf(
    "Vertex::Unassign_IndependentBoundary:  Test Vertex %p has owning Topology of Model - skipping!\n",
    static_cast<void*>(vertex)).ConstData();
  EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{skipped});
}

// Cutting the open path a-m-b at m leaves two strings and sends one split event. The closed path
// a-m-b-a cut at m is still a single path, now starting and ending at m, so its string gets a
// change event instead.
TEST(Vertex, IndependentBoundaryCutsTheStringThroughTheVertex)
{
  struct Case
  {
    char const* name;
    bool closed;
    int strings;  // in the model afterwards
    // Events of the string through the vertex.
    int stringChanges;
    int stringSplits;
  };
  Case const cases[] = {
    {"open string: cut in two", false, 2, 0, 1},
    // A closed string cut once stays whole and is told that it now has an end.
    {"closed string: stays whole", true, 1, 1, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    RQ::String* const string = scene.String();
    TestVertex* const a = scene.Vertex();
    TestVertex* const m = scene.Vertex();
    TestVertex* const b = scene.Vertex();
    RQ::Edge* const first = scene.Edge(a, m, string);
    RQ::Edge* const second = scene.Edge(m, b, string);
    if (c.closed)
      scene.Edge(b, a, string);
    else
    {
      // The end vertices are made independent before the counters are attached, so none of their
      // events are counted.
      ASSERT_EQ(a->Assign_IndependentBoundary(false), Error::No_errors);
      ASSERT_EQ(b->Assign_IndependentBoundary(false), Error::No_errors);
    }
    // The cut needs m to lie inside the string at the start.
    ASSERT_EQ(m->Test_OwnerClass(), RQ::String::Static_ClassID());
    ChangeCounter vertexChanges(m);
    RQTest::EventCounter stringEvents(string);
    EXPECT_EQ(m->Assign_IndependentBoundary(true), Error::No_errors);
    EXPECT_TRUE(m->Inquire_IndependentBoundary());
    EXPECT_EQ(vertexChanges.count, 1);
    EXPECT_EQ(stringEvents.changes, c.stringChanges);
    EXPECT_EQ(stringEvents.splits, c.stringSplits);
    int strings = 0;
    scene.model->Inquire_Strings(nullptr, &strings);
    EXPECT_EQ(strings, c.strings);
    // The two edges at m still share a string just when the string was closed.
    EXPECT_EQ(first->Inquire_String() == second->Inquire_String(), c.closed);
    // Each string-edge end at m contributes one entry. A closed string therefore appears twice,
    // and an open one has become two different strings.
    RQ::EntityList<RQ::String> at;
    m->Inquire_OrientedStrings(&at, nullptr, nullptr);
    ASSERT_EQ(at.Size(), 2);
    EXPECT_EQ(at[0] == at[1], c.closed);
  }
}

TEST(Vertex, ConditionalAssignmentKeepsTheLowestOwner)
{
  struct Case
  {
    char const* what;
    RQ::ClassID stored;
    // The number is an index into the offers below and equals the dimension of the entity offered.
    int offered; // 0 the vertex itself, 1 a string, 2 a sheet, 4 the model
    RQ::ClassID expected;
  };
  RQ::ClassID const V = RQ::Vertex::Static_ClassID();
  RQ::ClassID const S = RQ::String::Static_ClassID();
  RQ::ClassID const Sh = RQ::Sheet::Static_ClassID();
  RQ::ClassID const M = RQ::Model::Static_ClassID();
  // An offer is taken only if its dimension is lower than that of the stored owner. A stored sheet
  // (2) gives way to a string (1), but a stored string (1) stays when a sheet (2) is offered.
  Case const cases[] = {
    {"model takes anything", M, 2, Sh},
    {"sheet takes a string", Sh, 1, S},
    {"string keeps over a sheet", S, 2, S},
    {"independent keeps over a string", V, 1, V},
    {"independent takes the vertex", V, 0, V},
    {"string takes the vertex", S, 0, V},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    TestScene scene;
    TestVertex* const vertex = scene.Vertex();
    // The null at index 3 is filler that no row picks; it keeps the model at index 4, its
    // dimension.
    RQ::Topology* const offers[] = {vertex, scene.String(), scene.Sheet(), nullptr, scene.model};
    // The stored class is set directly, so a row needs no real string or sheet through the vertex.
    vertex->Test_AssignOwnerClass(c.stored);
    EXPECT_EQ(static_cast<RQ::Vertex*>(vertex)->Inquire_OwningTopologyDimension(),
              RQ::TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(c.stored));
    EXPECT_EQ(vertex->Test_ConditionallyAssignOwner(offers[c.offered]), Error::No_errors);
    EXPECT_EQ(vertex->Test_OwnerClass(), c.expected);
  }
}

TEST(Vertex, InsideAClosedFanIsManifoldAndOwnedByItsSheet)
{
  TestScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet();
  RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
  RQTest::Fan const fan(scene, sheets);
  RQ::Vertex::TopolType type = RQ::Vertex::TopolType_Wire;
  EXPECT_EQ(fan.hub->Inquire_TopologicalType(&type), Error::No_errors);
  EXPECT_EQ(type, RQ::Vertex::TopolType_Manifold);
  // A rim vertex lies on the open side of the fan.
  EXPECT_EQ(fan.rim[0]->Inquire_TopologicalType(&type), Error::No_errors);
  EXPECT_EQ(type, RQ::Vertex::TopolType_Lamina);

  int count = 0;
  fan.hub->Inquire_Coedges(nullptr, &count);
  // Six coedges touch the hub, two in each of the three loops. Only those that start there are
  // listed: in loop i that is spoke i used with sense 0, while the next spoke, used with sense 1,
  // ends at the hub.
  EXPECT_EQ(count, 3);
  RQ::Coedge* const any = fan.hub->Inquire_AnyCoedge();
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->Inquire_StartVertex(), fan.hub);

  struct Case
  {
    bool candidate;
    bool interior;
    bool sheetOwns;
  };
  // The sheet owns the hub when either the vertex's own interior answer or the flag passed to the
  // computation is true. With both false the hub owns itself, although its surroundings are the
  // same.
  for (Case const c : {Case{true, false, true}, Case{false, true, true}, Case{false, false, false}})
  {
    SCOPED_TRACE(testing::Message() << "candidate " << c.candidate << ", interior " << c.interior);
    // The test vertex answers the interior question with this field, so the rows can vary it
    // without changing the geometry.
    fan.hub->interiorCandidate = c.candidate;
    RQ::Topology* owner = nullptr;
    EXPECT_EQ(fan.hub->Test_ComputeOwner(&owner, c.interior), Error::No_errors);
    EXPECT_EQ(owner, c.sheetOwns ? static_cast<RQ::Topology*>(sheet) : fan.hub);
  }
}

// A string edge in the fan: the pair of string edges is found along the sheet boundary,
// across the interior edges between them.
TEST(Vertex, OnAStringThroughAFanItsStringOwnsIt)
{
  struct Case
  {
    char const* what;
    bool oneString;
    bool candidate;
    bool stringOwns;
  };
  Case const cases[] = {
    {"rim in one string", true, true, true},
    {"rim in one string, no interior candidate", true, false, false},
    {"rim edges in two strings", false, true, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    TestScene scene;
    RQTest::TestSheet* const sheet = scene.Sheet();
    RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
    RQ::String* const string = scene.String();
    // All three rim edges go into the string, which closes around the fan. At rim[1] the edges
    // a->b and b->c are the string edges, with an interior spoke between them.
    RQTest::Fan const fan(scene, sheets, string);
    if (!c.oneString)
      fan.rimEdges[1]->Test_AssignOwner(scene.String());
    fan.rim[1]->interiorCandidate = c.candidate;
    RQ::Topology* owner = nullptr;
    // The interior flag is false, so the vertex's own answer decides: in the second row the single
    // string is not enough and the vertex keeps itself.
    EXPECT_EQ(fan.rim[1]->Test_ComputeOwner(&owner, false), Error::No_errors);
    EXPECT_EQ(owner, c.stringOwns ? static_cast<RQ::Topology*>(string) : fan.rim[1]);
  }
  // A single string spoke ends at the hub: the hub is a string end and owns itself.
  TestScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet();
  RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
  RQTest::Fan const fan(scene, sheets);
  fan.spokes[0]->Test_AssignOwner(scene.String());
  RQ::Topology* owner = nullptr;
  EXPECT_EQ(fan.hub->Test_ComputeOwner(&owner, false), Error::No_errors);
  EXPECT_EQ(owner, fan.hub);
}

TEST(Vertex, WhereStringsMeetOrBranchTheVertexOwnsItself)
{
  struct Case
  {
    char const* what;
    int edges;         // string edges at the vertex
    bool sameString;   // all in one string
  };
  Case const cases[] = {{"two strings meet", 2, false}, {"three edges of one string", 3, true}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    TestScene scene;
    TestVertex* const vertex = scene.Vertex();
    RQ::String* const first = scene.String();
    for (int i = 0; i < c.edges; i++)
      scene.Edge(vertex, scene.Vertex(), c.sameString || i == 0 ? first : scene.String());
    RQ::Topology* owner = nullptr;
    // The interior flag is true here and still does not help: a vertex where strings meet or
    // branch is never handed to a string or sheet in these rows.
    EXPECT_EQ(vertex->Test_ComputeOwner(&owner, true), Error::No_errors);
    EXPECT_EQ(owner, vertex);
  }
  // A vertex inside one string (one edge in, one out) belongs to it.
  TestScene scene;
  RQ::String* const string = scene.String();
  TestVertex* const a = scene.Vertex();
  TestVertex* const middle = scene.Vertex();
  scene.Edge(a, middle, string);
  scene.Edge(middle, scene.Vertex(), string);
  RQ::Topology* owner = nullptr;
  EXPECT_EQ(middle->Test_ComputeOwner(&owner, true), Error::No_errors);
  EXPECT_EQ(owner, string);
  // The class was stored while the edges were being made, so it already agrees with the computed
  // owner, and the integrity check below passes without an assignment.
  EXPECT_EQ(middle->Test_OwnerClass(), RQ::String::Static_ClassID());
  EXPECT_EQ(middle->Test_Check(false), Error::No_errors);
  EXPECT_EQ(middle->Inquire_OwningTopology(), string);
  // Each string-edge end names the string.
  RQ::EntityList<RQ::String> strings;
  RQ::Array<unsigned char> senses;
  middle->Inquire_OrientedStrings(&strings, &senses, nullptr);
  ASSERT_EQ(strings.Size(), 2);
  EXPECT_EQ(strings[0], string);
  EXPECT_EQ(strings[1], string);
  // One edge ends at the middle vertex and the other starts there, so the two entries carry
  // opposite senses.
  EXPECT_NE(senses[0], senses[1]);
}

TEST(Vertex, SingularLoopsFormARingAndSetTheType)
{
  TestScene scene;
  TestVertex* const vertex = scene.Vertex();
  RQTest::TestFace* const face = scene.Face(scene.Sheet());
  // The vertex leaves the wire ring before its first use, as the loop operations do.
  RQ::Wire* const wire = static_cast<RQ::Wire*>(vertex->Test_Slot());
  ASSERT_TRUE(RQTest::WireRing::Low_Ring_Remove(scene.model->Test_WireVertexHead(), wire, vertex->Test_WireSlot()));
  RQTest::TestLoop* const first = scene.EmptyLoop(face);
  ASSERT_TRUE(vertex->Test_AddSingularLoop(first));
  EXPECT_TRUE(first->Inquire_Singular());
  // The wire that tied the vertex to its model is gone and it has no edges, so the model has to be
  // found through the loop and its face.
  EXPECT_EQ(vertex->Inquire_Model(), scene.model);
  RQ::Vertex::TopolType type = RQ::Vertex::TopolType_Wire;
  EXPECT_EQ(vertex->Inquire_TopologicalType(&type), Error::No_errors);
  // A single singular loop is a point within one face, so the vertex is manifold and the face's
  // sheet owns it.
  EXPECT_EQ(type, RQ::Vertex::TopolType_Manifold);
  RQ::Topology* owner = nullptr;
  EXPECT_EQ(vertex->Test_ComputeOwner(&owner, false), Error::No_errors);
  EXPECT_EQ(owner, face->Inquire_Sheet());

  RQTest::TestLoop* const second = scene.EmptyLoop(face);
  ASSERT_TRUE(vertex->Test_AddSingularLoop(second));
  RQ::EntityList<RQ::Loop> loops;
  vertex->Inquire_SingularLoops(&loops, nullptr);
  ASSERT_EQ(loops.Size(), 2);
  EXPECT_EQ(loops[0], first);
  EXPECT_EQ(loops[1], second);
  EXPECT_EQ(vertex->Inquire_TopologicalType(&type), Error::No_errors);
  // With a second singular loop two pieces of surface touch only at this vertex. It becomes
  // non-manifold and owns itself, even though both loops lie in the same face.
  EXPECT_EQ(type, RQ::Vertex::TopolType_NonManifold);
  EXPECT_EQ(vertex->Test_ComputeOwner(&owner, false), Error::No_errors);
  EXPECT_EQ(owner, vertex);
}

TEST(Vertex, IntegrityCheckNamesTheFaultAndItsCode)
{
  struct Case
  {
    char const* what;
    // Passed to the check as the expected wire state. The vertex has two edges, so true is the
    // wrong expectation and gives the first fault.
    bool expectWire;
    // Put in place of the class String that the two edges lead to.
    RQ::ClassID stored;
    Error code;
    char const* severity;
    std::vector<std::string> texts;
  };
  // The direction of a difference decides how grave it is. A stored Sheet where String is computed
  // is an error with its own code; a stored Vertex is a legitimate independent boundary, so it is
  // only reported as information and the check passes.
  Case const cases[] = {
    {"consistent", false, RQ::String::Static_ClassID(), Error::No_errors, "error", {}},
    {"wire state", true, RQ::String::Static_ClassID(), Error::Invalid_topology, "error", {"v_wire invalid!\n"}},
    {"owner", false, RQ::Sheet::Static_ClassID(), Error::Invalid_owningtopology, "error",
     {"Test Vertex owner not correct (computed = String/actual = Sheet)!!\n",
      "      - Vertex Point   = (1.500000, -2.000000, 3.000000)"}},
    {"independent", false, RQ::Vertex::Static_ClassID(), Error::No_errors, "info",
     {"Test Vertex owner different from computed value (computed = String/actual = Vertex)!!\n",
      "     - Vertex Point   = (1.500000, -2.000000, 3.000000)",
      "     - Bending angle between adjacent String Edges =  12.500000"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    // The middle vertex of a string of two edges, bent by less than a mesh vertex allows.
    TestScene scene;
    RQ::String* const string = scene.String();
    TestVertex* const vertex = scene.Vertex();
    vertex->point = RQ::Vector3D(1.5, -2.0, 3.0);
    TestEdge* const in = scene.Edge(scene.Vertex(), vertex, string);
    TestEdge* const out = scene.Edge(vertex, scene.Vertex(), string);
    in->bendingAngle = out->bendingAngle = 12.5;
    // Set after the edges, because making them stores String as the owner class and would
    // overwrite the row's value.
    vertex->Test_AssignOwnerClass(c.stored);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(vertex->Test_Check(c.expectWire), c.code);
    std::vector<std::string> const texts = log.Texts(c.severity);
    if (c.texts.empty())
    {
      // The consistent row must log nothing of any severity, not merely no error.
      EXPECT_TRUE(log.Messages().empty());
    }
    else
    {
      EXPECT_EQ(texts, c.texts);
    }
  }
}

TEST(Vertex, IntegrityCheckNamesABadEntryAndUsesOfAnotherModel)
{
  enum class Fault
  {
    EntryOffTheVertex,
    EdgeOfAnotherModel,
    LoopWithoutFace,
  };
  struct Case
  {
    char const* what;
    Fault fault;
    std::vector<std::string> texts;
  };
  Case const cases[] = {
    {"entry edge off the vertex", Fault::EntryOffTheVertex, {"ve_p_ invalid!\n"}},
    {"edge of another model", Fault::EdgeOfAnotherModel, {"Vertex owned by multiple Models!!\n"}},
    {"singular loop without face", Fault::LoopWithoutFace, {"Vertex owned by multiple Models!!\n"}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    // `other` is torn down first: its edge leaves the vertex before the vertex goes.
    TestScene scene;
    TestScene other;
    TestVertex* const vertex = scene.Vertex();
    // The vertex's only edge of its own model at first, and therefore the entry of its ring.
    TestEdge* const entry = scene.Edge(scene.Vertex(), vertex);
    TestEdge* const apart = scene.Edge(scene.Vertex(), scene.Vertex());
    if (c.fault == Fault::EntryOffTheVertex)
      vertex->Test_WireSlot() = apart;
    else if (c.fault == Fault::EdgeOfAnotherModel)
      other.Edge(other.Vertex(), vertex);
    else
      ASSERT_TRUE(vertex->Test_AddSingularLoop(scene.EmptyLoop()));
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(vertex->Test_Check(false), Error::Invalid_topology);
    EXPECT_EQ(log.Texts("error"), c.texts);
    // Counting the messages of all severities rules out further reports beside the expected error.
    EXPECT_EQ(log.Messages().size(), c.texts.size());
    // Put back before the scenes take things apart, since removing edges needs a correct ring
    // entry. In the rows that left the slot alone this changes nothing.
    vertex->Test_WireSlot() = entry;
  }
}

TEST(Vertex, StringBendingAboveTheFamilyLimitIsReportedButPasses)
{
  struct Case
  {
    char const* what;
    bool curved;
    int nonLinear;
    double angle;
    std::vector<std::string> infos;
  };
  // The limit is 5 degrees for a curved vertex and 33 for a mesh vertex, and reaching it is still
  // allowed: 33.0 is silent, 33.5 is reported. A mesh vertex in the middle of an edge is exempt,
  // even at 90.
  Case const cases[] = {
    {"curved at the limit", true, 0, 5.0, {}},
    {"curved above", true, 0, 6.0, {"Excessive Test Vertex bending angle within String =   6.000000"}},
    {"mesh at the limit", false, 0, 33.0, {}},
    {"mesh above", false, 0, 33.5, {"Excessive Test Vertex bending angle within String =  33.500000"}},
    {"mesh mid-edge", false, 1, 90.0, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    TestScene scene;
    RQ::String* const string = scene.String();
    TestVertex* const vertex = scene.Vertex();
    vertex->curved = c.curved;
    vertex->nonLinear = c.nonLinear;
    TestEdge* const in = scene.Edge(scene.Vertex(), vertex, string);
    TestEdge* const out = scene.Edge(vertex, scene.Vertex(), string);
    // Both edges get the angle, so the result does not depend on which of them the check asks.
    in->bendingAngle = out->bendingAngle = c.angle;
    // The angle is only of interest inside a string, so the string has to own the vertex.
    ASSERT_EQ(vertex->Test_OwnerClass(), RQ::String::Static_ClassID());
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(vertex->Test_Check(false), Error::No_errors);
    EXPECT_EQ(log.Texts("info"), c.infos);
    EXPECT_TRUE(log.Texts("error").empty());
  }
  // The angle is asked of the first entry about the second, each with its end at the
  // vertex; a closed edge is both entries and says so.
  TestScene scene;
  RQ::String* const string = scene.String();
  TestVertex* const vertex = scene.Vertex();
  TestEdge* const loop = scene.Edge(vertex, vertex, string);
  // Above the mesh limit of 33, so the check reports it.
  loop->bendingAngle = 40.0;
  ASSERT_EQ(vertex->Test_OwnerClass(), RQ::String::Static_ClassID());
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(vertex->Test_Check(false), Error::No_errors);
  EXPECT_EQ(log.Texts("info"),
            std::vector<std::string>{"Excessive Test Vertex bending angle within String (single closed Edge) =  40.000000"});
  // The edge was asked about itself, once with each end, which is why the two senses must differ.
  EXPECT_EQ(loop->bendingArguments.other, loop);
  EXPECT_NE(loop->bendingArguments.sense, loop->bendingArguments.otherSense);
  // A failing angle computation is the check's result.
  loop->bendingStatus = Error::Invalid_entity;
  EXPECT_EQ(vertex->Test_Check(false), Error::Invalid_entity);
}

TEST(Vertex, MeshOwnerBelowTheNonLinearDimensionFails)
{
  struct Case
  {
    char const* what;
    int nonLinear;
    bool inString;
    Error code;
    std::vector<std::string> errors;
  };
  // The owner's dimension must not be below the vertex's non-linear dimension. A string has 1, so
  // a mid-edge vertex (1) passes and mid-face (2) and mid-cell (3) fail; the model has 4, which is
  // enough for mid-cell.
  Case const cases[] = {
    {"mid-edge in a string", 1, true, Error::No_errors, {}},
    {"mid-face in a string", 2, true, Error::Invalid_owningtopology,
     {"Test Vertex owner dimension lower than non-linear dimension (owner = 1/non-linear = 2)!!",
      "      - Vertex Point   = (0.000000, 4.000000, 0.000000)"}},
    {"mid-cell in a string", 3, true, Error::Invalid_owningtopology,
     {"Test Vertex owner dimension lower than non-linear dimension (owner = 1/non-linear = 3)!!",
      "      - Vertex Point   = (0.000000, 4.000000, 0.000000)"}},
    {"mid-cell of the model", 3, false, Error::No_errors, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    TestScene scene;
    TestVertex* const vertex = scene.Vertex();
    // Set so that the point printed with the error can be told from a default one.
    vertex->point = RQ::Vector3D(0.0, 4.0, 0.0);
    vertex->nonLinear = c.nonLinear;
    // Outside a string the vertex gets no edges and stays a wire vertex, so the expected wire
    // state follows from the row. A wrong expectation would add a fault of its own.
    bool const wire = !c.inString;
    if (c.inString)
    {
      RQ::String* const string = scene.String();
      scene.Edge(scene.Vertex(), vertex, string);
      scene.Edge(vertex, scene.Vertex(), string);
    }
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(vertex->Test_Check(wire), c.code);
    EXPECT_EQ(log.Texts("error"), c.errors);
  }
}
