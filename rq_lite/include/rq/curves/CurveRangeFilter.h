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
// A crossing is only as exact as SamePoint_ across the two entities, so along a curve that
// crosses at an angle it can lie farther than that from the end it is at. Given the
// distance from a point to the other entity near a record (`otherDistance`, first order
// about the record's point on it), a crossing beyond an end whose point lies within ten
// SamePoint_ of the curve's point there (the error along a curve crossing at a sine of
// 0.1) is kept too, unchanged, when that end point lies within SamePoint_ of the other
// entity: the curve's end is itself a crossing.
//
// Errors: none; a parameter that is not set, or an end that cannot be evaluated, keeps
// the record. Threads: reads the curve only.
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
class Vector3D;

// The distance from `point` to the other entity of `record`, to first order about the
// record's point on it; false when it cannot be told (a singular point of a surface, say).
using CrossingOtherDistance = std::function<bool(IsectProjPoint const& record, Vector3D const& point, double* distance)>;

// Drops the records of `points` whose end on `curve` (end1 when `onEnd1`, else end2) lies
// beyond `range` as said above; with `otherDistance` the ends near a crossing are judged
// by it too.
void Drop_CrossingsOutsideRange(Curve const* curve, Interval const& range, bool onEnd1,
                                Array<IsectProjPoint>& points,
                                CrossingOtherDistance const& otherDistance = CrossingOtherDistance());

// The distance of `point` from the tangent line of `curve` at parameter t, or from the
// tangent plane of `surface` at (u, v): the first-order distances for the filter above.
bool Distance_FromTangentLine(Curve const* curve, double t, Vector3D const& point, double* distance);
bool Distance_FromTangentPlane(Surface const* surface, double u, double v, Vector3D const& point, double* distance);

} // namespace RQ

#endif
