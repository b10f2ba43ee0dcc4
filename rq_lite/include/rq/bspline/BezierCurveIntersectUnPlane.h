// BezierCurveIntersectUnPlane: the crossings of a B-spline curve with an unparameterized
// plane n.x = d. Per piece whose box (widened by the tolerance) meets the plane, the plane
// function at the control points (weighted for a rational piece) is written as a scalar
// Bezier function and its roots are found with Bezier::FindRoots; no subdivision solver.
//
// A curve not in Bezier form is replaced by its cached Bezier form (BSplineCurveCacher,
// tolerance 0), and end 2's entity of the results is set back to the caller's curve.
// Limits select pieces as in BezierCurveIntersectBezierCurve.
//
// Results (the array is emptied first by the curve-level calls): end 1 the foot of the
// curve point on the plane (no parameter, no entity), end 2 the curve point (point, t, the
// curve), their distance; added with Append_If_Unique at the tolerance. The tolerance is
// used unchanged (0 means boxes are not widened). A planar curve lying in the plane gives
// zero functions, whose roots the root finder decides; at most a piece's degree of them
// are kept. Pieces of degree above 25 take a larger coefficient buffer (the basis scratch
// logs its internal error). Errors: 0, or the error of the cache lookup.
// Threads: uses the calling thread's root finder and coefficient scratch.
#ifndef RQ_BSPLINE_BEZIERCURVEINTERSECTUNPLANE_H
#define RQ_BSPLINE_BEZIERCURVEINTERSECTUNPLANE_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"

namespace RQ
{
class BSplineCurve;
class BSplineInterval;
class Interval;
class IsectProjPoint;
class UnparameterizedPlane;
} // namespace RQ

class BezierCurveIntersectUnPlane
{
public:
  BezierCurveIntersectUnPlane() = delete;

  static RQ::Error UnPlane_Intersect_BezCurve(RQ::UnparameterizedPlane const* plane, RQ::BSplineCurve const* curve,
                                              RQ::Interval const* limits, double tolerance,
                                              RQ::Array<RQ::IsectProjPoint>* points);
  // The same at Tolerance::SamePoint_.
  static RQ::Error UnPlane_Intersect_BezCurve(RQ::UnparameterizedPlane const* plane, RQ::BSplineCurve const* curve,
                                              RQ::Interval const* limits, RQ::Array<RQ::IsectProjPoint>* points);
  // The crossings of one piece, added to points; the root finder's result.
  static bool SPIntersect(RQ::BSplineInterval const* piece, RQ::UnparameterizedPlane const* plane, double tolerance,
                          RQ::Array<RQ::IsectProjPoint>* points);
  // Records the crossing at parameter t of the piece.
  static void SaveIntersection(RQ::BSplineInterval const* piece, RQ::UnparameterizedPlane const* plane, double t,
                               double tolerance, RQ::Array<RQ::IsectProjPoint>* points);
};

#endif
