// BSplineCurve: the free-form curve entity of the RQ library, a Curve whose geometry is
// one embedded BSpline with one independent variable. It is the curve that imported
// geometry is built as, the 2-D definition of curves in a surface's parameter space, and
// the form into which approximations and cached Bezier forms are put.
//
// Data: `bsplineData` (owned, by value; its owner is this curve) and `parameterSpace`
// (true for a 2-D curve in a surface's (u, v) plane, whose x and y are u and v). The
// B-spline's numCoordinates is the number of doubles stored per control point, the weight
// included: 3 for a 3-D curve (4 rational), 2 for a parameter-space curve (3 rational);
// other counts from 1 to 4 are legal and the coordinates not stored read as 0. A rational
// control point is stored as (w x, w y[, w z], w). In Bezier form the knot array holds
// the breakpoints only (knots = pieces + 1, control points = degree x pieces + 1); in
// standard form it is a full clamped knot vector (knots = control points + degree + 1).
// The curve's limits are the B-spline's primary interval.
//
// Records: the entity header followed by the B-spline block of BSplineNativeIO, named by
// the two flags: "BSplineCurve", "BezierCurve", "PSpaceBSplineCurve" and
// "PSpaceBezierCurve" (descriptions "B-spline Curve", "Bezier Curve", "Parameter Space
// B-spline Curve" and "Parameter Space Bezier Curve").
//
// Events: edits that change control points or knots reset the B-spline's cached values
// and broadcast a ChangeEvent of the curve (a SplitEvent for Split) so that attributes
// holding derived data can react; the basis changes send none.
//
// Errors: operations return Error (0 on success) and log each failure once through
// ErrorLogger, with texts that begin "BSplineCurve::<operation>:  ". Queries return their
// value directly.
//
// Lifetime: made only through the Create factories and the native readers (the caller
// owns the new curve and releases it with Entity::Delete); a failed factory or read
// leaves no curve behind. A B-spline curve references no other entity.
//
// Threads: no operation locks the curve. Any number of threads may query an unchanged
// curve (the B-spline builds its cached values under its own mutexes and evaluation uses
// per-thread scratch); a curve must not be changed while another thread uses it.
#ifndef RQ_BSPLINE_BSPLINECURVE_H
#define RQ_BSPLINE_BSPLINECURVE_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/curves/Curve.h"

namespace RQ
{

class EntityError;
class IsectProjPoint;
class NativeFileReader;
class NativeFileWriter;
template<class T>
class EntityList;

class BSplineCurve : public Curve
{
  RQ_DECLARE_CLASSID(BSplineCurve)

public:
  // Record names, by parameter space and Bezier form.
  static char const* const NativeToken;              // "BSplineCurve"
  static char const* const NativeToken_Bezier;       // "BezierCurve"
  static char const* const NativeToken_PSpace;       // "PSpaceBSplineCurve"
  static char const* const NativeToken_PSpaceBezier; // "PSpaceBezierCurve"

  // --- Factories ----------------------------------------------------------------------

  // A new empty curve (no control points, no knots); always 0.
  static Error Create(bool parameterSpace, BSplineCurve** result);
  // A new curve sized for n control points of degree p, its knots and control points left
  // at 0 for the caller to fill (BSpline::Assign_Knot, Assign_ControlPoint). Knots: n + p
  // + 1 in standard form; in Bezier form (n - 1) / p + 1 breakpoints (integer division).
  // numCoordinates 0 chooses 3 for a 3-D curve or 2 for a parameter-space curve, plus 1
  // when rational; any other value is used as given. *result is null first. A Bezier
  // form of degree 0 or less logs "BSplineCurve::Create:  Invalid degree (%d)!\n" and
  // more than 4 values per point "BSplineCurve::Create:  Invalid number of coordinates
  // (%d)!\n", both with 2089; a sizing failure deletes the new curve and gives 2.
  static Error Create(BSplineCurve** result, int numControlPoints, int degree, bool bezier,
                      bool rational, bool parameterSpace, unsigned char numCoordinates);
  // Create in Bezier form with p x (m - 1) + 1 control points for m breakpoints (pieces +
  // 1, not pieces) of degree p.
  static Error Create_Bezier(BSplineCurve** result, int numBreakpoints, int degree,
                             unsigned char numCoordinates, bool rational, bool parameterSpace);

