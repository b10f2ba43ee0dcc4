// Shared attributes: carriers in attachment order, refused attachments, the lookups that
// report the shared attribute for its references, deletion of carriers and of the
// attribute, the event reactions, and references resolved after a read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MadeEntities.h"
#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/EntityUIDMapper.h"
#include "rq/object/SharedAttribute.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;

namespace RQTest
{

// A concrete SharedAttribute with nothing but a class id, a creator and a fixed description. The
// expected error texts in the tests quote that description, so changing it means changing them
// too.
class TestSharedAttribute : public SharedAttribute
{
  RQ_DECLARE_CLASSID(TestSharedAttribute)

public:
  static TestSharedAttribute* Create(AttributeRegistry* registry, Entity* entity = nullptr)
  {
    // The registry goes to operator new as well as to the constructor. Fixture builds that
    // registry with sizeof(TestSharedAttribute) and this class's id, so an attribute class of
    // another size needs a registry made for it.
    return new (registry) TestSharedAttribute(registry, entity);
  }
  TestSharedAttribute(AttributeRegistry* registry, Entity* entity) : SharedAttribute(registry, entity)
  {
  }
  char const* Inquire_Description() const override { return "Test Shared Attribute"; }
};

RQ_DEFINE_CLASSID(TestSharedAttribute, SharedAttribute)

} // namespace RQTest

