// Line: the straight curve, P(t) = point + t direction over the limits [lo, hi]. The
// direction is the first derivative and need not be of unit length; a line made from two
// points has a unit direction, so that its parameter is arc length. Lines are made by the
// surfaces (rulings and isoparameter lines of planes and other surfaces), by intersections,
// by linear parameter-space curves and when a model file is read; Create_From_Curve
// recognises a curve that is straight within a tolerance.
//
// The evaluators, the length, the parameter from length and the nearest point are closed
// forms. Every other query keeps the curve defaults, which work on the line's exact
// one-piece Bezier form; that form and the extent box come from the B-spline layer through
// BSplineCurveServices (3, Missing_callback, with the services' message until that layer
// is installed).
//
// Record "Line": the entity header, then the point and the direction (WriteVector3) and
// the limits (WriteInterval).
//
// Lifetime: made only through the Create factories and the record reader (the caller owns
// the new line and releases it with Delete); a line references no other entity.
// Relimit, Extend, Assign_Point and Assign_Direction announce each change with one
// ChangeEvent of the line (unhandled flag false); a transform is announced by the entity
// transformer. Threads: as every curve; a line must not be changed while another thread
// reads it.
#ifndef RQ_CURVES_LINE_H
#define RQ_CURVES_LINE_H

#include "rq/curves/Curve.h"

namespace RQ
{

class NativeFileReader;

class Line : public Curve
{
  RQ_DECLARE_CLASSID(Line)

public:
  // A new line with exactly these members (no checks); always 0.
  static Error Create(Vector3D const& point, Vector3D const& direction, Interval const& limits,
                      Line** result);
  // The segment from start to end with a unit direction, its parameter running from
  // startParameter at start to startParameter + |end - start| at end. 2063
  // (Singular_curve) and a null result when the points are not farther apart than
  // Tolerance::DivideByZero_ squared.
  static Error Create(Vector3D const& start, Vector3D const& end, double startParameter,
                      Line** result);
  // A line standing for a curve that is straight within `tolerance` (0: any curve): the
  // line through the curve's points at one and two thirds of its range, limited to the
  // part the curve spans. `deviation` is the largest distance from the curve to the line;
  // `reparameterized` is set when the line's parameter does not follow the curve's within
  // the tolerance (both outputs may be null). A curve farther from the line than the
  // tolerance gives 2055 (Too_complex); on any failure no line is handed out (`result`
  // null). The distances come from the curve defaults (Compute_CurveMaximumDistance and
  // Compute_CurveEquiparameterMaximumDistance), so the surface layer must be linked.
  static Error Create_From_Curve(Curve const* curve, double tolerance, Line** result,
                                 bool* reparameterized, double* deviation);

  Vector3D const& Inquire_Point() const { return point_; }
  Vector3D const& Inquire_Direction() const { return direction_; }
  // Set the member, then broadcast a ChangeEvent of the line; the broadcast's result.
  Error Assign_Point(Vector3D const& point);
  Error Assign_Direction(Vector3D const& direction);
  // Sets the limits (no checks) and broadcasts a ChangeEvent; the broadcast's result.
  Error Relimit(Interval const& limits);
  // The parameter range whose points cover the box grown by 100 Tolerance::LargeSamePoint_
  // along the line: the parameters of the points level with the grown box's near and far
  // faces across the direction, whatever its length; always 0.
  Error Compute_LimitsSpanningExtentBox(IntervalVector3D const& box, Interval& limits) const;

  // "Line".
  char const* Inquire_Description() const override;
  // The box of the cached B-spline form; the form's error with three empty intervals.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the array when given; 0 (a line has no checks).
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Line* Copy(bool share) const override;

  // The foot of the point clamped to the limits (the lower limit for a line without
  // direction): end1 the line with that parameter, end2 the point; window and stop flag
  // as for every nearest-point query.
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                     IsectProjPoint* result) const override;
  // lo + length / |direction| (lo of the range, or of the limits): no range check, so a
  // negative length or one beyond the end gives a parameter outside the range; 0.
  Error Compute_ParameterFromLength(Interval const* limits, double tolerance, double length,
                                    double* parameter) const override;
  // Limits that contain the current ones are taken (Relimit); any other logs "Line::Extend:
  //  Cannot relimit inside primary interval of Line!!\n\tPrimary = ...\n\tNew = ...\n" and
  // gives 2051 with the line unchanged. A line never clamps (clamped false when given).
  Error Extend(Interval const& limits, bool extrapolate, bool* clamped) override;
  // To the foot of a point (0 at once, nothing touched, when the foot lies within the
  // limits), else to the range spanning a box; 2089 (Invalid_specification) with neither.
  Error Extend(Vector3D const* point, IntervalVector3D const* box, bool extrapolate,
               bool* clamped) override;

  // point + t direction; 0.
  Error Evaluate(double t, Vector3D& point) const override;
  // The point and the direction; 0.
  Error Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const override;
  // The point, the direction and zero; 0.
  Error Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first,
                               Vector3D& second) const override;
  // |direction| times the width of the range (the limits when null); 0.
  Error Compute_Length(Interval const* limits, double tolerance, double* length) const override;
  // The limits; 0.
  Error Inquire_Limits(Interval& limits) const override;
  // The exact form: one Bezier piece of degree 1 (three coordinates, not rational) whose
  // knots are the range's ends (the limits when null) and whose control points are the
  // line's points there; reparameterized false, deviation 0; the tolerance is not used.
  Error Create_BSpline(Interval const* limits, double tolerance, BSplineCurve** result,
                       bool* reparameterized, double* deviation) const override;

protected:
  Line() = default;
  Line(Line const& other) = default;
  ~Line() override = default;

  // The point transformed as a point and the direction as a vector; the limits stay, so a
  // scaling changes the speed |direction|; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // The record "Line"; stops at the first failing write and returns its error.
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads the point, the direction and the limits and makes the line; `result` is null
  // first and stays null on the first failing read, whose error is returned.
  static Error Read_Native(NativeFileReader const* reader, Entity** result);

private:
  // The B-spline form's parameter of line parameter t: t itself.
  static double Parameter_Compute_BSplineCurveParameter(Interval const& limits, double t);

  Vector3D point_ = Vector3D(0.0, 0.0, 0.0);
  Vector3D direction_ = Vector3D(0.0, 0.0, 0.0);
  Interval limits_ = Interval(0.0, 0.0);
};

} // namespace RQ

#endif
