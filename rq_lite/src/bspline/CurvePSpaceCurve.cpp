// CurvePSpaceCurve: the reparameterisation function built from sample tables (the checks,
// the slopes and their limits), evaluation through it, and the B-spline fit of the pair.
#include "rq/bspline/CurvePSpaceCurve.h"

#include <cmath>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineApproximatedCurvePSpaceCurve.h"
#include "rq/bspline/BSplineApproximator.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/SplineCurve.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// Each refusal of Create_Reparameterization leaves through here before anything is allocated, so
// *result is still null and nothing has to be released.
Error Refuse(char const* what)
{
  ErrorLogger::LogError(CharString("CurvePSpaceCurve::Create_Reparameterization:  ") + what);
  return Error::Invalid_specification;
}

// Of more than two old parameters every step goes the way of the second one: strictly up,
// or never up.
bool RunsOneWay(Array<double> const& t)
{
  int const n = t.Size();
  // A pair passes without any comparison, so two equal old parameters are accepted.
  if (n <= 2)
    return true;
  // The second step sets the direction, and a flat step counts as not up: {3, 2, 2, 1} passes,
  // while {1, 2, 2, 3} fails because its second step is flat and its first one rises.
  bool const up = t[1] < t[2];
  if ((t[0] < t[1]) != up)
    return false;
  for (int i = 3; i < n; ++i)
    if ((t[i - 1] < t[i]) != up)
      return false;
  return true;
}

bool StrictlyIncreasing(Array<double> const& s)
{
  // The negated comparison refuses a NaN as well as a repeated value. Slopes and SlopeLimit divide
  // by differences of these values and rely on none being zero.
  for (int i = 1; i < s.Size(); ++i)
    if (!(s[i - 1] < s[i]))
      return false;
  return true;
}

// The slopes dt/ds at the samples: given, else differences of the neighbours.
std::vector<double> Slopes(Array<double> const& t, Array<double> const& s, Array<double> const* given)
{
  int const n = t.Size();
  std::vector<double> m(n);
  if (given)
  {
    for (int i = 0; i < n; ++i)
      m[i] = (*given)[i];
    return m;
  }
  // An end has one neighbour and takes the secant of its own span; an inner sample takes the
  // secant across both its spans. For t = {0, 1, 4} at s = {0, 1, 2} the slopes are 1, 2 and 3.
  m[0] = (t[1] - t[0]) / (s[1] - s[0]);
  m[n - 1] = (t[n - 1] - t[n - 2]) / (s[n - 1] - s[n - 2]);
  for (int i = 1; i < n - 1; ++i)
    m[i] = (t[i + 1] - t[i - 1]) / (s[i + 1] - s[i - 1]);
  return m;
}

// 1.5 times the secant slope between samples i and j, in the form that keeps the inner
// Bezier value of the span within half the span's change of t.
double SlopeLimit(Array<double> const& t, Array<double> const& s, int i, int j)
{
  // With t going from 0 to 4 while s goes from 0 to 2, this is 2 / 0.6667 = 3, and the inner
  // Bezier value 0 + 3 * 2 / 3 = 2 lies exactly halfway.
  return (t[i] - (0.5 * t[i] + 0.5 * t[j])) /
         (s[i] - (0.6666666666666667 * s[i] + 0.3333333333333333 * s[j]));
}

void Limit(std::vector<double>& m, Array<double> const& t, Array<double> const& s, int i, int j)
{
  double const limit = SlopeLimit(t, s, i, j);
  // The negated test also replaces a NaN slope. The replacement carries the sign of the secant,
  // and a flat span brings the slope to zero.
  if (!(std::fabs(m[i]) <= std::fabs(limit)))
    m[i] = limit;
}

void LimitSlopes(std::vector<double>& m, Array<double> const& t, Array<double> const& s)
{
  int const n = t.Size();
  for (int i = 1; i < n - 1; ++i)
  {
    double const before = std::fabs((t[i] - t[i - 1]) / (s[i] - s[i - 1]));
    double const after = std::fabs((t[i + 1] - t[i]) / (s[i + 1] - s[i]));
    // The flatter neighbour gives the stricter limit, which then holds for both spans. For t = {0,
    // 1, 4} at s = {0, 1, 2} the middle slope 2 is cut to 1.5, from the first span's secant of 1.
    Limit(m, t, s, i, before < after ? i - 1 : i + 1);
  }
  Limit(m, t, s, 0, 1);
  Limit(m, t, s, n - 1, n - 2);
}

} // namespace

