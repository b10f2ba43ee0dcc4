// The mutual entity references: the owner of the record and the observer that passes the
// target's events on to it.
#include "rq/object/MutualEntityReference.h"

#include "rq/object/DeleteEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/TransformEvent.h"

namespace RQ
{

// Lets one entity hear the events of another that it refers to. Assign_OwningEntity stores the
// listening entity in the record; the attribute sits on the target, looks the owner up through its
// record at each event and calls the same handler on it. Without an owner, an event that would be
// passed on ends with no error. When the target is deleted or merged away, the attribute also
// destroys itself, so the order of lookup, destruction and forwarding matters.
Error MutualEntityReferenceData::Assign_OwningEntity(Entity* owningEntity)
{
  if (!owningEntity)
  {
    ErrorLogger::LogError(
      "INTERNAL ERROR:  MutualEntityReference::Assign_OwningEntity:  owningEntity must be "
      "non-NULL!\n");
    return Error::Invalid_entity;
  }
  if (owningEntity->Is_InClassID(UnsharedAttribute::Static_ClassID()))
  {
    ErrorLogger::LogError(
      "INTERNAL ERROR:  MutualEntityReference::Assign_OwningEntity:  owningEntity cannot be a "
      "subclass of UnsharedAttribute!\n");
    return Error::Invalid_entity;
  }
  // Reached only after both refusals, so a failed call keeps the earlier owner.
  owningEntity_ = owningEntity;
  return Error::No_errors;
}

RQ_DEFINE_CLASSID(MutualEntityReferenceAttribute, ::BindingEntityReferenceAttribute)

MutualEntityReferenceAttribute::MutualEntityReferenceAttribute(AttributeRegistry* registry,
                                                               Entity* target,
                                                               EntityReferenceData& record)
  : BindingEntityReferenceAttribute(registry, target, record)
{
}

MutualEntityReferenceAttribute::~MutualEntityReferenceAttribute() = default;

char const* MutualEntityReferenceAttribute::Inquire_Description() const
{
  return "Mutual Entity Reference Attribute";
}

MutualEntityReferenceAttribute* MutualEntityReferenceAttribute::Copy(bool share) const
{
  return static_cast<MutualEntityReferenceAttribute*>(Entity::Copy(share));
}

// The cast relies on the record being a MutualEntityReferenceData. The constructor accepts any
// EntityReferenceData, so whoever creates the attribute must pass the right kind.
Entity* MutualEntityReferenceAttribute::Inquire_ReferencingEntity() const
{
  return static_cast<MutualEntityReferenceData*>(Inquire_Record())->Inquire_OwningEntity();
}

Error MutualEntityReferenceAttribute::Handle_ChangeEvent(ChangeEvent const* event)
{
  Entity* const owner = Inquire_ReferencingEntity();
  return owner ? owner->Handle_ChangeEvent(event) : Error::No_errors;
}

Error MutualEntityReferenceAttribute::Handle_TransformEvent(TransformEvent const* event)
{
  Entity* const owner = Inquire_ReferencingEntity();
  return owner ? owner->Handle_TransformEvent(event) : Error::No_errors;
}

Error MutualEntityReferenceAttribute::Handle_SplitEvent(SplitEvent const* event)
{
  Entity* const owner = Inquire_ReferencingEntity();
  return owner ? owner->Handle_SplitEvent(event) : Error::No_errors;
}

Error MutualEntityReferenceAttribute::Handle_DeleteEvent(DeleteEvent const* event)
{
  // Fetched before Destroy, because the owner is found through this attribute's record; afterwards
  // only the local pointer may be used.
  Entity* const owner = Inquire_ReferencingEntity();
  Destroy(this);
  return owner ? owner->Handle_DeleteEvent(event) : Error::No_errors;
}

// The entity carrying the attribute decides the outcome. If it survives, the attribute stays; if
// it is the dying one, the attribute goes, which also lets MergeEvent::Broadcast move on to the
// next. With no carrier, or one that is neither, the event is rejected.
Error MutualEntityReferenceAttribute::Handle_MergeEvent(MergeEvent const* event)
{
  Entity* const owner = Inquire_ReferencingEntity();
  Entity* const carrier = Inquire_FirstOwner();
  if (carrier && carrier == event->Inquire_Entity())
    return owner ? owner->Handle_MergeEvent(event) : Error::No_errors;
  if (carrier && carrier == event->Inquire_DyingEntity())
  {
    Destroy(this);
    return owner ? owner->Handle_MergeEvent(event) : Error::No_errors;
  }
  return Reject_Event("MutualEntityReferenceAttribute::Handle_MergeEvent", event);
}

Error MutualEntityReferenceAttribute::Handle_ReplaceEvent(ReplaceEvent const* event)
{
  // The base class handles the replacement first, and if it fails the owner is not told of it.
  Error const moved = BindingEntityReferenceAttribute::Handle_ReplaceEvent(event);
  if (moved != Error::No_errors)
    return moved;
  Entity* const owner = Inquire_ReferencingEntity();
  return owner ? owner->Handle_ReplaceEvent(event) : Error::No_errors;
}

} // namespace RQ
