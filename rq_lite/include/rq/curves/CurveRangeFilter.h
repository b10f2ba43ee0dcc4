// CurveRangeFilter: keeps to a parameter range of a curve the crossings that a search over
// whole Bezier pieces found. The intersectors select the pieces that hold the ends of the
// range asked and solve each piece whole, so a crossing on the part of a piece beyond the
// range comes back with the ones inside it; the public intersections drop it here.
//
// A crossing is kept when its parameter on the curve lies within the range, or when its
// point on the curve lies within Tolerance::SamePoint_ of the curve's point at the nearer
// end of the range (a crossing at an end, found a little beyond it, stays). On a periodic
// curve a parameter is first moved by whole periods to its copy at or above the range's
// start, and the point is then compared with both ends. The records kept are not changed,
// and their order is kept.
//
// Errors: none; a parameter that is not set, or an end that cannot be evaluated, keeps
// the record. Threads: reads the curve only.
#ifndef RQ_CURVES_CURVERANGEFILTER_H
#define RQ_CURVES_CURVERANGEFILTER_H

#include "rq/base/Array.h"

namespace RQ
{

class Curve;
class Interval;
class IsectProjPoint;

// Drops the records of `points` whose end on `curve` (end1 when `onEnd1`, else end2) lies
// beyond `range` as said above.
void Drop_CrossingsOutsideRange(Curve const* curve, Interval const& range, bool onEnd1,
                                Array<IsectProjPoint>& points);

} // namespace RQ

#endif
