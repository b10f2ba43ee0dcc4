// Typed reads of an imprint's pairing map (an EntityMapper from the target's entities to
// the tool's): the partner of an entity on either side as a T, a partner of another class
// logged and read as none. Shared by the mesh model trimmer and the mesh model operations.
// Internal to rq_mesh.
#ifndef RQ_SRC_MESH_MESHPAIRINGLOOKUP_H
#define RQ_SRC_MESH_MESHPAIRINGLOOKUP_H

#include "rq/base/CharString.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/MappedEntity.h"

namespace RQ
{

// The entity that `entity` maps to (forward: `entity` is an old entity of the map) or is
// mapped from (reverse), null when none.
inline Entity* Pairing_Partner(EntityMapper const* map, Entity const* entity, bool forward)
{
  unsigned long const uid = UIDMapper::Entity_UID(entity);
  return UIDMapper::UID_Entity(forward ? map->Map_UID(uid) : map->ReverseMap_UID(uid));
}

// The partner as a T; a partner of another class logs "EntityMapper::Map_Entity:
// Unexpected mapped Entity %p (%s) - expecting %s!\n" (ReverseMap_Entity for the reverse
// side) and reads as null.
template<class T>
T* Pairing_Partner_As(EntityMapper const* map, Entity const* entity, bool forward)
{
  unsigned long const uid = UIDMapper::Entity_UID(entity);
  return Mapped_As<T>(forward ? map->Map_UID(uid) : map->ReverseMap_UID(uid), !forward);
}

// True when the map holds at least one pair.
inline bool Pairing_Holds_Pairs(EntityMapper const* map)
{
  Array<unsigned long> olds;
  map->Inquire_UIDs(&olds);
  for (int i = 0; i < olds.Size(); i++)
  {
    Array<unsigned long> news;
    map->Map_UID(olds[i], &news);
    if (!news.IsEmpty())
      return true;
  }
  return false;
}

} // namespace RQ

#endif
