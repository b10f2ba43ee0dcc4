// The opening that the Bezier projection objects (ProjectionBezierSeg,
// ProjectionBezierPatch) share in their closest-point search: the box is tested before any
// geometry is evaluated, so that a box at the upper distance limit or beyond costs no
// attempt.
#ifndef RQ_SRC_SURFACES_PROJECTIONBOXFIRSTSEARCH_H
#define RQ_SRC_SURFACES_PROJECTIONBOXFIRSTSEARCH_H

#include "rq/base/Interval.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/ProjectionObjectStatistics.h"

namespace ProjectionBoxFirstSearch
{

// Resets the result, clears the outside flag and reads the limits into *bounds ([0,
// infinity) without a range). A box at hi or beyond sets the flag and gives false: nothing
// to search. Otherwise one attempt is counted and true returned.
inline bool Begin(RQ::IntervalVector3D const& box, ProjectionObjectStatistics* stats, RQ::Vector3D const& point,
                  RQ::Interval const* range, bool* outside, RQ::IsectProjPoint* result, RQ::Interval* bounds)
{
  result->Invalidate();
  *outside = false;
  *bounds = range ? *range : RQ::Interval(0.0, RQ::Tolerance::Infinity);
  if (box.Compute_CoordMinimumDistance(point) >= bounds->Max())
  {
    *outside = true;
    return false;
  }
  stats->numAttempts++;
  return true;
}

} // namespace ProjectionBoxFirstSearch

#endif
