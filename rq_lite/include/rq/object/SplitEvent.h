// SplitEvent: an entity has been split and a new entity now holds part of what it was.
// Class name "SplitEvent", parent ChangeEvent. The event's entity is the entity that was
// split; the new piece is the second entity. Broadcast by the split operations of topology
// and geometry, with the unhandled flag clear.
//
// Broadcast: 0 at once, without locking, when the split entity carries no attribute.
// Otherwise, holding the broadcast gate alone (Event), it takes a snapshot of its attributes and calls
// each one's Handle_SplitEvent in list order, skipping a listed attribute that an earlier
// handler has taken off the entity. A handler's error does not stop the broadcast; it
// returns the last non-zero result, or 0. The new piece is not visited: the handlers put
// there what belongs on it.
#ifndef RQ_OBJECT_SPLITEVENT_H
#define RQ_OBJECT_SPLITEVENT_H

#include "rq/object/ChangeEvent.h"

namespace RQ
{

class SplitEvent : public ChangeEvent
{
  RQ_DECLARE_CLASSID(SplitEvent)

public:
  // The entity that was split and the new piece; both must be valid entities.
  SplitEvent(Entity* entity, Entity* newEntity) : ChangeEvent(entity), newEntity_(newEntity) {}

  Entity* Inquire_NewEntity() const { return newEntity_; }

  Error Broadcast() const override;
  // "Event:\t%sSPLIT:  Entities %p/%p (%s/%s)\n" with "UNHANDLED " when the flag is set.
  CharString ToCharString() const override;

private:
  static Error Deliver(Attribute* attribute, Event const* event);

  Entity* newEntity_;
};

} // namespace RQ

#endif
