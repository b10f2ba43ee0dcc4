// Attributes: the registry ring, the attribute chain in attachment order, the four
// lookups, memory of an unexpected size, detachment faults, the refused entity operations,
// and creation and destruction on several threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/TransformMatrix.h"
#include "rq/object/Attribute.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"

using namespace RQ;
using RQTest::ProbeAttribute;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;

namespace
{

// A plain unshared attribute whose protected defaults the tests call.
class PlainAttribute : public UnsharedAttribute
{
public:
  using UnsharedAttribute::UnsharedAttribute;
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

// An owned registry of the given attribute class with the size of that class.
template<class A>
AttributeRegistry* OwnedRegistry(bool multiple = true)
{
  // Size and class id both come from A so that they agree. Attributes of another size can still be
  // created in such a registry, but their memory then comes from the heap.
  return new AttributeRegistry(sizeof(A), multiple, A::Static_ClassID());
}

UnsharedAttribute* Plain(AttributeRegistry* registry, Entity* carrier)
{
  // The registry is given twice for two purposes. In the parentheses after new it selects the
  // attribute's own operator new, and as a constructor argument it links the object into the ring
  // and the carrier's chain. The result is destroyed with a plain delete or together with its
  // carrier.
  return new (registry) UnsharedAttribute(registry, carrier);
}

// Comparing such a list with a queried one checks the order as well as the members.
EntityList<Attribute> ListOf(std::initializer_list<Attribute*> attributes)
{
  EntityList<Attribute> list;
  for (Attribute* a : attributes)
    list.Append(a);
  return list;
}

// A null registry means no filter, and the null count is what makes the call fill the list. The
// entries come in order of attachment.
EntityList<Attribute> Chain(Entity const* entity)
{
  EntityList<Attribute> list;
  entity->Inquire_Attributes(nullptr, &list, nullptr);
  return list;
}

// The list starts at the attribute the registry holds as its first and goes once round the ring.
EntityList<Attribute> Ring(AttributeRegistry const* registry)
{
  EntityList<Attribute> list;
  registry->Inquire_Attributes(&list, nullptr);
  return list;
}

TEST(Attribute, FirstOfARegistryLinksToItselfAndLeavesItEmpty)
{
  TestEntity* const entity = new TestEntity();
  AttributeRegistry* const registry = OwnedRegistry<UnsharedAttribute>();
  UnsharedAttribute* const a = Plain(registry, entity);
  EXPECT_EQ(a->Inquire_AttributeRegistry(), registry);
  // A ring of one has no null ends: the only member is its own successor and predecessor. Code
  // that walks the ring must stop on returning to its start, not on null.
  EXPECT_EQ(a->Inquire_NextInRegistry(), a);
  EXPECT_EQ(a->Inquire_PrevInRegistry(), a);
  EXPECT_EQ(registry->Size(), 1);
  EXPECT_EQ(a->Inquire_FirstOwner(), entity);
  EXPECT_EQ(a->Inquire_FirstEntity(), entity);
  // Deleting the last attribute empties the registry but does not end it; the registry still has
  // to be deleted on its own.
  delete a;
  EXPECT_EQ(registry->Size(), 0);
  EXPECT_TRUE(registry->IsEmpty());
  EXPECT_TRUE(Ring(registry).IsEmpty());
  EXPECT_EQ(registry->Delete(), Error::No_errors);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Attribute, RingKeepsCreationOrderAndTheSuccessorOfTheFirstBecomesFirst)
{
  TestEntity* const entity = new TestEntity();
  AttributeRegistry* const registry = OwnedRegistry<UnsharedAttribute>();
  UnsharedAttribute* const a = Plain(registry, entity);
  UnsharedAttribute* const b = Plain(registry, entity);
  UnsharedAttribute* const c = Plain(registry, entity);
  EXPECT_EQ(Ring(registry), ListOf({a, b, c}));
  // The ring is closed, so the youngest attribute leads back to the oldest and the oldest back to
  // the youngest.
  EXPECT_EQ(c->Inquire_NextInRegistry(), a);
  EXPECT_EQ(a->Inquire_PrevInRegistry(), c);
  // The registry's first attribute is the hard one to remove, because the registry's own entry
  // point must move on to b. Left alone, it would refer to freed memory.
  delete a;
  EXPECT_EQ(Ring(registry), ListOf({b, c}));
  EXPECT_EQ(b->Inquire_PrevInRegistry(), c);
  EXPECT_EQ(registry->Size(), 2);
  // Deleting the carrier destroys b and c with it, which is why the registry is empty before its
  // own Delete().
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_TRUE(registry->IsEmpty());
  EXPECT_EQ(registry->Delete(), Error::No_errors);
}

TEST(Attribute, ChainKeepsAttachmentOrderAndDetachingTheMiddleLinksItsNeighbours)
{
  TestEntity* const entity = new TestEntity();
  AttributeRegistry* const registry = ProbeAttribute::Singleton_AttributeRegistry();
  ProbeAttribute* const a = ProbeAttribute::Create(entity);
  ProbeAttribute* const b = ProbeAttribute::Create(entity);
  ProbeAttribute* const c = ProbeAttribute::Create(entity);
  EXPECT_EQ(Chain(entity), ListOf({a, b, c}));
  // Listing from an attribute continues behind it in its carrier's chain.
  EntityList<Attribute> rest;
  a->Inquire_Attributes(registry, &rest, nullptr);
  EXPECT_EQ(rest, ListOf({b, c}));
  // Detaching does not destroy b. It stays alive without a carrier, and the pointer can be used to
  // attach it again below.
  EXPECT_EQ(b->Detach_Entity(entity), Error::No_errors);
  EXPECT_EQ(Chain(entity), ListOf({a, c}));
  // The list still holds b and c from the earlier query. It is replaced and not extended, so only
  // c is left in it.
  a->Inquire_Attributes(nullptr, &rest, nullptr);
  EXPECT_EQ(rest, ListOf({c}));
  // Attaching again appends at the end; destroying takes it off.
  EXPECT_EQ(b->Attach_Entity(entity), Error::No_errors);
  EXPECT_EQ(Chain(entity), ListOf({a, c, b}));
  // By now c stands in the middle of a, c, b, so its destruction has to join a to b.
  delete c;
  EXPECT_EQ(Chain(entity), ListOf({a, b}));
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Attribute, LookupsByRegistryAndByClass)
{
  TestEntity* const entity = new TestEntity();
  AttributeRegistry* const plainRegistry = OwnedRegistry<UnsharedAttribute>();
  AttributeRegistry* const probes = ProbeAttribute::Singleton_AttributeRegistry();
  // The two kinds are attached in turn, p1, q1, p2, q2. A filter that stopped at the first
  // mismatch, or returned a plain run of neighbours, would fail.
  UnsharedAttribute* const p1 = Plain(plainRegistry, entity);
  ProbeAttribute* const q1 = ProbeAttribute::Create(entity);
  UnsharedAttribute* const p2 = Plain(plainRegistry, entity);
  ProbeAttribute* const q2 = ProbeAttribute::Create(entity);

  EXPECT_EQ(entity->Inquire_FirstAttribute(nullptr), p1);
  EXPECT_EQ(entity->Inquire_FirstAttribute(probes), q1);
  EXPECT_EQ(entity->Inquire_FirstAttribute(plainRegistry), p1);
  EXPECT_EQ(entity->InquireByClassID_FirstAttribute(ProbeAttribute::Static_ClassID()), q1);
  EXPECT_EQ(entity->InquireByClassID_FirstAttribute(UnsharedAttribute::Static_ClassID()), p1);
  // A registry is an entity but not an attribute, so its class matches nothing in the chain and
  // the answer is null.
  EXPECT_EQ(entity->InquireByClassID_FirstAttribute(AttributeRegistry::Static_ClassID()), nullptr);

  struct Case
  {
    AttributeRegistry const* registry;
    EntityList<Attribute> expected;
  };
  // The cases are no filter, each of the two registries in use, and a registry without attributes,
  // which must give an empty list and a count of 0.
  Case const byRegistry[] = {
    {nullptr, ListOf({p1, q1, p2, q2})},
    {probes, ListOf({q1, q2})},
    {plainRegistry, ListOf({p1, p2})},
    {OwnedRegistry<ProbeAttribute>(), ListOf({})},
  };
  for (Case const& c : byRegistry)
  {
    // Each list starts with q2 as a leftover. For the registry without attributes, only clearing
    // the list can give the expected empty result.
    EntityList<Attribute> list = ListOf({q2});
    entity->Inquire_Attributes(c.registry, &list, nullptr);
    EXPECT_EQ(list, c.expected);
    int count = -1;
    // With a count pointer the same query must report the number and leave the list as it was.
    EntityList<Attribute> untouched = ListOf({q2});
    entity->Inquire_Attributes(c.registry, &untouched, &count);
    EXPECT_EQ(count, c.expected.Size());
    EXPECT_EQ(untouched, ListOf({q2}));
  }
  EntityList<Attribute> list;
  entity->InquireByClassID_Attributes(ProbeAttribute::Static_ClassID(), &list, nullptr);
  EXPECT_EQ(list, ListOf({q1, q2}));
  int count = -1;
  // Class lookups include derived classes, so the base class Attribute counts all four. The list
  // still shows the two probes of the previous query because a count was asked for.
  entity->InquireByClassID_Attributes(Attribute::Static_ClassID(), &list, &count);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(list, ListOf({q1, q2}));
  // The match goes up to the root class as well: every attribute is an Entity, and without a count
  // the list is refilled with all four.
  entity->InquireByClassID_Attributes(Entity::Static_ClassID(), &list, nullptr);
  EXPECT_EQ(list.Size(), 4);

  // The fourth registry was made inside the table and has no other name, so it is fetched back by
  // its index. The cast is needed because the table holds it as const while Delete() changes it.
  Entity* const unused = const_cast<AttributeRegistry*>(byRegistry[3].registry);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  for (Entity* registry : {unused, static_cast<Entity*>(plainRegistry)})
    EXPECT_EQ(registry->Delete(), Error::No_errors);
}

TEST(Attribute, UnexpectedSizeUsesTheHeapOnBothSides)
{
  RecordingErrorHandler log;
  TestEntity* const entity = new TestEntity();
  // The registry's slots are larger than an UnsharedAttribute.
  AttributeRegistry* const registry = OwnedRegistry<ProbeAttribute>();
  // The mismatch is reported as information, not as an error. The attribute still joins the ring
  // and the chain like any other, as the two checks after the message show.
  UnsharedAttribute* const a = Plain(registry, entity);
  EXPECT_EQ(log.Texts("info"), std::vector<std::string>{"Attribute::operator new:  Unexpected size!\n"});
  EXPECT_EQ(entity->Inquire_FirstAttribute(registry), a);
  EXPECT_EQ(registry->Size(), 1);
  // The memory came from the heap, so it must go back there and not into the registry's slots. The
  // release logs nothing, which leaves the message count at 1.
  delete a;
  EXPECT_TRUE(registry->IsEmpty());
  EXPECT_EQ(log.Messages().size(), 1u);
  EXPECT_EQ(registry->Delete(), Error::No_errors);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Attribute, DetachingFromAnEntityThatDoesNotCarryItIsRefused)
{
  RecordingErrorHandler log;
  TestEntity* const entity = new TestEntity();
  TestEntity* const other = new TestEntity();
  AttributeRegistry* const registry = OwnedRegistry<UnsharedAttribute>();
  UnsharedAttribute* const a = Plain(registry, entity);
  char const* const message =
    "INTERNAL ERROR:  UnsharedAttribute::Detach_Entity:  Attribute not attached to entity!\n";
  // The refusal changes nothing: the attribute stays with its true carrier, and the fault is
  // returned as well as logged.
  EXPECT_EQ(a->Detach_Entity(other), Error::Invalid_entity);
  EXPECT_EQ(a->Inquire_FirstOwner(), entity);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{message});

