// Torus: creation and the radii, the valid V range and the V rules of Relimit, Extend and
// the integrity check, evaluation, the profile and isoparameter circles, the parameter of
// a point and the limits that cover a box. The rest of the surface is ElementarySurface's.
#include "rq/surfaces/Torus.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/Sphere.h"

namespace RQ
{

// Evaluates and limits a torus whose u turns about the frame's Z axis and whose v turns about the
// tube, both in degrees. With R and r for the major and minor radius, a point is O + (R + r cos v)
// r_u + r sin v Z. Whether R exceeds r decides the V rules: a ring is periodic in v, while
// otherwise the tube meets the axis and v is confined to the arc Compute_ValidRangeV gives.
// Creation, Relimit, Extend and the integrity check all take their V range from there. Lines of
// constant u or v come out as exact circles.
RQ_DEFINE_CLASSID(Torus, Surface)

ElementarySurfaceTable<Torus> const Torus::table_ = {
  "Torus", {&Torus::majorRadius_, &Torus::minorRadius_}, {true, true}, false, true};

namespace
{

// pi / 180 and its square: u and v are angles in degrees.
constexpr double K = 0.017453292519943295;
// Each derivative with respect to an angle in degrees brings one factor K, so second derivatives
// carry K2.
constexpr double K2 = 0.00030461741978670857;
constexpr double RadianToDegree = 57.29577951308232;

// The directions and tube values of one parameter point: r_u, t_u, cos v, sin v.
struct TorusPoint
{
  // The radial direction at u, and its derivative with respect to u in radians.
  Vector3D ru;
  Vector3D tu;
  double cv;
  double sv;
};

// Only v is converted to radians here; Compute_RadialDirections is given u in degrees.
TorusPoint At(Frame const& frame, Vector2D const& uv)
{
  TorusPoint p;
  ElementarySurfaceRules::Compute_RadialDirections(frame, uv.U(), p.ru, p.tu);
  double const v = uv.V() * K;
  p.cv = std::cos(v);
  p.sv = std::sin(v);
  return p;
}

// O + s d.
Vector3D Along(Vector3D const& origin, Vector3D const& direction, double s)
{
  Vector3D point = direction;
  point *= s;
  point += origin;
  return point;
}

} // namespace

// ---- Creation and shape --------------------------------------------------------------

Error Torus::Create(Frame const& frame, double majorRadius, double minorRadius, Torus** result)
{
  Torus* const torus = new Torus; // entities leave through Delete
  torus->frame_ = frame;
  torus->majorRadius_ = majorRadius;
  torus->minorRadius_ = minorRadius;
  // The radii must be in place before this line, since Compute_ValidRangeV reads them.
  torus->limits_ = IntervalVector2D(primaryIntervalU_, torus->Compute_ValidRangeV());
  *result = torus;
  return Error::No_errors;
}

Error Torus::Create_FromRecord(Frame const& frame, double const* shape, Torus** result)
{
  // The record holds the major radius first, in the same order as the members in table_.
  return Create(frame, shape[0], shape[1], result);
}

Error Torus::Assign_MajorRadius(double radius)
{
  majorRadius_ = radius;
  return Announce_Change();
}

Error Torus::Assign_MinorRadius(double radius)
{
  minorRadius_ = radius;
  return Announce_Change();
}

// The tube meets the axis where R + r cos v = 0, so the outer arc ends at the angle whose cosine
// is -R / r, on both sides of v = 0. R = 1 and r = 2 give a cosine of -0.5 and the range -120 to
// 120; R = -1 and r = 2 give -60 to 60. With R = r the arc reaches -180 to 180, yet the surface
// does not count as periodic.
Interval Torus::Compute_ValidRangeV() const
{
  if (majorRadius_ > minorRadius_)
    return primaryIntervalV_;
  double cosine = -majorRadius_ / std::fabs(minorRadius_);
  // 0 / 0 leaves no arc to speak of: the range collapses rather than become NaN, which
  // every comparison of the V rules would let through.
  if (std::isnan(cosine))
    cosine = 1.0;
  // The clamp keeps the argument within the domain of acos, as when R = -3 and r = 2 give 1.5.
  double const theta = std::acos(cosFullRange.ClampValue(cosine)) * RadianToDegree;
  return Interval(-theta, theta);
}

Torus* Torus::Copy(bool share) const
{
  return static_cast<Torus*>(Entity::Copy(share));
}

// ---- Periodicity and the V rules -------------------------------------------------------

bool Torus::Inquire_PeriodicV(Interval* period) const
{
  // Written as a negation so that a NaN radius counts as not periodic.
  if (!(majorRadius_ > minorRadius_))
    return false;
  if (period)
    *period = primaryIntervalV_;
  return true;
}

// Unlike Inquire_PeriodicV this also answers true for a torus that is not a ring. The interval is
// then the arc that v may cover, not a period after which the surface repeats.
bool Torus::Inquire_ExtendPeriodV(Interval& period) const
{
  period = Compute_ValidRangeV();
  return true;
}

namespace
{

// The V rows shared by Relimit (slack 0) and Check_Integrity (slack Tolerance::SameAngle),
// naming the operation.
Error Check_VRows(char const* name, char const* operation, Interval const& v, bool ring, Interval const& valid,
                 double slack)
{
  // Without a ring the position of the limits matters: for a valid range of -120 to 120, the
  // limits -130 to 0 are refused although they are narrow enough.
  if (!ring && (v.Min() < valid.Min() - slack || v.Max() > valid.Max() + slack))
    return ElementarySurfaceRules::Fail_Range(name, operation, "V-Limits invalid", v, valid,
                                              Error::Parameter_outofrange);
  // A ring may start at any angle, so only the width is tested, and the slack plays no part.
  if (ring && v.Width() > valid.Width())
    return ElementarySurfaceRules::Fail_Value(name, operation, "V-Limits too large", v, "max width",
                                              valid.Width(), Error::Parameter_outofrange);
  double const minimum = 2.0 * Tolerance::SameAngle;
  if (v.Width() < minimum)
    return ElementarySurfaceRules::Fail_Value(name, operation, "V-Limits too small", v, "min width", minimum,
                                              Error::Interval_too_small);
  return Error::No_errors;
}

} // namespace

ElementarySurfaceRules::Meridian Torus::Inquire_Meridian() const
{
  return {true, majorRadius_, 0.0, minorRadius_};
}

Error Torus::Check_VLimits(Interval const& v, char const* operation) const
{
  // No slack here: new limits must lie within the valid range exactly.
  return Check_VRows(table_.name, operation, v, majorRadius_ > minorRadius_, Compute_ValidRangeV(), 0.0);
}

// The pointer clipped selects the behaviour: null means that limits too large are an error,
// otherwise v is cut and the flag set to true. The flag is not written when v already fits, so the
// caller must initialise it.
Error Torus::Extend_ApplyVRule(Interval& v, bool* clipped) const
{
  Interval const valid = Compute_ValidRangeV();
  if (majorRadius_ > minorRadius_)
  {
    if (!(v.Width() > valid.Width()))
      return Error::No_errors;
    if (!clipped)
      return ElementarySurfaceRules::Fail_Value(table_.name, "Extend", "V-Limits too large", v, "max width",
                                                valid.Width(), Error::Parameter_outofrange);
    // An overlong range on a ring already covers the whole tube, so it is replaced by the standard
    // period and its own start is given up.
    v = valid;
    *clipped = true;
    return Error::No_errors;
  }
  if (!(v.Min() < valid.Min() || v.Max() > valid.Max()))
    return Error::No_errors;
  if (!clipped)
    return ElementarySurfaceRules::Fail_Range(table_.name, "Extend", "V-Limits invalid", v, valid,
                                              Error::Parameter_outofrange);
  // Only the overhanging end is cut: with a valid range of -120 to 120, limits of -150 to 90
  // become -120 to 90.
  v.Intersect(valid);
  *clipped = true;
  return Error::No_errors;
}

Error Torus::Check_Integrity(int, Array<EntityError>* errors) const
{
  // The list is only emptied; what the check finds goes to the log and into the returned code.
  if (errors)
    errors->Clear();
  // A negative major radius passes this test. It is the sum below that decides whether some of the
  // tube lies outside the axis: R = -1 with r = 2 leaves 1 and is accepted, R = -2 with r = 2
  // leaves 0 and is refused.
  if (majorRadius_ == 0.0)
  {
    ErrorLogger::LogError(
      CharString::Sprintf("Torus::Check_Integrity:  Invalid major radius!!\n\tvalue = %f\n", majorRadius_));
    return Error::Invalid_specification;
  }
  if (minorRadius_ <= 0.0)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "Torus::Check_Integrity:  Invalid minor radius!!\n\tvalue = %f, minimum = %f\n", minorRadius_, 0.0));
    return Error::Invalid_specification;
  }
  double const sum = majorRadius_ + minorRadius_;
  if (sum <= 0.0)
  {
    ErrorLogger::LogError(
      CharString::Sprintf("Torus::Check_Integrity:  Invalid sum of radii!!\n\tvalue = %f, minimum = %f\n", sum, 0.0));
    return Error::Invalid_specification;
  }
  Error const error = ElementarySurfaceRules::Check_ULimits(table_.name, "Check_Integrity", limits_.U());
  if (error != Error::No_errors)
    return error;
  // Comes after the radius tests because the valid range is derived from the radii. The slack
  // accepts limits that rounding has moved slightly past that range.
  return Check_VRows(table_.name, "Check_Integrity", limits_.V(), majorRadius_ > minorRadius_,
                       Compute_ValidRangeV(), Tolerance::SameAngle);
}

