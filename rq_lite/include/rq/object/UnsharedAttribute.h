// UnsharedAttribute: an attribute carried by exactly one entity, in whose attribute chain
// it sits from its construction to its destruction (its first owner is the carrier), apart
// from the moment inside a transfer or a swap. Class name "UnsharedAttribute", parent
// Attribute; description "Unshared Attribute". It is the base of every attribute that
// hangs on one entity: dictionaries, caches, entity references, entity mappers and the
// binding attributes.
//
// Construction enters the registry's ring (Attribute) and then appends the attribute at
// the end of the carrier's chain, under the carrier's mutex, so a carrier lists its
// attributes in order of attachment. Destruction takes the attribute off its carrier's
// chain under the carrier's mutex ("INTERNAL ERROR:  UnsharedAttribute::Detach_Entity:
// Attribute not attached to entity!" when the chain does not hold it) before it leaves the
// registry's ring.
//
// The chain runs forwards through each element's attribute pointer and backwards through
// its back link: the element in front, and for the first element the last one. Attaching
// at the end and unlinking therefore take constant time however many attributes the
// carrier has; only the lookups walk the chain.
//
// Moving: Transfer_Entity moves the attribute to another entity (or to the end of its own
// entity's chain), Swap_Entities trades the carriers of two attributes. Moving never
// deletes an entity, even one it leaves unbound.
//
// Events (the default reactions; a reaction that rejects an event because the attribute
// sits on neither entity it names logs, as an error, its message followed by the event's
// own line and returns Invalid_event, 2098):
//   delete     the attribute deletes itself; 0;
//   change, transform, split   0 (a split leaves the attribute on the entity that was
//              split; the new piece gets nothing);
//   copy, replace              0: the copy or the new entity gets nothing;
//   merge      on the surviving entity, the change reaction; on the entity merged away,
//              the delete reaction for that entity (the attribute deletes itself).
// Subclasses whose attributes follow their entity through merges and replacements call
// Handle_MergeEvent_Transfer and Handle_ReplaceEvent_Swap from their own handlers.
//
// Threads: each chain change holds the mutex of the entity whose chain it changes;
// transfers and swaps hold one entity's mutex at a time, never two. The chain lookups take
// no lock: callers hold the entity's mutex. The base constructor links the attribute
// before a subclass's constructor has run, and the base destructor unlinks it after the
// subclasses' destructors: an attribute on an entity that other threads may look at is
// made with Create, which holds the carrier's mutex over the whole construction, and
// deleted with Destroy, which takes it off the chain first. No other thread then meets
// an attribute half made or half destroyed.
#ifndef RQ_OBJECT_UNSHAREDATTRIBUTE_H
#define RQ_OBJECT_UNSHAREDATTRIBUTE_H

#include <utility>

#include "rq/base/MutexLocker.h"
#include "rq/object/Attribute.h"

namespace RQ
{

class Event;

class UnsharedAttribute : public Attribute
{
  RQ_DECLARE_CLASSID(UnsharedAttribute)

public:
  // Enters the registry's ring, then attaches to the entity.
  UnsharedAttribute(AttributeRegistry* registry, Entity* entity);
  ~UnsharedAttribute() override;

  // `new (registry) A(registry, carrier, args...)` under the carrier's mutex: the
  // attribute is whole before another thread can reach it through the chain. The
  // constructor must take no other entity's mutex (the carrier's comes first).
  template<class A, class... Args>
  static A* Create(AttributeRegistry* registry, Entity* carrier, Args&&... args)
  {
    MutexLocker lock(&carrier->mutex_);
    return new (registry) A(registry, carrier, std::forward<Args>(args)...);
  }
  // The lazy attributes' one way in: under the carrier's mutex, the carrier's first
  // attribute of the registry when it has one (null when that one is not an A), else
  // Create's new attribute. Two threads asking at once get the same attribute, made once.
  template<class A, class... Args>
  static A* Find_OrCreate(AttributeRegistry* registry, Entity* carrier, Args&&... args)
  {
    MutexLocker lock(&carrier->mutex_);
    if (Attribute* const existing = carrier->Inquire_FirstAttribute(registry))
      return A::Downcast(existing);
    return new (registry) A(registry, carrier, std::forward<Args>(args)...);
  }
  // Deletes the attribute after taking it off its carrier's chain under the carrier's
  // mutex, once no other thread's broadcast is calling it (Attribute::Dispose). The
  // destructors still know the carrier (a binding attribute deletes a carrier that it
  // leaves unbound) and run without any entity's mutex. Null: nothing.
  static void Destroy(UnsharedAttribute* attribute);

  char const* Inquire_Description() const override;
  UnsharedAttribute* Copy(bool share) const override;

