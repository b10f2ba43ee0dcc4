// BSplineApproximatedCurvePSpaceCurve: the values, domain, breaks and initial sample
// counts of a reparameterised curve for the B-spline approximator.
#include "rq/bspline/BSplineApproximatedCurvePSpaceCurve.h"

#include <algorithm>

#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/CurvePSpaceCurve.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/EntityList.h"

namespace RQ
{

namespace
{

// Null counts as 0, so a missing B-spline drops out when the larger count is taken.
int NumControlPoints(BSplineCurve const* bspline)
{
  return bspline ? bspline->bsplineData.numControlPoints[0] : 0;
}

// The B-spline that defines the curve: its own for a B-spline curve, the parameter-space
// one for a parameter-space curve on a surface, else null.
BSplineCurve const* DefiningBSpline(Curve const* curve)
{
  if (BSplineCurve const* const bspline = BSplineCurve::Downcast(curve))
    return bspline;
  CurveProjectionServices const* const services = CurveProjectionServices::Inquire();
  SurfaceCurve const* const pspace =
    services && services->PSpaceCurve_Downcast ? services->PSpaceCurve_Downcast(curve) : nullptr;
  if (!pspace)
    return nullptr;
  EntityList<Surface> surfaces;
  pspace->Inquire_Surfaces(&surfaces);
  // For a curve on several surfaces the first one in the list decides which parameter-space
  // B-spline is used.
  return surfaces.Size() > 0 ? pspace->Inquire_PSpaceBSplineCurve(surfaces[0]) : nullptr;
}

} // namespace

// Evaluates the combined curve, so the parameter is the one of the reparameterised curve. Three
// values are written even when an error is returned.
Error BSplineApproximatedCurvePSpaceCurve::Evaluate(double const* param, double* value) const
{
  Vector3D point(0.0, 0.0, 0.0);
  Error const error = curve_->Evaluate(param[0], point);
  value[0] = point.X();
  value[1] = point.Y();
  value[2] = point.Z();
  return error;
}

void BSplineApproximatedCurvePSpaceCurve::Inquire_Limits(Interval* limits) const
{
  curve_->Inquire_Limits(limits[0]);
}

Error BSplineApproximatedCurvePSpaceCurve::Interval_Inquire_NumSamples(Interval const* range, int* counts) const
{
  BSplineCurve const* const defining = DefiningBSpline(curve_->curve_);
  int base = defining ? NumControlPoints(defining) : 2;
  // The base curve and the reparameterisation both shape the result, so the one with more control
  // points sets the density. A base curve without a B-spline counts as 2.
  base = std::max(base, NumControlPoints(curve_->reparameterization_));
  Interval limits = Interval::Invalid();
  curve_->Inquire_Limits(limits);
  double const share = limits.Width() > 0.0 ? range[0].Width() / limits.Width() : 0.0;
  // The count is shared by width and truncated: with 10 control points, half the domain gets 5
  // samples and a tenth gets 1, raised to 2. A domain of zero width also gives 2.
  counts[0] = std::max(2, static_cast<int>(base * share));
  counts[1] = 1;
  return Error::No_errors;
}

// The breaks come from the reparameterisation, whose parameter is the one being sampled; breaks of
// the base curve are not added. Unlike the sample count, this needs reparameterization_ to be
// non-null.
Error BSplineApproximatedCurvePSpaceCurve::Inquire_Discontinuities(short, Array<double>& params,
                                                                   Array<int>& kinds) const
{
  curve_->reparameterization_->Inquire_Discontinuities(params, &kinds);
  return Error::No_errors;
}

} // namespace RQ
