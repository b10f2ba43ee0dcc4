// BSplineCurve: points and derivatives, arc length, enclosed area and the nearest point.
#include "rq/bspline/BSplineCurve.h"

#include <cmath>

#include "rq/base/Integration1D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BSplineSegment.h"
#include "rq/bspline/CurveProjectPoint.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/PeriodicGeometry.h"

namespace RQ
{

namespace
{

// The integrand of the arc length of one piece: |C'(t)|.
class BSplineCurveLengthIntegrator : public Integration1D
{
public:
  explicit BSplineCurveLengthIntegrator(BSplineInterval const* piece) : piece_(piece) {}

  double Evaluate(double t) override
  {
    Vector3D first;
    BSplineSegment::Evaluate(piece_, t, nullptr, &first, nullptr);
    return first.Magnitude();
  }

private:
  BSplineInterval const* piece_;
};

// The integrand of the enclosed area: the rate ((C - O) x C') . N / 2 at which the
// segment from O to C(t) sweeps area in the plane with normal N, written as the cross
// product of the points half a derivative before and after C. Strictly inside the piece
// being integrated (of a curve with valid limits) the piece is evaluated at once, as
// Evaluate_Derivative would find and evaluate it; elsewhere the curve is asked.
class BSplineCurveArea2DIntegrator : public Integration1D
{
public:
  BSplineCurveArea2DIntegrator(Curve const* curve, BSplineInterval const* piece, Vector3D const* origin,
                               Vector3D const* normal)
    : curve_(curve), piece_(piece), origin_(origin), normal_(normal)
  {
    if (piece_)
      piece_->BSplineInterval_Inquire_Limits(&inside_);
  }

  double Evaluate(double t) override
  {
    Vector3D point, first;
    if (piece_ && t > inside_.Min() && t < inside_.Max())
      BSplineSegment::Evaluate(piece_, t, &point, &first, nullptr);
    else
      curve_->Evaluate_Derivative(t, point, first);
    Vector3D half = first;
    half *= 0.5;
    Vector3D a = point, b = point;
    a -= half;
    a -= *origin_;
    b += half;
    b -= *origin_;
    return 0.5 * a.CrossProduct(b).DotProduct(*normal_);
  }

private:
  Curve const* curve_;
  BSplineInterval const* piece_; // null: always ask the curve
  Interval inside_;
  Vector3D const* origin_;
  Vector3D const* normal_;
};

// The piece of the curve that holds t, or null (logged by the B-spline) when the curve
// has no pieces.
BSplineInterval const* Select_Piece(BSpline const& spline, double t)
{
  int const index = spline.Compute_KnotInterval(t, 0);
  return index < 0 ? nullptr : spline.Inquire_Interval(index);
}

// Integrates the pieces from the one holding range.Min() to the one holding range.Max(),
// the first clipped to start at range.Min() and the last to end at range.Max(); `make`
// builds the integrator of a piece, `tolerance` gives the tolerance of a clipped range.
// The last non-zero code of a piece is returned; 2053 without pieces.
template<class MakeIntegrator, class PieceTolerance>
Error Integrate_Pieces(BSpline const& spline, Interval const& range, bool relative,
                       MakeIntegrator make, PieceTolerance tolerance, double* sum)
{
  *sum = 0.0;
  int const first = spline.Compute_KnotInterval(range.Min(), 0);
  int const last = spline.Compute_KnotInterval(range.Max(), 0);
  if (first < 0 || last < 0)
    return Error::Invalid_knots;
  Error result = Error::No_errors;
  for (int i = first; i <= last; ++i)
  {
    BSplineInterval const* const piece = spline.Inquire_Interval(i);
    Interval clipped;
    piece->BSplineInterval_Inquire_Limits(&clipped);
    if (i == first)
      clipped.Min() = range.Min();
    if (i == last)
      clipped.Max() = range.Max();
    auto integrator = make(piece);
    double part = 0.0;
    Error const error = integrator.Integrate(clipped, tolerance(clipped), relative, &part);
    if (error != Error::No_errors)
      result = error;
    *sum += part;
  }
  return result;
}

} // namespace

// --- Points and derivatives --------------------------------------------------------------

namespace
{

// The shared steps of the three evaluations: the piece that holds t, or the parameter
// wrapped into the limits of a periodic curve evaluated outside them. Returns the piece,
// or null with `wrapped` set when the caller should evaluate again at `t`, or null with
// `wrapped` clear when the curve has no pieces or its limits are not a finite interval.
BSplineInterval const* Prepare_Evaluation(BSplineCurve const* curve, double& t, bool& wrapped)
{
  wrapped = false;
  Interval limits;
  curve->bsplineData.BSpline_Inquire_Limits(&limits);
  if (!(std::isfinite(limits.Min()) && std::isfinite(limits.Max()) && limits.Min() <= limits.Max()))
    return nullptr;
  BSplineInterval const* const piece = Select_Piece(curve->bsplineData, t);
  if ((t < limits.Min() || t > limits.Max()) && curve->Inquire_Periodic(nullptr))
  {
    double u = PeriodicGeometry::Compute_WrappedPeriodicParameter(limits, t);
    // Rounding must not leave the wrapped value outside, or the evaluation would wrap
    // again and again.
    u = u < limits.Min() ? limits.Min() : u > limits.Max() ? limits.Max() : u;
    t = u;
    wrapped = true;
    return nullptr;
  }
  return piece;
}

Error No_Pieces(Vector3D* point, Vector3D* first, Vector3D* second)
{
  Vector3D* const results[3] = {point, first, second};
  for (Vector3D* result : results)
    if (result)
      *result = Vector3D(0.0, 0.0, 0.0);
  return Error::Invalid_knots;
}

} // namespace

Error BSplineCurve::Evaluate(double t, Vector3D& point) const
{
  bool wrapped = false;
  BSplineInterval const* const piece = Prepare_Evaluation(this, t, wrapped);
  if (wrapped)
    return Evaluate(t, point);
  if (!piece)
    return No_Pieces(&point, nullptr, nullptr);
  BSplineSegment::Evaluate(piece, t, &point, nullptr, nullptr);
  return Error::No_errors;
}

Error BSplineCurve::Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const
{
  bool wrapped = false;
  BSplineInterval const* const piece = Prepare_Evaluation(this, t, wrapped);
  if (wrapped)
    return Evaluate_Derivative(t, point, first);
  if (!piece)
    return No_Pieces(&point, &first, nullptr);
  BSplineSegment::Evaluate(piece, t, &point, &first, nullptr);
  return Error::No_errors;
}

Error BSplineCurve::Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first,
                                           Vector3D& second) const
{
  bool wrapped = false;
  BSplineInterval const* const piece = Prepare_Evaluation(this, t, wrapped);
  if (wrapped)
    return Evaluate_2ndDerivative(t, point, first, second);
  if (!piece)
    return No_Pieces(&point, &first, &second);
  BSplineSegment::Evaluate(piece, t, &point, &first, &second);
  return Error::No_errors;
}

