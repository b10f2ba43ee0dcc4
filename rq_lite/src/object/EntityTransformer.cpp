// EntityTransformer: the walk through the support of the entities to transform, the
// transformed marks and skip set, the announcement of the transformed entities, and the
// public entries with their checks.
#include "rq/object/EntityTransformer.h"

#include "rq/base/CharString.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntityReferenceSet.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Group.h"
#include "rq/object/TransformEvent.h"

namespace RQ
{

// Applies one matrix to a list of entities and, step by step, to the parents they rest on.
// Transform keeps a stack of pending entities, moves each through Internal_Transform and pushes
// its immediate parents; a mark in transformedRegistry_ ensures that none moves twice, and the
// skip set holds others still. Events go out only after the last move. Apply_Transform_Multiple is
// the checked way in: it refuses minor entities and isolates shared support before it builds a
// transformer for the single run.
EntityTransformer::EntityTransformer(EntityList<Entity>& entities, bool skipInstanceSupport)
  : entities_(entities),
    transformedRegistry_(new AttributeRegistry(sizeof(EntityReferenceSetAttribute), false,
                                               EntityReferenceSetAttribute::Static_ClassID())),
    skipInstanceSupport_(skipInstanceSupport)
{
}

EntityTransformer::~EntityTransformer()
{
  skipSet_.Clear(nullptr);
  transformedRegistry_->Delete();
}

// False means null or already marked. The new attribute is not kept in a variable: it is found
// again on the entity through the registry.
bool EntityTransformer::Register_TransformedEntity(Entity const* entity)
{
  if (!entity || entity->Inquire_FirstAttribute(transformedRegistry_))
    return false;
  new (transformedRegistry_)
    EntityReferenceSetAttribute(transformedRegistry_, const_cast<Entity*>(entity));
  return true;
}

bool EntityTransformer::Register_SkipEntity(Entity const* entity)
{
  return skipSet_.Insert(entity);
}

// The mark is set before the entity moves, so a nested request for the same entity is refused. It
// also stays when the move fails, which means no second attempt.
Error EntityTransformer::Internal_Transform(Entity* entity, TransformMatrix const& matrix)
{
  if (!Register_TransformedEntity(entity))
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  EntityTransformer::Internal_Transform:  Entity (%s) already transformed!\n",
      entity ? entity->Inquire_Description() : ""));
    return Error::Invalid_entity;
  }
  return entity->Internal_Transform(this, matrix);
}

Error EntityTransformer::Transform(TransformMatrix const& matrix)
{
  // Without a marker the skip set could not keep anything still: nothing is moved.
  if (skipSet_.Inquire_Marker() == 0)
    return Error::General_unknown;

  Error result;
  // A copy is used up, so entities_ keeps its contents.
  EntityList<Entity> work = entities_;
  while (!work.IsEmpty())
  {
    Entity* const entity = work[work.Size() - 1];
    work.Remove(work.Size() - 1);
    // Parents are pushed without a check, so repeats are caught here. With A and B both resting on
    // P, B moves, then P, then A; A pushes P again, and its mark drops it.
    if (!entity || entity->Inquire_FirstAttribute(transformedRegistry_) ||
        skipSet_.Contains(entity))
      continue;
    Error const transformed = Internal_Transform(entity, matrix);
    if (transformed != Error::No_errors)
    {
      result = transformed;
      // The support of an entity that failed to move is not followed from here.
      continue;
    }
    // Listed after the entity has moved, so that support it made meanwhile moves too.
    EntityList<Entity> support;
    Error const scan = EntitySupportScanner::Entity_Inquire_ImmediateSupportEntities(
      entity, EntitySupportScanner::Relation_Parents, support);
    if (scan != Error::No_errors)
      result = scan;
    work += support;
  }

  EntityList<Entity> transformed;
  // Read from the registry, not from the work list, so entities marked by nested calls are
  // announced as well.
  transformedRegistry_->Inquire_Entities(&transformed);
  // Built before the first broadcast, so every event carries the complete set.
  EntitySet<Entity> const together(transformed);
  for (int i = 0; i < transformed.Size(); i++)
  {
    if (!transformed[i])
      continue;
    Error const broadcast = TransformEvent(transformed[i], &matrix, &together).Broadcast();
    if (broadcast != Error::No_errors)
      result = broadcast;
  }
  return result;
}

Error EntityTransformer::Transform_EntityList(EntityList<Entity>& entities,
                                              TransformMatrix const& matrix,
                                              bool skipInstanceSupport)
{
  EntityTransformer transformer(entities, skipInstanceSupport);
  return transformer.Transform(matrix);
}

// True for an empty list. A null entry or an entity that is no group gives false.
bool EntityTransformer::Entities_Inquire_AllChildlessInstances(EntityList<Entity> const& entities)
{
  for (int i = 0; i < entities.Size(); i++)
  {
    Group const* const group = Group::Downcast(entities[i]);
    if (!group || !group->Inquire_Instance())
      return false;
    if (EntitySupportScanner::Entity_Inquire_FirstReferencingEntity(
          group, EntitySupportScanner::Relation_Child, Entity::Static_ClassID()) ||
        EntitySupportScanner::Entity_Inquire_FirstReferencingEntity(
          group, EntitySupportScanner::Relation_WeakChild, Entity::Static_ClassID()))
      return false;
  }
  return true;
}

Error EntityTransformer::Apply_Transform_Multiple(EntityList<Entity>& entities,
                                                  TransformMatrix const& matrix,
                                                  EntityMapper** mapper)
{
  // Reset first, so each early return leaves the caller with null.
  if (mapper)
    *mapper = nullptr;
  // The whole list is checked before anything changes: a minor entity in last place still stops
  // the call with nothing moved.
  for (int i = 0; i < entities.Size(); i++)
  {
    Entity const* const entity = entities[i];
    if (entity && !entity->Is_Major())
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "EntityTransformer::Apply_Transform_Multiple:  Cannot transform minor Entity %p (%s)!\n",
        static_cast<void const*>(entity), entity->Inquire_Description()));
      return Error::Entity_not_major;
    }
  }
  // When this is true the isolation is left out, and a caller who asked for a mapper gets null
  // together with a successful result.
  bool const skip = Entities_Inquire_AllChildlessInstances(entities);
  if (!skip)
  {
    // The isolation hands its mapper to the caller, or drops it when none is asked for.
    Error const isolation = ::EntityCopier::Entities_Isolate_SupportEntities(entities, mapper);
    // An isolation error ends the call before any entity has moved.
    if (isolation != Error::No_errors)
      return isolation;
  }
  return Transform_EntityList(entities, matrix, skip);
}

// Same checks and isolation as for a list, but the caller gets no mapper.
Error EntityTransformer::Apply_Transform(Entity* entity, TransformMatrix const& matrix)
{
  EntityList<Entity> entities(entity);
  return Apply_Transform_Multiple(entities, matrix, nullptr);
}

} // namespace RQ
