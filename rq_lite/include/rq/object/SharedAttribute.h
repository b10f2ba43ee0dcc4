// SharedAttribute: one attribute carried by several entities at once. It sits in no
// entity's chain: each carrier holds a SharedAttributeRef in its own chain that points
// to it, and the shared attribute keeps its references in a ring (circular, doubly
// linked, in attachment order; its first reference is the start, new ones go at the
// end). The entity lookups report the shared attribute wherever one of its references
// stands, so broadcasts tell the shared attribute itself, once per entity concerned, and
// its reactions decide which entities go on carrying it. Class name "SharedAttribute",
// parent Attribute; abstract (concrete kinds give the description and their own
// registry). An entity carries at most one reference to a given shared attribute, and,
// when the registry allows one attribute per entity, at most one shared attribute of it.
//
// Attaching twice, or a second attribute of a one-per-entity registry:
// "SharedAttribute::Attach_Entity:  Attribute already attached" (or "Multiple
// instantiation not allowed") with the entity and attributes, and Attribute_exists
// (2083); nothing changes. Detaching from an entity that does not carry it:
// "SharedAttribute::Detach_Entity:  Attribute not attached to entity!" and
// Invalid_entity (2088).
//
// Reactions (a rejected event, one naming neither entity, logs "INTERNAL ERROR:
// SharedAttribute::Handle_MergeEvent (Handle_ReplaceEvent):  Attribute %p (%s) not tied
// to Event!" with the event's line and returns Invalid_event, 2098):
//   delete: leaves the deleted entity and lives on;
//   split: the new piece carries it too;
//   copy: the copy carries it too; a derived copy that carries another attribute of a
//     one-per-entity registry gives that one up first;
//   merge: a second entity's reference moves to the surviving entity, or goes when the
//     survivor carries it (or one of a one-per-entity registry) already;
//   replace: the reference moves from the one entity to the other, trading places with
//     the other entity's attribute of a one-per-entity registry.
// A shared attribute lives until it is deleted itself, also when no entity carries it;
// deleting it removes its references from every carrier.
//
// SharedAttributeRef: the per-entity reference, an unshared attribute outside the RQ
// namespace; class name "SharedAttributeRef", parent UnsharedAttribute; description
// "Shared Attribute Ref"; written to native files (Inquire_Writable) right after its
// carrier when its shared attribute is written in the same file. All references
// live in the process-wide registry SharedAttributeRefRegistry (several per entity).
// While a file is read a reference holds its shared attribute's UID;
// Map_EntityReferences then links it into that attribute's ring, or, as the UID mapper
// does for references ("UIDMapper::Map_Entity:  Unexpected class for mapped Entity %p
// (%s) - expecting SharedAttribute!", "UIDMapper::Map_Entity:  Mapping UID %llu to
// NULL!"), leaves it without one and records the failure in the mapper.
//
// Threads: attach and detach hold the mutex of the entity concerned. The ring has no lock
// of its own: attaching and detaching one shared attribute on different entities must
// not run concurrently.
#ifndef RQ_OBJECT_SHAREDATTRIBUTE_H
#define RQ_OBJECT_SHAREDATTRIBUTE_H

#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/UnsharedAttribute.h"

class SharedAttributeRef;

namespace RQ
{

class NativeFileReader;

class SharedAttribute : public Attribute
{
  RQ_DECLARE_CLASSID(SharedAttribute)

public:
  // Detaches from every carrier first ("INTERNAL ERROR:  SharedAttribute::
  // ~SharedAttribute:  Links to owning Entities broken!" when a detach fails).
  ~SharedAttribute() override;

  SharedAttribute* Copy(bool share) const override;

  // Makes the entity carry this attribute: a new reference at the end of its chain and
  // of the ring; 0, or the refusals above.
  virtual Error Attach_Entity(Entity* entity);
  // Takes the entity's reference out of the ring and deletes it; 0, or the refusal above.
  virtual Error Detach_Entity(Entity* entity);
  // Detach from the one, attach to the other: the attach result when non-zero, else the
  // detach result.
  Error Transfer_Entity(Entity* from, Entity* to);
  // This one leaves the first entity and the other the second; then this one goes to the
  // second and the other to the first. The first non-zero of: the other's attach, this
  // one's attach, the other's detach, this one's detach.
  Error Swap_Entities(SharedAttribute* other, Entity* first, Entity* second);
  bool Inquire_AttachedToEntity(Entity const* entity) const;

