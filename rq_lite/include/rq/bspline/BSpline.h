// BSpline: the data of one B-spline curve or surface (knots per parameter direction,
// control points with optional weights, degrees and the form flags), its sizing, element
// access, whole-direction edits, copying and integrity check, and the static B-spline
// basis operations on one knot span.
//
// A BSpline is not an entity: a B-spline curve or surface entity holds one and `owner`
// points back at it (not owned). Directions are 0 (u) and 1 (v); a curve has only
// direction 0 (one control point row, no v knots, degree 0 in v).
//
// Storage: control point (i, j) starts at i * cpStride[0] + j * cpStride[1] of
// `controlPoints` (u fastest) and holds `numCoordinates` doubles. A rational control point
// is stored homogeneously, (w x, w y[, w z], w), the weight last. Standard form: numKnots =
// numControlPoints + degree + 1 per direction, parameters from knot degree to knot
// numKnots - 1 - degree. Bezier form: the knots are the piece boundaries, each once, and
// numControlPoints = pieces * degree + 1; parameters from the first to the last knot.
// The arrays belong to the BSpline; copies never share them.
//
// Contract: element access does no bounds checking; indices, directions, strides and
// degrees must fit the current sizes. Operations that can fail return an Error and log
// the failure once through ErrorLogger.
//
// Threads: the static basis operations are re-entrant. Inquire_CPCoefficients hands out
// scratch space private to the calling thread. Modifying operations take no lock: a
// B-spline must not be changed while another thread uses it.
#ifndef RQ_BSPLINE_BSPLINE_H
#define RQ_BSPLINE_BSPLINE_H

#include <atomic>
#include <cstdint>

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/SimpleArray.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/object/LazyPointer.h"

class BezierStack;

namespace RQ
{

class Geometry;
class TransformMatrix;
class Vector4D;

class BSpline
{
public:
  // Number of independent variables: 1 for a curve, 2 for a surface.
  enum NumIndepVars : std::uint8_t
  {
    OneIndepVar = 1,
    TwoIndepVars = 2
  };

  // Basis values are handed out for degrees up to this in the fixed per-thread rows.
  static constexpr int MaxCPCoefficientsDegree = 25;

  // --- Lazily computed values -----------------------------------------------------------
  //
  // Each is computed on first use by a query below, under its own mutex, and kept until a
  // reset deletes it. An empty interval is [1, 0].

  // The bounding box of all control points, weights divided out.
  struct ExtentBox : public IntervalVector3D
  {
    ExtentBox() = default;
    ExtentBox(IntervalVector3D const& box) : IntervalVector3D(box) {}
  };
  // Parameter limits in u and v and the equivalent-knot tolerance.
  struct LimitsData
  {
    Interval limits[2];
    double equivalentKnotTolerance;
  };
  // Flag bytes: closed (bit 0 u, bit 1 v); poles (bit 0 low u, bit 1 high u, bit 2 low v,
  // bit 3 high v); periodic (bit 0 u, bit 1 v).
  struct ParameterData
  {
    std::uint8_t closed;
    std::uint8_t poles;
    std::uint8_t periodic;
  };
  // The Bezier pieces, u fastest: piece (i, j) is element i + j * numIntervals[0].
  struct IntervalData
  {
    Array<BSplineInterval> intervals;
    int numIntervals[2] = {0, 0};

    // Sizes the piece array to nu * nv pieces (nv forced to 1 for a curve when nu is not
    // 0); new pieces are empty and belong to owner. Nothing happens when the counts match.
    void Resize(int nu, int nv, BSpline const* owner);
  };
  // The C1 flag per direction. The flags are set from const queries (Set_C1Flag) while
  // other threads read them: each is an atomic byte of the held value.
  struct ContinuityData
  {
    ContinuityData() = default;
    ContinuityData(ContinuityData const& other) { *this = other; }
    ContinuityData& operator=(ContinuityData const& other)
    {
      for (int d = 0; d < 2; d++)
        c1[d].store(other.c1[d].load(std::memory_order_relaxed), std::memory_order_relaxed);
      return *this;
    }
    mutable std::atomic<std::uint8_t> c1[2] = {{0}, {0}};
  };

