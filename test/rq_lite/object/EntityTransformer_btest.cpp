// Tests of the entity transformer: the public entries' checks, the walk through support
// (each entity moved once), the announcement (one TransformEvent per entity with the whole
// set, no marks left), failures, isolation of shared support, and the free marker guard.
#include "rq/object/EntityTransformer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PlacedTestEntity.h"
#include "RecordingErrorHandler.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector3D.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntitySetMarker.h"
#include "rq/object/Group.h"

namespace
{

using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::IntervalVector3D;
using RQ::TransformMatrix;
using RQ::Vector3D;
using RQTest::PlacedTestEntity;

TransformMatrix Shift(double x)
{
  return TransformMatrix::Translation(Vector3D(x, 0.0, 0.0));
}

// Records, per entity, the TransformEvents that reach a probe on it and the size of the set
// each carried (and whether the set held every entity of `expected`).
struct EventLog
{
  struct Heard
  {
    int events = 0;
    int setSize = -1;
    bool setHoldsAll = false;
  };
  std::map<Entity const*, Heard> heard;
  std::vector<Entity*> expected;

  void Watch(Entity* entity)
  {
    RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(entity);
    probe->onTransform = [this, entity](RQ::TransformEvent const* event) {
      Heard& h = heard[entity];
      h.events++;
      RQ::EntitySet<Entity> const* set = event->Inquire_EntitySet();
      h.setSize = set ? set->Size() : -1;
      h.setHoldsAll = set != nullptr;
      for (Entity* e : expected)
        h.setHoldsAll = h.setHoldsAll && set->Contains(e);
      return Error(Error::No_errors);
    };
  }
};

// All marker bits lent to sets and scans (bits 0 to 62).
constexpr unsigned long long ANY_MARKER = ~RQ::EntitySetMarker::DELETEPENDING_MARKER;

TEST(EntityTransformer, EmptyListGivesZero)
{
  EntityList<Entity> none;
  EXPECT_EQ(Entity::Apply_Transform_Multiple(&none, Shift(1.0), nullptr), Error::No_errors);
  EXPECT_EQ(RQ::EntityTransformer::Transform_EntityList(none, Shift(1.0), false),
            Error::No_errors);
}

TEST(EntityTransformer, MinorEntityIsRefusedBeforeAnythingMoves)
{
  RQTest::RecordingErrorHandler handler;
  PlacedTestEntity* const major = new PlacedTestEntity();
  RQTest::TestMinorEntity* const minor = new RQTest::TestMinorEntity();
  EntityList<Entity> list;
  list.Append(major);
  list.Append(minor);
  RQ::EntityMapper* mapper = reinterpret_cast<RQ::EntityMapper*>(&list);
  EXPECT_EQ(Entity::Apply_Transform_Multiple(&list, Shift(1.0), &mapper), Error::Entity_not_major);
  EXPECT_EQ(mapper, nullptr);
  EXPECT_EQ(major->transforms, 0);
  EXPECT_EQ(major->box.X().Min(), 0.0);
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "EntityTransformer::Apply_Transform_Multiple:  Cannot transform minor Entity " +
                         RQTest::Address(minor) + " (Test Minor Entity)!\n");
  major->Delete();
  minor->Delete();
}

