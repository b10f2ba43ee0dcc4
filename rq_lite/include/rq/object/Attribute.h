// Attribute: the abstract base of everything that hangs on entities (references, caches,
// dictionaries, database membership). An attribute is tied to two structures at once:
//   - its attribute registry, which owns the pool its memory comes from and keeps every
//     live attribute of the kind in a ring (circular, doubly linked, in order of creation;
//     a lone attribute links to itself both ways);
//   - the attribute chain of its carrier: an unshared attribute sits in its carrier's
//     chain (which runs through each attribute's own attribute pointer, so an attribute
//     never carries attributes itself); a shared attribute is represented in each
//     carrier's chain by a per-entity reference, and the lookups report the shared
//     attribute in place of the reference. The chain's back links live in the unshared
//     attributes (UnsharedAttribute).
//
// Memory: every attribute is created with `new (registry) Class(registry, ...)`. When the
// class's size equals the registry's slot size the memory is a slot of the registry's
// pool; otherwise "Attribute::operator new:  Unexpected size!" is logged as information
// and the ordinary heap is used. Deletion gives the memory back the same way, comparing
// the size of the class being deleted with the slot size of the registry the attribute
// names. A registry must outlive its attributes.
//
// Attributes are minor entities. Their unsupported entity operations (extent box,
// transform, copy, native write) log their message and return Invalid_entity (2088), or
// null for Internal_Copy.
//
// Locks: the registry's mutex guards the ring and count (construction, destruction), the
// carrier's entity mutex guards the chain (attach, detach, lookups through Entity), the
// pool's mutex its slots. They are taken one at a time and always in the order carrier,
// registry, pool (after the broadcast gate of Event while an event is delivered). The
// lookups below take no lock; Entity's query wrappers hold the carrier's mutex around
// them. The ring accessors are plain reads and writes.
//
// Pins: a broadcast calls a handler with the carrier's mutex released, so the attribute
// must outlive the call whatever other threads do. Pin checks, under the carrier's mutex,
// that the carrier still carries the attribute and counts a pin on it; Unpin drops the
// pin after the handler. Dispose, the one way unshared attributes are deleted
// (Entity::Delete, UnsharedAttribute::Destroy, AttributeRegistry::Clear and the handlers
// that delete their own attribute go through it), first takes the attribute off its carriers, so that no
// new pin can be taken, then waits until the pins of other threads are dropped, and only
// then deletes it. The pins of the deleting thread itself (a handler that deletes its own
// attribute, or one further down its own broadcast) are released at once: that thread's
// broadcast no longer looks at the attribute after the handler. Dispose therefore never
// runs while the thread holds an entity's mutex that a handler may need.
#ifndef RQ_OBJECT_ATTRIBUTE_H
#define RQ_OBJECT_ATTRIBUTE_H

#include <atomic>
#include <cstddef>

#include "rq/object/Entity.h"

namespace RQ
{

class Attribute : public Entity
{
  RQ_DECLARE_CLASSID(Attribute)

public:
  static void* operator new(std::size_t size, AttributeRegistry* registry);
  static void operator delete(void* memory, std::size_t size);

  // Takes the attribute out of its registry's ring.
  ~Attribute() override;

  Entity* Inquire_FirstOwner() const { return firstOwner_; }
  void Assign_FirstOwner(Entity* owner) { firstOwner_ = owner; }
  AttributeRegistry* Inquire_AttributeRegistry() const { return registry_; }
  void Assign_AttributeRegistry(AttributeRegistry* registry) { registry_ = registry; }
  Attribute* Inquire_PrevInRegistry() const { return prevInRegistry_; }
  void Assign_PrevInRegistry(Attribute* attribute) { prevInRegistry_ = attribute; }
  Attribute* Inquire_NextInRegistry() const { return nextInRegistry_; }
  void Assign_NextInRegistry(Attribute* attribute) { nextInRegistry_ = attribute; }

  // False: an attribute is never major.
  bool Is_Major() const override;
  // An empty box, an error message and Invalid_entity.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the array when one is given; 0.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Attribute* Copy(bool share) const override;

