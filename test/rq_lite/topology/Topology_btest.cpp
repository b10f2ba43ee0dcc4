// Tests of the topology base: class identity of the topology classes and the solid, and
// the answers that every topology entity shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/TopologyTestRealisations.h"

using RQ::ClassID;

// Each row pins two facts about a class identity: the text it describes itself with and its direct
// parent. Solid and Topology both hang directly off Entity, so a solid is not a topology class,
// which the membership test below relies on.
TEST(Topology, ClassIdentifiersNameTheClassAndItsParent)
{
  struct Case
  {
    ClassID id;
    char const* name;
    ClassID parent;
  };
  Case const cases[] = {
    {RQ::Topology::Static_ClassID(), "Topology", RQ::Entity::Static_ClassID()},
    {RQ::Wire::Static_ClassID(), "Wire", RQ::Topology::Static_ClassID()},
    {RQ::Vertex::Static_ClassID(), "Vertex", RQ::Topology::Static_ClassID()},
    {RQ::Edge::Static_ClassID(), "Edge", RQ::Topology::Static_ClassID()},
    {RQ::Loop::Static_ClassID(), "Loop", RQ::Topology::Static_ClassID()},
    {RQ::Face::Static_ClassID(), "Face", RQ::Topology::Static_ClassID()},
    {RQ::Sheet::Static_ClassID(), "Sheet", RQ::Topology::Static_ClassID()},
    {RQ::Region::Static_ClassID(), "Region", RQ::Topology::Static_ClassID()},
    {RQ::String::Static_ClassID(), "String", RQ::Topology::Static_ClassID()},
    {RQ::Model::Static_ClassID(), "Model", RQ::Topology::Static_ClassID()},
    {RQ::Solid::Static_ClassID(), "Solid", RQ::Entity::Static_ClassID()},
  };
  for (Case const& c : cases)
  {
    EXPECT_STREQ(c.id.Inquire_Description(), c.name);
    // The row's name goes into the failure text because a differing parent identity would not say
    // which row it came from.
    EXPECT_EQ(c.id.Inquire_ParentClassID(), c.parent) << c.name;
  }
}

// Membership counts the whole chain of ancestors: the curved region is in its own class, in
// Region, in Topology and in Entity, but not in Sheet, which merely shares the parent Topology.
TEST(Topology, EntitiesAreInTheirClassesAndNotInSiblings)
{
  RQTest::TestCurvedRegion* const region = new RQTest::TestCurvedRegion();
  RQTest::TestVertex* const vertex = new RQTest::TestVertex();
  RQ::Wire* const wire = new RQ::Wire();
  RQTest::TestSolid* const solid = new RQTest::TestSolid();
  struct Case
  {
    RQ::Entity const* entity;
    ClassID id;
    bool in;
  };
  Case const cases[] = {
    {region, RQTest::TestCurvedRegion::Static_ClassID(), true},
    {region, RQ::Region::Static_ClassID(), true},
    {region, RQ::Topology::Static_ClassID(), true},
    {region, RQ::Entity::Static_ClassID(), true},
    {region, RQ::Sheet::Static_ClassID(), false},
    {vertex, RQ::Vertex::Static_ClassID(), true},
    {vertex, RQ::Topology::Static_ClassID(), true},
    {vertex, RQ::Edge::Static_ClassID(), false},
    {vertex, RQ::Wire::Static_ClassID(), false},
    {wire, RQ::Wire::Static_ClassID(), true},
    {wire, RQ::Topology::Static_ClassID(), true},
    {wire, RQ::Vertex::Static_ClassID(), false},
    {solid, RQ::Solid::Static_ClassID(), true},
    {solid, RQ::Entity::Static_ClassID(), true},
    {solid, RQ::Topology::Static_ClassID(), false},
  };
  for (Case const& c : cases)
    EXPECT_EQ(c.entity->Is_InClassID(c.id), c.in)
      << c.entity->Inquire_Description() << " in " << c.id.Inquire_Description();

  // The downcasts start from the plain Object type, so the answer has to come from the run-time
  // class. A match gives back the same entity; a sibling class, an unrelated branch or a null
  // pointer gives null.
  EXPECT_EQ(RQ::Region::Downcast(static_cast<RQ::Object*>(region)), region);
  EXPECT_EQ(RQ::Topology::Downcast(static_cast<RQ::Object const*>(vertex)), vertex);
  EXPECT_EQ(RQ::Edge::Downcast(static_cast<RQ::Object*>(vertex)), nullptr);
  EXPECT_EQ(RQ::Topology::Downcast(static_cast<RQ::Object*>(solid)), nullptr);
  EXPECT_EQ(RQ::Wire::Downcast(static_cast<RQ::Object*>(nullptr)), nullptr);
  EXPECT_EQ(RQ::Solid::Downcast(static_cast<RQ::Object const*>(solid)), solid);

  // None of the four was linked to another, so each is deleted by itself.
  region->Delete();
  vertex->Delete();
  wire->Delete();
  solid->Delete();
}

// The vertex stands for the mesh family and the region for the curved one. Both questions are put
// to both entities, so that an entity answering yes to both families, or to neither, fails.
TEST(Topology, TopologyIsBoundMinorAndOfOneFamily)
{
  RQTest::TestVertex* const mesh = new RQTest::TestVertex();
  RQTest::TestCurvedRegion* const curved = new RQTest::TestCurvedRegion();
  RQTest::TestModel* const model = new RQTest::TestModel();
  RQTest::TestSolid* const solid = new RQTest::TestSolid();

  EXPECT_TRUE(mesh->Inquire_Bound());
  EXPECT_FALSE(mesh->Is_Major());
  EXPECT_FALSE(mesh->Is_CurvedTopology());
  EXPECT_TRUE(mesh->Is_MeshTopology());
  EXPECT_TRUE(curved->Is_CurvedTopology());
  EXPECT_FALSE(curved->Is_MeshTopology());
  // A model is major and, carrying no binding attribute, not bound; so is a solid.
  EXPECT_TRUE(model->Is_Major());
  EXPECT_FALSE(model->Inquire_Bound());
  EXPECT_TRUE(solid->Is_Major());

  mesh->Delete();
  curved->Delete();
  model->Delete();
  solid->Delete();
}

TEST(Topology, TransformIsRefusedWithTheEntityNamed)
{
  RQTest::TestVertex* const vertex = new RQTest::TestVertex();
  // The handler has to exist before the call whose message it records.
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(vertex->Test_InternalTransform(), RQ::Error::Invalid_entity);
  // The whole list is compared, so a second error message would fail the test too. The text ends
  // in the description of the concrete test class, not of Vertex.
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"Topology::Internal_Transform:  Unsupported Entity (Test Vertex)\n"});
  vertex->Delete();
}
