// BSplineSurface: the tensor-product B-spline or Bezier surface entity of the RQ library,
// rational or not. It is a thin entity around one BSpline (`bsplineData`, two
// independent variables) that holds the knots, control points, degrees and flags; the
// class adds its identity, the factories, the native records "BSplineSurface" and
// "BezierSurface", the integrity check, the Surface operations (evaluation, limits,
// closure, periodicity, poles, discontinuities) and the whole-surface edits: coordinate
// count, rational flag, transposition, combination, control-point strings, knot editing,
// degree elevation, compatibility, the basis change between the two forms, splitting,
// joining, relimiting, reversal, the B-spline copy and the isoparameter curves.
//
// Data: control point (i, j), i along u and j along v, starts at i * cpStride[0] +
// j * cpStride[1] of the B-spline's control points; a rational point is stored
// homogeneously (w x, w y, w z, w), the weight last. In standard form each direction has
// control points + degree + 1 knots; in Bezier form its knots are the piece boundaries
// (breakpoints), each once, and control points = degree * (breakpoints - 1) + 1. The
// B-spline's `owner` is the surface itself; Check_Integrity reports a surface whose
// B-spline points elsewhere.
//
// Directions are 0 (u) and 1 (v), passed as short (as unsigned char in the Surface
// queries). A "string" is the row of control points with a fixed index in one direction;
// a string along u has a fixed v index. Messages that show the surface through "%s" use
// Inquire_Description. Operations that can fail return an Error (0 on success) and log
// each failure once.
//
// Events: single control points and knots are written through BSpline::Assign_ControlPoint
// and BSpline::Assign_Knot, which drop the pieces and boxes and broadcast a ChangeEvent
// each time. Change_Rational, Transpose, Combine, Add_Knot, Remove_Knot, Join, Reverse
// and the Bezier-form edits end with one ChangeEvent for the surface; Split sends a
// SplitEvent; the basis changes send none (the shape is unchanged).
//
// Lifetime: made only through the factories, Copy and the file reader; the caller owns
// the surface and releases it with Delete. Threads: evaluations and queries of an
// unchanged surface may run on several threads (lazily built data is built once under
// the B-spline's own mutexes, basis values use per-thread scratch); no edit takes a lock,
// and a surface must not be read while it is changed.
#ifndef RQ_BSPLINE_BSPLINESURFACE_H
#define RQ_BSPLINE_BSPLINESURFACE_H

#include "rq/bspline/BSpline.h"
#include "rq/object/EntityList.h"
#include "rq/curves/Surface.h"

namespace RQ
{

class BSplineCurve;
class NativeFileReader;

class BSplineSurface : public Surface
{
  RQ_DECLARE_CLASSID(BSplineSurface)

public:
  // The record names of the two forms.
  static char const* const NativeToken;        // "BSplineSurface"
  static char const* const NativeToken_Bezier; // "BezierSurface"

  // The function Combine applies to each pair of control points: this surface's point
  // (changed in place), the other surface's point and the coordinate count.
  typedef void (*CombineFunction)(double* point, double const* other, int numCoordinates);

  // --- Construction -----------------------------------------------------------------

  // A new, empty surface (no control points, knots or degrees); 0.
  static Error Create(BSplineSurface** result);
  // A sized surface whose knots and control points the caller fills (all values 0).
  // `*result` is null first. A degree of 0 or less in u or v logs "BSplineSurface::Create:
  // Invalid degree (%d x %d)!\n" (u, then v) and returns 2089 (Invalid_specification).
  // Knots per direction: (control points - 1) / degree + 1 in Bezier form, control points
  // + degree + 1 otherwise. Coordinates: the given count, or 4 when it is 0 and the
  // surface is rational, else 3. A failed allocation deletes the surface and returns 2.
  static Error Create(BSplineSurface** result, int numControlPointsU, int numControlPointsV,
                      int degreeU, int degreeV, bool bezierForm, bool rational,
                      unsigned char numCoordinates);
  // The Bezier-form surface with the given numbers of breakpoints per direction: Create
  // with degree * (breakpoints - 1) + 1 control points per direction. One piece per
  // direction has two breakpoints per direction.
  static Error Create_Bezier(BSplineSurface** result, int numBreakpointsU, int numBreakpointsV,
                             int degreeU, int degreeV, unsigned char numCoordinates,
                             bool rational);

