// The blade generator's spline toolkit: interpolating cubic splines over a parameter
// (chord-length parameter, slopes with end conditions, tridiagonal solve, splitting at
// doubled knots, evaluation, inversion, intersection of two parametric splines), the
// uniform cubic B-splines of the spanwise distributions, and the crossing of a polyline
// with horizontal lines.
//
// Contract:
//  - Arrays are 1-based views (fortran_rt::Array1) of the caller's storage; n is the
//    point count and must not exceed the views. Routines keep no state between calls.
//  - The interpolating-spline routines (arclength .. SPL_INTERSECT) compute in single
//    precision; the spanwise B-spline routines and curve_line_intersection in double.
//  - A spline of x over s is s(1..n) (non-decreasing knots), x(1..n) and the knot slopes
//    xs(1..n); between knots it is the cubic Hermite polynomial of the two values and
//    slopes. Outside the knots the end cubics are extended.
//  - End codes of SPL_SLOPES: 999 zero second derivative at that end, -999 zero third
//    derivative, any other value is the end slope itself. Two points give the chord slope
//    at both ends; a single point gets the slope 0.
//  - Messages go to the run time's console, one line each with a leading blank. Where
//    the run cannot go on (doubled knots met by a division, a zero pivot, a polyline
//    that lies on a target line) the routine prints its lines and throws GeneratorStop
//    (GeneratorStop.h). SPL_INV and SPL_INTERSECT never stop on their own account: they
//    warn, clip and return their best values.
#ifndef VANEX_SPLINETOOLKIT_H
#define VANEX_SPLINETOOLKIT_H

#include "fortran_rt/Array1.h"

namespace vanex
{

using Reals = fortran_rt::Array1<float>;
using ConstReals = fortran_rt::Array1<const float>;
using Doubles = fortran_rt::Array1<double>;
using ConstDoubles = fortran_rt::Array1<const double>;

// s(1) = 0 and s(i) the running length of the polyline (x, y) up to point i.
void arclength(ConstReals x, ConstReals y, Reals s, int n);

// The knot slopes xs of the interpolating spline of x over s with the given end codes.
void SPL_SLOPES(ConstReals x, Reals xs, ConstReals s, int n, float start, float end);

// Solves the tridiagonal system of diagonal a, lower diagonal b, upper diagonal c and
// right-hand side d in place: a is overwritten, d becomes the solution. A zero pivot
// stops with "TRIDIAG_SOLVE FAILED: Zero diagonal element".
void TRIDIAG_SOLVE(Reals a, ConstReals b, ConstReals c, Reals d, int n);

// Slopes of a spline that may break its slope at doubled knots: every run between
// doubled knots gets its own spline with zero second derivatives at its ends. A doubled
// first or last knot stops ("SPL_DISCJOINT FAILED: Identical knot locations at spline
// begin" / "... at spline end").
void SPL_DISCJOINT(ConstReals x, Reals xs, ConstReals s, int n);

// The index i of the knot interval [s(i), s(i+1)] that evaluation at ss uses: 1 below
// s(1), n - 1 at or above s(n).
int SPL_INTERVAL(float ss, ConstReals s, int n);

// x(ss) and dx/ds(ss); exactly x(i) (xs(i)) at any knot ss = s(i), the last one
// included. An interval of zero
// width stops ("SPL_EVAL FAILED: Identical knot locations", "DSPL_EVAL FAILED: ...").
float SPL_EVAL(float ss, ConstReals x, ConstReals xs, ConstReals s, int n);
float DSPL_EVAL(float ss, ConstReals x, ConstReals xs, ConstReals s, int n);

// Newton search, from the first guess si, of the parameter where x(si) = xi; at most 25
// relaxed steps, kept inside the knot range.
void SPL_INV(float& si, float xi, ConstReals x, ConstReals xs, ConstReals s, int n);

// Parameters t1 on curve 1 (x1, y1 over s1) and t2 on curve 2 where the two curves
// meet, from first guesses t1, t2: damped Newton steps with a golden-section line
// search, at most 100 iterations; without convergence it prints the failure line and
// the clip warnings of its last evaluation and returns that evaluation's parameters.
void SPL_INTERSECT(float& t1, float& t2, ConstReals x1, ConstReals xs1, ConstReals y1, ConstReals ys1, ConstReals s1,
                   int na, ConstReals x2, ConstReals xs2, ConstReals y2, ConstReals ys2, ConstReals s2, int nb);

// Samples the uniform cubic B-spline of the control points (a, b), n >= 2, extended by
// one phantom point at each end: 50 samples per segment, 50 (n - 1) in all, into sa and
// sb; knot values of b (n, at the segment joints) into knots; the extended polygon
// (n + 2 points) into ea, eb. nsamples and next receive 50 (n - 1) and n + 2.
void spanwise_bspline_points(ConstDoubles a, ConstDoubles b, int n, Doubles sa, Doubles sb, Doubles knots,
                             int& nsamples, Doubles ea, Doubles eb, int& next);

// The a-coordinate of the B-spline where its b-coordinate equals t(j): values(1) and
// values(m) are the curve's end values of a whatever t(1) and t(m); a target strictly
// inside a segment's knot range is found by Newton on that segment; a target equal to a
// knot value keeps what values(j) held.
void spanwise_bspline_values(ConstDoubles knots, ConstDoubles ea, ConstDoubles eb, int next, ConstDoubles t,
                             Doubles values, int m, ConstDoubles sa);

// For every target ordinate t(j), the abscissa where the polyline (x, y) meets y = t(j);
// the last segment in polyline order that meets it wins; a target no segment reaches
// keeps what xr(j) held. A segment whose line gives an abscissa of 0 or not a number
// outside the segment (a horizontal segment on the line, a segment of zero length)
// stops with " Curve-Line Intersection error.", " Intersection point was not found" and
// "xint: " with the abscissa.
void curve_line_intersection(ConstDoubles x, ConstDoubles y, int n, ConstDoubles t, Doubles xr, int m);

} // namespace vanex

#endif
