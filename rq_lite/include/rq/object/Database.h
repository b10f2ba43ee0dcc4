// Database: the container in which a caller collects the major entities of one model, to
// summarise them, write them to a native file or copy them as a whole. It is itself a
// (minor) entity, class name "Database", parent Entity; description "Database".
//
// Membership: every member carries one DatabaseReference (DatabaseReference.h) from the
// database's own membership registry, linked into the ring of the class node of the
// member's exact class in a class tree (AttsInClassID.h) that follows the class hierarchy
// from Entity down. The reference binds: the database owns its members. An entity that
// leaves the database and that nothing else binds is deleted, and deleting the database
// deletes every member that nothing else binds. An entity is in at most one database.
// Because the reference is an attribute, the members' events keep the database up to
// date: a deleted member leaves it, the new piece of a split member joins it, a replaced
// member's place passes to its replacement.
//
// Listing (InquireByClassID_Entities) gives the members in the class or below it in tree
// order: class node by class node in pre-order, a class's own members in order of
// attachment before those of its subclasses, subclass nodes in the order they were made.
//
// Events: each attach and each detach that leaves the entity alive sends a DatabaseEvent
// (the database, the member, added or about to be removed) to the database's own
// attributes; the attach or detach answers the broadcast's result. Destroying the
// database sends none.
//
// Extent box: the union of the members' boxes. A member whose class has an extent point
// rule (Register_ExtentPoint) contributes the rule's point as a box of zero size instead
// of its own box: planes, which are unbounded, contribute the origin of their frame. The
// rule is registered by the class that needs it (the plane class registers its own when
// it is loaded), so the object model needs no knowledge of surfaces.
//
// Errors (messages through ErrorLogger at the error level):
//   attach of a member of a database   "Database::Attach_Entity:  Entity %p (%s) already
//                                      attached to %s Database (%p)!" ("this" or
//                                      "another"), Database_attached (2086);
//   attach of a minor entity           "Database::Attach_Entity:  Cannot attach minor
//                                      Entity %p (%s)!", Entity_not_major (2109);
//   detach of an attribute             "Database::Detach_Entity:  Cannot detach minor
//                                      Entity %p (%s)!", 2109;
//   detach of a non-member             "Database::Detach_Entity:  Entity %p (%s) not
//                                      attached to this Database!", Database_missing (2087);
//   class node missing on detach       "FATAL:  Database::Detach_Entity:  Database is
//                                      corrupt - cannot find AttsInClassID for %s!",
//                                      Invalid_entity (2088), the entity stays attached;
//   no member with an extent           no message, No_extents (2090), the box empty;
//   transform, native write            their messages and 2088 (a database is written by
//                                      writing its members); support scan 2088 without a
//                                      message; Internal_Copy logs and answers null.
// Operations over many members (Attach_Entities, Clear, Merge) go on after a failure and
// return the last error.
//
// Threads: a database has no lock of its own and is used by one thread at a time;
// creating and deleting references takes the registry's and the carrier's mutexes as
// every attribute does. The extent point rules are process-wide and guarded by a mutex.
#ifndef RQ_OBJECT_DATABASE_H
#define RQ_OBJECT_DATABASE_H

#include <memory>

#include "rq/base/CharString.h"
#include "rq/base/Vector3D.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class AttsInClassID;
class DatabaseReference;

class Database : public Entity
{
  RQ_DECLARE_CLASSID(Database)

public:
  // The point that a member of a class with an extent point rule contributes to the box.
  using ExtentPointFunction = Vector3D (*)(Entity const* member);

  // An empty class tree (a root node for Entity) and an empty membership registry.
  Database();
  // As the default constructor, then Copy_Entities of the other database; a failure
  // logs "INTERNAL ERROR:  Database::Database:  Failed to copy Entities!" and keeps what
  // was attached.
  Database(Database const& other);
  // Nothing for self-assignment; otherwise Clear, then Copy_Entities ("INTERNAL ERROR:
  // Database::operator=:  Failed to copy Entities!" on failure).
  Database& operator=(Database const& other);
  // Deletes the membership registry (which deletes every reference, and with it every
  // member that nothing else binds), then the class tree. No database event is sent.
  ~Database() override;

