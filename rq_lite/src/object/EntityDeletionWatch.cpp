// The deletion watch of Delete_Multiple and its registry.
#include "EntityDeletionWatch.h"

#include "rq/object/AttributeRegistrySingleton.h"

namespace RQ
{

// Watch and Release fill and empty a Handle that belongs to the caller, and the destructor clears
// it, so that handle and watch point at each other until either side ends the link.
RQ_DEFINE_CLASSID(EntityDeletionWatch, UnsharedAttribute)

namespace
{

AttributeRegistrySingleton<EntityDeletionWatch, true> watchRegistry;

} // namespace

AttributeRegistry* EntityDeletionWatch::Singleton_AttributeRegistry()
{
  return watchRegistry.Value();
}

EntityDeletionWatch::EntityDeletionWatch(AttributeRegistry* registry, Entity* entity, Handle* handle)
  : UnsharedAttribute(registry, entity), handle_(handle)
{
}

EntityDeletionWatch::~EntityDeletionWatch()
{
  // Runs for Release and for any other deletion alike, so the handle must outlive the watch.
  handle_->entity = nullptr;
  handle_->watch = nullptr;
}

char const* EntityDeletionWatch::Inquire_Description() const
{
  return "Entity Deletion Watch";
}

void EntityDeletionWatch::Watch(Entity* entity, Handle* handle)
{
  handle->entity = entity;
  handle->watch = nullptr;
  if (!entity)
    return;
  AttributeRegistry* const registry = Singleton_AttributeRegistry();
  handle->watch = new (registry) EntityDeletionWatch(registry, entity, handle);
}

void EntityDeletionWatch::Release(Handle* handle)
{
  if (handle->watch)
    delete handle->watch;
  // Matters for a handle without a watch; otherwise the destructor has already cleared it.
  handle->entity = nullptr;
}

} // namespace RQ