  // The chain that starts at `entity`'s attribute pointer, without locking. With no
  // registry: its first element. Otherwise the first element of the registry, or a
  // per-entity reference whose shared attribute belongs to it. `previous` (may be null)
  // receives the link before the match: `entity` itself or the element in front. Passing
  // an attribute as the entity searches the rest of its carrier's chain behind it. Null
  // when nothing matches or the entity is null.
  static UnsharedAttribute* Entity_Find_UnsharedInRegistry(Entity const* entity,
                                                           AttributeRegistry const* registry,
                                                           Entity** previous);
  // The same search by class: the first element in the class, or a per-entity reference
  // whose shared attribute is in it.
  static UnsharedAttribute* Entity_Find_UnsharedInClassID(Entity const* entity,
                                                          ClassID const& classID,
                                                          Entity** previous);

  // Makes the entity the carrier and appends the attribute at the end of its chain; 0.
  // The attribute must be detached.
  Error Attach_Entity(Entity* entity);
  // Takes the attribute off the entity's chain and clears its carrier; 0. When the chain
  // does not hold it: the message above, Invalid_entity (2088) and nothing changed.
  Error Detach_Entity(Entity* entity);
  // Detaches from the carrier as Detach_Entity does, then attaches to the entity (onto
  // the carrier itself: to the end of its chain). The attach result when non-zero, else
  // the detach result; the attribute ends on the entity even when the detach failed. The
  // attribute must be attached.
  Error Transfer_Entity(Entity* entity);
  // With E1 this attribute's carrier and E2 the other's: detaches this from E1, the other
  // from E2, then attaches this to E2 and the other to E1. The first non-zero of: the
  // other's attach, this one's attach, the other's detach, this one's detach.
  Error Swap_Entities(UnsharedAttribute* other);

  // The back link: the element in front in the carrier's chain, the chain's last element
  // for its first one (itself when it is alone), null while detached. Read under the
  // carrier's mutex.
  UnsharedAttribute* Inquire_PreviousInChain() const { return previousInChain_; }

  // True: the copy reaction below does nothing. A kind with a copy reaction of its own
  // says again whether that one is local.
  bool Inquire_CopyReactionLocal() const override;

  // The carrier (null while detached).
  Entity* Inquire_FirstEntity() const override;
  // Empties the list and appends the carrier (also when it is null).
  void Inquire_Entities(EntityList<Entity>* entities) const override;

protected:
  // Takes the attribute off its carrier's chain (Destroy's first step).
  void Leave_Carriers() override;
  Error Handle_DeleteEvent(DeleteEvent const* event) override;
  Error Handle_SplitEvent(SplitEvent const* event) override;
  Error Handle_MergeEvent(MergeEvent const* event) override;
  Error Handle_CopyEvent(CopyEvent const* event) override;
  Error Handle_ReplaceEvent(ReplaceEvent const* event) override;

  // Merge reaction of attributes that follow their entity: on the surviving entity, the
  // change reaction; on the entity merged away, a transfer to the surviving entity when
  // the registry allows several attributes per entity or the survivor has none of it,
  // else the delete reaction for the entity merged away; on neither, rejected
  // ("UnsharedAttribute::Handle_MergeEvent_Transfer").
  Error Handle_MergeEvent_Transfer(MergeEvent const* event);
  // Replace reaction of attributes that follow their entity: the attributes of the old
  // and the new entity trade places. On the old entity: 0 when the registry allows one
  // attribute per entity and the new entity has one (that one's handler swaps), else a
  // transfer to the new entity. On the new entity: with one per entity and an attribute X
  // of the registry on the old entity, a swap with X, else a transfer to the old entity.
  // On neither, rejected ("UnsharedAttribute::Handle_ReplaceEvent").
  Error Handle_ReplaceEvent_Swap(ReplaceEvent const* event);
  // The replace reaction of the entity references: on the old entity a transfer to the
  // new one, on the new entity a transfer to the old one; on neither, rejected with
  // "INTERNAL ERROR:  <className>::Handle_ReplaceEvent:  Attribute %p (%s) not tied to
  // Event!". The transfer's result otherwise.
  Error Follow_ReplaceEvent(ReplaceEvent const* event, char const* className);

  // Logs "INTERNAL ERROR:  <where>:  Attribute %p (%s) not tied to Event!\n" followed by
  // the event's line as one error; Invalid_event (2098).
  Error Reject_Event(char const* where, Event const* event) const;

  // Unlinks the attribute from the chain of `entity` under its mutex and clears its
  // carrier; false when the chain does not hold it (logged, nothing changed).
  bool Unlink(Entity* entity);
  // After a failed unlink: forgets the carrier and the chain link (no chain holds the
  // attribute).
  void Forget_Carrier();
  // The destructors' unlinking: takes the attribute off the carrier's chain, or only
  // forgets the carrier when Destroy has taken it off already (its own delete-pending
  // flag, which an attribute does not otherwise use, says so).
  void Leave_Carrier(Entity* carrier);

private:
  // True when the attribute sits in the chain of `entity`: it is the chain's first
  // element, or its carrier is the entity and its back link leads to an element of the
  // entity whose forward link is this attribute. Constant time; under the entity's mutex.
  bool In_ChainOf(Entity const* entity) const;

  UnsharedAttribute* previousInChain_ = nullptr;
};

} // namespace RQ

#endif
