// BSplineConditioner: the continuity tests and repairs of a B-spline's joints and the
// joining of two curves end to start (see BSplineConditioner.h).
#include "rq/bspline/BSplineConditioner.h"

#include <algorithm>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/DifferentialGeometry.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/base/Vector4D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/object/ErrorLogger.h"

using RQ::Array;
using RQ::BSpline;
using RQ::CharString;
using RQ::Error;
using RQ::ErrorLogger;
using RQ::Interval;
using RQ::Tolerance;
using RQ::Vector3D;
using RQ::Vector4D;

namespace
{

// True for a 2-D curve in a surface's parameter space.
bool BSpline_Inquire_ParameterSpace(BSpline const& spline)
{
  // A B-spline without an owner, or one whose owner is not a curve, counts as a model-space one,
  // so the result is false and the fixed tolerance applies.
  RQ::BSplineCurve const* const curve = spline.owner ? RQ::BSplineCurve::Downcast(spline.owner) : nullptr;
  return curve && curve->parameterSpace;
}

// How far a joint point may stray from its C1 position: the same-point tolerance, or for
// a parameter-space curve a ten-millionth of the largest width of its box.
double BSpline_Compute_CPDeflectionTol(BSpline const& spline)
{
  if (!BSpline_Inquire_ParameterSpace(spline))
    return Tolerance::SamePoint_;
  // The owner can be used without a test here, since the parameter-space test above is false when
  // there is none. A box whose largest width is 10 gives a tolerance of 1e-6.
  RQ::IntervalVector3D box;
  spline.owner->Inquire_ExtentBox(box);
  return box.Width() / 1e7;
}

// The text for log messages; a B-spline without an owner gets a fixed name instead.
char const* Description(BSpline const& spline)
{
  return spline.owner ? spline.owner->Inquire_Description() : "BSpline";
}

char const* DirectionName(short d)
{
  return d == 0 ? "U" : "V";
}

// Control point `index` along d in row r of the other direction.
Vector4D ControlPoint(BSpline const& spline, short d, int index, int r)
{
  // The lookup takes its indices in U, V order, so the two are swapped when d is V. Callers can
  // then walk either direction with the same loop.
  Vector4D p;
  if (d == 0)
    spline.Inquire_ControlPoint4D(index, r, p);
  else
    spline.Inquire_ControlPoint4D(r, index, p);
  return p;
}

// The write that matches ControlPoint, with the same swap of indices for V.
Error Assign_ControlPoint(BSpline& spline, short d, int index, int r, Vector4D const& p)
{
  return d == 0 ? spline.Assign_ControlPoint4D(index, r, p) : spline.Assign_ControlPoint4D(r, index, p);
}

// A curve has one row. A surface has as many rows along d as it has control points in the other
// direction.
int NumRows(BSpline const& spline, short d)
{
  return spline.numIndepVars == 1 ? 1 : spline.numControlPoints[1 - d];
}

// Width of the knot interval starting at knot k, read afresh on each call. A caller that has
// rescaled the knots gets the new width at its next test.
double KnotWidth(BSpline const& spline, short d, int k)
{
  return spline.Inquire_Knot(k + 1, d) - spline.Inquire_Knot(k, d);
}

// Calls joint(left, right) for every joint of direction d in increasing knot order (see
// the header for what a joint is). The knots are read as the walk goes, so a callback may
// rescale the intervals after the joint it is given.
template<class JointFunction>
void ForEachJoint(BSpline const& spline, short d, JointFunction joint)
{
  // In B-spline form the walk covers the knots strictly between the end runs of p + 1. For degree
  // 3 and knots 0 0 0 0 1 1 1 2 2 2 2, first is 4 and last is 6.
  int const p = spline.degree[d];
  int const count = spline.numKnots[d];
  int const first = spline.bezierForm ? 1 : p + 1;
  int const last = spline.bezierForm ? count - 2 : count - p - 2;
  // Each knot of the Bezier form stands for a full joint, so its count starts at p and the test
  // below passes at once. In B-spline form the copies are counted from 1.
  int const restart = spline.bezierForm ? p : 1;
  int multiplicity = restart;
  // Index of the knot that starts the interval on the left of the next joint; at first this is the
  // start of the parameter range.
  int previous = spline.bezierForm ? 0 : p;
  for (int c = first; c <= last; ++c)
  {
    double const here = spline.Inquire_Knot(c, d);
    double const next = spline.Inquire_Knot(c + 1, d);
    // Equal knots are counted until the last copy of the run, because the interval to the right
    // starts at that copy. With the knots 0 0 0 0 1 1 1 2 2 2 2, c = 4 and 5 raise the count to 3,
    // and c = 6 calls joint(3, 6).
    if (next == here)
    {
      ++multiplicity;
      continue;
    }
    // A knot above its successor starts no interval, so it becomes neither a left nor a right
    // index.
    if (next < here)
      continue;
    // Fewer than p copies leave the piece ends without a control point of their own on the curve.
    // Such a knot is passed over, yet it still becomes the left index for the next one.
    bool const isJoint = multiplicity >= p;
    int const left = previous;
    previous = c;
    multiplicity = restart;
    if (isJoint)
      joint(left, c);
  }
}

// The parameter range of d against the control polygon: +1 extremely large, -1
// extremely small, 0 ordinary; the length and the polygon length are written.
int ClassifyRange(BSpline const& spline, short d, double& length, double& arcLength)
{
  Interval limits[2];
  spline.BSpline_Inquire_Limits(limits);
  length = limits[d].Width();
  arcLength = BSplineConditioner::BSpline_Compute_ApproxArcLength(spline, d);
  // Both an absolute and a relative bound must be broken, so a long range on an equally long curve
  // stays ordinary. For a polygon of length 2 the relative bounds are 2000 and 0.002.
  if (length > Tolerance::ModelSize_ && length > 1000.0 * arcLength)
    return 1;
  if (length <= Tolerance::LargeSamePoint_ && length <= arcLength / 1000.0)
    return -1;
  return 0;
}

// Writes an output the caller may have left out by passing null. Both arguments deduce T, so the
// value must have exactly the pointed-to type: 0.0 for a double, not 0.
template<class T>
void Put(T* out, T value)
{
  if (out)
    *out = value;
}

// Calls visit(D1, m1, D2, m2, j) for the legs into and out of control point j + 1 of each
// row of the polygon in direction d, each leg the difference of its points times the
// degree, with its length; every pair whose legs are both longer than tol is visited, in
// row order, until visit returns false. Each leg is the second leg of one triple and the
// first of the next: its points, its vector and its length are taken once.
template<class Visit>
void Visit_ControlPolygonBends(BSpline const& spline, short d, double tol, Visit visit)
{
  int const n = spline.numControlPoints[d];
  int const p = spline.degree[d];
  int const rows = NumRows(spline, d);
  // Fewer than three points make no bend, and visit is then not called at all.
  for (int r = 0; r < rows && n >= 3; ++r)
  {
    Vector3D P1;
    Vector3D P2 = ControlPoint(spline, d, 0, r).CreateVector3D();
    Vector3D D2;
    double m2 = 0.0;
    // The pass with j = -1 only computes the leg from point 0 to point 1, so that the next pass
    // finds it as its first leg. It also replaces what the previous row left in D2 and m2.
    for (int j = -1; j + 2 < n; ++j)
    {
      Vector3D const D1 = D2;
      double const m1 = m2;
      P1 = P2;
      P2 = ControlPoint(spline, d, j + 2, r).CreateVector3D();
      // The factor p makes this the derivative of a Bezier end leg over a unit interval, so tol is
      // compared with p times the leg's length. A leg of length 1 in a cubic counts as 3.
      D2 = Vector3D(p * (P2.X() - P1.X()), p * (P2.Y() - P1.Y()), p * (P2.Z() - P1.Z()));
      m2 = D2.Magnitude();
      if (j < 0 || m1 <= tol || m2 <= tol)
        continue;
      // Ends the whole visit, the remaining rows included.
      if (!visit(D1, m1, D2, m2, j))
        return;
    }
  }
}

} // namespace