// ---- Evaluation ------------------------------------------------------------------------

Error Torus::Evaluate(Vector2D const& uv, Vector3D& S) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  TorusPoint const p = At(frame_, uv);
  S = frame_.Origin();
  // With R = 5 and r = 2, v = 0 gives a point 7 from the axis at height 0, and v = 90 one 5 from
  // the axis at height 2.
  S += Vector3D::Combine(p.ru, majorRadius_ + minorRadius_ * p.cv, frame_.ZAxis(), minorRadius_ * p.sv);
  return Error::No_errors;
}

Error Torus::Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  TorusPoint const p = At(frame_, uv);
  // The signed distance from the axis, which also scales Su. It reaches zero at the ends of the
  // valid range of a torus that is not a ring (R = 1, r = 2, v = 120), so Su vanishes there and
  // cannot be used to form a normal.
  double const rho = majorRadius_ + minorRadius_ * p.cv;
  S = frame_.Origin();
  S += Vector3D::Combine(p.ru, rho, frame_.ZAxis(), minorRadius_ * p.sv);
  Su = p.tu;
  Su *= rho * K;
  Sv = Vector3D::Combine(p.ru, -minorRadius_ * K * p.sv, frame_.ZAxis(), minorRadius_ * K * p.cv);
  return Error::No_errors;
}

