// CopyEvent: an entity has been copied. Class name "CopyEvent", parent Event. The event's
// entity is the source; the derived flag says that the copy is another representation of
// the source (a B-spline copy, say) rather than a plain duplicate.
//
// Broadcast goes to the source entity's attributes (Handle_CopyEvent), by the rules of
// ChangeEvent::Broadcast: under the broadcast gate, every listed attribute still on the
// source is called, and the last non-zero result is returned. The gate is held shared,
// beside other copies, when every attribute of the source has a local copy reaction
// (Attribute::Inquire_CopyReactionLocal), alone otherwise (Event.h).
#ifndef RQ_OBJECT_COPYEVENT_H
#define RQ_OBJECT_COPYEVENT_H

#include "rq/object/Event.h"

namespace RQ
{

class CopyEvent : public Event
{
  RQ_DECLARE_CLASSID(CopyEvent)

public:
  CopyEvent(Entity* source, Entity* copy, bool derived = false)
    : Event(source), copy_(copy), derived_(derived)
  {
  }

  // The copy.
  Entity* Inquire_NewEntity() const { return copy_; }
  bool Inquire_Derived() const { return derived_; }

  // True: the source stays as it was.
  bool Inquire_LeavesEntity() const override;
  Error Broadcast() const override;
  // "Event:\t%sCOPY:  Entities %p/%p (%s/%s)\n" with "DERIVED " for a derived copy.
  CharString ToCharString() const override;

private:
  // Calls the attribute's handler of this event kind.
  static Error Deliver(Attribute* attribute, Event const* event);

  Entity* copy_;
  bool derived_;
};

} // namespace RQ

#endif
