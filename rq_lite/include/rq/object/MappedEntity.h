// MappedEntity: what a mapper's UID stands for, taken as the class a caller expects.
//
// Mapped_As<T>(uid, reverse) is the object behind the UID as a T: null for UID 0 (no
// message), and null for an object of another class, with the error
// "EntityMapper::Map_Entity:  Unexpected mapped Entity %p (%s) - expecting %s!\n" logged
// (ReverseMap_Entity when the UID came from the reverse side): the object, its description
// (an entity's own, else its class's) and the description of T's class.
// Log_UnexpectedMapped logs that message for an object already in hand.
//
// Threads: the functions only read the object and log; the error logger serialises.
#ifndef RQ_OBJECT_MAPPEDENTITY_H
#define RQ_OBJECT_MAPPEDENTITY_H

#include "rq/base/ClassID.h"
#include "rq/base/Object.h"
#include "rq/object/UIDMapper.h"

namespace RQ
{

void Log_UnexpectedMapped(Object const* object, ClassID const& expected, bool reverse);

template<class T>
T* Mapped_As(unsigned long uid, bool reverse = false)
{
  if (uid == 0)
    return nullptr;
  Object* const object = UIDMapper::UID_Entity(uid);
  if (!object)
    return nullptr;
  T* const typed = T::Downcast(object);
  if (!typed)
    Log_UnexpectedMapped(object, T::Static_ClassID(), reverse);
  return typed;
}

} // namespace RQ

#endif