Error Torus::Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv, Vector3D& Suu,
                                  Vector3D& Suv, Vector3D& Svv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  TorusPoint const p = At(frame_, uv);
  double const rho = majorRadius_ + minorRadius_ * p.cv;
  S = frame_.Origin();
  S += Vector3D::Combine(p.ru, rho, frame_.ZAxis(), minorRadius_ * p.sv);
  Su = p.tu;
  Su *= rho * K;
  Sv = Vector3D::Combine(p.ru, -minorRadius_ * K * p.sv, frame_.ZAxis(), minorRadius_ * K * p.cv);
  Suu = p.ru;
  // Turning r_u twice by 90 degrees reverses it, hence the minus sign: Suu points from the surface
  // towards the axis while rho is positive.
  Suu *= -rho * K2;
  // The zero vector by design, not the mixed derivative -r k^2 sin v t_u.
  Suv = Vector3D(0.0, 0.0, 0.0);
  Svv = Vector3D::Combine(p.ru, -minorRadius_ * K2 * p.cv, frame_.ZAxis(), -minorRadius_ * K2 * p.sv);
  return Error::No_errors;
}

// ---- Curves ------------------------------------------------------------------------------

Error Torus::Create_ProfileCurve(Circle** result) const
{
  *result = nullptr;
  // The profile is the tube circle in the half plane of u = 0. Its normal is X cross Z, not Z
  // cross X, so that the angle grows from X towards Z just as v does in Evaluate.
  Vector3D const centre = Along(frame_.Origin(), frame_.XAxis(), majorRadius_);
  Circle* circle = nullptr;
  Error const error =
    Circle::Create(centre, frame_.XAxis().CrossProduct(frame_.ZAxis()), frame_.XAxis(), minorRadius_, &circle);
  return ElementarySurfaceRules::Limit_NewCircle(error, circle, limits_.V(), result);
}

