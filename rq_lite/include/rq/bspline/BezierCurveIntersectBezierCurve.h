// BezierCurveIntersectBezierCurve: the crossings of two B-spline curves as seen along a
// direction (where their shadows on a plane perpendicular to it meet), to a tolerance. It
// walks the pairs of Bezier pieces whose boxes can meet along the direction and hands
// each pair to BezierSegmentIntersectBezierSegment.
//
// A curve not in Bezier form is replaced for the computation by its cached Bezier form
// (BSplineCurveCacher, tolerance 0); its parameters are kept as they are and only the
// results' entities are set back to the caller's curves. Limits select the pieces from the
// knot interval of the lower limit to that of the upper one; without limits every piece
// is used.
//
// Results (the array is emptied first): end 1 on the first curve (point, t1, the curve),
// end 2 on the second (point, t2, the curve), the distance between them (positive for
// crossings seen along the direction between curves apart in space). A crossing at joints
// of both curves is found by neighbouring pairs and kept once (Append_If_Unique keeps the
// nearer record). Errors: 0, or the error of the cache lookup; nothing is logged here.
// Threads: uses the calling thread's solver; the curves are only read.
#ifndef RQ_BSPLINE_BEZIERCURVEINTERSECTBEZIERCURVE_H
#define RQ_BSPLINE_BEZIERCURVEINTERSECTBEZIERCURVE_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"

namespace RQ
{
class BSplineCurve;
class Interval;
class IsectProjPoint;
class Vector3D;
} // namespace RQ

class BezierCurveIntersectBezierCurve
{
public:
  BezierCurveIntersectBezierCurve() = delete;

  // A tolerance of exactly 0 means Tolerance::SamePoint_.
  static RQ::Error BezCurve_Intersect_BezCurve(RQ::BSplineCurve const* curve1, RQ::BSplineCurve const* curve2,
                                               RQ::Interval const* limits1, RQ::Interval const* limits2,
                                               RQ::Vector3D const& direction, double tolerance,
                                               RQ::Array<RQ::IsectProjPoint>* points);
};

#endif
