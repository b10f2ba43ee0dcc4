// Torus: the surface swept by a circle of radius r (the minor radius) whose centre runs
// on a circle of radius R (the major radius) about the frame's Z axis:
//   S(u, v) = O + (R + r cos v) r_u + r sin v Z,   r_u = cos u X + sin u Y,
// u the angle about Z from X and v the angle around the tube from the outer equator (v =
// 90 is the top of the tube), both in degrees. Everything the four elementary surfaces
// share (limits, cached revolution and B-spline form, extent box, closest point, Relimit
// and Extend, transform, copy, record) is ElementarySurface's; this class holds the
// torus's formulas and its V rules.
//
// Shape: R may be negative; a torus is valid when R != 0, r > 0 and R + r > 0
// (Check_Integrity). Create never fails and stores the radii without a test.
//
// The valid V range depends on the shape (Compute_ValidRangeV, computed when needed):
//   R > r (ring torus): [0, 360]; V is periodic with that period.
//   R <= r: [-theta, theta], theta = acos(-R / |r|) in degrees: the arc of the tube circle
//   whose distance from the axis, R + r cos v, is not negative; V is not periodic.
// U is always periodic with [0, 360]. Create sets U to [0, 360] and V to the valid range.
// Extend to a point or a box moves v by whole valid V ranges next to the middle of the
// current V limits, as u is moved by turns, and clips V to that range afterwards.
//
// Evaluation (k = pi/180, rho(v) = R + r cos v, t_u = -sin u X + cos u Y):
//   Su = rho k t_u, Sv = r k (-sin v r_u + cos v Z), Suu = -rho k^2 r_u,
//   Svv = -r k^2 (cos v r_u + sin v Z), and Suv the zero vector (not the mixed derivative).
//
// Messages (error level, through ErrorLogger), each beginning "Torus::<operation>:  ":
//   Relimit / Check_Integrity: "U-Limits too large!!\n\tLimits = %s, max width = %f\n"
//   (2051), "U-Limits too small!!\n\tLimits = %s, min width = %f\n" (2075), "V-Limits
//   invalid!!\n\tLimits = %s, Max Limits = %s\n" (R <= r, 2051), "V-Limits too
//   large!!\n\tLimits = %s, max width = %f\n" (R > r, 2051), "V-Limits too
//   small!!\n\tLimits = %s, min width = %f\n" (2075). Relimit compares +-theta exactly;
//   Check_Integrity lets V pass +-theta by Tolerance::SameAngle.
//   Check_Integrity first: "Invalid major radius!!\n\tvalue = %f\n", "Invalid minor
//   radius!!\n\tvalue = %f, minimum = %f\n", "Invalid sum of radii!!\n\tvalue = %f, minimum
//   = %f\n" (2089 each).
//   Extend: "Cannot relimit inside primary interval of %s!!\n\tPrimary = %s\n\tNew =
//   %s\n" (2051), "U-Limits too large!!\n\tLimits = %s, max width = %f\n" (2069 without
//   the clipped flag), and the V rule: "V-Limits too large!!\n\tLimits = %s, max width =
//   %f\n" (ring torus, V wider than 360) or "V-Limits invalid!!\n\tLimits = %s, Max Limits
//   = %s\n" (R <= r, V beyond +-theta), both 2051 without the clipped flag; with it V is
//   clipped and the flag set.
//   Internal_Transform: "Transform must be rigid with uniform scale!\n" (2096); a uniform
//   scale K multiplies both radii (both parameters are angles).
//
// Record "Torus": the entity header, the frame, R and r (Real64 each), U and V.
//
// Lifetime and threads as for every elementary surface (ElementarySurface.h): made by
// Create, the record reader or a copy, owned by the caller and released with Delete;
// queries may run together, changes must run alone.
#ifndef RQ_SURFACES_TORUS_H
#define RQ_SURFACES_TORUS_H

#include "rq/base/Error.h"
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

class Curve;
class EntityError;
template<class T>
class Array;