  // Detached for real, then told the wrong carrier: destruction logs and completes.
  EXPECT_EQ(a->Detach_Entity(entity), Error::No_errors);
  EXPECT_EQ(a->Inquire_FirstOwner(), nullptr);
  EXPECT_TRUE(Chain(entity).IsEmpty());
  EntityList<Entity> carriers;
  a->Inquire_Entities(&carriers);
  // An attribute without a carrier reports one null entry, not an empty list, so callers must test
  // the entry before using it.
  EXPECT_EQ(carriers.Size(), 1);
  EXPECT_EQ(carriers[0], nullptr);
  EXPECT_EQ(a->Attach_Entity(other), Error::No_errors);
  a->Inquire_Entities(&carriers);
  EXPECT_EQ(carriers[0], other);
  a->Detach_Entity(other);
  // This sets the owner without adding the attribute to the entity's chain, so the two disagree.
  // The destructor then tries to detach from a chain that does not hold it.
  a->Assign_FirstOwner(entity);
  delete a;
  // One message comes from the refused call at the start and the other from the destructor.
  // Destruction still goes through, as the empty registry shows.
  EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{message, message}));
  EXPECT_TRUE(registry->IsEmpty());
  for (Entity* e : {static_cast<Entity*>(entity), static_cast<Entity*>(other),
                    static_cast<Entity*>(registry)})
    EXPECT_EQ(e->Delete(), Error::No_errors);
}