Error Torus::Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                                   double, Curve** result, double* deviation) const
{
  *result = nullptr;
  *deviation = 0.0;
  double const v = value * K;
  Circle* circle = nullptr;
  Error error = Error::No_errors;
  Interval along;
  if (dir != iU)
  {
    // v held: the circle about the axis at the tube point's height.
    Vector3D const centre = Along(frame_.Origin(), frame_.ZAxis(), minorRadius_ * std::sin(v));
    // The circle starts at the frame's X axis, so its own angle equals u. For R = 5, r = 2 and v =
    // 180 its radius is 3.
    error = Circle::Create(Frame(centre, frame_.ZAxis(), frame_.XAxis(), nullptr),
                           majorRadius_ + minorRadius_ * std::cos(v), &circle);
    // A range from the caller replaces the surface's limits and is not intersected with them.
    along = range ? *range : limits_.U();
  }
  else
  {
    // u held: the tube circle in the half plane of u.
    TorusPoint const p = At(frame_, Vector2D(value, 0.0));
    Vector3D const centre = Along(frame_.Origin(), p.ru, majorRadius_);
    // The same construction as the profile circle with r_u in place of X, so the circle's angle
    // equals v.
    error = Circle::Create(centre, p.ru.CrossProduct(frame_.ZAxis()), p.ru, minorRadius_, &circle);
    along = range ? *range : limits_.V();
  }
  return ElementarySurfaceRules::Limit_NewCircle(error, circle, along, result);
}

// ---- Parameters of points and boxes ------------------------------------------------------

Vector2D Torus::Point_Compute_Parameter(Vector3D const& point) const
{
  // The search runs on a temporary torus with full limits. On this one, trimmed limits could hold
  // the nearest point at a border and give the parameters of that border instead.
  Torus* whole = nullptr;
  Create(frame_, majorRadius_, minorRadius_, &whole);
  IsectProjPoint nearest;
  whole->Compute_CoordMinimumDistance(point, nullptr, nullptr, &nearest);
  whole->Delete();
  return Vector2D(nearest.end1.s[0], nearest.end1.s[1]);
}

Error Torus::Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, IntervalVector2D& limits) const
{
  IntervalVector3D grown = box;
  // The margin keeps a surface point that lies on the box's boundary from being lost to rounding.
  grown.Grow(100.0 * Tolerance::LargeSamePoint_);
  // Only u is narrowed to the box; v gets the whole valid range, which is wider than needed but
  // covers the box.
  limits = IntervalVector2D(Sphere::Compute_RotationalLimitsSpanningExtentBox(frame_, grown), Compute_ValidRangeV());
  return Error::No_errors;
}

} // namespace RQ
