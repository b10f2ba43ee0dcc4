// Tests of the string operations on strings of wire edges: separation into chains, split,
// the separations at vertices and around edges, merge, reversal and relative orientation,
// the chain step of the check and edge maximisation; and a property test of random
// string-operation sequences on strings along the edges of a cube.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/object/EntityReference.h"
#include "rq/topology/ComplexTopologyInquirer.h"
#include "rq/topology/Sheet.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/CubeTestModel.h"
#include "rq_lite/topology/EventCounter.h"
#include "rq_lite/topology/InquirerTestLists.h"
#include "rq_lite/topology/TopologyTestScene.h"

using RQ::Error;
using RQTest::EventCounter;
using RQTest::TestEdge;
using RQTest::TestScene;
using RQTest::TestString;
using RQTest::TestVertex;

namespace
{

// Edges as (start, end) vertex indices, joining one string in the order given.
using EdgeSpec = std::vector<std::pair<int, int>>;

// A string of the scene made of the edges between `count` new vertices.
struct Strand
{
  // Vertices come first because the edges refer to them by index, so each index in the spec must
  // be below count. Edge i of the spec becomes edges[i], which is what the index lists in the test
  // cases mean.
  Strand(TestScene& scene, int count, EdgeSpec const& spec) : string(scene.String())
  {
    for (int i = 0; i < count; i++)
      vertices.push_back(scene.Vertex());
    for (auto const& e : spec)
      edges.push_back(scene.Edge(vertices[e.first], vertices[e.second], string));
  }
  // Keeps the order of the indices, so comparing the result with a string's edges also compares
  // their order. The indices are not range checked.
  std::vector<RQ::Edge*> Of(std::vector<int> const& indices) const
  {
    std::vector<RQ::Edge*> out;
    for (int i : indices)
      out.push_back(edges[i]);
    return out;
  }
  // The string operations take entity lists by pointer, so callers store the result in a variable
  // before passing it.
  RQ::EntityList<RQ::Edge> List(std::vector<int> const& indices) const { return RQTest::List<RQ::Edge>(Of(indices)); }
  TestString* const string;
  std::vector<TestVertex*> vertices;
  // Held as base pointers so that they compare directly with what the inquiries return.
  std::vector<RQ::Edge*> edges;
};

// Gives the edges in the order the string holds them, which need not be the order along the chain;
// Sorted gives that one.
std::vector<RQ::Edge*> EdgesOf(RQ::String const* string)
{
  RQ::EntityList<RQ::Edge> edges;
  string->Inquire_Edges(&edges, nullptr);
  return RQTest::Vector(edges);
}

// Gives the edges in chain order. For a string that is not one consistently directed chain the
// result can be shorter than EdgesOf: the mixed string further down yields 1 of its 3 edges.
std::vector<RQ::Edge*> Sorted(RQ::String const* string)
{
  RQ::EntityList<RQ::Edge> edges;
  string->Inquire_SortedEdges(&edges, nullptr);
  return RQTest::Vector(edges);
}

// Lets a test see that new strings have joined the model and that absorbed or emptied ones have
// left it.
int StringCount(RQ::Model const* model)
{
  int count = 0;
  model->Inquire_Strings(nullptr, &count);
  return count;
}

// Goes through TestString because that class offers the check to tests. The cast is static, so the
// argument's type is not verified at run time.
Error Check(RQ::String const* string)
{
  return static_cast<TestString const*>(string)->Test_Check(string->Inquire_Model());
}

// Counts the delete events that reach an entity.
struct DeleteCounter
{
  explicit DeleteCounter(RQ::Entity* entity)
  {
    // The callback refers to this very counter, so a copy of the counter would not see later
    // deletions.
    RQTest::ProbeAttribute::Create(entity)->onDelete = [this](RQ::DeleteEvent const*) { ++count; };
  }
  int count = 0;
};

} // namespace

