// DatabaseReference: the binding attribute that makes its carrier a member of a database.
// Class name "DatabaseReference", parent BindingAttribute; description "Database
// Reference". It comes from the database's own membership registry (one per entity) and
// holds the database and its links in the ring of its class node (AttsInClassID). Being
// binding, it owns the member: when it goes and nothing else binds the carrier, the carrier
// is deleted. The database creates and deletes its references (Database::Attach_Entity,
// Database::Detach_Entity); Entity::Inquire_Database finds a member's database through
// it.
//
// Events of the carrier keep the database up to date:
//   delete       the carrier leaves the database (Detach_Entity, which deletes this
//                reference); the result of the detach;
//   split        the new piece joins the database (Attach_Entity); its result;
//   merge        (the unshared default) the entity merged away leaves the database, the
//                surviving one stays;
//   copy         nothing: copies of members are not members;
//   replace      the two entities exchange their database memberships: an entity in no
//                database takes the place of the member; two members of different
//                databases trade places; members of the same database stay. On neither
//                entity: "INTERNAL ERROR:  DatabaseReference::Handle_ReplaceEvent:
//                Attribute %p (%s) not tied to Event!" followed by the event's line, and
//                Invalid_event (2098).
//
// Threads: as for every attribute (Attribute.h); the database itself is used by one
// thread at a time.
#ifndef RQ_OBJECT_DATABASEREFERENCE_H
#define RQ_OBJECT_DATABASEREFERENCE_H

#include "rq/object/BindingAttribute.h"

namespace RQ
{

class Database;

class DatabaseReference : public BindingAttribute
{
  RQ_DECLARE_CLASSID(DatabaseReference)

public:
  // Enters the registry's ring and attaches at the end of the entity's chain; no database
  // and no ring links yet (Database::Attach_Entity sets them).
  DatabaseReference(AttributeRegistry* registry, Entity* entity);
  // A reference still linked into its class ring (deleted other than by its database)
  // leaves the ring first, so the database never lists a member it no longer holds; then
  // the binding destruction.
  ~DatabaseReference() override;

  char const* Inquire_Description() const override;
  DatabaseReference* Copy(bool share) const override;

  Database* Inquire_Database() const { return database_; }
  void Assign_Database(Database* database) { database_ = database; }
  DatabaseReference* Inquire_Previous() const { return previous_; }
  void Assign_Previous(DatabaseReference* reference) { previous_ = reference; }
  DatabaseReference* Inquire_Next() const { return next_; }
  void Assign_Next(DatabaseReference* reference) { next_ = reference; }

protected:
  Error Handle_DeleteEvent(DeleteEvent const* event) override;
  Error Handle_SplitEvent(SplitEvent const* event) override;
  Error Handle_ReplaceEvent(ReplaceEvent const* event) override;

private:
  Database* database_;
  DatabaseReference* previous_;
  DatabaseReference* next_;
};

} // namespace RQ

#endif
