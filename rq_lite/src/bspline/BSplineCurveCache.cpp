// BSplineCurveCache: the cache attribute of a curve's B-spline form, its registry and its
// event reactions.
#include "rq/bspline/BSplineCurveCache.h"

#include "rq/bspline/BSplineCurve.h"
#include "rq/object/BindingEntityReference.h"

namespace RQ
{

RQ_DEFINE_CLASSID(BSplineCurveCache, UnsharedAttribute)

AttributeRegistrySingleton<BSplineCurveCache, false> BSplineCurveCache::singletonAttributeRegistry_;

AttributeRegistry* BSplineCurveCache::Singleton_AttributeRegistry()
{
  return singletonAttributeRegistry_.Value();
}

BSplineCurveCache::BSplineCurveCache(AttributeRegistry* registry, Entity* entity)
  : UnsharedAttribute(registry, entity), error_(0.0), reparameterized_(false)
{
}

BSplineCurveCache::~BSplineCurveCache()
{
  // The observer's destruction empties the record and deletes the cached curve unless
  // something else binds it.
  if (Attribute* observer = reference_.Inquire_Attribute())
    observer->Delete();
}

char const* BSplineCurveCache::Inquire_Description() const
{
  return "BSplineCurve Cache";
}

BSplineCurveCache* BSplineCurveCache::Copy(bool share) const
{
  return static_cast<BSplineCurveCache*>(Entity::Copy(share));
}

BSplineCurve* BSplineCurveCache::Inquire_CachedCurve() const
{
  Attribute const* observer = reference_.Inquire_Attribute();
  return observer ? BSplineCurve::Downcast(observer->Inquire_FirstEntity()) : nullptr;
}

Error BSplineCurveCache::Handle_ChangeEvent(ChangeEvent const*)
{
  Destroy(this);
  return Error::No_errors;
}

Error BSplineCurveCache::Handle_CopyEvent(CopyEvent const*)
{
  return Error::No_errors;
}

} // namespace RQ