// Each chain that is split off goes to a new string and the original keeps the last one. In the
// branch case edges 0 and 1 each get a new string and edge 2 stays, because no chain may run
// through the vertex where three edges meet.
TEST(StringOperations, SeparateSplitsOffEachChainMetFromTheFirstEdge)
{
  struct Case
  {
    char const* name;
    int vertices;
    EdgeSpec edges;
    std::vector<std::vector<int>> made;  // the edges of each new string, in order
    std::vector<int> kept;               // the edges the string keeps
    std::vector<int> independent;        // vertices that are string ends afterwards
  };
  Case const cases[] = {
    {"no edges", 0, {}, {}, {}, {}},
    {"one edge", 2, {{0, 1}}, {}, {0}, {}},
    {"one chain", 4, {{0, 1}, {1, 2}, {2, 3}}, {}, {0, 1, 2}, {0, 3}},
    // Chain 0 -> 1 -> 2 and chain 3 -> 4, joined interleaved: the chain of the first edge
    // goes, the other one stays.
    {"two disconnected chains", 5, {{0, 1}, {3, 4}, {1, 2}}, {{0, 2}}, {1}, {0, 2, 3, 4}},
    // 0 -> 1 -> 2 and 1 -> 3: the branch vertex ends all three.
    {"a branch", 4, {{0, 1}, {1, 2}, {1, 3}}, {{0}, {1}}, {2}, {0, 1, 2, 3}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    Strand s(scene, c.vertices, c.edges);
    // Attached before the operation so that its events are counted.
    EventCounter events(s.string);
    RQ::EntityList<RQ::String> made;
    ASSERT_EQ(s.string->Op_Separate(&made), Error::No_errors);
    // An assertion, because the loop below uses the case's index on the returned list.
    ASSERT_EQ(made.Size(), static_cast<int>(c.made.size()));
    for (std::size_t i = 0; i < c.made.size(); i++)
    {
      EXPECT_EQ(EdgesOf(made[i]), s.Of(c.made[i])) << i;
      EXPECT_EQ(Check(made[i]), Error::No_errors);
    }
    EXPECT_EQ(EdgesOf(s.string), s.Of(c.kept));
    // One split event for each new string; a string that is already a single chain reports none.
    EXPECT_EQ(events.splits, made.Size());
    EXPECT_EQ(StringCount(scene.model), 1 + made.Size());
    // Only the vertices listed in the case are looked at; nothing is claimed about the others.
    for (int v : c.independent)
      EXPECT_TRUE(s.vertices[v]->Inquire_IndependentBoundary()) << v;
    if (!c.kept.empty())
    {
      EXPECT_EQ(Check(s.string), Error::No_errors);
    }
  }
}

// Covers an empty list, a part and the whole string. When all edges are listed the emptied
// original is deleted, so one string remains in the model, as opposed to two in the other cases.
TEST(StringOperations, SplitMovesTheListedEdgesIntoANewString)
{
  struct Case
  {
    char const* name;
    std::vector<int> listed;
    std::vector<int> left;  // edges left in the split string (none: it is deleted)
  };
  // 0 -> 1 -> 2.
  Case const cases[] = {
    {"no edge", {}, {0, 1}},
    {"the first edge", {0}, {1}},
    {"every edge", {0, 1}, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    Strand s(scene, 3, {{0, 1}, {1, 2}});
    EventCounter events(s.string);
    DeleteCounter deletes(s.string);
    RQ::EntityList<RQ::Edge> listed = s.List(c.listed);
    RQ::String* made = nullptr;
    ASSERT_EQ(s.string->Op_Split(&listed, &made), Error::No_errors);
    // Even an empty list of edges yields a new string, which then has no edges.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Inquire_Model(), scene.model);
    // New strings must be TestStrings like the one they came from; Check relies on that for its
    // cast.
    EXPECT_NE(dynamic_cast<TestString*>(made), nullptr);
    EXPECT_EQ(EdgesOf(made), s.Of(c.listed));
    // Ownership is recorded on both sides, so besides the string's edge list the back pointer of
    // each moved edge is compared.
    for (RQ::Edge* e : s.Of(c.listed))
      EXPECT_EQ(e->Inquire_String(), made);
    // The split is reported once in each case, also when no edge or every edge moves.
    EXPECT_EQ(events.splits, 1);
    EXPECT_EQ(deletes.count, c.left.empty() ? 1 : 0);
    EXPECT_EQ(StringCount(scene.model), c.left.empty() ? 1 : 2);
    // With nothing left the original has been deleted, and its pointer must not be followed.
    if (!c.left.empty())
    {
      EXPECT_EQ(EdgesOf(s.string), s.Of(c.left));
    }
    // Where the parts meet, both end.
    EXPECT_EQ(s.vertices[1]->Inquire_IndependentBoundary(), c.listed.size() == 1);
  }
}

// A cut is made only at a vertex shared by a listed and an unlisted edge. A lone listed edge or a
// fully listed string has no such vertex and must stay untouched.
TEST(StringOperations, SeparateListedEdgesCutsOnlyWhereTheyMeetTheRest)
{
  struct Case
  {
    char const* name;
    int vertices;
    EdgeSpec edges;
    std::vector<int> listed;
    int made;
    std::vector<int> independent;
  };
  Case const cases[] = {
    // Chain 0 -> 1 and the lone edge 2 -> 3, in one string.
    {"an edge that meets no other", 4, {{0, 1}, {2, 3}}, {1}, 0, {}},
    {"every edge", 3, {{0, 1}, {1, 2}}, {0, 1}, 0, {}},
    // 0 -> 1 -> 2 -> 3, the middle edge listed: three strings of one edge each.
    {"the middle edge", 4, {{0, 1}, {1, 2}, {2, 3}}, {1}, 2, {1, 2}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    Strand s(scene, c.vertices, c.edges);
    EventCounter events(s.string);
    RQ::EntityList<RQ::Edge> listed = s.List(c.listed);
    // The list starts out holding the string itself. The cases that make nothing expect size 0, so
    // the operation has to discard what the caller left in the list.
    RQ::EntityList<RQ::String> made(s.string);
    // Taken before the operation, as the reference for the cases in which nothing may change.
    std::vector<RQ::Edge*> const before = EdgesOf(s.string);
    ASSERT_EQ(s.string->Op_Separate_ListedEdges(&listed, &made), Error::No_errors);
    EXPECT_EQ(made.Size(), c.made);
    EXPECT_EQ(StringCount(scene.model), 1 + c.made);
    if (!c.made)
    {
      EXPECT_EQ(EdgesOf(s.string), before);
      // An operation that cuts nothing must not notify attributes either.
      EXPECT_EQ(events.changes + events.splits, 0);
    }
    for (int v : c.independent)
      EXPECT_TRUE(s.vertices[v]->Inquire_IndependentBoundary()) << v;
    // After a cut each of the three edges is alone in its string; without one, each is still in a
    // string of the original size.
    for (RQ::Edge* e : s.edges)
      EXPECT_EQ(EdgesOf(e->Inquire_String()).size(), c.made ? 1u : before.size());
  }
}

// Opening a ring at one vertex leaves a single chain, so no second string arises. The keep flag
// then decides whether the vertex becomes an end, whereas an open string is cut in two even with
// keep false.
TEST(StringOperations, SeparateAtAVertexOfAClosedStringDividesNothing)
{
  struct Case
  {
    char const* name;
    bool closed;
    bool keep;
    int made;
    bool independent;
    int stringChanges;
  };
  Case const cases[] = {
    {"closed, keep false", true, false, 0, false, 0},
    {"closed, keep true", true, true, 0, true, 1},
    {"open: cut in two", false, false, 1, true, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    // 0 -> 1 -> 2 (-> 0 when closed), cut at 1.
    EdgeSpec spec{{0, 1}, {1, 2}};
    // The third edge leads back to vertex 0 and closes the ring.
    if (c.closed)
      spec.emplace_back(2, 0);
    Strand s(scene, 3, spec);
    // A ring has no ends to mark; the open string gets its two here.
    if (!c.closed)
    {
      for (int end : {0, 2})
        ASSERT_EQ(s.vertices[end]->Assign_IndependentBoundary(false), Error::No_errors);
    }
    // The vertex must start as interior, or the later comparison could not show that the operation
    // made it an end.
    ASSERT_FALSE(s.vertices[1]->Inquire_IndependentBoundary());
    EventCounter events(s.string);
    RQ::EntityList<RQ::Vertex> at(s.vertices[1]);
    RQ::EntityList<RQ::String> made;
    ASSERT_EQ(s.string->Op_Separate_AtListedVertices(&at, c.keep, &made), Error::No_errors);
    EXPECT_EQ(made.Size(), c.made);
    EXPECT_EQ(s.vertices[1]->Inquire_IndependentBoundary(), c.independent);
    // The owner class has to follow the flag: an end belongs to itself as a Vertex, an interior
    // vertex to the String.
    EXPECT_EQ(s.vertices[1]->Test_OwnerClass(),
              c.independent ? RQ::Vertex::Static_ClassID() : RQ::String::Static_ClassID());
    // The one case with a change event is the ring whose vertex becomes an end; cutting the open
    // string reports no change.
    EXPECT_EQ(events.changes, c.stringChanges);
    EXPECT_EQ(Check(s.string), Error::No_errors);
    if (c.closed)
    {
      EXPECT_EQ(EdgesOf(s.string).size(), 3u);
      // A closed string through an end starts with the edge leaving it.
      if (c.keep)
      {
        // The cut vertex is 1. Edge 1 leaves it (1 -> 2), edge 2 follows (2 -> 0) and edge 0
        // returns to it (0 -> 1), hence the order 1, 2, 0.
        EXPECT_EQ(Sorted(s.string), s.Of({1, 2, 0}));
      }
    }
  }
}

// Joining two strings turns the vertices where they meet into interior ones, except those in the
// keep list. The ring cases meet at both a and v, so keeping a still leaves a string with an end.
TEST(StringOperations, MergeMakesTheMeetingVerticesInteriorUnlessKept)
{
  struct Case
  {
    char const* name;
    bool closed;      // s2 runs back to a (else on to b)
    bool keepA;       // a stays an end of the merged string
    int mergeableAt;  // meeting vertices with one edge ending and one starting
  };
  Case const cases[] = {
    {"open, joined at v", false, false, 1},
    {"closed, joined at both", true, false, 2},
    {"closed, a kept", true, true, 2},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    // a -> v in s1, v -> b (or v -> a) in s2, every vertex an end.
    TestString* const s1 = scene.String();
    TestString* const s2 = scene.String();
    TestVertex* const a = scene.Vertex();
    TestVertex* const v = scene.Vertex();
    // In the ring cases b is the same vertex as a, so the second edge runs back to the start.
    TestVertex* const b = c.closed ? a : scene.Vertex();
    RQ::Edge* const first = scene.Edge(a, v, s1);
    RQ::Edge* const second = scene.Edge(v, b, s2);
    for (TestVertex* end : {a, v, b})
    {
      // Skips vertices that are already ends, which includes the second visit to a when b is the
      // same vertex.
      if (!end->Inquire_IndependentBoundary())
      {
        ASSERT_EQ(end->Assign_IndependentBoundary(false), Error::No_errors);
      }
    }
    bool mergeable = false;
    RQ::EntityList<RQ::Vertex> at;
    ASSERT_EQ(s1->Op_Inquire_Mergeable(s2, &mergeable, &at), Error::No_errors);
    ASSERT_TRUE(mergeable);
    // The query knows nothing of the keep list, so the ring gives two vertices whether or not a is
    // to be kept.
    ASSERT_EQ(at.Size(), c.mergeableAt);
    EventCounter events(s1);
    DeleteCounter told(s2);
    RQ::EntityList<RQ::Vertex> keep;
    if (c.keepA)
      keep.Append(a);
    // Deletes s2 once its edges have moved to s1; its pointer must not be used from here on.
    ASSERT_EQ(s1->Op_Merge(s2, &keep), Error::No_errors);
    EXPECT_EQ(events.merges, 1);
    // The absorbed string's attribute hears of it once, through the merge.
    EXPECT_EQ(told.count, 1);
    EXPECT_EQ(StringCount(scene.model), 1);
    // The moved edge must name its new string, not just appear in it.
    EXPECT_EQ(second->Inquire_String(), s1);
    EXPECT_FALSE(v->Inquire_IndependentBoundary());
    EXPECT_EQ(v->Test_OwnerClass(), RQ::String::Static_ClassID());
    // True for the open string, false for the ring, and true again for the ring with a kept.
    EXPECT_EQ(a->Inquire_IndependentBoundary(), !c.closed || c.keepA);
    EXPECT_EQ(Check(s1), Error::No_errors);
    // Open or cut at a, the string runs a -> v -> b; closed through v it starts after
    // its first edge.
    EXPECT_EQ(Sorted(s1), c.closed && !c.keepA ? (std::vector<RQ::Edge*>{second, first})
                                               : (std::vector<RQ::Edge*>{first, second}));
  }
}

// Follows one string through failing the check, being oriented, and being reversed twice. The
// steps build on each other: the reversals start from the consistent direction that the
// orientation step sets up.
TEST(StringOperations, MixedStringIsFlaggedOrientedAndReversed)
{
  TestScene scene;
  // 0 -> 1, 2 -> 1 (against the others), 2 -> 3; the inner vertices were offered the
  // string by their edges.
  Strand s(scene, 4, {{0, 1}, {2, 1}, {2, 3}});
  for (int end : {0, 3})
    ASSERT_EQ(s.vertices[end]->Assign_IndependentBoundary(false), Error::No_errors);
  {
    // The inner scope limits the recorder to the first check, the only one here that is expected
    // to log an error.
    RQTest::RecordingErrorHandler log;
    // From edge 0 the walk reaches vertex 1, but edge 1 ends there instead of starting, so only 1
    // of the 3 edges can be sorted.
    EXPECT_EQ(Check(s.string), Error::Invalid_topology);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{
                                    "String::Internal_Check_Integrity:  # sorted Edges (1) != # unsorted Edges (3)!\n"});
  }
  // Starts at -1 so that a count the operation failed to write would be noticed.
  int count = -1;
  ASSERT_EQ(s.string->Op_OrientRelatively_Edges(&count), Error::No_errors);
  // Only edge 1 runs against the others. Once turned it starts at vertex 1, and the second call
  // below finds nothing more to turn.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(s.edges[1]->Inquire_StartVertex(), s.vertices[1]);
  EXPECT_EQ(Check(s.string), Error::No_errors);
  EXPECT_EQ(Sorted(s.string), s.Of({0, 1, 2}));
  ASSERT_EQ(s.string->Op_OrientRelatively_Edges(&count), Error::No_errors);
  EXPECT_EQ(count, 0);

  EventCounter events(s.string);
  ASSERT_EQ(s.string->Op_Reverse_Orientation(), Error::No_errors);
  // One change event for the whole string, not one for each of the three edges.
  EXPECT_EQ(events.changes, 1);
  EXPECT_EQ(Sorted(s.string), s.Of({2, 1, 0}));
  RQ::EntityList<RQ::Vertex> vertices;
  s.string->Inquire_SortedVertices(&vertices, nullptr);
  // Reversing the order of the edges is not enough; each edge must be turned as well, so that the
  // vertices read 3, 2, 1, 0.
  EXPECT_EQ(RQTest::Vector(vertices), (std::vector<RQ::Vertex*>{s.vertices[3], s.vertices[2], s.vertices[1], s.vertices[0]}));
  EXPECT_EQ(Check(s.string), Error::No_errors);
  ASSERT_EQ(s.string->Op_Reverse_Orientation(), Error::No_errors);
  EXPECT_EQ(Sorted(s.string), s.Of({0, 1, 2}));
  // Two reversals restore the directions: edge i starts at vertex i again, including edge 1, which
  // was created the other way round.
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(s.edges[i]->Inquire_StartVertex(), s.vertices[i]) << i;
}

// A valid string is a single chain, open or closed. The check compares the edges it can reach in
// order with all the edges held, so two separate edges give 1 against 2; the temporary string is
// exempt.
TEST(StringOperations, CheckFindsAStringThatIsNoChain)
{
  struct Case
  {
    char const* name;
    int vertices;
    EdgeSpec edges;
    bool temporary;
    Error result;
    std::vector<std::string> errors;
  };
  Case const cases[] = {
    {"open chain", 3, {{0, 1}, {1, 2}}, false, Error::No_errors, {}},
    {"closed chain", 2, {{0, 1}, {1, 0}}, false, Error::No_errors, {}},
    {"two chains", 4, {{0, 1}, {2, 3}}, false, Error::Invalid_topology,
     {"String::Internal_Check_Integrity:  # sorted Edges (1) != # unsorted Edges (2)!\n"}},
    // The temporary string holds whatever waits for a string.
    {"two chains, temporary", 4, {{0, 1}, {2, 3}}, true, Error::No_errors, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    // The temporary string is obtained from the model, while ordinary ones are made by the scene.
    RQ::String* const string = c.temporary ? RQ::TemporaryString::Model_Inquire_TemporaryString(scene.model, true)
                                           : scene.String();
    std::vector<TestVertex*> vertices;
    for (int i = 0; i < c.vertices; i++)
      vertices.push_back(scene.Vertex());
    for (auto const& e : c.edges)
      scene.Edge(vertices[e.first], vertices[e.second], string);
    RQ::EntityList<RQ::Vertex> ends;
    // Boundary vertices are settled after all edges have joined and before the check, whose log
    // has to match the expected messages exactly.
    ASSERT_EQ(string->Op_Assign_BoundaryVertices(ends), Error::No_errors);
    // Created after the setup, so that only messages from the check are compared.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(Check(string), c.result);
    EXPECT_EQ(log.Texts("error"), c.errors);
  }
}

// Each merge removes one interior vertex and one of its two edges, until a single edge is left.
// Three edges in a row or in a ring thus lose 2 edges and 2 vertices.
TEST(StringOperations, MaximizeEdgesMergesAtEveryInteriorVertex)
{
  struct Case
  {
    char const* name;
    int vertices;
    EdgeSpec edges;
    int edgesLeft;
  };
  Case const cases[] = {
    {"open", 4, {{0, 1}, {1, 2}, {2, 3}}, 1},
    // Down to one closed edge, which has no second edge to merge with.
    {"closed", 3, {{0, 1}, {1, 2}, {2, 0}}, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    Strand s(scene, c.vertices, c.edges);
    // Only the open case has four vertices, and only it has ends to mark.
    if (c.vertices == 4)
    {
      for (int end : {0, 3})
        ASSERT_EQ(s.vertices[end]->Assign_IndependentBoundary(false), Error::No_errors);
    }
    RQ::IntervalVector3D box;
    // Fills the cached box, so that its absence after the merges shows that it was dropped instead
    // of never having been there.
    s.string->Inquire_ExtentBox(box);
    ASSERT_NE(s.string->Test_CachedBox(), nullptr);
    // These references read null once their entity has been deleted, so survivors can be told
    // apart without touching freed memory. Edges are stored first, then vertices, and the loop
    // below depends on that order.
    std::vector<RQ::EntityReference<RQ::Entity>> held;
    for (RQ::Edge* e : s.edges)
      held.emplace_back(e);
    for (TestVertex* v : s.vertices)
      held.emplace_back(v);
    EventCounter events(s.string);
    ASSERT_EQ(s.string->Maximize_Edges(), Error::No_errors);
    // What the merges took is gone.
    int gone = 0;
    for (std::size_t i = 0; i < held.size(); i++)
      if (!held[i].Get())
      {
        // The position tells which entity is gone: with 3 edges, i = 1 is edge 1 and i = 4 is
        // vertex 4 - 3 = 1. The scene is told so that it no longer counts on the entity.
        scene.Forget(i < s.edges.size() ? static_cast<RQ::Entity*>(s.edges[i]) : s.vertices[i - s.edges.size()]);
        gone++;
      }
    // One edge and one vertex go with each merge: 2 * (3 - 1) = 4 in both cases.
    EXPECT_EQ(gone, 2 * (static_cast<int>(c.edges.size()) - c.edgesLeft));
    EXPECT_EQ(static_cast<int>(EdgesOf(s.string).size()), c.edgesLeft);
    // The merges are reported together as one change.
    EXPECT_EQ(events.changes, 1);
    EXPECT_EQ(s.string->Test_CachedBox(), nullptr);
    EXPECT_EQ(Check(s.string), Error::No_errors);
    // Nothing is left to merge.
    EventCounter again(s.string);
    ASSERT_EQ(s.string->Maximize_Edges(), Error::No_errors);
    // A second call succeeds but changes nothing, so it must stay silent too.
    EXPECT_EQ(again.changes, 0);
  }
}

TEST(StringOperations, MaximizeEdgesRefusesANonLinearString)
{
  TestScene scene;
  Strand s(scene, 3, {{0, 1}, {1, 2}});
  // This switch alone makes the string count as non-linear; its edges are the same straight ones
  // as elsewhere.
  s.string->linearEdges = false;
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(s.string->Maximize_Edges(), Error::Nonlinear_mesh);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"String::Maximize_Edges:  cannot process non-linear mesh!\n"});
  // The refusal comes before any merge, so both edges are still there.
  EXPECT_EQ(EdgesOf(s.string).size(), 2u);
}

namespace
{

// Takes the model inquiry as a member function pointer, so one helper serves vertices, edges and
// strings. The result is a snapshot, and its pointers can go stale with the next operation that
// deletes entities.
template<class T>
std::vector<T*> OfModel(RQ::Model const* model, void (RQ::Model::*inquire)(RQ::EntityList<T>*, int*) const)
{
  RQ::EntityList<T> list;
  (model->*inquire)(&list, nullptr);
  return RQTest::Vector(list);
}

template<class T>
T* Pick(std::mt19937& random, std::vector<T*> const& from)
{
  // Without this exit, size() - 1 would wrap around for an empty vector. Callers take null to mean
  // that there is no candidate.
  if (from.empty())
    return nullptr;
  return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

// The sheet of the edge when every use of it lies in that one sheet, else null.
RQ::Sheet* OnlySheet(RQ::Edge const* edge)
{
  RQ::EntityList<RQ::Sheet> sheets;
  edge->Inquire_Sheets(&sheets, nullptr);
  // An edge without a sheet gives null as well, and the first entry is read only when it exists.
  return sheets.Size() == 1 ? sheets[0] : nullptr;
}

// Up to `most` distinct entries of `from`, picked at random.
template<class T>
RQ::EntityList<T> Some(std::mt19937& random, std::vector<T*> from, int most)
{
  // The vector was passed by value, so the caller's order is not disturbed.
  std::shuffle(from.begin(), from.end(), random);
  RQ::EntityList<T> out;
  // The wish is for 1 to most entries, so most must be at least 1. The loop also stops at the end
  // of the candidates, so an empty input gives an empty list.
  int const n = std::uniform_int_distribution<int>(1, most)(random);
  for (int i = 0; i < n && i < static_cast<int>(from.size()); i++)
    out.Append(from[i]);
  return out;
}

} // namespace

// Random sequences of string operations on strings laid along the edges of a cube: after
// every step the model check passes and the cube keeps its Euler-Poincare count.
TEST(StringOperations, RandomStringSequencesOnACubeKeepTheModelValid)
{
  // Fixed seeds let a failing run be repeated. The standard leaves the algorithms of the
  // distributions and of shuffle open, so the sequence may differ between standard libraries.
  for (unsigned seed : {125u, 11u, 4242u})
  {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RQTest::CubeTestModel m;
    RQ::Model* const model = m.scene.model;
    std::mt19937 random(seed);
    // Loops beyond one per face are subtracted, because a face with an inner loop would otherwise
    // upset the sum. A plain cube gives 8 - 12 + 6 - (6 - 6) = 2.
    auto euler = [&] {
      int v = 0, e = 0, f = 0, l = 0;
      model->Inquire_Vertices(nullptr, &v);
      model->Inquire_Edges(nullptr, &e);
      model->Inquire_Faces(nullptr, &f);
      model->Inquire_Loops(nullptr, &l);
      return v - e + f - (l - f);
    };
    ASSERT_EQ(euler(), 2);
    int const kinds = 10;
    // Counts the operations that found something to work on, not the draws.
    std::vector<int> perKind(kinds, 0);
    for (int step = 0; step < 300; step++)
    {
      int const kind = std::uniform_int_distribution<int>(0, kinds - 1)(random);
      // Gathered afresh at each step, because the step before may have created or deleted edges,
      // strings and vertices.
      std::vector<RQ::Edge*> const edges = OfModel(model, &RQ::Model::Inquire_Edges);
      std::vector<RQ::String*> const strings = OfModel(model, &RQ::Model::Inquire_Strings);
      std::vector<RQ::Vertex*> inner;
      // Vertices whose owner class is String are the interior ones, where a string can still be
      // cut.
      for (RQ::Vertex* v : OfModel(model, &RQ::Model::Inquire_Vertices))
        if (static_cast<RQTest::TestVertex*>(v)->Test_OwnerClass() == RQ::String::Static_ClassID())
          inner.push_back(v);
      RQ::String* const string = Pick(random, strings);
      bool const flag = random() % 2 == 0;
      RQ::EntityList<RQ::String> made;
      Error status = Error::No_errors;
      // Cleared when the drawn operation has no suitable target; the step is then skipped without
      // being counted.
      bool done = true;
      if (kind == 0)
      {
        // Strings along a few edges inside the sheet.
        std::vector<RQ::Edge*> free;
        for (RQ::Edge* e : edges)
          if (!e->Inquire_String())
            free.push_back(e);
        // May come back empty when every edge is already in a string; the sheet is then null and
        // the step is skipped.
        RQ::EntityList<RQ::Edge> slit = Some(random, free, 3);
        RQ::Sheet* const sheet = slit.Size() ? OnlySheet(slit[0]) : nullptr;
        RQ::EntityList<RQ::Sheet> sheets;
        if ((done = sheet != nullptr))
        {
          // As callers do, a string that a new one would branch off is cut there first.
          for (int i = 0; i < slit.Size() && status == Error::No_errors; i++)
            for (RQ::Vertex* v : {slit[i]->Inquire_StartVertex(), slit[i]->Inquire_EndVertex()})
              if (status == Error::No_errors && std::find(inner.begin(), inner.end(), v) != inner.end() &&
                  !v->Inquire_IndependentBoundary())
                status = v->Assign_IndependentBoundary(true);
          // Runs only if the preparatory cuts succeeded; an error from one of them stays in status
          // and fails the step below.
          if (status == Error::No_errors)
            status = sheet->Op_Separate_AtListedEdges(&slit, flag, &sheets);
        }
      }
      else if (kind == 1 && string)
      {
        // A run of consecutive edges along the string.
        std::vector<RQ::Edge*> const sorted = Sorted(string);
        int const n = static_cast<int>(sorted.size());
        int const from = std::uniform_int_distribution<int>(0, n - 1)(random);
        // Starting the range at from keeps the run non-empty: with n = 4 and from = 2, to is 2 or
        // 3. The run may also cover the whole string, in which case the original is deleted by the
        // split.
        int const to = std::uniform_int_distribution<int>(from, n - 1)(random);
        RQ::EntityList<RQ::Edge> run;
        for (int i = from; i <= to; i++)
          run.Append(sorted[i]);
        RQ::String* part = nullptr;
        status = string->Op_Split(&run, &part);
      }
      else if (kind == 2 && !inner.empty())
      {
        RQ::Vertex* const v = Pick(random, inner);
        RQ::EntityList<RQ::String> at;
        // A vertex inside a string has at least one string through it, so the first one found can
        // do the cutting.
        v->Inquire_OrientedStrings(&at, nullptr, nullptr);
        RQ::EntityList<RQ::Vertex> cut(v);
        status = at[0]->Op_Separate_AtListedVertices(&cut, flag, &made);
      }
      else if (kind == 3 && !inner.empty())
        status = Pick(random, inner)->Assign_IndependentBoundary(true);
      else if (kind == 4 && string)
      {
        // Another string that can join this one.
        std::vector<RQ::String*> joinable;
        for (RQ::String* other : strings)
        {
          bool mergeable = false;
          RQ::EntityList<RQ::Vertex> joining;
          // The string is also asked about itself; that has to succeed, and the condition below
          // then leaves it out.
          ASSERT_EQ(string->Op_Inquire_Mergeable(other, &mergeable, &joining), Error::No_errors);
          if (other != string && mergeable)
            joinable.push_back(other);
        }
        RQ::String* const other = Pick(random, joinable);
        if ((done = other != nullptr))
        {
          bool mergeable = false;
          RQ::EntityList<RQ::Vertex> joining;
          // Asked again for the chosen partner, since the lists made in the loop are gone.
          ASSERT_EQ(string->Op_Inquire_Mergeable(other, &mergeable, &joining), Error::No_errors);
          // Where the strings meet but cannot join, they stay ends.
          RQ::EntityList<RQ::Vertex> meeting;
          ASSERT_EQ(RQ::ComplexTopologyInquirer::String_Inquire_VerticesConnectingString(string, other, &meeting),
                    Error::No_errors);
          // Collects the meeting vertices that are not joining ones, each once. If the strings
          // meet at p and q but can join only at p, q is kept.
          RQ::EntityList<RQ::Vertex> kept;
          for (int i = 0; i < meeting.Size(); i++)
            if (joining.IndexOf(meeting[i]) < 0 && kept.IndexOf(meeting[i]) < 0)
              kept.Append(meeting[i]);
          status = string->Op_Merge(other, &kept);
        }
      }
      else if (kind == 5 && string)
        status = string->Op_Reverse_Orientation();
      else if (kind == 6 && string)
      {
        RQ::Edge* part = nullptr;
        RQ::Vertex* middle = nullptr;
        // Splitting an edge adds one edge and one vertex, so v - e and with it the Euler count
        // stay the same.
        status = Pick(random, EdgesOf(string))->Euler_Split(flag, &part, &middle);
      }
      else if (kind == 7 && string)
        status = string->Maximize_Edges();
      else if (kind == 8 && string)
      {
        // Edges of one sheet handed back to it.
        std::vector<RQ::Edge*> inside;
        // The first edge that lies in a single sheet fixes the sheet; later edges are accepted
        // only if they lie in that one too.
        RQ::Sheet* sheet = nullptr;
        for (RQ::Edge* e : EdgesOf(string))
          if (RQ::Sheet* const only = OnlySheet(e))
            if (!sheet || only == sheet)
            {
              sheet = only;
              inside.push_back(e);
            }
        RQ::EntityList<RQ::Edge> handed = Some(random, inside, 2);
        if ((done = sheet != nullptr))
          status = sheet->Op_Transfer_Edges(handed);
      }
      else if (kind == 9 && string)
      {
        RQ::EntityList<RQ::Edge> listed = Some(random, EdgesOf(string), 2);
        status = string->Op_Separate_ListedEdges(&listed, &made);
      }
      else
        done = false;
      // As long as there are no strings and no interior vertices, kind 0 alone can act, so skipped
      // steps are normal, above all early in a run.
      if (!done)
        continue;
      perKind[kind]++;
      // Adds the step and the kind of operation to the message of any failure below, which
      // together with the seed locates it.
      SCOPED_TRACE("step " + std::to_string(step) + " operation " + std::to_string(kind));
      // Assertions end the test at the first failure, since further steps on a broken model would
      // only bury the cause.
      ASSERT_EQ(status, Error::No_errors);
      ASSERT_EQ(static_cast<RQTest::TestModel*>(model)->Test_Check(), Error::No_errors);
      ASSERT_EQ(euler(), 2);
    }
    // Guards against a sequence that passes because some operation never found a target: within
    // the 300 steps of each seed every kind must have run at least once.
    for (int kind = 0; kind < kinds; kind++)
      EXPECT_GT(perKind[kind], 0) << kind;
  }
}
