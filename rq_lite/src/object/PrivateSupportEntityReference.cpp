// PrivateSupportEntityReferenceAttribute, the observer of a private support reference,
// and its registry, with its two reactions of its own.
#include "rq/object/PrivateSupportEntityReference.h"

#include "rq/object/DeleteEvent.h"

namespace RQ
{

// Specialises the mutual-reference observer in how it answers two events on the entity it sits on:
// a change is ignored, and a deletion ends just the observer.
RQ_DEFINE_CLASSID(PrivateSupportEntityReferenceAttribute, MutualEntityReferenceAttribute)

AttributeRegistrySingleton<PrivateSupportEntityReferenceAttribute, true>
  PrivateSupportEntityReferenceAttribute::singletonAttributeRegistry_;

PrivateSupportEntityReferenceAttribute::PrivateSupportEntityReferenceAttribute(
  AttributeRegistry* registry, Entity* target, EntityReferenceData& record)
  : MutualEntityReferenceAttribute(registry, target, record)
{
}

PrivateSupportEntityReferenceAttribute::~PrivateSupportEntityReferenceAttribute() = default;

char const* PrivateSupportEntityReferenceAttribute::Inquire_Description() const
{
  return "Private Support Entity Reference Attribute";
}

PrivateSupportEntityReferenceAttribute* PrivateSupportEntityReferenceAttribute::Copy(
  bool share) const
{
  return static_cast<PrivateSupportEntityReferenceAttribute*>(Entity::Copy(share));
}

Error PrivateSupportEntityReferenceAttribute::Handle_ChangeEvent(ChangeEvent const*)
{
  // The event is accepted without being looked at, so a change of the referenced entity goes no
  // further through this observer.
  return Error::No_errors;
}

Error PrivateSupportEntityReferenceAttribute::Handle_DeleteEvent(DeleteEvent const*)
{
  // This ends the object the method runs on, so no member may be touched afterwards; the return
  // below uses only a constant.
  Destroy(this);
  return Error::No_errors;
}

} // namespace RQ