// --- One piece end and one joint ------------------------------------------------------

void BSplineConditioner::BSpline_Compute_BezDerivFromCP(BSpline const& spline, short d, int k, int r, bool atStart,
                                                        Vector3D& derivative)
{
  // The end derivative depends on the end point of the piece and its one neighbour: c0 and c0 + 1
  // at the start, c0 + p and c0 + p - 1 at the end. This holds where the knot at that end has
  // multiplicity p, as at a joint, even if the other end of the interval has fewer copies.
  int const p = spline.degree[d];
  int const c0 = spline.KnotIndex_Compute_ControlPointIndex(d, k);
  int const end = atStart ? c0 : c0 + p;
  int const next = atStart ? c0 + 1 : c0 + p - 1;
  RQ::DifferentialGeometry::Bez4DToDeriv3D(ControlPoint(spline, d, end, r), ControlPoint(spline, d, next, r), p,
                                           KnotWidth(spline, d, k), atStart, derivative);
}

Error BSplineConditioner::BSpline_Assign_CPFromBezDeriv(BSpline& spline, short d, int k, int r, bool atStart,
                                                        Vector3D const& derivative)
{
  // The inverse of BSpline_Compute_BezDerivFromCP: the end point stays and its neighbour is placed
  // so that the piece has the given derivative there. The end point must therefore already be in
  // its final position when this is called.
  int const p = spline.degree[d];
  int const c0 = spline.KnotIndex_Compute_ControlPointIndex(d, k);
  int const end = atStart ? c0 : c0 + p;
  int const next = atStart ? c0 + 1 : c0 + p - 1;
  Vector4D const P0 = ControlPoint(spline, d, end, r);
  // Read for its weight, which is handed on to the computation of the new position.
  Vector4D const P1 = ControlPoint(spline, d, next, r);
  Vector4D moved;
  RQ::DifferentialGeometry::Deriv3DToBez4D(P0, derivative, P1.W(), p, KnotWidth(spline, d, k), atStart, moved);
  return Assign_ControlPoint(spline, d, next, r, moved);
}

