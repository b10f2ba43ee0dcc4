// The saddle support surface of the isoparameter-curve tests and its foreign curve.
#include "IsoparameterTestSurface.h"

#include "rq/base/IntervalVector3D.h"
#include "rq/curves/Line.h"
#include "rq/object/ErrorLogger.h"

namespace RQTest
{

RQ_DEFINE_CLASSID(ForeignCurve, RQ::Curve)

RQ::Error ForeignCurve::Inquire_ExtentBox(RQ::IntervalVector3D& box) const
{
  RQ::Vector3D a, b;
  Evaluate(limits_.Min(), a);
  Evaluate(limits_.Max(), b);
  box = RQ::IntervalVector3D(a, b);
  return RQ::Error::No_errors;
}

// The parameter is not checked against limits_, so points beyond the ends are extrapolated along
// the same straight line.
RQ::Error ForeignCurve::Evaluate(double t, RQ::Vector3D& point) const
{
  point = RQ::Vector3D(point_[0] + t * direction_[0], point_[1] + t * direction_[1], point_[2] + t * direction_[2]);
  return RQ::Error::No_errors;
}

RQ::Error ForeignCurve::Evaluate_Derivative(double t, RQ::Vector3D& point, RQ::Vector3D& first) const
{
  first = direction_;
  return Evaluate(t, point);
}

// The three evaluators chain: each fills its own order and passes the lower ones down, so position
// is computed in Evaluate alone. Being straight, the curve has a constant first derivative and a
// zero second.
RQ::Error ForeignCurve::Evaluate_2ndDerivative(double t, RQ::Vector3D& point, RQ::Vector3D& first,
                                               RQ::Vector3D& second) const
{
  second = RQ::Vector3D(0.0, 0.0, 0.0);
  return Evaluate_Derivative(t, point, first);
}

// Speed is constant, so length is |direction| times the parameter width: direction (0, 3, 4) over
// [0, 2] gives 5 * 2 = 10. Null limits mean the curve's own; given ones are used as they are,
// without clipping. The tolerance is ignored because the result is closed-form.
RQ::Error ForeignCurve::Compute_Length(RQ::Interval const* limits, double, double* length) const
{
  *length = direction_.Magnitude() * (limits ? *limits : limits_).Width();
  return RQ::Error::No_errors;
}

RQ::Error ForeignCurve::Inquire_Limits(RQ::Interval& limits) const
{
  limits = limits_;
  return RQ::Error::No_errors;
}

RQ_DEFINE_CLASSID(IsoparameterTestSurface, RQ::Surface)

IsoparameterTestSurface* IsoparameterTestSurface::Make(RQ::IntervalVector2D const& limits)
{
  // The constructor is protected, so code outside the class comes through here. A new surface
  // starts non-periodic, without breaks, and making exact lines.
  return new IsoparameterTestSurface(limits);
}

RQ::Error IsoparameterTestSurface::Inquire_ExtentBox(RQ::IntervalVector3D& box) const
{
  // The z range is fixed rather than derived from u v, so it encloses the surface only while |u v|
  // stays within 1000 over the box.
  box = RQ::IntervalVector3D(RQ::Vector3D(limits.U().Min(), limits.V().Min(), -1e3),
                             RQ::Vector3D(limits.U().Max(), limits.V().Max(), 1e3));
  return RQ::Error::No_errors;
}

bool IsoparameterTestSurface::Inquire_Periodic(unsigned char dir, RQ::Interval* period) const
{
  RQ::Interval const& p = periods[dir];
  // An interval with Min above Max means not periodic: the unset [1, 0] fails this test.
  bool const periodic = p.Min() <= p.Max();
  if (period)
    *period = periodic ? p : RQ::Interval::Invalid();
  return periodic;
}

// Box ends come first and last with order -1, breaks between them with order 1. A box side [0, 4]
// with breaks {1, 3} gives parameters 0, 1, 3, 4 and orders -1, 1, 1, -1. Breaks are neither
// sorted nor checked against the box, so a test must list them ascending and inside it.
void IsoparameterTestSurface::Inquire_Discontinuities(unsigned char dir, RQ::Array<double>& parameters,
                                                      RQ::Array<int>* orders) const
{
  parameters.Clear();
  if (orders)
    orders->Clear();
  parameters.Append(limits[dir].Min());
  for (double b : breaks[dir])
    parameters.Append(b);
  parameters.Append(limits[dir].Max());
  if (orders)
  {
    orders->Append(-1);
    for (std::size_t i = 0; i < breaks[dir].size(); ++i)
      orders->Append(1);
    orders->Append(-1);
  }
}

// No limits check here: the isoparameter construction relies on evaluating at parameter 0 even
// when the box excludes it.
RQ::Error IsoparameterTestSurface::Evaluate(RQ::Vector2D const& uv, RQ::Vector3D& S) const
{
  S = RQ::Vector3D(uv.U(), uv.V(), uv.U() * uv.V());
  return RQ::Error::No_errors;
}

RQ::Error IsoparameterTestSurface::Evaluate_Partials(RQ::Vector2D const& uv, RQ::Vector3D& S, RQ::Vector3D& Su,
                                                     RQ::Vector3D& Sv) const
{
  Su = RQ::Vector3D(1.0, 0.0, uv.V());
  Sv = RQ::Vector3D(0.0, 1.0, uv.U());
  return Evaluate(uv, S);
}

RQ::Error IsoparameterTestSurface::Evaluate_2ndPartials(RQ::Vector2D const& uv, RQ::Vector3D& S, RQ::Vector3D& Su,
                                                        RQ::Vector3D& Sv, RQ::Vector3D& Suu, RQ::Vector3D& Suv,
                                                        RQ::Vector3D& Svv) const
{
  Suu = Svv = RQ::Vector3D(0.0, 0.0, 0.0);
  // S is linear in u and in v separately, so the mixed partial is the only nonzero second one.
  Suv = RQ::Vector3D(0.0, 0.0, 1.0);
  return Evaluate_Partials(uv, S, Su, Sv);
}

RQ::Error IsoparameterTestSurface::Inquire_Limits(RQ::IntervalVector2D& box) const
{
  box = limits;
  return RQ::Error::No_errors;
}

RQ::Error IsoparameterTestSurface::Internal_Create_CurveFromIsoparameter(double value, unsigned char dir,
                                                                         RQ::Interval const* range,
                                                                         double tolerance, RQ::Curve** result,
                                                                         double* achieved) const
{
  *result = nullptr;
  *achieved = 0.0;
  // Counting, recording the tolerance and logging come before the failure exit, so a failing call
  // leaves these traces too, with a null result and zero deviation.
  ++curvesMade;
  toleranceAsked = tolerance;
  if (warning)
    RQ::ErrorLogger::LogWarning(warning);
  if (making == Making::Failing)
    return failure;
  bool const heldU = dir == RQ::Surface::iU;
  // Holding u leaves v running, and the reverse, so the whole interval comes from the other
  // direction.
  RQ::Interval const whole = limits[heldU ? RQ::Surface::iV : RQ::Surface::iU];
  RQ::Interval const along =
      (making == Making::WholeLine || making == Making::WholeForeign || !range) ? whole : *range;
  // The line t -> S(value, t) or S(t, value): through S at t = 0 along the running partial.
  RQ::Vector3D origin, Su, Sv;
  // With u held at 2, the origin is S(2, 0) = (2, 0, 0) and Sv is (0, 1, 2), so the line is (2, t,
  // 2t) = S(2, t). Its parameter is thus the surface's own running parameter, and the range can be
  // passed on unchanged.
  Evaluate_Partials(heldU ? RQ::Vector2D(value, 0.0) : RQ::Vector2D(0.0, value), origin, Su, Sv);
  RQ::Vector3D const direction = heldU ? Sv : Su;
  *achieved = deviation;
  if (making == Making::Foreign || making == Making::WholeForeign)
  {
    *result = new ForeignCurve(origin, direction, along);
    return RQ::Error::No_errors;
  }
  RQ::Line* line = nullptr;
  RQ::Error const error = RQ::Line::Create(origin, direction, along, &line);
  *result = line;
  // The surface's reference to the line outlasts this call, so the curve handed out is also bound
  // here.
  if (making == Making::BoundLine)
    boundCurve = line;
  return error;
}

} // namespace RQTest
