// Ellipse: the exact elliptical arc, P(t) = O + a cos(t) X + b sin(t) Y with the eccentric
// angle t in degrees, O, X, Y the frame's origin and first two axes, a the major radius
// (along X) and b the minor radius (along Y); nothing requires a >= b. The frame's Z axis
// is the normal of the plane. Like every circle the ellipse is periodic with the period
// [0, 360] whatever its limits; the limits may lie anywhere ([300, 420] is valid) and are
// kept between 2 Tolerance::SameAngle and 360 degrees wide by Relimit and Extend.
//
// Its B-spline form is exact: a rational quadratic curve in Bezier form (four homogeneous
// coordinates) with the fewest pieces of at most a quarter turn (Limits_Compute_
// BSplineCurveNumSegs), its parameter running over [0, 1] with evenly spaced breakpoints,
// so that it is reparameterized. The same form serves every circle. The two static
// parameter maps convert between an angle and that form's parameter; the length, the
// nearest point and the extent box work on the form cached on the ellipse (BSplineCurve-
// Services; 3, Missing_callback, with the services' message until the B-spline layer is
// installed).
//
// Record "Ellipse": the entity header, then the frame (WriteFrame), the major and the
// minor radius (WriteReal64) and the limits (WriteInterval).
//
// Lifetime: made only through the factories and the record reader (the caller owns the
// new ellipse and releases it with Delete); an ellipse references no other entity.
// Relimit and both Extend forms announce each change with one ChangeEvent of the ellipse
// (unhandled flag false), so the cached form follows; transforms and reading do not.
// Messages go to the ErrorLogger: relimit, extend and transform failures as errors.
// Threads: evaluation and the parameter maps only read the members; length, nearest point
// and extent box lock the ellipse's entity mutex inside the cache; an ellipse must not be
// changed while another thread reads it.
#ifndef RQ_CURVES_ELLIPSE_H
#define RQ_CURVES_ELLIPSE_H

#include "rq/base/Frame.h"
#include "rq/curves/Curve.h"

namespace RQ
{

class Circle;
class Conic;
class NativeFileReader;

class Ellipse : public Curve
{
  RQ_DECLARE_CLASSID(Ellipse)

public:
  // [0, 360]: the period and the full width.
  static Interval const primaryInterval_;

  // A new ellipse with the frame as given (no checks), the radii and the limits [0, 360];
  // always 0.
  static Error Create(Frame const& frame, double majorRadius, double minorRadius, Ellipse** result);
  // The circle's frame, both radii equal to its radius, relimited to its limits (the
  // relimit's code is not used); the code of Create.
  static Error Create_From_Circle(Circle const* circle, Ellipse** result);
  // The ellipse of an elliptical conic, limited to the part the conic covers, and the
  // ellipse A x^2 + B x y + C y^2 + D x + E y + F = 0 in the plane z = const; both rest on
  // the conic forms and are defined with Conic.
  static Error Create_From_Conic(Conic const* conic, Ellipse** result);
  static Error Create_From_ImplicitForm(double A, double B, double C, double D, double E, double F,
                                        double z, Ellipse** result);

  Frame const& Inquire_Frame() const { return frame_; }
  double Inquire_MajorRadius() const { return majorRadius_; }
  double Inquire_MinorRadius() const { return minorRadius_; }

  // A width above 360 logs "Ellipse::Relimit:  Limits too large!!\n\tLimits = %s, max
  // width = %f\n" and gives 2051; below 2 Tolerance::SameAngle "Ellipse::Relimit:  Limits
  // too small!!\n\tLimits = %s, min width = %f\n" and 2075, the ellipse unchanged.
  // Otherwise the limits are set and a ChangeEvent broadcast; the broadcast's result.
  Error Relimit(Interval const& limits);
  // The eccentric angle of a point of the ellipse (of any point, the angle of its offset
  // from the centre scaled by the radii), in [0, 360).
  double Point_Compute_Parameter(Vector3D const& point) const;

