// BSplineSurfaceBasisChanger: the change of a B-spline surface between the B-spline basis
// (full knot vectors) and the Bezier basis (each knot vector lists the piece boundaries
// once; piece (m, k) owns the control-point strings pu m .. pu m + pu in u and pv k ..
// pv k + pv in v, neighbouring pieces sharing their boundary string).
//
// Use_BezierBasis builds the Bezier form in one temporary surface, whose B-spline then
// replaces the surface's; Use_BSplineBasis rewrites the breakpoints in place into clamped
// knot vectors whose interior breakpoints have multiplicity degree (pB + 2 knots for B
// breakpoints). Neither changes the surface's shape or parameterisation, and neither
// broadcasts an event. A surface already in the asked basis is left alone (0). Converting
// to Bezier and back does not give back the old knot vectors: interior knots come back at
// full multiplicity.
//
// Errors: 2053 for a surface without pieces, the factory's error for the temporary
// surface, 2 when the knot arrays cannot be resized; 2088 for a Bezier-form surface with a
// degree below 1, which has no B-spline form.
//
// Threads: the conversions change the whole surface, which no other thread may use
// meanwhile. BezPatchCP uses the calling thread's basis scratch and allocates nothing.
#ifndef RQ_BSPLINE_BSPLINESURFACEBASISCHANGER_H
#define RQ_BSPLINE_BSPLINESURFACEBASISCHANGER_H

#include "rq/base/Error.h"

namespace RQ
{
class BSplineSurface;
class BSplineInterval;
} // namespace RQ

class BSplineSurfaceBasisChanger
{
public:
  BSplineSurfaceBasisChanger() = delete;

  static RQ::Error Use_BezierBasis(RQ::BSplineSurface* surface);
  static RQ::Error Use_BSplineBasis(RQ::BSplineSurface* surface);
  // The Bezier control point (i, j) (i to the degree in u, j to the degree in v) of a
  // B-spline-basis piece, in stored form (homogeneous for a rational surface):
  // numCoordinates doubles into out.
  static void BezPatchCP(RQ::BSplineInterval const* piece, int i, int j, double* out);
};

#endif
