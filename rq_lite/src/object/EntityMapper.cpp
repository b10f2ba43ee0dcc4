// EntityMapper: checked mappings between entities, and the copy and replace broadcasts to
// the old entities' attributes.
#include "rq/object/EntityMapper.h"

#include "rq/object/CopyEvent.h"
#include "rq/object/EntityMapperAttribute.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/ReplaceEvent.h"
#include "MappedEntityTools.h"

namespace RQ
{

namespace
{

// Keeps pairs of old and new entities on top of the UID mapper and plays them back as copy or
// replace events. Add_Mapping checks a pair, tags its entities with a mapper attribute and stores
// it, while Remove_Entity takes away both tag and pairs. The two broadcasts walk the old entities,
// minor ones first. Meanwhile they set an ignore flag on the mapper, which keeps its own
// attributes from reacting to the events and changing the pairs being walked.
CharString const RULE = CharString("---------------------------------------") + "\n";

// The entities of a list of UIDs, non-entities left out (with the message).
EntityList<Entity> UIDs_AsEntities(Array<unsigned long> const& uids, char const* message)
{
  EntityList<Entity> entities;
  for (int i = 0; i < uids.Size(); i++)
    if (Entity* const entity = UID_AsEntity(uids[i], message))
      entities.Append(entity);
  return entities;
}

// "EntityMapper::Replace_Entities:  %d-to-%d mapping %s" framed with the mapping's text.
void Warn_Mapping(int olds, int news, bool ignored, CharString const& mapping)
{
  ErrorLogger::LogWarning(
    CharString::Sprintf("EntityMapper::Replace_Entities:  %d-to-%d mapping %s\n", olds, news,
                        ignored ? "ignored" : "treated as 1-to-1") +
    RULE + mapping + RULE);
}

} // namespace

// The second base argument allows entities without a partner, which are stored as a pair with UID
// 0.
EntityMapper::EntityMapper(bool multiValued, bool symmetric)
  : UIDMapper(multiValued, true, false, symmetric)
{
}

// The pairs go in through this class's own Add_Mapping, which tags the entities; the
// base's copy constructor would use the base's.
EntityMapper::EntityMapper(EntityMapper const& other)
  : UIDMapper(other.Inquire_MultiValued(), other.Inquire_AllowUnmappedEntities(), false,
              other.Inquire_Symmetric())
{
  // In the constructor body the object already counts as an EntityMapper, so virtual calls made by
  // the base reach this class's overrides.
  UIDMapper::operator=(other);
}

EntityMapper& EntityMapper::operator=(EntityMapper const& other)
{
  if (this != &other)
    UIDMapper::operator=(other);
  return *this;
}

EntityMapper::~EntityMapper() = default;

bool EntityMapper::Add_Mapping(Entity const* oldEntity, Entity const* newEntity, bool modified)
{
  return Add_Mapping(Entity_UID(oldEntity), Entity_UID(newEntity), modified);
}

// Refuses a bad pair, with a logged error and false, before any entity is tagged. An entity may
// stand on one side only: once A maps to B, the pair B to C fails because B is already a new
// entity, and C to A fails because A is already an old one. Two zero UIDs count as the same entity
// and are refused too.
bool EntityMapper::Add_Mapping(unsigned long oldUID, unsigned long newUID, bool modified)
{
  if (oldUID == newUID)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "EntityMapper::Add_Mapping:  oldEntity and newEntity cannot be the same (%p)!\n",
      static_cast<void*>(UID_Entity(oldUID))));
    return false;
  }
  if (Contains_UID(newUID))
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "EntityMapper::Add_Mapping:  %s already used by the other side of the EntityMapper!\n%s\n",
      UID_ToCharString(newUID, true).ConstData(), UIDMapping_ToCharString(newUID).ConstData()));
    return false;
  }
  if (ReverseContains_UID(oldUID))
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "EntityMapper::Add_Mapping:  %s already used by the other side of the EntityMapper!\n%s\n",
      UID_ToCharString(oldUID, false).ConstData(), UIDMapping_ToCharString(oldUID).ConstData()));
    return false;
  }
  // UID 0 means there is no partner and so nothing to tag. The old side is tagged as unmodified;
  // the caller's flag goes to the new side alone.
  if (oldUID != 0)
    Entity_Associate_UIDMapper(UID_Entity(oldUID), true, false, 0, false);
  if (newUID != 0)
    Entity_Associate_UIDMapper(UID_Entity(newUID), false, false, 0, modified);
  return UIDMapper::Add_Mapping(oldUID, newUID, false);
}

bool EntityMapper::Remove_Mapping(Entity const* oldEntity, Entity const* newEntity)
{
  return UIDMapper::Remove_Mapping(Entity_UID(oldEntity), Entity_UID(newEntity));
}

// Finds the side from the tag the entity carries, looking at the old side first, then deletes the
// tag and drops the pairs. An entity without a tag gives 0.
int EntityMapper::Remove_Entity(Entity const* entity)
{
  if (EntityMapperAttribute* const forward = Entity_Inquire_Attribute(entity, true))
  {
    forward->Delete();
    return Remove_UID(Entity_UID(entity));
  }
  if (EntityMapperAttribute* const reverse = Entity_Inquire_Attribute(entity, false))
  {
    reverse->Delete();
    return ReverseRemove_UID(Entity_UID(entity));
  }
  return 0;
}

