// BSplineApproximatedCurve: a curve as a function for the B-spline approximator (its
// parameter mapping, values, derivatives, sample counts and discontinuities), and the fit
// of a B-spline to a curve that uses it.
#include "rq/bspline/BSplineApproximatedCurve.h"

#include <algorithm>
#include <cmath>

#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineApproximator.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/KnotVector.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/Surface.h"
#include "rq/curves/SurfaceCurve.h"
#include "rq/object/EntityList.h"

namespace RQ
{

namespace
{

// The curve as a parameter-space curve, through the surface layer's table; null for every
// other curve and while the table or its entry is missing.
SurfaceCurve const* PSpaceCurve_Of(Curve const* curve)
{
  CurveProjectionServices const* const services = CurveProjectionServices::Inquire();
  return services && services->PSpaceCurve_Downcast ? services->PSpaceCurve_Downcast(curve) : nullptr;
}

// The samples that the stretches from the one holding `from` to the one holding `to` ask
// for, k per stretch sharing their ends; 0 when the list cannot tell stretches apart.
int Stretch_Samples(Array<double> const& breaks, int k, double from, double to)
{
  // Fewer than two breaks bound no stretch. The 0 returned loses against the minimum that the
  // callers apply with max.
  int const D = breaks.Size();
  if (D < 2)
    return 0;
  double const* const values = breaks.ConstData();
  int const first = KnotVector::KnotInterval(values, D, 0, from);
  int const last = KnotVector::KnotInterval(values, D, 0, to);
  // Neighbouring stretches share an end sample, so each adds k - 1 and one is added at the end:
  // two stretches with k = 3 need 2 * 2 + 1 = 5 samples.
  return (last - first + 1) * (k - 1) + 1;
}

} // namespace

// The order of steps matters: the limits must be set before the length is measured over them, and
// the parameter-space curve must be known before its surface is asked for stretches. Lengths are
// computed to a tenth of the fit tolerance, so 0.01 becomes 0.001.
BSplineApproximatedCurve::BSplineApproximatedCurve(Curve const* curve, Interval const* limits, double tolerance,
                                                   bool arcLength, Error* error)
  : BSplineApproximatedFunction(1), curve_(curve), lengthTolerance_(tolerance / 10.0), arcLength_(arcLength)
{
  BSplineCurve const* const bspline = BSplineCurve::Downcast(curve);
  parameterSpace_ = bspline && bspline->parameterSpace;
  if (error)
    *error = Error::No_errors;
  if (limits)
    limits_ = *limits;
  else
    curve->Inquire_Limits(limits_);
  curve->Inquire_Discontinuities(discontinuities_, &discontinuityOrders_);
  // One sample more than the degree for each stretch, so a cubic gets 4; a curve that is not a
  // B-spline gets 3.
  samplesPerStretch_ = bspline ? bspline->bsplineData.degree[0] + 1 : 3;
  pspaceCurve_ = PSpaceCurve_Of(curve);
  if (pspaceCurve_)
    Inquire_SurfaceStretches();
  if (arcLength_)
  {
    double length = 0.0;
    curve->Compute_Length(&limits_, lengthTolerance_, &length);
    // With arc length the domain runs from 0 to the length, while limits_ keeps the curve's own
    // parameter range for Map_Parameter.
    domain_ = Interval(0.0, length);
  }
  else
    domain_ = limits_;
}

// Needs pspaceCurve_ to be set. It looks at the first surface of the curve alone, and the degree
// of the parameter-space B-spline replaces the sample count chosen in the constructor.
void BSplineApproximatedCurve::Inquire_SurfaceStretches()
{
  EntityList<Surface> surfaces;
  pspaceCurve_->Inquire_Surfaces(&surfaces);
  surface_ = surfaces.Size() > 0 ? surfaces[0] : nullptr;
  if (BSplineCurve const* pspace = pspaceCurve_->Inquire_PSpaceBSplineCurve(surface_))
    samplesPerStretch_ = pspace->bsplineData.degree[0] + 1;
  if (!surface_)
    return;
  surface_->Inquire_Discontinuities(Surface::iU, uDiscontinuities_, &uDiscontinuityOrders_);
  surface_->Inquire_Discontinuities(Surface::iV, vDiscontinuities_, &vDiscontinuityOrders_);
  BSplineSurface const* const patch = BSplineSurface::Downcast(surface_);
  uSamplesPerStretch_ = patch ? patch->bsplineData.degree[0] + 1 : 3;
  vSamplesPerStretch_ = patch ? patch->bsplineData.degree[1] + 1 : 3;
}

// Turns the approximator's parameter into the curve's: the same value without arc length,
// otherwise the parameter at length s from the start of limits_. On false, *t is not written.
bool BSplineApproximatedCurve::Map_Parameter(double s, double* t, Error* error) const
{
  if (!arcLength_)
  {
    *t = s;
    return true;
  }
  double mapped = limits_.Min();
  Error const mapping = curve_->Compute_ParameterFromLength(&limits_, lengthTolerance_, s, &mapped);
  // An out-of-range or inaccurate length does not stop the fit; the parameter found is used as it
  // is. mapped starts at the lower limit, so it has a defined value in any case.
  if (mapping != Error::No_errors && mapping != Error::Parameter_outofrange &&
      mapping != Error::Inaccurate_length)
  {
    *error = mapping;
    return false;
  }
  *t = mapped;
  return true;
}

Error BSplineApproximatedCurve::Evaluate(double const* param, double* value) const
{
  double t = 0.0;
  Error error = Error::No_errors;
  if (!Map_Parameter(param[0], &t, &error))
    return error;
  Vector3D point(0.0, 0.0, 0.0);
  error = curve_->Evaluate(t, point);
  value[0] = point.X();
  value[1] = point.Y();
  // A parameter-space curve has two values per point, so value[2] is left alone and the caller's
  // array may hold just two.
  if (!parameterSpace_)
    value[2] = point.Z();
  return error;
}

void BSplineApproximatedCurve::Inquire_Limits(Interval* limits) const
{
  limits[0] = domain_;
}

Error BSplineApproximatedCurve::Evaluate_Derivatives(double const* param, double* value, double* derivU,
                                                     double*) const
{
  double t = 0.0;
  Error error = Error::No_errors;
  if (!Map_Parameter(param[0], &t, &error))
    return error;
  Vector3D point(0.0, 0.0, 0.0), first(0.0, 0.0, 0.0);
  error = curve_->Evaluate_Derivative(t, point, first);
  // By the chain rule the derivative by length is the derivative by parameter divided by the
  // speed: (3, 4, 0) has speed 5 and becomes (0.6, 0.8, 0). A speed near zero skips the division
  // and leaves the vector unscaled.
  if (arcLength_)
  {
    double const speed = first.Magnitude();
    if (speed > Tolerance::DivideByZero_ * Tolerance::DivideByZero_)
      first *= 1.0 / speed;
  }
  int const n = parameterSpace_ ? 2 : 3;
  for (int k = 0; k < n; ++k)
  {
    value[k] = point[k];
    derivU[k] = first[k];
  }
  return error;
}

Error BSplineApproximatedCurve::Interval_Inquire_NumSamples(Interval const* range, int* counts) const
{
  counts[0] = 2;
  counts[1] = 1;
  int const D = discontinuities_.Size();
  int const k = samplesPerStretch_;
  // The breaks are curve parameters and cannot be compared with a range of lengths, so the total
  // is shared out by width. Three breaks with k = 4 give 7 samples, and half the domain gets 3
  // after truncation. Without breaks the minimum of 2 applies.
  if (arcLength_)
  {
    double const width = domain_.Width();
    double const share = width > 0.0 ? range[0].Width() / width : 0.0;
    int const n = static_cast<int>(((D - 1) * (k - 1) + 1) * share);
    counts[0] = std::max(n, 2);
    return Error::No_errors;
  }
  counts[0] = std::max(Stretch_Samples(discontinuities_, k, range[0].Min(), range[0].Max()), 2);
  if (!pspaceCurve_)
    return Error::No_errors;
  // A long interval also samples every stretch of the surface that it crosses.
  double const width = domain_.Width();
  // Below a quarter of the domain the curve's own stretches decide alone. Writing the width test
  // as a negation also returns here for a width that is not a number.
  if (!(width > 0.0) || range[0].Width() / width < 0.25)
    return Error::No_errors;
  Vector2D from(0.0, 0.0), to(0.0, 0.0);
  // The range can be used directly as curve parameters, because the arc length case has already
  // returned.
  Error error = pspaceCurve_->Evaluate_SurfaceParameter(surface_, range[0].Min(), from);
  if (error != Error::No_errors)
    return error;
  error = pspaceCurve_->Evaluate_SurfaceParameter(surface_, range[0].Max(), to);
  if (error != Error::No_errors)
    return error;
  counts[0] = std::max(counts[0], Stretch_Samples(uDiscontinuities_, uSamplesPerStretch_, from.U(), to.U()));
  counts[0] = std::max(counts[0], Stretch_Samples(vDiscontinuities_, vSamplesPerStretch_, from.V(), to.V()));
  return Error::No_errors;
}

Error BSplineApproximatedCurve::Inquire_Discontinuities(short, Array<double>& params, Array<int>& kinds) const
{
  // The breaks are known as curve parameters, not lengths, so none are reported and both arrays
  // stay as the caller passed them.
  if (arcLength_)
    return Error::No_errors;
  params = discontinuities_;
  kinds = discontinuityOrders_;
  return Error::No_errors;
}

Error BSplineApproximatedCurve::Create_BSplineApproximation(Curve const* curve, Interval const* limits,
                                                            double tolerance, int degree, bool arcLength,
                                                            BSplineCurve** result)
{
  *result = nullptr;
  Error made = Error::No_errors;
  BSplineApproximatedCurve const function(curve, limits, tolerance, arcLength, &made);
  if (made != Error::No_errors)
    return made;
  BSplineApproximator::Options options;
  if (function.pspaceCurve_)
  {
    // Split at every break of the curve, and allow one interval per stretch.
    options.splitAtDiscontinuities = true;
    Array<double> breaks;
    Array<int> orders;
    function.Inquire_Discontinuities(0, breaks, orders);
    // The limit is never lowered: it changes when there are more breaks than allowed intervals,
    // and one less than that count is still at least the old limit. With arc length breaks stays
    // empty and the limit is kept.
    if (breaks.Size() > options.maxIntervals[0])
      options.maxIntervals[0] = breaks.Size() - 1;
  }
  Interval domain = Interval::Invalid();
  function.Inquire_Limits(&domain);
  int const degrees[2] = {degree, 0};
  BSpline* bspline = nullptr;
  double deviation = 0.0;
  Error const error = BSplineApproximator::Approximate_ContinuousFunction(
      &function, degrees, function.Inquire_ParameterSpace(), &domain, tolerance, options, &bspline, &deviation);
  // The fit returns the B-spline data, and the curve handed out is the object that owns it. The
  // test is on the pointer, not the error, so a result can come back together with an error.
  if (bspline)
    *result = static_cast<BSplineCurve*>(bspline->owner);
  return error;
}

} // namespace RQ