double BSplineConditioner::BSpline_Compute_IdealControlPoint(BSpline const& spline, short d, int left, int right,
                                                             int r, double ratio, Vector4D& ideal)
{
  // A, B and C are the joint point and its two neighbours, for a joint knot of multiplicity p.
  // With right = 6 and degree 3 they are the points 2, 3 and 4.
  int const c0 = spline.KnotIndex_Compute_ControlPointIndex(d, right);
  Vector4D const A = ControlPoint(spline, d, c0 - 1, r);
  Vector4D const B = ControlPoint(spline, d, c0, r);
  Vector4D const C = ControlPoint(spline, d, c0 + 1, r);
  // Equal one-sided derivatives need (B - A) * wA / hLeft = (C - B) * wC / (hRight * ratio); the
  // degree and the weight of B cancel. Solved for B = A + t * (C - A) this gives t. With unit
  // weights, widths 1 and 3 and ratio 1, s is 1/3 and t is 0.25, so the legs are 1 to 3 like the
  // widths.
  double const s = C.W() / (KnotWidth(spline, d, right) * ratio);
  double const t = s / (A.W() / KnotWidth(spline, d, left) + s);
  Vector3D const a = A.CreateVector3D();
  Vector3D const c = C.CreateVector3D();
  Vector3D position(a.X() + t * (c.X() - a.X()), a.Y() + t * (c.Y() - a.Y()), a.Z() + t * (c.Z() - a.Z()));
  // B keeps its weight, so the returned distance is purely the shift of its position.
  ideal = Vector4D(position, B.W());
  return position.Distance(B.CreateVector3D());
}

// Length of the control polygon along d, averaged over the rows: two rows of lengths 3 and 5 give
// 4. A single point has length 0.
double BSplineConditioner::BSpline_Compute_ApproxArcLength(BSpline const& spline, short d)
{
  int const n = spline.numControlPoints[d];
  if (n <= 1)
    return 0.0;
  int const rows = NumRows(spline, d);
  double length = 0.0;
  for (int j = 1; j < n; ++j)
  {
    double leg = 0.0;
    for (int r = 0; r < rows; ++r)
      leg += ControlPoint(spline, d, j, r).CreateVector3D().Distance(ControlPoint(spline, d, j - 1, r).CreateVector3D());
    length += leg / rows;
  }
  return length;
}

