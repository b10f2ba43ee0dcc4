// ReplaceEvent: the references to an old entity are to move to a new entity. Class name
// "ReplaceEvent", parent Event. The event's entity is the old entity. Broadcast when copies
// take the place of the entities they were copied from for a chosen set of referencing
// entities (the entity set), when an entity mapper replaces mapped entities, and when a
// curve or surface is replaced by its B-spline copy (then derived: the new entity is
// another form of the old one). The event owns neither the entities nor the set.
//
// Broadcast, holding the broadcast gate alone (Event), so that two threads replacing A by B and
// B by A take turns:
//   - snapshots of both entities' attributes are taken; the mutual references owned by
//     the old or the new entity themselves are dropped from both (a temporary entity set
//     marks the two entities; without a free marker it marks nothing and drops nothing);
//   - with an entity set, only the mutual references whose referencing entities are in it
//     stay; every other attribute is dropped;
//   - when both lists are empty, 0;
//   - otherwise each bound entity gets a temporary binding reference for the time of the
//     handlers, so that it stays bound while its other binding attributes move or go;
//   - Handle_ReplaceEvent is called on each attribute of the old entity's list that is
//     still on the old entity, then on each of the new entity's list still on the new
//     entity; a listed attribute that is gone is reported with "INTERNAL ERROR:
//     ReplaceEvent::Broadcast:  Was about to process Attribute (%p) that no longer exists
//     on <entity> (%p)!" and skipped;
//   - the temporary bindings are removed (the new entity's first), and then the broadcast
//     mutex is released: an entity that is left unbound, and is not being deleted, is
//     deleted then.
// The last non-zero handler result, or 0.
#ifndef RQ_OBJECT_REPLACEEVENT_H
#define RQ_OBJECT_REPLACEEVENT_H

#include "rq/object/Event.h"

namespace RQ
{

class ReplaceEvent : public Event
{
  RQ_DECLARE_CLASSID(ReplaceEvent)

public:
  // The old and the new entity (both valid entities), whether the new one is another form
  // of the old one, and the referencing entities whose references are to move (may be
  // null: all of them).
  ReplaceEvent(Entity* oldEntity, Entity* newEntity, bool derived = false,
               EntitySet<Entity> const* entities = nullptr)
    : Event(oldEntity), newEntity_(newEntity), derived_(derived), entities_(entities)
  {
  }

  Entity* Inquire_NewEntity() const { return newEntity_; }
  bool Inquire_Derived() const { return derived_; }
  EntitySet<Entity> const* Inquire_EntitySet() const { return entities_; }

  Error Broadcast() const override;
  // "Event:\t%sREPLACE:  Entities %p/%p (%s/%s)\n" with "DERIVED " for a derived event.
  CharString ToCharString() const override;

private:
  Entity* newEntity_;
  bool derived_;
  EntitySet<Entity> const* entities_;
};

} // namespace RQ

#endif
