// ChildReferenceAttribute, the observer of a parent reference, and its registry.
#include "rq/object/ParentReference.h"

namespace RQ
{

// Gives the generic mutual-reference observer a class ID, a description and a registry of its own;
// how it reacts to events is left entirely to the base class.
RQ_DEFINE_CLASSID(ChildReferenceAttribute, MutualEntityReferenceAttribute)

AttributeRegistrySingleton<ChildReferenceAttribute, true>
  ChildReferenceAttribute::singletonAttributeRegistry_;

ChildReferenceAttribute::ChildReferenceAttribute(AttributeRegistry* registry, Entity* target,
                                                 EntityReferenceData& record)
  : MutualEntityReferenceAttribute(registry, target, record)
{
}

ChildReferenceAttribute::~ChildReferenceAttribute() = default;

char const* ChildReferenceAttribute::Inquire_Description() const
{
  return "Strongly Binding Child Reference Attribute";
}

ChildReferenceAttribute* ChildReferenceAttribute::Copy(bool share) const
{
  // Entity::Copy does the copying; the cast relies on the copy having this class.
  return static_cast<ChildReferenceAttribute*>(Entity::Copy(share));
}

} // namespace RQ