bool BSplineConditioner::BSpline_Inquire_NonC1(BSpline const& spline, short d, int left, int right, double& ratio,
                                               double& averageLeft, double& maxAngle, bool& reserved,
                                               bool& degenerate)
{
  // Values for a joint with nothing to correct; ratio also stays 1 when the joint is degenerate or
  // the left derivatives are too short to divide by.
  ratio = 1.0;
  averageLeft = 1.0;
  maxAngle = 0.0;
  reserved = false;
  degenerate = false;
  double const tol = BSpline_Compute_CPDeflectionTol(spline);
  int const rows = NumRows(spline, d);
  double sumLeft = 0.0;
  double sumRight = 0.0;
  bool nonC1 = false;
  for (int r = 0; r < rows; ++r)
  {
    Vector3D L;
    Vector3D R;
    BSpline_Compute_BezDerivFromCP(spline, d, left, r, false, L);
    BSpline_Compute_BezDerivFromCP(spline, d, right, r, true, R);
    // The sums take in the rows that are already C1 as well, because one knot factor has to serve
    // the whole joint. Make_C1KnotVector also reads averageLeft from joints that pass the test.
    sumLeft += L.Magnitude();
    sumRight += R.Magnitude();
    Vector4D ideal;
    // The test is on distance, not on the derivatives themselves: a row passes when its joint
    // point lies within tol of the place that would make it C1 with the present knots.
    if (BSpline_Compute_IdealControlPoint(spline, d, left, right, r, 1.0, ideal) <= tol)
      continue;
    // One failing row makes the joint non-C1. The angle and the degenerate flag are taken from
    // failing rows alone, and no angle is measured where a derivative is too short to have a
    // usable direction.
    nonC1 = true;
    if (L.Magnitude() <= tol || R.Magnitude() <= tol)
      degenerate = true;
    else
      maxAngle = std::max(maxAngle, L.IncludedAngle(R));
  }
  averageLeft = sumLeft / rows;
  // The factor by which the right-hand intervals must grow to match the left. Averages of 2 on the
  // left and 6 on the right give 3, and three times the width brings the right derivative down to
  // 2.
  if (!degenerate && averageLeft > tol)
    ratio = sumRight / sumLeft;
  return nonC1;
}

void BSplineConditioner::BSpline_Smooth_NonG1(BSpline& spline, short d, int left, int right, double ratio,
                                              double& maxMove)
{
  // Moves the joint point of each row onto the line between its neighbours; the neighbours and the
  // knots stay as they are. maxMove is the largest shift over the rows.
  maxMove = 0.0;
  int const c0 = spline.KnotIndex_Compute_ControlPointIndex(d, right);
  int const rows = NumRows(spline, d);
  for (int r = 0; r < rows; ++r)
  {
    Vector4D ideal;
    maxMove = std::max(maxMove, BSpline_Compute_IdealControlPoint(spline, d, left, right, r, ratio, ideal));
    Assign_ControlPoint(spline, d, c0, r, ideal);
  }
}

// --- Whole directions -----------------------------------------------------------------

Error BSplineConditioner::Inquire_MaxControlPolygonBendAngle(BSpline const& spline, short d, double* angle,
                                                             int* index)
{
  double best = 0.0;
  // Stays -1 when no pair of legs is long enough to be measured. The first pair visited is taken
  // even at angle 0, so a straight polygon reports a valid index; among equal angles the first one
  // wins.
  int bestIndex = -1;
  double const tol = BSpline_Compute_CPDeflectionTol(spline);
  Visit_ControlPolygonBends(spline, d, tol, [&](Vector3D const& D1, double m1, Vector3D const& D2, double m2, int j) {
    double const bend = D1.IncludedAngle(D2, m1, m2);
    if (bend > best || bestIndex == -1)
    {
      best = bend;
      bestIndex = j + 1;
    }
    return true;
  });
  Put(angle, best);
  Put(index, bestIndex);
  return Error::No_errors;
}

bool BSplineConditioner::Inquire_ControlPolygonBendAbove175(BSpline const& spline, short d, double* angle,
                                                            int* index)
{
  // Below this cosine lies every angle of 175 degrees and more, however the angle rounds;
  // above it the angle is below 174.9 degrees.
  double const clearlyBelow175 = -0.996;
  // A first pass on cosines avoids computing angles for the usual polygon without sharp bends. It
  // stops at the first candidate, and the exact search runs only if there was one.
  double const tol = BSpline_Compute_CPDeflectionTol(spline);
  bool possible = false;
  Visit_ControlPolygonBends(spline, d, tol, [&](Vector3D const& D1, double m1, Vector3D const& D2, double m2, int) {
    // The tolerance of a parameter-space curve shrinks with its box, so passing it does not by
    // itself make the product below fit to divide by.
    if (m1 <= Tolerance::DivideByZero_ || m2 <= Tolerance::DivideByZero_)
      return true;
    // Written as a negated comparison so that a quotient that is not a number counts as possible
    // and is left to the exact search.
    possible = !(D1.DotProduct(D2) / (m1 * m2) > clearlyBelow175);
    return !possible;
  });
  if (!possible)
    return false;
  double best = 0.0;
  int bestIndex = -1;
  Inquire_MaxControlPolygonBendAngle(spline, d, &best, &bestIndex);
  // The cosine bound lets through angles a little under 175 degrees, so the measured angle
  // decides. On a false return angle and index are left unwritten.
  if (best < 175.0)
    return false;
  Put(angle, best);
  Put(index, bestIndex);
  return true;
}

