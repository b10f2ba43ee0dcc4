// Kernel geometry to B-splines: the export gives every edge and face of the boundary model
// an RQ B-spline taken from the kernel. A kernel B-spline is copied as it is, with its own
// parameterisation; any other curve or surface is first approximated by the kernel over
// the edge's or face's range, and the copied knots are moved by one period where that
// approximation lies a period away from the edge or face.
//
// Messages: a failed kernel call prints its line to standard output (" Error: KV_... = %d
// (getBSplineCurve)!") and gives Invalid_entity (2088); so does a knot array of the wrong
// length. Progress lines (kernel type, counts, knots and points) go to ErrorLogger::LogInfo.
// A failed RQ create returns its own code.
//
// Ownership: *out receives a new entity that belongs to the caller (null on failure). The
// kernel B-spline made by an approximation is deleted before the call returns; the arrays
// the kernel hands out are given back in every case.
//
// Threads: one export at a time (the kernel and the logger are shared).
#ifndef VUSK_VUSKBSPLINE_H
#define VUSK_VUSKBSPLINE_H

#include "kelvane/kelvane.h"
#include "rq/base/CharString.h"
#include "rq/base/Error.h"

namespace RQ
{
class BSplineCurve;
class BSplineSurface;
}

namespace VUSK
{

// The B-spline of the kernel edge's curve (curve: the edge's kernel curve).
RQ::Error getBSplineCurve(kvo edge, kvo curve, RQ::BSplineCurve** out);

// The B-spline of the kernel face's surface (surface: the face's kernel surface).
RQ::Error getBSplineSurface(kvo face, kvo surface, RQ::BSplineSurface** out);

// Stores the homogeneous point (x, y, z, w) as control point index of the curve: a weighted
// curve takes x, y, z into its leading values and w into its last, an unweighted one takes
// x, y, z, w in order, as far as it stores values; values not taken are 0.
void CurveSetCP(RQ::BSplineCurve* curve, int index, double const point[4]);

// The knot offset of a kernel approximation whose span [b0, b1] is meant to cover the
// span [e0, e1] of an edge or face in one parameter direction: 0 when both ends agree
// within 1e-4, or when [e0, e1] is wider than the period and [b0, b1] is the period from
// e0 (a face winding more than once round its surface); otherwise -period when e0 < b0
// and +period else (0 for a non-periodic direction), with the lines
// " Internal: <X>span = ..." and "    <x>Offs = ..." printed to standard output (X: 'T'
// for curves, 'U' or 'V' for surfaces; flags: the kernel's periodic flags as printed).
double Span_Compute_Offset(char direction, double e0, double e1, double b0, double b1, double period,
                           int flags);

// The progress lines of a surface's knot and control point, as
// Sprintf("        BsplSurf_knot(%3d %3d) %0.8g\n", dir, k, value) and
// Sprintf("        BsplSurf_pt(%3d %3d) (%0.8g %0.8g %0.8g) w(%0.8g)\n", j, i, p[0..3]) give
// them, character for character, without a format pass per line.
RQ::CharString Surface_KnotText(int dir, int k, double value);
RQ::CharString Surface_PointText(int j, int i, double const homogeneous[4]);

// The progress lines of a curve's or surface's kernel type and counts, as
// Sprintf("        curve mtype = %d\n", typeCode),
// Sprintf("        curve Num CPs = %d  Deg = %d  Rational = %d\n", n, degree, rational),
// Sprintf("      surface mtype = %d\n", typeCode) and
// Sprintf("      surface Num CPs = %d %d  Deg = %d %d  Rational = %d\n", nu, nv, degreeU, degreeV, rational)
// give them, character for character.
RQ::CharString Curve_TypeText(int typeCode);
RQ::CharString Curve_CountText(int n, int degree, int rational);
RQ::CharString Surface_TypeText(int typeCode);
RQ::CharString Surface_CountText(int nu, int nv, int degreeU, int degreeV, int rational);

} // namespace VUSK

#endif
