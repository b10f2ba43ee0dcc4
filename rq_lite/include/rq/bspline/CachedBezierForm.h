// CachedBezierForm: what the curve and surface cachers share of a geometry's cached
// Bezier-form B-spline: the lookup of the cache attribute, the lookup-or-build step, the
// attachment of a new form and its removal. BSplineCurveCacher (Curve, BSplineCurve,
// BSplineCurveCache) and BSplineSurfaceCacher (Surface, BSplineSurface,
// BSplineSurfaceCache) keep their own checks, messages and filters on top.
//
// Cache is an unshared attribute with a singleton registry, a binding reference to the
// form (Inquire_Reference), the reparameterized flag and the error of the form; `cached`
// reads the form the cache references (null when none).
//
// Threads: the lookup-or-build step runs under the mutex the caller hands in (one
// recursive lock per cacher: a geometry whose Create_BSpline asks for another form takes
// it again on the same thread); attach and flush take no lock of their own.
#ifndef RQ_BSPLINE_CACHEDBEZIERFORM_H
#define RQ_BSPLINE_CACHEDBEZIERFORM_H

#include "rq/base/Error.h"
#include "rq/base/Mutex.h"
#include "rq/base/MutexLocker.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/BindingEntityReference.h"

namespace RQ
{

template <class Source, class Form, class Cache>
struct CachedBezierForm
{
  // The source's cache attribute, or null.
  static Cache* Inquire_Cache(Source const* source)
  {
    return static_cast<Cache*>(source->Inquire_FirstAttribute(Cache::Singleton_AttributeRegistry()));
  }

  // Under the mutex: the cached form when there is one (with its flag and error);
  // otherwise the source's own Create_BSpline at the tolerance, turned to the Bezier basis
  // (every cached form is, whatever the caller asks for) and handed to `fill`(source, form,
  // reparameterized, error). A form that `fill` refuses is deleted (nobody would own it)
  // and the refusal returned; otherwise the form is the answer with the first failure of
  // the conversion or of Create_BSpline.
  template <class Cached, class Fill>
  static Error Lookup_OrBuild(Mutex& mutex, Source const* source, double tolerance, Cached cached, Fill fill,
                              Form const** form, bool* reparameterized, double* error)
  {
    MutexLocker lock(&mutex);
    if (Cache const* cache = Inquire_Cache(source))
      if (Form const* existing = cached(cache))
      {
        *form = existing;
        *reparameterized = cache->Inquire_Reparameterized();
        *error = cache->Inquire_Error();
        return Error::No_errors;
      }

    Form* made = nullptr;
    Error const created = source->Create_BSpline(nullptr, tolerance, &made, reparameterized, error);
    if (!made)
      return created;
    Error const converted = made->Use_BezierBasis();
    Error const filled = fill(source, made, *reparameterized, *error);
    if (filled != Error::No_errors)
    {
      made->Delete();
      return filled;
    }
    *form = made;
    return converted != Error::No_errors ? converted : created;
  }

  // Replaces the source's cache by a new one that binds `form`, with its flag and error.
  static void Attach(Source const* source, Form const* form, bool reparameterized, double error)
  {
    Flush(source);
    AttributeRegistry* registry = Cache::Singleton_AttributeRegistry();
    Cache* cache = new (registry) Cache(registry, const_cast<Source*>(source));
    AttributeRegistry* observers = BindingEntityReferenceAttribute::singletonAttributeRegistry_.Value();
    new (observers) BindingEntityReferenceAttribute(observers, const_cast<Form*>(form), cache->Inquire_Reference());
    cache->Assign_Reparameterized(reparameterized);
    cache->Assign_Error(error);
  }

  // Deletes the source's cache, and with it the form unless something else binds it.
  static void Flush(Source const* source)
  {
    if (Cache* cache = Inquire_Cache(source))
      cache->Delete();
  }
};

} // namespace RQ

#endif
