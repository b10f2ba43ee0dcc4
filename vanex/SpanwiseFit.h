// The fit of a blade section's points (or of an end section's meridional trace) into a
// clamped uniform cubic B-spline curve of the geometry kernel: the curve's evaluation
// with its basis values, the damped least-squares fit of the interior control points and
// the points' parameters, and the sparse biconjugate-gradient solve of its normal
// equations.
//
// Contract:
//  - Curves: n control points Q(0) .. Q(n - 1) as x, y, z triples, knots 0, 0, 0, 0, 1, ...,
//    n - 4, n - 3, n - 3, n - 3, n - 3 (knot i is i - 3 clamped to 0 .. n - 3), parameter
//    range 0 .. n - 3; span k (k <= u < k + 1) uses Q(k) .. Q(k + 3).
//  - Statuses: 0 success; -2 no kernel context; -4 an allocation failed; -7 bad fit input
//    (fewer than 2 points, no points, fewer than 4 control points, or all points equal);
//    -24 a zero diagonal entry in solveSparse; kernel statuses pass through unchanged.
//  - Messages go to standard output: " solveSparse: cannot solve since SAv[%d]=%11.4e"
//    and, from the fit, "ERROR:: BAD STATUS = %d from solveSparse (called from
//    fit1dCloud:%d)".
//  - No routine keeps state or throws; work arrays are freed on every path. Arithmetic is
//    in doubles throughout.
#ifndef VANEX_SPANWISEFIT_H
#define VANEX_SPANWISEFIT_H

#include "kelvane/kelvane.h"

namespace vanex
{

// Fit flags: the points are ordered along the curve; the curve is periodic (closed with
// a smooth joint at its first point).
constexpr int fit_ordered = 1;
constexpr int fit_periodic = 2;

// The kernel curve of n control points fitted to the m points (3m doubles), its first and
// last control points pinned to the first and last point. The curve is set to empty and
// the residual to 0 first; on success the residual is the fit measure |r| / m in the
// points' units.
int fitBsplineCurve(kvo context, int m, int flags, const double* points, int n, kvo* curve, double* residual);

// The interior control points Q(1) .. Q(n - 2) of the fit (Q(0) and Q(n - 1) given in
// control, 3n doubles) and its residual. Fewer points than control points places the
// interior points evenly on the segment Q(0) .. Q(n - 1) with the residual 1e-12.
int fit1dCloud(int m, int flags, const double* points, int n, double* control, double* residual);

// The point of the curve at u (3 doubles); optionally its derivative with respect to u
// and the n weights dpoint/dQ(j) (all 0 except the four basis values of u's span).
int eval1dBspline(double u, int n, const double* control, double* point, double* derivative = nullptr,
                  double* weights = nullptr);

// The four non-zero basis values at u and their derivatives with respect to u.
int cubicBsplineBases(int n, double u, double* values, double* derivatives);

// x for A x = b by biconjugate gradients with diagonal preconditioning, A in row-indexed
// form: SAv[0 .. N - 1] the diagonal, SAi[0] = N + 1, row i's off-diagonal entries in
// slots SAi[i] .. SAi[i + 1] - 1 (value in SAv, column in SAi). x holds the starting
// guess on entry. criterion 1 (the only one) stops at |r| / |b| <= tolerance; tolerance
// returns the last error and limit (the iteration limit) the number of iterations done.
// A zero b gives x = 0 at once, with error 0 and no iteration.
int solveSparse(const double* SAv, const int* SAi, const double* b, double* x, int criterion, double* tolerance,
                int* limit);

// The square root of the sum of squares, summed in index order.
double L2norm(const double* v, int n);

} // namespace vanex

#endif
