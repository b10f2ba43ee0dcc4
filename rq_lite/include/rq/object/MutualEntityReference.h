// The mutual entity references: references whose observer knows the entity that holds
// the reference (its owning, or referencing, entity) and passes the target's events on to
// it, so that changes ripple from supports to their dependents.
//
// MutualEntityReferenceData: the record of a mutual reference, the observer and the owning
// entity. Assign_OwningEntity records the owner; a null owner is refused with "INTERNAL
// ERROR:  MutualEntityReference::Assign_OwningEntity:  owningEntity must be non-NULL!" and
// an unshared attribute with "INTERNAL ERROR:  MutualEntityReference::
// Assign_OwningEntity:  owningEntity cannot be a subclass of UnsharedAttribute!" (both
// errors, Invalid_entity, the owner unchanged): the owner receives the passed-on events,
// so it must be an entity that carries attributes of its own.
//
// MutualEntityReference<AttributeClass, T>: the handle of a mutual reference to a T; the
// named kinds are ParentReference (strongly binding child observer),
// WeaklyBindingParentReference and PrivateSupportEntityReference.
//
// MutualEntityReferenceAttribute: the base of the mutual observers. Class name
// "MutualEntityReferenceAttribute", parent BindingEntityReferenceAttribute; description
// "Mutual Entity Reference Attribute". It binds its target. Reactions, with the event
// passed on to the owner's handler of the same kind (the event still names the target):
//   change, transform, split: passed on, the owner's result returned;
//   delete: the observer deletes itself (emptying the owner's reference; the target, being
//     deleted, is not deleted again), then passed on;
//   merge: on the surviving entity passed on; on the entity merged away the observer first
//     deletes itself, then passes the event on (the owner re-points its reference); on
//     neither, "INTERNAL ERROR:  MutualEntityReferenceAttribute::Handle_MergeEvent:
//     Attribute %p (%s) not tied to Event!" with the event's line, and 2098;
//   replace: the observer moves as a binding reference does (a failure is returned at
//     once), then passed on;
//   copy: nothing.
// An observer whose owner was never recorded reacts without passing anything on.
#ifndef RQ_OBJECT_MUTUALENTITYREFERENCE_H
#define RQ_OBJECT_MUTUALENTITYREFERENCE_H

#include "rq/object/BindingEntityReference.h"

namespace RQ
{

class MutualEntityReferenceData : public EntityReferenceData
{
public:
  MutualEntityReferenceData() = default;

  Entity* Inquire_OwningEntity() const { return owningEntity_; }
  Error Assign_OwningEntity(Entity* owningEntity);

private:
  Entity* owningEntity_ = nullptr;
};

class MutualEntityReferenceAttribute : public ::BindingEntityReferenceAttribute
{
  RQ_DECLARE_CLASSID(MutualEntityReferenceAttribute)

public:
  // The binding observer's construction; the record is a MutualEntityReferenceData.
  MutualEntityReferenceAttribute(AttributeRegistry* registry, Entity* target,
                                 EntityReferenceData& record);
  ~MutualEntityReferenceAttribute() override;

  char const* Inquire_Description() const override;
  MutualEntityReferenceAttribute* Copy(bool share) const override;

  // The entity that holds the reference (null when none was recorded).
  Entity* Inquire_ReferencingEntity() const;

protected:
  Error Handle_ChangeEvent(ChangeEvent const* event) override;
  Error Handle_TransformEvent(TransformEvent const* event) override;
  Error Handle_DeleteEvent(DeleteEvent const* event) override;
  Error Handle_SplitEvent(SplitEvent const* event) override;
  Error Handle_MergeEvent(MergeEvent const* event) override;
  Error Handle_ReplaceEvent(ReplaceEvent const* event) override;
};

template<class AttributeClass, class T>
class MutualEntityReference
  : public EntityReferenceBase<MutualEntityReferenceData, AttributeClass, T>
{
  using Base = EntityReferenceBase<MutualEntityReferenceData, AttributeClass, T>;

public:
  MutualEntityReference() = default;
  // A reference held by the owning entity (recorded when it is not null).
  explicit MutualEntityReference(Entity* owningEntity)
  {
    if (owningEntity)
      MutualEntityReferenceData::Assign_OwningEntity(owningEntity);
  }
  MutualEntityReference(MutualEntityReference const& other) = default;
  MutualEntityReference& operator=(MutualEntityReference const& other) = default;
  MutualEntityReference& operator=(T* target)
  {
    Base::operator=(target);
    return *this;
  }
};

} // namespace RQ

#endif