TEST(EntityTransformer, EachEntityMovesOnceAndIsAnnouncedOnceWithTheWholeSet)
{
  // a rests on p; the group holds a and b; a is listed twice and reached again as a
  // member of the group.
  PlacedTestEntity* const p = new PlacedTestEntity();
  PlacedTestEntity* const a = new PlacedTestEntity();
  PlacedTestEntity* const b = new PlacedTestEntity();
  a->Add_Parent(p);
  RQ::Group* group = nullptr;
  EntityList<Entity> members;
  members.Append(a);
  members.Append(b);
  RQ::Group::Create(members, &group);
  EventLog log;
  log.expected = {p, a, b, group};
  for (Entity* e : log.expected)
    log.Watch(e);

  EntityList<Entity> list;
  list.Append(a);
  list.Append(group);
  list.Append(a);
  EXPECT_EQ(Entity::Apply_Transform_Multiple(&list, Shift(10.0), nullptr), Error::No_errors);

  for (PlacedTestEntity* e : {p, a, b})
  {
    EXPECT_EQ(e->transforms, 1);
    EXPECT_EQ(e->box.X().Min(), 10.0);
    EXPECT_EQ(e->box.X().Max(), 11.0);
  }
  for (Entity* e : log.expected)
  {
    EXPECT_EQ(log.heard[e].events, 1) << e->Inquire_Description();
    EXPECT_EQ(log.heard[e].setSize, 4);
    EXPECT_TRUE(log.heard[e].setHoldsAll);
    // Only the probe is left on it: no transformed mark, no marker bit.
    int all = 0;
    e->Inquire_Attributes(nullptr, nullptr, &all);
    int probes = 0;
    e->Inquire_Attributes(RQTest::ProbeAttribute::Singleton_AttributeRegistry(), nullptr, &probes);
    int observers = 0;
    e->InquireByClassID_Attributes(RQ::MutualEntityReferenceAttribute::Static_ClassID(), nullptr,
                                   &observers);
    EXPECT_EQ(all, probes + observers);
    EXPECT_FALSE(e->Inquire_Marked_(ANY_MARKER));
  }
  // The members first: a group drops members that nothing else binds.
  a->Delete();
  b->Delete();
  group->Delete();
}

TEST(EntityTransformer, SecondInternalTransformOfAnEntityGives2088)
{
  RQTest::RecordingErrorHandler handler;
  // The owner moves its dependent itself; the walk, listing the dependent after the
  // owner, takes it first, so the owner's own call finds it transformed already.
  PlacedTestEntity* const owner = new PlacedTestEntity();
  PlacedTestEntity* const dependent = new PlacedTestEntity();
  owner->dependent = dependent;
  EntityList<Entity> list;
  list.Append(owner);
  list.Append(dependent);
  EXPECT_EQ(RQ::EntityTransformer::Transform_EntityList(list, Shift(1.0), false),
            Error::No_errors);
  EXPECT_EQ(owner->dependentResult, Error::Invalid_entity);
  EXPECT_EQ(dependent->transforms, 1);
  std::vector<std::string> const errors = handler.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "INTERNAL ERROR:  EntityTransformer::Internal_Transform:  Entity (Placed "
                       "Test Entity) already transformed!\n");

  // Moved by its owner first, the dependent is not moved again by the walk.
  handler.Forget();
  EntityList<Entity> reversed;
  reversed.Append(dependent);
  reversed.Append(owner);
  EXPECT_EQ(RQ::EntityTransformer::Transform_EntityList(reversed, Shift(1.0), false),
            Error::No_errors);
  EXPECT_EQ(owner->dependentResult, Error::No_errors);
  EXPECT_EQ(dependent->transforms, 2);
  EXPECT_TRUE(handler.Texts("error").empty());
  owner->Delete();
  dependent->Delete();
}

TEST(EntityTransformer, FailedEntityIsNotWalkedThroughAndTheOthersStillMove)
{
  PlacedTestEntity* const p = new PlacedTestEntity();
  PlacedTestEntity* const failing = new PlacedTestEntity();
  PlacedTestEntity* const other = new PlacedTestEntity();
  failing->Add_Parent(p);
  failing->transformResult = Error::Insufficient_samples;
  EntityList<Entity> list;
  list.Append(other);
  list.Append(failing);
  EXPECT_EQ(RQ::EntityTransformer::Transform_EntityList(list, Shift(1.0), false),
            Error::Insufficient_samples);
  EXPECT_EQ(failing->transforms, 1);
  EXPECT_EQ(p->transforms, 0);
  EXPECT_EQ(other->transforms, 1);
  failing->Delete();
  other->Delete();
}

