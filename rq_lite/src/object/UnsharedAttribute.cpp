// UnsharedAttribute: attachment to the end of the carrier's chain, detachment from it
// (also at destruction), and the delete and copy reactions.
#include "rq/object/UnsharedAttribute.h"

#include "rq/base/MutexLocker.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

RQ_DEFINE_CLASSID(UnsharedAttribute, Attribute)

UnsharedAttribute::UnsharedAttribute(AttributeRegistry* registry, Entity* entity)
  : Attribute(registry)
{
  Attach_Entity(entity);
}

UnsharedAttribute::~UnsharedAttribute()
{
  if (Entity* const carrier = Inquire_FirstOwner())
    Unlink(carrier);
}

char const* UnsharedAttribute::Inquire_Description() const
{
  return "Unshared Attribute";
}

UnsharedAttribute* UnsharedAttribute::Copy(bool share) const
{
  return static_cast<UnsharedAttribute*>(Entity::Copy(share));
}

Error UnsharedAttribute::Attach_Entity(Entity* entity)
{
  MutexLocker lock(&entity->mutex_);
  Assign_FirstOwner(entity);
  Entity* last = entity;
  while (last->attribute_)
    last = last->attribute_;
  last->attribute_ = this;
  return Error::No_errors;
}

Error UnsharedAttribute::Detach_Entity(Entity* entity)
{
  return Unlink(entity) ? Error::No_errors : Error::Invalid_entity;
}

bool UnsharedAttribute::Unlink(Entity* entity)
{
  MutexLocker lock(&entity->mutex_);
  for (Entity* previous = entity; previous->attribute_; previous = previous->attribute_)
  {
    if (previous->attribute_ != this)
      continue;
    previous->attribute_ = attribute_;
    attribute_ = nullptr;
    Assign_FirstOwner(nullptr);
    return true;
  }
  ErrorLogger::LogError(
    "INTERNAL ERROR:  UnsharedAttribute::Detach_Entity:  Attribute not attached to entity!\n");
  return false;
}

Entity* UnsharedAttribute::Inquire_FirstEntity() const
{
  return Inquire_FirstOwner();
}

void UnsharedAttribute::Inquire_Entities(EntityList<Entity>* entities) const
{
  entities->Clear();
  entities->Append(Inquire_FirstOwner());
}

Error UnsharedAttribute::Handle_DeleteEvent(DeleteEvent const*)
{
  delete this;
  return Error::No_errors;
}

Error UnsharedAttribute::Handle_CopyEvent(CopyEvent const*)
{
  return Error::No_errors;
}

} // namespace RQ
