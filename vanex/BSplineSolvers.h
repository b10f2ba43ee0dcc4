// The solvers under the airfoil-section routines: the ordinate of a uniform B-spline
// curve (X, Y) at given abscissas, by Newton inversion of x(t) on one span; the in-place
// Gauss-Jordan solve of a small dense system; and the bisection of a polynomial root.
//
// Contract:
//  - Curves follow UniformBSpline.h: n control values of degree d (3 or 4) per
//    coordinate, span j using the values j .. j + d. The span-end abscissas xb(0) ..
//    xb(n - d) are x at t = 0 of span 1 and at t = 1 of each span.
//  - bspline_y_at_x / _x2 and the inversions compute in double precision; a span
//    inversion that does not converge in 100 Newton steps prints "FAILED to converge
//    cubic abs(u-xs_0)" (or "... Quartic ...") with the residual and t and stops the run
//    (GeneratorStop). A degree other than 3 or 4 leaves the ordinates untouched.
//  - GAUSS_JORDAN solves in the caller's precision (float or double), in place; a zero
//    pivot prints "GAUSS_JORDAN FAILED: Zero pivot term", sets flag 1 and returns with
//    the matrix partly reduced. It does not stop the run.
//  - poly_eval and poly_bisect compute in single precision and never print.
//  - No routine keeps state; views are checked (std::out_of_range).
#ifndef VANEX_BSPLINESOLVERS_H
#define VANEX_BSPLINESOLVERS_H

#include "vanex/UniformBSpline.h"

namespace vanex
{

// For k = 1 .. count, y(k) = the ordinate of the curve at abscissa x(k). The span of
// x(k) is the first span j whose end abscissas hold it (either order, ends included; a
// shared span end goes to the earlier span); on a curve whose abscissas increase from
// xb(0) to xb(1) the first abscissa is always taken in span 1 and the last, failing an
// earlier span, in span n - d (the other way round on a decreasing curve). An abscissa
// within 1e-16 of its span's start gets t = 0 without inversion. An abscissa no span
// takes keeps its y(k).
void bspline_y_at_x(Doubles y, ConstDoubles x, int count, ConstDoubles X, ConstDoubles Y, int n, int d);

// The same, except that only the first abscissa is taken in a given end span (span 1 on
// an increasing curve, n - d otherwise) and every abscissa goes through the inversion.
void bspline_y_at_x2(Doubles y, ConstDoubles x, int count, ConstDoubles X, ConstDoubles Y, int n, int d);

// The local parameter t in [0, 1] at which the span of abscissa control values P(1) ..
// P(4) (cubic) or P(1) .. P(5) (quartic) reaches x0: Newton from t = 0.5, clamped to
// [0, 1], until |x0 - x(t)| < 1e-15.
double cubic_invert_x(ConstDoubles P, double x0);
double quartic_invert_x(ConstDoubles P, double x0);

// A holds n rows and n + m columns by columns (A((k - 1) n + r) = row r of column k):
// the coefficient matrix, then m right-hand sides. On return with flag 0, columns
// n + 1 .. n + m hold the solutions. Partial pivoting, the earlier row on ties; a pivot
// below 1e-16 in magnitude (or not a number) fails with flag 1.
void GAUSS_JORDAN(int n, int m, Reals A, int& flag);
void GAUSS_JORDAN(int n, int m, Doubles A, int& flag);

// c(0) + sum over i = 1 .. n of c(i) x^i; c(0) for n < 1.
float poly_eval(float x, Array0<const float> c, int n);

// A root of the polynomial of degree n with coefficients c(0) .. c(n) in [a, b] by
// halving until |p(mid)| < 1e-6, at most 200 times; root receives the last midpoint.
// flag: 0 found, 1 when p(a) and p(b) have the same sign (root is not written; a zero
// at either end counts as a sign change), 2 when 200 halvings did not reach the
// tolerance.
void poly_bisect(int n, Array0<const float> c, float a, float b, int& flag, float& root);

} // namespace vanex

#endif
