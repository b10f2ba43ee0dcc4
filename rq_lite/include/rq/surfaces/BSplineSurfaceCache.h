// BSplineSurfaceCache: the attribute that keeps a surface's cached B-spline form in the
// Bezier basis (see BSplineSurfaceCacher), attached to exactly one entity, the source
// surface. Class name "BSplineSurfaceCache", parent UnsharedAttribute; description
// "BSplineSurface Cache". It stands outside namespace RQ, beside its cacher.
//
// Data: a reference record whose binding observer (a BindingEntityReferenceAttribute)
// sits on the cached BSplineSurface, so the cached surface is bound while the cache holds
// it and is deleted with the cache when nothing else binds it; the approximation error
// the surface's Create_BSpline reported for it (0 for an exact form); and whether its
// parameters differ from the source surface's.
//
// Registry: one process-wide registry, `singletonAttributeRegistry_` (one cache per
// entity), made on first use and never deleted; caches come from its pool.
//
// Lifetime: a change event of the source surface deletes the cache, and so do transform
// and split events (which reach the change reaction) and the deletion of the surface; a
// copy of the surface gets no cache; replacements are ignored and merges follow
// UnsharedAttribute.
//
// Threads: a cache is made whole under the source surface's mutex (UnsharedAttribute::Create)
// by the one thread that builds the source's form (the cacher's gate, CachedBezierForm.h),
// and read by the others once that build is over. Events that delete it run with no
// entity's mutex held (a broadcast pins the cache while its handler runs), on the thread
// that changes the source, which no other thread may use meanwhile.
#ifndef RQ_SURFACES_BSPLINESURFACECACHE_H
#define RQ_SURFACES_BSPLINESURFACECACHE_H

#include "rq/object/AttributeRegistrySingleton.h"
#include "rq/object/EntityReferenceData.h"
#include "rq/object/UnsharedAttribute.h"

namespace RQ
{
class BSplineSurface;
} // namespace RQ

class BSplineSurfaceCache : public RQ::UnsharedAttribute
{
  RQ_DECLARE_CLASSID(BSplineSurfaceCache)

public:
  static RQ::AttributeRegistrySingleton<BSplineSurfaceCache, false> singletonAttributeRegistry_;
  // The registry, made on first use.
  static RQ::AttributeRegistry* Singleton_AttributeRegistry();

  // Attaches to the entity with no cached surface, error 0 and the flag clear.
  BSplineSurfaceCache(RQ::AttributeRegistry* registry, RQ::Entity* entity);
  // Deletes the reference observer (and with it the cached surface when nothing else
  // binds it), then detaches.
  ~BSplineSurfaceCache() override;

  char const* Inquire_Description() const override;
  BSplineSurfaceCache* Copy(bool share) const override;

  // The cached surface, or null.
  RQ::BSplineSurface* Inquire_CachedSurface() const;
  // The record whose observer binds the cached surface.
  RQ::EntityReferenceData& Inquire_Reference() { return reference_; }
  double Inquire_Error() const { return error_; }
  bool Inquire_Reparameterized() const { return reparameterized_; }
  void Assign_Error(double error) { error_ = error; }
  void Assign_Reparameterized(bool reparameterized) { reparameterized_ = reparameterized; }

protected:
  // The source surface changed: the cache deletes itself (and the cached surface); 0.
  RQ::Error Handle_ChangeEvent(RQ::ChangeEvent const* event) override;
  // A copy of the surface starts without a cache; 0.
  RQ::Error Handle_CopyEvent(RQ::CopyEvent const* event) override;

private:
  RQ::EntityReferenceData reference_;
  double error_;
  bool reparameterized_;
};

#endif
