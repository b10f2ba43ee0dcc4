// ParentReferenceAttribute: the observer of the reverse direction, a reference held by a
// parent to one of its children. No class of the library holds such a reference; the
// attribute class, its class identifier and its registry exist for the support scanner's
// relation kinds. Its description calls it strongly binding, but Entity::Delete looks only
// for child-reference attributes.
//
// Class name "ParentReferenceAttribute", parent MutualEntityReferenceAttribute;
// description "Strongly Binding Parent Reference Attribute"; no field of its own; its
// reactions are the mutual ones. Registry: the process-wide singleton
// `singletonAttributeRegistry_` (several per entity).
#ifndef RQ_OBJECT_CHILDREFERENCE_H
#define RQ_OBJECT_CHILDREFERENCE_H

#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/MutualEntityReference.h"

namespace RQ
{

class ParentReferenceAttribute : public MutualEntityReferenceAttribute
{
  RQ_DECLARE_CLASSID(ParentReferenceAttribute)

public:
  static AttributeRegistrySingleton<ParentReferenceAttribute, true> singletonAttributeRegistry_;

  // The mutual observer's construction.
  ParentReferenceAttribute(AttributeRegistry* registry, Entity* target,
                           EntityReferenceData& record);
  ~ParentReferenceAttribute() override;

  char const* Inquire_Description() const override;
  ParentReferenceAttribute* Copy(bool share) const override;
};

} // namespace RQ

#endif
