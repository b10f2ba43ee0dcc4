// Tests of strings: the sorted edges and vertices of open, closed and empty strings (and
// the broken chain), the refusal of an edge that has a string, the box, the kill with and
// without keeping the edges, and the record with its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rq/object/NativeFileWriter.h"
#include "rq_lite/object/NativeFileTools.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/RecordReadBack.h"
#include "rq_lite/topology/TopologyTestScene.h"
#include "src/tools/ScratchFolder.h"

using RQ::Error;
using RQTest::TestEdge;
using RQTest::TestScene;
using RQTest::TestString;
using RQTest::TestVertex;

namespace
{

// Copies the entity pointers into a vector so that EXPECT_EQ can compare a whole list at once. The
// comparison is by identity and by order, and an empty list gives an empty vector. The entities
// stay with whoever owns them.
template<class T>
std::vector<T*> Listed(RQ::EntityList<T> const& list)
{
  std::vector<T*> out;
  for (int i = 0; i < list.Size(); i++)
    out.push_back(list[i]);
  return out;
}

} // namespace

TEST(String, SortedEdgesAndVerticesRunAlongTheString)
{
  struct Case
  {
    // Shown through SCOPED_TRACE, so a failure inside the loop tells which case it belongs to.
    char const* name;
    int vertices;
    // Edges as (start, end) vertex indices, in the order they join the string.
    std::vector<std::pair<int, int>> edges;
    // Set for the open strings only. The loop below marks the first and the last entry of
    // `vertices`, so an open case has to number its end vertices 0 and vertices - 1.
    bool independentEnds;
    std::vector<int> sortedEdges;     // indices into `edges`
    std::vector<int> sortedVertices;  // indices of vertices
  };
  // In the first case edge 2 (0 to 1) joins last but starts at the free end, so the sorted order
  // is 2, 0, 1 and the vertices read 0, 1, 2, 3. In the closed case the first edge 0 comes last,
  // which gives edges 1, 2, 0 and vertices 1, 2, 0, 1. A closed string thus lists one vertex
  // twice.
  Case const cases[] = {
    {"open, joined out of order", 4, {{1, 2}, {2, 3}, {0, 1}}, true, {2, 0, 1}, {0, 1, 2, 3}},
    {"open, one edge", 2, {{0, 1}}, true, {0}, {0, 1}},
    // A closed string starts after its first edge and ends with it.
    {"closed, three edges", 3, {{0, 1}, {1, 2}, {2, 0}}, false, {1, 2, 0}, {1, 2, 0, 1}},
    {"empty", 0, {}, false, {}, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    TestString* const string = scene.String();
    std::vector<TestVertex*> vertices;
    for (int i = 0; i < c.vertices; i++)
      vertices.push_back(scene.Vertex());
    std::vector<RQ::Edge*> edges;
    for (auto const& e : c.edges)
      edges.push_back(scene.Edge(vertices[e.first], vertices[e.second], string));
    // The flag also protects the empty case, where front() and back() on an empty vector would be
    // undefined.
    if (c.independentEnds)
    {
      for (TestVertex* end : {vertices.front(), vertices.back()})
        ASSERT_EQ(end->Assign_IndependentBoundary(false), Error::No_errors);
    }
    // Made only after the scene is built, so the check for no messages further down is about the
    // queries alone.
    RQTest::RecordingErrorHandler log;
    std::vector<RQ::Edge*> expectedEdges;
    for (int i : c.sortedEdges)
      expectedEdges.push_back(edges[i]);
    std::vector<RQ::Vertex*> expectedVertices;
    for (int i : c.sortedVertices)
      expectedVertices.push_back(vertices[i]);
    RQ::EntityList<RQ::Edge> sortedEdges;
    // List and count are separate outputs and either may be null. The list is asked for alone here
    // and the count alone below, and both have to agree with the expectation.
    string->Inquire_SortedEdges(&sortedEdges, nullptr);
    EXPECT_EQ(Listed(sortedEdges), expectedEdges);
    RQ::EntityList<RQ::Vertex> sortedVertices;
    string->Inquire_SortedVertices(&sortedVertices, nullptr);
    EXPECT_EQ(Listed(sortedVertices), expectedVertices);
    // Starts at -1 so that a count left unwritten cannot pass for the 0 expected of the empty
    // string.
    int counts[2] = {-1, -1};
    string->Inquire_SortedEdges(nullptr, &counts[0]);
    string->Inquire_SortedVertices(nullptr, &counts[1]);
    EXPECT_EQ(counts[0], static_cast<int>(expectedEdges.size()));
    EXPECT_EQ(counts[1], static_cast<int>(expectedVertices.size()));
    RQ::Vertex* ends[2] = {vertices.empty() ? nullptr : vertices[0], nullptr};
    // The ends are the first and last of the sorted vertices, null for the empty string. For the
    // closed string both are vertex 1, since its sorted list starts and ends there.
    string->Inquire_EndVertices(ends);
    EXPECT_EQ(ends[0], expectedVertices.empty() ? nullptr : expectedVertices.front());
    EXPECT_EQ(ends[1], expectedVertices.empty() ? nullptr : expectedVertices.back());
    RQ::Edge* endEdges[2] = {nullptr, nullptr};
    // For the closed string the end edges differ although its end vertices do not: edge 1 comes
    // first and edge 0 last.
    string->Inquire_EndEdges(endEdges);
    EXPECT_EQ(endEdges[0], expectedEdges.empty() ? nullptr : expectedEdges.front());
    EXPECT_EQ(endEdges[1], expectedEdges.empty() ? nullptr : expectedEdges.back());
    EXPECT_TRUE(log.Messages().empty());
    // The test edges have no box: the string passes their status on; without edges 2090.
    RQ::IntervalVector3D box;
    EXPECT_EQ(string->Inquire_ExtentBox(box), Error::No_extents);
    EXPECT_FALSE(box.Valid());
  }
}

TEST(String, BrokenChainGivesNoSortedEdges)
{
  // a -> b and c -> d in one string: the chain from the first edge holds one of two.
  TestScene scene;
  TestString* const string = scene.String();
  TestVertex* v[4];
  for (TestVertex*& vertex : v)
    vertex = scene.Vertex();
  scene.Edge(v[0], v[1], string);
  scene.Edge(v[2], v[3], string);
  // Each of the four vertices ends one of the two pieces, so all of them are made independent.
  for (TestVertex* vertex : v)
    ASSERT_EQ(vertex->Assign_IndependentBoundary(false), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  RQ::EntityList<RQ::Edge> sorted;
  // No edge leads on from b, so the walk stops after one edge while the string holds two. The
  // partial chain is not handed out: the list stays empty and the mismatch is logged as 1 against
  // 2.
  string->Inquire_SortedEdges(&sorted, nullptr);
  EXPECT_EQ(sorted.Size(), 0);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{
              "INTERNAL ERROR:  String::Inquire_SortedEdges:  # sorted Edges (1) != # unsorted Edges (2)!\n"});
  // Both entries start out non-null, so the nulls below show that the query itself wrote them.
  RQ::Vertex* ends[2] = {v[0], v[0]};
  string->Inquire_EndVertices(ends);
  EXPECT_EQ(ends[0], nullptr);
  EXPECT_EQ(ends[1], nullptr);
}

TEST(String, AddingAnEdgeOfAStringIsRefused)
{
  TestScene scene;
  TestString* const first = scene.String();
  TestString* const second = scene.String();
  TestEdge* const edge = scene.Edge(scene.Vertex(), scene.Vertex(), first);
  struct Case
  {
    TestString* string;
    char const* word;
  };
  // The edge belongs to `first`. Offering it to `second` has to be refused as DIFFERENT, and
  // offering it to `first` once more as SAME.
  for (Case const& c : {Case{second, "DIFFERENT"}, Case{first, "SAME"}})
  {
    SCOPED_TRACE(c.word);
    // A new log for each pass, so that exactly one error is expected every time.
    RQTest::RecordingErrorHandler log;
    c.string->Test_AddEdge(edge);
    std::vector<std::string> const errors = log.Texts("error");
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The message is checked in pieces because the text between the prefix and "is already
    // attached" is not fixed here.
    EXPECT_EQ(errors[0].rfind("INTERNAL ERROR:  String::Low_Add_Edge:  Test Edge ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(std::string(" is already attached to ") + c.word + " Test String "), std::string::npos)
      << errors[0];
    // A refusal must change neither string: the edge keeps its owner, and the counts stay 1 and 0
    // after both passes.
    EXPECT_EQ(edge->Inquire_String(), first);
    int counts[2] = {-1, -1};
    first->Inquire_Edges(nullptr, &counts[0]);
    second->Inquire_Edges(nullptr, &counts[1]);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 0);
  }
}

TEST(String, KillKeepsOrKillsTheEdges)
{
  for (bool keep : {true, false})
  {
    SCOPED_TRACE(keep ? "keeping the edges" : "killing the edges");
    TestScene scene;
    TestString* const string = scene.String();
    TestVertex* const a = scene.Vertex();
    TestVertex* const b = scene.Vertex();
    TestVertex* const c = scene.Vertex();
    TestEdge* const e1 = scene.Edge(a, b, string);
    TestEdge* const e2 = scene.Edge(b, c, string);
    // Only a and c are made independent. The middle vertex b stays owned by the string, which
    // decides below what the kill takes along.
    for (TestVertex* end : {a, c})
      ASSERT_EQ(end->Assign_IndependentBoundary(false), Error::No_errors);
    ASSERT_EQ(b->Inquire_OwningTopology(), string);
    // The scene has to forget these entities before the kill, while the pointers are still valid.
    // The ends a and c are left out because they survive. The casts give the braced list a single
    // element type, which edge and vertex pointers do not share.
    if (!keep)
    {
      // The string's edges and the vertex it owned go with it.
      for (RQ::Entity* gone : {static_cast<RQ::Entity*>(e1), static_cast<RQ::Entity*>(e2),
                               static_cast<RQ::Entity*>(b)})
        scene.Forget(gone);
    }
    EXPECT_EQ(string->Op_Kill(keep), Error::No_errors);
    int strings = -1;
    scene.model->Inquire_Strings(nullptr, &strings);
    EXPECT_EQ(strings, 0);
    int wireEdges = -1;
    scene.model->Inquire_WireEdges(nullptr, &wireEdges);
    // Kept edges go on as wire edges of the model, so both are counted. Otherwise none is left.
    EXPECT_EQ(wireEdges, keep ? 2 : 0);
    if (keep)
    {
      EXPECT_EQ(e1->Inquire_String(), nullptr);
      EXPECT_EQ(e2->Inquire_String(), nullptr);
      // The middle vertex is no string's any more.
      EXPECT_NE(b->Inquire_OwningTopologyDimension(), 1);
    }
    else
    {
      // The independent ends stay, bare, as wire vertices of the model.
      RQ::EntityList<RQ::Vertex> bare;
      scene.model->Inquire_WireVertices(&bare, nullptr);
      // These are a and c, the three vertices less b.
      EXPECT_EQ(Listed(bare).size(), 2u);
    }
  }
}

TEST(String, RecordWritesOnlyACachedBox)
{
  varntest::ScratchFolder const folder("rq_topology_string");
  for (bool cached : {false, true})
  {
    SCOPED_TRACE(cached ? "cached" : "never asked");
    TestString* const string = new TestString();
    // The three intervals differ, so mixed-up axes would show. The last one has zero length, and a
    // box that is flat in one direction must still read back as valid.
    RQ::IntervalVector3D const box(RQ::Interval(0, 1), RQ::Interval(-2, 2), RQ::Interval(5, 5));
    if (cached)
    {
      // The cached status is an error, yet the string read back answers No_errors below. The
      // record therefore brings back the box but not this status.
      RQ::EntityExtentBox value;
      value.box = box;
      value.error = Error::Invalid_entity;
      string->Test_AssignCachedBox(value);
    }
    RQTest::TestModel* const holder = new RQTest::TestModel();
    holder->testSupport.Append(string);
    RQ::EntityList<RQ::Entity> written(holder);
    std::string const path = folder.file("string.xml");
    ASSERT_EQ(RQ::NativeFileWriter::Write(path.c_str(), &written, true), Error::No_errors);
    // The holder lets go of the string before it is deleted, because the string gets its own
    // Delete call.
    holder->testSupport.Clear();
    holder->Delete();
    string->Delete();
    RQ::Entity* entity = nullptr;
    RQTest::Read_SupportedEntity(path, true, &entity);
    // The static_cast relies on the reader making a TestString for a string record. A null from
    // Downcast stays null through the cast and is caught by the next line.
    auto* const read = static_cast<TestString*>(RQ::String::Downcast(entity));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Inquire_Model(), nullptr);
    EXPECT_EQ(read->Inquire_FirstEdge(), nullptr);
    // Has to come before Inquire_ExtentBox, because that query fills the cache itself and would
    // hide what the record brought.
    ASSERT_EQ(read->Test_CachedBox() != nullptr, cached);
    RQ::IntervalVector3D got;
    // Cached: the box read, status 0; otherwise computed now (no edges: 2090).
    EXPECT_EQ(read->Inquire_ExtentBox(got), cached ? Error::No_errors : Error::No_extents);
    EXPECT_EQ(got.Valid(), cached);
    if (cached)
      for (int axis = 0; axis < 3; axis++)
      {
        EXPECT_EQ(got[axis].Min(), box[axis].Min());
        EXPECT_EQ(got[axis].Max(), box[axis].Max());
      }
    // The query leaves a cached entry in both passes, even when its answer was No_extents.
    EXPECT_NE(read->Test_CachedBox(), nullptr);
    read->Delete();
  }
}

TEST(String, MergeableWhereOneEndsAndTheOtherStarts)
{
  struct Case
  {
    char const* name;
    bool secondStartsAtV;  // s2 runs v -> b (else b -> v)
    bool thirdEdgeAtV;     // a third string's edge ends at v too
    bool mergeable;
  };
  // The first string always runs a to v. With the second running v to b, one ends where the other
  // starts and v is the merge vertex. Turning the second round makes both end at v, and a third
  // edge at v leaves no unique continuation, so both of these are refused.
  Case const cases[] = {
    {"one ends, the other starts", true, false, true},
    {"both end there", false, false, false},
    {"a third string edge ends there too", true, true, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestScene scene;
    TestString* const s1 = scene.String();
    TestString* const s2 = scene.String();
    TestVertex* const a = scene.Vertex();
    TestVertex* const v = scene.Vertex();
    TestVertex* const b = scene.Vertex();
    scene.Edge(a, v, s1);
    if (c.secondStartsAtV)
      scene.Edge(v, b, s2);
    else
      scene.Edge(b, v, s2);
    std::vector<TestVertex*> ends{a, v, b};
    if (c.thirdEdgeAtV)
    {
      // The added vertex starts the third string's edge and is marked independent along with the
      // others.
      ends.push_back(scene.Vertex());
      scene.Edge(ends.back(), v, scene.String());
    }
    for (TestVertex* end : ends)
      ASSERT_EQ(end->Assign_IndependentBoundary(false), Error::No_errors);
    // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails.
    bool mergeable = !c.mergeable;
    RQ::EntityList<RQ::Vertex> at;
    EXPECT_EQ(s1->Op_Inquire_Mergeable(s2, &mergeable, &at), Error::No_errors);
    EXPECT_EQ(mergeable, c.mergeable);
    EXPECT_EQ(Listed(at), c.mergeable ? std::vector<RQ::Vertex*>{v} : std::vector<RQ::Vertex*>{});
  }
}

TEST(String, BoundaryVerticesAreWhereTheStringBranchesOrEnds)
{
  // a -> m -> b and m -> c: every vertex was offered the string as owner by its edges.
  TestScene scene;
  TestString* const string = scene.String();
  TestVertex* const a = scene.Vertex();
  TestVertex* const m = scene.Vertex();
  TestVertex* const b = scene.Vertex();
  TestVertex* const c = scene.Vertex();
  scene.Edge(a, m, string);
  scene.Edge(m, b, string);
  scene.Edge(m, c, string);
  for (TestVertex* v : {a, m, b, c})
    ASSERT_EQ(v->Test_OwnerClass(), RQ::String::Static_ClassID());
  RQ::EntityList<RQ::Vertex> assigned;
  // a, b and c are each used by one edge and m by three. No vertex joins exactly two edges, so
  // none lies inside a plain run and all four become independent.
  EXPECT_EQ(string->Op_Assign_BoundaryVertices(assigned), Error::No_errors);
  std::vector<RQ::Vertex*> listed = Listed(assigned);
  // Both lists are sorted by pointer, because the order in which the string reports the vertices
  // is not part of the test.
  std::sort(listed.begin(), listed.end());
  std::vector<RQ::Vertex*> all{a, m, b, c};
  std::sort(all.begin(), all.end());
  EXPECT_EQ(listed, all);
  for (TestVertex* v : {a, m, b, c})
    EXPECT_TRUE(v->Inquire_IndependentBoundary());
  // Nothing left to assign; a vertex handed back becomes the string's interior again.
  EXPECT_EQ(string->Op_Assign_BoundaryVertices(assigned), Error::No_errors);
  // The list still held the four vertices of the first call, so size 0 also shows that the call
  // empties it.
  EXPECT_EQ(assigned.Size(), 0);
  RQ::EntityList<RQ::Vertex> inner(m);
  EXPECT_EQ(string->Op_Transfer_Vertices(inner), Error::No_errors);
  EXPECT_EQ(m->Test_OwnerClass(), RQ::String::Static_ClassID());
  // Starts as true so that the call has to write false itself.
  bool changed = true;
  EXPECT_EQ(string->Op_Regularize(&changed), Error::No_errors);
  EXPECT_FALSE(changed);
}
