// MergeEvent: a second entity has been merged into a first one and is about to disappear.
// Class name "MergeEvent", parent ChangeEvent. The event's entity survives; the dying
// entity is the one merged away. Broadcast by the merge, glue, kill-and-merge and unslit
// operations of topology, with the unhandled flag clear.
//
// Broadcast: it holds the broadcast gate alone (Event) until it returns. When neither entity carries an
// attribute it returns 0 and leaves the dying entity's delete-pending flag clear.
// Otherwise it sets that flag (it is never cleared: binding attributes destroyed meanwhile
// do not delete the dying entity), calls Handle_MergeEvent on each attribute of a snapshot
// of the survivor's attributes that is still on the survivor when its turn comes, and then
// on the dying entity's first attribute, again and again, until the dying entity carries
// none: each of these handlers must take its attribute off the dying entity (delete it or
// move it to the survivor). One that leaves its attribute first in place ends the
// broadcast with "INTERNAL ERROR:  MergeEvent::Broadcast:  <attribute> (%p) on <entity>
// (%p) not deleted by Handle_MergeEvent()!" and Unhandled_event (2097); attributes behind
// it are not told. Otherwise the last non-zero handler result, or 0.
#ifndef RQ_OBJECT_MERGEEVENT_H
#define RQ_OBJECT_MERGEEVENT_H

#include "rq/object/ChangeEvent.h"

namespace RQ
{

class MergeEvent : public ChangeEvent
{
  RQ_DECLARE_CLASSID(MergeEvent)

public:
  // The surviving entity and the entity merged away; both must be valid entities.
  MergeEvent(Entity* entity, Entity* dyingEntity) : ChangeEvent(entity), dyingEntity_(dyingEntity)
  {
  }

  Entity* Inquire_DyingEntity() const { return dyingEntity_; }

  Error Broadcast() const override;
  // "Event:\t%sMERGE:  Entities %p/%p (%s/%s)\n" with "UNHANDLED " when the flag is set.
  CharString ToCharString() const override;

private:
  // Handle_MergeEvent of one attribute.
  static Error Deliver(Attribute* attribute, Event const* event);

  Entity* dyingEntity_;
};

} // namespace RQ

#endif
