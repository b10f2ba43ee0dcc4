// EntityCopier: copying lists of entities with their support, rewiring the copies through
// the mapper, and making copies take the place of shared support.
#include "rq/object/EntityCopier.h"

#include <memory>
#include <utility>

#include "rq/base/CharString.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/EntitySet.h"
#include "rq/object/EntitySupportScanner.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MutualEntityReference.h"
#include "rq/object/ReplaceEvent.h"
#include "MappedEntityTools.h"

using namespace RQ;

namespace
{

// The entity the mapper maps `entity` to: null when it maps to nothing, and null with the
// message when the counterpart is not an entity.
Entity* Map_Entity(EntityMapper const* mapper, Entity const* entity)
{
  return UID_AsEntity(mapper->Map_UID(UIDMapper::Entity_UID(entity)), MAPPED_ENTITY_MESSAGE);
}

// Gives the mapper to the caller when it asks for one; else the mapper goes.
void Hand_Out(std::unique_ptr<EntityMapper> map, EntityMapper** mapper)
{
  if (mapper)
    *mapper = map.release();
}

// The mapper of a single copy never leaves Copy, so each thread keeps one between copies
// (reset to the state of a new one) instead of building and tearing down its registries,
// pools and tables for every copy. A copy made while another is under way (from a copy
// reaction) finds no spare and builds its own.
thread_local std::unique_ptr<EntityMapper> spareMapper;

// The thread's spare mapper, or a new one like it (multi-valued, symmetric).
std::unique_ptr<EntityMapper> Take_Spare()
{
  if (spareMapper)
    return std::move(spareMapper);
  return std::make_unique<EntityMapper>(true, true);
}

// Empties the mapper as deleting it would and keeps it as the spare when there is none.
void Give_Back(std::unique_ptr<EntityMapper> map)
{
  map->Reset();
  if (!spareMapper)
    spareMapper = std::move(map);
}

} // namespace

void EntityCopier::Delete_Copies(EntityList<Entity> const& copies)
{
  EntityList<Entity> left = copies;
  Entity::Delete_Multiple(&left);
}

Error EntityCopier::Copy_EntityList(EntityList<Entity> const* toCopy,
                                    EntityList<Entity> const* toShare, EntityMapper** mapper,
                                    bool events, bool multiValued,
                                    std::unique_ptr<EntityMapper> spare)
{
  std::unique_ptr<EntityMapper> map =
    spare ? std::move(spare) : std::make_unique<EntityMapper>(multiValued, true);
  EntityList<Entity> copies;
  // A call that ends early hands out nothing: its copies and its mapper go.
  auto const fail = [&](Error error) {
    map.reset();
    Delete_Copies(copies);
    return error;
  };
  for (int i = 0; i < toCopy->Size(); i++)
  {
    Entity const* const entity = (*toCopy)[i];
    Entity* const copy = entity->Internal_Copy();
    if (!copy)
      return fail(Error::Insufficient_memory);
    copies.Append(copy);
    if (!map->Add_Mapping(entity, copy, false))
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  EntityCopier::Copy_EntityList:  Unable to add mapping to EntityMapper (%p -> %p)!\n",
        static_cast<void const*>(entity), static_cast<void*>(copy)));
      return fail(Error::Corrupt_entitymap);
    }
  }
  for (int i = 0; toShare && i < toShare->Size(); i++)
  {
    Entity const* const entity = (*toShare)[i];
    if (!map->Add_Mapping(entity, nullptr, false))
    {
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  EntityCopier::Copy_EntityList:  Unable to add mapping to EntityMapper (%p -> %p)!\n",
        static_cast<void const*>(entity), static_cast<void*>(nullptr)));
      return fail(Error::Corrupt_entitymap);
    }
  }
  Error const rewired = map->Entities_Map_EntityReferences(&copies);
  if (rewired != Error::No_errors)
    return fail(rewired);
  Error const result = events ? map->Broadcast_CopyEvents(false) : Error::No_errors;
  if (mapper)
    *mapper = map.release();
  return result;
}

Error EntityCopier::Copy_Multiple(EntityList<Entity> const* entities, EntityList<Entity>* copies,
                                  bool share, bool events, EntityMapper** mapper)
{
  return Copy_Multiple_Into(entities, copies, share, events, mapper, nullptr);
}

