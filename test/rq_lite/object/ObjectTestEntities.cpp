// The test entity and attribute classes and the probes' registry.
#include "ObjectTestEntities.h"

#include "rq/base/IntervalVector3D.h"
#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/Database.h"

namespace RQTest
{

// Provides entities and attributes that let a test watch and steer what the object model does to
// them. Probe attributes pass events to optional callbacks and return results the test has chosen,
// while referrers keep a text log of the events that reach them. Destructors report through flags
// or callbacks, so a test can tell when an object is gone without touching it. Flags and anything
// a callback captures must therefore outlive the object that uses them.
RQ_DEFINE_CLASSID(TestEntity, RQ::Entity)
RQ_DEFINE_CLASSID(TestMajorEntity, TestEntity)
RQ_DEFINE_CLASSID(TestMinorEntity, TestEntity)
RQ_DEFINE_CLASSID(ProbeAttribute, RQ::UnsharedAttribute)
RQ_DEFINE_CLASSID(FollowingAttribute, RQ::UnsharedAttribute)
RQ_DEFINE_CLASSID(TestReferrer, TestEntity)
RQ_DEFINE_CLASSID(Geometry, RQ::Entity)
RQ_DEFINE_CLASSID(Surface, Geometry)
RQ_DEFINE_CLASSID(Plane, Surface)

namespace
{

// Serves the probes that are created without a registry of their own.
RQ::AttributeRegistrySingleton<ProbeAttribute, true> probeRegistry;

} // namespace

// The box is the same whatever the entity holds, so tests can count on a fixed extent.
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

// The hook runs before the base class starts its part of the deletion, so it still finds the
// entity intact.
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
  return UnsharedAttribute::Create<ProbeAttribute>(registry, carrier);
}

// The flag is set first, so onDestroy already sees it as true.
ProbeAttribute::~ProbeAttribute()
{
  if (destroyed)
    *destroyed = true;
  if (onDestroy)
    onDestroy();
}

// The callback has no say through a return value, but it can set changeResult, which is read only
// after it has run. Copy events work the same way.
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

// The result is saved before the attribute deletes itself, because no member may be read after
// that. The order is onDelete, then the destructor with its flag and onDestroy, then the return.
// With stayOnDelete set the attribute survives the event and somebody else has to delete it.
RQ::Error ProbeAttribute::Handle_DeleteEvent(RQ::DeleteEvent const* event)
{
  if (onDelete)
    onDelete(event);
  RQ::Error const result = deleteResult;
  if (!stayOnDelete)
    delete this;
  return result;
}

// Here the callback's own result is returned, and without a callback the base class decides.
// Merge, transform and replace events follow the same pattern.
RQ::Error ProbeAttribute::Handle_SplitEvent(RQ::SplitEvent const* event)
{
  return onSplit ? onSplit(event) : UnsharedAttribute::Handle_SplitEvent(event);
}

RQ::Error ProbeAttribute::Handle_MergeEvent(RQ::MergeEvent const* event)
{
  return onMerge ? onMerge(event) : UnsharedAttribute::Handle_MergeEvent(event);
}

RQ::Error ProbeAttribute::Handle_TransformEvent(RQ::TransformEvent const* event)
{
  return onTransform ? onTransform(event) : UnsharedAttribute::Handle_TransformEvent(event);
}

RQ::Error ProbeAttribute::Handle_ReplaceEvent(RQ::ReplaceEvent const* event)
{
  return onReplace ? onReplace(event) : UnsharedAttribute::Handle_ReplaceEvent(event);
}

RQ::AttributeRegistry* FollowingAttribute::Create_Registry(bool multiple)
{
  return new RQ::AttributeRegistry(sizeof(FollowingAttribute), multiple, Static_ClassID());
}

// There is no default registry as there is for probes: the caller must pass one, since the memory
// is taken from it.
FollowingAttribute* FollowingAttribute::Create(RQ::Entity* carrier, RQ::AttributeRegistry* registry)
{
  return new (registry) FollowingAttribute(registry, carrier);
}

// Each reference learns which entity holds it before a test gives it a target.
TestReferrer::TestReferrer(bool* destroyed) : TestEntity(destroyed)
{
  parent.Assign_OwningEntity(this);
  weak.Assign_OwningEntity(this);
  support.Assign_OwningEntity(this);
}

RQ::Error TestReferrer::Handle_ChangeEvent(RQ::ChangeEvent const* event)
{
  heard.push_back("change " + std::string(event->ToCharString().ConstData()));
  return RQ::Error::No_errors;
}

RQ::Error TestReferrer::Handle_TransformEvent(RQ::TransformEvent const* event)
{
  heard.push_back("transform " + std::string(event->ToCharString().ConstData()));
  return RQ::Error::No_errors;
}

// The event is logged whether or not it is accepted. With acceptDelete set the base handler is
// skipped and success is reported; otherwise its answer counts.
RQ::Error TestReferrer::Handle_DeleteEvent(RQ::DeleteEvent const* event)
{
  heard.push_back("delete " + std::string(event->ToCharString().ConstData()));
  return acceptDelete ? RQ::Error(RQ::Error::No_errors) : TestEntity::Handle_DeleteEvent(event);
}

RQ::Error TestReferrer::Handle_SplitEvent(RQ::SplitEvent const* event)
{
  heard.push_back("split " + std::string(event->ToCharString().ConstData()));
  return RQ::Error::No_errors;
}

RQ::Error TestReferrer::Handle_MergeEvent(RQ::MergeEvent const* event)
{
  heard.push_back("merge " + std::string(event->ToCharString().ConstData()));
  return RQ::Error::No_errors;
}

RQ::Error TestReferrer::Handle_ReplaceEvent(RQ::ReplaceEvent const* event)
{
  heard.push_back("replace " + std::string(event->ToCharString().ConstData()));
  return RQ::Error::No_errors;
}

// The cast is unchecked and relies on the function being registered under the class ID of Plane,
// so that it is given only planes.
void Plane::Register_ExtentPoint()
{
  RQ::Database::Register_ExtentPoint(Static_ClassID(), [](RQ::Entity const* member) {
    return static_cast<Plane const*>(member)->origin;
  });
}

} // namespace RQTest
