// BindingEntityReferenceAttribute: the binding observer of an entity reference, and its
// registry.
#include "rq/object/BindingEntityReference.h"

// Keeps a reference record and the binding attribute on its target pointing at each other, from
// the attribute's construction to its destruction.
RQ_DEFINE_CLASSID(BindingEntityReferenceAttribute, RQ::BindingAttribute)

RQ::AttributeRegistrySingleton<BindingEntityReferenceAttribute, true>
  BindingEntityReferenceAttribute::singletonAttributeRegistry_;

BindingEntityReferenceAttribute::BindingEntityReferenceAttribute(RQ::AttributeRegistry* registry,
                                                                 RQ::Entity* target,
                                                                 RQ::EntityReferenceData& record)
  : BindingAttribute(registry, target), record_(&record)
{
  if (record.Inquire_Attribute() != this)
    record.Assign_Attribute(this);
}

BindingEntityReferenceAttribute::~BindingEntityReferenceAttribute()
{
  // Clears the record only while it still names this attribute, so one that already names another
  // keeps it. This runs before the base destructor, which may delete the target, so the record no
  // longer names this attribute by then. The record must outlive the attribute.
  if (record_->Inquire_Attribute() == this)
    record_->Assign_Attribute(nullptr);
}

char const* BindingEntityReferenceAttribute::Inquire_Description() const
{
  return "Binding Entity Reference Attribute";
}

BindingEntityReferenceAttribute* BindingEntityReferenceAttribute::Copy(bool share) const
{
  return static_cast<BindingEntityReferenceAttribute*>(Entity::Copy(share));
}

RQ::Error BindingEntityReferenceAttribute::Handle_ReplaceEvent(RQ::ReplaceEvent const* event)
{
  return Follow_ReplaceEvent(event, "BindingEntityReferenceAttribute");
}
