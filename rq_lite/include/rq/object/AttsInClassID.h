// AttsInClassID: one node of a database's class tree. The tree follows the class
// hierarchy from Entity down; a node exists for every class that has (or had) members
// and for every class between it and Entity. A node keeps the ring of the database
// references whose carriers are exactly of its class (circular, doubly linked through
// the references, in order of attachment; a lone reference links to itself both ways)
// and its child nodes, one per direct subclass, in order of first use.
//
// Ownership: a node is a plain value; child nodes are held by value in an Array (copies
// of a node share the child array). The destructor releases the child array and leaves
// the rings alone: the references belong to the database's membership registry. A
// pointer to a child stays valid only until its parent's array grows again.
//
// Nothing here reports errors or takes a lock; the database that owns the tree is used by
// one thread at a time.
#ifndef RQ_OBJECT_ATTSINCLASSID_H
#define RQ_OBJECT_ATTSINCLASSID_H

#include "rq/base/Array.h"
#include "rq/base/ClassID.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class DatabaseReference;
class Entity;

class AttsInClassID
{
public:
  // A node of an undefined class (for the arrays), with no reference and no child.
  AttsInClassID() = default;
  explicit AttsInClassID(ClassID const& classID) : class_(classID) {}

  ClassID const& Inquire_ClassID() const { return class_; }
  DatabaseReference* Inquire_FirstReference() const { return first_; }
  Array<AttsInClassID> const& Inquire_Subclasses() const { return subclasses_; }

  // The child of the class, or null.
  AttsInClassID* Inquire_Subclass(ClassID const& classID);
  // The child of the class, appended empty when missing.
  AttsInClassID* Create_Subclass(ClassID const& classID);

  // Links the reference at the end of the ring (just before the first reference).
  void Link_Reference(DatabaseReference* reference);
  // Takes the reference out of the ring; its successor becomes first when it was first.
  // A reference in no ring (no links) is left alone.
  void Unlink_Reference(DatabaseReference* reference);
  // Empties every ring of the subtree and clears the references' links, leaving the
  // references themselves alone: done before the references are deleted wholesale.
  void Release_References();

  // With `count` given it receives the number of references of this node and all its
  // descendants and the list is not used. Otherwise the carriers are appended to the
  // list: this node's ring from its first reference, then each child's, depth first and
  // in child order (a class's own members in order of attachment before those of its
  // subclasses).
  void Inquire_Entities(EntityList<Entity>* list, int* count) const;

private:
  // The listing or count of the subtree, without resetting the count.
  void Walk(EntityList<Entity>* list, int* count) const;

  ClassID class_;
  DatabaseReference* first_ = nullptr;
  Array<AttsInClassID> subclasses_;
};

} // namespace RQ

#endif
