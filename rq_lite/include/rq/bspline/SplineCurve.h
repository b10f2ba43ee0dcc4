// SplineCurve: B-spline curves through given points. Three static operations: chord-length
// parameters for a sequence of points, interpolation of points by a clamped cubic B-spline
// with tangent or natural (curvature-free) end conditions, and a piecewise cubic Hermite
// curve in Bezier form through points with given tangents (the form the reparameterised
// curves build their parameter maps with).
//
// Contract: the arrays must hold what the counts and strides say; nothing is bounds
// checked beyond the counts. Parameters and knots must strictly increase where the
// operation says so; the knot check (KnotVector::Check_Integrity, which logs its own
// message) then answers 2053 (too few, or decreasing) or 2105 (a repeated value). The new
// curve belongs to the caller. Every operation is stateless and may run in any thread.
#ifndef RQ_BSPLINE_SPLINECURVE_H
#define RQ_BSPLINE_SPLINECURVE_H

#include "rq/base/Error.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class BSplineCurve;

class SplineCurve
{
public:
  // knots[0] = 0 and knots[i] = knots[i - 1] + |points[i stride] - points[(i - 1) stride]|
  // for i = 1 .. count - 1; returns the knot check of the count values (multiplicity 1 at
  // the ends and inside). With count < 1 nothing is written and 2053 is returned.
  static Error Compute_Knots(Vector3D const* points, int count, int stride, double* knots);

  // A clamped cubic B-spline (count + 2 control points of dim values, not Bezier, not in
  // parameter space, rational as asked, knots s0 x4, s1 .. s(count-2), s(count-1) x4) that
  // passes through point i (coords[i stride + j], j < dim) at params[i]. Each end takes the
  // given tangent as its first derivative, or has zero second derivative when the tangent
  // is null. Rational rows are fitted as stored (the weight is one of the dim values).
  // Errors: the knot check of the parameters; BSplineCurve::Create's code (nothing in
  // *curve); 2 when the working storage cannot be had; 2053 for a singular system. After
  // the curve was made it stays in *curve whatever follows; its control points are
  // meaningful only on success.
  static Error Fit_Through_Points(double const* coords, short dim, int stride, double const* params,
                                  int count, double const* startTangent, double const* endTangent,
                                  bool rational, BSplineCurve** curve);

  // The cubic Hermite curve in Bezier form (3 coordinates, not rational): breakpoint i is
  // params[i], control point 3i is points[i], and span i gets points[i] + tangents[i] D / 3
  // and points[i + 1] - tangents[i + 1] D / 3 with D = params[i + 1] - params[i]. The curve
  // passes through every point with the given first derivative. The order of the
  // parameters is not checked. BSplineCurve::Create_Bezier's code on failure; count <= 0
  // gives 0 and a new empty curve (no knots, no control points).
  static Error Create_BSpline(Vector3D const* points, Vector3D const* tangents, double const* params,
                              int count, BSplineCurve** curve);
};

} // namespace RQ

#endif
