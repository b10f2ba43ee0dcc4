// DatabaseReference: the membership attribute's reactions to its carrier's delete, split
// and replace events.
#include "rq/object/DatabaseReference.h"

#include "rq/object/BindingEntityReference.h"
#include "rq/object/Database.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/SplitEvent.h"

namespace RQ
{

RQ_DEFINE_CLASSID(DatabaseReference, BindingAttribute)

namespace
{

// The attach result when not 0, else the detach result.
Error AttachFirst(Error detached, Error attached)
{
  return attached != Error::No_errors ? attached : detached;
}

} // namespace

DatabaseReference::DatabaseReference(AttributeRegistry* registry, Entity* entity)
  : BindingAttribute(registry, entity), database_(nullptr), previous_(nullptr), next_(nullptr)
{
}

DatabaseReference::~DatabaseReference()
{
  if (database_ && next_)
    database_->Unlink_Reference(this);
}

char const* DatabaseReference::Inquire_Description() const
{
  return "Database Reference";
}

DatabaseReference* DatabaseReference::Copy(bool share) const
{
  return static_cast<DatabaseReference*>(Entity::Copy(share));
}

Error DatabaseReference::Handle_DeleteEvent(DeleteEvent const* event)
{
  // A reference not linked into a database yet has nothing to update.
  if (!database_)
    return UnsharedAttribute::Handle_DeleteEvent(event);
  // Detaching deletes this reference, as the broadcast requires; the carrier, being
  // deleted, is not deleted a second time.
  return database_->Detach_Entity(event->Inquire_Entity());
}

Error DatabaseReference::Handle_SplitEvent(SplitEvent const* event)
{
  if (!database_)
    return Error::No_errors;
  return database_->Attach_Entity(event->Inquire_NewEntity());
}

Error DatabaseReference::Handle_ReplaceEvent(ReplaceEvent const* event)
{
  Entity* const carrier = Inquire_FirstOwner();
  Entity* const oldEntity = event->Inquire_Entity();
  Entity* const newEntity = event->Inquire_NewEntity();
  // Detaching deletes this reference: the database is taken first.
  Database* const database = database_;
  if (!carrier || (carrier != oldEntity && carrier != newEntity) || !database)
    return Reject_Event("DatabaseReference::Handle_ReplaceEvent", event);

  if (carrier == oldEntity)
  {
    // A new entity in a database leaves the exchange to that database's reference.
    if (newEntity->Inquire_Database())
      return Error::No_errors;
    Error const detached = database->Detach_Entity(oldEntity);
    return AttachFirst(detached, database->Attach_Entity(newEntity));
  }

  Database* const other = oldEntity->Inquire_Database();
  if (!other)
  {
    Error const detached = database->Detach_Entity(newEntity);
    return AttachFirst(detached, database->Attach_Entity(oldEntity));
  }
  if (other == database)
    return Error::No_errors;
  // Two databases trade members; the handles keep both entities alive between their
  // detach and their attach.
  Error result;
  {
    BindingEntityReference<Entity> keepOld(oldEntity);
    BindingEntityReference<Entity> keepNew(newEntity);
    Error const steps[] = {other->Detach_Entity(oldEntity), database->Detach_Entity(newEntity),
                           database->Attach_Entity(oldEntity), other->Attach_Entity(newEntity)};
    for (Error const step : steps)
      if (step != Error::No_errors)
        result = step;
    keepNew = nullptr;
    keepOld = nullptr;
  }
  return result;
}

} // namespace RQ