  static ExtentBox Compute_ExtentBox(BSpline const* spline);
  static LimitsData Compute_LimitsData(BSpline const* spline);
  static ParameterData Compute_ParameterData(BSpline const* spline);
  static IntervalData Compute_IntervalData(BSpline const* spline);
  static ContinuityData Compute_ContinuityData(BSpline const* spline);

  // An empty B-spline: no arrays, all counts, degrees and strides 0, both flags false.
  BSpline(NumIndepVars numIndepVars, Geometry* owner);
  // Starts empty with the source's numIndepVars and owner, then assigns from the source.
  BSpline(BSpline const& source);
  ~BSpline();
  // Copies the data, a copy of each cached value the source holds (this B-spline's own
  // are deleted where the source holds none), and the source's pieces rebased onto this
  // B-spline's arrays. Refused, with "INTERNAL ERROR:  BSpline::operator=:  Cannot copy
  // B-spline from different entity class (%s/%s)!\n" logged (this owner's description,
  // then the source owner's) and nothing changed, when the owners' classes differ or one
  // B-spline is a curve and the other a surface.
  BSpline& operator=(BSpline const& source);

  // --- Static basis operations on one knot span -------------------------------------
  //
  // A span window: for span [t[s], t[s + 1]] of degree p, U = t + (s - p + 1), so the span
  // is [U[p - 1], U[p]] and U[0] .. U[2p - 1] are the knots its basis functions depend on.
  // Output value j belongs to the j-th of the span's p + 1 control points.

  // The d-th derivatives at x of the p + 1 degree-p basis functions of the window, worked
  // out in place in values[0..p] (all 0 when d > p). x is not clamped to the span.
  static void Compute_BSplineCoefficients(double const* U, int p, int d, double x, double* values);
  // Compute_BSplineCoefficients for every order d = 0 .. dMax at once, order d into
  // values + d * stride (stride >= p + 1): the same values, with the levels of the
  // triangle that the orders share worked once.
  static void Compute_BSplineCoefficientsUpTo(double const* U, int p, int dMax, double x, double* values,
                                              int stride);
  // The p + 1 weights with which the span's control points combine into its i-th Bezier
  // control point (the blossom at the span start p - i times and the span end i times).
  static void Compute_BezierControlPointCoefficients(double const* U, int p, int i, double* values);
  // (U[0] + ... + U[p - 1]) / p.
  static double Compute_GrevilleAbscissa(double const* U, int p);
  // Inserts x (in [U[p - 1], U[p]]) into a window with room for 2p + 1 knots;
  // oldAbscissae[0..p] and newAbscissae[0..p - 1] receive the Greville abscissae before
  // and after.
  static void Insert_Knot(double* U, double x, int p, double* oldAbscissae, double* newAbscissae);
  // Turns p + 1 control values (one coordinate, stride doubles apart) into the p + 2 of
  // the refined span: each new value lies on the old control polygon at its new Greville
  // abscissa. Run once per stored coordinate, weights included.
  static void Greville_Evaluate(double* P, int p, int stride, double const* oldAbscissae,
                                double const* newAbscissae);

  // Scratch space for degree[dir] + 1 basis values, private to the calling thread: row
  // dir of a fixed per-thread table for degrees up to 25. Above 25 the error
  // "INTERNAL ERROR:  BSpline::Inquire_CPCoefficients:  Request for degree %d exceeds max
  // degree %d!\n" is logged and a per-thread buffer of that direction, grown to the
  // degree, is returned instead (a pointer into it stays valid until a larger degree is
  // asked for on the same thread and direction).
  double* Inquire_CPCoefficients(short dir) const;
  // The distinct knots of dir and their multiplicities; 0, or 2 when they cannot be made.
  Error Inquire_UniqueKnotsAndMultiplicities(short dir, Array<double>* unique,
                                             Array<int>* multiplicities) const;

  // --- Sizing -------------------------------------------------------------------------

