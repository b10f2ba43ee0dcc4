// The B-spline folder of RQ (rq/bspline) holds the data that B-spline curves and surfaces
// share (BSpline), knot vectors and the B-spline basis, and the Bezier pieces a B-spline is
// decomposed into, and the B-spline curve and surface entities. It uses rq/base,
// rq/object and rq/curves (with the service tables it fills, BSplineServices).
//
// KnotVector: static operations on a knot vector given as a pointer to n doubles in
// non-decreasing order: span search, knot multiplicity, snapping a parameter to a nearby
// knot, counting and listing the distinct knots, averaging knot vectors, and the validity
// check of a B-spline's knots.
//
// With degree p the active range of a knot vector t is knots p to n - 1 - p, and span s is
// [t[s], t[s + 1]]. Knots are compared exactly everywhere.
//
// Contract: no bounds checks; the vectors must hold the knots their counts say. Only
// Check_Integrity reports (through ErrorLoggerBase, as errors); the Array results are the
// only allocations. All operations are stateless and re-entrant.
#ifndef RQ_BSPLINE_KNOTVECTOR_H
#define RQ_BSPLINE_KNOTVECTOR_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"

namespace RQ
{

class KnotVector
{
public:
  // The span s with t[s] < x <= t[s + 1], searched in the active range and clamped to it:
  // x <= t[p + 1] gives p, x > t[n - p - 2] gives n - p - 2. A parameter equal to an
  // interior knot lies in the span that ends there; empty interior spans are never given.
  static int KnotInterval(double const* t, int n, int p, double x);

  // How many knots equal x; index receives s + 1 for s = KnotInterval(t, n, 0, x).
  static int KnotMultiplicity(double const* t, int n, double x, int* index);

  // The span of x after snapping x onto a knot within tolerance; aliased receives the
  // snapped value (x itself when no knot is that close).
  static int AliasedKnotInterval(double const* t, int n, int p, double x, double tolerance,
                                 double* aliased);
  // KnotMultiplicity of x snapped as by AliasedKnotInterval with p = 0.
  static int AliasedKnotMultiplicity(double const* t, int n, double x, double tolerance,
                                     double* aliased, int* index);

  // The distinct values among knots p to n - 1 - p; 1 when p >= n - p - 1.
  static int Compute_NumUniqueKnots(double const* t, int n, int p);

  // out receives the average of count knot vectors of n knots each: the mean first knot,
  // then the mean knot differences summed up. Nothing is written when n or count is below 1.
  static void Average_KnotVectors(double const** vectors, int n, int count, double* out);

  // 0 for a usable knot vector. Otherwise one error is logged and returned: 2053 for an
  // empty vector, a knot that is not finite ("KnotVector::Check_Integrity:  Knot vector
  // holds a value that is not finite!"), a decreasing knot or fewer than two distinct
  // values; 2105 when the
  // longer end run of equal knots exceeds maxEndMultiplicity or the longest run between
  // them exceeds maxInteriorMultiplicity.
  static Error Check_Integrity(double const* t, int n, int maxEndMultiplicity,
                               int maxInteriorMultiplicity);

  // Replaces both arrays by the distinct knots in order and how often each occurs.
  // Always true; n below 1 gives two empty arrays.
  static bool Compute_UniqueKnotsAndMults(double const* t, int n, Array<double>* unique,
                                          Array<int>* multiplicities);
  // Replaces knots by each unique value repeated its multiplicity times, in order (a
  // multiplicity of 0 or less adds nothing; count 0 or less leaves knots empty). Always true.
  static bool Create_From_UniqueKnotsAndMults(double const* unique, int const* multiplicities,
                                              int count, Array<double>* knots);
};

} // namespace RQ

#endif