TEST(EntityTransformer, SkipSetEntitiesAreNeitherMovedNorWalked)
{
  PlacedTestEntity* const p = new PlacedTestEntity();
  PlacedTestEntity* const a = new PlacedTestEntity();
  a->Add_Parent(p);
  EntityList<Entity> list(a);
  {
    RQ::EntityTransformer transformer(list, true);
    EXPECT_TRUE(transformer.Inquire_SkipInstanceSupport());
    EXPECT_TRUE(transformer.Register_SkipEntity(p));
    EXPECT_FALSE(transformer.Register_SkipEntity(p));
    EXPECT_EQ(transformer.Transform(Shift(1.0)), Error::No_errors);
  }
  EXPECT_EQ(a->transforms, 1);
  EXPECT_EQ(p->transforms, 0);
  EXPECT_FALSE(p->Inquire_Marked_(ANY_MARKER));
  a->Delete();
}

TEST(EntityTransformer, SharedSupportIsCopiedForTheMovedEntity)
{
  // a and outsider both rest on the major p: a gets a private copy of p, which moves;
  // p stays where it is for the outsider.
  PlacedTestEntity* const p = new PlacedTestEntity();
  PlacedTestEntity* const a = new PlacedTestEntity();
  PlacedTestEntity* const outsider = new PlacedTestEntity();
  a->Add_Parent(p);
  outsider->Add_Parent(p);
  EntityList<Entity> list(a);
  RQ::EntityMapper* mapper = nullptr;
  EXPECT_EQ(Entity::Apply_Transform_Multiple(&list, Shift(5.0), &mapper), Error::No_errors);
  ASSERT_NE(mapper, nullptr);
  PlacedTestEntity* const copy = PlacedTestEntity::Downcast(a->Inquire_Parent(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, p);
  EXPECT_EQ(outsider->Inquire_Parent(0), p);
  EXPECT_EQ(p->transforms, 0);
  EXPECT_EQ(p->box.X().Min(), 0.0);
  EXPECT_EQ(copy->transforms, 1);
  EXPECT_EQ(copy->box.X().Min(), 5.0);
  EXPECT_EQ(a->box.X().Min(), 5.0);
  delete mapper;
  a->Delete();
  outsider->Delete();
}

TEST(EntityTransformer, SharedSupportIsCopiedAlsoWhenNoMapperIsAskedFor)
{
  // The isolation's mapper is dropped (the leak check sees one that stays); the copy of p
  // still moves with a.
  PlacedTestEntity* const p = new PlacedTestEntity();
  PlacedTestEntity* const a = new PlacedTestEntity();
  PlacedTestEntity* const outsider = new PlacedTestEntity();
  a->Add_Parent(p);
  outsider->Add_Parent(p);
  EntityList<Entity> list(a);
  EXPECT_EQ(Entity::Apply_Transform_Multiple(&list, Shift(5.0), nullptr), Error::No_errors);
  PlacedTestEntity* const copy = PlacedTestEntity::Downcast(a->Inquire_Parent(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, p);
  EXPECT_EQ(outsider->Inquire_Parent(0), p);
  EXPECT_EQ(p->box.X().Min(), 0.0);
  EXPECT_EQ(copy->box.X().Min(), 5.0);
  a->Delete();
  outsider->Delete();
}

TEST(EntityTransformer, WithoutAFreeMarkerNothingMoves)
{
  RQTest::RecordingErrorHandler handler;
  PlacedTestEntity* const a = new PlacedTestEntity();
  EntityList<Entity> list(a);
  std::vector<unsigned long long> taken;
  for (unsigned long long m = RQ::EntitySetMarker::Reserve(); m != 0; m = RQ::EntitySetMarker::Reserve())
    taken.push_back(m);
  Error const result = RQ::EntityTransformer::Transform_EntityList(list, Shift(1.0), false);
  for (unsigned long long m : taken)
    RQ::EntitySetMarker::Release(m);
  EXPECT_EQ(result, Error::General_unknown);
  EXPECT_EQ(a->transforms, 0);
  EXPECT_EQ(a->box.X().Min(), 0.0);
  a->Delete();
}

TEST(EntityTransformer, ApplyTransformOfOneEntity)
{
  PlacedTestEntity* const a = new PlacedTestEntity();
  EXPECT_EQ(a->Apply_Transform(Shift(-2.0)), Error::No_errors);
  EXPECT_EQ(a->box.X().Min(), -2.0);
  EXPECT_EQ(a->box.X().Max(), -1.0);
  EXPECT_EQ(a->transforms, 1);
  a->Delete();
}

} // namespace
