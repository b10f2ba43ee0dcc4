// The test entity and attribute classes and the probes' registry.
#include "ObjectTestEntities.h"

#include "rq/base/IntervalVector3D.h"
#include "rq/object/AttributeRegistrySingleton.h"

namespace RQTest
{

RQ_DEFINE_CLASSID(TestEntity, RQ::Entity)
RQ_DEFINE_CLASSID(TestMajorEntity, TestEntity)
RQ_DEFINE_CLASSID(TestMinorEntity, TestEntity)
RQ_DEFINE_CLASSID(ProbeAttribute, RQ::UnsharedAttribute)

namespace
{

RQ::AttributeRegistrySingleton<ProbeAttribute, true> probeRegistry;

} // namespace

RQ::Error TestEntity::Inquire_ExtentBox(RQ::IntervalVector3D& box) const
{
  box = RQ::IntervalVector3D::Unit();
  return RQ::Error::No_errors;
}

TestEntity::~TestEntity()
{
  if (destroyed_)
    *destroyed_ = true;
}

RQ::Error TestEntity::Internal_Delete()
{
  if (beforeInternalDelete)
    beforeInternalDelete(this);
  return Entity::Internal_Delete();
}

RQ::AttributeRegistry* ProbeAttribute::Singleton_AttributeRegistry()
{
  return probeRegistry.Value();
}

ProbeAttribute* ProbeAttribute::Create(RQ::Entity* carrier, RQ::AttributeRegistry* registry)
{
  if (!registry)
    registry = Singleton_AttributeRegistry();
  return new (registry) ProbeAttribute(registry, carrier);
}

ProbeAttribute::~ProbeAttribute()
{
  if (destroyed)
    *destroyed = true;
  if (onDestroy)
    onDestroy();
}

RQ::Error ProbeAttribute::Handle_ChangeEvent(RQ::ChangeEvent const* event)
{
  if (onChange)
    onChange(event);
  return changeResult;
}

RQ::Error ProbeAttribute::Handle_CopyEvent(RQ::CopyEvent const* event)
{
  if (onCopy)
    onCopy(event);
  return copyResult;
}

RQ::Error ProbeAttribute::Handle_DeleteEvent(RQ::DeleteEvent const* event)
{
  if (onDelete)
    onDelete(event);
  RQ::Error const result = deleteResult;
  if (!stayOnDelete)
    delete this;
  return result;
}

} // namespace RQTest