  // Sizes the arrays: a curve keeps one control point row, no v knots and degree 0 in v
  // whatever the v arguments say. A knot array is resized when its count changes (leading
  // knots kept, new knots equal to the last one kept, or 0), the control points when a
  // count or numCoordinates changes (leading values kept, new values 0; the strides
  // follow); degrees and flags are stored and the Bezier pieces
  // discarded. False, with nothing changed, for a negative count or degree, or when an
  // array cannot be allocated (the allocation failure is logged; control point counts
  // whose values, or one row of them, would exceed the int range cannot be allocated).
  bool Resize(int nCpU, int nCpV, int nKnotsU, int nKnotsV, int degreeU, int degreeV,
              std::uint8_t numCoordinates, bool rational, bool bezierForm);
  // Resize with n knots in dir and everything else unchanged; for a dir other than 0 or 1
  // only the pieces are discarded.
  bool Resize_Knots(int n, short dir);
  // New control point counts keeping every control point (i, j) that still exists at
  // (i, j); new slots are 0. False only when an inner Resize fails.
  bool Resize_ControlPoints(int const n[2]);
  // Frees the control points and knots, sets their counts and both degrees to 0 and
  // discards the pieces; numCoordinates, the flags and the strides stay.
  void Clear();

  // --- Element access (no bounds checks) ----------------------------------------------

  // The numCoordinates stored values of control point (i, j).
  void Inquire_ControlPoint(int i, int j, double* out) const;
  // The control point as (x, y, z, w), coordinates still multiplied by the weight: the
  // stored values in order, then for a rational B-spline w = the last stored value and
  // the coordinates not stored 0, for a non-rational one w = 1 and the rest 0.
  void Inquire_ControlPoint4D(int i, int j, Vector4D& out) const;
  double Inquire_Knot(int index, short dir) const { return knots[dir][index]; }

  // Stores numCoordinates values in stored form (a rational point as w x, w y[, w z], w)
  // into control point (i, j), discards the pieces and then the box, parameter and
  // continuity values, and broadcasts a change event for the owner, returning its result
  // (0 without owner or attributes).
  Error Assign_ControlPoint(int i, int j, double const* values);
  // Assign_ControlPoint of p's first numCoordinates components (rational: the first
  // numCoordinates - 1, then p.w); numCoordinates is at most 4.
  Error Assign_ControlPoint4D(int i, int j, Vector4D const& p);
  // Stores any number of control points at once: write(controlPoints.Data()) stores them
  // in stored form (and must change nothing else), then the pieces and then the box,
  // parameter and continuity values are discarded and one change event is broadcast for
  // the owner, its result returned. The B-spline and its observers end as after
  // Assign_ControlPoint of each of those points in turn: no observer reads the points
  // between two assignments, and each event only discards what the change invalidates.
  template<class Write>
  Error Assign_ControlPoints(Write&& write)
  {
    write(controlPoints.Data());
    return Finish_ControlPointChange();
  }
  // Stores the knot, discards the limits, parameter and continuity values (the pieces see
  // the new value) and broadcasts a change event for the owner.
  Error Assign_Knot(int index, short dir, double value);

  // --- Knot transforms: each discards the limits, parameter and continuity values, keeps
  // the pieces and broadcasts a change event for the owner, returning its result. -------

  // Every knot t of dir becomes t * scale + offset.
  Error Transform_Knots(short dir, double scale, double offset);
  // Maps the parameter range of dir linearly onto target (knots equal to the upper limit
  // exactly onto its upper end; a range of 1e-20 or less onto its middle). When the new
  // limits are not exactly target, "INTERNAL ERROR:  BSpline::Remap_Knots:  B-Spline
  // limits = %s\n       :  Desired limits = %s\n" is logged (17 digits), no event is sent
  // and 2088 returned; the knots stay remapped.
  Error Remap_Knots(short dir, Interval const& target);
  // Knots up to and including index stay; every later knot interval of positive length is
  // multiplied by factor.
  Error PartiallyScale_KnotIntervals(short dir, int index, double factor);