  char const* Inquire_Description() const override;
  // False: a database is a minor entity.
  bool Is_Major() const override;
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the array when one is given; 0.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  // The entity copy, which refuses a minor entity: null.
  Database* Copy(bool share) const override;

  // Makes the (major) entity a member and sends the added event.
  virtual Error Attach_Entity(Entity const* entity);
  // Takes the member out; it is deleted when nothing else binds it, and then no event is
  // sent; otherwise the removal event follows.
  virtual Error Detach_Entity(Entity const* entity);

  // Attach_Entity of each listed entity in list order; the last non-zero result, or 0.
  Error Attach_Entities(EntityList<Entity> const* entities);
  // Detaches every member in listing order; each one's removal event is sent while it
  // still exists, and it is deleted afterwards when nothing else binds it.
  Error Clear();
  // Moves every member of `other` here, in its listing order, then deletes `other`. The
  // deletion's result when not 0, else the last failure of the moves. Merging a database
  // into itself, or a null one, changes nothing and answers 0.
  Error Merge(Database* other);
  // Copies the members of `other` (with their support, nothing shared) and attaches the
  // copies, one per member in member order. The attach failure when there is one, else
  // the copy's result.
  Error Copy_Entities(Database const* other);

  // Replaces the list by the members in the class or below it, in tree order; with
  // `withSupport`, the major support entities of all members in the class or below it
  // that are not members follow. The support scan's failure, or 0.
  Error InquireByClassID_Entities(ClassID classID, EntityList<Entity>& list,
                                  bool withSupport) const;
  // InquireByClassID_Entities with T's class.
  template<class T>
  Error Inquire_Entities(EntityList<T>& list, bool withSupport) const
  {
    return InquireByClassID_Entities(T::Static_ClassID(),
                                     list.template Upcast_NonConst<Entity>(), withSupport);
  }

  // The number of members.
  int Size() const;
  bool IsEmpty() const;

  // The inventory of the members and their support entities, per class: a frame of 80
  // "=", the title "  Database Summary:", the members' summary tree, a "Support
  // Entities" section when the members stand on major entities outside the database, and
  // a "Total" line when there is anything to count.
  CharString Summary_ToCharString() const;
  // Logs the summary as one information message.
  void Print_Summary() const;

  // Members in the class (or below it) contribute the function's point to the extent
  // box in place of their own box. A second registration for the same class replaces the
  // first; a null function removes the rule.
  static void Register_ExtentPoint(ClassID const& classID, ExtentPointFunction point);

protected:
  // Deletes the object; 0.
  Error Internal_Delete() override;
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // 0: a database holds no reference to map.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  // The node of the class, with its missing ancestors made from the root down. The
  // pointer is valid until the parent's child array grows again.
  AttsInClassID* Create_AttsInClassID(ClassID const& classID);
  // The node of the class, or null; nothing is made.
  AttsInClassID* Inquire_AttsInClassID(ClassID const& classID) const;
  // The list is emptied, then filled with the members in the class or below it.
  void Inquire_Entities_(ClassID const& classID, EntityList<Entity>& list) const;
  // The list is emptied, then filled with the major support entities of all members
  // that are in the class or below it.
  Error Inquire_SupportEntities_(ClassID const& classID, EntityList<Entity>& list) const;

  // Takes a reference that is being deleted out of its class ring.
  void Unlink_Reference(DatabaseReference* reference);
  friend class DatabaseReference;

  std::unique_ptr<AttsInClassID> classTree_;
  AttributeRegistry* registry_;
};

} // namespace RQ

#endif
