// SplitEvent: the broadcast to the split entity's attributes and the event's text.
#include "rq/object/SplitEvent.h"

#include "rq/object/Attribute.h"
#include "rq/object/EntityList.h"

namespace RQ
{

RQ_DEFINE_CLASSID(SplitEvent, ChangeEvent)

Error SplitEvent::Deliver(Attribute* attribute, Event const* event)
{
  // The casts are unchecked: this function fits only an event that is a SplitEvent, which is why
  // Broadcast pairs it with its own delivery.
  return static_cast<Entity*>(attribute)->Handle_SplitEvent(static_cast<SplitEvent const*>(event));
}

Error SplitEvent::Broadcast() const
{
  Entity* const entity = Inquire_Entity();
  // An entity without attributes has nobody to tell, so the hold and the list are skipped.
  if (!Entity_Inquire_HasAttributes(entity))
    return Error::No_errors;
  BroadcastHold hold(false);
  EntityList<Attribute> attributes;
  // Delivery runs over this collected list, not over the entity's own chain.
  entity->Inquire_Attributes(nullptr, &attributes, nullptr);
  return Deliver_ToListed(entity, attributes, &SplitEvent::Deliver);
}

CharString SplitEvent::ToCharString() const
{
  Entity const* const entity = Inquire_Entity();
  // Both entities must be non-null here, since each is asked for its description.
  return CharString::Sprintf("Event:\t%sSPLIT:  Entities %p/%p (%s/%s)\n",
                             Inquire_Unhandled() ? "UNHANDLED " : "",
                             static_cast<void const*>(entity), static_cast<void const*>(newEntity_),
                             entity->Inquire_Description(), newEntity_->Inquire_Description());
}

} // namespace RQ