  // Index conversions in direction dir: knotIndex - p and cpIndex + p in standard form,
  // knotIndex * p and cpIndex / p in Bezier form (a Bezier degree below 1 counts as 1,
  // since such a B-spline is invalid anyway).
  int KnotIndex_Compute_ControlPointIndex(short dir, int knotIndex) const;
  int ControlPointIndex_Compute_KnotIndex(short dir, int cpIndex) const;

  // Block moves; the caller resizes and discards caches. count[0] by count[1] control
  // points (count[1] ignored for curves) from src at srcStart to dst at dstStart, or count
  // knots of dir from srcIndex to dstIndex. src and dst may be one B-spline and the
  // blocks may overlap; both need the same numCoordinates.
  static void Move_ControlPoints(BSpline const* src, BSpline* dst, int const srcStart[2],
                                 int const dstStart[2], int const count[2]);
  static void Move_Knots(BSpline const* src, BSpline* dst, short dir, int srcIndex, int dstIndex,
                         int count);

  // --- Geometry -----------------------------------------------------------------------

  // Multiplies every stored value of every control point by factor (the shape stays); no
  // cache is discarded and no event sent. Not rational: "BSpline::Scale_Weights:  BSpline
  // must be rational!\n" is logged and 2088 returned.
  Error Scale_Weights(double factor);
  // Transforms every control point in place (rational ones homogeneously) and discards
  // the box caches; no event is sent. Accepted: rational with 3 or 4 stored values, not
  // rational with 2 or 3; otherwise "BSpline::BSpline_Apply_Transform - Rational B-Spline
  // MUST be 3D or 4D\n" or "BSpline::BSpline_Apply_Transform - Non-rational B-Spline MUST
  // be 2D or 3D\n" is logged and 2088 returned with nothing changed.
  Error BSpline_Apply_Transform(TransformMatrix const& m);

  // --- Queries of the lazily computed values (build what they need) ---------------------

  // The bounding box of all control points (the union of the pieces' boxes; empty when
  // there are no pieces).
  ExtentBox const* Inquire_ExtentBoxPtr() const { return extentBox_.Value(this); }
  // The box when it has been computed, else null (never computes it).
  ExtentBox const* Inquire_CachedExtentBoxPtr() const { return extentBox_.Inquire_Value(); }
  // The parameter limits: one interval for a curve, u then v for a surface. A curve's are
  // read in line, as the queries below: the evaluations ask for them at every point, and
  // once computed they are read by one load. A surface's two are copied out of line, so
  // that a curve caller's single interval is never seen next to a second write.
  void BSpline_Inquire_Limits(Interval* out) const
  {
    LimitsData const* const data = limitsData_.Value(this);
    if (numIndepVars == OneIndepVar)
      out[0] = data->limits[0];
    else
      Copy_Limits_(*data, out);
  }
  // Two parameters closer than this are the same knot: the smallest of
  // Tolerance::Convergence and a tenth of each direction's range.
  double Inquire_EquivalentKnotTolerance() const;
  // Closed and periodic in dir (bit 0 for dir 0, bit 1 otherwise), from the owner's
  // geometric tests (a curve owner's Curve::Inquire_Closed and Inquire_Periodic, a surface
  // owner's Surface::Inquire_Closed, Inquire_Periodic and Inquire_Poles, each called
  // non-virtually). The period, when asked, is the limits of dir when periodic and [1, 0]
  // otherwise.
  bool Inquire_Closed(std::uint8_t dir) const;
  bool Inquire_Periodic(std::uint8_t dir, Interval* period) const;
  // True when the surface has a pole in u or v: the two flags of that direction (u when u
  // has one) and the direction; false with both flags false and dir 0 otherwise.
  bool Inquire_Poles(bool* lowPole, bool* highPole, std::uint8_t* dir) const;
  // The C1 flag of dir (false until set). Set_C1Flag records it once the conditioner has
  // made the direction C1; the flags go with the continuity value.
  bool Get_C1Flag(short dir) const;
  void Set_C1Flag(short dir) const;
  // The continuity operations of BSplineConditioner on this B-spline (see there), each
  // returning its result (always 0). Inquire_C1Discontinuities: the joints of dir that
  // are not C1 and whose tangent break reaches `tolerance` degrees, counted into *count
  // when count is given (the list is then not touched), else listed by knot value into
  // `parameters` (emptied first); *maxAngle (may be null) the largest break. An extremely
  // large or small parameter range counts as one more (the lower limit in the list).
  // Make_C1KnotVector (knots changed, failed) rescales knot intervals to make G1 joints
  // C1; Smooth_G1Discontinuities (count, largest angle, largest move, failed) moves joint
  // points to remove breaks of at most `tolerance` degrees.
  Error Inquire_C1Discontinuities(short dir, double tolerance, Array<double>* parameters, int* count,
                                  double* maxAngle) const;
  Error Make_C1KnotVector(short dir, bool* knotsChanged, bool* failed);
  Error Smooth_G1Discontinuities(short dir, double tolerance, int* count, double* maxAngle, double* maxMove,
                                 bool* failed);

