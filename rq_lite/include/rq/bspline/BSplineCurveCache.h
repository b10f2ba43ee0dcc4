// BSplineCurveCache: the attribute that keeps a curve's cached B-spline form in the
// Bezier basis (see BSplineCurveCacher), attached to exactly one entity, the source
// curve. Class name "BSplineCurveCache", parent UnsharedAttribute; description
// "BSplineCurve Cache".
//
// Data: a reference record whose binding observer (a BindingEntityReferenceAttribute)
// sits on the cached BSplineCurve, so the cached curve is bound while the cache holds it
// and is deleted with the cache when nothing else binds it; the approximation error the
// curve's Create_BSpline reported for it (0 for an exact form); and whether its parameter
// differs from the source curve's.
//
// Registry: one process-wide registry, `singletonAttributeRegistry_` (one cache per
// entity), made on first use and never deleted; caches come from its pool.
//
// Lifetime: a change event of the source curve deletes the cache, and so do transform
// and split events (which reach the change reaction) and the deletion of the curve; a copy
// of the curve gets no cache; replacements are ignored and merges follow UnsharedAttribute.
//
// Threads: a cache is made whole under the source curve's mutex (UnsharedAttribute::Create)
// by the one thread that builds the source's form (the cacher's gate, CachedBezierForm.h),
// and read by the others once that build is over. Events that delete it run with no
// entity's mutex held (a broadcast pins the cache while its handler runs), on the thread
// that changes the source, which no other thread may use meanwhile.
#ifndef RQ_BSPLINE_BSPLINECURVECACHE_H
#define RQ_BSPLINE_BSPLINECURVECACHE_H

#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/EntityReferenceData.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQ
{

class BSplineCurve;

class BSplineCurveCache : public UnsharedAttribute
{
  RQ_DECLARE_CLASSID(BSplineCurveCache)

public:
  static AttributeRegistrySingleton<BSplineCurveCache, false> singletonAttributeRegistry_;
  // The registry, made on first use.
  static AttributeRegistry* Singleton_AttributeRegistry();

  // Attaches to the entity with no cached curve, error 0 and the flag clear.
  BSplineCurveCache(AttributeRegistry* registry, Entity* entity);
  // Deletes the reference observer (and with it the cached curve when nothing else binds
  // it), then detaches.
  ~BSplineCurveCache() override;

  char const* Inquire_Description() const override;
  BSplineCurveCache* Copy(bool share) const override;

  // The cached curve, or null.
  BSplineCurve* Inquire_CachedCurve() const;
  // The record whose observer binds the cached curve.
  EntityReferenceData& Inquire_Reference() { return reference_; }
  double Inquire_Error() const { return error_; }
  bool Inquire_Reparameterized() const { return reparameterized_; }
  void Assign_Error(double error) { error_ = error; }
  void Assign_Reparameterized(bool reparameterized) { reparameterized_ = reparameterized; }

protected:
  // The source curve changed: the cache deletes itself (and the cached curve); 0.
  Error Handle_ChangeEvent(ChangeEvent const* event) override;
  // A copy of the curve starts without a cache; 0.
  Error Handle_CopyEvent(CopyEvent const* event) override;

private:
  EntityReferenceData reference_;
  double error_;
  bool reparameterized_;
};

} // namespace RQ

#endif
