// Event: the shared broadcast over an entity's attributes and the helpers that describe
// attributes in messages.
#include "rq/object/Event.h"

#include <atomic>

#include "rq/base/MutexLocker.h"
#include "rq/object/Attribute.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"
#include "rq/object/MutualEntityReference.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Event, Object)

namespace
{

std::atomic<std::uint64_t> eventGeneration{0};

} // namespace

std::uint64_t Event::Inquire_Generation()
{
  return eventGeneration.load(std::memory_order_acquire);
}

void Event::Advance_Generation()
{
  eventGeneration.fetch_add(1, std::memory_order_acq_rel);
}

bool Event::Inquire_LeavesEntity() const
{
  return false;
}

void Event::Announce_Change(Entity const* entity) const
{
  if (!Inquire_LeavesEntity() && !entity->Is_Topology())
    Advance_Generation();
}

Mutex& Event::Broadcast_Mutex()
{
  // Never destroyed: entities may still be deleted, and broadcast to, by the destructors
  // of other statics at exit.
  static Mutex* const mutex = new Mutex;
  return *mutex;
}

Error Event::Deliver_ToAttributes(Handler handle) const
{
  Entity* const entity = Inquire_Entity();
  // An entity without attributes is not made to wait for other threads' broadcasts.
  if (!Entity_Carries_Attributes(entity))
    return Error::No_errors;
  MutexLocker lock(&Broadcast_Mutex());
  EntityList<Attribute> attributes;
  entity->Inquire_Attributes(nullptr, &attributes, nullptr);
  if (attributes.IsEmpty())
    return Error::No_errors;
  return Deliver_ToListed(entity, attributes, handle);
}

Error Event::Deliver_ToListed(Entity* entity, EntityList<Attribute> const& attributes,
                              Handler handle) const
{
  Announce_Change(entity);
  Error result;
  for (int i = 0; i < attributes.Size(); i++)
  {
    Attribute* const attribute = attributes[i];
    // A handler, or another thread, may have destroyed a later attribute of the entity;
    // one still there stays alive until its handler returns.
    Attribute::PinRecord pin;
    if (!Attribute::Pin(entity, attribute, pin))
      continue;
    Error const handled = handle(attribute, this);
    Attribute::Unpin(pin);
    if (handled != Error::No_errors)
      result = handled;
  }
  return result;
}

void Event::Remove_ReferencingEntitySet(EntityList<Attribute>* attributes,
                                        EntitySet<Entity> const* set, bool inSet)
{
  for (int i = attributes->Size() - 1; i >= 0; i--)
    if (Attribute_References_EntitySet((*attributes)[i], set) == inSet)
      attributes->Remove(i);
}

bool Event::Entity_Inquire_HasAttributes(Entity const* entity)
{
  return entity->attribute_ != nullptr;
}

bool Event::Entity_Carries_Attributes(Entity const* entity)
{
  // The chain's first element stands for an attribute whatever its kind, so this is
  // whether the entity has a first attribute, without asking what that attribute is.
  MutexLocker lock(&entity->mutex_);
  return entity->attribute_ != nullptr;
}

bool Event::Attribute_References_EntitySet(Attribute const* attribute, EntitySet<Entity> const* set)
{
  MutualEntityReferenceAttribute const* const reference =
    MutualEntityReferenceAttribute::Downcast(attribute);
  return reference && set && set->Contains(reference->Inquire_ReferencingEntity());
}

bool Event::Entity_Inquire_ReferencesAttributePtr(Entity const* entity, Attribute const* attribute)
{
  // A walk of the chain, with no list made: the broadcasts ask this once per attribute.
  MutexLocker lock(&entity->mutex_);
  return Attribute::Entity_Carries(entity, attribute);
}

namespace
{

// The lines that describe one attribute after its first line.
CharString AttributeDetails(Attribute const* attribute)
{
  CharString text = CharString::Sprintf("\t\tshared = %s, binding = %s\n",
                                        attribute->Inquire_Shared() ? "true" : "false",
                                        attribute->Inquire_Binding() ? "true" : "false");
  if (MutualEntityReferenceAttribute const* const reference =
        MutualEntityReferenceAttribute::Downcast(attribute))
  {
    Entity const* const owner = reference->Inquire_ReferencingEntity();
    text.Append(CharString::Sprintf("\t\tReferenced by %s (%p)\n",
                                    owner ? owner->Inquire_Description() : "",
                                    static_cast<void const*>(owner)));
  }
  return text;
}

} // namespace

CharString Event::Entity_Attribute_ToCharString(Entity const* entity, Attribute const* attribute)
{
  CharString text = CharString::Sprintf("Entity %p (%s) - Attribute\n",
                                        static_cast<void const*>(entity),
                                        entity->Inquire_Description());
  text.Append(CharString::Sprintf("\tAtt = %p (%s), AttributeRegistry = %p\n",
                                  static_cast<void const*>(attribute),
                                  attribute->Inquire_Description(),
                                  static_cast<void*>(attribute->Inquire_AttributeRegistry())));
  text.Append(AttributeDetails(attribute));
  return text;
}

CharString Event::Entity_Attributes_ToCharString(Entity const* entity,
                                                 EntityList<Attribute> const& attributes)
{
  CharString text = CharString::Sprintf("Entity %p (%s) - Attributes\n",
                                        static_cast<void const*>(entity),
                                        entity->Inquire_Description());
  for (int i = 0; i < attributes.Size(); i++)
  {
    Attribute const* const attribute = attributes[i];
    text.Append(CharString::Sprintf("\tAtt[%d] = %p (%s), AttributeRegistry = %p\n", i,
                                    static_cast<void const*>(attribute),
                                    attribute->Inquire_Description(),
                                    static_cast<void*>(attribute->Inquire_AttributeRegistry())));
    text.Append(AttributeDetails(attribute));
  }
  return text;
}

} // namespace RQ
