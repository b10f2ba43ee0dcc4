// Cone: creation and its semi-angle rule, the closed-form evaluation, parameters of
// points, the limits that cover a box, the V rules of relimiting, extension and the
// integrity check, and the exact isoparameter curves.
#include "rq/surfaces/Cone.h"

#include <algorithm>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/Circle.h"
#include "rq/curves/PeriodicGeometry.h"
#include "rq/curves/RotationalLimits.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// Treats the cone as circles stacked along the frame's Z axis: at height V the radius is radius_ +
// V * tan(semiAngle_), and U is the angle in degrees round that axis. Evaluation, point
// parameters, limits and curves all start from this one formula. It reaches zero at the apex,
// whose V comes from Compute_ApexParameter; creation, box limits, the V rules and constant-V
// curves use that value as their lower bound. Only frame_, radius_, semiAngle_ and limits_ are
// read here, and slope and apex are worked out afresh on each call, so no derived value has to be
// kept in step.
RQ_DEFINE_CLASSID(Cone, Surface)

ElementarySurfaceTable<Cone> const Cone::table_ = {
    "Cone", {&Cone::radius_, &Cone::semiAngle_}, {true, false}, true, false};

namespace
{

constexpr double toRadians = 0.017453292519943295;

// Logs and returns the code in one step, so that Create and Check_Integrity refuse an angle with
// the same message and the same error.
Error InvalidSemiAngle(char const* operation, double semiAngle, Interval const& range)
{
  ErrorLogger::LogError(CharString::Sprintf("Cone::%s:  Invalid semi-angle!!\n\tvalue = %f, valid range = (%f, %f)\n",
                                            operation, semiAngle, range.Min(), range.Max()));
  return Error::Invalid_specification;
}

} // namespace

// On a refused angle *result stays null. The default V range runs as far as a slant length of
// ModelSize_ each way from the frame origin, cut off at the apex.
Error Cone::Create(Frame const& frame, double radius, double semiAngle, Cone** result)
{
  *result = nullptr;
  static Interval const semiAngleRange(0.0, 90.0);
  // Written as a negated test so that a NaN is refused too. Both ends are excluded: at 0 the apex
  // formula would divide by zero, and towards 90 the slope grows without bound.
  if (!(semiAngle > semiAngleRange.Min() && semiAngle < semiAngleRange.Max()))
    return InvalidSemiAngle("Create", semiAngle, semiAngleRange);
  Cone* const cone = new Cone; // entities leave through Delete, which destroys them
  cone->frame_ = frame;
  cone->radius_ = radius;
  cone->semiAngle_ = semiAngle;
  double const M = Tolerance::ModelSize_;
  // One unit of V is 1 / cos(semiAngle) along a ruling, so this height corresponds to a slant
  // length of M.
  double const reach = M * std::cos(semiAngle * toRadians);
  double const v0 = std::max(-reach, cone->Compute_ApexParameter());
  // Keeps the V interval from being empty or reversed even if v0 lies at or above reach.
  double const v1 = std::max(reach, v0 + 10.0 * Tolerance::LargeSamePoint_);
  cone->limits_ = IntervalVector2D(primaryIntervalU_, Interval(v0, v1));
  *result = cone;
  return Error::No_errors;
}

// The record holds two values, the radius and then the semi-angle in degrees, in the order that
// table_ lists the members.
Error Cone::Create_FromRecord(Frame const& frame, double const* shape, Cone** result)
{
  return Create(frame, shape[0], shape[1], result);
}

Error Cone::Assign_Radius(double radius)
{
  radius_ = radius;
  return Announce_Change();
}

Error Cone::Assign_SemiAngle(double semiAngle)
{
  semiAngle_ = semiAngle;
  return Announce_Change();
}

// Solves radius_ + V * tan(semiAngle_) = 0. For radius 10 and 45 degrees the apex is at V = -10;
// for radius 0 it is at the frame origin. It needs a semi-angle strictly between 0 and 90.
double Cone::Compute_ApexParameter() const
{
  return -radius_ / std::tan(semiAngle_ * toRadians);
}

Cone* Cone::Copy(bool share) const
{
  return static_cast<Cone*>(Entity::Copy(share));
}

// ---- Evaluation ---------------------------------------------------------------------------

Error Cone::Evaluate(Vector2D const& uv, Vector3D& S) const
{
  // Only non-finite parameters are refused. V is not held to the apex: below it rho turns negative
  // and the point falls on the opposite side of the axis.
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Vector3D r, t;
  ElementarySurfaceRules::Compute_RadialDirections(frame_, uv.U(), r, t);
  double const rho = radius_ + uv.V() * std::tan(semiAngle_ * toRadians);
  S = frame_.Origin();
  S += Vector3D::Combine(r, rho, frame_.ZAxis(), uv.V());
  return Error::No_errors;
}

