// Sphere: the sphere's formulas, its V rules, its table and its computations on spherical
// coordinates (see Sphere.h); the rest is ElementarySurface.
#include "rq/surfaces/Sphere.h"

#include <cmath>
#include <cstdlib>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/RotationalLimits.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

// Models a sphere by longitude u and latitude v in degrees: S = O + R cos(v) r(u) + R sin(v) Z.
// The evaluators share that formula and differentiate it per degree, and isoparameter curves come
// out as circles whose angle is the free parameter. The inverse direction goes through spherical
// coordinates about the frame, both for single points and for boxes, where a separate pole test
// widens the latitudes. The limit rules keep v inside primaryIntervalV_, either by refusing a
// range or by cutting it.
RQ_DEFINE_CLASSID(Sphere, Surface)

ElementarySurfaceTable<Sphere> const Sphere::table_ = {"Sphere", {&Sphere::radius_, nullptr}, {true, false},
                                                        false, true};

namespace
{

// Converts degrees to radians. Since the parameters are in degrees, each differentiation brings in
// one more factor k: first partials carry k, second partials k * k.
constexpr double k = 0.017453292519943295;
constexpr double toDegrees = 57.29577951308232;

// The latitude, in degrees, whose sine is c (c clamped into [-1, 1]).
double PolarCosine_Compute_ParametricAngle(double c)
{
  // For c = 0.5, acos gives 60 degrees and the result is 30. The clamp matters beyond rounding:
  // the box methods pass quotients well outside the sine's range, which acos would turn into NaN.
  return 90.0 - std::acos(cosFullRange.ClampValue(c)) * toDegrees;
}

// Where the axis line (through the origin along Z, both ways) crosses the grown box, a
// latitude range reaches the pole on that side of the origin, or both.
void Reach_Poles(Frame const& frame, IntervalVector3D const& grown, Interval& latitudes)
{
  // Heights alone miss this case: a box astride the axis just above the origin contains directions
  // up to the pole, however low it lies. A crossing of [1, 5] reaches only 90, [-5, -1] only -90,
  // and [-2, 5] both.
  Interval along;
  if (!grown.Intersect_Ray(frame.Origin(), frame.ZAxis(), 0.0, along))
    return;
  if (along.Max() < 0.0)
    latitudes.Min() = -90.0;
  else
  {
    latitudes.Max() = 90.0;
    if (along.Min() <= 0.0)
      latitudes.Min() = -90.0;
  }
}

// The range of the grown box along the frame's axis, measured from the origin.
Interval Axial_Range(Frame const& frame, IntervalVector3D const& grown)
{
  Interval range = grown.SlabLimits(frame.ZAxis());
  // The slab is measured from the world origin, so the centre's own height is subtracted: a slab
  // of [10, 14] with the centre at 12 becomes [-2, 2].
  range -= frame.Origin().DotProduct(frame.ZAxis());
  return range;
}

// O + R cos(v) r_u + R sin(v) Z.
Vector3D Point(Frame const& frame, double radius, Vector3D const& r, double cv, double sv)
{
  Vector3D S = Vector3D::Combine(r, radius * cv, frame.ZAxis(), radius * sv);
  S += frame.Origin();
  return S;
}

} // namespace

Error Sphere::Create(Frame const& frame, double radius, Sphere** result)
{
  Sphere* const sphere = new Sphere; // entities leave through Delete
  sphere->frame_ = frame;
  // The radius is stored as given; Check_Integrity is where a radius that is not positive is
  // refused.
  sphere->radius_ = radius;
  sphere->limits_ = IntervalVector2D(primaryIntervalU_, primaryIntervalV_);
  *result = sphere;
  return Error::No_errors;
}

Error Sphere::Create_FromRecord(Frame const& frame, double const* shape, Sphere** result)
{
  // shape follows the order of the fields in table_, where radius_ is the only entry.
  return Create(frame, shape[0], result);
}

