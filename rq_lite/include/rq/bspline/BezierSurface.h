// BezierSurface: the edits that work directly on a B-spline surface in Bezier form (each
// knot vector holds the breakpoints b0 < b1 < ...; piece k of direction d owns the
// control-point strings p k .. p (k + 1) of d): raising the degree of one direction and
// inserting a breakpoint. Both keep the surface's shape and parameterisation, reset its
// extent box and broadcast a change event for the surface, whose result they return.
//
// Errors: Elevate_Degree returns 0 at once for the present degree and refuses a lower one
// ("BezierSurface::Elevate_Degree:  Cannot lower degree from %d to %d!!\n", 2088, nothing
// changed); Add_Knot refuses a parameter outside the open primary interval of the
// direction ("BezierSurface::Add_Knot:  Parameter value not in interior of primary
// interval!!\n", 2051) and, without a message, one within the equivalent-knot tolerance of
// a breakpoint (2076); sizing failures give 2 and may leave the surface partly changed.
//
// Threads: the surface is changed in place; no other thread may use it meanwhile.
#ifndef RQ_BSPLINE_BEZIERSURFACE_H
#define RQ_BSPLINE_BEZIERSURFACE_H

#include "rq/base/Error.h"

namespace RQ
{
class BSplineSurface;
} // namespace RQ

class BezierSurface
{
public:
  BezierSurface() = delete;

  // Raises every piece of direction dir (0 u, 1 v) from its degree to `degree`.
  static RQ::Error Elevate_Degree(RQ::BSplineSurface* surface, int degree, short dir);
  // Inserts the breakpoint x into direction dir, splitting the pieces that hold it.
  static RQ::Error Add_Knot(RQ::BSplineSurface* surface, double x, short dir);
};

#endif
