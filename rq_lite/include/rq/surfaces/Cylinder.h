// Cylinder: the right circular cylinder of radius R on a placement frame, parameterised by
// the angle u about the axis Z (degrees, from X towards Y) and the axial distance v from
// O: S(u, v) = O + R (cos(u) X + sin(u) Y) + v Z. U is periodic with the period [0, 360];
// V is not and has no bound of its own. The second partials give Puv and Pvv as the zero
// vector.
//
// Validity: R > 0, reported only by Check_Integrity (Create and the setters store any
// value). A new cylinder runs over V = [-M, M], M = Tolerance::ModelSize_.
//
// What the four elementary surfaces share (cache, extent box, closest point, Relimit and
// Extend skeletons, transform, copy, record) is ElementarySurface; this class adds its
// formulas and its V rule.
//
// Messages (error level): Relimit and Check_Integrity test U (ElementarySurface), then
// "Cylinder::<op>:  V-Limits too small!!\n\tLimits = %s, min width = %f\n" (V narrower
// than Tolerance::LargeSamePoint_; 2075); Check_Integrity then "Cylinder::Check_Integrity:
// Invalid radius!!\n\tvalue = %f, minimum = %f\n" (R <= 0; 2089). Extend has no V rule.
// Transforms: "Cylinder::Internal_Transform:  Transform must be rigid with uniform
// scale!\n" (2096); a uniform scale K multiplies R and both V limits and maps the
// parameter space by v -> K v (the parameter-space curves on the cylinder follow).
//
// Record "Cylinder": entity header, frame, Real64 R, Interval U, Interval V.
//
// Lifetime: made by Create (never fails), by the record reader or as a copy; the caller
// owns it and releases it with Delete. Threads: as ElementarySurface.
#ifndef RQ_SURFACES_CYLINDER_H
#define RQ_SURFACES_CYLINDER_H

#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Line.h"
#include "rq/surfaces/ElementarySurface.h"

namespace RQ
{

class Cylinder : public ElementarySurface<Cylinder>
{
  RQ_DECLARE_CLASSID(Cylinder)

public:
  // A new cylinder (owned by the caller) with the frame and radius as given, U = [0, 360],
  // V = [-Tolerance::ModelSize_, Tolerance::ModelSize_]; always 0.
  static Error Create(Frame const& frame, double radius, Cylinder** result);

  double Inquire_Radius() const { return radius_; }
  // Stores R without any test, flushes the cache, broadcasts a ChangeEvent; its result.
  Error Assign_Radius(double radius);

  // The ruling of u = 0 as a new line (owned by the caller) through O + R X along Z over
  // the V limits, its parameter v; always 0.
  Error Create_ProfileCurve(Line** result) const;

  // u = the angle of the point about Z in (-180, 180] (not wrapped into [0, 360]; a point
  // on the axis gives 0); v = its axial distance (p - O).Z.
  Vector2D Point_Compute_Parameter(Vector3D const& point) const;
  // The limits whose surface covers the box grown by 100 Tolerance::LargeSamePoint_: V the
  // grown box's range along Z from O, U the rotational limits of the grown box
  // (Sphere::Compute_RotationalLimitsSpanningExtentBox: [0, 360] when the axis line meets
  // it). Neither interval is clamped; 0.
  Error Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, IntervalVector2D& limits) const;

  // Empties the list when given; the first failed rule (see above) logged and returned.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Cylinder* Copy(bool share) const override;

  Error Evaluate(Vector2D const& uv, Vector3D& S) const override;
  Error Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const override;
  Error Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                             Vector3D& Suu, Vector3D& Suv, Vector3D& Svv) const override;
  // Exact curves, `result` null and deviation 0 first, the tolerance not used. v held
  // (dir != 0): the circle about O + v Z of radius R over `range` or the U limits
  // (Circle::Create's or Circle::Relimit's error); u held: the ruling through O + R r_u
  // along Z over `range` or the V limits.
  Error Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                              double tolerance, Curve** result,
                                              double* deviation) const override;

protected:
  Cylinder() = default;
  ~Cylinder() override = default;

private:
  friend class ElementarySurface<Cylinder>;
  using Profile = Line;
  static ElementarySurfaceTable<Cylinder> const table_;

  // The V row of Relimit and Check_Integrity, naming the operation.
  Error Check_VLimits(Interval const& v, char const* operation) const;
  // The section: the line of radius R at height v.
  ElementarySurfaceRules::Meridian Inquire_Meridian() const;
  static Error Create_FromRecord(Frame const& frame, double const* shape, Cylinder** result);

  double radius_ = 0.0;
};

} // namespace RQ

#endif
