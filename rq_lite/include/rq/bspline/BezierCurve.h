// BezierCurve: the edits that work directly on a B-spline curve in Bezier form (its knot
// array holds the breakpoints b0 < b1 < ..., piece j owns control points p j .. p (j + 1)):
// raising the degree of every piece and inserting a breakpoint. Both keep the curve's
// shape and parameterisation, reset its extent box and broadcast a change event for the
// curve, whose result they return.
//
// Errors: Elevate_Degree returns 0 at once for the present degree and refuses a lower one
// ("BezierCurve::Elevate_Degree:  Cannot lower degree from %d to %d!!\n", 2088, nothing
// changed); Add_Knot refuses a parameter outside the open primary interval ("BezierCurve::
// Add_Knot:  Parameter value not in interior of primary interval!!\n", 2051) and, without
// a message, one within the equivalent-knot tolerance of a breakpoint (2076); sizing
// failures give 2 and may leave the curve partly changed.
//
// Threads: the curve is changed in place; no other thread may use it meanwhile.
#ifndef RQ_BSPLINE_BEZIERCURVE_H
#define RQ_BSPLINE_BEZIERCURVE_H

#include "rq/base/Error.h"

namespace RQ
{
class BSplineCurve;
} // namespace RQ

class BezierCurve
{
public:
  BezierCurve() = delete;

  // Raises every piece from the curve's degree to `degree`.
  static RQ::Error Elevate_Degree(RQ::BSplineCurve* curve, int degree);
  // Inserts the breakpoint t, splitting the piece that holds it.
  static RQ::Error Add_Knot(RQ::BSplineCurve* curve, double t);
};

#endif