// --- Length and area ---------------------------------------------------------------------

Error BSplineCurve::Compute_Length(Interval const* limits, double tolerance, double* length) const
{
  *length = 0.0;
  Interval range;
  bool reversed = false;
  if (limits)
  {
    range = *limits;
    if (range.Min() > range.Max())
    {
      range = Interval(range.Max(), range.Min());
      reversed = true;
    }
  }
  else
    bsplineData.BSpline_Inquire_Limits(&range);
  double const width = range.Max() - range.Min();
  double const perUnit = width > Tolerance::Convergence ? tolerance / width : tolerance;
  double sum = 0.0;
  Error const error = Integrate_Pieces(
    bsplineData, range, false,
    [](BSplineInterval const* piece) { return BSplineCurveLengthIntegrator(piece); },
    [perUnit](Interval const& clipped) { return perUnit * (clipped.Max() - clipped.Min()); }, &sum);
  *length = reversed ? -sum : sum;
  return error;
}

Error BSplineCurve::Compute_EnclosedArea(Interval const* limits, Vector3D const& origin,
                                         Vector3D const& normal, double tolerance, double* area) const
{
  *area = 0.0;
  Interval range;
  if (limits)
    range = *limits;
  else
    bsplineData.BSpline_Inquire_Limits(&range);
  Curve const* const curve = this;
  Interval curveLimits;
  bsplineData.BSpline_Inquire_Limits(&curveLimits);
  bool const valid = std::isfinite(curveLimits.Min()) && std::isfinite(curveLimits.Max()) &&
                     curveLimits.Min() <= curveLimits.Max();
  return Integrate_Pieces(
    bsplineData, range, true,
    [curve, valid, &origin, &normal](BSplineInterval const* piece) {
      return BSplineCurveArea2DIntegrator(curve, valid ? piece : nullptr, &origin, &normal);
    },
    [tolerance](Interval const&) { return tolerance; }, area);
}

// --- Nearest point -----------------------------------------------------------------------

Error BSplineCurve::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                                 IsectProjPoint* result) const
{
  result->Invalidate();
  if (window && stop)
    *stop = false;
  if (bsplineData.bezierForm)
    return CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance(this, point, window, stop, result);
  // The search runs on the pieces of the cached Bezier form; its result is put back onto
  // this curve.
  BSplineCurve const* cached = nullptr;
  bool reparameterized = false;
  double deviation = 0.0;
  Error code = BSplineCurveCacher::Inquire_CachedBSpline(this, 0.0, true, &cached, &reparameterized, &deviation);
  if (code == Error::No_errors && cached)
    code = CurveProjectPoint::BezCurve_Compute_CoordMinimumDistance(cached, point, window, stop, result);
  if (!result->end1.entity)
    return code;
  Array<IsectProjPoint> found;
  found.Append(*result);
  Error const filtered =
    BSplineCurveCacher::Filter_IsectProjPoints(this, cached, reparameterized, deviation, &found);
  *result = static_cast<Array<IsectProjPoint> const&>(found)[0];
  return filtered != Error::No_errors ? filtered : code;
}

} // namespace RQ