  // --- Identity, box, limits and the Surface queries ----------------------------------

  // "Bezier Surface" in Bezier form, else "B-spline Surface".
  char const* Inquire_Description() const override;
  // The B-spline's cached box of its control points (built on first use); 0.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  // The B-spline's parameter limits in u and v; 0.
  Error Inquire_Limits(IntervalVector2D& limits) const override;
  // The B-spline's lazily built parameter data, which takes the Surface base-class tests
  // once and caches them.
  bool Inquire_Poles(bool* pole0, bool* pole1, unsigned char* dir) const override;
  bool Inquire_Closed(unsigned char dir) const override;
  bool Inquire_Periodic(unsigned char dir, Interval* period) const override;
  // The distinct knots of dir inside its limits and, when asked, the continuity order at
  // each: degree - multiplicity in standard form, 0 in Bezier form, an order 0 raised to
  // 1 where the surface is still C1 (degree 2 or more); the first and last entries carry
  // the Surface base-class end codes (-1 not closed, 0 closed, 1 periodic).
  void Inquire_Discontinuities(unsigned char dir, Array<double>& parameters,
                               Array<int>* orders) const override;
  // The list (may be null) is emptied. 2088 with "BSplineSurface::Check_Integrity:
  // Imbedded BSpline does not point to this BSplineSurface!\n" when the B-spline's owner
  // is another entity; then BSpline::Check_Integrity with the continuity test (any result
  // but 0 and 2073 returned at once); 2089 with "... %s has invalid BSplineInterval extent
  // box!..." or "... %s has invalid BSpline extent box!..." when a cached box misses the
  // surface's point; the warning "... %s (deg = %d x %d) has degenerate
  // parameterization\n" when Check_Parameterization fails. Returns 0 or 2073.
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  BSplineSurface* Copy(bool share) const override;
  // Takes the other surface's data: the Entity part (mark word, attributes, mutex) is not
  // assigned, then the B-spline (BSpline::operator=, owner kept). No event is sent.
  BSplineSurface& operator=(BSplineSurface const& other);

  // --- Evaluation (BSplineSurface_Evaluate.cpp) ----------------------------------------
  //
  // The piece holding (u, v) is evaluated with the basis values of both directions;
  // rational results are made Euclidean (division by the weight only above
  // Tolerance::MinRationalWeight). Outside the limits a periodic direction wraps the pair
  // into the primary range; a non-periodic one continues the end piece's polynomial.
  // Surfaces of 1 to 3 coordinates (2 to 4 when rational) give three components, the
  // missing ones 0. 0; a surface without pieces (nothing to evaluate) gives zero vectors
  // and 2088 (Invalid_entity) after the piece search's message.

