// EntityReferenceSetAttribute: the membership attribute of an entity reference set, and the
// registries of the sets.
#include "rq/object/EntityReferenceSet.h"

namespace RQ
{

RQ_DEFINE_CLASSID(EntityReferenceSetAttribute, UnsharedAttribute)

EntityReferenceSetAttribute::EntityReferenceSetAttribute(AttributeRegistry* registry,
                                                         Entity* entity)
  : UnsharedAttribute(registry, entity)
{
}

EntityReferenceSetAttribute::~EntityReferenceSetAttribute() = default;

char const* EntityReferenceSetAttribute::Inquire_Description() const
{
  return "EntityReferenceSet Attribute";
}

EntityReferenceSetAttribute* EntityReferenceSetAttribute::Copy(bool share) const
{
  return static_cast<EntityReferenceSetAttribute*>(Entity::Copy(share));
}

AttributeRegistry* EntityReferenceSetAttribute::Create_SetRegistry()
{
  // Registries are deleted through Entity::Delete, which the set calls.
  return new AttributeRegistry(sizeof(EntityReferenceSetAttribute), false, Static_ClassID());
}

Error EntityReferenceSetAttribute::Handle_ReplaceEvent(ReplaceEvent const* event)
{
  return Follow_ReplaceEvent(event, "EntityReferenceSetAttribute");
}

} // namespace RQ