  bool Inquire_Shared() const override;
  // The carrier of the first reference (null when none carries it); all carriers in
  // ring order.
  Entity* Inquire_FirstEntity() const override;
  void Inquire_Entities(EntityList<Entity>* entities) const override;

protected:
  // Attaches to the entity when one is given; a refused attach logs
  // "SharedAttribute::SharedAttribute:  Multiple instantiation not allowed!" and leaves
  // the attribute carried by no entity. (The attach message, logged before the kind is
  // constructed, names the attribute "SharedAttribute".)
  SharedAttribute(AttributeRegistry* registry, Entity* entity);

  // Nothing to transform; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Error Handle_DeleteEvent(DeleteEvent const* event) override;
  Error Handle_SplitEvent(SplitEvent const* event) override;
  Error Handle_MergeEvent(MergeEvent const* event) override;
  Error Handle_CopyEvent(CopyEvent const* event) override;
  Error Handle_ReplaceEvent(ReplaceEvent const* event) override;

private:
  // Attach_Entity; `constructing` while the base constructor runs.
  Error Attach(Entity* entity, bool constructing);
  ::SharedAttributeRef* Inquire_FirstRef() const;
  // The entity's reference to this attribute (exact class SharedAttributeRef), or null;
  // the caller holds the entity's mutex.
  ::SharedAttributeRef* Find_Ref(Entity const* entity) const;
  // Puts the reference at the end of the ring; takes it out.
  void Link(::SharedAttributeRef* ref);
  void Unlink(::SharedAttributeRef* ref);
  // True when one attribute per entity is allowed and the entity has one of the registry.
  bool Single_AndCarried(Entity const* entity) const;
  Error Reject(char const* where, Event const* event) const;

  friend class ::SharedAttributeRef;
};

} // namespace RQ

class SharedAttributeRef : public RQ::UnsharedAttribute
{
  RQ_DECLARE_CLASSID(SharedAttributeRef)

public:
  // Attaches to the entity; the shared attribute and the ring links are its creator's.
  SharedAttributeRef(RQ::AttributeRegistry* registry, RQ::Entity* entity);
  // A reference still in a ring leaves it first.
  ~SharedAttributeRef() override;

  static RQ::AttributeRegistry* Singleton_AttributeRegistry();

  char const* Inquire_Description() const override;
  SharedAttributeRef* Copy(bool share) const override;
  bool Inquire_Writable() const override;

  // The shared attribute (null while the reference holds a UID, or after a failed map).
  RQ::SharedAttribute* Inquire_SharedAtt() const { return shared_; }
  // The UID read in place of the shared attribute, until Map_EntityReferences.
  unsigned long Inquire_SharedAttUID() const { return uid_; }
  void Assign_SharedAttUID(unsigned long uid) { uid_ = uid; }

  // The attribute reader of "SharedAttributeRef" records: a new reference of the registry
  // (null: the singleton) on the entity, holding the shared attribute's UID; the reference
  // in *out once the UID is read. A failed read leaves the reference on the entity, with
  // no shared attribute, and *out null. Without an entity nothing is made:
  // "SharedAttributeRef::Read_Native:  No Entity to carry the attribute!" and
  // Parsing_error (2091).
  static RQ::Error Read_Native(RQ::NativeFileReader const* reader, RQ::AttributeRegistry* registry,
                               RQ::Entity* entity, RQ::Attribute** out);

protected:
  // The entity header "SharedAttributeRef" when the class is exactly this one (a subclass
  // writes its own first), then the UID of the shared attribute in the writer.
  RQ::Error Write_Native(RQ::NativeFileWriter* writer) const override;
  // Resolves the UID held (see the header comment); 0.
  RQ::Error Map_EntityReferences(RQ::UIDMapper const* mapper) override;

private:
  RQ::SharedAttribute* shared_ = nullptr;
  unsigned long uid_ = 0;
  SharedAttributeRef* previous_ = nullptr;
  SharedAttributeRef* next_ = nullptr;

  friend class RQ::SharedAttribute;
};

// The registry of every SharedAttributeRef.
extern RQ::AttributeRegistrySingleton<SharedAttributeRef, true> SharedAttributeRefRegistry;

#endif
