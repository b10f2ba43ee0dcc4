// EntityMapperAttribute: the marks of a mapped entity and its reactions to events.
#include "rq/object/EntityMapperAttribute.h"

#include "rq/object/DeleteEvent.h"
#include "rq/object/UIDMapper.h"

namespace RQ
{

RQ_DEFINE_CLASSID(EntityMapperAttribute, UnsharedAttribute)

EntityMapperAttribute::EntityMapperAttribute(AttributeRegistry* registry, Entity* entity,
                                             UIDMapper* mapper, bool forward, bool copied,
                                             int generation)
  : UnsharedAttribute(registry, entity), mapper_(mapper), forward_(forward), modified_(false),
    copied_(copied), generation_(generation)
{
}

EntityMapperAttribute::~EntityMapperAttribute() = default;

char const* EntityMapperAttribute::Inquire_Description() const
{
  return "Entity Mapper Attribute";
}

Error EntityMapperAttribute::Handle_ChangeEvent(ChangeEvent const*)
{
  modified_ = true;
  return Error::No_errors;
}

Error EntityMapperAttribute::Handle_DeleteEvent(DeleteEvent const* event)
{
  unsigned long const uid = UIDMapper::Entity_UID(event->Inquire_Entity());
  if (forward_)
    mapper_->Remove_UID(uid);
  else
    mapper_->ReverseRemove_UID(uid);
  delete this;
  return Error::No_errors;
}

// The mapping follows neither copies nor replacements yet (see the header).
Error EntityMapperAttribute::Handle_CopyEvent(CopyEvent const*)
{
  return Error::No_errors;
}

Error EntityMapperAttribute::Handle_ReplaceEvent(ReplaceEvent const*)
{
  return Error::No_errors;
}

} // namespace RQ
