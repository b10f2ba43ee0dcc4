// CopyEvent: the broadcast to the source entity's attributes and the event's text.
#include "rq/object/CopyEvent.h"

#include "rq/object/Attribute.h"

namespace RQ
{

// Calls the copy handler on the source entity's attributes, with Deliver as the callback of the
// common broadcast, and gives the event's text.
RQ_DEFINE_CLASSID(CopyEvent, Event)

Error CopyEvent::Deliver(Attribute* attribute, Event const* event)
{
  // The cast of the event relies on Deliver being passed only for copy events, as Broadcast does.
  return static_cast<Entity*>(attribute)->Handle_CopyEvent(static_cast<CopyEvent const*>(event));
}

bool CopyEvent::Inquire_LeavesEntity() const
{
  return true;
}

Error CopyEvent::Broadcast() const
{
  return Deliver_ToAttributes(&CopyEvent::Deliver);
}

CharString CopyEvent::ToCharString() const
{
  Entity const* const source = Inquire_Entity();
  // Source and copy must both be set, since both descriptions are read.
  return CharString::Sprintf("Event:\t%sCOPY:  Entities %p/%p (%s/%s)\n", derived_ ? "DERIVED " : "",
                             static_cast<void const*>(source), static_cast<void const*>(copy_),
                             source->Inquire_Description(), copy_->Inquire_Description());
}

} // namespace RQ
