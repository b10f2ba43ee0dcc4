// Entity references: the plain reference (deleting the target empties it), assignment
// (same target, another target, null), copies of handles, the replace reaction of the
// plain, binding and set observers (both ways, and the rejection), UIDs in records, and
// reference sets; threads referring to one target at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntityReferenceSet.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/ReplaceEvent.h"

using namespace RQ;
using RQTest::HandlerAccess;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;

namespace
{

using RQTest::Address;

// The count starts at -1, so a call that left it untouched could not pass for an entity without
// attributes. The tests use the result as the number of references to an entity, because a
// reference hangs one observer attribute on its target.
int CountAttributes(Entity const* entity)
{
  int count = -1;
  entity->Inquire_Attributes(nullptr, nullptr, &count);
  return count;
}

TEST(EntityReference, DeletingTheTargetEmptiesTheReference)
{
  TestEntity* const target = new TestEntity();
  EntityReference<Entity> reference;
  EXPECT_EQ(reference.Get(), nullptr);
  reference = target;
  // Read while the target is alive: once the target is deleted the reference answers null for its
  // observer, and this pointer must not be used any more.
  EntityReferenceAttribute* const observer = reference.Inquire_Observer();
  ASSERT_NE(observer, nullptr);
  EXPECT_STREQ(observer->Inquire_Description(), "Entity Reference Attribute");
  // Neither the observer nor the target reports a binding, which is why the plain reference has no
  // say in how long its target lives.
  EXPECT_FALSE(observer->Inquire_Binding());
  EXPECT_FALSE(target->Inquire_Bound());
  EXPECT_EQ(EntityReferenceAttribute::Static_ClassID().Inquire_ParentClassID(),
            UnsharedAttribute::Static_ClassID());
  EXPECT_EQ(reference.Get(), target);
  // Nobody assigns null to the reference here. Deleting the target alone has to empty it, so a
  // handle that outlives its target reads as null instead of dangling.
  EXPECT_EQ(target->Delete(), Error::No_errors);
  EXPECT_EQ(reference.Get(), nullptr);
  EXPECT_EQ(reference.Inquire_Observer(), nullptr);
}

TEST(EntityReference, AssignmentKeepsMovesOrDropsTheObserver)
{
  bool firstDestroyed = false;
  TestEntity* const first = new TestEntity(&firstDestroyed);
  TestEntity* const second = new TestEntity();
  EntityReference<Entity> reference(first);
  EntityReferenceAttribute* const observer = reference.Inquire_Observer();
  // Assigning the current target again is a no-op: the observer stays the same object and the
  // attribute count stays at 1.
  reference = first;
  EXPECT_EQ(reference.Inquire_Observer(), observer);
  EXPECT_EQ(CountAttributes(first), 1);
  // The observer is moved, not replaced. The pointer stays the same while the count on the first
  // entity falls from 1 to 0 and the attribute turns up on the second.
  reference = second;
  EXPECT_EQ(reference.Inquire_Observer(), observer);
  EXPECT_EQ(CountAttributes(first), 0);
  EXPECT_EQ(second->Inquire_FirstAttribute(nullptr), observer);
  // Null is the one assignment here that gives the observer up, leaving the second entity with no
  // attributes.
  reference = nullptr;
  EXPECT_EQ(reference.Get(), nullptr);
  EXPECT_EQ(CountAttributes(second), 0);
  // A plain reference never deletes its target.
  EXPECT_FALSE(firstDestroyed);
  // Both entities still exist and belong to the test, so they need an explicit Delete.
  EXPECT_EQ(first->Delete(), Error::No_errors);
  EXPECT_EQ(second->Delete(), Error::No_errors);
}

TEST(EntityReference, CopiedHandleHasAnObserverOfItsOwn)
{
  TestEntity* const target = new TestEntity();
  EntityReference<Entity> original(target);
  {
    EntityReference<Entity> copy(original);
    EXPECT_EQ(copy.Get(), target);
    // Two handles sharing one observer would be emptied or moved together. Each therefore attaches
    // its own, which makes two attributes on the target.
    EXPECT_NE(copy.Inquire_Observer(), original.Inquire_Observer());
    EXPECT_EQ(CountAttributes(target), 2);
    copy = nullptr;
    EXPECT_EQ(original.Get(), target);
    EntityReference<Entity> empty;
    EntityReference<Entity> copyOfEmpty(empty);
    // Copying an empty handle attaches nothing, since there is no target to carry an observer.
    EXPECT_EQ(copyOfEmpty.Inquire_Observer(), nullptr);
  }
  // The copy had already let go when it was set to null, so its destructor changes nothing and the
  // original's observer is the one left.
  EXPECT_EQ(CountAttributes(target), 1);
  EXPECT_EQ(target->Delete(), Error::No_errors);
}

TEST(EntityReference, ReplaceMovesPlainBindingAndSetObserversBothWays)
{
  TestEntity* const oldEntity = new TestEntity();
  TestEntity* const newEntity = new TestEntity();
  // References are placed on both sides of the event, because a replacement works as a swap: those
  // on the old entity go to the new one and those on the new entity go to the old one.
  EntityReference<Entity> plainOld(oldEntity);
  EntityReference<Entity> plainNew(newEntity);
  BindingEntityReference<Entity> bindingOld(oldEntity);
  BindingEntityReference<Entity> bindingNew(newEntity);
  EntityReferenceSet<Entity> set;
  EXPECT_TRUE(set.Insert(oldEntity));
  EXPECT_EQ(ReplaceEvent(oldEntity, newEntity).Broadcast(), Error::No_errors);
  EXPECT_EQ(plainOld.Get(), newEntity);
  EXPECT_EQ(plainNew.Get(), oldEntity);
  EXPECT_EQ(bindingOld.Get(), newEntity);
  EXPECT_EQ(bindingNew.Get(), oldEntity);
  // The set held the old entity alone, so after the swap it holds exactly the new one.
  EXPECT_EQ(set.Entities(), EntityList<Entity>(newEntity));
  // Leaving the scope drops the bindings, and with them both entities.
}

TEST(EntityReference, ReplaceReactionsRejectAnEventNamingNeitherEntity)
{
  TestEntity* const target = new TestEntity();
  TestEntity* const a = new TestEntity();
  TestEntity* const b = new TestEntity();
  EntityReference<Entity> plain(target);
  BindingEntityReference<Entity> binding(target);
  EntityReferenceSet<Entity> set;
  set.Insert(target);
  // The set's membership attribute is looked up on the target by class ID. The three observers
  // then all sit on the target, while the event below names two other entities.
  Entity* const setMember =
    target->InquireByClassID_FirstAttribute(EntityReferenceSetAttribute::Static_ClassID());
  ReplaceEvent const replace(a, b);
  std::string const line = replace.ToCharString().ConstData();
  struct Case
  {
    Entity* observer;
    char const* className;
    char const* description;
  };
  Case const cases[] = {
    {plain.Inquire_Observer(), "EntityReferenceAttribute", "Entity Reference Attribute"},
    {binding.Inquire_Observer(), "BindingEntityReferenceAttribute",
     "Binding Entity Reference Attribute"},
    {setMember, "EntityReferenceSetAttribute", "EntityReferenceSet Attribute"},
  };
  for (Case const& c : cases)
  {
    // A fresh log for each case, so the exact comparison below sees one message and not those of
    // the earlier cases.
    RecordingErrorHandler log;
    // The handler is called directly instead of through Broadcast, since the event names neither
    // entity that these observers know.
    EXPECT_EQ(HandlerAccess::Replace(c.observer, &replace), Error::Invalid_event) << c.className;
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{std::string("INTERNAL ERROR:  ") + c.className +
                                       "::Handle_ReplaceEvent:  Attribute " + Address(c.observer) +
                                       " (" + c.description + ") not tied to Event!\n" + line});
  }
  // A rejected event must leave the references where they were.
  EXPECT_EQ(plain.Get(), target);
  EXPECT_EQ(binding.Get(), target);
  EXPECT_EQ(a->Delete(), Error::No_errors);
  EXPECT_EQ(b->Delete(), Error::No_errors);
  EXPECT_EQ(target->Delete(), Error::No_errors);
}

