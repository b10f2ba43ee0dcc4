// CurveRangeFilter: keeps to a parameter range of a curve the crossings that a search over
// whole Bezier pieces found. The intersectors select the pieces that hold the ends of the
// range asked and solve each piece whole, so a crossing on the part of a piece beyond the
// range comes back with the ones inside it; the public intersections drop it here.
//
// A crossing is kept when its parameter on the curve lies within the range, or when its
// point on the curve lies within Tolerance::SamePoint_ of the curve's point at the nearer
// end of the range (a crossing at an end, found a little beyond it, stays). On a periodic
// curve a parameter is first moved by whole periods to its copy at or above the range's
// start, and the point is then compared with both ends. Those records are not changed,
// and their order is kept.
//
// A solver's crossing is only as exact as its own convergence: its point can lie up to
// about SamePoint_ off the other entity and, along a curve that crosses at an angle,
// farther than that from the true crossing. Given a refiner (`refine`, Newton steps that
// bring a record onto both entities), a crossing beyond the range by the test above is
// judged again by its refined point. When that lies within the range or within SamePoint_
// of the curve's point at an end, the record becomes the refined crossing, its end on the
// curve placed in the range: at the end's parameter and point when it lies beyond it (the
// end is itself that crossing within SamePoint_). A separate crossing beyond the range,
// whose refined point lies farther than SamePoint_ from the end, is still dropped; so is a
// refined record where another record already holds the crossing at the end.
//
// Errors: none; a parameter that is not set, or an end that cannot be evaluated, keeps
// the record. A refiner that fails leaves the first test's verdict. Threads: reads the
// geometry only.
#ifndef RQ_CURVES_CURVERANGEFILTER_H
#define RQ_CURVES_CURVERANGEFILTER_H

#include <functional>

#include "rq/base/Array.h"

namespace RQ
{

class Curve;
class Interval;
class IsectProjPoint;
class Surface;

// Moves both ends of `record` onto the true crossing near it; false (the record then
// undefined) when it cannot.
using CrossingRefiner = std::function<bool(IsectProjPoint& record)>;

// Drops the records of `points` whose end on `curve` (end1 when `onEnd1`, else end2) lies
// beyond `range` as said above.
void Drop_CrossingsOutsideRange(Curve const* curve, Interval const& range, bool onEnd1,
                                Array<IsectProjPoint>& points, CrossingRefiner const& refine = CrossingRefiner());

// Newton steps from a record of `surface` (end1, at its (u, v)) and `curve` (end2) onto
// their crossing: both ends' parameters and points are replaced and the distance set. The
// parameters stay within the finite limits of each geometry that held them at the start.
// False where the steps do not settle within eight (a crossing nearly tangent, a singular
// point of the surface), an evaluation fails, the points settled on lie farther than
// Tolerance::SamePoint_ apart, or the crossing found lies farther than
// Tolerance::LargeSamePoint_ from the record's point on the curve.
bool Refine_CurveSurfaceCrossing(Surface const* surface, Curve const* curve, IsectProjPoint& record);

// The same for two curves (end1 on `curve1`, end2 on `curve2`), the steps taken towards
// their nearest approach (least squares); false also for curves parallel there.
bool Refine_CurveCurveCrossing(Curve const* curve1, Curve const* curve2, IsectProjPoint& record);

} // namespace RQ

#endif
