// ParentReference<T>: the reference from a child (a surface curve, a trimmed curve) to its
// parent; its observer, ChildReferenceAttribute, sits on the parent, through which the
// parent finds its children. A strongly binding child: while such an observer is on the
// parent, Entity::Delete refuses the parent with Strongly_bound (2085, "Entity::Delete:
// Entity %p (%s) still referenced by a strongly binding child %p (%s)!"). Like every
// mutual reference it binds the parent (dropping the last binding reference deletes it)
// and passes the parent's events on to the child.
//
// ChildReferenceAttribute: class name "ChildReferenceAttribute", parent
// MutualEntityReferenceAttribute; description "Strongly Binding Child Reference
// Attribute"; no field of its own; its reactions are the mutual ones. Registry: the
// process-wide singleton `singletonAttributeRegistry_` (several per entity), defined with
// this reference.
#ifndef RQ_OBJECT_PARENTREFERENCE_H
#define RQ_OBJECT_PARENTREFERENCE_H

#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/MutualEntityReference.h"

namespace RQ
{

class ChildReferenceAttribute : public MutualEntityReferenceAttribute
{
  RQ_DECLARE_CLASSID(ChildReferenceAttribute)

public:
  static AttributeRegistrySingleton<ChildReferenceAttribute, true> singletonAttributeRegistry_;

  // The mutual observer's construction.
  ChildReferenceAttribute(AttributeRegistry* registry, Entity* target, EntityReferenceData& record);
  ~ChildReferenceAttribute() override;

  char const* Inquire_Description() const override;
  ChildReferenceAttribute* Copy(bool share) const override;
};

template<class T>
using ParentReference = MutualEntityReference<ChildReferenceAttribute, T>;

} // namespace RQ

#endif
