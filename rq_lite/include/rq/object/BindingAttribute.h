// BindingAttribute: an unshared attribute that binds its carrier. An entity is bound while
// at least one binding attribute is attached to it (Entity::Inquire_Bound), and when the
// last one leaves by destruction the entity is deleted: binding attributes are the
// ownership links of the entity graph (binding and mutual entity references, database
// membership). Class name "BindingAttribute", parent UnsharedAttribute; description
// "Unshared Attribute".
//
// The keep-entity flag (Inquire_NonDestructive, Assign_NonDestructive; false after
// construction) is set by operations that bind an entity only for the span of their own
// work: removing such an attribute never deletes its carrier.
//
// Destruction: the attribute leaves its carrier's chain under the carrier's mutex (the
// Detach_Entity message when the chain does not hold it); then, unless the flag is set or
// the carrier is being deleted or merged away (its delete-pending flag), the carrier is
// deleted with Entity::Delete when no binding attribute remains on it. That deletion runs
// after the carrier's mutex is released; its result is not passed on: a carrier that a
// strongly binding child still references stays, unbound. Moving a binding attribute
// (Transfer_Entity, Swap_Entities) never deletes an entity.
#ifndef RQ_OBJECT_BINDINGATTRIBUTE_H
#define RQ_OBJECT_BINDINGATTRIBUTE_H

#include "rq/object/UnsharedAttribute.h"

namespace RQ
{

class BindingAttribute : public UnsharedAttribute
{
  RQ_DECLARE_CLASSID(BindingAttribute)

public:
  // Enters the registry's ring and attaches to the entity; the flag is clear.
  BindingAttribute(AttributeRegistry* registry, Entity* entity);
  ~BindingAttribute() override;

  BindingAttribute* Copy(bool share) const override;
  // True.
  bool Inquire_Binding() const override;

  bool Inquire_NonDestructive() const { return nonDestructive_; }
  void Assign_NonDestructive(bool nonDestructive) { nonDestructive_ = nonDestructive; }

private:
  bool nonDestructive_;
};

} // namespace RQ

#endif
