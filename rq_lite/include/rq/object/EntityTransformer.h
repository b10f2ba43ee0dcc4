// EntityTransformer: moves entities by a TransformMatrix. Transforming an entity means
// transforming what it rests on as well (its parents in the support scanner's sense: an
// instance's Transform, a group's members): the transformer walks from the listed
// entities through their support, lets every entity it reaches transform its own data
// exactly once (its Internal_Transform), and at the end announces every transformed
// entity with one TransformEvent that carries the set of all entities transformed
// together (so references between them are not told of a move they took part in).
//
// Entry points: Entity::Apply_Transform and Entity::Apply_Transform_Multiple lead to
// Apply_Transform(_Multiple) here, which refuse minor entities (Entity_not_major, 2109,
// "EntityTransformer::Apply_Transform_Multiple:  Cannot transform minor Entity %p (%s)!",
// nothing moved), give the listed entities private copies of support they share with
// entities that stay where they are (EntityCopier::Entities_Isolate_SupportEntities; its
// mapper is handed to the caller when asked for, else deleted), and run the walk. When
// every listed entity is an instance that is no group's member and that nothing rests on,
// the walk runs in skip mode: each instance keeps its members still (Register_SkipEntity)
// and moves by its Transform alone, and nothing is copied.
//
// Entity classes call back while they transform: Internal_Transform for a dependent entity
// they transform themselves (it is then transformed once even when the walk reaches it
// too; a second call logs "INTERNAL ERROR:  EntityTransformer::Internal_Transform:  Entity
// (%s) already transformed!" and answers Invalid_entity, 2088), Register_SkipEntity, and
// Inquire_SkipInstanceSupport.
//
// Marks: an entity is marked transformed by an attribute of the transformer's own
// registry, which goes with the transformer, so no mark outlives it. The skip set holds a
// marker bit of EntitySetMarker for the transformer's life; when none is free, Transform
// answers General_unknown (1) and moves nothing.
//
// Errors: the walk goes on after a failure and returns the last non-zero code; an entity
// whose own transformation fails is not walked through. There is no undo: entities stay
// transformed when a later step fails.
//
// Threads: a transformer lives on the stack of one call; the entities it moves must not be
// changed by other threads meanwhile.
#ifndef RQ_OBJECT_ENTITYTRANSFORMER_H
#define RQ_OBJECT_ENTITYTRANSFORMER_H

#include "rq/base/Error.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"

namespace RQ
{

class AttributeRegistry;
class Entity;
class EntityMapper;
class Surface;
class TransformMatrix;

class EntityTransformer
{
public:
  // The entities to transform (a shared copy of the list is kept) and the skip-instance-
  // support flag.
  EntityTransformer(EntityList<Entity>& entities, bool skipInstanceSupport);
  // Clears the skip set, gives its marker back and deletes every transformed mark.
  ~EntityTransformer();
  EntityTransformer(EntityTransformer const&) = delete;
  EntityTransformer& operator=(EntityTransformer const&) = delete;

  // The walk and the announcement; the last non-zero code, or 0.
  Error Transform(TransformMatrix const& matrix);

  // A transformer on the list for this one call.
  static Error Transform_EntityList(EntityList<Entity>& entities, TransformMatrix const& matrix,
                                    bool skipInstanceSupport);
  static Error Apply_Transform_Multiple(EntityList<Entity>& entities,
                                        TransformMatrix const& matrix, EntityMapper** mapper);
  static Error Apply_Transform(Entity* entity, TransformMatrix const& matrix);
  // True when every listed entity is an instance on which nothing rests (no strongly
  // binding child) and that is no group's member; true for an empty list.
  static bool Entities_Inquire_AllChildlessInstances(EntityList<Entity> const& entities);

  bool Inquire_SkipInstanceSupport() const { return skipInstanceSupport_; }
  // False when the entity is marked transformed already; else marks it, true.
  bool Register_TransformedEntity(Entity const* entity);
  // False when the entity is in the skip set already; else puts it there, true.
  bool Register_SkipEntity(Entity const* entity);
  // Marks the entity and lets it transform itself; 2088 with a message when it was
  // transformed already in this operation.
  Error Internal_Transform(Entity* entity, TransformMatrix const& matrix);
  // The surface's parameter space was transformed by the matrix (acting on (u, v) as the
  // first two coordinates), as when a surface's transformation changes its
  // parametrisation: every surface curve on the surface (Surface::Inquire_SurfaceCurves)
  // follows through its Internal_PSpaceTransform, in list order, each called even after a
  // failure; the last non-zero result, or 0. Defined in the curve layer
  // (src/curves/EntityTransformer_PSpace.cpp), which knows surfaces and surface curves;
  // only programs that link rq_curves may call it.
  Error Internal_PSpaceTransform(Surface* surface, TransformMatrix const& matrix);

private:
  EntityList<Entity> entities_;
  AttributeRegistry* transformedRegistry_;
  EntitySet<Entity> skipSet_;
  bool skipInstanceSupport_;
};

} // namespace RQ

#endif