namespace
{

using RQTest::TestSharedAttribute;
using Entities = std::vector<Entity*>;

// A registry of test shared attributes and test entities, deleted at the end (the
// registry first, with the attributes left in it).
class Fixture
{
public:
  // With multiple false an entity may carry one attribute of this registry, and attaching a second
  // returns Attribute_exists. With true it may carry several, each through a reference of its own.
  explicit Fixture(bool multiple)
    : registry(new AttributeRegistry(sizeof(TestSharedAttribute), multiple,
                                     TestSharedAttribute::Static_ClassID()))
  {
  }
  // A destructor's body runs before the members are destroyed, so the registry and its attributes
  // go while made_ still holds the entities that carry them.
  ~Fixture() { registry->Delete(); }
  TestEntity* Make() { return made_.Make<TestEntity>(); }
  // Without an entity the attribute starts with no carriers. Tests use this to attach it by hand,
  // or to reach it through a reference that a mapper resolves.
  TestSharedAttribute* Shared(Entity* entity = nullptr)
  {
    return TestSharedAttribute::Create(registry, entity);
  }
  AttributeRegistry* registry;

private:
  RQTest::Made made_;
};

// Copies the carriers into a vector, so that one EXPECT_EQ compares both the members and their
// order.
Entities Carriers(SharedAttribute const* shared)
{
  EntityList<Entity> list;
  shared->Inquire_Entities(&list);
  return Entities(list.begin(), list.end());
}

// Counts the SharedAttributeRef objects on the entity, not the shared attributes behind them.
// These references live in one singleton registry whatever registry the shared attribute belongs
// to, so the count spans all fixtures. The list argument is null because just the number is
// wanted.
int Refs(Entity const* entity)
{
  int count = 0;
  entity->Inquire_Attributes(SharedAttributeRef::Singleton_AttributeRegistry(), nullptr, &count);
  return count;
}

TEST(SharedAttribute, CarriersStayInAttachmentOrder)
{
  // Declared ahead of the fixture, so it is destroyed after it and outlives the deletion of the
  // registry and the entities.
  RecordingErrorHandler log;
  Fixture f(true);
  TestEntity* a = f.Make();
  TestEntity* b = f.Make();
  TestEntity* c = f.Make();
  TestSharedAttribute* shared = f.Shared(a);
  EXPECT_EQ(shared->Attach_Entity(b), Error::No_errors);
  EXPECT_EQ(shared->Attach_Entity(c), Error::No_errors);
  EXPECT_EQ(Carriers(shared), (Entities{a, b, c}));
  // The middle carrier leaves first and then the front one: {a, b, c} becomes {a, c} and then {c}.
  // This covers both an inner link and the change of first entity, which is c afterwards.
  EXPECT_EQ(shared->Detach_Entity(b), Error::No_errors);
  EXPECT_EQ(Carriers(shared), (Entities{a, c}));
  EXPECT_EQ(shared->Detach_Entity(a), Error::No_errors);
  EXPECT_EQ(Carriers(shared), Entities{c});
  EXPECT_EQ(shared->Inquire_FirstEntity(), c);
  EXPECT_FALSE(shared->Inquire_AttachedToEntity(a));
  EXPECT_TRUE(shared->Inquire_AttachedToEntity(c));
  // Detaching removes the reference from the entity as well, rather than just hiding the entity
  // from the carrier list.
  EXPECT_EQ(Refs(a), 0);
  EXPECT_TRUE(shared->Inquire_Shared());
  EXPECT_TRUE(log.Messages().empty());
}

TEST(SharedAttribute, LookupsReportTheSharedAttribute)
{
  Fixture f(true);
  TestEntity* a = f.Make();
  TestSharedAttribute* shared = f.Shared(a);
  // What hangs on the entity is a SharedAttributeRef, yet the lookup by the attribute's registry,
  // the one over all registries (null) and the one by base class id each return the shared
  // attribute itself.
  EXPECT_EQ(a->Inquire_FirstAttribute(f.registry), shared);
  EXPECT_EQ(a->Inquire_FirstAttribute(nullptr), shared);
  EXPECT_EQ(a->InquireByClassID_FirstAttribute(SharedAttribute::Static_ClassID()), shared);
  EntityList<Attribute> all;
  a->Inquire_Attributes(nullptr, &all, nullptr);
  // Exactly one entry: the reference and the attribute it stands for are not both listed.
  ASSERT_EQ(all.Size(), 1);
  EXPECT_EQ(all[0], shared);
  EntityList<Entity> carriers;
  f.registry->Inquire_Entities(&carriers);
  EXPECT_EQ(Entities(carriers.begin(), carriers.end()), Entities{a});
}

TEST(SharedAttribute, RefusedAttachments)
{
  RecordingErrorHandler log;
  Fixture single(false);
  TestEntity* a = single.Make();
  TestSharedAttribute* first = single.Shared(a);
  // Attaching the same attribute twice and attaching a second one of a one-per-entity registry
  // return the same code. Just the message texts checked below tell the two refusals apart.
  EXPECT_EQ(first->Attach_Entity(a), Error::Attribute_exists);
  TestSharedAttribute* second = single.Shared();
  EXPECT_EQ(second->Attach_Entity(a), Error::Attribute_exists);
  // The entity does carry an attribute of this registry, but it is first and not second, so the
  // detach is refused and the reference to first stays, as the count of 1 shows.
  EXPECT_EQ(second->Detach_Entity(a), Error::Invalid_entity);
  EXPECT_EQ(Carriers(first), Entities{a});
  EXPECT_TRUE(Carriers(second).empty());
  EXPECT_EQ(Refs(a), 1);
  EXPECT_EQ(
    log.Texts("error"),
    (std::vector<std::string>{
      CharString::Sprintf("SharedAttribute::Attach_Entity:  Attribute already attached\n\tEntity: %p "
                          "(Test Entity)\n\tAttribute: %p (Test Shared Attribute)\n",
                          static_cast<void*>(a), static_cast<void*>(first))
        .ConstData(),
      CharString::Sprintf("SharedAttribute::Attach_Entity:  Multiple instantiation not allowed\n\tEntity: "
                          "%p (Test Entity)\n\tNew Attribute: %p (Test Shared Attribute)\n\tAttached "
                          "Attribute: %p (Test Shared Attribute)\n",
                          static_cast<void*>(a), static_cast<void*>(second), static_cast<void*>(first))
        .ConstData(),
      "SharedAttribute::Detach_Entity:  Attribute not attached to entity!\n"}));
  // Drops the three messages already compared, so that the next list holds just what the
  // constructor reports.
  log.Forget();
  // Made on the entity: refused, carried by none.
  TestSharedAttribute* third = single.Shared(a);
  EXPECT_TRUE(Carriers(third).empty());
  // Two messages come from one refusal: the attach reports the clash, then the constructor reports
  // its own failure, having no return value to pass it on. The new attribute is described as
  // "SharedAttribute" because a virtual call made during the base constructor does not reach the
  // override in TestSharedAttribute.
  EXPECT_EQ(
    log.Texts("error"),
    (std::vector<std::string>{
      CharString::Sprintf("SharedAttribute::Attach_Entity:  Multiple instantiation not allowed\n\tEntity: "
                          "%p (Test Entity)\n\tNew Attribute: %p (SharedAttribute)\n\tAttached "
                          "Attribute: %p (Test Shared Attribute)\n",
                          static_cast<void*>(a), static_cast<void*>(third), static_cast<void*>(first))
        .ConstData(),
      "SharedAttribute::SharedAttribute:  Multiple instantiation not allowed!\n"}));

  // Several per entity: both are carried.
  Fixture multiple(true);
  TestEntity* b = multiple.Make();
  TestSharedAttribute* one = multiple.Shared(b);
  TestSharedAttribute* two = multiple.Shared(b);
  EXPECT_EQ(Carriers(one), Entities{b});
  EXPECT_EQ(Carriers(two), Entities{b});
  // Each shared attribute has its own reference on the entity, so two attributes give a count of
  // 2.
  EXPECT_EQ(Refs(b), 2);
}

TEST(SharedAttribute, DeletingACarrierKeepsTheAttributeForTheOthers)
{
  RecordingErrorHandler log;
  Fixture f(true);
  TestEntity* a = f.Make();
  TestEntity* b = f.Make();
  TestSharedAttribute* shared = f.Shared(a);
  shared->Attach_Entity(b);
  EXPECT_EQ(a->Delete(), Error::No_errors);
  // Deleting a takes its reference with it, and the carrier list closes up to {b}. The attribute
  // itself stays in its registry, whose size is still 1.
  EXPECT_EQ(Carriers(shared), Entities{b});
  EXPECT_EQ(f.registry->Size(), 1);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(SharedAttribute, DeletingTheAttributeClearsEveryReference)
{
  RecordingErrorHandler log;
  Fixture f(true);
  TestEntity* a = f.Make();
  TestEntity* b = f.Make();
  // An ordinary attribute on b, made before the shared one is attached. It must outlive the shared
  // attribute's deletion, which shows that just the references are cleared from a carrier.
  RQTest::ProbeAttribute* probe = RQTest::ProbeAttribute::Create(b);
  TestSharedAttribute* shared = f.Shared(a);
  shared->Attach_Entity(b);
  // The reference registry is a singleton, so its absolute size may include references made
  // elsewhere. The test compares the difference instead: two carriers, so the size must fall by 2.
  int const refsBefore = SharedAttributeRef::Singleton_AttributeRegistry()->Size();
  EXPECT_EQ(shared->Delete(), Error::No_errors);
  EXPECT_EQ(Refs(a), 0);
  EXPECT_EQ(Refs(b), 0);
  EXPECT_EQ(a->Inquire_FirstAttribute(nullptr), nullptr);
  EXPECT_EQ(b->Inquire_FirstAttribute(nullptr), probe);
  EXPECT_EQ(SharedAttributeRef::Singleton_AttributeRegistry()->Size(), refsBefore - 2);
  EXPECT_TRUE(f.registry->IsEmpty());
  EXPECT_TRUE(log.Messages().empty());
}

TEST(SharedAttribute, SplitAndCopyCarryItToTheNewEntity)
{
  RecordingErrorHandler log;
  Fixture f(false);
  TestEntity* a = f.Make();
  TestEntity* piece = f.Make();
  TestEntity* copy = f.Make();
  TestSharedAttribute* shared = f.Shared(a);
  // The registry allows one attribute per entity, which is no obstacle here: the piece is another
  // entity and gets its own reference. New carriers go to the end, giving {a, piece} and, after
  // the copy, {a, piece, copy}.
  EXPECT_EQ(SplitEvent(a, piece).Broadcast(), Error::No_errors);
  EXPECT_EQ(Carriers(shared), (Entities{a, piece}));
  EXPECT_EQ(CopyEvent(a, copy).Broadcast(), Error::No_errors);
  EXPECT_EQ(Carriers(shared), (Entities{a, piece, copy}));
  // A derived copy that carries another attribute of the one-per-entity registry gives it
  // up.
  TestEntity* derived = f.Make();
  TestSharedAttribute* other = f.Shared(derived);
  // The third argument marks the copy as derived. Attach_Entity would refuse here with
  // Attribute_exists, but the event swaps: derived loses its reference to other, gains one to
  // shared, and nothing is logged.
  EXPECT_EQ(CopyEvent(a, derived, true).Broadcast(), Error::No_errors);
  EXPECT_TRUE(shared->Inquire_AttachedToEntity(derived));
  EXPECT_TRUE(Carriers(other).empty());
  EXPECT_TRUE(log.Messages().empty());
}

TEST(SharedAttribute, DerivedCopyOntoACarrierChangesNothing)
{
  RecordingErrorHandler log;
  Fixture f(true);
  TestEntity* a = f.Make();
  TestEntity* copy = f.Make();
  TestSharedAttribute* shared = f.Shared(a);
  shared->Attach_Entity(copy);
  // The copy already carries the attribute. Although this registry allows several attributes per
  // entity, the event must not add a second reference to the same one, so the count stays 1 and
  // the order is unchanged.
  EXPECT_EQ(CopyEvent(a, copy, true).Broadcast(), Error::No_errors);
  EXPECT_EQ(Carriers(shared), (Entities{a, copy}));
  EXPECT_EQ(Refs(copy), 1);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(SharedAttribute, MergeMovesOrDropsTheSecondEntitysReference)
{
  RecordingErrorHandler log;
  Fixture f(true);
  TestEntity* survivor = f.Make();
  TestEntity* dying = f.Make();
  TestSharedAttribute* moving = f.Shared(dying);
  TestSharedAttribute* both = f.Shared(survivor);
  both->Attach_Entity(dying);
  // Two outcomes of one merge: moving is carried by dying alone, so its reference goes over to
  // survivor, while both is already on survivor, so dying's reference is dropped instead of
  // doubled. Either way dying ends with none.
  EXPECT_EQ(MergeEvent(survivor, dying).Broadcast(), Error::No_errors);
  EXPECT_EQ(Carriers(moving), Entities{survivor});
  EXPECT_EQ(Carriers(both), Entities{survivor});
  EXPECT_EQ(Refs(dying), 0);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(SharedAttribute, MergeIntoACarrierOfAnotherOneDropsTheSecondEntitysReference)
{
  RecordingErrorHandler log;
  Fixture f(false);
  TestEntity* survivor = f.Make();
  TestEntity* dying = f.Make();
  TestSharedAttribute* kept = f.Shared(survivor);
  TestSharedAttribute* dropped = f.Shared(dying);
  // Here survivor already carries kept and the registry allows one per entity, so dropped cannot
  // move over. It loses its carrier but remains an attribute in the registry, and no error is
  // logged.
  EXPECT_EQ(MergeEvent(survivor, dying).Broadcast(), Error::No_errors);
  EXPECT_EQ(Carriers(kept), Entities{survivor});
  EXPECT_TRUE(Carriers(dropped).empty());
  EXPECT_EQ(Refs(survivor), 1);
  EXPECT_EQ(Refs(dying), 0);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(SharedAttribute, ReplaceMovesTheReferenceAcross)
{
  RecordingErrorHandler log;
  Fixture f(false);
  TestEntity* oldEntity = f.Make();
  TestEntity* newEntity = f.Make();
  TestSharedAttribute* onNew = f.Shared(newEntity);
  // A replace works in both directions. In this first event the attribute sits on the new entity
  // and moves to the old one; in the next it sits on the old entity and moves to the new one.
  EXPECT_EQ(ReplaceEvent(oldEntity, newEntity).Broadcast(), Error::No_errors);
  EXPECT_EQ(Carriers(onNew), Entities{oldEntity});
  TestEntity* another = f.Make();
  EXPECT_EQ(ReplaceEvent(oldEntity, another).Broadcast(), Error::No_errors);
  EXPECT_EQ(Carriers(onNew), Entities{another});
  // Both carry one of the one-per-entity registry: they trade places.
  TestSharedAttribute* onOld = f.Shared(oldEntity);
  // Before this event onNew is on another and onOld on oldEntity. Moving one at a time would put
  // two attributes of a one-per-entity registry on the same entity, so the result must be an
  // exchange.
  EXPECT_EQ(ReplaceEvent(oldEntity, another).Broadcast(), Error::No_errors);
  EXPECT_EQ(Carriers(onNew), Entities{oldEntity});
  EXPECT_EQ(Carriers(onOld), Entities{another});
  EXPECT_TRUE(log.Messages().empty());
}

TEST(SharedAttribute, EventsNamingNeitherEntityAreRejected)
{
  RecordingErrorHandler log;
  Fixture f(true);
  TestEntity* a = f.Make();
  TestEntity* b = f.Make();
  TestEntity* c = f.Make();
  TestSharedAttribute* shared = f.Shared(a);
  MergeEvent const merge(b, c);
  // The handler is called directly, because the event names b and c while the attribute is carried
  // by a alone. It must refuse with Invalid_event rather than change its carriers.
  EXPECT_EQ(RQTest::HandlerAccess::Merge(shared, &merge), Error::Invalid_event);
  ReplaceEvent const replace(b, c);
  EXPECT_EQ(RQTest::HandlerAccess::Replace(shared, &replace), Error::Invalid_event);
  std::vector<std::string> const errors = log.Texts("error");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], CharString::Sprintf("INTERNAL ERROR:  SharedAttribute::Handle_MergeEvent:  "
                                           "Attribute %p (Test Shared Attribute) not tied to Event!\n",
                                           static_cast<void*>(shared))
                           .ConstData() +
                         std::string(merge.ToCharString().ConstData()));
  EXPECT_EQ(errors[1], CharString::Sprintf("INTERNAL ERROR:  SharedAttribute::Handle_ReplaceEvent:  "
                                           "Attribute %p (Test Shared Attribute) not tied to Event!\n",
                                           static_cast<void*>(shared))
                           .ConstData() +
                         std::string(replace.ToCharString().ConstData()));
}

TEST(SharedAttribute, RegistryCheckDetachesASurplusSharedAttribute)
{
  RecordingErrorHandler log;
  Fixture f(false);
  TestEntity* a = f.Make();
  TestSharedAttribute* kept = f.Shared(a);
  TestSharedAttribute* surplus = f.Shared();
  // A second one reaches the entity through a read reference, past the attach checks.
  AttributeRegistry* const refs = SharedAttributeRef::Singleton_AttributeRegistry();
  // Imitates a reference as read: it sits on the entity but holds just the number 9 until a mapper
  // turns that number into the attribute.
  SharedAttributeRef* const read = new (refs) SharedAttributeRef(refs, a);
  read->Assign_SharedAttUID(9);
  EntityUIDMapper mapper(false);
  mapper.UIDMapper::Add_Mapping(9, UIDMapper::Entity_UID(surplus), false);
  EntityList<Entity> list;
  // The list holds the reference itself, not its carrier, since the reference is the object whose
  // stored number has to be resolved.
  list.Append(read);
  ASSERT_EQ(mapper.Entities_Map_EntityReferences(&list), Error::No_errors);
  ASSERT_EQ(Carriers(surplus), Entities{a});
  // The check both reports and repairs: it returns Attribute_exists, keeps the attribute attached
  // first and detaches the other. The registry size of 2 below shows that the surplus one is
  // detached, not deleted.
  EXPECT_EQ(f.registry->Check_Integrity(0, nullptr), Error::Attribute_exists);
  EXPECT_EQ(Carriers(kept), Entities{a});
  EXPECT_TRUE(Carriers(surplus).empty());
  EXPECT_EQ(f.registry->Size(), 2);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{CharString::Sprintf(
                                       "AttributeRegistry::Check_Integrity:  Multiple instantiation not "
                                       "allowed\n\tEntity: %p (Test Entity)\n\tAttribute being kept: %p "
                                       "(Test Shared Attribute)\n\tAttribute being detached: %p (Test "
                                       "Shared Attribute)\n",
                                       static_cast<void*>(a), static_cast<void*>(kept),
                                       static_cast<void*>(surplus))
                                       .ConstData()});
}

// An entity standing for a read file's entity that holds a SharedAttributeRef record.
TEST(SharedAttributeRef, ReadReferenceIsResolvedThroughTheMapper)
{
  RecordingErrorHandler log;
  Fixture f(true);
  TestEntity* carrier = f.Make();
  TestEntity* orphan = f.Make();
  TestSharedAttribute* shared = f.Shared();
  AttributeRegistry* const refs = SharedAttributeRef::Singleton_AttributeRegistry();
  SharedAttributeRef* const read = new (refs) SharedAttributeRef(refs, carrier);
  read->Assign_SharedAttUID(4);
  SharedAttributeRef* const lost = new (refs) SharedAttributeRef(refs, orphan);
  lost->Assign_SharedAttUID(5);
  EXPECT_STREQ(read->Inquire_Description(), "Shared Attribute Ref");
  EXPECT_TRUE(read->Inquire_Writable());
  EntityUIDMapper mapper(false);
  // Number 4 gets a mapping and number 5 gets none, so one run shows a resolved reference and a
  // lost one side by side.
  mapper.UIDMapper::Add_Mapping(4, UIDMapper::Entity_UID(shared), false);
  EntityList<Entity> list;
  list.Append(read);
  list.Append(lost);
  // The result reports the failure of lost, yet read has been resolved in the same run: carrier
  // now counts as a carrier of shared and finds it by lookup.
  EXPECT_EQ(mapper.Entities_Map_EntityReferences(&list), Error::Unresolved_entitymap);
  EXPECT_EQ(read->Inquire_SharedAtt(), shared);
  EXPECT_EQ(Carriers(shared), Entities{carrier});
  EXPECT_EQ(carrier->Inquire_FirstAttribute(f.registry), shared);
  EXPECT_EQ(lost->Inquire_SharedAtt(), nullptr);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"UIDMapper::Map_Entity:  Mapping UID 5 to NULL!\n"});
  // A reference deleted on its own leaves the ring.
  EXPECT_EQ(read->Delete(), Error::No_errors);
  EXPECT_TRUE(Carriers(shared).empty());
}

