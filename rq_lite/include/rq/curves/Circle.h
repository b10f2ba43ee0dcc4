// Circle: the exact circular arc, P(t) = O + r cos(t) X + r sin(t) Y with the angle t in
// degrees about the frame's Z axis (the normal of the circle's plane), measured from its
// X axis; O is the centre and r the radius. A circle is periodic with the period [0, 360]
// whatever its limits; the limits may lie anywhere ([-90, 90] and [300, 420] are valid)
// and are kept between 2 Tolerance::SameAngle and 360 degrees wide by Relimit and Extend.
// Circles are made by the surfaces (isoparameter and profile curves of surfaces of
// revolution), when a model file is read, and by Create_From_Curve, which recognises a
// curve that is circular within a tolerance.
//
// The evaluators, the length, the parameter from length and the nearest point are closed
// forms. The B-spline form is that of the ellipse with both radii equal to the radius
// (exact rational quadratic pieces of at most a quarter turn, parameter [0, 1], so
// reparameterized); the extent box is that of the form cached on the circle
// (BSplineCurveServices; 3, Missing_callback, with the services' message until the
// B-spline layer is installed). Every other query keeps the curve defaults.
//
// Record "Circle": the entity header, then the frame (WriteFrame), the radius
// (WriteReal64) and the limits (WriteInterval).
//
// Lifetime: made only through the factories and the record reader (the caller owns the
// new circle and releases it with Delete); a circle references no other entity. Relimit
// and both Extend forms announce each change with one ChangeEvent of the circle
// (unhandled flag false), so the cached form follows; transforms and reading do not.
// Messages go to the ErrorLogger: create, relimit, extend and transform failures as
// errors. Threads: queries only read the members (the extent box locks the circle's
// entity mutex inside the cache); a circle must not be changed while another thread
// reads it.
#ifndef RQ_CURVES_CIRCLE_H
#define RQ_CURVES_CIRCLE_H

#include "rq/base/Frame.h"
#include "rq/curves/Curve.h"

namespace RQ
{

class NativeFileReader;

class Circle : public Curve
{
  RQ_DECLARE_CLASSID(Circle)

public:
  // [0, 360]: the period, the full-circle width and what Inquire_Periodic reports.
  static Interval const primaryInterval_;

  // A new circle with the frame as given (no checks), the radius and the limits [0, 360];
  // always 0.
  static Error Create(Frame const& frame, double radius, Circle** result);
  // The circle about `centre` in the plane normal to `normal`, parameter 0 along
  // `startDirection` (made perpendicular to the normal). A normal or start direction not
  // longer than Tolerance::DivideByZero_ squared, or a start direction parallel to the
  // normal, logs "Circle::Create:  Invalid normal or start direction!\n" and gives 2089
  // with a null result.
  static Error Create(Vector3D const& centre, Vector3D const& normal,
                      Vector3D const& startDirection, double radius, Circle** result);
  // A circle standing for a curve that is circular within `tolerance` (0: any curve): the
  // circle through the curve's points at a quarter, half and three quarters of its range,
  // parameter 0 at the curve's start, limited to the part the curve covers. `deviation` is
  // the largest distance from the curve to the circle; `reparameterized` is set when the
  // circle's parameter does not follow the curve's within the tolerance (both outputs may
  // be null). Collinear points, a curve farther from the circle than the tolerance, or a
  // radius outside [Tolerance::LargeSamePoint_, Tolerance::ModelSize_] over less than one
  // degree give 2055 (Too_complex); on any failure no circle is handed out (`result`
  // null). The distances come from the curve defaults, so the surface layer must be
  // linked.
  static Error Create_From_Curve(Curve const* curve, double tolerance, Circle** result,
                                 bool* reparameterized, double* deviation);
  // The unit normal of the plane through three points and the centre of the circle
  // through them. False for points on one line (the normal output then holds the
  // unnormalised cross product and the centre is 0).
  static bool Compute_CenterAndNormal_From3Points(Vector3D const& p1, Vector3D const& p2,
                                                  Vector3D const& p3, Vector3D& centre,
                                                  Vector3D& normal);

  Frame const& Inquire_Frame() const { return frame_; }
  double Inquire_Radius() const { return radius_; }

