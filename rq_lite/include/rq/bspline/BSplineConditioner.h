// BSplineConditioner: examines and repairs the continuity of a B-spline at the interior
// joints of one parameter direction, and joins two B-spline curves end to start with G0,
// G1 and C1 continuity. A tool class of static operations, without state or instances.
//
// It works on knots and control points alone, through the end-derivative relation of
// (rational) Bezier pieces; it never evaluates the curve or surface. Control points are
// read and written in homogeneous form (w x, w y, w z, w); every distance and length is
// measured between Cartesian positions (divided by the weight when it exceeds
// Tolerance::MinRationalWeight).
//
// Joints. A joint of direction d is an interior knot run of multiplicity at least the
// degree p (every interior breakpoint in Bezier form), where the pieces on both sides meet
// in a shared control point B with neighbours A and C along d. A joint is C1 when, in
// every row of the other direction, B lies within the deflection tolerance "tol" of the
// point that makes the two end derivatives equal. tol is Tolerance::SamePoint_, except for
// a parameter-space B-spline curve, where it is the largest width of the curve's extent
// box divided by 1e7.
//
// C1 flags. Each direction's C1 flag (kept by the B-spline, dropped when its knots or
// control points change) records that the direction was conditioned or examined; every
// operation that walks the joints of a direction returns at once, its outputs at their
// initial values, while that flag is set.
//
// Errors and messages: the walking operations always return 0 and report what they leave
// unrepaired through their failed flag (or, for the inquiry, by leaving the C1 flag
// clear) and through warnings and information messages of ErrorLogger; the joining
// operations refuse a degenerate joint (2063) and pass on the errors of the B-spline
// edits they make. Angles are in degrees. Outputs given as null pointers are not written.
//
// Threads: no locks of its own. The repairing operations change the B-spline in place and
// must not run while another thread uses it.
#ifndef RQ_BSPLINE_BSPLINECONDITIONER_H
#define RQ_BSPLINE_BSPLINECONDITIONER_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"

namespace RQ
{
class BSpline;
class Vector3D;
class Vector4D;
} // namespace RQ

class BSplineConditioner
{
public:
  BSplineConditioner() = delete;

  // --- One piece end and one joint --------------------------------------------------
  //
  // d is the direction, k a knot interval (a piece) along d, r the row of the other
  // direction; left and right are the knot intervals on the two sides of a joint.

  // The derivative at the start (or end) of interval k from its two end control points:
  // (p / h) (w1 / w0) (P1 - P0), negated at the end. It is the true end derivative when
  // the knot at that end has multiplicity at least p.
  static void BSpline_Compute_BezDerivFromCP(RQ::BSpline const& spline, short d, int k, int r, bool atStart,
                                             RQ::Vector3D& derivative);
  // Moves the second (or second-to-last) control point of interval k, keeping its
  // weight, so that the end derivative equals `derivative`; the error of the write.
  static RQ::Error BSpline_Assign_CPFromBezDeriv(RQ::BSpline& spline, short d, int k, int r, bool atStart,
                                                 RQ::Vector3D const& derivative);
  // The joint point of row r (homogeneous, with the present joint point's weight) that
  // makes the right start derivative `ratio` times the left end derivative; returns the
  // distance from the present joint point to it.
  static double BSpline_Compute_IdealControlPoint(RQ::BSpline const& spline, short d, int left, int right, int r,
                                                  double ratio, RQ::Vector4D& ideal);
  // The control-polygon length along d averaged over the rows (0 for fewer than two
  // control points).
  static double BSpline_Compute_ApproxArcLength(RQ::BSpline const& spline, short d);
  // True when the joint is not C1 within tol in some row. ratio is sum|R| / sum|L| of the
  // right and left derivatives over the rows (1 when degenerate or the left average is
  // not above tol), averageLeft the mean |L|, maxAngle the largest angle between L and R
  // in rows where neither is shorter than tol; degenerate is set when a non-C1 row has a
  // derivative no longer than tol. `reserved` is only cleared.
  static bool BSpline_Inquire_NonC1(RQ::BSpline const& spline, short d, int left, int right, double& ratio,
                                    double& averageLeft, double& maxAngle, bool& reserved, bool& degenerate);
  // Moves the joint point of every row to its ideal position for `ratio`; maxMove is the
  // largest distance moved.
  static void BSpline_Smooth_NonG1(RQ::BSpline& spline, short d, int left, int right, double ratio,
                                   double& maxMove);

  // --- Whole directions -------------------------------------------------------------