Error Cone::Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Vector3D r, t;
  ElementarySurfaceRules::Compute_RadialDirections(frame_, uv.U(), r, t);
  double const slope = std::tan(semiAngle_ * toRadians);
  double const rho = radius_ + uv.V() * slope;
  S = frame_.Origin();
  S += Vector3D::Combine(r, rho, frame_.ZAxis(), uv.V());
  Su = t;
  // U is in degrees, so the derivative by U carries the factor toRadians. Su vanishes at the apex,
  // where rho is zero.
  Su *= rho * toRadians;
  // Not a unit vector: its axial part is 1, since V measures height and not length along the
  // ruling.
  Sv = Vector3D::Combine(r, slope, frame_.ZAxis(), 1.0);
  return Error::No_errors;
}

Error Cone::Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv, Vector3D& Suu,
                                 Vector3D& Suv, Vector3D& Svv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Vector3D r, t;
  ElementarySurfaceRules::Compute_RadialDirections(frame_, uv.U(), r, t);
  double const slope = std::tan(semiAngle_ * toRadians);
  double const rho = radius_ + uv.V() * slope;
  S = frame_.Origin();
  S += Vector3D::Combine(r, rho, frame_.ZAxis(), uv.V());
  Su = t;
  Su *= rho * toRadians;
  Sv = Vector3D::Combine(r, slope, frame_.ZAxis(), 1.0);
  Suu = r;
  // Each derivative by U brings in one factor of toRadians, hence two here. The second derivative
  // by V is zero because the rulings are straight.
  Suu *= -rho * toRadians * toRadians;
  // The mixed partial is kept zero, not tan(a) k t_u: the surfaces of revolution agree on it.
  Suv = Svv = Vector3D(0.0, 0.0, 0.0);
  return Error::No_errors;
}

// ---- Parameters of points and boxes --------------------------------------------------------

Vector2D Cone::Point_Compute_Parameter(Vector3D const& point) const
{
  double const u = RotationalLimits::Compute_Longitude(frame_, point);
  Vector3D r, t;
  ElementarySurfaceRules::Compute_RadialDirections(frame_, u, r, t);
  Vector3D const start = Vector3D::Combine(frame_.Origin(), 1.0, r, radius_);
  Vector3D const along = Vector3D::Combine(r, std::tan(semiAngle_ * toRadians), frame_.ZAxis(), 1.0);
  // The foot of the point on the ruling at u.
  Vector3D offset = point;
  offset -= start;
  // The division by the squared length of along turns the projection into V. For radius 10 and 45
  // degrees, a point 20 from the axis at height 0 has offset 10 along r, so the foot is 10 / 2 =
  // 5.
  double const foot = offset.DotProduct(along) / along.DotProduct(along);
  // A foot beyond the apex is moved to the apex, so the result never lies on the opposite nappe.
  return Vector2D(u, std::max(foot, Compute_ApexParameter()));
}

// Starts from the full U range and the box's extent along the axis, then narrows both using the
// parameters of the grown box's eight corners.
Error Cone::Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, IntervalVector2D& limits) const
{
  double const LSP = Tolerance::LargeSamePoint_;
  IntervalVector3D grown = box;
  grown.Grow(100.0 * LSP);
  limits.U() = primaryIntervalU_;
  Interval v = grown.SlabLimits(frame_.ZAxis());
  v -= frame_.ZAxis().DotProduct(frame_.Origin());
  v.Min() = std::max(v.Min(), Compute_ApexParameter());
  // A box wholly below the apex would leave the interval reversed once its minimum has been
  // raised.
  v.Max() = std::max(v.Max(), v.Min() + 10.0 * LSP);

  // Corner angles are taken as the copies closest to the box's midpoint, so that a box across the
  // seam gives one short interval: with the midpoint at 350, a corner at 10 counts as 370. The U
  // limits can therefore leave primaryIntervalU_.
  double const reference = Point_Compute_Parameter(grown.Midpoint()).U();
  Interval cornersU = Interval::Invalid();
  double largestV = 0.0;
  int index = 0;
  for (int ix = 0; ix < 2; ++ix)
    for (int iy = 0; iy < 2; ++iy)
      for (int iz = 0; iz < 2; ++iz, ++index)
      {
        Vector2D const uv = Point_Compute_Parameter(Vector3D(grown.X()[ix], grown.Y()[iy], grown.Z()[iz]));
        double const u = PeriodicGeometry::Compute_ClosestPeriodicParameter(primaryIntervalU_, reference, uv.U());
        if (index == 0)
        {
          // The first corner sets both values; the initial 0.0 of largestV would otherwise win
          // over corners that all have negative V.
          cornersU = Interval(u);
          largestV = uv.V();
          continue;
        }
        cornersU.Unite(u);
        largestV = std::max(largestV, uv.V());
      }
  Interval along;
  // Corners bound the angle only if the axis misses the box; a box around the axis has points on
  // every side and keeps the full range.
  if (!grown.Intersect_Ray(frame_.Origin(), frame_.ZAxis(), 0.0, along))
    limits.U() = cornersU;
  v.Max() = std::max(std::min(largestV, v.Max()), v.Min() + 10.0 * LSP);
  limits.V() = v;
  return Error::No_errors;
}

// ---- V rules and integrity -----------------------------------------------------------------

ElementarySurfaceRules::Meridian Cone::Inquire_Meridian() const
{
  return {false, radius_, std::tan(semiAngle_ * toRadians), 0.0};
}

