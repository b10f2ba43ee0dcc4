// EntityUIDMapper: numbers to entities, the entity texts, and the replacement of copied
// entities by their copies.
#include "rq/object/EntityUIDMapper.h"

#include "rq/object/Database.h"
#include "rq/object/EntityMapperAttribute.h"
#include "rq/object/EntityReference.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Group.h"

namespace RQ
{

// Keeps pairs of numbers and entities on top of UIDMapper, which stores an entity as an unsigned
// long; Entity_UID and UID_Entity convert between the two forms. Adding a pair also ties the
// entity to this mapper through an attribute, from which its generation and copied state are read.
// The replacement methods use that copied state: under each number they pick out the copied
// entities and let the remaining ones take over their database and group memberships.
EntityUIDMapper::EntityUIDMapper(bool multiValued) : UIDMapper(multiValued, false, true, false)
{
}

// The pairs go in through this class's own Add_Mapping, which ties the entities.
EntityUIDMapper::EntityUIDMapper(EntityUIDMapper const& other)
  : UIDMapper(other.Inquire_MultiValued(), other.Inquire_AllowUnmappedEntities(), true, false)
{
  // Done in the body because a virtual call made while the base is being constructed would not
  // reach this class's Add_Mapping.
  UIDMapper::operator=(other);
}

EntityUIDMapper& EntityUIDMapper::operator=(EntityUIDMapper const& other)
{
  if (this != &other)
    UIDMapper::operator=(other);
  return *this;
}

EntityUIDMapper::~EntityUIDMapper() = default;

// An entity value of 0 is passed on to the base but ties nothing. The generation flag ends up only
// in the association, as 1 or 0; the base is given false.
bool EntityUIDMapper::Add_Mapping(unsigned long uid, unsigned long entity, bool generation)
{
  if (entity != 0)
    Entity_Associate_UIDMapper(UID_Entity(entity), false, false, generation ? 1 : 0, false);
  return UIDMapper::Add_Mapping(uid, entity, false);
}

// Unless old is set, uid is the numeric form of an entity, not the number it is mapped under.
CharString EntityUIDMapper::UID_ToCharString(unsigned long uid, bool old) const
{
  if (old)
    return UIDMapper::UID_ToCharString(uid, old);
  Entity const* const entity = UID_Entity(uid);
  return CharString::Sprintf("Entity %p (%s) - gen = %d, copied = %c",
                             static_cast<void const*>(entity),
                             entity ? entity->Inquire_Description() : "",
                             Entity_Inquire_Generation(entity, false),
                             Entity_Inquire_Copied(entity, false) ? 'T' : 'F');
}

bool EntityUIDMapper::UID_Associate_Entity(unsigned long uid, Entity const* entity)
{
  return Add_Mapping(uid, Entity_UID(entity), false);
}

// Counts only the pairs that were accepted: three entities with one refused give 2. A null list
// gives 0.
int EntityUIDMapper::UID_Associate_Entities(unsigned long uid, EntityList<Entity> const* entities)
{
  int associated = 0;
  for (int i = 0; entities && i < entities->Size(); i++)
    if (UID_Associate_Entity(uid, (*entities)[i]))
      associated++;
  return associated;
}

// Removes one pair and does not itself touch the entity's attribute, unlike Remove_Entity.
bool EntityUIDMapper::UID_Unassociate_Entity(unsigned long uid, Entity const* entity)
{
  return Remove_Mapping(uid, Entity_UID(entity));
}

// Without an attribute the entity is not tied to this mapper, so the pairs are not searched.
int EntityUIDMapper::Remove_Entity(Entity const* entity)
{
  EntityMapperAttribute* const attribute = Entity_Inquire_Attribute(entity, false);
  if (!attribute)
    return 0;
  attribute->Delete();
  return ReverseRemove_UID(Entity_UID(entity));
}

void EntityUIDMapper::Report_Unexpected(char const* operation, Entity const* entity,
                                        ClassID const& expected) const
{
  ErrorLogger::LogError(CharString::Sprintf(
    "EntityUIDMapper::%s:  Unexpected mapped Entity %p (%s) - expecting %s!\n", operation,
    static_cast<void const*>(entity), entity ? entity->Inquire_Description() : "",
    expected.Inquire_Description()));
}

namespace
{

// The replaced entity's database membership passes to the replacements that are in no
// database. Leaving the database deletes the entity when nothing else binds it.
Error Pass_DatabaseMembership(EntityReference<Entity>& replaced,
                              EntityList<Entity> const* replacements)
{
  Error result;
  // Fetched before the detachment, which may delete the entity and with it the way to its
  // database.
  Database* const database = replaced.Get() ? replaced->Inquire_Database() : nullptr;
  if (!database)
    return result;
  result = database->Detach_Entity(replaced.Get());
  for (int i = 0; replacements && i < replacements->Size(); i++)
  {
    // The replacements are used without a null test, so the list must hold no null entity.
    Entity* const replacement = (*replacements)[i];
    if (replacement->Inquire_Database())
      continue;
    Error const attached = database->Attach_Entity(replacement);
    if (attached != Error::No_errors)
      result = attached;
  }
  return result;
}

// The replacements take the replaced entity's place in its groups; `entity` is the
// entity first named, for the message.
Error Pass_GroupMemberships(EntityReference<Entity>& replaced, Entity const* entity,
                            EntityList<Entity> const* replacements)
{
  Error result;
  if (!replaced.Get())
    return result;
  EntityList<Group> groups;
  // The groups are listed before the first detachment, since detaching changes the memberships
  // being read.
  Group::Entity_Inquire_Groups(replaced.Get(), &groups);
  for (int g = 0; g < groups.Size(); g++)
  {
    Group* const group = groups[g];
    Error const detached = group->Detach_Entity(replaced.Get());
    if (detached != Error::No_errors)
      result = detached;
    for (int i = 0; replacements && i < replacements->Size(); i++)
    {
      Entity* const replacement = (*replacements)[i];
      // A replacement that is already a member is left alone, so it does not enter the group
      // twice.
      if (group->Contains_Entity(replacement))
        continue;
      // Happens when a group replaces one of its own members. The case is logged and passed over,
      // but the returned error does not show it.
      if (replacement == group)
      {
        // Read through the reference, as the detachment above may have deleted the entity. The raw
        // pointer serves only as an address in the message.
        Entity const* const old = replaced.Get();
        ErrorLogger::LogError(CharString::Sprintf(
          "INTERNAL ERROR:  EntityUIDMapper::Replace_CopiedEntity:  Cannot make %s %p a member "
          "of itself, replacing %s %p!!\n",
          replacement->Inquire_Description(), static_cast<void*>(replacement),
          old ? old->Inquire_Description() : "unknown", static_cast<void const*>(entity)));
        continue;
      }
      Error const attached = group->Attach_Entity(replacement);
      if (attached != Error::No_errors)
        result = attached;
    }
  }
  return result;
}

} // namespace

// Null or empty replacements are allowed: the entity then only leaves its database and groups, and
// is deleted if nothing binds it.
Error EntityUIDMapper::Replace_CopiedEntity(Entity* entity, EntityList<Entity>* replacements) const
{
  if (!entity)
    return Error::No_errors;
  // The reference follows the entity through replace events and empties when it is
  // deleted meanwhile.
  EntityReference<Entity> replaced(entity);
  Error result = Pass_DatabaseMembership(replaced, replacements);
  Error const grouped = Pass_GroupMemberships(replaced, entity, replacements);
  if (grouped != Error::No_errors)
    result = grouped;
  // Either step above may already have deleted the entity, so the reference is tested first.
  if (replaced.Get() && !replaced->Inquire_Bound())
  {
    Entity* const dying = replaced.Get();
    // Released before the deletion, so that this reference is no longer on the entity when it
    // dies.
    replaced = nullptr;
    Error const deleted = dying->Delete();
    if (deleted != Error::No_errors)
      result = deleted;
  }
  return result;
}

// Suppose a number stands for A, X, B and Y, with A and B copied. A becomes the source and leaves
// the list, B is replaced by nothing and leaves too, and A is then replaced by X and Y. The
// replaced pointer must not be null.
Error EntityUIDMapper::Replace_CopiedEntity(unsigned long uid, bool* replaced) const
{
  *replaced = false;
  EntityList<Entity> entities;
  UID_Inquire_Entities(uid, &entities);
  int first = -1;
  for (int i = 0; i < entities.Size() && first < 0; i++)
    if (Entity_Inquire_Copied(entities[i], false))
      first = i;
  // No copied entity under this number: not an error, and replaced stays false.
  if (first < 0)
    return Error::No_errors;
  Entity* const source = entities[first];
  entities.Remove(first);
  Error remembered;
  EntityList<Entity> nothing;
  // The index advances only past entities that stay; after a removal the next one has moved into
  // the same place.
  for (int i = 0; i < entities.Size();)
  {
    if (!Entity_Inquire_Copied(entities[i], false))
    {
      i++;
      continue;
    }
    Entity* const other = entities[i];
    entities.Remove(i);
    Error const result = Replace_CopiedEntity(other, &nothing);
    if (result != Error::No_errors)
      remembered = result;
  }
  Error const result = Replace_CopiedEntity(source, &entities);
  *replaced = true;
  // An error from the source outranks those of the other copies. replaced is true even when an
  // error is returned.
  return result != Error::No_errors ? result : remembered;
}

// An error on one number does not stop the rest, and the last one is returned. The count rises
// once per number, so a number with two copied entities adds 1.
Error EntityUIDMapper::Replace_CopiedEntities(Array<unsigned long> uids) const
{
  Error result;
  int count = 0;
  for (int i = 0; i < uids.Size(); i++)
  {
    bool replaced = false;
    Error const one = Replace_CopiedEntity(uids[i], &replaced);
    if (replaced)
      count++;
    if (one != Error::No_errors)
      result = one;
  }
  if (count != 0)
    ErrorLogger::LogInfo(CharString::Sprintf(
      "++++++++++++ Replaced %d copied Entities ++++++++++++\n", count));
  return result;
}

} // namespace RQ
