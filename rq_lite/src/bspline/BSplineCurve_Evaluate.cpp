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

// The point and first derivative of a plain piece of Bezier form, degree P (1 to 3) and
// two stored coordinates (a p-curve's), with the piece's knot width h and its inverse k
// taken once: the closed forms of Bezier::Compute_CoefficientsUpTo and the row sums of
// LinearSystem::VectorVector_Multiply in their order, so the values are those of
// BSplineSegment::Evaluate bit for bit.
template<int P>
void Evaluate_PlanePiece(double const* cp, int stride, double a, double h, double k, double t, Vector3D& point,
                         Vector3D& first)
{
  double const s = (t - a) / h, r = 1.0 - s;
  double v[P + 1], d[P + 1];
  if constexpr (P == 1)
  {
    v[0] = r, v[1] = s;
    d[0] = -k, d[1] = k;
  }
  else if constexpr (P == 2)
  {
    v[0] = r * r, v[1] = 2.0 * r * s, v[2] = s * s;
    d[0] = -2.0 * k * r, d[1] = 2.0 * k * (r - s), d[2] = 2.0 * k * s;
  }
  else
  {
    v[0] = r * r * r, v[1] = 3.0 * r * r * s, v[2] = 3.0 * r * s * s, v[3] = s * s * s;
    d[0] = -3.0 * k * r * r, d[1] = 3.0 * k * r * (r - 2.0 * s), d[2] = 3.0 * k * s * (2.0 * r - s),
    d[3] = 3.0 * k * s * s;
  }
  double raw[2][2];
  for (int c = 0; c < 2; ++c)
  {
    double const* const q = cp + c;
    if constexpr (P == 1)
    {
      raw[0][c] = v[0] * q[0] + v[1] * q[stride];
      raw[1][c] = d[0] * q[0] + d[1] * q[stride];
    }
    else if constexpr (P == 2)
    {
      raw[0][c] = v[0] * q[0] + v[1] * q[stride] + v[2] * q[2 * stride];
      raw[1][c] = d[0] * q[0] + d[1] * q[stride] + d[2] * q[2 * stride];
    }
    else
    {
      raw[0][c] = v[0] * q[0] + v[1] * q[stride] + v[2] * q[2 * stride] + v[3] * q[3 * stride];
      raw[1][c] = d[0] * q[0] + d[1] * q[stride] + d[2] * q[2 * stride] + d[3] * q[3 * stride];
    }
  }
  point = Vector3D(raw[0][0], raw[0][1], 0.0);
  first = Vector3D(raw[1][0], raw[1][1], 0.0);
}

// The integrand of the enclosed area: the rate ((C - O) x C') . N / 2 at which the
// segment from O to C(t) sweeps area in the plane with normal N, written as the cross
// product of the points half a derivative before and after C. Strictly inside the piece
// being integrated (of a curve with valid limits) the piece is evaluated at once, as
// Evaluate_Derivative would find and evaluate it, a plain p-curve piece of Bezier form and
// degree 1 to 3 through Evaluate_PlanePiece; elsewhere the curve is asked.
class BSplineCurveArea2DIntegrator : public Integration1D
{
public:
  BSplineCurveArea2DIntegrator(Curve const* curve, BSplineInterval const* piece, Vector3D const* origin,
                               Vector3D const* normal)
    : curve_(curve), piece_(piece), origin_(origin), normal_(normal)
  {
    if (!piece_)
      return;
    piece_->BSplineInterval_Inquire_Limits(&inside_);
    BSpline const* const spline = piece_->owner;
    if (!spline->rational && spline->bezierForm && spline->numCoordinates == 2 && spline->degree[0] >= 1 &&
        spline->degree[0] <= 3)
    {
      degree_ = spline->degree[0];
      stride_ = spline->cpStride[0];
      start_ = piece_->knotStart[0][0];
      width_ = piece_->knotStart[0][1] - piece_->knotStart[0][0];
      inverse_ = 1.0 / width_;
    }
  }

  double Evaluate(double t) override
  {
    Vector3D point, first;
    if (piece_ && t > inside_.Min() && t < inside_.Max())
      Evaluate_Piece(t, point, first);
    else
      curve_->Evaluate_Derivative(t, point, first);
    return Rate(point, first);
  }

  void Evaluate_Points(double const* x, double* f, int n) override
  {
    switch (degree_)
    {
    case 1:
      return Evaluate_PlanePoints<1>(x, f, n);
    case 2:
      return Evaluate_PlanePoints<2>(x, f, n);
    case 3:
      return Evaluate_PlanePoints<3>(x, f, n);
    default:
      Integration1D::Evaluate_Points(x, f, n);
    }
  }

private:
  Curve const* curve_;
  BSplineInterval const* piece_; // null: always ask the curve
  Interval inside_;
  Vector3D const* origin_;
  Vector3D const* normal_;
  // A plain p-curve piece of Bezier form: its degree (0 for any other piece), control
  // point stride, first knot, knot width and the width's inverse.
  int degree_ = 0;
  int stride_ = 0;
  double start_ = 0.0;
  double width_ = 0.0;
  double inverse_ = 0.0;

  // The rate of the swept area at the point with the first derivative.
  double Rate(Vector3D const& point, Vector3D const& first) const
  {
    Vector3D half = first;
    half *= 0.5;
    Vector3D a = point, b = point;
    a -= half;
    a -= *origin_;
    b += half;
    b -= *origin_;
    return 0.5 * a.CrossProduct(b).DotProduct(*normal_);
  }

  // Evaluate at each point, for a plain p-curve piece of degree P.
  template<int P>
  void Evaluate_PlanePoints(double const* x, double* f, int n) const
  {
    double const* const cp = piece_->controlPoints;
    for (int i = 0; i < n; i++)
    {
      double const t = x[i];
      Vector3D point, first;
      if (t > inside_.Min() && t < inside_.Max())
        Evaluate_PlanePiece<P>(cp, stride_, start_, width_, inverse_, t, point, first);
      else
        curve_->Evaluate_Derivative(t, point, first);
      f[i] = Rate(point, first);
    }
  }

  void Evaluate_Piece(double t, Vector3D& point, Vector3D& first) const
  {
    double const* const cp = piece_->controlPoints;
    switch (degree_)
    {
    case 1:
      return Evaluate_PlanePiece<1>(cp, stride_, start_, width_, inverse_, t, point, first);
    case 2:
      return Evaluate_PlanePiece<2>(cp, stride_, start_, width_, inverse_, t, point, first);
    case 3:
      return Evaluate_PlanePiece<3>(cp, stride_, start_, width_, inverse_, t, point, first);
    default:
      BSplineSegment::Evaluate(piece_, t, &point, &first, nullptr);
    }
  }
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
[[gnu::always_inline]] inline BSplineInterval const* Prepare_Evaluation(BSplineCurve const* curve, double& t,
                                                                        bool& wrapped)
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
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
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
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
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
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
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
    [curve, valid, &origin, &normal, tolerance](BSplineInterval const* piece) {
      BSplineCurveArea2DIntegrator integrator(curve, valid ? piece : nullptr, &origin, &normal);
      // A piece on a line through the origin sweeps nothing up to the rounding of its
      // cross products: met to the tolerance times DivideByZero_ absolute.
      integrator.Assign_ZeroFloor(tolerance * Tolerance::DivideByZero_);
      return integrator;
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