Error Sphere::Assign_Radius(double radius)
{
  // Stored before the change is announced, so that whatever reacts reads the new radius.
  radius_ = radius;
  return Announce_Change();
}

Sphere* Sphere::Copy(bool share) const
{
  return static_cast<Sphere*>(Entity::Copy(share));
}

// ---- Evaluation --------------------------------------------------------------------------

Error Sphere::Evaluate(Vector2D const& uv, Vector3D& S) const
{
  // Only NaN and infinity are refused. Finite parameters outside limits_ are still evaluated,
  // since the formula holds for them too.
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Vector3D r, t;
  ElementarySurfaceRules::Compute_RadialDirections(frame_, uv.U(), r, t);
  double const cv = std::cos(uv.V() * k), sv = std::sin(uv.V() * k);
  S = Point(frame_, radius_, r, cv, sv);
  return Error::No_errors;
}

Error Sphere::Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Vector3D r, t;
  ElementarySurfaceRules::Compute_RadialDirections(frame_, uv.U(), r, t);
  double const cv = std::cos(uv.V() * k), sv = std::sin(uv.V() * k);
  S = Point(frame_, radius_, r, cv, sv);
  Su = t;
  // The length shrinks with cos(v) and practically vanishes at the poles, so Su gives no usable
  // direction there.
  Su *= radius_ * cv * k;
  Sv = Vector3D::Combine(r, -radius_ * k * sv, frame_.ZAxis(), radius_ * k * cv);
  return Error::No_errors;
}

Error Sphere::Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv, Vector3D& Suu,
                                   Vector3D& Suv, Vector3D& Svv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Vector3D r, t;
  ElementarySurfaceRules::Compute_RadialDirections(frame_, uv.U(), r, t);
  double const cv = std::cos(uv.V() * k), sv = std::sin(uv.V() * k);
  S = Point(frame_, radius_, r, cv, sv);
  Su = t;
  Su *= radius_ * cv * k;
  Sv = Vector3D::Combine(r, -radius_ * k * sv, frame_.ZAxis(), radius_ * k * cv);
  Suu = r;
  Suu *= -radius_ * k * k * cv;
  // Kept zero on purpose, not the mixed derivative -R k^2 sin(v) t_u.
  Suv = Vector3D(0.0, 0.0, 0.0);
  // This is -k^2 (S - O): it points from the surface point to the centre with length R k^2,
  // whatever the latitude.
  Svv = Vector3D::Combine(r, -radius_ * k * k * cv, frame_.ZAxis(), -radius_ * k * k * sv);
  return Error::No_errors;
}

// ---- Curves ------------------------------------------------------------------------------

Error Sphere::Create_ProfileCurve(Circle** result) const
{
  *result = nullptr;
  Circle* circle = nullptr;
  // The normal X x Z makes the circle turn from X towards Z, so its angle equals the latitude and
  // limits_.V() applies unchanged. With the factors swapped it would run south.
  Error const error = Circle::Create(frame_.Origin(), frame_.XAxis().CrossProduct(frame_.ZAxis()),
                                     frame_.XAxis(), radius_, &circle);
  return ElementarySurfaceRules::Limit_NewCircle(error, circle, limits_.V(), result);
}

Error Sphere::Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                                    double, Curve** result, double* deviation) const
{
  *result = nullptr;
  *deviation = 0.0;
  Circle* circle = nullptr;
  Error error = Error::No_errors;
  // dir names the parameter that is held. Holding v gives a parallel, holding u a meridian; both
  // are true circles, so the deviation stays 0.
  if (dir != iU)
  {
    Frame parallel = frame_;
    // With R = 10 and v = 30, the centre rises by 5 and the radius is 8.66. Keeping the frame's
    // axes keeps the circle's angle equal to the longitude.
    parallel.Origin() = Vector3D::Combine(frame_.Origin(), 1.0, frame_.ZAxis(), radius_ * std::sin(value * k));
    error = Circle::Create(parallel, radius_ * std::cos(value * k), &circle);
  }
  else
  {
    Vector3D r, t;
    ElementarySurfaceRules::Compute_RadialDirections(frame_, value, r, t);
    // Built as in Create_ProfileCurve, with r in place of the X axis, so the angle is again the
    // latitude.
    error = Circle::Create(frame_.Origin(), r.CrossProduct(frame_.ZAxis()), r, radius_, &circle);
  }
  // Without a range, the circle takes the limits of the running parameter, the one that is not
  // held.
  return ElementarySurfaceRules::Limit_NewCircle(error, circle, range ? *range : limits_[dir != iU ? iU : iV],
                                                 result);
}