  // True for shared attributes; true when the attribute binds its carrier; true when the
  // native writer writes it right after its carrier.
  virtual bool Inquire_Shared() const;
  virtual bool Inquire_Binding() const;
  virtual bool Inquire_Writable() const;
  // True when the copy reaction touches nothing but the attribute itself (under locks of
  // its own), the source it reads and the copy it gives attributes to, and broadcasts
  // nothing: copies whose source carries only such attributes run beside one another
  // (Event.h). False by default. Asked under the carrier's mutex: takes no lock.
  virtual bool Inquire_CopyReactionLocal() const;
  virtual Entity* Inquire_FirstEntity() const = 0;
  virtual void Inquire_Entities(EntityList<Entity>* entities) const = 0;

  // True when attribute is on entity's chain (a shared attribute through its reference);
  // no list is made. The caller holds the entity's mutex.
  static bool Entity_Carries(Entity const* entity, Attribute const* attribute);

  // Deletes the attribute as described above (null: nothing).
  static void Dispose(Attribute* attribute);
  // A pin held by a broadcast, on its stack: the thread's pins are a chain of these,
  // innermost first (a chain of the stack's records, which outlives nothing).
  struct PinRecord
  {
    Attribute* attribute = nullptr;
    PinRecord* outer = nullptr;
  };
  // For the broadcasts: true, with a pin counted in the record, when the entity carries
  // the attribute (checked under the entity's mutex; the attribute is compared by address
  // and only looked at when carried); false and nothing counted otherwise. Each pin taken
  // is dropped with Unpin on the same thread, innermost first.
  static bool Pin(Entity const* entity, Attribute* attribute, PinRecord& record);
  // The entity's first attribute (of any registry), pinned in the record; null when it
  // has none.
  static Attribute* Pin_First(Entity const* entity, PinRecord& record);
  static void Unpin(PinRecord& record);
  // For the copy broadcast: the list made the entity's attributes, and whether all
  // their copy reactions are local, in one look under the entity's mutex.
  static bool Entity_Inquire_CopyAttributes(Entity const* entity, EntityList<Attribute>* list);

protected:
  // Links the attribute into the registry's ring (under the registry's mutex); it is not
  // attached to any entity yet.
  explicit Attribute(AttributeRegistry* registry);

  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  Error Write_Native(NativeFileWriter* writer) const override;
  // 0: a change concerns no attribute by default.
  Error Handle_ChangeEvent(ChangeEvent const* event) override;
  // The change reaction of the same event.
  Error Handle_TransformEvent(TransformEvent const* event) override;

  // The attribute that a chain element stands for.
  static Attribute* Represented(UnsharedAttribute* element);
  // Takes the attribute off every entity that carries it, under each one's mutex, before
  // Dispose deletes it; nothing by default.
  virtual void Leave_Carriers();

private:
  // The lookups on the chain that starts at `entity`'s attribute pointer. Passing an
  // attribute as the entity searches the rest of its carrier's chain after it.
  static Attribute* Entity_Inquire_FirstAttribute(Entity const* entity,
                                                  AttributeRegistry const* registry);
  static Attribute* Entity_InquireByClassID_FirstAttribute(Entity const* entity, ClassID classID);
  static void Entity_Inquire_Attributes(Entity const* entity, AttributeRegistry const* registry,
                                        EntityList<Attribute>* list, int* count);
  static void Entity_InquireByClassID_Attributes(Entity const* entity, ClassID classID,
                                                 EntityList<Attribute>* list, int* count);
  // The first element of the chain after `start` that belongs to the registry (any
  // element for a null registry), or that is in the class; null when none matches.
  static UnsharedAttribute* FindElement_InRegistry(Entity const* start,
                                                   AttributeRegistry const* registry);
  static UnsharedAttribute* FindElement_InClassID(Entity const* start, ClassID const& classID);

  Entity* firstOwner_;
  AttributeRegistry* registry_;
  Attribute* prevInRegistry_;
  Attribute* nextInRegistry_;
  // The pins that broadcasts hold on the attribute (see above).
  std::atomic<int> pins_{0};

  friend class Entity;
};

} // namespace RQ

#endif
