// BSplineApproximatedSurface: a surface as a function of two parameters for the B-spline
// approximator.
#include "rq/bspline/BSplineApproximatedSurface.h"

#include <algorithm>

#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineApproximator.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Surface.h"

namespace RQ
{

// The two parameters are taken as u and v. The point is copied out even when the surface reports
// an error, so callers must check the returned error before using it.
Error BSplineApproximatedSurface::Evaluate(double const* param, double* value) const
{
  Vector3D point(0.0, 0.0, 0.0);
  Error const error = surface_->Evaluate(Vector2D(param[0], param[1]), point);
  for (int k = 0; k < 3; ++k)
    value[k] = point[k];
  return error;
}

// Writes two intervals, U first, so limits must point to an array of two. These are the limits of
// the whole surface, not of a smaller region chosen for a fit.
void BSplineApproximatedSurface::Inquire_Limits(Interval* limits) const
{
  IntervalVector2D box(Interval::Invalid(), Interval::Invalid());
  surface_->Inquire_Limits(box);
  limits[0] = box.U();
  limits[1] = box.V();
}

Error BSplineApproximatedSurface::Evaluate_Derivatives(double const* param, double* value, double* derivU,
                                                       double* derivV) const
{
  Vector3D point(0.0, 0.0, 0.0), su(0.0, 0.0, 0.0), sv(0.0, 0.0, 0.0);
  // One call gives the point and both partial derivatives, so no difference steps are taken and
  // nothing is evaluated outside the given parameters.
  Error const error = surface_->Evaluate_Partials(Vector2D(param[0], param[1]), point, su, sv);
  for (int k = 0; k < 3; ++k)
  {
    value[k] = point[k];
    derivU[k] = su[k];
    derivV[k] = sv[k];
  }
  return error;
}

Error BSplineApproximatedSurface::Interval_Inquire_NumSamples(Interval const* range, int* counts) const
{
  // A surface that is not a B-spline has no control points to count, so it starts from 2 in each
  // direction.
  int controlPoints[2] = {2, 2};
  if (BSplineSurface const* const bspline = BSplineSurface::Downcast(surface_))
  {
    controlPoints[0] = bspline->bsplineData.numControlPoints[0];
    controlPoints[1] = bspline->bsplineData.numControlPoints[1];
  }
  Interval limits[2];
  Inquire_Limits(limits);
  for (int d = 0; d < 2; ++d)
  {
    double const width = limits[d].Width();
    // The share is measured against the whole surface, even when the fit covers a smaller region.
    // With 12 x 6 control points, a range of half of U and all of V gets 6 samples each way; a
    // width of zero falls back to 2.
    double const share = width > 0.0 ? range[d].Width() / width : 0.0;
    counts[d] = std::max(static_cast<int>(controlPoints[d] * share), 2);
  }
  return Error::No_errors;
}

Error BSplineApproximatedSurface::Inquire_Discontinuities(short direction, Array<double>& params,
                                                          Array<int>& kinds) const
{
  // The direction goes to the surface as its own direction code. It is narrowed to an unsigned
  // char, so it must be one of the codes the surface knows.
  surface_->Inquire_Discontinuities(static_cast<unsigned char>(direction), params, &kinds);
  return Error::No_errors;
}

// Fits over the given limits, or over the whole surface when limits is null. *result is null until
// a B-spline has been made, so it is defined on every return.
Error BSplineApproximatedSurface::Create_BSplineApproximation(Surface const* surface, IntervalVector2D const* limits,
                                                              double tolerance, int degreeU, int degreeV,
                                                              BSplineSurface** result)
{
  *result = nullptr;
  BSplineApproximatedSurface const function(surface);
  Interval domain[2];
  if (limits)
  {
    domain[0] = limits->U();
    domain[1] = limits->V();
  }
  else
    function.Inquire_Limits(domain);
  BSplineApproximator::Options options;
  // Sets the most intervals the fit may use to 100 in both directions, in place of the default of
  // the options.
  options.maxIntervals[0] = options.maxIntervals[1] = 100;
  int const degrees[2] = {degreeU, degreeV};
  BSpline* bspline = nullptr;
  double deviation = 0.0;
  // The false says that the values are not those of a parameter-space curve: Evaluate writes three
  // coordinates per point.
  Error const error = BSplineApproximator::Approximate_ContinuousFunction(&function, degrees, false, domain,
                                                                          tolerance, options, &bspline, &deviation);
  // The surface handed out is the owner of the fitted data. As for curves, it is returned whenever
  // data exists, even along with an error, so callers should look at both.
  if (bspline)
    *result = static_cast<BSplineSurface*>(bspline->owner);
  return error;
}

} // namespace RQ
