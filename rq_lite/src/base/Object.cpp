// The root class of the run-time class scheme.
#include "rq/base/Object.h"

namespace RQ
{

ClassID const& Object::Static_ClassID()
{
  static ClassID const id("Object");
  return id;
}

bool Object::Is_InClassID(ClassID const& id) const
{
  return id == Static_ClassID();
}

Object* Object::Downcast(Object* object)
{
  return ClassIDScheme::Downcast<Object>(object);
}

Object const* Object::Downcast(Object const* object)
{
  return ClassIDScheme::Downcast<Object>(object);
}

} // namespace RQ
