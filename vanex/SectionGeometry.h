// Small single-precision routines of the section builder: the rotation of a point about
// the origin, the product of two reals, and the mean line of a closed section from the
// midpoints of its points paired from both ends.
//
// Contract: no state, no failure; arrays are 1-based views (checked). section_meanline
// prints "np" and np as one list-directed console line.
#ifndef VANEX_SECTIONGEOMETRY_H
#define VANEX_SECTIONGEOMETRY_H

#include "vanex/SplineToolkit.h"

namespace vanex
{

// (xr, yr) = (x, y) turned counter-clockwise by t radians. The inputs are taken by value,
// so xr and yr may be the caller's x and y.
void rotate_point(float& xr, float& yr, float x, float y, float t);
void rotate_point2(float& xr, float& yr, float x, float y, float t);

float fmul(float a, float b);

// With h = (np + 1) / 2: xm(j), ym(j) = the midpoint of points a and np + 1 - a for
// a = h + 1 - j (j = 1 .. h), so a section running from the trailing edge round the
// leading edge and back gives a mean line from the leading to the trailing edge;
// angle(1) = atan(s0) and angle(j + 1) = atan of the slope from midpoint j to j + 1
// (plus or minus a quarter turn for equal abscissas).
void section_meanline(ConstReals x, ConstReals y, int np, Reals xm, Reals ym, Reals angle, float s0);

} // namespace vanex

#endif
