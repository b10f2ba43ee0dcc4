// Tests of the owning-topology mappings: entity to owning class, class to dimension and
// dimension to class, with the texts of the invalid cases; the class that an edge ought to
// have, and the recomputation of a vertex's owner with its change events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/topology/TopologyTestScene.h"

using RQ::ClassID;
using RQ::TopologyParentInquirer;

namespace
{

// Deletes a test entity at the end of the scope.
struct EntityDeleter
{
  // Entities are ended through their own Delete() and not a delete expression, which is what a
  // plain unique_ptr would use. For a null pointer unique_ptr doesn't call this at all.
  void operator()(RQ::Entity* entity) const { entity->Delete(); }
};
using Owned = std::unique_ptr<RQ::Topology, EntityDeleter>;

// The returned std::string copies the characters before the CharString made by Sprintf goes away
// at the end of the statement, so the text stays valid for the caller.
std::string Text(char const* format, char const* arg)
{
  return RQ::CharString::Sprintf(format, arg).ConstData();
}

// Both templates are compared as whole strings once Text() has filled in the description, so the
// double space after the colon and the final newline count too.
char const* const invalidOwner =
  "TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID:  Invalid owning Topology (%s)!\n";
char const* const invalidClass =
  "TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension:  Invalid owning Topology ClassID (%s)!\n";

} // namespace

TEST(TopologyParentInquirer, EntityMapsToItsOwningClassAndOthersToVertexWithAnError)
{
  struct Case
  {
    // Each case owns its entity until the array goes out of scope, so the raw pointer given to the
    // call under test is valid for the whole loop.
    Owned entity;
    ClassID expected;
    bool logged;
  };
  Case cases[] = {
    {Owned(new RQTest::TestRegion()), RQ::Region::Static_ClassID(), false},
    // A subclass of another family counts as its base, silently.
    {Owned(new RQTest::TestCurvedRegion()), RQ::Region::Static_ClassID(), false},
    {Owned(new RQTest::TestSheet()), RQ::Sheet::Static_ClassID(), false},
    {Owned(new RQTest::TestString()), RQ::String::Static_ClassID(), false},
    {Owned(new RQTest::TestVertex()), RQ::Vertex::Static_ClassID(), false},
    {Owned(new RQTest::TestModel()), RQ::Model::Static_ClassID(), false},
    {Owned(new RQTest::TestFace()), RQ::Vertex::Static_ClassID(), true},
    {Owned(new RQTest::TestEdge()), RQ::Vertex::Static_ClassID(), true},
    {Owned(new RQTest::TestLoop()), RQ::Vertex::Static_ClassID(), true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.entity->Inquire_Description());
    // Made anew for each case, so that a message logged for one entity can't count for the next.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(c.entity.get()),
              c.expected);
    std::vector<std::string> expectedLog;
    if (c.logged)
      expectedLog.push_back(Text(invalidOwner, c.entity->Inquire_Description()));
    EXPECT_EQ(log.Texts("error"), expectedLog);
    // Texts("error") picks out one kind of message; the total count also rules out the others. A
    // region must leave 0 messages in all, a face exactly 1.
    EXPECT_EQ(log.Messages().size(), expectedLog.size());
  }
}

TEST(TopologyParentInquirer, ClassMapsToItsDimensionAndOthersToZeroWithAnError)
{
  struct Case
  {
    ClassID id;
    int dimension;
    // Zero is both the vertex's own dimension and the fallback, so the returned number can't tell
    // RQ::Vertex from RQ::Face: only the log does.
    bool logged;
  };
  Case const cases[] = {
    {RQ::Vertex::Static_ClassID(), 0, false},
    {RQ::String::Static_ClassID(), 1, false},
    {RQ::Sheet::Static_ClassID(), 2, false},
    {RQ::Region::Static_ClassID(), 3, false},
    {RQ::Model::Static_ClassID(), 4, false},
    {RQ::Face::Static_ClassID(), 0, true},
    // Only the five classes themselves: a subclass identifier is not one of them.
    {RQTest::TestCurvedRegion::Static_ClassID(), 0, true},
    {RQ::Topology::Static_ClassID(), 0, true},
    {ClassID(), 0, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.id.Inquire_Description());
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(c.id), c.dimension);
    std::vector<std::string> expectedLog;
    if (c.logged)
      expectedLog.push_back(Text(invalidClass, c.id.Inquire_Description()));
    EXPECT_EQ(log.Texts("error"), expectedLog);
    EXPECT_EQ(log.Messages().size(), expectedLog.size());
  }
}

