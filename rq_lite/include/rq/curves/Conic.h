// Conic: a general conic arc (elliptical, parabolic or hyperbolic) held as one rational
// quadratic Bezier piece: the start point P0, the slope-control point P1 where the end
// tangents meet, the end point P2, and the weight w of P1 (the ends have weight 1). The
// point at parameter t is
//   C(s) = ((1 - s)^2 P0 + 2 s (1 - s) w P1 + s^2 P2) / ((1 - s)^2 + 2 s (1 - s) w + s^2)
// with s = (t - lo) / (hi - lo) over the limits [lo, hi]: the parameter runs linearly
// over the Bezier parameter. At a weight not above Tolerance::MinRationalWeight, P1 acts
// as a direction (the B-spline form stores it unweighted).
//
// Three forms of a conic and the conversions between them:
// - the rational form stored here;
// - the implicit form A x^2 + B x y + C y^2 + D x + E y + F = 0 in the x-y plane of a
//   frame (points in the frame's coordinates, z ignored);
// - the geometric form: a frame at the centre (the vertex for a parabola) with its X axis
//   along a principal axis, two half-axis lengths a and b and the type, whose canonical
//   equations are b^2 x^2 + a^2 y^2 - a^2 b^2 = 0 (elliptical), y^2 + 4 a x = 0
//   (parabolic, b unused), -b^2 x^2 + a^2 y^2 + a^2 b^2 = 0 (hyperbolic, transverse half
//   axis a along X) and y = 0 (linear).
// The type of a conic comes from its weight: below 1 - Tolerance::Convergence elliptical,
// above 1 + Tolerance::Convergence hyperbolic, otherwise parabolic.
//
// Evaluation, length, extent box and nearest point go through the conic's exact B-spline
// form cached on it by the B-spline layer (reached through BSplineCurveServices: 3,
// Missing_callback, with the services' message until that layer is installed). The
// elliptical conic becomes an Ellipse through Ellipse::Create_From_Conic.
//
// Record "Conic": the entity header, then P0, P1, P2 (WriteVector3), the weight
// (WriteReal64) and the limits (WriteInterval).
//
// Lifetime: made only through the factories and the record reader (the caller owns the new
// conic and releases it with Delete); a conic references no other entity. Relimit and
// both Extend forms announce their change with one ChangeEvent of the conic (unhandled
// flag false), so the cached form follows; reading and transforms change the members
// without it. Threads: the factories and form conversions only read their arguments; the
// cached form is built under the conic's entity mutex; a conic must not be changed while
// another thread reads it.
#ifndef RQ_CURVES_CONIC_H
#define RQ_CURVES_CONIC_H

#include "rq/base/Frame.h"
#include "rq/curves/Curve.h"

namespace RQ
{

class NativeFileReader;

class Conic : public Curve
{
  RQ_DECLARE_CLASSID(Conic)

public:
  enum ConicType : int
  {
    ConicType_elliptical = 0,
    ConicType_parabolic = 1,
    ConicType_hyperbolic = 2,
    ConicType_linear = 3 // never the type of a conic; its canonical form is y = 0
  };

  // A new conic with these points and weight and the limits [0, 1]. A weight below
  // Tolerance::MinRationalWeight or above Tolerance::Infinity gives 2103 (Invalid_weight)
  // and a null result.
  static Error Create(Vector3D const& start, Vector3D const& slopeControl, Vector3D const& end,
                      double weight, Conic** result);
  // The conic through a curve's ends with its end tangents, passing through the curve's
  // point at the middle of its limits; limits [0, 1]. An evaluation error is returned
  // with a null result. Parallel end tangents put P1 at the chord's midpoint.
  static Error Create_From_Curve(Curve const* curve, Conic** result);
  // The arc of the implicit conic from `start` to `end` (points of the conic in the plane's
  // coordinates): P1 where the tangents meet, and the weight that puts the arc's shoulder
  // on the conic (1 when the tangents do not meet or A or C vanishes). Create's error.
  static Error Create_From_ImplicitForm(double A, double B, double C, double D, double E, double F,
                                        Vector3D const& start, Vector3D const& end, Conic** result);
  // The arc of the canonical conic of (a, b, type) from `start` to `end` (in the frame's
  // coordinates), placed in the world by the frame.
  static Error Create_From_GeometricForm(Frame const& frame, double a, double b, ConicType type,
                                         Vector3D const& start, Vector3D const& end, Conic** result);

