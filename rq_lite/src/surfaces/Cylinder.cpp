// Cylinder: creation, the closed-form evaluation, parameters of points, the limits that
// cover a box, the V rule of relimiting and the integrity check, and the exact
// isoparameter curves.
#include "rq/surfaces/Cylinder.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/Circle.h"
#include "rq/curves/RotationalLimits.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/Sphere.h"

namespace RQ
{

RQ_DEFINE_CLASSID(Cylinder, Surface)

ElementarySurfaceTable<Cylinder> const Cylinder::table_ = {
    "Cylinder", {&Cylinder::radius_, nullptr}, {true, false}, true, false};

namespace
{

// Radians per degree. U is an angle in degrees, so each derivative with respect to u brings in
// this factor once.
constexpr double toRadians = 0.017453292519943295;

} // namespace

// The new cylinder spans the primary interval around the axis and the model size to both sides of
// the frame's origin; a caller who wants less relimits it afterwards. The radius is taken as
// given, and Check_Integrity is what tests it.
Error Cylinder::Create(Frame const& frame, double radius, Cylinder** result)
{
  Cylinder* const cylinder = new Cylinder; // entities leave through Delete, which destroys them
  cylinder->frame_ = frame;
  cylinder->radius_ = radius;
  double const M = Tolerance::ModelSize_;
  cylinder->limits_ = IntervalVector2D(primaryIntervalU_, Interval(-M, M));
  *result = cylinder;
  return Error::No_errors;
}

// The shape array holds the cylinder's one shape value, the radius, at index 0.
Error Cylinder::Create_FromRecord(Frame const& frame, double const* shape, Cylinder** result)
{
  return Create(frame, shape[0], result);
}

Error Cylinder::Assign_Radius(double radius)
{
  // The radius is stored before the change is announced, so code that reacts to the announcement
  // reads the new value. An error returned from here leaves the new radius in place.
  radius_ = radius;
  return Announce_Change();
}

Cylinder* Cylinder::Copy(bool share) const
{
  return static_cast<Cylinder*>(Entity::Copy(share));
}

// ---- Evaluation ---------------------------------------------------------------------------

Error Cylinder::Evaluate(Vector2D const& uv, Vector3D& S) const
{
  // An infinite or NaN parameter would spread through the sine and cosine into the point. It is
  // refused before S is touched. Finite parameters outside the limits are still evaluated, since
  // limits_ is not consulted.
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Vector3D r, t;
  ElementarySurfaceRules::Compute_RadialDirections(frame_, uv.U(), r, t);
  S = frame_.Origin();
  // The point is origin + radius * r + v * Z. With radius 2, u = 90 and v = 5 it lies 2 along the
  // Y axis and 5 along the Z axis from the origin.
  S += Vector3D::Combine(r, radius_, frame_.ZAxis(), uv.V());
  return Error::No_errors;
}

Error Cylinder::Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Vector3D r, t;
  ElementarySurfaceRules::Compute_RadialDirections(frame_, uv.U(), r, t);
  S = frame_.Origin();
  S += Vector3D::Combine(r, radius_, frame_.ZAxis(), uv.V());
  Su = t;
  // The tangent t is a unit vector per radian, so the length per degree is radius * pi / 180:
  // about 0.0349 for radius 2.
  Su *= radius_ * toRadians;
  Sv = frame_.ZAxis();
  return Error::No_errors;
}

Error Cylinder::Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv, Vector3D& Suu,
                                     Vector3D& Suv, Vector3D& Svv) const
{
  if (!std::isfinite(uv.U()) || !std::isfinite(uv.V()))
    return Error::Parameter_outofrange;
  Vector3D r, t;
  ElementarySurfaceRules::Compute_RadialDirections(frame_, uv.U(), r, t);
  S = frame_.Origin();
  S += Vector3D::Combine(r, radius_, frame_.ZAxis(), uv.V());
  Su = t;
  Su *= radius_ * toRadians;
  Sv = frame_.ZAxis();
  Suu = r;
  // Differentiating t once more gives -r, so this vector points at the axis, and the degree factor
  // now appears squared.
  Suu *= -radius_ * toRadians * toRadians;
  // The lines along the axis are straight and the radial direction does not depend on v, so both
  // other second derivatives vanish.
  Suv = Svv = Vector3D(0.0, 0.0, 0.0);
  return Error::No_errors;
}

