// ChangeEvent: the entity's defining data has changed. Class name "ChangeEvent", parent
// Event. Operations that change an entity broadcast it with the unhandled flag clear; an
// entity's default reaction to a change relayed from something it depends on broadcasts a
// new change event for itself with the flag set, so that the change travels on to
// whatever depends on that entity.
//
// Broadcast: 0 at once for an entity without attributes; otherwise, holding the broadcast
// gate alone (Event), it lists the entity's attributes and calls each one's Handle_ChangeEvent in list
// order, whatever the others return, skipping a listed attribute that a handler has taken
// off the entity meanwhile. It returns the last non-zero result, or 0. Attributes that a
// handler adds are not called.
#ifndef RQ_OBJECT_CHANGEEVENT_H
#define RQ_OBJECT_CHANGEEVENT_H

#include "rq/object/Event.h"

namespace RQ
{

class ChangeEvent : public Event
{
  RQ_DECLARE_CLASSID(ChangeEvent)

public:
  explicit ChangeEvent(Entity* entity, bool unhandled = false)
    : Event(entity), unhandled_(unhandled)
  {
  }

  void Assign_Unhandled() { unhandled_ = true; }
  bool Inquire_Unhandled() const { return unhandled_; }

  Error Broadcast() const override;
  // "Event:\t%sCHANGE:  Entity %p (%s)\n" with "UNHANDLED " when the flag is set.
  CharString ToCharString() const override;

private:
  // Calls the attribute's handler of this event kind.
  static Error Deliver(Attribute* attribute, Event const* event);

  bool unhandled_;
};

} // namespace RQ

#endif
