// Tests of the owning-topology mappings: entity to owning class, class to dimension and
// dimension to class, with the texts of the invalid cases.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/topology/TopologyParentInquirer.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/TopologyTestRealisations.h"

using RQ::ClassID;
using RQ::TopologyParentInquirer;

namespace
{

// Deletes a test entity at the end of the scope.
struct EntityDeleter
{
  void operator()(RQ::Entity* entity) const { entity->Delete(); }
};
using Owned = std::unique_ptr<RQ::Topology, EntityDeleter>;

std::string Text(char const* format, char const* arg)
{
  return RQ::CharString::Sprintf(format, arg).ConstData();
}

char const* const invalidOwner =
  "TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID:  Invalid owning Topology (%s)!\n";
char const* const invalidClass =
  "TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension:  Invalid owning Topology ClassID (%s)!\n";

} // namespace

TEST(TopologyParentInquirer, EntityMapsToItsOwningClassAndOthersToVertexWithAnError)
{
  struct Case
  {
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
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(TopologyParentInquirer::OwningTopology_Inquire_OwningTopologyClassID(c.entity.get()),
              c.expected);
    std::vector<std::string> expectedLog;
    if (c.logged)
      expectedLog.push_back(Text(invalidOwner, c.entity->Inquire_Description()));
    EXPECT_EQ(log.Texts("error"), expectedLog);
    EXPECT_EQ(log.Messages().size(), expectedLog.size());
  }
}

TEST(TopologyParentInquirer, ClassMapsToItsDimensionAndOthersToZeroWithAnError)
{
  struct Case
  {
    ClassID id;
    int dimension;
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
  for (int dimension = 0; dimension <= 4; ++dimension)
    EXPECT_EQ(TopologyParentInquirer::OwningTopologyClassID_Inquire_Dimension(
                TopologyParentInquirer::Dimension_Inquire_OwningTopologyClassID(dimension)),
              dimension);
}
