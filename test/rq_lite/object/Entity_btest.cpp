// Entity: deletion with and without attributes, refused deletion and the delete-pending
// flag, Delete_Multiple's handles and its passes over strongly binding children, marker
// bits of two sets, binding, database membership outside any database, the attribute
// printout, the default reactions and the messages of destruction and assignment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/Attribute.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"

using namespace RQ;
using RQTest::ProbeAttribute;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;
using RQTest::TestMajorEntity;
using RQTest::TestMinorEntity;

namespace
{

using RQTest::Address;

// A null first argument sets no registry filter, so attributes of other classes count as well,
// such as the observer of a strongly binding child. The null list argument asks for the number
// alone.
int CountAttributes(Entity const* entity)
{
  // Minus one can never be a real count, so a call that left the variable untouched would fail
  // each comparison with 0 or 1.
  int count = -1;
  entity->Inquire_Attributes(nullptr, nullptr, &count);
  return count;
}

TEST(Entity, ClassesAndMajority)
{
  // The entity reports its own destruction through this flag. After a successful Delete the
  // pointer must not be read any more, so the tests learn the outcome from a variable that
  // outlives the entity.
  bool gone = false;
  TestEntity* const major = new TestMajorEntity(&gone);
  TestEntity* const minor = new TestMinorEntity();
  EXPECT_TRUE(major->Is_InClassID(Entity::Static_ClassID()));
  EXPECT_TRUE(major->Is_InClassID(Object::Static_ClassID()));
  EXPECT_STREQ(Entity::Static_ClassID().Inquire_Description(), "Entity");
  // The argument is first turned into an Object pointer, so the cast has to find the class at run
  // time and still give back the same address.
  EXPECT_EQ(Entity::Downcast(static_cast<Object*>(minor)), minor);
  EXPECT_TRUE(major->Is_Major());
  EXPECT_FALSE(minor->Is_Major());
  EXPECT_EQ(Entity::UID_NULL, 0ul);
  // All 64 bits are asked for at once: an entity that is in no set must carry no marker of any
  // set.
  EXPECT_FALSE(major->Inquire_Marked_(~0ULL));
  EXPECT_EQ(major->Delete(), Error::No_errors);
  EXPECT_TRUE(gone);
  EXPECT_EQ(minor->Delete(), Error::No_errors);
}

TEST(Entity, WithoutAttributesIsDeletedAtOnceWithoutAnEvent)
{
  bool gone = false;
  // Starts as true, the opposite of what is expected, so that the check below passes only if the
  // hook really ran and read a clear flag from the living entity.
  bool pendingAtDeletion = true;
  TestEntity* const entity = new TestEntity(&gone);
  entity->beforeInternalDelete = [&](TestEntity* e) { pendingAtDeletion = e->Inquire_DeletePending(); };
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_TRUE(gone);
  // The delete broadcast would have set the flag first.
  EXPECT_FALSE(pendingAtDeletion);
}

TEST(Entity, WithAttributesTheDeleteEventRemovesThemFirst)
{
  bool gone = false;
  // Both start values differ from the expected ones (true and 0). The hook runs just before the
  // entity is destroyed, the last moment at which its flag and its attributes can still be read.
  bool pendingAtDeletion = false;
  int attributesAtDeletion = -1;
  bool probeGone = false;
  TestEntity* const entity = new TestEntity(&gone);
  ProbeAttribute::Create(entity)->destroyed = &probeGone;
  entity->beforeInternalDelete = [&](TestEntity* e) {
    pendingAtDeletion = e->Inquire_DeletePending();
    attributesAtDeletion = CountAttributes(e);
  };
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(probeGone);
  EXPECT_TRUE(pendingAtDeletion);
  EXPECT_EQ(attributesAtDeletion, 0);
}

TEST(Entity, UnsharedAttributeIsDeletedDirectlyWithoutItsDeleteHandler)
{
  TestEntity* const entity = new TestEntity();
  bool probeGone = false;
  bool handlerRan = false;
  ProbeAttribute* const probe = ProbeAttribute::Create(entity);
  probe->destroyed = &probeGone;
  // The handler belongs to the delete broadcast of the carrier. Deleting the attribute itself
  // takes it off the chain without any event, so the handler stays silent and the entity is not
  // marked as pending.
  probe->onDelete = [&](DeleteEvent const*) { handlerRan = true; };
  EXPECT_EQ(probe->Delete(), Error::No_errors);
  EXPECT_TRUE(probeGone);
  EXPECT_FALSE(handlerRan);
  EXPECT_EQ(CountAttributes(entity), 0);
  EXPECT_FALSE(entity->Inquire_DeletePending());
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Entity, RefusedDeletionLeavesTheEntityAliveWithDeletePendingSet)
{
  RecordingErrorHandler log;
  bool gone = false;
  TestEntity* const entity = new TestEntity(&gone);
  ProbeAttribute* const refusing = ProbeAttribute::Create(entity);
  // A refusal is just the returned code: the probe still leaves the entity, which is why the count
  // is 0 after the failed delete. This differs from stayOnDelete, where the probe remains
  // attached.
  refusing->deleteResult = Error::Strongly_bound;
  EXPECT_EQ(entity->Delete(), Error::Strongly_bound);
  EXPECT_FALSE(gone);
  EXPECT_TRUE(entity->Inquire_DeletePending());
  EXPECT_EQ(CountAttributes(entity), 0);
  // The flag stays; with nothing left to refuse, a second delete goes through.
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_TRUE(gone);
}

TEST(Entity, InTwoSetsCarriesTwoMarkerBits)
{
  TestEntity* const entity = new TestEntity();
  {
    // The inner block ends both sets before the entity is deleted. The second set is never cleared
    // by hand, so the check after the block also shows that a set takes its marks off its members
    // when it is destroyed.
    EntitySet<Entity> first;
    EntitySet<Entity> second;
    ASSERT_NE(first.Inquire_Marker(), 0ULL);
    ASSERT_NE(second.Inquire_Marker(), 0ULL);
    EXPECT_NE(first.Inquire_Marker(), second.Inquire_Marker());
    EXPECT_TRUE(first.Insert(entity));
    EXPECT_TRUE(second.Insert(entity));
    EXPECT_TRUE(entity->Inquire_Marked_(first.Inquire_Marker()));
    EXPECT_TRUE(entity->Inquire_Marked_(second.Inquire_Marker()));
    // Clearing one set may take away just that set's own bit. If it wiped the whole marker word,
    // the second set would lose track of a member it still holds.
    first.Clear(nullptr);
    EXPECT_FALSE(entity->Inquire_Marked_(first.Inquire_Marker()));
    EXPECT_TRUE(entity->Inquire_Marked_(second.Inquire_Marker()));
    EXPECT_TRUE(second.Contains(entity));
  }
  EXPECT_FALSE(entity->Inquire_Marked_(~0ULL));
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Entity, DeleteMultipleSkipsAnEntityListedTwice)
{
  bool goneA = false;
  bool goneB = false;
  TestEntity* const a = new TestEntity(&goneA);
  TestEntity* const b = new TestEntity(&goneB);
  // With a probe on it, this entity is deleted by way of the delete event, while the other one
  // carries no attribute of its own. One call thus covers both ways of deletion.
  ProbeAttribute::Create(a);
  EntityList<Entity> list;
  list.Append(a);
  list.Append(b);
  // The list now reads a, b, a and gets a null entry on top. The first entry destroys a, so the
  // third must be recognised as gone and not be followed, and the null entry must be passed over
  // without an error.
  list.Append(a);
  list.Append(nullptr);
  EXPECT_EQ(Entity::Delete_Multiple(&list), Error::No_errors);
  EXPECT_TRUE(goneA);
  EXPECT_TRUE(goneB);
  EXPECT_TRUE(list.IsEmpty());
  // The registry of the probes must be empty too: the probe went together with its carrier and was
  // not left behind unattached.
  EXPECT_TRUE(ProbeAttribute::Singleton_AttributeRegistry()->IsEmpty());
}

TEST(Entity, DeleteMultipleSkipsAnEntityDeletedAsASideEffect)
{
  bool goneA = false;
  bool goneB = false;
  TestEntity* const a = new TestEntity(&goneA);
  TestEntity* const b = new TestEntity(&goneB);
  // Deleting A deletes B, as a binding reference held by A would.
  ProbeAttribute::Create(a)->onDelete = [b](DeleteEvent const*) { b->Delete(); };
  EntityList<Entity> list;
  // The order matters here: a stands first, so b is already destroyed when its own turn comes.
  // Were b first, it would be deleted in the normal way and the side effect would have nothing to
  // show.
  list.Append(a);
  list.Append(b);
  EXPECT_EQ(Entity::Delete_Multiple(&list), Error::No_errors);
  EXPECT_TRUE(goneA);
  EXPECT_TRUE(goneB);
  EXPECT_TRUE(list.IsEmpty());
}

TEST(Entity, DeleteMultipleHandsBackAnEntityWhoseDeletionFailed)
{
  RecordingErrorHandler log;
  bool goneA = false;
  bool goneB = false;
  TestEntity* const a = new TestEntity(&goneA);
  TestEntity* const b = new TestEntity(&goneB);
  ProbeAttribute* const staying = ProbeAttribute::Create(a);
  // The probe ignores the delete event and stays attached, which makes the deletion of a fail with
  // Unhandled_event. The failure does not end the run: b comes later in the list and is still
  // deleted, and the list then holds a alone.
  staying->stayOnDelete = true;
  EntityList<Entity> list;
  list.Append(a);
  list.Append(b);
  EXPECT_EQ(Entity::Delete_Multiple(&list), Error::Unhandled_event);
  EXPECT_FALSE(goneA);
  EXPECT_TRUE(goneB);
  ASSERT_EQ(list.Size(), 1);
  EXPECT_EQ(list[0], a);
  // Only the probe is left on A: the handles are released.
  EXPECT_EQ(CountAttributes(a), 1);
  staying->stayOnDelete = false;
  EXPECT_EQ(a->Delete(), Error::No_errors);
  EXPECT_TRUE(goneA);
}

TEST(Entity, DeleteMultipleOfParentAndChildDeletesTheChildFirst)
{
  bool parentGone = false;
  bool childGone = false;
  TestEntity* const parent = new TestEntity(&parentGone);
  RQTest::TestReferrer* const child = new RQTest::TestReferrer(&childGone);
  // This makes the child a strongly binding one: as long as it lives, the parent cannot be deleted
  // on its own account.
  child->parent = parent;
  // Something else binds the parent too, so that it waits for the second pass.
  BindingEntityReference<Entity> keeper(parent);
  keeper.Inquire_Observer()->Assign_NonDestructive(true);
  std::vector<std::string> order;
  // The hooks write down the order of destruction. The list names the parent first, but the first
  // pass finds it bound by a living child and deletes the child; the next pass can then take the
  // parent. Expected is therefore child, then parent, the reverse of the list.
  parent->beforeInternalDelete = [&](TestEntity*) { order.push_back("parent"); };
  child->beforeInternalDelete = [&](TestEntity*) { order.push_back("child"); };
  EntityList<Entity> list;
  list.Append(parent);
  list.Append(child);
  EXPECT_EQ(Entity::Delete_Multiple(&list), Error::No_errors);
  EXPECT_TRUE(parentGone);
  EXPECT_TRUE(childGone);
  EXPECT_EQ(order, (std::vector<std::string>{"child", "parent"}));
  EXPECT_TRUE(list.IsEmpty());
  // The outside reference has been reset by the parent's deletion and does not point at a
  // destroyed entity.
  EXPECT_EQ(keeper.Get(), nullptr);
}

TEST(Entity, DeleteMultipleOfAParentAloneHandsItBackWith2085)
{
  RecordingErrorHandler log;
  bool parentGone = false;
  TestEntity* const parent = new TestEntity(&parentGone);
  RQTest::TestReferrer* const child = new RQTest::TestReferrer();
  // The child is deliberately kept out of the list. No pass can remove it, so the parent stays
  // bound, comes back in the list and is named in the one message together with the child that
  // holds it.
  child->parent = parent;
  EntityList<Entity> list;
  list.Append(parent);
  EXPECT_EQ(Entity::Delete_Multiple(&list), Error::Strongly_bound);
  EXPECT_FALSE(parentGone);
  EXPECT_EQ(list, EntityList<Entity>(parent));
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{
                                  "Entity::Delete_Multiple:  Entity " + Address(parent) +
                                  " (Test Entity) still referenced by a strongly binding child " +
                                  Address(child) + " (Test Referrer)!\n"});
  // The handles are released: only the child's observer is left on the parent.
  EXPECT_EQ(CountAttributes(parent), 1);
  // The child is the last one to bind the parent, so its deletion takes the parent along. The test
  // must therefore not delete the parent itself.
  EXPECT_EQ(child->Delete(), Error::No_errors);
  EXPECT_TRUE(parentGone);
}