// ---- Parameters of points and boxes --------------------------------------------------------

Vector2D Cylinder::Point_Compute_Parameter(Vector3D const& point) const
{
  // V is the signed height of the point above the frame's origin, measured along the axis. The
  // distance from the axis plays no part, so a point off the surface gets the parameters of its
  // radial projection. The result is not brought into limits_.
  Vector3D d = point;
  d -= frame_.Origin();
  return Vector2D(RotationalLimits::Compute_Longitude(frame_, point), d.DotProduct(frame_.ZAxis()));
}

Error Cylinder::Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, IntervalVector2D& limits) const
{
  IntervalVector3D grown = box;
  // The box is grown first so that a surface cut to these limits still reaches past the box's
  // faces within tolerance.
  grown.Grow(100.0 * Tolerance::LargeSamePoint_);
  limits.V() = grown.SlabLimits(frame_.ZAxis());
  // The slab is measured from the world origin while v starts at the frame's origin. With Z = (0,
  // 0, 1), an origin at height 5 and a box from 7 to 9, v runs from 2 to 4, apart from the growth.
  limits.V() -= frame_.ZAxis().DotProduct(frame_.Origin());
  limits.U() = Sphere::Compute_RotationalLimitsSpanningExtentBox(frame_, grown);
  return Error::No_errors;
}

// ---- V rule and integrity ------------------------------------------------------------------

ElementarySurfaceRules::Meridian Cylinder::Inquire_Meridian() const
{
  return {false, radius_, 0.0, 0.0};
}

Error Cylinder::Check_VLimits(Interval const& v, char const* operation) const
{
  // V is a length without a period, so there is a least width to keep but no greatest one as for
  // U.
  double const LSP = Tolerance::LargeSamePoint_;
  if (v.Width() < LSP)
    return ElementarySurfaceRules::Fail_Value(table_.name, operation, "V-Limits too small", v, "min width", LSP,
                                              Error::Interval_too_small);
  return Error::No_errors;
}

Error Cylinder::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  // The limits are checked first and their error ends the check, so a bad radius is reported only
  // when the limits are in order.
  Error const error = Check_LimitsIntegrity();
  if (error != Error::No_errors)
    return error;
  // Written as a negation so that a NaN radius fails too; radius_ <= 0.0 would let it through.
  if (!(radius_ > 0.0))
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "Cylinder::Check_Integrity:  Invalid radius!!\n\tvalue = %f, minimum = %f\n", radius_, 0.0));
    return Error::Invalid_specification;
  }
  return Error::No_errors;
}

// ---- Curves --------------------------------------------------------------------------------

Error Cylinder::Create_ProfileCurve(Line** result) const
{
  // The profile is the line at u = 0, where the radial direction is the X axis. It starts from the
  // point at v = 0, so the V limits carry over to the line unchanged.
  return Line::Create(Vector3D::Combine(frame_.Origin(), 1.0, frame_.XAxis(), radius_), frame_.ZAxis(),
                      limits_.V(), result);
}

Error Cylinder::Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                                      double, Curve** result, double* deviation) const
{
  *result = nullptr;
  *deviation = 0.0;
  // A fixed u gives a line parallel to the axis, a fixed v a circle around it. Both are exact, so
  // the deviation stays 0 and the tolerance is not used.
  if (dir == iU)
  {
    Vector3D r, t;
    ElementarySurfaceRules::Compute_RadialDirections(frame_, value, r, t);
    Line* line = nullptr;
    Error const error = Line::Create(Vector3D::Combine(frame_.Origin(), 1.0, r, radius_), frame_.ZAxis(),
                                     range ? *range : limits_.V(), &line);
    *result = line;
    return error;
  }
  Frame section = frame_;
  // Only the origin moves, by the given v along the axis. The axes stay, so the circle's angles
  // agree with u and a range in u can limit it directly.
  section.Origin() = Vector3D::Combine(frame_.Origin(), 1.0, frame_.ZAxis(), value);
  Circle* circle = nullptr;
  Error const error = Circle::Create(section, radius_, &circle);
  return ElementarySurfaceRules::Limit_NewCircle(error, circle, range ? *range : limits_.U(), result);
}

} // namespace RQ