  // Pieces along dir (a curve has 1 in dir 1 once it has pieces).
  int Inquire_NumIntervals(short dir) const { return intervalData_.Value(this)->numIntervals[dir]; }
  // Piece (i, j), or element index of the piece array; no bounds checks.
  BSplineInterval const* Inquire_Interval(int i, int j) const
  {
    IntervalData const* const data = intervalData_.Value(this);
    return &data->intervals.ConstData()[i + j * data->numIntervals[0]];
  }
  BSplineInterval* Inquire_Interval(int i, int j);
  BSplineInterval const* Inquire_Interval(int index) const
  {
    return &intervalData_.Value(this)->intervals.ConstData()[index];
  }
  BSplineInterval* Inquire_Interval(int index);
  // The index along dir of the piece whose span holds t: a parameter on a boundary
  // belongs to the lower piece, parameters outside the range to the first or last piece.
  // With no pieces "BSpline::Compute_KnotInterval:  BSpline contains no intervals!\n" is
  // logged and -1 returned. A direction of one piece (a curve's v among them) answers in
  // line; the others are searched by Search_KnotInterval_.
  int Compute_KnotInterval(double t, short dir) const
  {
    IntervalData const* const data = intervalData_.Value(this);
    return data->numIntervals[dir] == 1 ? 0 : Search_KnotInterval_(*data, t, dir);
  }

  // The limits from the knots (knot degree to knot numKnots - 1 - degree, the first and
  // last knot in Bezier form). Limits that are not ordered are logged as "INTERNAL ERROR:
  // BSpline::BSpline_Compute_Limits_:  Invalid limits (serious)!\n" and kept; a direction
  // without the knots to read gives the empty interval with the same message.
  void BSpline_Compute_Limits_(Interval* out) const;

  // --- Checking -----------------------------------------------------------------------

  // 0 when the counts fit the form in each direction ("BSpline::Check_Integrity:  %s has
  // invalid number of control points in U (# cp = %d, # knots = %d, deg = %d)!\n", or in
  // V; 2088), the knot vectors are valid (end multiplicity up to degree + 1 and interior
  // up to degree in standard form, 1 and 1 in Bezier form; "BSpline::Check_Integrity:  %s
  // has invalid knot multiplicity in U!\n" with 2105, or "... knot vector in U!\n" with
  // the knot check's code, a Bezier multiplicity fault given as 2053) and there are
  // pieces ("BSpline::Check_Integrity:  %s has invalid intervals!\n", 2053). %s is the
  // owner's description. The first failure is logged once and returned. Then the largest
  // control polygon bend of each direction: at 175 degrees or more the warning
  // "BSpline::Check_Integrity:  %s (deg = %d) has severe control polygon bend angle in U,
  // max = %5.3f degrees (index = %d/%d, interval limits = %s)\n" (or in V) is logged and
  // checking goes on. With checkC1, the C1 breaks of each direction (any angle): "BSpline::
  // Check_Integrity:  %s (deg = %d) has %d C1 discontinuities in U!\n     - Max bend angle
  // = %5.3f degrees\n" (or in V) with 2072 for a curve, 2073 for a surface. The int
  // argument has no effect. Changes nothing except that it may build the pieces and set
  // the C1 flags.
  Error Check_Integrity(int level, bool checkC1) const;