Error BSplineConditioner::Smooth_G1Discontinuities(BSpline& spline, short d, double tolerance, int* count,
                                                   double* maxAngle, double* maxMove, bool* failed)
{
  int smoothed = 0;
  double largestAngle = 0.0;
  double largestMove = 0.0;
  bool anyFailed = false;
  // With the flag already set no joint is examined, and the outputs report zero joints and no
  // failure.
  if (!spline.Get_C1Flag(d))
  {
    ForEachJoint(spline, d, [&](int left, int right) {
      double ratio, averageLeft, angle;
      bool reserved, degenerate;
      if (!BSpline_Inquire_NonC1(spline, d, left, right, ratio, averageLeft, angle, reserved, degenerate))
        return;
      // Moving points is meant for small mismatches: lengths within a factor of 1.1 and an angle
      // within the tolerance. Derivative lengths 10 and 10.5 pass with ratio 1.05, while 10 and 12
      // are refused and the joint is left untouched.
      if (degenerate || ratio > 1.1 || ratio < 1.0 / 1.1 || angle > tolerance)
      {
        anyFailed = true;
        return;
      }
      // Joints that were refused do not enter maxAngle, maxMove or count.
      largestAngle = std::max(largestAngle, angle);
      double move = 0.0;
      BSpline_Smooth_NonG1(spline, d, left, right, 1.0, move);
      largestMove = std::max(largestMove, move);
      ++smoothed;
      // Tests the joint again on the moved points, overwriting the earlier results. A joint that
      // still fails has been moved and counted all the same.
      if (BSpline_Inquire_NonC1(spline, d, left, right, ratio, averageLeft, angle, reserved, degenerate))
      {
        anyFailed = true;
        ErrorLogger::LogWarning(CharString::Sprintf(
          "BSplineConditioner::Smooth_G1Discontinuities:  Cannot remove discontinuity in %s in %s!\n",
          Description(spline), DirectionName(d)));
      }
    });
    // The flag speaks for the whole direction, so it waits until the walk has ended without a
    // failure.
    if (!anyFailed)
      spline.Set_C1Flag(d);
  }
  Put(count, smoothed);
  Put(maxAngle, largestAngle);
  Put(maxMove, largestMove);
  Put(failed, anyFailed);
  return Error::No_errors;
}

namespace
{

// Shrinks (grows) a parameter range that is extremely long (short) against the control
// polygon by powers of ten, remaps the knots onto it and logs the information message.
void RescaleExtremeRange(BSpline& spline, short d, int kind, double length, double arcLength)
{
  Interval limits[2];
  spline.BSpline_Inquire_Limits(limits);
  // The lower limit stays fixed while the length changes. Adding and subtracting lo at each step
  // makes scaled the width as rounded at that position, not an ideal product.
  double const lo = limits[d].Min();
  double scaled = length;
  if (kind > 0)
    while (scaled > Tolerance::ModelSize_)
      scaled = (lo + scaled / 10.0) - lo;
  else
    while (scaled <= Tolerance::LargeSamePoint_)
      scaled = (lo + scaled * 10.0) - lo;
  char const* const format =
    kind > 0 ? "BSplineConditioner::Make_C1KnotVector:  %s has extremely large parametric limits in %s - "
               "rescaling!\n\t- Parametric length = %g\n\t- Approx arc length = %g\n\t- New parametric length = %g\n"
             : "BSplineConditioner::Make_C1KnotVector:  %s has extremely small parametric limits in %s - "
               "rescaling!\n\t- Parametric length = %g\n\t- Approx arc length = %g\n\t- New parametric length = %g\n";
  ErrorLogger::LogInfo(CharString::Sprintf(format, Description(spline), DirectionName(d), length, arcLength, scaled));
  spline.Remap_Knots(d, Interval(lo, lo + scaled));
}

} // namespace