Error EntityCopier::Copy_Multiple_Into(EntityList<Entity> const* entities,
                                       EntityList<Entity>* copies, bool share, bool events,
                                       EntityMapper** mapper, std::unique_ptr<EntityMapper> spare)
{
  if (copies)
    copies->Clear();
  if (mapper)
    *mapper = nullptr;
  if (!entities)
    return Error::No_errors;
  if (events)
    for (int i = 0; i < entities->Size(); i++)
    {
      Entity const* const entity = (*entities)[i];
      if (entity && !entity->Is_Major())
      {
        ErrorLogger::LogError(CharString::Sprintf(
          "EntityCopier::Copy_Multiple:  Cannot copy minor Entity %p (%s)!\n",
          static_cast<void const*>(entity), entity->Inquire_Description()));
        return Error::Entity_not_major;
      }
    }
  EntityList<Entity> support;
  EntityList<Entity> shared;
  EntityList<Entity> privateSupport;
  Error const scan = EntitySupportScanner::Entities_Inquire_SupportEntitiesIncludingPrivate(
    *entities, support, share ? &shared : nullptr, privateSupport);
  if (scan != Error::No_errors)
    return scan;
  EntityList<Entity> toCopy = support;
  toCopy += *entities;
  toCopy += privateSupport;

  EntityMapper* made = nullptr;
  Error const copied =
    Copy_EntityList(&toCopy, &shared, &made, events, mapper != nullptr, std::move(spare));
  std::unique_ptr<EntityMapper> map(made);
  if (!map)
    return copied;
  bool missed = false;
  for (int i = 0; i < entities->Size(); i++)
  {
    Entity const* const entity = (*entities)[i];
    Entity* const copy = entity ? Map_Entity(map.get(), entity) : nullptr;
    if (copy)
    {
      if (copies)
        copies->Append(copy);
      continue;
    }
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  EntityCopier::Copy_Multiple:  Cannot find copy of Entity %p (%s)!\n",
      static_cast<void const*>(entity), entity ? entity->Inquire_Description() : ""));
    missed = true;
  }
  Hand_Out(std::move(map), mapper);
  if (missed)
    return Error::General_unknown;
  return copied;
}

Entity* EntityCopier::Copy(Entity const* entity, bool share, bool events)
{
  EntityList<Entity> const entities(entity);
  EntityList<Entity> copies;
  EntityMapper* mapper = nullptr;
  Error const result =
    Copy_Multiple_Into(&entities, &copies, share, events, &mapper, Take_Spare());
  std::unique_ptr<EntityMapper> map(mapper);
  if (result == Error::No_errors && copies.Size() == 1)
  {
    Give_Back(std::move(map));
    return copies[0];
  }
  // Nothing is handed out: every copy made goes.
  if (map)
  {
    EntityList<Entity> made;
    map->Inquire_Entities(false, &made);
    map.reset();
    Delete_Copies(made);
  }
  return nullptr;
}

Error EntityCopier::Copy_And_Replace(EntityList<Entity> const& entities,
                                     EntityList<Entity> const& scope, EntityMapper** mapper,
                                     bool share)
{
  EntityList<Entity> copies;
  Error const copied = Copy_Multiple(&entities, &copies, share, true, mapper);
  if (copied != Error::No_errors || !*mapper)
    return copied;
  EntityMapper const* const map = *mapper;
  // The scope entities that were copied themselves are no longer what references move for.
  EntityList<Entity> remaining = scope;
  for (int i = remaining.Size() - 1; i >= 0; i--)
  {
    Entity* const counterpart = Map_Entity(map, remaining[i]);
    if (counterpart && counterpart != remaining[i])
      remaining.RemoveUnordered(i);
  }
  EntitySet<Entity> set(remaining);
  Error result = Error::No_errors;
  EntityList<Entity> olds;
  map->Inquire_Entities(true, &olds);
  for (int i = 0; i < olds.Size(); i++)
  {
    Entity* const counterpart = Map_Entity(map, olds[i]);
    // A shared entity (mapped to nothing) keeps its references.
    if (!counterpart || counterpart == olds[i])
      continue;
    Error const broadcast = ReplaceEvent(olds[i], counterpart, false, &set).Broadcast();
    if (broadcast != Error::No_errors)
      result = broadcast;
  }
  set.Clear(nullptr);
  return result;
}

Error EntityCopier::Entities_Isolate_SupportEntities(EntityList<Entity> const& entities,
                                                     EntityMapper** mapper)
{
  if (mapper)
    *mapper = nullptr;
  EntityList<Entity> support;
  Error const scan = EntitySupportScanner::Entities_Inquire_SupportEntities(
    entities, EntitySupportScanner::Relation_Parents, support, nullptr);
  if (scan != Error::No_errors)
    return scan;
  if (support.IsEmpty())
    return Error::No_errors;
  EntityList<Entity> scope = support;
  scope += entities;
  EntitySet<Entity> set(scope);
  EntityList<Entity> selected;
  for (int i = 0; i < support.Size(); i++)
  {
    Entity* const entity = support[i];
    if (!entity->Is_Major())
      continue;
    EntityList<Entity> referencing;
    EntitySupportScanner::Entity_Inquire_ReferencingEntities(
      entity, MutualEntityReferenceAttribute::Static_ClassID(), Entity::Static_ClassID(),
      referencing);
    for (int j = 0; j < referencing.Size(); j++)
      if (!set.Contains(referencing[j]))
      {
        selected.Append(entity);
        break;
      }
  }
  if (selected.IsEmpty())
    return Error::No_errors;
  EntityList<Entity> scopeList;
  set.Clear(&scopeList);
  EntityMapper* made = nullptr;
  Error const result = Copy_And_Replace(selected, scopeList, &made, false);
  Hand_Out(std::unique_ptr<EntityMapper>(made), mapper);
  return result;
}
