// DatabaseEvent: an entity was just added to a database or is about to be removed from
// it. Class name "DatabaseEvent", parent ChangeEvent. The event's entity is the database;
// it is broadcast to the database's own attributes as a change (ChangeEvent::Broadcast,
// Handle_ChangeEvent).
#ifndef RQ_OBJECT_DATABASEEVENT_H
#define RQ_OBJECT_DATABASEEVENT_H

#include "rq/object/ChangeEvent.h"

namespace RQ
{

class DatabaseEvent : public ChangeEvent
{
  RQ_DECLARE_CLASSID(DatabaseEvent)

public:
  // The database (an entity), the member concerned, and whether it was just added (true)
  // or is about to be removed (false).
  DatabaseEvent(Entity* database, Entity const* member, bool added)
    : ChangeEvent(database), member_(member), added_(added)
  {
  }

  Entity const* Inquire_MemberEntity() const { return member_; }
  bool Inquire_Added() const { return added_; }

  // "Event:\t%sDATABASE:  Database %p (%s) - Entity %p (%s) %s\n", ending in "was just
  // added" or "is about to be removed".
  CharString ToCharString() const override;

private:
  Entity const* member_;
  bool added_;
};

} // namespace RQ

#endif