Error BSplineConditioner::Make_C1KnotVector(BSpline& spline, short d, bool* knotsChanged, bool* failed)
{
  bool changed = false;
  bool anyFailed = false;
  if (spline.Get_C1Flag(d))
  {
    Put(knotsChanged, changed);
    Put(failed, anyFailed);
    return Error::No_errors;
  }
  // Kept to judge, after the walk, how much the joint scalings have stretched or shrunk the whole
  // range.
  Interval oldLimits[2];
  spline.BSpline_Inquire_Limits(oldLimits);
  // reference is the left tangent magnitude at the first usable joint of a run, with 0 meaning
  // none yet. cumulative is the product of the factors applied in that run.
  double reference = 0.0;
  double cumulative = 1.0;
  ForEachJoint(spline, d, [&](int left, int right) {
    double ratio, averageLeft, angle;
    bool reserved, degenerate;
    if (!BSpline_Inquire_NonC1(spline, d, left, right, ratio, averageLeft, angle, reserved, degenerate))
    {
      if (reference == 0.0)
        reference = averageLeft;
      return;
    }
    if (degenerate)
      ErrorLogger::LogWarning(CharString::Sprintf(
        "BSplineConditioner::Make_C1KnotVector:  One-sided interior singularity in %s in %s!\n", Description(spline),
        DirectionName(d)));
    else
    {
      if (reference == 0.0)
        reference = averageLeft;
      // Bounds the drift of the tangent magnitude along the run to a factor of 1000 either way, so
      // that many joints in a row cannot stretch the intervals without limit.
      double const q = averageLeft / reference;
      if (q > 0.001 && q < 1000.0)
      {
        // Later joints are measured on the knots as already scaled. Take unit intervals with
        // derivatives 2 | 6 at the first joint and 6 | 3 at the second. The first gives ratio 3,
        // which turns the second into 2 | 1 with ratio 0.5. The widths end as 1, 3 and 1.5, and
        // cumulative is 1.5.
        spline.PartiallyScale_KnotIntervals(d, right, ratio);
        cumulative *= ratio;
        changed = true;
      }
      else
      {
        ErrorLogger::LogWarning(CharString::Sprintf(
          "BSplineConditioner::Make_C1KnotVector:  Significant cumulative variation of tangent magnitude (%f) in %s "
          "in %s!\n",
          cumulative * ratio, Description(spline), DirectionName(d)));
        ErrorLogger::LogWarning(CharString::Sprintf(
          "       :  Orig LHS avg magnitude = %f, current LHS avg magnitude = %f\n", reference, averageLeft));
        // Takes back the product of this run's factors for the intervals that follow, then starts
        // a new run whose reference comes from the next usable joint.
        if (changed)
          spline.PartiallyScale_KnotIntervals(d, right, 1.0 / cumulative);
        reference = 0.0;
        cumulative = 1.0;
      }
    }
    // Scaling knots changes the length of a derivative but not its direction, so a joint with a
    // real angle still fails here, as does a degenerate one that was left alone.
    if (BSpline_Inquire_NonC1(spline, d, left, right, ratio, averageLeft, angle, reserved, degenerate))
      anyFailed = true;
  });

  if (changed)
  {
    Interval newLimits[2];
    spline.BSpline_Inquire_Limits(newLimits);
    // A range changed by a tenth or more is mapped onto 0 to the number of intervals, which makes
    // the average width 1. Widths 1, 3 and 1.5 in place of three unit ones give a growth of 1.83
    // and the new range 0 to 3.
    double const growth = newLimits[d].Width() / oldLimits[d].Width();
    if (growth >= 1.1 || growth <= 1.0 / 1.1)
    {
      ErrorLogger::LogInfo(CharString::Sprintf("Rescaling %s knot vector for stability!!\n", Description(spline)));
      spline.Remap_Knots(d, Interval(0.0, static_cast<double>(spline.Inquire_NumIntervals(d))));
    }
  }
  double length = 0.0;
  double arcLength = 0.0;
  // Checked even when no joint needed scaling, and after the mapping above, so it judges the final
  // range.
  int const kind = ClassifyRange(spline, d, length, arcLength);
  if (kind != 0)
  {
    RescaleExtremeRange(spline, d, kind, length, arcLength);
    changed = true;
  }
  if (!anyFailed)
    spline.Set_C1Flag(d);
  Put(knotsChanged, changed);
  Put(failed, anyFailed);
  return Error::No_errors;
}