  // The largest bend of the control polygon along d over all rows (the angle between
  // consecutive legs longer than tol) and the index of its middle control point; angle 0
  // and index -1 when no triple qualifies. The first triple is recorded even at angle 0
  // and equal angles keep the first. Always 0.
  static RQ::Error Inquire_MaxControlPolygonBendAngle(RQ::BSpline const& spline, short d, double* angle,
                                                      int* index);
  // Whether that largest bend is 175 degrees or more; then angle and index receive it as
  // Inquire_MaxControlPolygonBendAngle gives it (else they stay as they are). Bends
  // clearly below the bound are told from their cosines.
  static bool Inquire_ControlPolygonBendAbove175(RQ::BSpline const& spline, short d, double* angle, int* index);
  // Removes small G1 breaks by moving joint points: a non-C1 joint whose derivative ratio
  // is within [1/1.1, 1.1] and whose angle is at most `tolerance` is smoothed (count + 1;
  // maxAngle and maxMove the largest angle and move). A degenerate joint, or one beyond
  // those limits, sets failed and is left alone; one still not C1 after smoothing sets
  // failed and logs the warning "BSplineConditioner::Smooth_G1Discontinuities:  Cannot
  // remove discontinuity in %s in %s!\n" (description, "U" or "V"). Sets the C1 flag
  // unless failed. Always 0.
  static RQ::Error Smooth_G1Discontinuities(RQ::BSpline& spline, short d, double tolerance, int* count,
                                            double* maxAngle, double* maxMove, bool* failed);
  // Makes G1 joints C1 by rescaling the knot intervals after each joint by its derivative
  // ratio (knotsChanged set); logs "BSplineConditioner::Make_C1KnotVector:  One-sided
  // interior singularity in %s in %s!\n" for a degenerate joint and "... Significant
  // cumulative variation of tangent magnitude (%f) in %s in %s!\n" with "       :  Orig
  // LHS avg magnitude = %f, current LHS avg magnitude = %f\n" when a joint's left
  // derivative strays beyond 1000 times (or a thousandth of) the reference, undoing the
  // scale gathered so far at that joint. A joint still not C1 sets failed. When the
  // knots changed and the range grew or shrank by 10 % or more it is remapped onto [0,
  // number of pieces] ("Rescaling %s knot vector for stability!!\n"). A range longer than
  // the model size and 1000 times the control polygon is shrunk by powers of ten to at
  // most the model size, one no longer than Tolerance::LargeSamePoint_ and a thousandth
  // of the polygon grown by powers of ten beyond it, each with its information message
  // ("BSplineConditioner::Make_C1KnotVector:  %s has extremely large (small) parametric
  // limits in %s - rescaling!\n..."). Sets the C1 flag unless failed. Always 0.
  static RQ::Error Make_C1KnotVector(RQ::BSpline& spline, short d, bool* knotsChanged, bool* failed);
  // The non-C1 joints whose tangent break is at least `tolerance`: counted into *count
  // when count is given (the list untouched), else listed by knot value into
  // `parameters` (emptied first); maxAngle the largest break of any non-C1 joint. An
  // extremely large or small parameter range (as above) logs "BSplineConditioner::
  // Inquire_C1Discontinuities:  %s has extremely large (small) parametric limits in
  // %s!\n..." and counts as one more discontinuity (the lower limit in the list). Sets the
  // C1 flag when nothing was found and the range is ordinary. Always 0.
  static RQ::Error Inquire_C1Discontinuities(RQ::BSpline const& spline, short d, double tolerance,
                                             RQ::Array<double>* parameters, int* count, double* maxAngle);

  // --- Joining two curves (direction 0, row 0) ----------------------------------------
  //
  // `first` ends where `second` starts. With moveSecond true the second curve is changed
  // and the first left alone; with false the first is changed. tol is the first's.

  // The moving curve's joint point becomes the other's (homogeneous), its end derivative
  // kept; when either is rational and the joint weights differ, all weights of the moving
  // curve are first scaled to match (Scale_Weights' error is returned).
  static RQ::Error Make_Mutually_G0(RQ::BSpline& first, RQ::BSpline& second, bool moveSecond);
  // The moving curve's end derivative turned parallel to the other's, its length kept.
  // A derivative no longer than tol logs "BSplineConditioner::Make_Mutually_G1:  Unable
  // to make degenerate curves C1!\n" and gives 2063 with nothing changed.
  static RQ::Error Make_Mutually_G1(RQ::BSpline& first, RQ::BSpline& second, bool moveSecond);
  // The moving curve's knots transformed linearly so that the two derivative lengths
  // agree and the second starts at the first's end parameter; the error of
  // Transform_Knots. Degenerate: "BSplineConditioner::Make_Mutually_C1:  Unable to make
  // degenerate curves C1!\n", 2063.
  static RQ::Error Make_Mutually_C1(RQ::BSpline& first, RQ::BSpline& second, bool moveSecond);
  // G0, G1 and C1 in this order, stopping at the first error.
  static RQ::Error Make_Mutually_G0G1andC1(RQ::BSpline& first, RQ::BSpline& second, bool moveSecond);
};

#endif