  // The readers of the records: "BSplineCurve" and "BezierCurve" (Read_Native), or
  // "PSpaceBSplineCurve" and "PSpaceBezierCurve" (Read_Native_ParameterSpace). *result is
  // null first. The block read is checked before the curve is handed out: degree 1 to 25,
  // 1 to 4 stored values per point and the B-spline's own integrity check (counts, knot
  // vector, pieces); a failing check is logged with its message and returned, a failing
  // read returns the reader's error, and in both cases the new curve is deleted.
  static Error Read_Native(NativeFileReader const* reader, Entity** result);
  static Error Read_Native_ParameterSpace(NativeFileReader const* reader, Entity** result);

  // --- Copying and assignment ---------------------------------------------------------

  // Entity::Copy: a new curve with the same B-spline and parameter-space flag (the
  // copier's events included).
  BSplineCurve* Copy(bool share) const override;
  // Assigns the B-spline and the parameter-space flag of another curve; the Entity part
  // (mark word, attributes, mutex) is not assigned. Another class logs "Entity::operator=:
  //  Cannot use between different classes\n" and the assignment carries on.
  BSplineCurve& operator=(BSplineCurve const& other);

  // --- Entity inquiries ---------------------------------------------------------------

  // True for a 3-D curve, false for a parameter-space curve.
  bool Is_Major() const override;
  // The description of the record table above.
  char const* Inquire_Description() const override;
  // The B-spline's box of its control points (weights divided out); 0.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // Empties the list when given, then checks, returning the first failure:
  // the B-spline's owner is this curve ("BSplineCurve::Check_Integrity:  Imbedded BSpline
  // does not point to this BSplineCurve!\n", 2088); BSpline::Check_Integrity (with the C1
  // test; C1 breaks, 2072, are remembered and the checks go on); each piece whose box is
  // already computed holds the curve point at its middle within Tolerance::SamePoint_
  // ("BSplineCurve::Check_Integrity:  %s has invalid BSplineInterval extent box!\n\t- Pt
  // =\t%s\n\t- Box =\n%s\n", 2089); the B-spline's box, when computed, holds the last
  // point tested ("... invalid BSpline extent box! ...", 2089). No box is computed here.
  // 0 or 2072 when every check passes.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;

  // --- Curve inquiries ----------------------------------------------------------------

  // The primary interval; 0.
  Error Inquire_Limits(Interval& limits) const override;
  // The B-spline's cached closed and periodic flags (the base-class tests, run once).
  bool Inquire_Closed() const override;
  bool Inquire_Periodic(Interval* period) const override;
  // The distinct knots inside the primary interval and, when asked, the continuity order
  // at each: degree - multiplicity (Bezier form: 0), raised to 1 where that is 0 for a
  // degree above 1 and the knot is not among the B-spline's C1 breaks; the two end
  // entries are the base-class codes (-1 open, 0 closed, 1 periodic).
  void Inquire_Discontinuities(Array<double>& parameters, Array<int>* orders) const override;
  // An exact copy (reparameterized false, deviation 0) relimited to the range when one is
  // given; the tolerance is not used. *result is null first; 2 when no copy can be made;
  // the relimit's error with the copy deleted.
  Error Create_BSpline(Interval const* limits, double tolerance, BSplineCurve** result,
                       bool* reparameterized, double* deviation) const override;

  // --- Evaluation, length, area and distance ------------------------------------------