// ---- Spherical coordinates ---------------------------------------------------------------

Vector3D Sphere::Point_Compute_SphericalCoordinate(Frame const& frame, Vector3D const& point)
{
  Vector3D d = point;
  d -= frame.Origin();
  double const rho = d.Magnitude();
  // At the centre there is no direction to normalize, so both angles are given as 0 instead of
  // dividing by almost nothing.
  if (rho <= Tolerance::DivideByZero_ * Tolerance::DivideByZero_)
    return Vector3D(rho, 0.0, 0.0);
  // Once d has unit length, its component along Z is the sine of the latitude: an offset of (0, 3,
  // 4) in frame axes gives 0.8, about 53.13 degrees.
  d /= rho;
  return Vector3D(rho, RotationalLimits::Compute_Longitude(frame, point),
                  PolarCosine_Compute_ParametricAngle(d.DotProduct(frame.ZAxis())));
}

Vector2D Sphere::Point_Compute_Parameter(Vector3D const& point) const
{
  Vector3D const spherical = Point_Compute_SphericalCoordinate(frame_, point);
  // The distance is dropped, so a point off the sphere gets the parameter of its radial
  // projection. The result is not held to limits_.
  return Vector2D(spherical.Y(), spherical.Z());
}

Interval Sphere::Compute_RotationalLimitsSpanningExtentBox(Frame const& frame, IntervalVector3D const& box)
{
  return RotationalLimits::Compute_SpanningExtentBox(frame, box);
}

Error Sphere::Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, IntervalVector2D& limits) const
{
  double const lsp = Tolerance::LargeSamePoint_;
  Interval u = Compute_RotationalLimitsSpanningExtentBox(frame_, box);
  IntervalVector3D grown = box;
  grown.Grow(lsp);
  Interval const axial = Axial_Range(frame_, grown);
  Interval v = primaryIntervalV_;
  // Points of the sphere at height z have sine z / R. With R = 10, heights [5, 20] give 30 to 90
  // degrees, the second quotient being clamped. A radius within the tolerance is no usable
  // divisor, so the full latitude range stays.
  if (radius_ > lsp)
    v = Interval(PolarCosine_Compute_ParametricAngle(axial.Min() / radius_),
                 PolarCosine_Compute_ParametricAngle(axial.Max() / radius_));
  Reach_Poles(frame_, grown, v);
  // The slack of one degree is added before the ranges are cut, so that it cannot push u past a
  // full turn or v past a pole.
  u.Grow(1.0);
  v.Grow(1.0);
  if (u.Width() > primaryIntervalU_.Width())
    u = primaryIntervalU_;
  v.Intersect(primaryIntervalV_);
  limits = IntervalVector2D(u, v);
  return Error::No_errors;
}

