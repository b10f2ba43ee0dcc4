// Cone: the right circular cone on a placement frame, parameterised by the angle u about
// the axis Z (degrees, from X towards Y) and the axial distance v from the reference
// section at O, whose radius is R: S(u, v) = O + rho(v) (cos(u) X + sin(u) Y) + v Z with
// the section radius rho(v) = R + v tan(a), a the semi-angle at the apex in degrees. Z
// points towards growing radius; the apex O + v_apex Z lies at v_apex = -R / tan(a). No
// test is made on (u, v): beyond the apex (rho < 0) the opposite nappe is evaluated. U is
// periodic with the period [0, 360]; V is not. The second partials give Puv and Pvv as the
// zero vector (Puv not the mixed derivative tan(a) k t_u of the formula).
//
// Validity: R >= 0 (R = 0 puts the apex at O) and 0 < a < 90. Create refuses a semi-angle
// outside (0, 90); the radius and the setters store any value, which only Check_Integrity
// reports. A new cone runs from max(-M cos(a), v_apex) to max(M cos(a), V0 + 10
// Tolerance::LargeSamePoint_) with M = Tolerance::ModelSize_: from its apex (or a slant
// distance M below the reference section) to a slant distance M above it.
//
// What the four elementary surfaces share (cache, extent box, closest point, Relimit and
// Extend skeletons, transform, copy, record) is ElementarySurface; this class adds its
// formulas and its V rules.
//
// Messages (error level), with LSP = Tolerance::LargeSamePoint_: Relimit and
// Check_Integrity test U (ElementarySurface), then "Cone::<op>:  V-Limits
// invalid!!\n\tLimits = %s, minimum parameter = %f\n" (V0 < v_apex - LSP; 2051) and
// "Cone::<op>:  V-Limits too small!!\n\tLimits = %s, min width = %f\n" (V narrower than
// LSP; 2075); Check_Integrity then "Cone::Check_Integrity:  Invalid radius!!\n\tvalue =
// %f, minimum = %f\n" (R < 0; 2089) and "Cone::Check_Integrity:  Invalid
// semi-angle!!\n\tvalue = %f, valid range = (%f, %f)\n" (a outside (0, 90); 2089), the
// latter also from Create as "Cone::Create:  ...". Extend's V rule: V0 before v_apex - LSP
// becomes v_apex with the clipped flag, else "Cone::Extend:  V-Limits invalid!!\n\tLimits =
// %s, minimum parameter = %f\n" and 2069. A constant-v curve more than LSP before the apex
// logs "Cone::Internal_Create_CurveFromIsoparameter:  Cannot create constant-V curve
// before apex!\n\tparm = %g, apexParm = %g, radius = %g\n" (2051). Transforms:
// "Cone::Internal_Transform:  Transform must be rigid with uniform scale!\n" (2096); a
// uniform scale K multiplies R and both V limits and maps the parameter space by v -> K v
// (the parameter-space curves on the cone follow); the semi-angle and U never change.
//
// Record "Cone": entity header, frame, Real64 R, Real64 a (degrees), Interval U, Interval V.
// Reading goes through Create, so a semi-angle outside (0, 90) fails the read with 2089.
//
// Lifetime: made by Create, by the record reader or as a copy; the caller owns it and
// releases it with Delete. Threads: as ElementarySurface.
#ifndef RQ_SURFACES_CONE_H
#define RQ_SURFACES_CONE_H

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

class Cone : public ElementarySurface<Cone>
{
  RQ_DECLARE_CLASSID(Cone)

public:
  // A new cone (owned by the caller) with the frame and radius as given, the semi-angle
  // (degrees), U = [0, 360] and the default V limits (see above). A semi-angle not
  // strictly between 0 and 90 logs "Cone::Create:  Invalid semi-angle!!\n\tvalue = %f,
  // valid range = (%f, %f)\n" and gives 2089 (Invalid_specification) with `result` null.
  static Error Create(Frame const& frame, double radius, double semiAngle, Cone** result);

  double Inquire_Radius() const { return radius_; }
  double Inquire_SemiAngle() const { return semiAngle_; }
  // Store the value without any test, flush the cache, broadcast a ChangeEvent; its result.
  Error Assign_Radius(double radius);
  Error Assign_SemiAngle(double semiAngle);

  // The ruling of u = 0 as a new line (owned by the caller) through O + R X along
  // tan(a) X + Z over the V limits, its parameter v; always 0.
  Error Create_ProfileCurve(Line** result) const;

  // u = the angle of the point about Z in (-180, 180] (not wrapped into [0, 360]; a point
  // on the axis gives 0); v = the foot parameter of the point on the ruling at u, raised
  // to v_apex when it lies before the apex.
  Vector2D Point_Compute_Parameter(Vector3D const& point) const;
  // The limits whose surface covers the box grown by 100 Tolerance::LargeSamePoint_: U
  // [0, 360] when the axis line meets the grown box, else the corners' angles about Z
  // taken nearest the angle of the box centre; V the grown box's range along Z from O,
  // raised to v_apex below, bounded above by the largest foot parameter of a corner and
  // at least 10 LargeSamePoint_ wide. Neither interval is clamped otherwise; 0.
  Error Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, IntervalVector2D& limits) const;

  // Empties the list when given; the first failed rule (see above) logged and returned.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Cone* Copy(bool share) const override;

  Error Evaluate(Vector2D const& uv, Vector3D& S) const override;
  Error Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const override;
  Error Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                             Vector3D& Suu, Vector3D& Suv, Vector3D& Svv) const override;
  // Exact curves, `result` null and deviation 0 first, the tolerance not used. v held
  // (dir != 0): the section circle about O + v Z of radius rho(v) over `range` or the U
  // limits; within LargeSamePoint_ before the apex the radius is 0, farther before it the
  // curve is refused (2051, see above); Circle::Create's or Circle::Relimit's error. u
  // held: the ruling through O + R r_u along tan(a) r_u + Z over `range` or the V limits.
  Error Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                              double tolerance, Curve** result,
                                              double* deviation) const override;

protected:
  Cone() = default;
  ~Cone() override = default;

private:
  friend class ElementarySurface<Cone>;
  using Profile = Line;
  static ElementarySurfaceTable<Cone> const table_;

  // -R / tan(a): the v of the apex.
  double Compute_ApexParameter() const;
  // The V rows of Relimit and Check_Integrity, naming the operation.
  Error Check_VLimits(Interval const& v, char const* operation) const;
  // The section: the line of radius R + v tan(a) at height v.
  ElementarySurfaceRules::Meridian Inquire_Meridian() const;
  Error Extend_ApplyVRule(Interval& v, bool* clipped) const;
  static Error Create_FromRecord(Frame const& frame, double const* shape, Cone** result);

  double radius_ = 0.0;
  double semiAngle_ = 0.0;
};

} // namespace RQ

#endif