TEST(Entity, BoundWhileABindingAttributeIsAttached)
{
  TestEntity* const entity = new TestEntity();
  EXPECT_FALSE(entity->Inquire_Bound());
  ProbeAttribute* const plain = ProbeAttribute::Create(entity);
  EXPECT_FALSE(entity->Inquire_Bound());
  ProbeAttribute* const binding = ProbeAttribute::Create(entity);
  // The property is switched on after the probe was attached, and the next query already sees it.
  // The answer follows the present state of the attributes and is not fixed when they are
  // attached.
  binding->binding = true;
  EXPECT_TRUE(entity->Inquire_Bound());
  delete binding;
  EXPECT_FALSE(entity->Inquire_Bound());
  delete plain;
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Entity, DetachDatabaseOutsideAnyDatabaseGives2087)
{
  RecordingErrorHandler log;
  TestEntity* const entity = new TestEntity();
  ProbeAttribute* const probe = ProbeAttribute::Create(entity);
  EXPECT_EQ(entity->Inquire_Database(), nullptr);
  EXPECT_EQ(probe->Inquire_Database(), nullptr);
  // Detaching without a database is an error with a message, not a silent success. The entity is
  // unharmed by it and can be deleted as usual.
  EXPECT_EQ(entity->Detach_Database(), Error::Database_missing);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{
                                  "Entity::Detach_Database:  Entity (Test Entity) not attached to "
                                  "a Database!\n"});
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Entity, PrintAttributesListsThemWithTheirRegistries)
{
  TestEntity* const entity = new TestEntity();
  AttributeRegistry* const probes = ProbeAttribute::Singleton_AttributeRegistry();
  ProbeAttribute* const first = ProbeAttribute::Create(entity);
  ProbeAttribute* const second = ProbeAttribute::Create(entity);
  // Just the second probe is binding, so the two rows differ in more than their address, and rows
  // in the wrong order would be noticed.
  second->binding = true;
  // Both printouts share these rows because the two probes come from the one registry: filtering
  // by it leaves nothing out, and the heading alone changes. The index follows the order in which
  // the attributes were created, 0 for the first.
  std::string const lines =
    "\tAtt[0] = " + Address(first) + " (Probe Attribute), AttributeRegistry = " + Address(probes) +
    "\n\t\tshared = false, binding = false\n" + "\tAtt[1] = " + Address(second) +
    " (Probe Attribute), AttributeRegistry = " + Address(probes) +
    "\n\t\tshared = false, binding = true\n";
  {
    RecordingErrorHandler log;
    entity->Print_Attributes(nullptr);
    entity->Print_Attributes(probes);
    std::vector<std::string> const expected = {
      "Entity " + Address(entity) + " (Test Entity) - Attributes\n" + lines,
      "Entity " + Address(entity) + " (Test Entity) - Attributes from AttributeRegistry " +
        Address(probes) + "\n" + lines};
    EXPECT_EQ(log.Texts("info"), expected);
  }
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Entity, DefaultDeleteReactionRefusesWithItsMessage)
{
  RecordingErrorHandler log;
  TestEntity* const parent = new TestMajorEntity();
  TestEntity* const child = new TestEntity();
  DeleteEvent const event(parent);
  // The reaction is called directly, without a broadcast, and the child holds no reference to the
  // parent at all. It refuses whatever event it gets; nothing is deleted here, so both entities
  // are still deleted one by one at the end.
  EXPECT_EQ(child->Test_HandleDeleteEvent(&event), Error::Strongly_bound);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  Entity::Handle_DeleteEvent:  Parent Entity " +
                                     Address(parent) + " (Test Major Entity) still referenced by "
                                     "child Entity " + Address(child) + " (Test Entity)!\n"});
  // In contrast to a deletion, the copy of a parent needs no answer from the child, so the default
  // reaction accepts it without a message.
  CopyEvent const copy(parent, child);
  EXPECT_EQ(child->Test_HandleCopyEvent(&copy), Error::No_errors);
  EXPECT_EQ(parent->Delete(), Error::No_errors);
  EXPECT_EQ(child->Delete(), Error::No_errors);
}