TEST(SharedAttributeRef, ReadReferenceToAnotherClassIsInvalid)
{
  RecordingErrorHandler log;
  Fixture f(true);
  TestEntity* carrier = f.Make();
  TestEntity* notShared = f.Make();
  AttributeRegistry* const refs = SharedAttributeRef::Singleton_AttributeRegistry();
  SharedAttributeRef* const read = new (refs) SharedAttributeRef(refs, carrier);
  read->Assign_SharedAttUID(4);
  EntityUIDMapper mapper(false);
  // Number 4 does have an entity, but it is no SharedAttribute. This gives Invalid_entitymap, as
  // distinct from the Unresolved_entitymap of a number without a mapping, and the reference is
  // left null.
  mapper.UID_Associate_Entity(4, notShared);
  EntityList<Entity> list;
  list.Append(read);
  EXPECT_EQ(mapper.Entities_Map_EntityReferences(&list), Error::Invalid_entitymap);
  EXPECT_EQ(read->Inquire_SharedAtt(), nullptr);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{CharString::Sprintf("UIDMapper::Map_Entity:  Unexpected class for "
                                                         "mapped Entity %p (Test Entity) - expecting "
                                                         "SharedAttribute!\n",
                                                         static_cast<void*>(notShared))
                                       .ConstData()});
}

} // namespace
