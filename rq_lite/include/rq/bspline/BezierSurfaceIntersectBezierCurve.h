// BezierSurfaceIntersectBezierCurve: the intersections of a Bezier-form B-spline surface
// and a Bezier-form B-spline curve within parameter limits. It prunes by the whole boxes
// (the surface's widened by Tolerance::LargeSamePoint_), walks the patch/piece pairs whose
// boxes overlap and hands each to BezierPatchIntersectBezierSegment.
//
// Limits select, per direction, the pieces from the knot interval of the lower limit to
// that of the upper one; without limits all pieces are used.
//
// Results (the array is emptied first): end 1 on the surface (point, u, v, the surface),
// end 2 on the curve (point, t, the curve), their distance. Errors: 2088 (Entity not valid
// for the specified function) with "BezierSurfaceIntersectBezierCurve::
// BezSurface_Intersect_BezCurve:  B-Spline curve/surface not supported!\n" logged when
// either B-spline is not in Bezier form (no conversion is made); disjoint boxes give 0
// and an empty array. Threads: uses the calling thread's solver; the inputs are only read.
#ifndef RQ_BSPLINE_BEZIERSURFACEINTERSECTBEZIERCURVE_H
#define RQ_BSPLINE_BEZIERSURFACEINTERSECTBEZIERCURVE_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"

namespace RQ
{
class BSplineCurve;
class BSplineSurface;
class Interval;
class IntervalVector2D;
class IsectProjPoint;
} // namespace RQ

class BezierSurfaceIntersectBezierCurve
{
public:
  BezierSurfaceIntersectBezierCurve() = delete;

  static RQ::Error BezSurface_Intersect_BezCurve(RQ::BSplineSurface const* surface, RQ::BSplineCurve const* curve,
                                                 RQ::IntervalVector2D const* surfaceLimits,
                                                 RQ::Interval const* curveLimits,
                                                 RQ::Array<RQ::IsectProjPoint>* points);
};

#endif
