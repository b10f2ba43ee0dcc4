// Attribute registries: ring queries, carriers, descriptions, the one-per-entity repair,
// the refused entity operations, owned registries deleting their attributes, and the
// singleton made once by two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"

using namespace RQ;
using RQTest::ProbeAttribute;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;

namespace
{

// A registry whose protected entity operations the tests call.
class OpenRegistry : public AttributeRegistry
{
public:
  using AttributeRegistry::AttributeRegistry;
  // An identity matrix would leave any geometry as it is, so the Invalid_entity the tests expect
  // here comes from the kind of entity and not from the transform.
  Error Test_Transform()
  {
    TransformMatrix const identity;
    return Internal_Transform(nullptr, identity);
  }
  Entity* Test_Copy() const { return Internal_Copy(); }
  Error Test_Write() const { return Write_Native(nullptr); }
  Error Test_Scan() const { return Scan_SupportEntities(nullptr); }
  Error Test_Map() { return Map_EntityReferences(nullptr); }
};

using RQTest::Address;

// The registry is told the size and class of ProbeAttribute because its attributes are made with
// ProbeAttribute::Create. The caller owns the result and ends it with Delete(), which also
// destroys the attributes still in it.
AttributeRegistry* ProbeRegistry(bool multiple)
{
  return new AttributeRegistry(sizeof(ProbeAttribute), multiple, ProbeAttribute::Static_ClassID());
}

// Passing a null list asks for the number alone. The count starts at -1, so a call that never
// writes it cannot be mistaken for an empty chain. A null registry counts the attributes of all
// registries on the entity.
int CountIn(Entity const* entity, AttributeRegistry const* registry)
{
  int count = -1;
  entity->Inquire_Attributes(registry, nullptr, &count);
  return count;
}

TEST(AttributeRegistry, EmptyRegistryCountsZeroAndEmptiesTheListItIsGiven)
{
  AttributeRegistry* const registry = ProbeRegistry(true);
  TestEntity* const entity = new TestEntity();
  EXPECT_EQ(registry->Inquire_AttributeSize(), sizeof(ProbeAttribute));
  EXPECT_TRUE(registry->Inquire_MultipleInstantiation());
  EXPECT_EQ(registry->Inquire_AttributeClassID(), ProbeAttribute::Static_ClassID());
  EntityList<Attribute> list;
  // The null entry is only a marker that makes the list non-empty, so the two calls below show
  // which of them touches the list.
  list.Append(nullptr);
  int count = -1;
  registry->Inquire_Attributes(&list, &count);
  EXPECT_EQ(count, 0);
  // When a count is asked for, the list is left alone even though it was passed: it still holds
  // its one marker. Only the call without a count empties and refills it.
  EXPECT_EQ(list.Size(), 1);
  registry->Inquire_Attributes(&list, nullptr);
  EXPECT_TRUE(list.IsEmpty());
  EntityList<Entity> carriers;
  // The entity carries nothing of this registry, so finding the list empty afterwards proves that
  // old entries are dropped rather than kept.
  carriers.Append(entity);
  registry->Inquire_Entities(&carriers);
  EXPECT_TRUE(carriers.IsEmpty());
  EXPECT_EQ(registry->Delete(), Error::No_errors);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(AttributeRegistry, CarriersAreListedOncePerAttribute)
{
  AttributeRegistry* const registry = ProbeRegistry(true);
  TestEntity* const e1 = new TestEntity();
  TestEntity* const e2 = new TestEntity();
  ProbeAttribute::Create(e1, registry);
  ProbeAttribute* const detached = ProbeAttribute::Create(e2, registry);
  ProbeAttribute::Create(e1, registry);
  // Detaching takes the attribute off e2's chain but leaves it in the registry's ring. It
  // therefore still counts and still fills a place in the carrier list, as a null pointer.
  detached->Detach_Entity(e2);
  EntityList<Entity> carriers;
  registry->Inquire_Entities(&carriers);
  // The list follows creation order with one entry per attribute: e1, null for the detached one,
  // e1 again. A caller must therefore expect both repeated and null carriers.
  ASSERT_EQ(carriers.Size(), 3);
  EXPECT_EQ(carriers[0], e1);
  EXPECT_EQ(carriers[1], nullptr);
  EXPECT_EQ(carriers[2], e1);
  int count = 0;
  registry->Inquire_Attributes(nullptr, &count);
  EXPECT_EQ(count, 3);
  // Off the chain, this attribute is out of reach of e2->Delete(), so it is destroyed by hand.
  delete detached;
  EXPECT_EQ(e1->Delete(), Error::No_errors);
  EXPECT_EQ(e2->Delete(), Error::No_errors);
  EXPECT_EQ(registry->Delete(), Error::No_errors);
}

TEST(AttributeRegistry, DescriptionNamesTheAttributeClassAndIsCutToItsBuffer)
{
  // A default ClassID carries no name to show, and the description then leaves out the parentheses
  // altogether.
  AttributeRegistry* const anonymous = new AttributeRegistry(64, true, ClassID());
  AttributeRegistry* const named = ProbeRegistry(true);
  std::string const longName(300, 'N');
  ClassID const longClass(longName.c_str(), UnsharedAttribute::Static_ClassID());
  AttributeRegistry* const longNamed = new AttributeRegistry(64, true, longClass);
  EXPECT_STREQ(anonymous->Inquire_Description(), "Attribute Registry");
  EXPECT_STREQ(named->Inquire_Description(), "Attribute Registry (ProbeAttribute)");
  // The text is copied into a string at once, since a later description made on the same thread
  // can overwrite the buffer.
  std::string const cut = longNamed->Inquire_Description();
  EXPECT_EQ(cut.size(), 254u);
  // The prefix "Attribute Registry (" takes 20 of the 254 characters, so 234 of the 300 N's remain
  // and the closing parenthesis is lost.
  EXPECT_EQ(cut, ("Attribute Registry (" + longName).substr(0, 254));
  // Each thread has its own buffer.
  std::string other;
  // Each result is appended to the string before the next call, so reuse of the buffer does no
  // harm. The join makes the thread's writes to the string visible before it is compared.
  std::thread([&]() { other = anonymous->Inquire_Description(); other += named->Inquire_Description(); }).join();
  EXPECT_EQ(other, "Attribute RegistryAttribute Registry (ProbeAttribute)");
  EXPECT_EQ(std::string(longNamed->Inquire_Description()).size(), 254u);
  for (Entity* r : {anonymous, named, longNamed})
    EXPECT_EQ(r->Delete(), Error::No_errors);
}

TEST(AttributeRegistry, CheckIntegrityOfAOnePerEntityRegistryDeletesTheExtraAttribute)
{
  AttributeRegistry* const registry = ProbeRegistry(false);
  TestEntity* const e1 = new TestEntity();
  TestEntity* const e2 = new TestEntity();
  ProbeAttribute* const kept = ProbeAttribute::Create(e1, registry);
  ProbeAttribute* const alone = ProbeAttribute::Create(e2, registry);
  bool extraGone = false;
  // Create does not refuse a second attribute on e1 although the registry allows one per entity.
  // The breach stays in place until Check_Integrity is run.
  ProbeAttribute* const extra = ProbeAttribute::Create(e1, registry);
  extra->destroyed = &extraGone;
  // The text is put together before the check, while extra still points to a living object. The
  // older attribute of the pair is the one expected to be kept.
  std::string const expected =
    "AttributeRegistry::Check_Integrity:  Multiple instantiation not allowed\n\tEntity: " +
    Address(e1) + " (Test Entity)\n\tAttribute being kept: " + Address(kept) +
    " (Probe Attribute)\n\tAttribute being deleted: " + Address(extra) + " (Probe Attribute)\n";
  {
    // The block ends the recorder's life before the entities and the registry are deleted.
    RecordingErrorHandler log;
    Array<EntityError> errors;
    // A stale entry is put in first, so an empty list afterwards shows that the check clears it.
    // The repaired breach is reported by the return value and the log, not in this list.
    errors.Append(EntityError());
    EXPECT_EQ(registry->Check_Integrity(0, &errors), Error::Attribute_exists);
    EXPECT_TRUE(errors.IsEmpty());
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{expected});
    EXPECT_TRUE(extraGone);
    EXPECT_EQ(CountIn(e1, registry), 1);
    EXPECT_EQ(e1->Inquire_FirstAttribute(registry), kept);
    EXPECT_EQ(e2->Inquire_FirstAttribute(registry), alone);
    EXPECT_EQ(registry->Size(), 2);
    // The first message has to be dropped here, or the empty log expected below could not show
    // that the second check is silent. That check finds one attribute per entity and has nothing
    // left to repair.
    log.Forget();
    EXPECT_EQ(registry->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_TRUE(log.Messages().empty());
  }
  EXPECT_EQ(e1->Delete(), Error::No_errors);
  EXPECT_EQ(e2->Delete(), Error::No_errors);
  EXPECT_EQ(registry->Delete(), Error::No_errors);
}

TEST(AttributeRegistry, CheckIntegrityWithMultipleInstantiationChangesNothing)
{
  AttributeRegistry* const registry = ProbeRegistry(true);
  TestEntity* const entity = new TestEntity();
  ProbeAttribute::Create(entity, registry);
  // Two attributes on one entity are legal in this registry, so both must survive the check. The
  // only thing that changes is the caller's error list, which is emptied.
  ProbeAttribute::Create(entity, registry);
  Array<EntityError> errors;
  errors.Append(EntityError());
  EXPECT_EQ(registry->Check_Integrity(0, &errors), Error::No_errors);
  EXPECT_TRUE(errors.IsEmpty());
  EXPECT_EQ(CountIn(entity, registry), 2);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_EQ(registry->Delete(), Error::No_errors);
}

TEST(AttributeRegistry, OwnedRegistryDeletesItsAttributesFirst)
{
  AttributeRegistry* const registry = ProbeRegistry(true);
  AttributeRegistry* const others = ProbeAttribute::Singleton_AttributeRegistry();
  TestEntity* const e1 = new TestEntity();
  TestEntity* const e2 = new TestEntity();
  bool gone[3] = {false, false, false};
  ProbeAttribute::Create(e1, registry)->destroyed = &gone[0];
  // This attribute belongs to another registry and sits between two doomed ones in e1's chain.
  // Deleting the registry must unlink its neighbours on both sides and still leave it reachable.
  ProbeAttribute* const survivor = ProbeAttribute::Create(e1, others);
  ProbeAttribute::Create(e2, registry)->destroyed = &gone[1];
  ProbeAttribute::Create(e1, registry)->destroyed = &gone[2];
  // The registry goes before the carriers here. Its attributes must leave the carriers' chains as
  // they die, or the later e1->Delete() and e2->Delete() would walk into freed memory.
  EXPECT_EQ(registry->Delete(), Error::No_errors);
  EXPECT_TRUE(gone[0] && gone[1] && gone[2]);
  EntityList<Attribute> chain;
  e1->Inquire_Attributes(nullptr, &chain, nullptr);
  ASSERT_EQ(chain.Size(), 1);
  EXPECT_EQ(chain[0], survivor);
  EXPECT_EQ(CountIn(e2, nullptr), 0);
  // This also destroys the survivor, so the shared singleton registry does not keep it for later
  // tests.
  EXPECT_EQ(e1->Delete(), Error::No_errors);
  EXPECT_EQ(e2->Delete(), Error::No_errors);
}

TEST(AttributeRegistry, ClearSurvivesAnAttributeWhoseDeletionDeletesOthersOfTheRegistry)
{
  AttributeRegistry* const registry = ProbeRegistry(true);
  TestEntity* const carrier = new TestEntity();
  bool dependentGone = false;
  TestEntity* const dependent = new TestEntity(&dependentGone);
  // Destroying the oldest attribute deletes the dependent entity, as the last binding of
  // an entity does, and with it the two younger attributes of the registry.
  ProbeAttribute::Create(carrier, registry)->onDestroy = [dependent]() { dependent->Delete(); };
  ProbeAttribute::Create(dependent, registry);
  ProbeAttribute::Create(dependent, registry);
  // The ring holds three attributes, and deleting the first removes the other two from inside that
  // deletion. A loop that saved the next pointer beforehand would go on with a freed attribute, so
  // the ring has to be looked at afresh after each deletion.
  registry->Clear();
  EXPECT_TRUE(registry->IsEmpty());
  EXPECT_TRUE(dependentGone);
  EXPECT_EQ(CountIn(carrier, nullptr), 0);
  // Only the carrier is deleted here, because the callback has already deleted the dependent
  // entity and a second Delete() would act on freed memory.
  EXPECT_EQ(carrier->Delete(), Error::No_errors);
  EXPECT_EQ(registry->Delete(), Error::No_errors);
}

TEST(AttributeRegistry, RefusesTheEntityOperationsThatDoNotApply)
{
  OpenRegistry* const registry =
    new OpenRegistry(sizeof(ProbeAttribute), true, ProbeAttribute::Static_ClassID());
  TestEntity* const entity = new TestEntity();
  RecordingErrorHandler log;
  EXPECT_TRUE(registry->Is_InClassID(AttributeRegistry::Static_ClassID()));
  EXPECT_TRUE(registry->Is_InClassID(Entity::Static_ClassID()));
  IntervalVector3D box = IntervalVector3D::Unit();
  EXPECT_EQ(registry->Inquire_ExtentBox(box), Error::Invalid_entity);
  // A refused query still writes the box: it comes back with its minimum of 1 above its maximum of
  // 0, an interval that contains nothing.
  EXPECT_EQ(box[0].Min(), 1.0);
  EXPECT_EQ(box[2].Max(), 0.0);
  // With no attribute in the registry there is no type to name, so the message ends in "()". After
  // one is added, the same call puts that attribute's description between the parentheses.
  EXPECT_EQ(registry->Test_Transform(), Error::Invalid_entity);
  ProbeAttribute::Create(entity, registry);
  EXPECT_EQ(registry->Test_Transform(), Error::Invalid_entity);
  EXPECT_EQ(registry->Test_Copy(), nullptr);
  EXPECT_EQ(registry->Test_Write(), Error::Invalid_entity);
  EXPECT_EQ(registry->Test_Scan(), Error::No_errors);
  EXPECT_EQ(registry->Test_Map(), Error::No_errors);
  // Seven operations leave five texts, in call order. Scanning and mapping return No_errors and
  // log nothing, so they do not appear.
  std::vector<std::string> const expected = {
    "AttributeRegistry::Inquire_ExtentBox:  Unsupported entity type\n",
    "AttributeRegistry::Internal_Transform:  Contains unsupported entity type ()\n",
    "AttributeRegistry::Internal_Transform:  Contains unsupported entity type (Probe Attribute)\n",
    "INTERNAL ERROR:  AttributeRegistry::Internal_Copy:  Unsupported entity type\n",
    "INTERNAL ERROR:  AttributeRegistry::Write_Native:  Not supported!\n"};
  EXPECT_EQ(log.Texts("error"), expected);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_EQ(registry->Delete(), Error::No_errors);
}

} // namespace

namespace RQTest
{

// An attribute class of its own, so that its singleton starts empty in this test.
class RacedAttribute : public UnsharedAttribute
{
  RQ_DECLARE_CLASSID(RacedAttribute)

public:
  using UnsharedAttribute::UnsharedAttribute;
};
RQ_DEFINE_CLASSID(RacedAttribute, UnsharedAttribute)

} // namespace RQTest

namespace
{

using RQTest::RacedAttribute;

TEST(AttributeRegistry, TwoThreadsGetOneSingletonRegistry)
{
  RecordingErrorHandler log;
  // The singleton object is local, so no earlier test can have filled it and the first calls to
  // Value() are the ones made by the two threads.
  AttributeRegistrySingleton<RacedAttribute, false> singleton;
  std::atomic<int> ready{0};
  AttributeRegistry* seen[2] = {nullptr, nullptr};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; t++)
    threads.emplace_back([&, t]() {
      // Each thread reports in and then spins until both have done so. They reach Value() at
      // nearly the same moment, which gives the race a chance to occur.
      ready++;
      while (ready.load() < 2)
      {
      }
      // Each thread writes only its own element, and the array is read after both joins, so it
      // needs no lock.
      seen[t] = singleton.Value();
    });
  for (std::thread& t : threads)
    t.join();
  ASSERT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(singleton.Value(), seen[0]);
  EXPECT_EQ(seen[0]->Inquire_AttributeSize(), sizeof(RacedAttribute));
  EXPECT_FALSE(seen[0]->Inquire_MultipleInstantiation());
  EXPECT_EQ(seen[0]->Inquire_AttributeClassID(), RacedAttribute::Static_ClassID());
  std::vector<std::string> const debug = log.Texts("debug");
  // Whether the threads really collide depends on scheduling. With no collision there is no
  // message; with one, the thread that comes second logs that it skipped its own instance. Both
  // outcomes are right, so the count is only bounded.
  EXPECT_LE(debug.size(), 1u);
  for (std::string const& text : debug)
    EXPECT_EQ(text, "AttributeRegistrySingleton::Value():  Skipping concurrent instantiation of "
                    "value for RacedAttribute\n");
  // This rules out messages of any other kind, whichever way the race went.
  EXPECT_EQ(log.Messages().size(), debug.size());
  // This singleton is a local one: its registry goes with the test.
  EXPECT_EQ(seen[0]->Delete(), Error::No_errors);
}

} // namespace