// The apex is tested before the width, so an interval that fails both reports
// Parameter_outofrange. A minimum up to LargeSamePoint_ below the apex is let through.
Error Cone::Check_VLimits(Interval const& v, char const* operation) const
{
  double const LSP = Tolerance::LargeSamePoint_;
  double const apex = Compute_ApexParameter();
  if (v.Min() < apex - LSP)
    return ElementarySurfaceRules::Fail_Value(table_.name, operation, "V-Limits invalid", v, "minimum parameter",
                                              apex, Error::Parameter_outofrange);
  if (v.Width() < LSP)
    return ElementarySurfaceRules::Fail_Value(table_.name, operation, "V-Limits too small", v, "min width", LSP,
                                              Error::Interval_too_small);
  return Error::No_errors;
}

// A null clipped means that the caller accepts no shortening, so reaching past the apex is an
// error. Otherwise the minimum is moved to the apex and the flag raised. The flag is never set to
// false here, so the caller must initialise it.
Error Cone::Extend_ApplyVRule(Interval& v, bool* clipped) const
{
  double const apex = Compute_ApexParameter();
  if (!(v.Min() < apex - Tolerance::LargeSamePoint_))
    return Error::No_errors;
  if (!clipped)
    return ElementarySurfaceRules::Fail_Value(table_.name, "Extend", "V-Limits invalid", v, "minimum parameter", apex,
                                              Error::Unextendable_surface);
  v.Min() = apex;
  *clipped = true;
  return Error::No_errors;
}

// The errors array is only emptied; the outcome is the returned code of the first test that fails.
// A radius of zero passes, with the apex then at the frame origin.
Error Cone::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  Error const error = Check_LimitsIntegrity();
  if (error != Error::No_errors)
    return error;
  if (radius_ < 0.0)
  {
    ErrorLogger::LogError(CharString::Sprintf("Cone::Check_Integrity:  Invalid radius!!\n\tvalue = %f, minimum = %f\n",
                                              radius_, 0.0));
    return Error::Invalid_specification;
  }
  static Interval const semiAngleRange(0.0, 90.0);
  if (!(semiAngle_ > semiAngleRange.Min() && semiAngle_ < semiAngleRange.Max()))
    return InvalidSemiAngle("Check_Integrity", semiAngle_, semiAngleRange);
  return Error::No_errors;
}

// ---- Curves --------------------------------------------------------------------------------

Error Cone::Create_ProfileCurve(Line** result) const
{
  Vector3D const start = Vector3D::Combine(frame_.Origin(), 1.0, frame_.XAxis(), radius_);
  // Left at its natural length so that start + V * along is the surface point at the same V, which
  // lets limits_.V() serve as the line's limits.
  Vector3D const along = Vector3D::Combine(frame_.XAxis(), std::tan(semiAngle_ * toRadians), frame_.ZAxis(), 1.0);
  return Line::Create(start, along, limits_.V(), result);
}

// Constant U gives a ruling as a line, constant V a circle about the axis. Both are exact, so the
// deviation is zero and the unnamed tolerance goes unused. Without a range the surface's own
// limits apply.
Error Cone::Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range, double,
                                                  Curve** result, double* deviation) const
{
  *result = nullptr;
  *deviation = 0.0;
  double const slope = std::tan(semiAngle_ * toRadians);
  if (dir == iU)
  {
    Vector3D r, t;
    ElementarySurfaceRules::Compute_RadialDirections(frame_, value, r, t);
    Line* line = nullptr;
    Error const error = Line::Create(Vector3D::Combine(frame_.Origin(), 1.0, r, radius_),
                                     Vector3D::Combine(r, slope, frame_.ZAxis(), 1.0), range ? *range : limits_.V(),
                                     &line);
    *result = line;
    return error;
  }
  double rho = radius_ + value * slope;
  if (rho < 0.0)
  {
    double const apex = Compute_ApexParameter();
    // The slack is measured in V, not in radius. With radius 10 and 45 degrees, a value of -12
    // gives rho = -2 and is refused, while one within LargeSamePoint_ of -10 becomes a circle of
    // radius zero.
    if (std::fabs(value - apex) > Tolerance::LargeSamePoint_)
    {
      // The radius logged is the negative rho at this value, not radius_.
      ErrorLogger::LogError(CharString::Sprintf("Cone::Internal_Create_CurveFromIsoparameter:  Cannot create "
                                                "constant-V curve before apex!\n\tparm = %g, apexParm = %g, "
                                                "radius = %g\n",
                                                value, apex, rho));
      return Error::Parameter_outofrange;
    }
    rho = 0.0;
  }
  // Only the origin moves, so the section keeps the cone's axes and its angles start from the same
  // X axis as U.
  Frame section = frame_;
  section.Origin() = Vector3D::Combine(frame_.Origin(), 1.0, frame_.ZAxis(), value);
  Circle* circle = nullptr;
  Error const error = Circle::Create(section, rho, &circle);
  return ElementarySurfaceRules::Limit_NewCircle(error, circle, range ? *range : limits_.U(), result);
}

} // namespace RQ