TEST(EntityReference, RecordTakesAUidOnlyWhileEmpty)
{
  RecordingErrorHandler log;
  EntityReference<Entity> reference;
  reference.Assign_EntityUID(42);
  EXPECT_EQ(reference.Inquire_EntityUID(), 42u);
  EXPECT_EQ(reference.Get(), nullptr);
  // A UID already recorded blocks a second one just as a target does: 42 stays, 7 is dropped and
  // the first error is logged.
  reference.Assign_EntityUID(7);
  EXPECT_EQ(reference.Inquire_EntityUID(), 42u);
  TestEntity* const target = new TestEntity();
  reference = target;
  // Taking a real target clears the recorded UID, so a reference holds either a UID or an entity
  // and not both.
  EXPECT_EQ(reference.Inquire_EntityUID(), 0u);
  // Refused because a target is held, which logs the same message a second time.
  reference.Assign_EntityUID(9);
  EXPECT_EQ(reference.Get(), target);
  std::string const message =
    "EntityReferenceData::Assign_EntityUID:  Reference must be NULL initially!\n";
  EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{message, message}));
  EXPECT_EQ(target->Delete(), Error::No_errors);
}

TEST(EntityReferenceSet, InsertOfOneEntityTwiceAnswersTrueThenFalse)
{
  TestEntity* const a = new TestEntity();
  TestEntity* const b = new TestEntity();
  TestEntity* const c = new TestEntity();
  TestEntity* const survivor = new TestEntity();
  {
    EntityReferenceSet<Entity> set;
    EXPECT_TRUE(set.Insert(a));
    EXPECT_FALSE(set.Insert(a));
    EXPECT_TRUE(set.Insert(b));
    EXPECT_TRUE(set.Insert(c));
    // Null is refused with the same answer as a repeat, so false does not tell the two apart.
    EXPECT_FALSE(set.Insert(nullptr));
    EntityList<Entity> expected;
    for (Entity* e : {static_cast<Entity*>(a), static_cast<Entity*>(b), static_cast<Entity*>(c)})
      expected.Append(e);
    EXPECT_EQ(set.Entities(), expected);
    EXPECT_STREQ(a->Inquire_FirstAttribute(nullptr)->Inquire_Description(),
                 "EntityReferenceSet Attribute");
    // Deleted and merged-away members drop out; the set binds nobody.
    EXPECT_FALSE(a->Inquire_Bound());
    EXPECT_EQ(b->Delete(), Error::No_errors);
    // The entity merged away is still alive and is deleted by hand below. It leaves the set on the
    // event alone, and the survivor does not take its place: of a, b and c only a remains.
    EXPECT_EQ(MergeEvent(survivor, c).Broadcast(), Error::No_errors);
    EXPECT_EQ(set.Entities(), EntityList<Entity>(a));
    EXPECT_EQ(set.Size(), 1);
  }
  // The set's registry went with the set, and with it the membership attributes.
  EXPECT_EQ(CountAttributes(a), 0);
  EXPECT_EQ(a->Delete(), Error::No_errors);
  EXPECT_EQ(c->Delete(), Error::No_errors);
  EXPECT_EQ(survivor->Delete(), Error::No_errors);
}

TEST(EntityReference, ThreadsSetAndDropReferencesToOneTarget)
{
  bool destroyed = false;
  TestEntity* const target = new TestEntity(&destroyed);
  // The keeper holds one binding throughout. Without it, a thread setting its own binding to null
  // could drop the last one and destroy the target under the other threads.
  BindingEntityReference<Entity> keeper(target);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back([target]() {
      // Four threads with 500 rounds each attach and detach 2000 plain and 2000 binding observers
      // on one attribute list.
      for (int i = 0; i < 500; i++)
      {
        EntityReference<Entity> plain(target);
        BindingEntityReference<Entity> binding;
        binding = target;
        binding = nullptr;
      }
    });
  for (std::thread& t : threads)
    t.join();
  EXPECT_FALSE(destroyed);
  // The single attribute left is the keeper's. A higher count would mean that a thread's observer
  // was not detached.
  EXPECT_EQ(CountAttributes(target), 1);
  keeper = nullptr;
  EXPECT_TRUE(destroyed);
}

} // namespace