Error BSplineConditioner::Inquire_C1Discontinuities(BSpline const& spline, short d, double tolerance,
                                                    Array<double>* parameters, int* count, double* maxAngle)
{
  // count takes precedence: when it is given, parameters is neither cleared nor filled.
  if (count)
    *count = 0;
  else if (parameters)
    parameters->Clear();
  Put(maxAngle, 0.0);
  if (spline.Get_C1Flag(d))
    return Error::No_errors;

  bool found = false;
  double largest = 0.0;
  auto report = [&](double value) {
    if (count)
      ++*count;
    else if (parameters)
      parameters->Append(value);
  };
  ForEachJoint(spline, d, [&](int left, int right) {
    double ratio, averageLeft, angle;
    bool reserved, degenerate;
    if (!BSpline_Inquire_NonC1(spline, d, left, right, ratio, averageLeft, angle, reserved, degenerate))
      return;
    // Set for any non-C1 joint, even one below the angle tolerance that is not reported, so the C1
    // flag cannot be set by a loose tolerance. With tolerance 0, joints that differ in length
    // alone are reported too.
    found = true;
    largest = std::max(largest, angle);
    if (angle >= tolerance)
      report(spline.Inquire_Knot(right, d));
  });
  Put(maxAngle, largest);

  double length = 0.0;
  double arcLength = 0.0;
  int const kind = ClassifyRange(spline, d, length, arcLength);
  // An extreme range is reported as one more entry, the lower limit, placed after the joints. The
  // return skips setting the C1 flag, which would make Make_C1KnotVector leave early without
  // rescaling the range.
  if (kind != 0)
  {
    char const* const format =
      kind > 0 ? "BSplineConditioner::Inquire_C1Discontinuities:  %s has extremely large parametric limits in %s!\n\t- "
                 "Parametric length = %g\n\t- Approx arc length = %g\n"
               : "BSplineConditioner::Inquire_C1Discontinuities:  %s has extremely small parametric limits in %s!\n\t- "
                 "Parametric length = %g\n\t- Approx arc length = %g\n";
    ErrorLogger::LogInfo(CharString::Sprintf(format, Description(spline), DirectionName(d), length, arcLength));
    Interval limits[2];
    spline.BSpline_Inquire_Limits(limits);
    report(limits[d].Min());
    return Error::No_errors;
  }
  if (!found)
    spline.Set_C1Flag(d);
  return Error::No_errors;
}

// --- Joining two curves ---------------------------------------------------------------

namespace
{

// The joint of two curves: the first's last and the second's first interval, with the
// end derivative of the one and the start derivative of the other.
struct CurveJoint
{
  int lastOfFirst;
  int firstOfSecond;
  Vector3D endOfFirst;
  Vector3D startOfSecond;

  // The last piece is found from its first control point, which is point 3 for a cubic of 7
  // points. The derivatives are stored as they are at construction, so later changes to either
  // curve do not alter them.
  CurveJoint(BSpline const& first, BSpline const& second)
    : lastOfFirst(first.ControlPointIndex_Compute_KnotIndex(0, first.numControlPoints[0] - 1 - first.degree[0])),
      firstOfSecond(second.ControlPointIndex_Compute_KnotIndex(0, 0))
  {
    BSplineConditioner::BSpline_Compute_BezDerivFromCP(first, 0, lastOfFirst, 0, false, endOfFirst);
    BSplineConditioner::BSpline_Compute_BezDerivFromCP(second, 0, firstOfSecond, 0, true, startOfSecond);
  }

  // True, with the error logged, when a derivative is no longer than the first's tol.
  bool Degenerate(BSpline const& first, char const* format) const
  {
    double const tol = BSpline_Compute_CPDeflectionTol(first);
    // Both lengths must exceed the tolerance, since LengthRatio divides by one and its inverse is
    // used as a factor too. Callers test this before asking for the ratio.
    if (tol < endOfFirst.Magnitude() && tol < startOfSecond.Magnitude())
      return false;
    ErrorLogger::LogError(CharString(format));
    return true;
  }

  // The second's start derivative length over the first's end derivative length.
  double LengthRatio() const { return startOfSecond.Magnitude() / endOfFirst.Magnitude(); }
};

Vector3D Scaled(Vector3D const& v, double s)
{
  return Vector3D(s * v.X(), s * v.Y(), s * v.Z());
}

} // namespace

