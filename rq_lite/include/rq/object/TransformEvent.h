// TransformEvent: a transform has been applied to an entity. Class name "TransformEvent",
// parent ChangeEvent. The entity transformer broadcasts one for every entity of a
// transform, with the set of all the entities transformed together (may be null). The
// event owns neither the matrix nor the set.
//
// Broadcast: 0 at once, without locking, when the entity carries no attribute. Otherwise,
// holding the broadcast gate alone (Event), it takes a snapshot of its attributes, drops the mutual
// references whose referencing entity is in the set (an entity transformed together with
// this one is not told), and calls each remaining one's Handle_TransformEvent in list
// order, skipping a listed attribute that an earlier handler has taken off the entity. The
// last non-zero result, or 0.
#ifndef RQ_OBJECT_TRANSFORMEVENT_H
#define RQ_OBJECT_TRANSFORMEVENT_H

#include "rq/object/ChangeEvent.h"

namespace RQ
{

class TransformMatrix;

class TransformEvent : public ChangeEvent
{
  RQ_DECLARE_CLASSID(TransformEvent)

public:
  // The entity (a valid entity), the transform applied to it and the entities transformed
  // together with it (may be null).
  TransformEvent(Entity* entity, TransformMatrix const* transform,
                 EntitySet<Entity> const* entities = nullptr)
    : ChangeEvent(entity), transform_(transform), entities_(entities)
  {
  }

  TransformMatrix const* Inquire_TransformMatrix() const { return transform_; }
  EntitySet<Entity> const* Inquire_EntitySet() const { return entities_; }

  Error Broadcast() const override;
  // "Event:\t%sTRANSFORM:  Entity %p (%s)\n" with "UNHANDLED " when the flag is set.
  CharString ToCharString() const override;

private:
  static Error Deliver(Attribute* attribute, Event const* event);

  TransformMatrix const* transform_;
  EntitySet<Entity> const* entities_;
};

} // namespace RQ

#endif