IntervalVector3D Sphere::Compute_SphericalCoordinatesSpanningExtentBox(Frame const& frame,
                                                                       IntervalVector3D const& box)
{
  double const lsp = Tolerance::LargeSamePoint_;
  IntervalVector3D grown = box;
  grown.Grow(lsp);
  double const dmin = grown.Compute_CoordMinimumDistance(frame.Origin());
  double const dmax = grown.Compute_CoordMaximumDistance(frame.Origin());
  Interval const longitudes = Compute_RotationalLimitsSpanningExtentBox(frame, box);
  Interval const axial = Axial_Range(frame, grown);
  Interval latitudes = primaryIntervalV_;
  // The sine is height over distance, and its extremes lie at the nearest or farthest distance
  // depending on the sign of the height, hence four quotients. Heights [-3, 4] at distances 5 to
  // 10 give sines from -0.6 to 0.8. A box that comes this close to the origin may hold any
  // direction, so it keeps the full range.
  if (dmin > lsp)
  {
    latitudes = Interval(PolarCosine_Compute_ParametricAngle(axial.Min() / dmin));
    latitudes.Unite(PolarCosine_Compute_ParametricAngle(axial.Max() / dmin));
    latitudes.Unite(PolarCosine_Compute_ParametricAngle(axial.Min() / dmax));
    latitudes.Unite(PolarCosine_Compute_ParametricAngle(axial.Max() / dmax));
  }
  Reach_Poles(frame, grown, latitudes);
  // Same order as Point_Compute_SphericalCoordinate: distance, longitude, latitude.
  return IntervalVector3D(Interval(dmin, dmax), longitudes, latitudes);
}

Vector2D Sphere::Compute_Random_Parameter()
{
  double const s = static_cast<double>(std::rand()) / RAND_MAX;
  // Makes sin(v) = 1 - 2s, which spreads the points evenly over the area; a uniform v would crowd
  // them at the poles. For s = 0.25 the arcsine is 30 degrees, so v = 30. The limits are not
  // consulted.
  double const v = (M_PI / 2.0 - 2.0 * std::asin(std::sqrt(s))) * toDegrees;
  double const w = static_cast<double>(std::rand()) / RAND_MAX;
  return Vector2D(360.0 * w, v);
}

// ---- Limits ------------------------------------------------------------------------------

ElementarySurfaceRules::Meridian Sphere::Inquire_Meridian() const
{
  return {true, 0.0, 0.0, radius_};
}

Error Sphere::Check_VLimits(Interval const& v, char const* operation) const
{
  // Refuses instead of cutting, unlike Extend_ApplyVRule, and leaves v untouched.
  if (v.Min() < primaryIntervalV_.Min() || v.Max() > primaryIntervalV_.Max())
    return ElementarySurfaceRules::Fail_Range(table_.name, operation, "V-Limits too large", v, primaryIntervalV_,
                                              Error::Parameter_outofrange);
  if (v.Width() < 2.0 * Tolerance::SameAngle)
    return ElementarySurfaceRules::Fail_Value(table_.name, operation, "V-Limits too small", v, "min width",
                                              2.0 * Tolerance::SameAngle, Error::Interval_too_small);
  return Error::No_errors;
}

Error Sphere::Extend_ApplyVRule(Interval& v, bool* clipped) const
{
  if (!(v.Min() < primaryIntervalV_.Min() || v.Max() > primaryIntervalV_.Max()))
    return Error::No_errors;
  // A null clipped means the caller does not accept a shortened range, so it gets an error.
  // Otherwise v is cut in place and the flag raised; the flag is not written when nothing is cut,
  // so the caller must set it beforehand.
  if (!clipped)
    return ElementarySurfaceRules::Fail_Range(table_.name, "Extend", "V-Limits too large", v, primaryIntervalV_,
                                              Error::Unextendable_surface);
  v.Intersect(primaryIntervalV_);
  *clipped = true;
  return Error::No_errors;
}

Error Sphere::Check_Integrity(int, Array<EntityError>* errors) const
{
  // Entries left from an earlier check are dropped. A bad radius is reported through the log and
  // the return value, not through this array.
  if (errors)
    errors->Clear();
  Error const error = Check_LimitsIntegrity();
  if (error != Error::No_errors)
    return error;
  // Written as a negation so that a NaN radius fails as well as zero and negative ones.
  if (!(radius_ > 0.0))
  {
    ErrorLogger::LogError(CharString::Sprintf("Sphere::Check_Integrity:  Invalid radius!!\n\tvalue = %f, minimum = %f\n",
                                              radius_, 0.0));
    return Error::Invalid_specification;
  }
  return Error::No_errors;
}

} // namespace RQ