TEST(Entity, DestroyedWithAnAttributeStillAttachedLogsAnInternalError)
{
  RecordingErrorHandler log;
  TestEntity* const entity = new TestEntity();
  ProbeAttribute* const probe = ProbeAttribute::Create(entity);
  // The probe no longer knows its carrier, but the carrier's chain still holds it.
  probe->Assign_FirstOwner(nullptr);
  // Put together before the destruction, while the entity's pointer is still valid.
  std::string const expected = "INTERNAL ERROR:  Entity::~Entity:  Attribute (Probe Attribute) "
                               "still attached to Entity (" + Address(entity) + ")!\n";
  entity->Test_DestroyDirectly();
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{expected});
  // The probe outlives its carrier and has to be deleted by the test. As its owner is already
  // null, it does not reach for the destroyed entity, and the number of messages stays at one.
  delete probe;
  EXPECT_EQ(log.Messages().size(), 1u);
}

TEST(Entity, AssignmentCopiesNothingAndRefusesDifferentClasses)
{
  RecordingErrorHandler log;
  TestEntity* const a = new TestEntity();
  TestEntity* const b = new TestEntity();
  TestEntity* const minor = new TestMinorEntity();
  ProbeAttribute::Create(b);
  // The source carries a probe and the target none. Attributes belong to their own carrier, so the
  // count on the target must stay 0. Assignment to itself is accepted in silence as well.
  a->Test_AssignEntityPart(*b);
  a->Test_AssignEntityPart(*a);
  EXPECT_EQ(CountAttributes(a), 0);
  EXPECT_TRUE(log.Messages().empty());
  // The class must match exactly: a TestMinorEntity is also a TestEntity, yet it is refused as the
  // source for a plain one.
  a->Test_AssignEntityPart(*minor);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"Entity::operator=:  Cannot use between different classes\n"});
  for (Entity* e : {a, b, minor})
    EXPECT_EQ(e->Delete(), Error::No_errors);
}

TEST(Entity, CheckIntegrityBodyEmptiesTheArray)
{
  TestEntity* const entity = new TestEntity();
  Array<EntityError> errors;
  // The array starts with a record in it, so that an empty array afterwards proves that the check
  // clears old results and does not merely add none of its own.
  errors.Append(EntityError(Error::Invalid_entity, entity));
  EXPECT_EQ(entity->Check_Integrity(0, &errors), Error::No_errors);
  EXPECT_TRUE(errors.IsEmpty());
  // The array is optional: with a null one the check still runs and reports through its return
  // value.
  EXPECT_EQ(entity->Check_Integrity(0, nullptr), Error::No_errors);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

} // namespace
