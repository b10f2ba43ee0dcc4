// UnsharedAttribute: attachment to the end of the carrier's chain and detachment (also at
// destruction) through the chain's back links, transfers and swaps, the chain lookups,
// and the event reactions.
#include "rq/object/UnsharedAttribute.h"

#include "rq/base/MutexLocker.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/SplitEvent.h"

namespace RQ
{

// Keeps an attribute in the chain of one carrier entity and reacts to that entity's events. The
// carrier's attribute_ names the first element and each element's own attribute_ the next, ending
// in null; previousInChain_ points the other way, except that the first element's names the last,
// so appending needs no walk. Attach_Entity and Unlink update these links and the first owner
// together under the carrier's mutex, and the transfers and swaps are built on them. The merge and
// replace reactions compare the carrier with the event's entities to choose what to do.
RQ_DEFINE_CLASSID(UnsharedAttribute, Attribute)

UnsharedAttribute::UnsharedAttribute(AttributeRegistry* registry, Entity* entity)
  : Attribute(registry)
{
  Attach_Entity(entity);
}

UnsharedAttribute::~UnsharedAttribute()
{
  if (Entity* const carrier = Inquire_FirstOwner())
    Leave_Carrier(carrier);
}

void UnsharedAttribute::Destroy(UnsharedAttribute* attribute)
{
  Dispose(attribute);
}

// Takes the attribute off its chain ahead of destruction while keeping the carrier readable.
// Unlink clears the owner, so it is put back afterwards, and the delete-pending flag keeps
// Leave_Carrier from unlinking a second time.
void UnsharedAttribute::Leave_Carriers()
{
  if (Inquire_DeletePending())
    return;
  if (Entity* const carrier = Inquire_FirstOwner())
  {
    // Unlink locks the same mutex again, so it has to be one that a thread may lock twice.
    MutexLocker lock(&carrier->mutex_);
    if (Unlink(carrier))
    {
      // The destructors still know the carrier; the flag tells them the chain is left.
      Assign_FirstOwner(carrier);
      Set_DeletePending();
    }
    else
      Forget_Carrier();
  }
}

void UnsharedAttribute::Leave_Carrier(Entity* carrier)
{
  if (Inquire_DeletePending() || !Unlink(carrier))
    Forget_Carrier();
}

char const* UnsharedAttribute::Inquire_Description() const
{
  return "Unshared Attribute";
}

UnsharedAttribute* UnsharedAttribute::Copy(bool share) const
{
  return static_cast<UnsharedAttribute*>(Entity::Copy(share));
}

// Returns the first element whose own registry, or that of its Represented object, is the one
// asked for; a null registry accepts the first element. On a match, previous receives the holder
// of the link to it, which is the entity itself for the first element; otherwise it is left
// untouched.
UnsharedAttribute* UnsharedAttribute::Entity_Find_UnsharedInRegistry(
  Entity const* entity, AttributeRegistry const* registry, Entity** previous)
{
  if (!entity)
    return nullptr;
  Entity* before = const_cast<Entity*>(entity);
  for (UnsharedAttribute* element = before->attribute_; element;
       before = element, element = element->attribute_)
  {
    if (registry && element->Inquire_AttributeRegistry() != registry &&
        Represented(element)->Inquire_AttributeRegistry() != registry)
      continue;
    if (previous)
      *previous = before;
    return element;
  }
  return nullptr;
}

UnsharedAttribute* UnsharedAttribute::Entity_Find_UnsharedInClassID(Entity const* entity,
                                                                    ClassID const& classID,
                                                                    Entity** previous)
{
  if (!entity)
    return nullptr;
  Entity* before = const_cast<Entity*>(entity);
  for (UnsharedAttribute* element = before->attribute_; element;
       before = element, element = element->attribute_)
  {
    if (!Represented(element)->Is_InClassID(classID) && !element->Is_InClassID(classID))
      continue;
    if (previous)
      *previous = before;
    return element;
  }
  return nullptr;
}

// Appends this attribute. Its own attribute_ is not written here and must already be null, as
// Unlink and Forget_Carrier leave it, or the chain would not end here. Attaching C to the chain A,
// B sets B's next link and A's back link to C, and C's back link to B.
Error UnsharedAttribute::Attach_Entity(Entity* entity)
{
  MutexLocker lock(&entity->mutex_);
  Assign_FirstOwner(entity);
  UnsharedAttribute* const first = entity->attribute_;
  if (!first)
  {
    entity->attribute_ = this;
    previousInChain_ = this;
    return Error::No_errors;
  }
  // The first element's back link is the chain's last element.
  UnsharedAttribute* const last = first->previousInChain_;
  last->attribute_ = this;
  previousInChain_ = last;
  first->previousInChain_ = this;
  return Error::No_errors;
}

Error UnsharedAttribute::Detach_Entity(Entity* entity)
{
  return Unlink(entity) ? Error::No_errors : Error::Invalid_entity;
}

// Moves the attribute to the end of the entity's chain. A failed unlink does not stop the move,
// but its error is returned unless attaching gives one of its own.
Error UnsharedAttribute::Transfer_Entity(Entity* entity)
{
  Error detached;
  if (Entity* const carrier = Inquire_FirstOwner())
    if (!Unlink(carrier))
    {
      // No chain holds the attribute: its old link must not come along.
      Forget_Carrier();
      detached = Error::Invalid_entity;
    }
  Error const attached = Attach_Entity(entity);
  return attached != Error::No_errors ? attached : detached;
}

Error UnsharedAttribute::Swap_Entities(UnsharedAttribute* other)
{
  // Both carriers are read first because detaching clears them. If one side has no carrier, the
  // other attribute ends up detached and Invalid_entity is returned.
  Entity* const mine = Inquire_FirstOwner();
  Entity* const theirs = other->Inquire_FirstOwner();
  Error const thisDetach = mine ? Detach_Entity(mine) : Error::Invalid_entity;
  Error const otherDetach = theirs ? other->Detach_Entity(theirs) : Error::Invalid_entity;
  Error const thisAttach = theirs ? Attach_Entity(theirs) : Error::Invalid_entity;
  Error const otherAttach = mine ? other->Attach_Entity(mine) : Error::Invalid_entity;
  for (Error const e : {otherAttach, thisAttach, otherDetach, thisDetach})
    if (e != Error::No_errors)
      return e;
  return Error::No_errors;
}

// Decides membership from neighbouring links instead of walking the chain. The entity's own link
// settles the first element; for a later one, the element before must point here and have the same
// carrier.
bool UnsharedAttribute::In_ChainOf(Entity const* entity) const
{
  if (entity->attribute_ == this)
    return true;
  UnsharedAttribute const* const before = previousInChain_;
  return Inquire_FirstOwner() == entity && before && before != this &&
         before->attribute_ == this && before->Inquire_FirstOwner() == entity;
}

bool UnsharedAttribute::Unlink(Entity* entity)
{
  MutexLocker lock(&entity->mutex_);
  if (!In_ChainOf(entity))
  {
    ErrorLogger::LogError(
      "INTERNAL ERROR:  UnsharedAttribute::Detach_Entity:  Attribute not attached to entity!\n");
    return false;
  }
  // With chain A, B, C: removing B links A to C and sets C's back link to A; removing A makes B
  // first with back link C; removing C ends the chain at B and sets A's back link to B.
  UnsharedAttribute* const first = entity->attribute_;
  UnsharedAttribute* const before = previousInChain_;
  UnsharedAttribute* const next = attribute_;
  if (first == this)
    entity->attribute_ = next;
  else
    before->attribute_ = next;
  // The element behind takes over the back link (the chain's last element when this one
  // was first); when this one was last and not first, the first element's back link
  // names the new last element.
  if (next)
    next->previousInChain_ = before;
  else if (first != this)
    first->previousInChain_ = before;
  attribute_ = nullptr;
  previousInChain_ = nullptr;
  Assign_FirstOwner(nullptr);
  return true;
}

void UnsharedAttribute::Forget_Carrier()
{
  attribute_ = nullptr;
  previousInChain_ = nullptr;
  Assign_FirstOwner(nullptr);
}

Entity* UnsharedAttribute::Inquire_FirstEntity() const
{
  return Inquire_FirstOwner();
}

void UnsharedAttribute::Inquire_Entities(EntityList<Entity>* entities) const
{
  entities->Clear();
  entities->Append(Inquire_FirstOwner());
}

Error UnsharedAttribute::Reject_Event(char const* where, Event const* event) const
{
  CharString text =
    CharString::Sprintf("INTERNAL ERROR:  %s:  Attribute %p (%s) not tied to Event!\n", where,
                        static_cast<void const*>(this), Inquire_Description());
  text.Append(event->ToCharString());
  ErrorLogger::LogError(text);
  return Error::Invalid_event;
}

Error UnsharedAttribute::Handle_DeleteEvent(DeleteEvent const*)
{
  Destroy(this);
  return Error::No_errors;
}

// Treated as a change, so a class that overrides Handle_ChangeEvent, such as
// AssemblyEdgeAttribute, reacts to splits through it.
Error UnsharedAttribute::Handle_SplitEvent(SplitEvent const* event)
{
  return Handle_ChangeEvent(event);
}

// On the survivor a merge is a change; on the dying entity the attribute ends as if that entity
// were deleted. Any other carrier, or none, is an error.
Error UnsharedAttribute::Handle_MergeEvent(MergeEvent const* event)
{
  Entity* const carrier = Inquire_FirstOwner();
  if (carrier && carrier == event->Inquire_Entity())
    return Handle_ChangeEvent(event);
  if (carrier && carrier == event->Inquire_DyingEntity())
  {
    DeleteEvent const dying(carrier);
    return Handle_DeleteEvent(&dying);
  }
  return Reject_Event("UnsharedAttribute::Handle_MergeEvent", event);
}

Error UnsharedAttribute::Handle_CopyEvent(CopyEvent const*)
{
  return Error::No_errors;
}

bool UnsharedAttribute::Inquire_CopyReactionLocal() const
{
  return true;
}

Error UnsharedAttribute::Handle_ReplaceEvent(ReplaceEvent const*)
{
  return Error::No_errors;
}

// Unlike Handle_MergeEvent, this moves an attribute of the dying entity to the survivor. It is
// destroyed only if the registry allows one per entity and the survivor already has one.
Error UnsharedAttribute::Handle_MergeEvent_Transfer(MergeEvent const* event)
{
  Entity* const carrier = Inquire_FirstOwner();
  Entity* const survivor = event->Inquire_Entity();
  if (carrier && carrier == survivor)
    return Handle_ChangeEvent(event);
  if (carrier && carrier == event->Inquire_DyingEntity())
  {
    AttributeRegistry const* const registry = Inquire_AttributeRegistry();
    if (registry->Inquire_MultipleInstantiation() ||
        !Entity_Find_UnsharedInRegistry(survivor, registry, nullptr))
      return Transfer_Entity(survivor);
    DeleteEvent const dying(carrier);
    return Handle_DeleteEvent(&dying);
  }
  return Reject_Event("UnsharedAttribute::Handle_MergeEvent_Transfer", event);
}

Error UnsharedAttribute::Handle_ReplaceEvent_Swap(ReplaceEvent const* event)
{
  Entity* const carrier = Inquire_FirstOwner();
  Entity* const oldEntity = event->Inquire_Entity();
  Entity* const newEntity = event->Inquire_NewEntity();
  AttributeRegistry const* const registry = Inquire_AttributeRegistry();
  bool const onePerEntity = !registry->Inquire_MultipleInstantiation();
  if (carrier && carrier == oldEntity)
  {
    // When both entities carry one, this side stays put and leaves the swap to the attribute on
    // newEntity, since a swap from each side would cancel out.
    if (onePerEntity && Entity_Find_UnsharedInRegistry(newEntity, registry, nullptr))
      return Error::No_errors;
    return Transfer_Entity(newEntity);
  }
  if (carrier && carrier == newEntity)
  {
    if (onePerEntity)
      if (UnsharedAttribute* const other =
            Entity_Find_UnsharedInRegistry(oldEntity, registry, nullptr))
        return Swap_Entities(other);
    return Transfer_Entity(oldEntity);
  }
  return Reject_Event("UnsharedAttribute::Handle_ReplaceEvent", event);
}

// Moves in either direction without looking for an attribute already on the target, unlike
// Handle_ReplaceEvent_Swap; className only serves the error text.
Error UnsharedAttribute::Follow_ReplaceEvent(ReplaceEvent const* event, char const* className)
{
  Entity* const carrier = Inquire_FirstOwner();
  if (carrier && carrier == event->Inquire_Entity())
    return Transfer_Entity(event->Inquire_NewEntity());
  if (carrier && carrier == event->Inquire_NewEntity())
    return Transfer_Entity(event->Inquire_Entity());
  CharString const where = CharString::Sprintf("%s::Handle_ReplaceEvent", className);
  return Reject_Event(where.ConstData(), event);
}

} // namespace RQ