  // The piece index i + j * (pieces in u) of (u, v): parameters before the first piece
  // give the first, after the last piece the last.
  int Compute_KnotInterval(Vector2D const& uv) const;
  Error Evaluate(Vector2D const& uv, Vector3D& S) const override;
  Error Evaluate_Partials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv) const override;
  Error Evaluate_2ndPartials(Vector2D const& uv, Vector3D& S, Vector3D& Su, Vector3D& Sv,
                             Vector3D& Suu, Vector3D& Suv, Vector3D& Svv) const override;
  // The nearest point of the surface to `point`: SurfaceProjectPoint's best-first search
  // over the Bezier pieces (see there for the window, the stop flag and the codes 0, 2 and
  // 1028).
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                     IsectProjPoint* result) const override;

  // --- Whole-surface edits (none changes the parameter limits) --------------------------

  // Re-lays every control point with n coordinates: a point read as (x, y, z, w) (missing
  // coordinates 0, w = 1 when not rational) is written with n values, the weight last when
  // rational; values are moved, never divided. 0 at once when n is the present count; 2
  // when the arrays cannot be resized. A count below 1 (below 2 when rational) or above
  // 255 logs "BSplineSurface::Change_NumDepen:  Invalid number of coordinates (%d)!\n"
  // and gives 2089 with nothing changed.
  Error Change_NumDepen(short numCoordinates);
  // Makes the surface rational (one more coordinate, every weight 1) or not (one less,
  // stored values unchanged); then resets the box and broadcasts a ChangeEvent. 0 with
  // nothing done and no event when the flag is already as asked.
  Error Change_Rational(bool rational);
  // Exchanges the u and v directions: point (i, j) becomes (j, i), knots, counts and
  // degrees swap; one ChangeEvent. 2 when the arrays cannot be made.
  Error Transpose();
  // For every control point (i, j), v outer and u inner, `function` changes this surface's
  // point with the other's point (i, j); then the box is reset and a ChangeEvent sent. The
  // other surface must have at least as many points in each direction (not checked).
  Error Combine(BSplineSurface const* other, CombineFunction function);
  // Copies the curve's control points, as stored, into the string `index` of the surface:
  // into points (i, index) when dir is not 0, into (index, i) when it is. Curve and surface
  // must have the same coordinate count and rational flag (not checked). 0.
  Error Assign_ControlPointString(BSplineCurve const* curve, int index, short dir);

  // --- Knot editing and compatibility (BSplineSurface_Edit.cpp) ------------------------

  // Moves every control point whose index in dir is at least `first` by `count` places in
  // dir, growing the array first (count >= 0) or shrinking it after the move (count < 0);
  // opened places keep their old values. 2 when a resize fails.
  Error Shift_ControlPoints(int first, int count, short dir);
  // The same for the knots of dir from index `first` on. 2 when the resize fails.
  Error Shift_Knots(int first, int count, short dir);
  // Inserts one knot into dir without changing the shape (the Bezier form inserts a
  // breakpoint). A value at or outside the limits: "BSplineSurface::Add_Knot:  Parameter
  // value not in interior of primary interval in %s!!\n\tInterval = %s\n\tValue = %lf\n"
  // ("U" or "V") and 2051; a knot already of full multiplicity: 2076; a value at an end
  // knot of the primary interval: "BSplineSurface::Add_Knot:  Cannot eliminate phantom
  // knots!!\n" and 2051. A value within the equivalent-knot tolerance of a knot inserts
  // that knot. One ChangeEvent on success.
  Error Add_Knot(double value, short dir);
  // Inserts knots until this surface's knot vector of dir holds every value of the given
  // vector at least as often; the first error of Add_Knot. 0 for count <= 0.
  Error Merge_Knots(double const* knots, int count, short dir);
  // Drops knot `index` of dir and one control-point string, without recomputing the
  // others (the shape changes unless the knot was redundant); one ChangeEvent.
  Error Remove_Knot(int index, short dir);
  // Raises the degree of dir to `degree` (not below the present one) without changing
  // the shape; a standard-form surface passes through the Bezier form and comes back in
  // standard form with every interior knot of dir at full multiplicity.
  Error Elevate_Degree(int degree, short dir);
  // Brings the surfaces to the largest degrees and coordinate count, rational when any
  // is and standard form when any is; the first error is returned, later surfaces left
  // as they are. 0 for an empty list.
  static Error Make_Compatible(EntityList<BSplineSurface>* surfaces);
  // Make_Compatible, then the first surface's limits and one common knot vector per
  // direction for all. Knot vectors of unequal length at the end: "INTERNAL ERROR:
  // BSplineSurface::Make_KnotVectorsCompatible:  Knot vectors do not have same length!\n"
  // and 2053.
  static Error Make_KnotVectorsCompatible(EntityList<BSplineSurface>* surfaces);

  // --- Basis change (BSplineSurfaceBasisChanger) ---------------------------------------

  // To Bezier form (0 when already; 2053 for a surface without pieces) and back to
  // standard form (0 when already); the shape is kept and no event is sent.
  Error Use_BezierBasis();
  Error Use_BSplineBasis();

  // --- Splitting, joining, relimiting, reversal (BSplineSurface_Split.cpp) --------------

  // This surface keeps the part of dir below `value`; a new surface (the caller's) gets
  // the part above it; the two share the string at the split. `*second` is null first. A
  // value outside the limits: "BSplineSurface::Split:  Parameter value outside primary
  // interval in %s!!\n\tInterval = %s\n\tValue = %lf\n" and 2051; a value at an end of
  // the limits: 2075 with nothing changed and no message. One SplitEvent on success.
  Error Split(double value, short dir, BSplineSurface** second);
  // Appends `other` after this surface in dir (its first string, the shared boundary, is
  // dropped); the other surface is unchanged. Different coordinate counts, rational flags,
  // forms, degrees or string widths give 2088 with the error "Cannot join surfs with diff
  // NumDepen!!\n" (Rational flag, Bezier flag, Degree, CP widths). The joint is not
  // compared. One ChangeEvent.
  Error Join(BSplineSurface const* other, short dir);
  // Trims the surface to `limits` (a periodic direction may cross its seam). Beyond a
  // non-periodic limit: "BSplineSurface::Relimit:  Cannot relimit outside primary interval
  // of non-periodic %s!!\n\tPrimary = %s\n\tNew = %s\n" and 2051; a box that collapses:
  // "BSplineSurface::Relimit:  New interval too small!!\n\tOld = %s\n\tNew = %s\n" and 2075.
  Error Relimit(IntervalVector2D const& limits);
  // The relimit of periodic direction dir to a range that leaves the primary interval:
  // the surface is rotated to end at the wrapped upper end and shifted by whole periods,
  // then relimited. A range longer than one period: "BSplineSurface::Relimit_Periodic:
  // Cannot relimit to more than one period of periodic %s!!\n\tPrimary = %s\n\tNew =
  // %s\n" and 2051.
  Error Relimit_Periodic(IntervalVector2D const& limits, short dir);
  // Reverses the parameterization of dir keeping its limits: the point at (u, v) moves to
  // (a + b - u, v) for u limits [a, b]. One ChangeEvent.
  Error Reverse(short dir);

  // --- B-spline copy and isoparameter curves (BSplineSurface_Split.cpp) -----------------

  // An exact copy (the caller's), relimited to `limits` when given; approximate false,
  // deviation 0 (the tolerance is not used). 2 when no copy can be made; a relimit error
  // deletes the copy and is returned.
  Error Create_BSpline(IntervalVector2D const* limits, double tolerance, BSplineSurface** result,
                       bool* approximate, double* deviation) const override;
  // The exact B-spline curve (a BSplineCurve, the caller's; same form, flag and coordinate
  // count) of parameter `dir` held at `value`, running along the other parameter over the
  // pieces that `range` (the limits when null) crosses. A periodic dir wraps the value; a
  // value outside a non-periodic dir, an inverted range or a range outside the limits of
  // the other direction give 2051 with their messages. Deviation 0.
  Error Internal_Create_CurveFromIsoparameter(double value, unsigned char dir, Interval const* range,
                                              double tolerance, Curve** result,
                                              double* deviation) const override;

  // --- Extension (BSplineSurfaceExtender) ----------------------------------------------

  // BSplineSurfaceExtender::Extend with this surface: the parameter box grows to
  // `limits`, exactly when `exact` (or the surface is rational), linearly otherwise;
  // `partial` (may be null) accepts a side extended less than asked, or not at all.
  Error Extend(IntervalVector2D const& limits, bool exact, bool* partial) override;
  // BSplineSurfaceExtender::Extend with this surface: each side as far as the linear
  // continuation of its strips needs to reach the point (or, without one, the box).
  Error Extend(Vector3D const* point, IntervalVector3D const* box, bool exact, bool* partial) override;

  // --- Data -----------------------------------------------------------------------------

  // The B-spline data; its owner is this surface.
  BSpline bsplineData;

protected:
  BSplineSurface();
  ~BSplineSurface() override;

  // BSpline::BSpline_Apply_Transform with the matrix and its result.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  // A new surface whose B-spline is assigned from this one's (owner kept).
  Entity* Internal_Copy() const override;
  // Nothing to scan or map; 0.
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // The entity header with "BezierSurface" in Bezier form, "BSplineSurface" otherwise,
  // then the B-spline block (BSplineNativeIO); the first error.
  Error Write_Native(NativeFileWriter* writer) const override;
  // The reader of both records (the entity header is read by the caller): an empty
  // surface, then the B-spline block. The block is checked as for B-spline curves:
  // degrees 1 to 25, 1 to 4 stored values per point and the counts, knots and forms of
  // BSpline::Check_Integrity in u and v; a rational surface holds 4 values per point
  // ("BSplineSurface::Read_Native:  Rational surface with %d coordinates!" and 2091). A
  // failure logs its message, deletes the surface and returns the code with `result` null.
  static Error Read_Native(NativeFileReader const* reader, Entity** result);
};

} // namespace RQ

#endif