Error BSplineConditioner::Make_Mutually_G0(BSpline& first, BSpline& second, bool moveSecond)
{
  int const last = first.numControlPoints[0] - 1;
  Vector4D PA;
  Vector4D PB;
  first.Inquire_ControlPoint4D(last, 0, PA);
  second.Inquire_ControlPoint4D(0, 0, PB);
  // A common factor on all weights leaves a curve's shape unchanged, so the end weights can be
  // matched first. Weights 2 and 1 give q = 0.5: the second curve is scaled by 2, or the first by
  // 0.5.
  double const q = PB.W() / PA.W();
  if ((first.rational || second.rational) && q != 1.0)
  {
    Error const scaled = moveSecond ? second.Scale_Weights(1.0 / q) : first.Scale_Weights(q);
    if (scaled != Error::No_errors)
      return scaled;
    // The points are read again because their weights have just changed.
    first.Inquire_ControlPoint4D(last, 0, PA);
    second.Inquire_ControlPoint4D(0, 0, PB);
  }
  // Built after the weights are scaled and before a point moves, so it holds the derivatives to be
  // preserved. The end point is assigned first, then its neighbour is placed to restore the old
  // derivative at the new position.
  CurveJoint const joint(first, second);
  if (moveSecond)
  {
    second.Assign_ControlPoint4D(0, 0, PA);
    BSpline_Assign_CPFromBezDeriv(second, 0, joint.firstOfSecond, 0, true, joint.startOfSecond);
  }
  else
  {
    first.Assign_ControlPoint4D(last, 0, PB);
    BSpline_Assign_CPFromBezDeriv(first, 0, joint.lastOfFirst, 0, false, joint.endOfFirst);
  }
  return Error::No_errors;
}

Error BSplineConditioner::Make_Mutually_G1(BSpline& first, BSpline& second, bool moveSecond)
{
  CurveJoint const joint(first, second);
  if (joint.Degenerate(first, "BSplineConditioner::Make_Mutually_G1:  Unable to make degenerate curves C1!\n"))
    return Error::Singular_curve;
  // The moved curve takes the other's direction but keeps its own derivative length. With end
  // derivative (2, 0, 0) and start derivative (0, 6, 0), s is 3: the second curve gets (6, 0, 0),
  // or the first gets (0, 2, 0).
  double const s = joint.LengthRatio();
  if (moveSecond)
    BSpline_Assign_CPFromBezDeriv(second, 0, joint.firstOfSecond, 0, true, Scaled(joint.endOfFirst, s));
  else
    BSpline_Assign_CPFromBezDeriv(first, 0, joint.lastOfFirst, 0, false, Scaled(joint.startOfSecond, 1.0 / s));
  return Error::No_errors;
}

Error BSplineConditioner::Make_Mutually_C1(BSpline& first, BSpline& second, bool moveSecond)
{
  CurveJoint const joint(first, second);
  if (joint.Degenerate(first, "BSplineConditioner::Make_Mutually_C1:  Unable to make degenerate curves C1!\n"))
    return Error::Singular_curve;
  // Stretching the knots by s divides the derivative by s, so the lengths become equal; directions
  // are not touched. The shift makes the ranges meet: for 0 to 2 and 5 to 6 with s = 3, the second
  // is mapped by 3u - 13 onto 2 to 5.
  double const s = joint.LengthRatio();
  Interval a[2];
  Interval b[2];
  first.BSpline_Inquire_Limits(a);
  second.BSpline_Inquire_Limits(b);
  if (moveSecond)
    return second.Transform_Knots(0, s, a[0].Max() - s * b[0].Min());
  return first.Transform_Knots(0, 1.0 / s, b[0].Min() - a[0].Max() / s);
}

Error BSplineConditioner::Make_Mutually_G0G1andC1(BSpline& first, BSpline& second, bool moveSecond)
{
  // The order matters: the positions are joined first, then the directions, and the knot scaling
  // last, as it can match lengths alone. The first error ends the sequence, and the steps
  // completed before it remain applied.
  Error error = Make_Mutually_G0(first, second, moveSecond);
  if (error == Error::No_errors)
    error = Make_Mutually_G1(first, second, moveSecond);
  if (error == Error::No_errors)
    error = Make_Mutually_C1(first, second, moveSecond);
  return error;
}