  // By d = 4 A C - B^2: elliptical above Tolerance::DivideByZero_, hyperbolic below its
  // negative, parabolic between.
  static ConicType ImplicitForm_Compute_ConicType(double A, double B, double C);
  // The canonical coefficients of the geometric form (all six written; any unknown type
  // gives six zeros).
  static void Compute_ImplicitForm_From_GeometricForm(double a, double b, ConicType type, double* A,
                                                      double* B, double* C, double* D, double* E,
                                                      double* F);
  // The implicit form, in the x-y plane, of the rational quadratic arc with control points
  // Q0, Q1, Q2 (x and y only) and middle weight w, normalised by the squared doubled area
  // of the control triangle (at least Tolerance::DivideByZero_^4).
  static void ConvertToGeneralForm(Vector3D const& Q0, Vector3D const& Q1, Vector3D const& Q2,
                                   double w, double* A, double* B, double* C, double* D, double* E,
                                   double* F);
  // The point where the tangent lines start + l startTangent and end + m endTangent meet,
  // and true, when they meet at an included angle strictly between SameAngle_Radians (in
  // degrees) and 180 less that, whatever the tangents' senses; otherwise the midpoint of
  // start and end and false.
  static bool SlopeControl_From_SlopeVectors(Vector3D const& start, Vector3D const& startTangent,
                                             Vector3D const& end, Vector3D const& endTangent,
                                             Vector3D& slopeControl);
  // The weight of P1 that makes the arc pass through `shoulder`, from its barycentric
  // coordinates in the control triangle (l1^2 = 4 w^2 l0 l2 on the arc), limited to
  // [Tolerance::MinRationalWeight, 1 / Tolerance::MinRationalWeight]; 1 for a degenerate
  // triangle; 1 / MinRationalWeight when the shoulder lies on a side through P1.
  static double Weight_From_Shoulder(Vector3D const& start, Vector3D const& end,
                                     Vector3D const& slopeControl, Vector3D const& shoulder);

  Vector3D const& Inquire_Start() const { return start_; }
  Vector3D const& Inquire_SlopeControl() const { return slopeControl_; }
  Vector3D const& Inquire_End() const { return end_; }
  double Inquire_Weight() const { return weight_; }
  // The type of the weight band.
  ConicType Inquire_ConicType() const;

  // The geometric form: a frame (right-handed, orthonormal), the half axes and the type.
  // Collinear control points give the frame on the chord, a = half the chord and b = 0.
  // 2089 (Invalid_specification) when a frame cannot be made orthonormal, for a parabola
  // without the linear term its vertex needs, and for an implicit form whose signs do not
  // match the weight's type. For an ellipse a is the shorter half axis unless the conic is
  // circle-like, when X lies along the tangent at the start.
  Error Compute_GeometricForm(Frame& frame, double* a, double* b, ConicType* type) const;
  // The canonical coefficients of the geometric form, with the end points in the frame's
  // coordinates; all six coefficients are 0 first; Compute_GeometricForm's error.
  Error Compute_ImplicitForm(Frame& frame, double* A, double* B, double* C, double* D, double* E,
                             double* F, Vector3D& start, Vector3D& end, ConicType* type) const;

