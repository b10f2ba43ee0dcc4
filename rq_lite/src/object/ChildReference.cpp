// ParentReferenceAttribute, the observer of a reference from a parent to a child, and its
// registry.
#include "rq/object/ChildReference.h"

namespace RQ
{

RQ_DEFINE_CLASSID(ParentReferenceAttribute, MutualEntityReferenceAttribute)

AttributeRegistrySingleton<ParentReferenceAttribute, true>
  ParentReferenceAttribute::singletonAttributeRegistry_;

ParentReferenceAttribute::ParentReferenceAttribute(AttributeRegistry* registry, Entity* target,
                                                   EntityReferenceData& record)
  : MutualEntityReferenceAttribute(registry, target, record)
{
}

ParentReferenceAttribute::~ParentReferenceAttribute() = default;

char const* ParentReferenceAttribute::Inquire_Description() const
{
  return "Strongly Binding Parent Reference Attribute";
}

ParentReferenceAttribute* ParentReferenceAttribute::Copy(bool share) const
{
  return static_cast<ParentReferenceAttribute*>(Entity::Copy(share));
}

} // namespace RQ