  // A width above 360 logs "Circle::Relimit:  Limits too large!!\n\tLimits = %s, max width
  // = %f\n" and gives 2051; below 2 Tolerance::SameAngle "Circle::Relimit:  Limits too
  // small!!\n\tLimits = %s, min width = %f\n" and 2075, the circle unchanged. Otherwise the
  // limits are set and a ChangeEvent broadcast; the broadcast's result.
  Error Relimit(Interval const& limits);
  // The angle of the point's offset from the centre (not projected onto the plane), in
  // [0, 360): never 360.
  double Point_Compute_Parameter(Vector3D const& point) const;
  // The range of angles about the frame's Z axis, from its X axis, that the box grown by
  // Tolerance::LargeSamePoint_ covers (RotationalLimits::Compute_SpanningExtentBox: the
  // angles of its corners made closest to that of its centre, in (-180, 180]); [0, 360]
  // when the axis passes through the box; 0.
  Error Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, Interval& limits) const;

  // "Circular Arc".
  char const* Inquire_Description() const override;
  // The box of the cached B-spline form; the form's error with three empty intervals.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the array when given; logs the first failed check as an error and returns its
  // code: limits wider than 360 (2051), narrower than 2 Tolerance::SameAngle (2075), a
  // radius not above 0 (2089); otherwise 0.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Circle* Copy(bool share) const override;

  // The point projected onto the circle's plane, its angle moved by whole periods toward
  // the middle of the limits and clamped into them: end1 the circle at that angle, end2
  // the point. Window and stop flag as for every nearest-point query; 0.
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                     IsectProjPoint* result) const override;
  // Copies [0, 360] into the period when given; always true.
  bool Inquire_Periodic(Interval* period) const override;
  // lo + length / radius in degrees (lo of the range, or of the limits); no range checks; 0.
  Error Compute_ParameterFromLength(Interval const* limits, double tolerance, double length,
                                    double* parameter) const override;
  // Limits that do not contain the current ones are refused unless at least 360 wide:
  // "Circle::Extend:  Cannot relimit inside primary interval of %s!!\n\tPrimary = %s\n\tNew
  // = %s\n" and 2051. Wider than 360: with a clamp flag the limits become [0, 360] and the
  // flag is set; without one "Circle::Extend:  Limits too large!!\n\tLimits = %s, max
  // width = %f\n" and 2069. Then Relimit. The extrapolate flag is not used.
  Error Extend(Interval const& limits, bool extrapolate, bool* clamped) override;
  // To the angle of a point (moved toward the middle of the limits; 0 at once when it lies
  // within them), else to the union of the limits and the range spanning a box (moved by
  // whole periods toward them), through Extend with limits; 2089 with neither.
  Error Extend(Vector3D const* point, IntervalVector3D const* box, bool extrapolate,
               bool* clamped) override;

  // Point, first and second derivative with respect to the angle in degrees; every angle
  // evaluates, the limits do not restrict it; 0.
  Error Evaluate(double t, Vector3D& point) const override;
  Error Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const override;
  Error Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first,
                               Vector3D& second) const override;
  // Width of the range (the limits when null) times the radius, in radians; the tolerance
  // is not used; 0.
  Error Compute_Length(Interval const* limits, double tolerance, double* length) const override;
  // The limits; 0.
  Error Inquire_Limits(Interval& limits) const override;
  // The exact form of the ellipse with both radii equal to the radius over the range (the
  // limits when null); reparameterized true, deviation 0; that conversion's error.
  Error Create_BSpline(Interval const* limits, double tolerance, BSplineCurve** result,
                       bool* reparameterized, double* deviation) const override;

protected:
  Circle() = default;
  Circle(Circle const& other) = default;
  ~Circle() override = default;

  // Rigid motions with a uniform scale only: the images of the axes at right angles within
  // 57.29577951308232 Tolerance::AbsSameAngle_Radians degrees, of lengths within
  // Tolerance::DivideByZero_ of their mean, no reflection and no perspective; anything else
  // logs "Circle::Internal_Transform:  Transform must be rigid with uniform scale!\n" and
  // gives 2096 with the circle unchanged. The frame moves, the radius is multiplied by the
  // scale, the limits stay; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // The record "Circle"; stops at the first failing write and returns its error.
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads the frame, the radius and the limits (set as read, no checks, no event);
  // `result` is null first and stays null on the first failing read, whose error is
  // returned.
  static Error Read_Native(NativeFileReader const* reader, Entity** result);

private:
  Frame frame_;
  double radius_ = 0.0;
  Interval limits_ = Interval(1.0, 0.0);
};

} // namespace RQ

#endif
