// SurfaceIntersector: the intersection of two surfaces and of a surface with a curve, the
// operations behind Surface::Intersect_Surface and Surface::Intersect_Curve, which forward
// to them unchanged (through CurveProjectionServices, filled in SurfacesServices.cpp).
//
// Two planes meet in closed form: one straight line of length 20 Tolerance::ModelSize_
// (parameters [-10 M, 10 M]) along their common direction, whatever limits were passed.
// Every other surface takes part through its Bezier-form B-spline: a B-spline surface in
// Bezier form stands for itself, any other surface (a B-spline surface in another basis
// included) through the form that BSplineSurfaceCacher keeps on it (tolerance 0); curves
// likewise through BSplineCurveCacher. The Bezier intersectors of the B-spline layer
// compute raw curves or points on those forms, Convert_IntersectionCurves makes the
// IntersectionCurve entities, and the cachers' filters move curves and points from the
// forms back onto the surfaces and curves given.
//
// Results: every operation first empties its output. Intersection curves are new entities
// owned by the caller, their first surface the first argument and their second surface
// the second (also when only the second is a plane). Surface/curve points have end1 on the
// surface (the plane's (u, v) and the plane as entity for a plane) and end2 on the curve
// (its parameter in s[0]), sorted along the curve.
//
// Errors (Error, 0 on success): an error of a cache lookup ends the operation at once.
// The errors of the limit mappings (surfaces only, for Intersect_Surface: 2051 when limits
// leave the primary interval of a non-periodic surface, the intersection then running on
// the limits as mapped), of the intersectors, of the conversion and of the filters do not
// stop it: the operation goes on and returns the last one met, with whatever it made.
// Plane_Intersect_Plane gives 2088 when the line does not project into one of the planes.
//
// Threads: no state of its own; the cached forms are built and read under the locks of
// the cachers, so concurrent intersections with a common operand are safe as far as they are.
#ifndef RQ_SURFACES_SURFACEINTERSECTOR_H
#define RQ_SURFACES_SURFACEINTERSECTOR_H

#include "rq/base/Array.h"
#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/curves/RawIsectProjCurve.h"

namespace RQ
{

class Curve;
class IntersectionCurve;
class IsectProjPoint;
class Plane;
class Surface;
template<class T>
class EntityList;

class SurfaceIntersector
{
public:
  SurfaceIntersector() = delete;

  // The intersection curves of the two surfaces within their limits (null: the whole
  // surfaces), traced to the tolerance, appended to the emptied list. Unless both are
  // planes, a tolerance below the intersector's minimum
  // (BezierSurfaceIntersectBezierSurface::Minimum_Tolerance) is raised to it (2079 comes
  // back) and the curves carry the minimum as their tolerance. Two planes go to
  // Plane_Intersect_Plane; a plane and another surface to the B-spline layer's
  // surface/plane intersection (the plane's side first when it is the first argument);
  // any two others to its surface/surface intersection on their Bezier forms.
  static Error Intersect_Surface(Surface const* surface1, Surface const* surface2,
                                 IntervalVector2D const* limits1, IntervalVector2D const* limits2,
                                 double tolerance, EntityList<IntersectionCurve>* curves);
  // The points where the curve (over `range`, null: its limits) meets the surface (within
  // `limits`, null: its limits; not read for a plane), in the emptied array, sorted by the
  // curve parameter. A plane is met through its unparameterized form and each point's end1
  // is then moved to its foot on the plane. A point is given once: of two neighbours at
  // the same curve point (within Tolerance::SamePoint_, the curve there also halfway
  // between their parameters), as where a curve crosses a closed surface on its seam, the
  // one nearer the curve stays. No point beyond the range is given, though the pieces
  // holding its ends are searched whole: one at an end (within Tolerance::SamePoint_ of
  // the curve's point there) stays (CurveRangeFilter).
  static Error Intersect_Curve(Surface const* surface, Curve const* curve, IntervalVector2D const* limits,
                               Interval const* range, Array<IsectProjPoint>* points);
  // The line both planes share as one intersection curve (none, and 0, for parallel
  // planes): a B-spline line through a common point along the unit direction over
  // [-10 M, 10 M], with its exact parameter-space curves from the planes' normal
  // projections. The limits are not read. The projection's error as it is; 2088 when a
  // projection gives no curve; every curve made on the way is deleted on failure.
  static Error Plane_Intersect_Plane(Plane const* plane1, Plane const* plane2, IntervalVector2D const* limits1,
                                     IntervalVector2D const* limits2, double tolerance,
                                     EntityList<IntersectionCurve>* curves);
  // One IntersectionCurve per raw curve, in order (geometry A the first surface, curve A
  // its parameter-space curve, geometry B and curve B the second's, curve3D the model
  // curve), with the tolerance. The first error of IntersectionCurve::Create is returned
  // at once, the curves made before it left in the list (what Create does with that raw
  // curve's curves is Create's rule; the later raw curves are untouched).
  static Error Convert_IntersectionCurves(Array<RawIsectProjCurve> const* raw, double tolerance,
                                          EntityList<IntersectionCurve>* curves);
};

} // namespace RQ

#endif