  // The number of Bezier pieces of the B-spline form over the limits: the integer part of
  // (width - Tolerance::SameAngle) / 90, plus 1 (below 1 only for reversed limits).
  static int Limits_Compute_BSplineCurveNumSegs(Interval const& limits);
  // The parameter range of the B-spline form over any limits: [0, 1].
  static Interval Limits_Compute_BSplineCurveLimits(Interval const& limits);
  // The B-spline form's parameter of angle t for the form over `limits`. An angle outside
  // the limits is first moved by whole periods toward their middle; on a full period the
  // periods it was moved by come back as whole parameter ranges (450 on [0, 360] gives
  // 1.25). An angle that lies in no piece after the move goes to the nearer end of the
  // piece it was assigned to. 0 for limits with no piece (reversed by more than a
  // quarter turn).
  static double Parameter_Compute_BSplineCurveParameter(Interval const& limits, double t);
  // The inverse: the angle of B-spline parameter u, whole ranges beyond [0, 1] coming back
  // as periods on a full period. limits.lo for limits with no piece.
  static double BSplineCurveParameter_Compute_Parameter(Interval const& limits, double u);

  // "Ellipse".
  char const* Inquire_Description() const override;
  // The box of the cached B-spline form; the form's error with three empty intervals.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the array when given; logs the first failed check as an error and returns its
  // code: limits wider than 360 (2051), narrower than 2 Tolerance::SameAngle (2075), a
  // major or minor radius not above 0 (2089); otherwise 0.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Ellipse* Copy(bool share) const override;

  // The nearest point on the cached B-spline form; a result on the form is put back on
  // the ellipse, with the angle of the found point. Window and stop flag as for every
  // nearest-point query. The cache's or the form's error.
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                     IsectProjPoint* result) const override;
  // Copies [0, 360] into the period when given; always true.
  bool Inquire_Periodic(Interval* period) const override;
  // As Circle::Extend with limits, with the messages of this class: limits that do not
  // contain the current ones are refused (2051) unless at least 360 wide; wider than 360
  // clamps to [0, 360] with a clamp flag and gives 2069 without one. The extrapolate flag
  // is not used.
  Error Extend(Interval const& limits, bool extrapolate, bool* clamped) override;
  // Whatever the point or box: the warning "Ellipse::Extend:  Using primary interval for
  // geometric extension!\n" and Relimit to [0, 360]; clamped set false when given.
  Error Extend(Vector3D const* point, IntervalVector3D const* box, bool extrapolate,
               bool* clamped) override;

  // Point, first and second derivative with respect to the angle in degrees; every angle
  // evaluates, the limits do not restrict it; 0.
  Error Evaluate(double t, Vector3D& point) const override;
  Error Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const override;
  Error Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first,
                               Vector3D& second) const override;
  // The cached form's length over its whole range (no range given) or over the mapped
  // range, with the tolerance; the cache's error. A range beyond the limits (another
  // period, or wider than 360 degrees) is measured as its whole periods and the rest, each
  // on the exact form over its own angles; 2089 for a range of 1e9 degrees or more.
  Error Compute_Length(Interval const* limits, double tolerance, double* length) const override;
  // The limits; 0.
  Error Inquire_Limits(Interval& limits) const override;
  // The exact form over the range (the limits when null), the tolerance not used;
  // reparameterized true, deviation 0. 2089 for limits with no piece; the B-spline layer's
  // error otherwise, with no curve handed out.
  Error Create_BSpline(Interval const* limits, double tolerance, BSplineCurve** result,
                       bool* reparameterized, double* deviation) const override;

protected:
  Ellipse() = default;
  Ellipse(Ellipse const& other) = default;
  ~Ellipse() override = default;

  // Rigid motions with a uniform scale only (the rule of Circle::Internal_Transform, with
  // "Ellipse::Internal_Transform:  Transform must be rigid with uniform scale!\n" and
  // 2096); both radii are multiplied by the scale.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // The record "Ellipse"; stops at the first failing write and returns its error.
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads the frame, both radii and the limits (set as read, no checks, no event);
  // `result` is null first and stays null on the first failing read, whose error is
  // returned.
  static Error Read_Native(NativeFileReader const* reader, Entity** result);

private:
  Frame frame_;
  double majorRadius_ = 0.0;
  double minorRadius_ = 0.0;
  Interval limits_ = Interval(1.0, 0.0);
};

} // namespace RQ

#endif
