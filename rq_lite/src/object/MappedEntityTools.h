// MappedEntityTools: the entity a mapper's UID stands for, shared by the entity mapper's
// broadcasts and the copier's rewiring.
#ifndef RQ_OBJECT_MAPPEDENTITYTOOLS_H
#define RQ_OBJECT_MAPPEDENTITYTOOLS_H

#include "rq/base/CharString.h"
#include "rq/object/Entity.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/UIDMapper.h"

namespace RQ
{

// The text logged when a mapped UID is not an entity; `message` takes the object's
// address, its description and "Entity", in that order.
inline constexpr char const MAPPED_ENTITY_MESSAGE[] =
  "EntityMapper::Map_Entity:  Unexpected mapped Entity %p (%s) - expecting %s!\n";

// The entity a UID stands for, or null with `message` logged when the object there is not
// an entity. UID 0 is no entity and no message.
inline Entity* UID_AsEntity(unsigned long uid, char const* message)
{
  if (uid == 0)
    return nullptr;
  Object* const object = UIDMapper::UID_Entity(uid);
  Entity* const entity = Entity::Downcast(object);
  if (!entity)
    ErrorLogger::LogError(CharString::Sprintf(message, static_cast<void*>(object),
                                              object->Inquire_ClassID().Inquire_Description(),
                                              Entity::Static_ClassID().Inquire_Description()));
  return entity;
}

} // namespace RQ

#endif