  // Shrinks the arc to `limits` by fitting it again over them: the new ends and tangents,
  // and the weight through the point at the middle. Limits not within the current ones
  // log "Conic::Relimit:  Cannot relimit outside primary interval of Conic!!\n\tPrimary =
  // ...\n\tNew = ...\n" and give 2051 with the conic unchanged. A weight outside the
  // parabolic band warns "Conic::Relimit:  Parameterization of elliptical Conic has
  // changed!\n" (or hyperbolic): the points of such an arc keep their places but not their
  // parameters. The ChangeEvent's result.
  Error Relimit(Interval const& limits);

  // "Conic".
  char const* Inquire_Description() const override;
  // The cached form's box; the form's error with three empty intervals.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the array when given; a negative weight logs "Conic::Check_Integrity:  Invalid
  // weight!!\n\tvalue = %f, minimum = %f\n" and gives 2089; otherwise 0.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  Conic* Copy(bool share) const override;

  // The cached form's nearest point, reported on the conic at the same parameter; window
  // and stop flag as for every nearest-point query.
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                     IsectProjPoint* result) const override;
  // False: a conic arc is at most one Bezier piece; the period is not written.
  bool Inquire_Periodic(Interval* period) const override;
  // The B-spline form is extended (BSplineCurve's Extend, extrapolating) and the conic
  // fitted to it again. An elliptical conic grows to at most 179 degrees of its ellipse:
  // a longer request is cut back with a clamp flag and gives 2068 (Unextendable_curve)
  // without one. The clamp flag is written only by the B-spline's extension. A weight
  // outside the parabolic band warns as Relimit does.
  Error Extend(Interval const& limits, bool extrapolate, bool* clamped) override;
  Error Extend(Vector3D const* point, IntervalVector3D const* box, bool extrapolate,
               bool* clamped) override;

  // Those of the cached form at the same parameter.
  Error Evaluate(double t, Vector3D& point) const override;
  Error Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const override;
  Error Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first,
                               Vector3D& second) const override;
  Error Compute_Length(Interval const* limits, double tolerance, double* length) const override;
  // The limits; 0.
  Error Inquire_Limits(Interval& limits) const override;
  // The exact form: one rational quadratic Bezier piece (four coordinates) on the limits,
  // control points (P0, 1), (w P1, w) ((P1, w) at a weight not above MinRationalWeight),
  // (P2, 1), then relimited to `limits` when given (its error deletes the form).
  // Reparameterized false, deviation 0; the tolerance is not used.
  Error Create_BSpline(Interval const* limits, double tolerance, BSplineCurve** result,
                       bool* reparameterized, double* deviation) const override;

protected:
  Conic() = default;
  Conic(Conic const& other) = default;
  ~Conic() override = default;

  // The three points transformed as points, the weight and limits kept: exact for every
  // affine map. A matrix with perspective entries also moves the weight, so that the arc
  // stays the image of the old one; one that sends a point of the control triangle to
  // infinity, or the ends to opposite sides of it, gives 2096 (Invalid_transform) with the
  // conic unchanged.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // The record "Conic"; stops at the first failing write and returns its error.
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads the record's fields into a new conic without checks; `result` is null first and
  // stays null on the first failing read, whose error is returned.
  static Error Read_Native(NativeFileReader const* reader, Entity** result);

private:
  // Both Extend forms: the exact B-spline form extended (through `limits` when given, else
  // to the point or box, extrapolating), then made into this conic again.
  Error Extend_ExactForm(Interval const* limits, Vector3D const* point, IntervalVector3D const* box,
                         bool* clamped);
  // The extended B-spline form made into this conic again (see Extend).
  Error Assign_From_BSplineCurveExtension(BSplineCurve* bspline, bool* clamped);
  // Logs the warning of an arc whose parameterization changed when w is not parabolic.
  void Report_Reparameterization(double weight) const;

  Vector3D start_ = Vector3D(0.0, 0.0, 0.0);
  Vector3D slopeControl_ = Vector3D(0.0, 0.0, 0.0);
  Vector3D end_ = Vector3D(0.0, 0.0, 0.0);
  double weight_ = 1.0;
  Interval limits_ = Interval(0.0, 1.0);
};

} // namespace RQ

#endif