TEST(TopologyParentInquirer, DimensionMapsToItsClassAndOthersToVertexWithAnError)
{
  struct Case
  {
    int dimension;
    ClassID expected;
    bool logged;
  };
  // The valid range is 0 to 4, and 5 and -1 probe just past either end. Vertex is the answer for 0
  // as well as for both of those, so again the log decides.
  Case const cases[] = {
    {0, RQ::Vertex::Static_ClassID(), false},  {1, RQ::String::Static_ClassID(), false},
    {2, RQ::Sheet::Static_ClassID(), false},   {3, RQ::Region::Static_ClassID(), false},
    {4, RQ::Model::Static_ClassID(), false},   {5, RQ::Vertex::Static_ClassID(), true},
    {-1, RQ::Vertex::Static_ClassID(), true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.dimension);
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(TopologyParentInquirer::Dimension_Inquire_OwningTopologyClassID(c.dimension), c.expected);
    std::vector<std::string> expectedLog;
    if (c.logged)
      expectedLog.push_back(RQ::CharString::Sprintf(
                              "TopologyParentInquirer::Dimension_Inquire_OwningTopologyClassID:  "
                              "Invalid owning Topology dimension (%d)!\n",
                              c.dimension)
                              .ConstData());
    EXPECT_EQ(log.Texts("error"), expectedLog);
    EXPECT_EQ(log.Messages().size(), expectedLog.size());
  }
}

TEST(TopologyParentInquirer, DimensionAndClassMappingsAreInverse)
{
  // The bound has to stay at 4: dimension 5 would map to Vertex, which maps back to 0. Inside the
  // range 2, for example, gives Sheet and then 2 again.
  for (int dimension = 0; dimension <= 4; ++dimension)
    EXPECT_EQ(TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(
                TopologyParentInquirer::Dimension_Inquire_OwningTopologyClassID(dimension)),
              dimension);
}

TEST(TopologyParentInquirer, EdgeClassIsTheOwnersOrStringForABoundary)
{
  RQTest::TestScene scene;
  RQTest::TestSheet* const sheet = scene.Sheet();
  // One sheet fills all three places, so the spoke is interior to a single sheet and takes that
  // sheet's class, while the rim edge, on its boundary, takes String.
  RQ::Sheet* const sheets[3] = {sheet, sheet, sheet};
  RQTest::Fan const fan(scene, sheets);
  RQTest::TestEdge* const wire = scene.Edge(scene.Vertex(), scene.Vertex());
  struct Case
  {
    char const* what;
    RQ::Edge const* edge;
    ClassID expected;
  };
  Case const cases[] = {
    {"wire edge", wire, RQ::Model::Static_ClassID()},
    {"interior spoke", fan.spokes[0], RQ::Sheet::Static_ClassID()},
    {"lamina rim", fan.rimEdges[0], RQ::String::Static_ClassID()},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    // No case expects Vertex, so a call that returned No_errors without writing its result would
    // still fail.
    ClassID computed = RQ::Vertex::Static_ClassID();
    EXPECT_EQ(TopologyParentInquirer::OLD_Edge_Compute_OwningTopologyClassID(c.edge, &computed, true),
              RQ::Error::No_errors);
    EXPECT_EQ(computed, c.expected);
  }
}

TEST(TopologyParentInquirer, VertexRecomputationAnnouncesOnlyTheIndependentState)
{
  struct Case
  {
    char const* what;
    ClassID stored;
    bool recomputeIndependent;
    ClassID expected;
    int events;
  };
  ClassID const V = RQ::Vertex::Static_ClassID();
  ClassID const S = RQ::String::Static_ClassID();
  ClassID const M = RQ::Model::Static_ClassID();
  // A vertex with no edges computes as Model here. Stored V with the flag off is kept; with it on,
  // V becomes M and the loss of the independent state sends one event. M to M changes nothing, and
  // S to M changes the class without an event, since neither is V.
  Case const cases[] = {
    {"independent kept", V, false, V, 0},
    {"independent recomputed", V, true, M, 1},
    {"unchanged", M, true, M, 0},
    {"plain change", S, false, M, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.what);
    RQTest::TestScene scene;
    RQTest::TestVertex* const vertex = scene.Vertex();
    vertex->Test_AssignOwnerClass(c.stored);
    int events = 0;
    // Attached after the stored class is set, so that only changes made by the recomputation are
    // counted.
    RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(vertex);
    probe->onChange = [&events](RQ::ChangeEvent const*) { ++events; };
    EXPECT_EQ(TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(vertex, c.recomputeIndependent, false),
              RQ::Error::No_errors);
    EXPECT_EQ(vertex->Test_OwnerClass(), c.expected);
    EXPECT_EQ(events, c.events);
  }
  // Gaining the independent state is announced too: a string end.
  RQTest::TestScene scene;
  RQ::String* const string = scene.String();
  RQTest::TestVertex* const end = scene.Vertex();
  scene.Edge(end, scene.Vertex(), string);
  // The count below means something only if the vertex starts outside the independent state: going
  // from S to V is the one event expected.
  ASSERT_EQ(end->Test_OwnerClass(), S);
  int events = 0;
  RQTest::ProbeAttribute::Create(end)->onChange = [&events](RQ::ChangeEvent const*) { ++events; };
  EXPECT_EQ(TopologyParentInquirer::Vertex_ComputeAndAssign_OwningTopology(end, true, false), RQ::Error::No_errors);
  EXPECT_EQ(end->Test_OwnerClass(), V);
  EXPECT_EQ(events, 1);
}
