// Tests of the Wire placeholder: the ring discipline (order of insertion, removal of the
// head, of others and of the last wire), the delete event of a wire that carries
// attributes, and the wire's own answers (description, refused extent box, check, scan).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/object/EntityError.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/topology/TopologyTestRealisations.h"

using RQTest::TestModel;
using RQTest::TestVertex;
using RQTest::WireRing;

namespace
{

// The entities of a wire ring from its head along the next links, checking on the way
// that every previous link is the inverse of the next link and that each wire is held by
// the holder and sits in its entity's slot.
std::vector<RQ::Topology*> RingEntities(RQ::Wire const* head, RQ::Topology const* holder)
{
  std::vector<RQ::Topology*> entities;
  if (!head)
    return entities;
  RQ::Wire const* wire = head;
  do
  {
    EXPECT_EQ(wire->Inquire_NextWire()->Inquire_PreviousWire(), wire);
    EXPECT_EQ(wire->Inquire_Holder(), holder);
    EXPECT_EQ(static_cast<TestVertex*>(wire->Inquire_Entity())->Test_Slot(), wire);
    entities.push_back(wire->Inquire_Entity());
    wire = wire->Inquire_NextWire();
  } while (wire != head && entities.size() < 100);
  return entities;
}

} // namespace

TEST(Wire, RingKeepsInsertionOrderFromItsHead)
{
  TestModel* const model = new TestModel();
  std::vector<RQ::Topology*> vertices;
  for (int i = 0; i < 3; ++i)
  {
    TestVertex* const vertex = new TestVertex();
    EXPECT_TRUE(model->Test_AddWireVertex(vertex));
    EXPECT_TRUE(vertex->Test_Wire());
    vertices.push_back(vertex);
    // The first wire stays the head; each new one comes after the ones before it.
    EXPECT_EQ(model->Test_FirstWireVertex()->Inquire_Entity(), vertices.front());
    EXPECT_EQ(RingEntities(model->Test_FirstWireVertex(), model), vertices);
  }
  // A single wire links to itself both ways.
  TestModel* const single = new TestModel();
  TestVertex* const alone = new TestVertex();
  single->Test_AddWireVertex(alone);
  RQ::Wire const* const wire = single->Test_FirstWireVertex();
  EXPECT_EQ(wire->Inquire_NextWire(), wire);
  EXPECT_EQ(wire->Inquire_PreviousWire(), wire);
  model->Test_DeleteAll();
  single->Test_DeleteAll();
}