bool EntityMapper::ReverseContains_Entity(Entity const* entity) const
{
  return ReverseContains_UID(Entity_UID(entity));
}

CharString EntityMapper::UID_ToCharString(unsigned long uid, bool old) const
{
  Entity const* const entity = UID_Entity(uid);
  return CharString::Sprintf("Entity %p (%s) - modified = %c", static_cast<void const*>(entity),
                             entity ? entity->Inquire_Description() : "",
                             Entity_Inquire_Modified(entity, old) ? 'T' : 'F');
}

// Order within each kind is kept: majors M1, M2 and minors a, b listed as M1, a, M2, b come out as
// a, b, M1, M2.
EntityList<Entity> EntityMapper::Inquire_OldEntities_MinorFirst() const
{
  EntityList<Entity> olds;
  Inquire_Entities(true, &olds);
  EntityList<Entity> ordered;
  EntityList<Entity> majors;
  for (int i = 0; i < olds.Size(); i++)
    (olds[i]->Is_Major() ? majors : ordered).Append(olds[i]);
  ordered += majors;
  return ordered;
}

// An error does not stop the walk: the remaining copies still get their events, and the last error
// is the one returned.
Error EntityMapper::Broadcast_CopyEvents(bool derived) const
{
  // The earlier setting is saved and put back, so a caller that was already ignoring copy events
  // still is afterwards.
  bool const ignoring = Inquire_IgnoreCopyEvents();
  Assign_IgnoreCopyEvents(true);
  Error result = Error::No_errors;
  EntityList<Entity> const olds = Inquire_OldEntities_MinorFirst();
  for (int i = 0; i < olds.Size(); i++)
  {
    Entity* const source = olds[i];
    Array<unsigned long> newUIDs;
    Map_UID(Entity_UID(source), &newUIDs);
    EntityList<Entity> const copies = UIDs_AsEntities(newUIDs, MAPPED_ENTITY_MESSAGE);
    for (int j = 0; j < copies.Size(); j++)
    {
      if (copies[j] == source)
        continue;
      Error const broadcast = CopyEvent(source, copies[j], derived).Broadcast();
      if (broadcast != Error::No_errors)
        result = broadcast;
    }
  }
  Assign_IgnoreCopyEvents(ignoring);
  return result;
}

Error EntityMapper::Replace_Entities() const
{
  if (!Inquire_Symmetric())
  {
    ErrorLogger::LogError("EntityMapper::Replace_Entities:  Cannot use asymmetric mapper!\n");
    return Error::Invalid_specification;
  }
  bool const ignoring = Inquire_IgnoreReplaceEvents();
  Assign_IgnoreReplaceEvents(true);
  Error result = Error::No_errors;
  EntityList<Entity> const olds = Inquire_OldEntities_MinorFirst();
  for (int i = 0; i < olds.Size(); i++)
  {
    Entity* const source = olds[i];
    Array<unsigned long> siblingUIDs, newUIDs;
    Map_UID_Full(Entity_UID(source), &siblingUIDs, &newUIDs);
    EntityList<Entity> const group = UIDs_AsEntities(
      siblingUIDs, "EntityMapper::Map_Entity_Full:  Unexpected old Entity %p (%s) - expecting %s!\n");
    EntityList<Entity> const news = UIDs_AsEntities(
      newUIDs, "EntityMapper::Map_Entity_Full:  Unexpected new Entity %p (%s) - expecting %s!\n");
    // Only the first old entity of a group goes on, so a group is handled once: when A and B share
    // a target and the group reads A, B, the turn of B is skipped.
    if (group.IsEmpty() || group[0] != source)
      continue;
    // A replace event takes one entity from each side. A 2-to-1 group is reported and then
    // replaced through its first old and first new entity; a 1-to-0 group is reported and skipped.
    if (group.Size() != 1 || news.Size() != 1)
    {
      Warn_Mapping(group.Size(), news.Size(), news.IsEmpty(), UIDMapping_ToCharString(Entity_UID(source)));
      if (news.IsEmpty())
        continue;
    }
    Entity* const replaced = group[0];
    Entity* const replacing = news[0];
    if (replaced == replacing)
      continue;
    Error const broadcast =
      ReplaceEvent(replaced, replacing, Entity_Inquire_Modified(replacing, false), nullptr)
        .Broadcast();
    if (broadcast != Error::No_errors)
      result = broadcast;
  }
  // The walk above starts from old entities and cannot meet a new one that has no old partner, so
  // these are looked up here. They get a 0-to-1 warning and no event.
  EntityList<Entity> news;
  Inquire_Entities(false, &news);
  for (int i = 0; i < news.Size(); i++)
  {
    unsigned long const uid = Entity_UID(news[i]);
    unsigned long const oldUID = ReverseMap_UID(uid);
    if (oldUID != 0 &&
        UID_AsEntity(oldUID,
                     "EntityMapper::ReverseMap_Entity:  Unexpected mapped Entity %p (%s) - expecting %s!\n"))
      continue;
    Warn_Mapping(0, 1, true, ReverseUIDMapping_ToCharString(uid));
  }
  Assign_IgnoreReplaceEvents(ignoring);
  return result;
}

} // namespace RQ
