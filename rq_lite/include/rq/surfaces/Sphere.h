// Sphere: the sphere of centre O and radius R, parameterised by longitude u and latitude
// v in degrees: S(u, v) = O + R cos(v) (cos(u) X + sin(u) Y) + R sin(v) Z. v = 0 is the
// equator, v = 90 the pole O + R Z and v = -90 the pole O - R Z. U is periodic with the
// period [0, 360]; V is not, and stays within the primary interval [-90, 90]. The second
// partials give Puv as the zero vector (not the mixed derivative of the formula).
//
// What the four elementary surfaces share (cache, extent box, closest point, Relimit and
// Extend skeletons, transform, copy, record) is ElementarySurface; this class adds its
// formulas, its V rules and four static computations on spherical coordinates: the
// spherical coordinate of a point in a frame, the angular range about an axis that covers a
// box (shared with the cylinder, the torus and the circle), the spherical-coordinate ranges
// of a box, and random parameters uniform over the sphere's area.
//
// Messages (error level), with SA = Tolerance::SameAngle: Relimit and Check_Integrity
// test U (ElementarySurface), then "Sphere::<op>:  V-Limits too large!!\n\tLimits = %s, Max
// Limits = %s\n" (V0 < -90 or V1 > 90, compared exactly; 2051) and "Sphere::<op>:
// V-Limits too small!!\n\tLimits = %s, min width = %f\n" (V narrower than 2 SA; 2075);
// Check_Integrity then "Sphere::Check_Integrity:  Invalid radius!!\n\tvalue = %f, minimum
// = %f\n" (R <= 0; 2089). Extend's V rule: V beyond [-90, 90] is clamped with the clipped
// flag, else "Sphere::Extend:  V-Limits too large!!\n\tLimits = %s, Max Limits = %s\n" and
// 2069. Transforms: "Sphere::Internal_Transform:  Transform must be rigid with uniform
// scale!\n" (2096); a uniform scale multiplies R only.
//
// Record "Sphere": entity header, frame, Real64 R, Interval U, Interval V.
//
// Lifetime: made by Create (never fails; R is stored untested), by the record reader or
// as a copy; the caller owns it and releases it with Delete. Threads: as ElementarySurface.
#ifndef RQ_SURFACES_SPHERE_H
#define RQ_SURFACES_SPHERE_H

#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Circle.h"
#include "rq/surfaces/ElementarySurface.h"

namespace RQ
{

class Sphere : public ElementarySurface<Sphere>
{
  RQ_DECLARE_CLASSID(Sphere)

public:
  // [-90, 90]: the widest V interval.
  static constexpr Interval primaryIntervalV_{-90.0, 90.0};

  // A new sphere (owned by the caller) with the frame and radius as given, U = [0, 360],
  // V = [-90, 90]; always 0.
  static Error Create(Frame const& frame, double radius, Sphere** result);

  double Inquire_Radius() const { return radius_; }
  // Stores R without any test, flushes the cache, broadcasts a ChangeEvent; its result.
  Error Assign_Radius(double radius);

  // The meridian of u = 0 as a new circle (owned by the caller), centre O, normal X x Z,
  // start X, radius R, limited to the V limits: its angle is v. Circle::Create's or
  // Circle::Relimit's error, `result` null on failure.
  Error Create_ProfileCurve(Circle** result) const;

  // (u, v) = (longitude, latitude) of the point's spherical coordinate in the frame; u in
  // (-180, 180], not wrapped into [0, 360]; the centre gives (0, 0).
  Vector2D Point_Compute_Parameter(Vector3D const& point) const;
  // U = the rotational limits of the box, V = the latitudes of the box's Z range grown by
  // Tolerance::LargeSamePoint_ ([-90, 90] for R <= LargeSamePoint_), reaching a pole when
  // the axis line crosses the box above or below O; both widened by one degree, U wider
  // than 360 becomes [0, 360], V clamped into [-90, 90]. 0.
  Error Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, IntervalVector2D& limits) const;

  // (rho, lambda, phi) of p in the frame: distance from O, longitude atan2(Y, X) in
  // degrees in (-180, 180], latitude in [-90, 90]; (rho, 0, 0) when rho is at most
  // Tolerance::DivideByZero_ squared.
  static Vector3D Point_Compute_SphericalCoordinate(Frame const& frame, Vector3D const& point);
  // The angles about the frame's Z axis, in degrees, that cover the box grown by
  // Tolerance::LargeSamePoint_: its corners' longitudes taken nearest the longitude of
  // its centre; [0, 360] when the axis line meets the grown box.
  static Interval Compute_RotationalLimitsSpanningExtentBox(Frame const& frame, IntervalVector3D const& box);
  // (distance range, longitude range, latitude range) of the box grown by
  // Tolerance::LargeSamePoint_, seen from the frame's origin; no margin added.
  static IntervalVector3D Compute_SphericalCoordinatesSpanningExtentBox(Frame const& frame,
                                                                         IntervalVector3D const& box);
  // A random (u, v) uniform over the sphere's area from two rand() draws divided by
  // RAND_MAX: v = (pi/2 - 2 asin(sqrt(s))) in degrees, u = 360 w. Seed with srand.
  static Vector2D Compute_Random_Parameter();

  // Empties the list when given; the first failed rule (see above) logged and returned.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Sphere* Copy(bool share) const override;

  Error Evaluate(Vector2D const& uv, Vector3D& S) const override;
  Error Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const override;
  Error Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                             Vector3D& Suu, Vector3D& Suv, Vector3D& Svv) const override;
  // Exact circles: v held (dir != 0) the parallel about O + R sin(v) Z of radius R cos(v)
  // over `range` or the U limits; u held the meridian at u, its angle v, over `range` or
  // the V limits. `result` null and deviation 0 first; the tolerance is not used.
  Error Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                              double tolerance, Curve** result,
                                              double* deviation) const override;

protected:
  Sphere() = default;
  ~Sphere() override = default;

private:
  friend class ElementarySurface<Sphere>;
  using Profile = Circle;
  static ElementarySurfaceTable<Sphere> const table_;

  // The V rows of Relimit and Check_Integrity, naming the operation.
  Error Check_VLimits(Interval const& v, char const* operation) const;
  // The section: the circle of radius R about O.
  ElementarySurfaceRules::Meridian Inquire_Meridian() const;
  Error Extend_ApplyVRule(Interval& v, bool* clipped) const;
  static Error Create_FromRecord(Frame const& frame, double const* shape, Sphere** result);

  double radius_ = 0.0;
};

} // namespace RQ

#endif