class Torus : public ElementarySurface<Torus>
{
  RQ_DECLARE_CLASSID(Torus)

public:
  // [0, 360]: the period of a ring torus's V and the widest V interval.
  static constexpr Interval primaryIntervalV_{0.0, 360.0};

  // A new torus (owned by the caller) with the frame and radii as given (no test), U =
  // [0, 360] and V = the valid V range; always 0.
  static Error Create(Frame const& frame, double majorRadius, double minorRadius, Torus** result);

  double Inquire_MajorRadius() const { return majorRadius_; }
  double Inquire_MinorRadius() const { return minorRadius_; }
  // Store the value without any test, flush the cached revolution and broadcast a
  // ChangeEvent of the surface; the broadcast's result. The limits are not changed.
  Error Assign_MajorRadius(double radius);
  Error Assign_MinorRadius(double radius);

  // [0, 360] for R > r, else [-theta, theta] with theta = acos(-R / |r|) in degrees (the
  // cosine clamped into [-1, 1]; a shape without any valid arc, r = 0 and R = 0, gives
  // [0, 0]).
  Interval Compute_ValidRangeV() const;

  // The tube circle of u = 0, centre O + R X in the XZ plane, its angle the surface's v,
  // limited to the V limits; a new curve owned by the caller (null first), Circle's error.
  Error Create_ProfileCurve(Circle** result) const;
  // The (u, v) of the nearest point of the whole torus (a temporary torus of the same
  // frame and radii with the full default limits), so it may lie outside this torus's
  // limits; the search's error is not passed on, and a search that finds nothing gives
  // both values -1.7976931348623157e308.
  Vector2D Point_Compute_Parameter(Vector3D const& point) const;
  // U: the angles about Z that cover the box grown by 100 Tolerance::LargeSamePoint_
  // (Sphere::Compute_RotationalLimitsSpanningExtentBox); V: the valid V range; 0.
  Error Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, IntervalVector2D& limits) const;

  // Empties the list when given (adds nothing); the first failed check (radii, then U,
  // then V; see the class comment) is logged and returned; 0 when all hold.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Torus* Copy(bool share) const override;

  Error Evaluate(Vector2D const& uv, Vector3D& S) const override;
  Error Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const override;
  Error Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                             Vector3D& Suu, Vector3D& Suv, Vector3D& Svv) const override;
  // Circles, exact (deviation 0, the tolerance not used), limited to `range` or the limits
  // of the running direction: v held (dir != 0), the circle of radius R + r cos v about Z
  // at height r sin v; u held (dir 0), the tube circle at u, its angle the surface's v.
  // `result` null first; Circle's errors.
  Error Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                              double tolerance, Curve** result,
                                              double* deviation) const override;

protected:
  Torus() = default;
  ~Torus() override = default;

private:
  friend class ElementarySurface<Torus>;
  using Profile = Circle;
  static ElementarySurfaceTable<Torus> const table_;

  // The V rows of Relimit (see the class comment), logged and naming the operation; 0
  // when V may be set. Check_Integrity applies them with a slack of Tolerance::SameAngle.
  Error Check_VLimits(Interval const& v, char const* operation) const;
  // The section: the tube circle of radius r about the point at distance R from the axis.
  ElementarySurfaceRules::Meridian Inquire_Meridian() const;
  // Extend's V rule: clips V into the valid range with the clipped flag, else 2051.
  Error Extend_ApplyVRule(Interval& v, bool* clipped) const;
  // True with the period [0, 360] when R > r.
  bool Inquire_PeriodicV(Interval* period) const;
  // Always true: V moves by whole valid V ranges when extending to a point or a box.
  bool Inquire_ExtendPeriodV(Interval& period) const;
  // Create with the radii read (shape[0] = R, shape[1] = r).
  static Error Create_FromRecord(Frame const& frame, double const* shape, Torus** result);

  double majorRadius_ = 0.0;
  double minorRadius_ = 0.0;
};

} // namespace RQ

#endif