TEST(Wire, RemovalMovesTheHeadOnAndTheLastClearsIt)
{
  struct Case
  {
    char const* name;
    std::vector<int> removed; // indices into the three vertices, in order of removal
    std::vector<int> left;    // the ring afterwards, from its head
  };
  Case const cases[] = {
    {"head", {0}, {1, 2}},
    {"middle", {1}, {0, 2}},
    {"tail", {2}, {0, 1}},
    {"head twice", {0, 1}, {2}},
    {"all from the tail", {2, 1, 0}, {}},
    {"all from the head", {0, 1, 2}, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestModel* const model = new TestModel();
    std::vector<TestVertex*> vertices;
    for (int i = 0; i < 3; ++i)
    {
      vertices.push_back(new TestVertex());
      model->Test_AddWireVertex(vertices.back());
    }
    for (int index : c.removed)
    {
      TestVertex* const vertex = vertices[index];
      RQ::Wire* const wire = static_cast<RQ::Wire*>(vertex->Test_Slot());
      EXPECT_TRUE(WireRing::Low_Ring_Remove(model->Test_WireVertexHead(), wire, vertex->Test_WireSlot()));
      EXPECT_EQ(vertex->Test_Slot(), nullptr);
      EXPECT_FALSE(vertex->Test_Wire());
    }
    std::vector<RQ::Topology*> expected;
    for (int index : c.left)
      expected.push_back(vertices[index]);
    EXPECT_EQ(RingEntities(model->Test_FirstWireVertex(), model), expected);
    if (c.left.empty())
    {
      EXPECT_EQ(model->Test_FirstWireVertex(), nullptr);
    }
    for (int index : c.removed)
      vertices[index]->Delete();
    model->Test_DeleteAll();
  }
}

TEST(Wire, RemovingAWireWithAttributesTellsThemOfItsDeletion)
{
  TestModel* const model = new TestModel();
  TestVertex* const vertex = new TestVertex();
  model->Test_AddWireVertex(vertex);
  RQ::Wire* const wire = model->Test_FirstWireVertex();
  RQ::EntityReference<RQ::Wire> reference(wire);
  ASSERT_EQ(reference.Get(), wire);
  EXPECT_TRUE(WireRing::Low_Ring_Remove(model->Test_WireVertexHead(), wire, vertex->Test_WireSlot()));
  // The reference's observer left with the wire instead of dangling.
  EXPECT_EQ(reference.Get(), nullptr);
  EXPECT_EQ(model->Test_FirstWireVertex(), nullptr);
  vertex->Delete();
  model->Test_DeleteAll();
}

TEST(Wire, ExtentBoxIsRefusedWithTheEmptyBox)
{
  RQ::Wire* const wire = new RQ::Wire();
  RQTest::RecordingErrorHandler log;
  RQ::IntervalVector3D box(RQ::Interval(0.0, 1.0), RQ::Interval(2.0, 3.0), RQ::Interval(4.0, 5.0));
  EXPECT_EQ(wire->Inquire_ExtentBox(box), RQ::Error::Invalid_entity);
  for (int axis = 0; axis < 3; ++axis)
  {
    EXPECT_EQ(box[axis].Min(), 1.0);
    EXPECT_EQ(box[axis].Max(), 0.0);
  }
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  Wire::Inquire_ExtentBox:  Unsupported entity type\n"});
  EXPECT_STREQ(wire->Inquire_Description(), "Wire");
  EXPECT_EQ(wire->Inquire_Factory(), nullptr);
  wire->Delete();
}

TEST(Wire, CheckEmptiesTheListAndPasses)
{
  RQ::Wire* const wire = new RQ::Wire();
  RQ::Array<RQ::EntityError> errors;
  errors.Append(RQ::EntityError(RQ::Error::Invalid_topology, wire));
  EXPECT_EQ(wire->Check_Integrity(4, &errors), RQ::Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);
  EXPECT_EQ(wire->Check_Integrity(4, nullptr), RQ::Error::No_errors);
  wire->Delete();
}

TEST(Wire, SupportIsTheEntityAndForASingularLoopItsVertex)
{
  TestModel* const model = new TestModel();
  TestVertex* const vertex = new TestVertex();
  model->Test_AddWireVertex(vertex);
  RQ::EntityList<RQ::Entity> support;
  EXPECT_EQ(RQ::EntitySupportScanner::Entity_Inquire_ImmediateSupportEntities(
              model->Test_FirstWireVertex(), RQ::EntitySupportScanner::Relation_Parents, support),
            RQ::Error::No_errors);
  ASSERT_EQ(support.Size(), 1);
  EXPECT_EQ(support[0], vertex);

  // A singular loop's wire is held by its vertex.
  RQTest::TestLoop* const loop = new RQTest::TestLoop();
  TestVertex* const point = new TestVertex();
  RQ::Wire* loops = nullptr;
  EXPECT_TRUE(WireRing::Low_Ring_Insert(loops, point, loop, loop->Test_WireSlot()));
  EXPECT_TRUE(loop->Inquire_Singular());
  EXPECT_EQ(RQ::EntitySupportScanner::Entity_Inquire_ImmediateSupportEntities(
              loops, RQ::EntitySupportScanner::Relation_Parents, support),
            RQ::Error::No_errors);
  ASSERT_EQ(support.Size(), 2);
  EXPECT_EQ(support[0], loop);
  EXPECT_EQ(support[1], point);
  // Children are not asked for: nothing is reported.
  EXPECT_EQ(RQ::EntitySupportScanner::Entity_Inquire_ImmediateSupportEntities(
              loops, RQ::EntitySupportScanner::Relation_Child, support),
            RQ::Error::No_errors);
  EXPECT_EQ(support.Size(), 0);

  EXPECT_TRUE(WireRing::Low_Ring_Remove(loops, loops, loop->Test_WireSlot()));
  EXPECT_FALSE(loop->Inquire_Singular());
  loop->Delete();
  point->Delete();
  model->Test_DeleteAll();
}
