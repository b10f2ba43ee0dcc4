// ChangeEvent: the broadcast to the changed entity's attributes and the event's text.
#include "rq/object/ChangeEvent.h"

#include "rq/object/Attribute.h"

namespace RQ
{

RQ_DEFINE_CLASSID(ChangeEvent, Event)

Error ChangeEvent::Deliver(Attribute* attribute, Event const* event)
{
  return static_cast<Entity*>(attribute)->Handle_ChangeEvent(static_cast<ChangeEvent const*>(event));
}

Error ChangeEvent::Broadcast() const
{
  return Deliver_ToAttributes(&ChangeEvent::Deliver);
}

CharString ChangeEvent::ToCharString() const
{
  Entity const* const entity = Inquire_Entity();
  return CharString::Sprintf("Event:\t%sCHANGE:  Entity %p (%s)\n", unhandled_ ? "UNHANDLED " : "",
                             static_cast<void const*>(entity), entity->Inquire_Description());
}

} // namespace RQ