  // --- Cache resets (not locked) ------------------------------------------------------

  // Deletes the Bezier pieces (their boxes with them).
  void Reset_Intervals();
  // Deletes the continuity, limits and parameter values.
  void Reset_ParameterData();
  // Deletes the continuity, parameter and extent box values; true when a box existed.
  bool Reset_ExtentBox_IgnoreIntervals();
  // Deletes each piece's cached box when the pieces exist; never builds the pieces.
  void Reset_IntervalExtentBoxes();
  // Reset_ExtentBox_IgnoreIntervals, then Reset_IntervalExtentBoxes.
  void Reset_ExtentBox();

  // --- Data ---------------------------------------------------------------------------
  //
  // Fields in the order of the record; public because the algorithms of the folder work
  // on them directly (the caches stay behind the queries above).
private:
  // Held inline: the fits and projections make, resize and drop B-splines by the thousand,
  // and each of these values cost an allocation and a release otherwise.
  LazyPointer<ExtentBox, BSpline, &BSpline::Compute_ExtentBox, LazyStorage::Inline> extentBox_;
  LazyPointer<LimitsData, BSpline, &BSpline::Compute_LimitsData, LazyStorage::Inline> limitsData_;
  LazyPointer<ParameterData, BSpline, &BSpline::Compute_ParameterData, LazyStorage::Inline> parameterData_;
  LazyPointer<IntervalData, BSpline, &BSpline::Compute_IntervalData, LazyStorage::Inline> intervalData_;
  mutable LazyPointer<ContinuityData, BSpline, &BSpline::Compute_ContinuityData, LazyStorage::Inline>
    continuityData_;
  // The cached flags; no flags while this thread computes them (the owner's tests
  // evaluate the B-spline, which must not ask for the flags again).
  ParameterData const* Inquire_ParameterData_() const;

public:
  SimpleArray<double> controlPoints; // numControlPoints[0] * numControlPoints[1] * numCoordinates
  int numControlPoints[2];           // in u and in v; 1 in v for a curve
  SimpleArray<double> knots[2];      // per direction; empty in v for a curve
  int numKnots[2];                   // per direction; 0 in v for a curve
  int degree[2];                     // per direction; 0 in v for a curve
  int cpStride[2];                   // numCoordinates in u, numControlPoints[0] * numCoordinates in v
  std::uint8_t numIndepVars;         // 1 or 2
  std::uint8_t numCoordinates;       // doubles per control point, the weight included
  bool rational;                     // the last stored value of each control point is its weight
  bool bezierForm;                   // knots and control points in Bezier form
  Geometry* owner;                   // the entity holding this B-spline; not owned

private:
  // Counts the pieces and points them into the arrays (Bezier_Set_Intervals or
  // BSpline_Set_Intervals); no valid span logs "BSpline::BSpline_Compute_Intervals_:
  // B-Spline contains no valid intervals!\n" and leaves the data empty.
  void BSpline_Compute_Intervals_(IntervalData& data) const;
  // The limits of every direction of this B-spline, from its limits value `data`.
  void Copy_Limits_(LimitsData const& data, Interval* out) const;
  // Compute_KnotInterval in the pieces `data` of this B-spline, for any count of pieces.
  int Search_KnotInterval_(IntervalData const& data, double t, short dir) const;
  void Bezier_Set_Intervals(IntervalData& data) const;
  void BSpline_Set_Intervals(IntervalData& data) const;
  // The file reader stores the box it reads into the cache.
  friend class BSplineNativeIO;
  // A scratch stack lays its pieces out itself (see BezierStack.h).
  friend class ::BezierStack;

  // The owner's description for messages ("BSpline" without owner).
  char const* Inquire_OwnerDescription() const;
  // A change event for the owner; 0 without owner.
  Error Broadcast_OwnerChange() const;
  // The resets and the broadcast of Assign_ControlPoint after its store.
  Error Finish_ControlPointChange();
};

} // namespace RQ

#endif
