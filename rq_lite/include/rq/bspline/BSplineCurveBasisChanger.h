// BSplineCurveBasisChanger: the change of a B-spline curve between the B-spline basis (a
// full knot vector) and the Bezier basis (breakpoints only, every piece's control points
// stored one after the other, consecutive pieces sharing their end point).
//
// Use_BezierBasis works the Bezier form out in the calling thread's scratch and writes it
// over the curve's data (every derived value of the old form dropped); a curve of degree
// below 1 or with a coordinate count outside 1 to 4 goes through one temporary Bezier
// curve and one B-spline assignment, as the factory refuses or makes it. Use_BSplineBasis
// rewrites the breakpoints in place into the clamped knot vector whose interior
// breakpoints have multiplicity degree.
// Neither changes the curve's shape or parameterisation, and neither broadcasts an event.
// A curve already in the asked basis is left alone (0). Converting to Bezier and back
// does not give back the old knot vector: interior knots come back at full multiplicity.
//
// Errors: 2053 for a curve without pieces, the factory's error for the temporary curve,
// 2 when the curve's arrays cannot be resized; 2088 for a Bezier-form curve of degree 0,
// which has no B-spline form.
//
// Threads: the conversions change the whole curve, which no other thread may use
// meanwhile. BezSegCP uses the calling thread's basis scratch and allocates nothing.
#ifndef RQ_BSPLINE_BSPLINECURVEBASISCHANGER_H
#define RQ_BSPLINE_BSPLINECURVEBASISCHANGER_H

#include "rq/base/Error.h"

namespace RQ
{
class BSplineCurve;
class BSplineInterval;
} // namespace RQ

class BSplineCurveBasisChanger
{
public:
  BSplineCurveBasisChanger() = delete;

  static RQ::Error Use_BezierBasis(RQ::BSplineCurve* curve);
  static RQ::Error Use_BSplineBasis(RQ::BSplineCurve* curve);
  // The k-th (0 to degree) Bezier control point of a B-spline-basis piece, in stored form
  // (homogeneous for a rational curve): numCoordinates doubles into out.
  static void BezSegCP(RQ::BSplineInterval const* piece, int k, double* out);
};

#endif
