// EntityDeletionWatch: a private attribute that tells its holder when its entity has been
// deleted, also as a side effect of deleting another entity. Delete_Multiple hangs one on
// each listed entity: the holder's handle reads null as soon as the entity's delete event
// reaches the watch (which then deletes itself), and releasing a live handle deletes the
// watch and leaves the entity alone. Class name "EntityDeletionWatch", parent
// UnsharedAttribute; its registry is a process-wide singleton with multiple instantiation.
#ifndef RQ_SRC_OBJECT_ENTITYDELETIONWATCH_H
#define RQ_SRC_OBJECT_ENTITYDELETIONWATCH_H

#include "rq/object/UnsharedAttribute.h"

namespace RQ
{

class EntityDeletionWatch : public UnsharedAttribute
{
  RQ_DECLARE_CLASSID(EntityDeletionWatch)

public:
  // What the holder keeps: the entity while it lives, and its watch.
  struct Handle
  {
    Entity* entity = nullptr;
    EntityDeletionWatch* watch = nullptr;
  };

  // Sets the handle to the entity and hangs a watch on it (nothing for a null entity).
  static void Watch(Entity* entity, Handle* handle);
  // Deletes the watch of a live handle; the handle reads null afterwards.
  static void Release(Handle* handle);

  // Clears the handle.
  ~EntityDeletionWatch() override;
  char const* Inquire_Description() const override;

private:
  EntityDeletionWatch(AttributeRegistry* registry, Entity* entity, Handle* handle);
  static AttributeRegistry* Singleton_AttributeRegistry();

  Handle* handle_;
};

} // namespace RQ

#endif
