// Small section-curve routines beside the camber and thickness construction: thickness
// multipliers read off a cubic B-spline (with their file), surface points offset from a
// camber line, a sampled and linearly interpolated cubic B-spline through given points,
// and the factorial. The section builder calls none of them.
//
// Contract: chordwise values single precision, spans double precision; arrays are
// 1-based checked views. No state. thickness_multipliers creates or replaces
// "thickness_multip.txt" in the current directory and closes it.
#ifndef VANEX_SECTIONCURVETOOLS_H
#define VANEX_SECTIONCURVETOOLS_H

#include "vanex/SplineToolkit.h"

namespace vanex
{

constexpr int multiplier_points = 100;

// mult(1 .. 100) = the cubic B-spline (X, Y; n control values) at u(1 .. 100): u(k)
// goes to the first span whose ends (t = 0 and 1) bracket it, t by Newton from t = u(k)
// (at most 100 steps, until a step is below 1e-16). mult(1) and mult(100) are the
// spline's values at its start and end; a u that no span brackets keeps its mult. Writes "thickness_multip.txt": "ui splthick",
// then one record per point: u, four blanks, multiplier.
void thickness_multipliers(ConstDoubles X, ConstDoubles Y, int n, ConstReals u, Reals mult);

// (xs, ys)(k) = (x - t sin(theta), y + t cos(theta)) of camber point k, k = 1 .. n.
void offset_surface_points(ConstReals x, ConstReals y, ConstReals t, ConstReals theta, int n, Reals xs, Reals ys);

// The cubic B-spline whose control points are (xp, yp)(1 .. np) with the reflected
// points 2 P(1) - P(2) and 2 P(np) - P(np - 1) added, sampled at t = 0.02, 0.04, ..
// 0.96 of every span; yq(k) at xq(k) by linear interpolation between the first pair of
// consecutive samples that holds xq(k); a query no pair holds keeps its yq(k).
void bspline_sample_interp(ConstReals xp, ConstReals yp, int np, ConstReals xq, Reals yq, int nq);

// n! (1 for n <= 0), exact up to 22!.
double factorial(int n);

} // namespace vanex

#endif