TEST(Attribute, RefusesTheEntityOperationsThatDoNotApply)
{
  TestEntity* const entity = new TestEntity();
  AttributeRegistry* const registry = OwnedRegistry<PlainAttribute>();
  PlainAttribute* const a = new (registry) PlainAttribute(registry, entity);
  RecordingErrorHandler log;
  EXPECT_STREQ(a->Inquire_Description(), "Unshared Attribute");
  EXPECT_FALSE(a->Is_Major());
  EXPECT_FALSE(a->Inquire_Shared());
  EXPECT_FALSE(a->Inquire_Binding());
  EXPECT_FALSE(a->Inquire_Writable());
  EXPECT_TRUE(a->Is_InClassID(Attribute::Static_ClassID()));
  EXPECT_TRUE(UnsharedAttribute::Static_ClassID().Is_InClassID(Attribute::Static_ClassID()));
  // The class description is the bare class name, while the object's description above is a phrase
  // with a space in it.
  EXPECT_STREQ(UnsharedAttribute::Static_ClassID().Inquire_Description(), "UnsharedAttribute");

  IntervalVector3D box = IntervalVector3D::Unit();
  EXPECT_EQ(a->Inquire_ExtentBox(box), Error::Invalid_entity);
  // The box is overwritten in all three directions with minimum 1 and maximum 0, so a caller that
  // ignores the error is left with an empty box.
  for (int k = 0; k < 3; k++)
  {
    EXPECT_EQ(box[k].Min(), 1.0);
    EXPECT_EQ(box[k].Max(), 0.0);
  }
  EXPECT_EQ(a->Test_Transform(), Error::Invalid_entity);
  EXPECT_EQ(a->Test_Copy(), nullptr);
  EXPECT_EQ(a->Test_Write(), Error::Invalid_entity);
  EXPECT_EQ(a->Test_Scan(), Error::No_errors);
  EXPECT_EQ(a->Test_Map(), Error::No_errors);
  // Six operations give four messages in call order, since scanning and mapping succeed in
  // silence.
  std::vector<std::string> const expected = {
    "Attribute::Inquire_ExtentBox:  Unsupported entity type\n",
    "Attribute::Internal_Transform:  Unsupported entity type (Unshared Attribute)\n",
    "INTERNAL ERROR:  Attribute::Internal_Copy:  Unsupported entity type\n",
    "INTERNAL ERROR:  Attribute::Write_Native:  Not supported!\n"};
  EXPECT_EQ(log.Texts("error"), expected);

  Array<EntityError> errors;
  // The entry is there to be cleared: an attribute without faults must hand back an empty list,
  // not the caller's old one.
  errors.Append(EntityError());
  EXPECT_EQ(a->Check_Integrity(1, &errors), Error::No_errors);
  EXPECT_TRUE(errors.IsEmpty());
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_EQ(registry->Delete(), Error::No_errors);
}

