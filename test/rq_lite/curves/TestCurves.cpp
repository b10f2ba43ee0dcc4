// The analytic test curve and the odd test geometry of the curve-layer tests.
#include "rq_lite/curves/TestCurves.h"

#include <cmath>

#include "rq/base/IntervalVector3D.h"
#include "rq/curves/Point.h"

namespace RQTest
{

// Answers curve and geometry queries with closed forms, or with plain sampling, so that expected
// values can be worked out by hand. On the arc, the evaluators and the length both go through
// Angle, which turns the parameter into an angle, so stall and skew act alike in each.
// Nearest-point queries clear the result, fill in both ends and only then compute the distance.
// The sheet builds its curve distance on its own point distance.
RQ_DEFINE_CLASSID(TestArcCurve, RQ::Curve)
RQ_DEFINE_CLASSID(TestOddGeometry, RQ::Geometry)
RQ_DEFINE_CLASSID(TestSheet, RQ::Geometry)

namespace
{

constexpr double TWO_PI = 6.283185307179586;

} // namespace

Owned<TestArcCurve> TestArcCurve::Make(ArcShape const& shape)
{
  return Owned<TestArcCurve>(new TestArcCurve(shape));
}

// Skew bends the parameter speed but adds nothing to the angle at either limit. With limits [0, 1]
// and skew 0.5, f still runs from 0 to 1, while df falls from 1.5 to 0.5.
void TestArcCurve::Angle(double t, double& f, double& df, double& ddf) const
{
  double const lo = shape_.limits.Min(), hi = shape_.limits.Max();
  double const width = hi - lo;
  bool const stalled = t < shape_.stall;
  f = stalled ? shape_.stall : t;
  df = stalled ? 0.0 : 1.0;
  ddf = 0.0;
  // Limits of zero width would divide by zero, so the skew term is left out for them.
  if (width > 0.0)
  {
    f += shape_.skew * (t - lo) * (hi - t) / width;
    df += shape_.skew * (hi + lo - 2.0 * t) / width;
    ddf = -2.0 * shape_.skew / width;
  }
}

RQ::Error TestArcCurve::Evaluate(double t, RQ::Vector3D& point) const
{
  RQ::Vector3D first, second;
  return Evaluate_2ndDerivative(t, point, first, second);
}

RQ::Error TestArcCurve::Evaluate_Derivative(double t, RQ::Vector3D& point, RQ::Vector3D& first) const
{
  RQ::Vector3D second;
  return Evaluate_2ndDerivative(t, point, first, second);
}

// The one place where the curve's formula lives; the lower-order evaluators call it and drop what
// they don't need.
RQ::Error TestArcCurve::Evaluate_2ndDerivative(double t, RQ::Vector3D& point, RQ::Vector3D& first,
                                               RQ::Vector3D& second) const
{
  double f, df, ddf;
  Angle(t, f, df, ddf);
  double const R = shape_.radius, a = shape_.lift;
  RQ::Vector3D const p(R * std::cos(f), R * std::sin(f), a * std::sin(f / 2.0));
  RQ::Vector3D const dp(-R * std::sin(f), R * std::cos(f), a / 2.0 * std::cos(f / 2.0));
  RQ::Vector3D const ddp(-R * std::cos(f), -R * std::sin(f), -a / 4.0 * std::sin(f / 2.0));
  point = p;
  // Chain rule: dp and ddp are derivatives by angle and are converted to derivatives by t. In the
  // skew example, at t = 0, df = 1.5 and ddf = -1, so second = 2.25 ddp - dp.
  first = RQ::Vector3D::Combine(dp, df, dp, 0.0);
  second = RQ::Vector3D::Combine(dp, ddf, ddp, df * df);
  return RQ::Error::No_errors;
}

// Null limits mean the whole curve, and a range whose Max lies below its Min gives a negative
// length. The tolerance is ignored.
RQ::Error TestArcCurve::Compute_Length(RQ::Interval const* limits, double, double* length) const
{
  RQ::Interval const range = limits ? *limits : shape_.limits;
  double const sign = range.Max() >= range.Min() ? 1.0 : -1.0;
  double const a = std::min(range.Min(), range.Max()), b = std::max(range.Min(), range.Max());
  if (shape_.lift == 0.0 && shape_.skew == 0.0)
  {
    // Angle already includes the stall: radius 10, stall 1 and range [0, 2] give angles 1 and 2,
    // so the length is 10.
    double fa, fb, d, dd;
    Angle(a, fa, d, dd);
    Angle(b, fb, d, dd);
    *length = sign * shape_.radius * (fb - fa);
    return RQ::Error::No_errors;
  }
  // Composite Simpson rule on the speed.
  int const panels = 2000;
  // Simpson's rule needs an even number of panels. The two ends weigh 1, odd samples 4 and inner
  // even samples 2.
  double const h = (b - a) / panels;
  auto speed = [this](double t) {
    RQ::Vector3D p, d;
    Evaluate_Derivative(t, p, d);
    return d.Magnitude();
  };
  double sum = speed(a) + speed(b);
  for (int i = 1; i < panels; ++i)
    sum += (i % 2 ? 4.0 : 2.0) * speed(a + i * h);
  *length = sign * sum * h / 3.0;
  return RQ::Error::No_errors;
}

RQ::Error TestArcCurve::Inquire_Limits(RQ::Interval& limits) const
{
  limits = shape_.limits;
  return RQ::Error::No_errors;
}

RQ::Error TestArcCurve::Inquire_ExtentBox(RQ::IntervalVector3D& box) const
{
  if (shape_.boxGiven)
  {
    box = shape_.box;
    return RQ::Error::No_errors;
  }
  // Bounds the full circle even when the limits cover only part of it; fabs keeps the z interval
  // ordered for a negative lift.
  double const R = shape_.radius, a = std::fabs(shape_.lift);
  box = RQ::IntervalVector3D(RQ::Interval(-R, R), RQ::Interval(-R, R), RQ::Interval(-a, a));
  return RQ::Error::No_errors;
}

// By angle, for the plain circle (no lift, skew or stall): the angle of the point taken
// into [lo, lo + 2 pi), or the nearer end when it falls outside the limits.
RQ::Error TestArcCurve::Compute_CoordMinimumDistance(RQ::Vector3D const& point, RQ::Interval const* window,
                                                     bool* stop, RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  if (window)
    *stop = false;
  double const lo = shape_.limits.Min(), hi = shape_.limits.Max();
  // With lo = 0, the point (0, -1) has atan2 = -pi/2; the floor is -1, so t becomes 3 pi/2.
  double t = std::atan2(point.Y(), point.X());
  t -= TWO_PI * std::floor((t - lo) / TWO_PI);
  // In the gap beyond the arc the nearest point is an end. For limits [0, pi/2] and the point (0,
  // -1), the squared distances are 2 to lo and 4 to hi, so lo wins; a tie goes to hi.
  if (t > hi)
  {
    RQ::Vector3D atLo, atHi;
    Evaluate(lo, atLo);
    Evaluate(hi, atHi);
    t = point.SquaredDistance(atLo) < point.SquaredDistance(atHi) ? lo : hi;
  }
  Evaluate(t, result->end1.P);
  result->end1.s[0] = t;
  result->end1.entity = this;
  result->end2.P = point;
  // Needs both end points in place, and must come before the window is applied to the result.
  result->Compute_Distance();
  Apply_DistanceWindow(window, stop, result);
  return RQ::Error::No_errors;
}

// Only records the request: the stored limits stay as they were, so later evaluations are
// unaffected.
RQ::Error TestArcCurve::Extend(RQ::Interval const& limits, bool, bool* clamped)
{
  if (clamped)
    *clamped = false;
  extendRequests.push_back(limits);
  return RQ::Error::No_errors;
}

RQ::Error TestSheet::Inquire_ExtentBox(RQ::IntervalVector3D& box) const
{
  box = RQ::IntervalVector3D(RQ::Interval(0.0, 10.0), RQ::Interval(0.0, 1.0), RQ::Interval(0.0));
  return RQ::Error::No_errors;
}

RQ::Error TestSheet::Inquire_ParameterBox(RQ::IntervalVector2D& box) const
{
  box = RQ::IntervalVector2D(0.0, 10.0, 0.0, 1.0);
  return RQ::Error::No_errors;
}

RQ::Error TestSheet::Compute_CoordMinimumDistance(RQ::Vector3D const& point, RQ::Interval const* window,
                                                  bool* stop, RQ::IsectProjPoint* result) const
{
  result->Invalidate();
  if (window)
    *stop = false;
  // Clamping u and v separately gives the nearest point because the sheet is aligned with the
  // axes. The point (12, 0.5, 3) maps to (10, 0.5, 0).
  double const u = RQ::Interval(0.0, 10.0).ClampValue(point.X());
  double const v = RQ::Interval(0.0, 1.0).ClampValue(point.Y());
  result->end1.P = RQ::Vector3D(u, v, 0.0);
  result->end1.s[0] = u;
  result->end1.s[1] = v;
  result->end1.entity = this;
  result->end2.P = point;
  result->Compute_Distance();
  return RQ::Error::No_errors;
}

RQ::Error TestSheet::Internal_Compute_MinimumDistance(RQ::Geometry const* other, RQ::Interval const* window,
                                                      bool* stop, RQ::IsectProjPoint* result) const
{
  if (RQ::Point const* const point = RQ::Point::Downcast(other))
  {
    Compute_CoordMinimumDistance(point->Inquire_Point(), window, stop, result);
    // The coordinate query knows only a position, so the point entity is added here.
    result->end2.entity = point;
    return RQ::Error::No_errors;
  }
  RQ::Curve const* const curve = RQ::Curve::Downcast(other);
  if (!curve)
    return Report_Unsupported("TestSheet::Internal_Compute_MinimumDistance", other);
  RQ::Interval limits;
  curve->Inquire_Limits(limits);
  result->Invalidate();
  for (int i = 0; i <= 100; ++i)
  {
    double const t = limits.Interpolate(i / 100.0);
    RQ::Vector3D p;
    curve->Evaluate(t, p);
    RQ::IsectProjPoint candidate;
    // A null window keeps the callee from writing through the null stop. The caller's window and
    // stop are not used for curves.
    Compute_CoordMinimumDistance(p, nullptr, nullptr, &candidate);
    // The validity test admits the first sample; after that only a strictly smaller distance
    // replaces the result, so the earliest of equal samples stays.
    if (!result->Valid() || candidate.distance < result->distance)
    {
      *result = candidate;
      // Set after the copy, which would otherwise overwrite the curve's parameter and entity.
      result->end2.s[0] = t;
      result->end2.entity = curve;
    }
  }
  return RQ::Error::No_errors;
}

} // namespace RQTest
