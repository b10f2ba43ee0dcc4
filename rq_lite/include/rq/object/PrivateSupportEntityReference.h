// PrivateSupportEntityReference<T>: the reference through which an entity owns a support
// entity privately (the cached B-spline curves of intersection, isoparameter and seam
// curves); its observer, PrivateSupportEntityReferenceAttribute, sits on the support.
// Dropping the reference deletes the support when nothing else binds it.
//
// PrivateSupportEntityReferenceAttribute: class name
// "PrivateSupportEntityReferenceAttribute", parent MutualEntityReferenceAttribute;
// description "Private Support Entity Reference Attribute"; no field of its own. Its
// reactions are the mutual ones but for two: a change of the support is not passed on (it
// is the owner's own business; 0), and a deletion of the support is accepted silently (the
// observer deletes itself, the owner's reference becomes empty, the owner is not told; 0).
// Registry: the process-wide singleton `singletonAttributeRegistry_` (several per entity),
// defined with this reference.
#ifndef RQ_OBJECT_PRIVATESUPPORTENTITYREFERENCE_H
#define RQ_OBJECT_PRIVATESUPPORTENTITYREFERENCE_H

#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/MutualEntityReference.h"

namespace RQ
{

class PrivateSupportEntityReferenceAttribute : public MutualEntityReferenceAttribute
{
  RQ_DECLARE_CLASSID(PrivateSupportEntityReferenceAttribute)

public:
  static AttributeRegistrySingleton<PrivateSupportEntityReferenceAttribute, true>
    singletonAttributeRegistry_;

  // The mutual observer's construction.
  PrivateSupportEntityReferenceAttribute(AttributeRegistry* registry, Entity* target,
                                         EntityReferenceData& record);
  ~PrivateSupportEntityReferenceAttribute() override;

  char const* Inquire_Description() const override;
  PrivateSupportEntityReferenceAttribute* Copy(bool share) const override;

protected:
  // 0: not passed on.
  Error Handle_ChangeEvent(ChangeEvent const* event) override;
  // The observer deletes itself; 0, the owner is not told.
  Error Handle_DeleteEvent(DeleteEvent const* event) override;
};

template<class T>
using PrivateSupportEntityReference =
  MutualEntityReference<PrivateSupportEntityReferenceAttribute, T>;

} // namespace RQ

#endif
