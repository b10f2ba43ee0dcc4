// BindingAttribute, through binding entity references: the last binding dropped deletes
// its target, an earlier one does not, a keep-entity observer never does, nor does one
// destroyed while its target is deleted or merged away (the target is deleted once);
// moving never deletes; a child reference binds its parent like any binding reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/BindingAttribute.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/MergeEvent.h"

using namespace RQ;
using RQTest::ProbeAttribute;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;
using RQTest::TestReferrer;

namespace
{

TEST(BindingAttribute, ClassAndFlags)
{
  TestEntity* const target = new TestEntity();
  BindingEntityReference<Entity> reference;
  reference = target;
  // The observer is the attribute the reference places on its target. It is the object that
  // carries the binding and keep-entity flags checked below.
  BindingEntityReferenceAttribute* const observer = reference.Inquire_Observer();
  ASSERT_NE(observer, nullptr);
  EXPECT_TRUE(observer->Is_InClassID(BindingAttribute::Static_ClassID()));
  EXPECT_EQ(BindingAttribute::Static_ClassID().Inquire_ParentClassID(),
            UnsharedAttribute::Static_ClassID());
  EXPECT_EQ(BindingEntityReferenceAttribute::Static_ClassID().Inquire_ParentClassID(),
            BindingAttribute::Static_ClassID());
  EXPECT_STREQ(observer->Inquire_Description(), "Binding Entity Reference Attribute");
  EXPECT_TRUE(observer->Inquire_Binding());
  EXPECT_FALSE(observer->Inquire_NonDestructive());
  EXPECT_TRUE(target->Inquire_Bound());
  EXPECT_EQ(observer->Inquire_Record(), &reference);
  // Without the keep-entity flag, clearing the reference would drop the last binding and delete
  // the target, and the next two lines would read a dead object.
  observer->Assign_NonDestructive(true);
  reference = nullptr;
  EXPECT_FALSE(target->Inquire_Bound());
  EXPECT_EQ(target->Delete(), Error::No_errors);
}

TEST(BindingAttribute, DroppingBindingReferencesDeletesTheTargetWithTheLastUnlessKeepEntity)
{
  struct Case
  {
    char const* name;
    bool keepSecond;
    bool deletedAfterSecond;
  };
  // In the plain case the first drop leaves one binding, so the target lives, and the second drop
  // deletes it. With keep-entity on the last observer the second drop deletes nothing.
  Case const cases[] = {
    {"plain", false, true},
    {"keep entity on the last", true, false},
  };
  for (Case const& c : cases)
  {
    bool destroyed = false;
    TestEntity* const target = new TestEntity(&destroyed);
    BindingEntityReference<Entity> first;
    BindingEntityReference<Entity> second;
    first = target;
    second = target;
    // The flag belongs to one observer, not to the target, so dropping the first reference behaves
    // alike in both cases.
    if (c.keepSecond)
      second.Inquire_Observer()->Assign_NonDestructive(true);
    first = nullptr;
    EXPECT_FALSE(destroyed) << c.name;
    EXPECT_EQ(second.Get(), target) << c.name;
    second = nullptr;
    EXPECT_EQ(destroyed, c.deletedAfterSecond) << c.name;
    // A kept target has no binding left to delete it, so the test does it.
    if (!destroyed)
    {
      EXPECT_EQ(target->Delete(), Error::No_errors);
    }
  }
}

TEST(BindingAttribute, DeletingATargetWithABindingObserverDeletesItOnce)
{
  bool destroyed = false;
  int internalDeletes = 0;
  TestEntity* const target = new TestEntity(&destroyed);
  // Both observers go while the target is being deleted. If either asked for another deletion, the
  // count would pass 1.
  target->beforeInternalDelete = [&](TestEntity*) { internalDeletes++; };
  BindingEntityReference<Entity> first(target);
  BindingEntityReference<Entity> second(target);
  EXPECT_EQ(target->Delete(), Error::No_errors);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(internalDeletes, 1);
  // Deletion also nulls the references, so their destructors find no target to let go of.
  EXPECT_EQ(first.Get(), nullptr);
  EXPECT_EQ(second.Get(), nullptr);
}

TEST(BindingAttribute, MergeOfItsEntityAwayDoesNotDeleteTheEntity)
{
  bool destroyed = false;
  TestEntity* const survivor = new TestEntity();
  TestEntity* const dying = new TestEntity(&destroyed);
  BindingEntityReference<Entity> reference(dying);
  // The broadcast announces the merge and drops the binding on the dying entity, but does not
  // delete it. The reference becomes null instead of passing to the survivor, so both entities are
  // deleted by hand.
  EXPECT_EQ(MergeEvent(survivor, dying).Broadcast(), Error::No_errors);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(reference.Get(), nullptr);
  EXPECT_EQ(dying->Delete(), Error::No_errors);
  EXPECT_EQ(survivor->Delete(), Error::No_errors);
}

TEST(BindingAttribute, MovingTheLastBindingAwayDoesNotDeleteTheEntityLeft)
{
  bool firstDestroyed = false;
  bool secondDestroyed = false;
  TestEntity* const first = new TestEntity(&firstDestroyed);
  TestEntity* const second = new TestEntity(&secondDestroyed);
  BindingEntityReference<Entity> reference(first);
  // Assigning another entity moves the binding instead of dropping it: first ends up unbound yet
  // alive, unlike after an assignment of nullptr.
  reference = second;
  EXPECT_FALSE(firstDestroyed);
  EXPECT_FALSE(first->Inquire_Bound());
  EXPECT_EQ(reference.Get(), second);
  // The moved binding still counts as a full one: second has no other, so clearing the reference
  // deletes it.
  reference = nullptr;
  EXPECT_TRUE(secondDestroyed);
  EXPECT_EQ(first->Delete(), Error::No_errors);
}

TEST(BindingAttribute, AChildReferenceKeepsItsParentBoundAfterTheLastBindingReference)
{
  RecordingErrorHandler log;
  bool destroyed = false;
  TestEntity* const target = new TestEntity(&destroyed);
  TestReferrer* const child = new TestReferrer();
  child->parent = target;
  {
    // Leaving this block destroys the reference, so here the destructor drops the binding rather
    // than an assignment. The child's parent reference still binds the target.
    BindingEntityReference<Entity> reference(target);
  }
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(target->Inquire_Bound());
  EXPECT_TRUE(log.Texts("error").empty());
  // The child's reference is the last binding: deleting the child deletes its parent.
  EXPECT_EQ(child->Delete(), Error::No_errors);
  EXPECT_TRUE(destroyed);
}

} // namespace
