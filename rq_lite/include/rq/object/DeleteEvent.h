// DeleteEvent: the entity is being deleted. Class name "DeleteEvent", parent Event.
//
// Broadcast: 0 at once for an entity without attributes (its delete-pending flag stays
// clear). Otherwise, holding the broadcast gate alone (Event), it sets the delete-pending flag (bit 63
// of the mark word, atomically; it is never cleared) and calls Handle_DeleteEvent on the
// first attribute of the entity's chain, again and again, until the chain is empty: each
// handler must take its attribute off the entity (by deleting it or moving it). A refusal
// does not stop the broadcast; it returns the last non-zero result. A handler that leaves
// its attribute first in the chain ends the broadcast at once with "INTERNAL ERROR:
// DeleteEvent::Broadcast:  <attribute> (%p) on <entity> (%p) not deleted by
// Handle_DeleteEvent()!" and Unhandled_event (2097).
//
// A delete event may also be built on the stack and handed to one handler.
#ifndef RQ_OBJECT_DELETEEVENT_H
#define RQ_OBJECT_DELETEEVENT_H

#include "rq/object/Event.h"

namespace RQ
{

class DeleteEvent : public Event
{
  RQ_DECLARE_CLASSID(DeleteEvent)

public:
  explicit DeleteEvent(Entity* entity) : Event(entity) {}

  Error Broadcast() const override;
  // "Event:\tDELETE:  Entity %p (%s)\n".
  CharString ToCharString() const override;
};

} // namespace RQ

#endif
