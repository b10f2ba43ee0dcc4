// EntityReferenceAttribute: the plain observer of an entity reference, and its registry.
#include "rq/object/EntityReference.h"

// Observes an entity on behalf of an EntityReferenceData record, with attribute and record
// pointing at each other. The constructor enters the attribute in the record and the destructor
// takes it out again, so the record must outlive the attribute.
RQ_DEFINE_CLASSID(EntityReferenceAttribute, RQ::UnsharedAttribute)

RQ::AttributeRegistrySingleton<EntityReferenceAttribute, true>
  EntityReferenceAttribute::singletonAttributeRegistry_;

EntityReferenceAttribute::EntityReferenceAttribute(RQ::AttributeRegistry* registry,
                                                   RQ::Entity* target,
                                                   RQ::EntityReferenceData& record)
  : UnsharedAttribute(registry, target), record_(&record)
{
  if (record.Inquire_Attribute() != this)
    record.Assign_Attribute(this);
}

EntityReferenceAttribute::~EntityReferenceAttribute()
{
  // A record that by now names another attribute is left alone, or it would lose that newer link.
  if (record_->Inquire_Attribute() == this)
    record_->Assign_Attribute(nullptr);
}

char const* EntityReferenceAttribute::Inquire_Description() const
{
  return "Entity Reference Attribute";
}

EntityReferenceAttribute* EntityReferenceAttribute::Copy(bool share) const
{
  return static_cast<EntityReferenceAttribute*>(Entity::Copy(share));
}

RQ::Error EntityReferenceAttribute::Handle_ReplaceEvent(RQ::ReplaceEvent const* event)
{
  return Follow_ReplaceEvent(event, "EntityReferenceAttribute");
}