Error CurvePSpaceCurve::Create_Reparameterization(Curve const* curve, Array<double> const& oldParameters,
                                                  Array<double> const& newParameters,
                                                  Array<double> const* derivatives, CurvePSpaceCurve** result)
{
  *result = nullptr;
  int const n = oldParameters.Size();
  if (newParameters.Size() != n)
    return Refuse("Input parameter lists must have the same length!\n");
  // Slopes reads the samples at index 1 and n - 2, so shorter lists must be turned away first.
  if (n < 2)
    return Refuse("Minimum of 2 parameters required!\n");
  if (derivatives && derivatives->Size() < n)
    return Refuse("List of derivatives is shorter than the parameter lists!\n");
  if (!RunsOneWay(oldParameters))
    return Refuse("List of original Curve parameters must be monotonic!\n");
  if (!StrictlyIncreasing(newParameters))
    return Refuse("List of new Curve parameters must be monotonically increasing!\n");

  std::vector<double> slopes = Slopes(oldParameters, newParameters, derivatives);
  LimitSlopes(slopes, oldParameters, newParameters);
  std::vector<Vector3D> points, tangents;
  points.reserve(n);
  tangents.reserve(n);
  for (int i = 0; i < n; ++i)
  {
    // The function t(s) is stored as a curve along the x axis; the evaluators read it back through
    // X().
    points.emplace_back(oldParameters[i], 0.0, 0.0);
    tangents.emplace_back(slopes[i], 0.0, 0.0);
  }
  BSplineCurve* function = nullptr;
  Error const error =
    SplineCurve::Create_BSpline(points.data(), tangents.data(), newParameters.ConstData(), n, &function);
  if (error != Error::No_errors)
  {
    if (function)
      function->Delete();
    return error;
  }
  CurvePSpaceCurve* made = new CurvePSpaceCurve;
  // The destructor below deletes the function but not this curve, which must stay valid as long as
  // the new object is evaluated.
  made->curve_ = curve;
  made->reparameterization_ = function;
  *result = made;
  return Error::No_errors;
}

CurvePSpaceCurve::~CurvePSpaceCurve()
{
  // A function that reports itself bound is left alone.
  if (reparameterization_ && !reparameterization_->Inquire_Bound())
    reparameterization_->Delete();
}

Error CurvePSpaceCurve::Evaluate(double s, Vector3D& point) const
{
  if (!std::isfinite(s))
    return Error::Parameter_outofrange;
  Vector3D t(0.0, 0.0, 0.0);
  reparameterization_->Evaluate(s, t);
  // The new parameter s is first mapped to the curve's own parameter t, and the curve is evaluated
  // there.
  return curve_->Evaluate(t.X(), point);
}

Error CurvePSpaceCurve::Evaluate_Derivative(double s, Vector3D& point, Vector3D& derivative) const
{
  if (!std::isfinite(s))
    return Error::Parameter_outofrange;
  Vector3D t(0.0, 0.0, 0.0), dt(0.0, 0.0, 0.0);
  reparameterization_->Evaluate_Derivative(s, t, dt);
  Error const error = curve_->Evaluate_Derivative(t.X(), point, derivative);
  // Chain rule: the curve's derivative by t times dt/ds. Where the function is flat the result is
  // the zero vector, even if the curve itself has a tangent there.
  derivative *= dt.X();
  return error;
}

Error CurvePSpaceCurve::Inquire_Limits(Interval& limits) const
{
  // These are limits of the new parameter s, not of the underlying curve's t.
  return reparameterization_->Inquire_Limits(limits);
}

Error CurvePSpaceCurve::Create_BSpline(Interval const* limits, double tolerance, BSplineCurve** result,
                                       bool* reparameterized, double* deviation) const
{
  *result = nullptr;
  *reparameterized = false;
  if (tolerance == 0.0)
    tolerance = Tolerance::DefaultCurveFit_;
  *deviation = tolerance;
  BSplineApproximatedCurvePSpaceCurve const function(this);
  Interval domain = Interval::Invalid();
  if (limits)
    domain = *limits;
  else
    Inquire_Limits(domain);
  BSplineCurve const* const bspline = BSplineCurve::Downcast(curve_);
  bool const parameterSpace = bspline && bspline->parameterSpace;
  int const degrees[2] = {3, 0};
  BSplineApproximator::Options const options;
  BSpline* fitted = nullptr;
  double reached = 0.0;
  Error const error = BSplineApproximator::Approximate_ContinuousFunction(
    &function, degrees, parameterSpace, &domain, tolerance, options, &fitted, &reached);
  // The caller gets the curve object that owns the fitted data. It is handed over whatever the
  // error code, so *result can be non-null on a failure.
  if (fitted)
    *result = static_cast<BSplineCurve*>(fitted->owner);
  return error;
}

} // namespace RQ
