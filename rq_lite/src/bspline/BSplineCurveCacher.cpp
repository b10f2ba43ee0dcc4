// BSplineCurveCacher: the lookup and building of a curve's cached Bezier-form B-spline,
// its replacement and removal, and the filters that carry limits and points between the
// form and the curve.
#include "rq/bspline/BSplineCurveCacher.h"

#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCache.h"
#include "rq/bspline/CachedBezierForm.h"
#include "rq/curves/Curve.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// One build of a curve's form at a time per curve (CachedBezierForm.h).
FormBuildGate& BuildGate()
{
  static FormBuildGate gate;
  return gate;
}

// A curve on a surface's parameter space (PSpaceCurve, recognised through the surface
// layer's table; without it no curve is one) keeps a 3-D curve of its own, which serves as
// its form when it is a B-spline curve of the basis asked. False for any other curve and
// when the curve's cache failed; otherwise the cached curve and its actual tolerance.
bool Inquire_PSpaceCurveForm(Curve const* curve, Curve const** form, double* error)
{
  *form = nullptr;
  CurveProjectionServices const* const services = CurveProjectionServices::Inquire();
  SurfaceCurve const* const pspace =
    services && services->PSpaceCurve_Downcast ? services->PSpaceCurve_Downcast(curve) : nullptr;
  if (!pspace)
    return false;
  if (pspace->Inquire_CachedCurve(form, error) != Error::No_errors)
  {
    *form = nullptr;
    return false;
  }
  return *form != nullptr;
}

// A B-spline curve that serves as its own form for the basis asked.
bool Is_OwnForm(BSplineCurve const* bspline, bool bezier)
{
  return bspline && (!bezier || bspline->bsplineData.bezierForm);
}

using Source = Curve;
using Cache = BSplineCurveCache;
using Store = CachedBezierForm<Source, BSplineCurve, Cache>;

} // namespace

Error BSplineCurveCacher::Inquire_CachedBSpline(Curve const* curve, double tolerance, bool bezier,
                                                BSplineCurve const** bspline, bool* reparameterized,
                                                double* error)
{
  *bspline = nullptr;
  *reparameterized = false;
  *error = 0.0;

  BSplineCurve const* self = BSplineCurve::Downcast(curve);
  if (Is_OwnForm(self, bezier))
  {
    *bspline = self;
    return Error::No_errors;
  }
  Curve const* surfaceCurve = nullptr;
  if (Inquire_PSpaceCurveForm(curve, &surfaceCurve, error))
  {
    BSplineCurve const* form = BSplineCurve::Downcast(surfaceCurve);
    if (Is_OwnForm(form, bezier))
    {
      *bspline = form;
      return Error::No_errors;
    }
  }

  return Store::Lookup_OrBuild(
    BuildGate(), curve, tolerance, [](Cache const* cache) { return cache->Inquire_CachedCurve(); },
    [](Source const* from, BSplineCurve const* form, bool flag, double deviation) {
      return BSplineCurveCacher::Fill_CachedBSpline(from, form, flag, deviation);
    },
    bspline, reparameterized, error);
}

Error BSplineCurveCacher::Fill_CachedBSpline(Curve const* curve, BSplineCurve const* bspline,
                                             bool reparameterized, double error)
{
  if (bspline->Inquire_Bound())
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "INTERNAL ERROR:  BSplineCurveCacher::Fill_CachedBSpline:  Cached BSplineCurve (%s) is bound!\n",
      bspline->Inquire_Description()));
    return Error::Weakly_bound;
  }
  Store::Attach(curve, bspline, reparameterized, error);
  return Error::No_errors;
}

Error BSplineCurveCacher::Flush_CachedBSpline(Curve const* curve)
{
  Store::Flush(curve);
  return Error::No_errors;
}

Error BSplineCurveCacher::Filter_Limits(Curve const* curve, BSplineCurve const* bspline,
                                        bool reparameterized, double error, Interval& limits)
{
  if (static_cast<Curve const*>(bspline) == curve || (error == 0.0 && !reparameterized))
    return Error::No_errors;
  Vector3D low, high;
  curve->Evaluate(limits.Min(), low);
  curve->Evaluate(limits.Max(), high);
  return bspline->Compute_CoordLimits(low, high, limits);
}

Error BSplineCurveCacher::Filter_IsectProjPoints(Curve const* curve, BSplineCurve const* bspline,
                                                 bool reparameterized, double error,
                                                 Array<IsectProjPoint>* points)
{
  return Store::Filter_IsectProjPoints(curve, bspline, reparameterized, error, points,
                                      "BSplineCurveCacher::Filter_IsectProjPoints");
}

} // namespace RQ
