// DeleteEvent: the broadcast that empties the deleted entity's attribute chain, and the
// event's text.
#include "rq/object/DeleteEvent.h"

#include "rq/object/Attribute.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

RQ_DEFINE_CLASSID(DeleteEvent, Event)

Error DeleteEvent::Broadcast() const
{
  Entity* const entity = Inquire_Entity();
  // An entity without attributes is not made to wait for other threads' broadcasts.
  if (!Entity_Carries_Attributes(entity))
    return Error::No_errors;
  BroadcastHold hold(false);
  // Each attribute in turn is the chain's first, pinned while its handler runs.
  Attribute::PinRecord pin;
  Attribute* attribute = Attribute::Pin_First(entity, pin);
  if (!attribute)
    return Error::No_errors;
  entity->Set_DeletePending();
  Error result;
  for (;;)
  {
    Error const handled = static_cast<Entity*>(attribute)->Handle_DeleteEvent(this);
    Attribute::Unpin(pin);
    Attribute* const next = Attribute::Pin_First(entity, pin);
    if (next == attribute)
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  DeleteEvent::Broadcast:  %s (%p) on %s (%p) not deleted by "
        "Handle_DeleteEvent()!\n",
        attribute->Inquire_Description(), static_cast<void*>(attribute),
        entity->Inquire_Description(), static_cast<void*>(entity)));
      Attribute::Unpin(pin);
      return Error::Unhandled_event;
    }
    if (handled != Error::No_errors)
      result = handled;
    if (!next)
      return result;
    attribute = next;
  }
}

CharString DeleteEvent::ToCharString() const
{
  Entity const* const entity = Inquire_Entity();
  return CharString::Sprintf("Event:\tDELETE:  Entity %p (%s)\n", static_cast<void const*>(entity),
                             entity->Inquire_Description());
}

} // namespace RQ
