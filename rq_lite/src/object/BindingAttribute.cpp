// BindingAttribute: the binding answer and the destruction that deletes an entity left
// unbound.
#include "rq/object/BindingAttribute.h"

namespace RQ
{

RQ_DEFINE_CLASSID(BindingAttribute, UnsharedAttribute)

BindingAttribute::BindingAttribute(AttributeRegistry* registry, Entity* entity)
  : UnsharedAttribute(registry, entity), nonDestructive_(false)
{
}

BindingAttribute::~BindingAttribute()
{
  Entity* const carrier = Inquire_FirstOwner();
  if (!carrier)
    return;
  Leave_Carrier(carrier);
  // Inquire_Bound is asked after the unlinking: only the remaining attributes count.
  if (!nonDestructive_ && !carrier->Inquire_DeletePending() && !carrier->Inquire_Bound())
    carrier->Delete();
}

BindingAttribute* BindingAttribute::Copy(bool share) const
{
  return static_cast<BindingAttribute*>(Entity::Copy(share));
}

bool BindingAttribute::Inquire_Binding() const
{
  return true;
}

} // namespace RQ