  // C(t), C'(t) and C''(t) from the piece that holds t (the first piece before the
  // limits, the last after them, so an open curve continues its end polynomials); a
  // periodic curve wraps t into its limits first. Coordinates not stored are 0 (z of a
  // 2-D curve); a rational point is divided by its weight only when the weight exceeds
  // Tolerance::MinRationalWeight. Always 0.
  Error Evaluate(double t, Vector3D& point) const override;
  Error Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const override;
  Error Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first,
                               Vector3D& second) const override;
  // The arc length over the range (the limits when null), negative for a range [b, a]
  // with b > a: adaptive integration of |C'| piece by piece, the tolerance taken per unit
  // of parameter. The last integration error is returned (5 or 2054) with the best sum.
  Error Compute_Length(Interval const* limits, double tolerance, double* length) const override;
  // The signed area swept by the segment from origin to C(t) over the range (the limits
  // when null, taken in its own order) in the plane with the given normal: the integral
  // of ((C - origin) x C') . normal / 2, positive for a counter-clockwise sweep seen from
  // the normal. Relative tolerance per piece; the last integration error is returned.
  Error Compute_EnclosedArea(Interval const* limits, Vector3D const& origin,
                             Vector3D const& normal, double tolerance, double* area) const;
  // The nearest point of the curve (Geometry's window and stop-flag rules): the core
  // search of CurveProjectPoint on this curve in Bezier form, else on its cached Bezier
  // form (BSplineCurveCacher), the point found then put back onto this curve (its entity
  // and parameter). The cache's error when no form can be had; the filter's error, else
  // the search's (1028 without a window when nothing is found).
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                     IsectProjPoint* result) const override;

  // --- Coordinate layout --------------------------------------------------------------

  // Sets numCoordinates to n, keeping every control point's first coordinates (and, for
  // a rational curve, its weight in the new last slot); coordinates added are 0. One
  // change event per control point written; 2 when resizing fails.
  Error Change_NumDepen(short n);
  // Adds a weight slot of 1.0 (the shape is kept) or drops it (the stored values stay as
  // they are, so the shape is kept only where all weights were 1); then a change event.
  Error Change_Rational(bool rational);
  // Makes a 3-D curve lying in a plane z = constant a parameter-space curve (x, y and
  // the weight kept, z dropped), then a change event. Already in parameter space: logs
  // "BSplineCurve::Make_ParameterSpaceBSpline:  BSplineCurve already in parameter
  // space\n" and gives 2088; half the z extent of the box above Tolerance::SamePoint_:
  // logs "BSplineCurve::Make_ParameterSpaceBSpline:  BSplineCurve not 2-D\n" and gives
  // 2074 with the curve unchanged.
  Error Make_ParameterSpaceBSpline();

  // --- Editing ------------------------------------------------------------------------
  //
  // Each keeps the shape and the parameterisation unless it says otherwise, resets the
  // B-spline's cached values it affects and announces the change (ChangeEvent; SplitEvent
  // for Split). Parameters within the equivalent-knot tolerance of a knot are snapped to
  // it. They stop at the first error, which may leave the curve partly changed.

  // Moves the control points (knots) from index `first` to the end by `shift` places and
  // changes their count by `shift`; vacated places keep stale values. 2 when resizing
  // fails. No event.
  Error Shift_ControlPoints(int first, int shift);
  Error Shift_Knots(int first, int shift);
  // Inserts one knot strictly inside the primary interval: outside logs
  // "BSplineCurve::Add_Knot:  Parameter value not in interior of primary interval!!\n\t
  // Interval = %s\n\tValue = %lf\n" and gives 2051; a knot already of multiplicity
  // degree gives 2076; an end knot of the primary interval logs "BSplineCurve::Add_Knot:
  // Cannot eliminate phantom knots!!\n" and gives 2051.
  Error Add_Knot(double t);
  // Inserts knots until every value of the sorted list has at least its multiplicity in
  // the list; values at or outside the ends of the primary interval are skipped.
  Error Merge_Knots(double const* values, int count);
  // Deletes knot k and control point k - (degree + 1) / 2 without recomputing the others.
  Error Remove_Knot(int k);
  // This curve keeps [lo, t], a new curve (owned by the caller) gets [t, hi]. Outside the
  // limits: "BSplineCurve::Split:  Parameter value outside primary interval!!\n\tInterval
  // = %s\n\tValue = %lf\n" and 2051; at an end: 2075.
  Error Split(double t, BSplineCurve** second);
  // Appends the other curve (its first control point taken to be this curve's last, its
  // knots to continue this curve's range); the curves must agree in numCoordinates,
  // rational flag, Bezier flag and degree, else "Cannot join curves with diff
  // NumDepen!!\n" (Rational flag, Bezier flag, Degree) and 2088. The other is unchanged.
  Error Join(BSplineCurve const* other);
  // Cuts the curve to the range; a periodic curve may be cut across its seam
  // (Relimit_Periodic), a non-periodic one beyond its ends gives 2051; a sliver gives
  // 2075 ("BSplineCurve::Relimit:  New interval too small!!\n...").
  Error Relimit(Interval const& range);
  // Relimit for a periodic curve and a range of at most one period that may leave the
  // primary interval; the curve ends up on the range.
  Error Relimit_Periodic(Interval const& range);
  // The new curve is C(lo + hi - t) of the old one, on the same primary interval.
  Error Reverse();
  // Raises the degree; the result is in standard form with every interior breakpoint at
  // full multiplicity.
  Error Elevate_Degree(int degree);
  // BSplineCurveExtender::Extend with this curve: to limits containing the current ones,
  // or each end far enough that its linear continuation reaches the point (else the box);
  // `extrapolate` asks for exact continuation (always used for a rational curve) and
  // `clamped` (may be null) reports an end not extended fully.
  Error Extend(Interval const& limits, bool extrapolate, bool* clamped) override;
  Error Extend(Vector3D const* point, IntervalVector3D const* box, bool extrapolate,
               bool* clamped) override;
  // The same degree, rational flag, numCoordinates and basis for every curve of the list.
  static Error Make_Compatible(EntityList<BSplineCurve>* curves);
  // Prepares two curves so that the end of the first and the start of the second meet
  // with common position, tangent direction and first derivative: Make_Compatible on the
  // two, each raised to degree 3 when below it, then BSplineConditioner's
  // Make_Mutually_G0G1andC1 (moveSecond true: the second curve is moved, else the
  // first). The first error is returned.
  static Error Make_Joinable(BSplineCurve* first, BSplineCurve* second, bool moveSecond);
  // Make_Compatible, then the same primary interval and identical knot vectors for every
  // curve of the list; knot vectors of different lengths log
  // "BSplineCurve::Make_KnotVectorsCompatible:  Knot vectors do not have same length!\n"
  // and give 2053.
  static Error Make_KnotVectorsCompatible(EntityList<BSplineCurve>* curves);

  // --- Basis change (no event) --------------------------------------------------------

  // BSplineCurveBasisChanger::Use_BezierBasis and Use_BSplineBasis of this curve: the
  // same shape and parameterisation in Bezier form (2053 without pieces) or in standard
  // form (interior breakpoints at multiplicity degree). A curve already in the asked
  // form is left alone (0).
  Error Use_BezierBasis();
  Error Use_BSplineBasis();

  // --- Data ---------------------------------------------------------------------------

  BSpline bsplineData;
  bool parameterSpace;

protected:
  // An empty curve; its B-spline has one independent variable and this curve as owner.
  explicit BSplineCurve(bool parameterSpace);
  // Destroys the B-spline, then the Entity part.
  ~BSplineCurve() override;

  // A parameter-space curve is left as it is (0); a 3-D curve's control points are
  // transformed (BSpline::BSpline_Apply_Transform).
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  // A new curve with the same parameter-space flag and a copy of the B-spline.
  Entity* Internal_Copy() const override;
  // Nothing to scan or map; 0.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // The entity header with the record name, then the B-spline block; the first error.
  Error Write_Native(NativeFileWriter* writer) const override;

private:
  BSplineCurve(BSplineCurve const&) = delete;
};

} // namespace RQ

#endif
