// EntityReferenceBase<Data, AttributeClass, T>: the handle through which an entity refers
// to another entity (of class T) that it does not own outright. The handle is its own
// reference record (Data: EntityReferenceData, or MutualEntityReferenceData for the
// mutual kinds) and places an observer of AttributeClass on its target; the target's
// events reach the observer, which keeps the handle true (it empties the handle when the
// target is deleted, moves with the target's replacement, and for the binding kinds keeps
// the target alive). The named handles are EntityReference, BindingEntityReference,
// ParentReference, WeaklyBindingParentReference and PrivateSupportEntityReference.
//
// Reading the handle gives the observer's carrier, or null when the handle is empty.
// Assigning a target:
//   - the current target: nothing;
//   - an empty handle: Add_Observer places a new observer (from AttributeClass's registry
//     singleton) on the target;
//   - another target: the observer moves there (UnsharedAttribute::Transfer_Entity), which
//     never deletes the entity left behind;
//   - null: the observer is deleted, which for the binding kinds deletes the old target
//     when nothing else binds it. An observer missing from its carrier's chain is logged
//     with "INTERNAL ERROR - Transfer_Observer - Cannot find observer!" first.
// Copying a handle: the copy starts empty and gets an observer of its own on the same
// target. Destroying a handle deletes its observer, as assigning null does.
//
// Threads: a handle is used by one thread at a time; creating and destroying observers
// takes the target's, the registry's and the pool's mutexes one at a time.
#ifndef RQ_OBJECT_ENTITYREFERENCEBASE_H
#define RQ_OBJECT_ENTITYREFERENCEBASE_H

#include "rq/base/CharString.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/Event.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQ
{

template<class Data, class AttributeClass, class T>
class EntityReferenceBase : public Data
{
public:
  EntityReferenceBase() = default;
  explicit EntityReferenceBase(T* target) { Add_Observer(target); }
  EntityReferenceBase(EntityReferenceBase const& other) : Data() { Add_Observer(other.Get()); }
  EntityReferenceBase& operator=(EntityReferenceBase const& other) { return *this = other.Get(); }
  ~EntityReferenceBase() { UnsharedAttribute::Destroy(Inquire_Observer()); }

  EntityReferenceBase& operator=(T* target)
  {
    AttributeClass* const observer = Inquire_Observer();
    Entity* const current = observer ? observer->Inquire_FirstEntity() : nullptr;
    if (current == target)
      return *this;
    if (!current)
    {
      // An observer left on no entity is of no more use.
      UnsharedAttribute::Destroy(observer);
      Add_Observer(target);
    }
    else if (target)
      observer->Transfer_Entity(target);
    else
    {
      if (!Event::Entity_Inquire_ReferencesAttributePtr(current, observer))
        ErrorLogger::LogError("INTERNAL ERROR - Transfer_Observer - Cannot find observer!\n");
      UnsharedAttribute::Destroy(observer);
    }
    return *this;
  }

  // The target, null for an empty handle.
  T* Get() const
  {
    AttributeClass* const observer = Inquire_Observer();
    return observer ? static_cast<T*>(observer->Inquire_FirstEntity()) : nullptr;
  }
  operator T*() const { return Get(); }
  T* operator->() const { return Get(); }

  // The observer on the target (null for an empty handle).
  AttributeClass* Inquire_Observer() const
  {
    return static_cast<AttributeClass*>(Data::Inquire_Attribute());
  }

  // Places a new observer on the target with this handle as its record; nothing for a
  // null target.
  void Add_Observer(T* target)
  {
    if (!target)
      return;
    AttributeRegistry* const registry = AttributeClass::singletonAttributeRegistry_.Value();
    UnsharedAttribute::Create<AttributeClass>(registry, target, static_cast<Data&>(*this));
  }
};

} // namespace RQ

#endif
