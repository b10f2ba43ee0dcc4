// Entity: the root of every persistent object of the RQ library (geometry, topology,
// models, attributes, attribute registries, databases, groups, transforms). Each entity
// has:
//   - run-time class identity (it is an Object; class name "Entity", parent Object);
//   - a 64-bit mark word, changed only by atomic operations: bits 0 to 62 are the marker
//     bits that EntitySetMarker lends to entity sets and support scans (a set bit means
//     membership in the set holding that marker), bit 63 is the delete-pending flag;
//   - the chain of unshared attributes that hang on it, in order of attachment, linked
//     forwards through each attribute's own attribute pointer and backwards through the
//     attributes' back links (UnsharedAttribute), so that only the head lives here;
//   - a recursive mutex that guards that chain.
//
// Ownership and lifetime: entities are made on the heap by their classes' factories and
// leave only through Delete (or Delete_Multiple), never through the language's delete:
// deletion first lets every attribute react to a DeleteEvent. Delete refuses an entity
// that a strongly binding child still references (Strongly_bound, 2085); when an
// attribute's delete handler refuses, the entity stays alive with its delete-pending flag
// set. An entity without attributes is deleted at once, without any event.
//
// Major entities (Is_Major true) are those a user handles as wholes (geometry, models,
// groups, instances); attributes, topology below the model, databases and transforms are
// minor. Only major entities are attached to databases or copied on their own.
//
// Errors: operations return Error (No_errors, 0, on success) and log their messages
// through ErrorLogger.
//
// Threads: the attribute queries and Inquire_Bound hold the entity's mutex; attaching and
// detaching attributes take it too. The event broadcasts hold the broadcast gate (Event)
// instead and take the entity's mutex only to look at its chain and pin the attribute
// whose handler they call (Attribute::Pin), so that a handler never runs under an
// entity's mutex and never on an attribute that another thread has deleted. The mark word is never guarded by the mutex:
// sets and scans in several threads change different bits of it with atomic
// read-modify-writes, and membership tests are atomic loads.
#ifndef RQ_OBJECT_ENTITY_H
#define RQ_OBJECT_ENTITY_H

#include <atomic>
#include <cstdint>

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Mutex.h"
#include "rq/base/Object.h"
#include "rq/object/EntitySetMarker.h"

class EntityCopier;

namespace RQ
{

class Attribute;
class AttributeRegistry;
class ChangeEvent;
class CopyEvent;
class Database;
class DeleteEvent;
class EntityError;
class EntityMapper;
class EntitySupportScanner;
class EntityTransformer;
class IntervalVector3D;
class MergeEvent;
class MutualEntityReferenceAttribute;
class NativeFileReader;
class NativeFileWriter;
class ReplaceEvent;
class SplitEvent;
class TransformEvent;
class TransformMatrix;
class UIDMapper;
class UnsharedAttribute;
template<class T>
class EntityList;
template<class T>
class EntitySet;

class Entity : public Object
{
  RQ_DECLARE_CLASSID(Entity)

public:
  // The UID that stands for no entity in native files and mappers.
  static constexpr unsigned long UID_NULL = 0;

  // True while an attribute of the chain binds the entity (Inquire_Binding).
  virtual bool Inquire_Bound() const;
  // True: entities are major unless their class says otherwise.
  virtual bool Is_Major() const;
  // False; true for topology. Events on topology do not advance the event generation
  // (Event.h).
  virtual bool Is_Topology() const;
  // A number given to this entity when it was made (copies get their own) that no other
  // entity of the process has had: derived data names its inputs by it, since the address
  // of a deleted entity may be reused.
  std::uint64_t Inquire_Serial() const { return serial_; }
  // Copies go through the entity copier: Copy is EntityCopier::Copy with the flag as its
  // share flag and events, the copy or null. Transforms go through the entity transformer:
  // Apply_Transform is EntityTransformer::Apply_Transform of this entity, and
  // Apply_Transform_Multiple EntityTransformer::Apply_Transform_Multiple of the list.
  virtual Error Apply_Transform(TransformMatrix const& matrix);
  // The display name of the entity's kind, a constant text.
  virtual char const* Inquire_Description() const = 0;
  virtual Error Inquire_ExtentBox(IntervalVector3D& box) const = 0;
  // Pure, with a body that subclasses may call: empties the array (when one is given) and
  // returns 0.
  virtual Error Check_Integrity(int level, Array<EntityError>* errors) const = 0;
  virtual Entity* Copy(bool share) const;

  Error Delete();
  // Deletes the listed entities in an order that respects strongly binding children: an
  // entity whose children are all in the list goes after them, in a later pass. On return
  // the list holds the entities that are left: when a pass deletes nothing, those still
  // blocked, each logged with the child that blocks it, and Strongly_bound (2085).
  // Entities deleted meanwhile as a side effect are not tried again. Attributes do not
  // belong in the list: Delete removes an attribute at once.
  static Error Delete_Multiple(EntityList<Entity>* entities);
  // True when no strongly binding child references this entity (through a parent
  // reference, whose ChildReferenceAttribute sits on this entity); *child receives the
  // first such child, or null. Weakly binding children, binding and plain references do
  // not block deletion.
  bool Inquire_Deletable(Entity** child) const;

  // The database of a member (through its DatabaseReference); null for an entity in no
  // database and for an attribute.
  Database* Inquire_Database() const;
  // The database's Detach_Entity of this entity and its result; Database_missing (2087)
  // with a message when the entity is in no database.
  Error Detach_Database() const;

