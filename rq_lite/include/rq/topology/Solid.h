// Solid: an abstract, stand-alone solid body whose shape a subclass describes in its own
// terms. It sits directly under Entity (not under Topology) and is a major entity, ranking
// with models.
//
// Its extent box comes from a temporary entity that the subclass builds on request
// (Create_ExtentEntity): the solid asks that entity for its box, deletes it, and caches
// the box with the status of its computation:
//   1. start from the empty box (every axis [1, 0]) with status 0;
//   2. the status of Create_ExtentEntity becomes the status;
//   3. when an entity was handed out, its Inquire_ExtentBox gives the box and replaces the
//      status, and the entity is deleted (Entity::Delete). A subclass that answers 0
//      without an entity gets the empty box and No_extents (2090).
// Inquire_ExtentBox answers the cached box and status, computing them on first use;
// Reset_ExtentBox drops them so that the next inquiry computes again.
//
// Ownership: the solid owns its cached box. The extent entity belongs to the caller of
// Create_ExtentEntity, which deletes it after use.
//
// Threads: the box is computed at most once per reset even when several threads ask at
// once: the first computes under the cache's mutex, the others wait and use its result
// (a thread that finds it already made logs the cache's debug message). Reading a cached
// box takes no lock. Reset_ExtentBox takes none either: it must not overlap a reader.
#ifndef RQ_TOPOLOGY_SOLID_H
#define RQ_TOPOLOGY_SOLID_H

#include "rq/object/Entity.h"
#include "rq/object/LazyPointer.h"
#include "rq/object/EntityExtentBox.h"

namespace RQ
{

class Solid : public Entity
{
  RQ_DECLARE_CLASSID(Solid)

public:
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  Entity* Copy(bool share) const override;

  // A temporary entity whose extent box is the solid's, handed out through `out`. With
  // status 0 an entity must be handed out. The caller deletes it.
  virtual Error Create_ExtentEntity(Entity** out) const = 0;

protected:
  Solid() = default;
  ~Solid() override = default;

  // Drops the cached box; the next inquiry computes it again. Takes no lock.
  void Reset_ExtentBox();

private:
  static EntityExtentBox Compute_ExtentBox(Solid const* solid);

  LazyPointer<EntityExtentBox, Solid, &Solid::Compute_ExtentBox> s_extent_box_;
};

} // namespace RQ

#endif