TEST(Attribute, ThreadsCreateAndDestroyAttributesOfOneRegistry)
{
  int const threads = 8;
  // The number is even, so exactly half of the rounds keep their attribute: 100 for each thread
  // and 800 in all.
  int const rounds = 200;
  AttributeRegistry* const registry = OwnedRegistry<ProbeAttribute>();
  TestEntity* const shared = new TestEntity();
  std::vector<TestEntity*> own;
  for (int t = 0; t < threads; t++)
    own.push_back(new TestEntity());

  // Each thread hangs attributes on its own entity and on the shared one and takes them
  // off again; the ring, the count, the pool and the shared chain see every thread.
  std::vector<std::vector<ProbeAttribute*>> kept(threads);
  // The outer vector already has one element per thread, so it never grows while they run. Each
  // worker appends only to its own inner vector, and no lock is needed here.
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++)
    workers.emplace_back([&, t]() {
      for (int r = 0; r < rounds; r++)
      {
        ProbeAttribute* const mine = ProbeAttribute::Create(own[t], registry);
        ProbeAttribute* const onShared = ProbeAttribute::Create(shared, registry);
        int count = 0;
        own[t]->Inquire_Attributes(registry, nullptr, &count);
        // No other thread touches this entity, and the attribute of the previous round is gone, so
        // the count must be exactly 1. The shared entity cannot be checked in this way until the
        // workers have stopped.
        if (count != 1 || own[t]->Inquire_FirstAttribute(nullptr) != mine)
          ADD_FAILURE() << "own chain";
        delete mine;
        if (r % 2 == 0)
          delete onShared;
        else
          kept[t].push_back(onShared);
      }
    });
  // All workers must be joined before counting, or the totals would still be moving.
  for (std::thread& w : workers)
    w.join();
  int count = 0;
  shared->Inquire_Attributes(registry, nullptr, &count);
  EXPECT_EQ(count, threads * rounds / 2);
  EXPECT_EQ(registry->Size(), threads * rounds / 2);

  // Now the kept ones go, from all threads at once.
  workers.clear();
  // The attributes kept by different threads lie mixed in the shared chain and in the ring.
  // Deleting them at once makes threads unlink neighbours of each other's attributes, which a
  // missing lock would turn into broken links.
  for (int t = 0; t < threads; t++)
    workers.emplace_back([&, t]() {
      for (ProbeAttribute* a : kept[t])
        delete a;
    });
  for (std::thread& w : workers)
    w.join();
  EXPECT_TRUE(registry->IsEmpty());
  EXPECT_TRUE(Chain(shared).IsEmpty());
  // The ring is already empty here, so this deletion and those of the entities have no attributes
  // left to destroy.
  EXPECT_EQ(registry->Delete(), Error::No_errors);
  EXPECT_EQ(shared->Delete(), Error::No_errors);
  for (TestEntity* e : own)
    EXPECT_EQ(e->Delete(), Error::No_errors);
}

} // namespace