  // The attribute lookups, under the entity's mutex. A null registry means any registry.
  // With `count` given the list is not touched and the count receives the number of
  // matches; otherwise the list is replaced by the matches in chain order. A per-entity
  // reference of a shared attribute is reported as the shared attribute.
  Attribute* Inquire_FirstAttribute(AttributeRegistry const* registry) const;
  void Inquire_Attributes(AttributeRegistry const* registry, EntityList<Attribute>* list,
                          int* count) const;
  Attribute* InquireByClassID_FirstAttribute(ClassID classID) const;
  void InquireByClassID_Attributes(ClassID classID, EntityList<Attribute>* list,
                                   int* count) const;
  // Logs the entity's attributes (of the registry, or all) as information.
  void Print_Attributes(AttributeRegistry const* registry) const;

  // EntityCopier::Copy_Multiple with events.
  static Error Copy_Multiple(EntityList<Entity> const* entities, EntityList<Entity>* copies,
                             bool share, EntityMapper** mapper);
  static Error Apply_Transform_Multiple(EntityList<Entity>* entities,
                                        TransformMatrix const& matrix, EntityMapper** mapper);

  // Mark-word reads (atomic loads): any bit of `marker` set; the delete-pending flag.
  bool Inquire_Marked_(unsigned long long marker) const
  {
    return (markWord_.load() & marker) != 0;
  }
  bool Inquire_DeletePending() const
  {
    return Inquire_Marked_(EntitySetMarker::DELETEPENDING_MARKER);
  }

protected:
  // Mark word 0, no attribute, a fresh recursive mutex. The copy constructor does the
  // same and copies nothing: copies are made by each class's Internal_Copy.
  Entity();
  Entity(Entity const& other);
  // Copies nothing of the Entity part; logs an error when the classes differ.
  Entity& operator=(Entity const& other);
  // Logs an internal error when attributes are still attached (they are not detached).
  ~Entity() override;

  // Deletes the object; 0.
  virtual Error Internal_Delete();
  virtual Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) = 0;
  // A new entity of the same class with the same data and no attributes.
  virtual Entity* Internal_Copy() const = 0;
  virtual Error Scan_SupportEntities(EntitySupportScanner* scanner) const = 0;
  virtual Error Map_EntityReferences(UIDMapper const* mapper) = 0;
  virtual Error Update_PostNativeRead();
  // After a failed read, once every reference read is mapped and before anything read is
  // deleted: drops the links that would make deleting this entity walk into other
  // entities read (rings rebuilt from the file), so that the entities read can be deleted
  // one by one in any order. Nothing by default.
  virtual void Release_ReadLinks();
  virtual Error Write_Native(NativeFileWriter* writer) const = 0;

  // Default reactions to the events that the attributes of other entities relay here
  // (mutual references pass the events of the entity they reference on to the entity
  // that holds the reference):
  //   change: a change event of this entity, with the unhandled flag set, broadcast to
  //     this entity's own attributes; its result;
  //   transform, split: the change reaction of the same event;
  //   merge: the change reaction, then the delete reaction for the entity merged away;
  //     the delete reaction's result when non-zero, else the change reaction's;
  //   copy: 0;
  //   replace: 0 unless derived; a derived replacement is the change reaction to a change
  //     event (flag clear) of the new entity (of this entity when there is none);
  //   delete: refused: "INTERNAL ERROR:  Entity::Handle_DeleteEvent:  Parent Entity %p
  //     (%s) still referenced by child Entity %p (%s)!" and Strongly_bound (2085). An
  //     entity that can live on without the deleted one overrides it.
  virtual Error Handle_ChangeEvent(ChangeEvent const* event);
  virtual Error Handle_TransformEvent(TransformEvent const* event);
  virtual Error Handle_DeleteEvent(DeleteEvent const* event);
  virtual Error Handle_SplitEvent(SplitEvent const* event);
  virtual Error Handle_MergeEvent(MergeEvent const* event);
  virtual Error Handle_CopyEvent(CopyEvent const* event);
  virtual Error Handle_ReplaceEvent(ReplaceEvent const* event);

private:
  // The chain head (for an attribute: its link in its carrier's chain).
  UnsharedAttribute* Inquire_Attribute() const { return attribute_; }
  void Assign_Attribute(UnsharedAttribute* attribute) { attribute_ = attribute; }

  void Set_Marker_(unsigned long long marker) const { markWord_.fetch_or(marker); }
  void Unset_Marker_(unsigned long long marker) const { markWord_.fetch_and(~marker); }
  void Set_DeletePending() const { Set_Marker_(EntitySetMarker::DELETEPENDING_MARKER); }

  mutable std::atomic<unsigned long long> markWord_;
  std::uint64_t const serial_;
  UnsharedAttribute* attribute_;
  mutable Mutex mutex_;

  // The chain and mutex are the attributes' and the broadcasts' to use; marks are the
  // sets', scans' and broadcasts'. Mutual references call the handlers of the entity that
  // holds them.
  friend class Attribute;
  friend class UnsharedAttribute;
  friend class SharedAttribute;
  friend class Event;
  friend class ChangeEvent;
  friend class CopyEvent;
  friend class DeleteEvent;
  friend class MergeEvent;
  friend class SplitEvent;
  friend class TransformEvent;
  friend class ReplaceEvent;
  friend class MutualEntityReferenceAttribute;
  friend class EntitySupportScanner;
  friend class EntityTransformer;
  friend class UIDMapper;
  // The native writer writes records; the reader finishes the entities it has read.
  friend class NativeFileWriter;
  friend class NativeFileReader;
  friend class ::EntityCopier;
  template<class T>
  friend class EntitySet;
};

} // namespace RQ

#endif
