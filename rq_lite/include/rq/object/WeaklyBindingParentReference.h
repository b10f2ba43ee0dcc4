// WeaklyBindingParentReference<T>: the reference held, for example, by groups and instances
// for their member entities; its observer, WeaklyBindingChildReferenceAttribute, sits on
// the member. Weakly binding: the member may be deleted, and its deletion is passed on to
// the holder (whose Handle_DeleteEvent lets go of it). It binds the member all the same:
// dropping the last binding reference to a member that nothing else binds deletes it.
//
// WeaklyBindingChildReferenceAttribute: class name "WeaklyBindingChildReferenceAttribute",
// parent MutualEntityReferenceAttribute; description "Weakly Binding Child Reference
// Attribute"; no field of its own; its reactions are the mutual ones. Registry: the
// process-wide singleton `singletonAttributeRegistry_` (several per entity), defined with
// this reference.
#ifndef RQ_OBJECT_WEAKLYBINDINGPARENTREFERENCE_H
#define RQ_OBJECT_WEAKLYBINDINGPARENTREFERENCE_H

#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/MutualEntityReference.h"

namespace RQ
{

class WeaklyBindingChildReferenceAttribute : public MutualEntityReferenceAttribute
{
  RQ_DECLARE_CLASSID(WeaklyBindingChildReferenceAttribute)

public:
  static AttributeRegistrySingleton<WeaklyBindingChildReferenceAttribute, true>
    singletonAttributeRegistry_;

  // The mutual observer's construction.
  WeaklyBindingChildReferenceAttribute(AttributeRegistry* registry, Entity* target,
                                       EntityReferenceData& record);
  ~WeaklyBindingChildReferenceAttribute() override;

  char const* Inquire_Description() const override;
  WeaklyBindingChildReferenceAttribute* Copy(bool share) const override;
};

template<class T>
using WeaklyBindingParentReference = MutualEntityReference<WeaklyBindingChildReferenceAttribute, T>;

} // namespace RQ

#endif
