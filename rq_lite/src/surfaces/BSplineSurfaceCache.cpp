// BSplineSurfaceCache: the cache attribute of a surface's B-spline form, its registry and
// its event reactions.
#include "rq/surfaces/BSplineSurfaceCache.h"

#include "rq/bspline/BSplineSurface.h"
#include "rq/object/BindingEntityReference.h"

RQ_DEFINE_CLASSID(BSplineSurfaceCache, RQ::UnsharedAttribute)

RQ::AttributeRegistrySingleton<BSplineSurfaceCache, false> BSplineSurfaceCache::singletonAttributeRegistry_;

RQ::AttributeRegistry* BSplineSurfaceCache::Singleton_AttributeRegistry()
{
  return singletonAttributeRegistry_.Value();
}

BSplineSurfaceCache::BSplineSurfaceCache(RQ::AttributeRegistry* registry, RQ::Entity* entity)
  : UnsharedAttribute(registry, entity), error_(0.0), reparameterized_(false)
{
}

BSplineSurfaceCache::~BSplineSurfaceCache()
{
  // The observer's destruction empties the record and deletes the cached surface unless
  // something else binds it.
  if (RQ::Attribute* observer = reference_.Inquire_Attribute())
    observer->Delete();
}

char const* BSplineSurfaceCache::Inquire_Description() const
{
  return "BSplineSurface Cache";
}

BSplineSurfaceCache* BSplineSurfaceCache::Copy(bool share) const
{
  return static_cast<BSplineSurfaceCache*>(Entity::Copy(share));
}

RQ::BSplineSurface* BSplineSurfaceCache::Inquire_CachedSurface() const
{
  RQ::Attribute const* observer = reference_.Inquire_Attribute();
  return observer ? RQ::BSplineSurface::Downcast(observer->Inquire_FirstEntity()) : nullptr;
}

RQ::Error BSplineSurfaceCache::Handle_ChangeEvent(RQ::ChangeEvent const*)
{
  Destroy(this);
  return RQ::Error::No_errors;
}

RQ::Error BSplineSurfaceCache::Handle_CopyEvent(RQ::CopyEvent const*)
{
  return RQ::Error::No_errors;
}
