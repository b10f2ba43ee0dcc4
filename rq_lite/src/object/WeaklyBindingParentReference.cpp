// WeaklyBindingChildReferenceAttribute, the observer of a weakly binding parent
// reference, and its registry.
#include "rq/object/WeaklyBindingParentReference.h"

namespace RQ
{

// Supplies the out-of-line parts of an attribute class that adds no reactions here: construction
// hands registry, target and record straight to MutualEntityReferenceAttribute, and copying is
// left to Entity::Copy.
RQ_DEFINE_CLASSID(WeaklyBindingChildReferenceAttribute, MutualEntityReferenceAttribute)

AttributeRegistrySingleton<WeaklyBindingChildReferenceAttribute, true>
  WeaklyBindingChildReferenceAttribute::singletonAttributeRegistry_;

WeaklyBindingChildReferenceAttribute::WeaklyBindingChildReferenceAttribute(
  AttributeRegistry* registry, Entity* target, EntityReferenceData& record)
  : MutualEntityReferenceAttribute(registry, target, record)
{
}

WeaklyBindingChildReferenceAttribute::~WeaklyBindingChildReferenceAttribute() = default;

char const* WeaklyBindingChildReferenceAttribute::Inquire_Description() const
{
  return "Weakly Binding Child Reference Attribute";
}

// Only narrows the result type; the cast relies on Entity::Copy returning an object of this class.
WeaklyBindingChildReferenceAttribute* WeaklyBindingChildReferenceAttribute::Copy(bool share) const
{
  return static_cast<WeaklyBindingChildReferenceAttribute*>(Entity::Copy(share));
}

} // namespace RQ
