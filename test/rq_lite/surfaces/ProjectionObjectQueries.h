// One query put to a projection object outside any tree, for the tests of the object
// kinds: the code, the outside flag, the result and the statistics it counted.
#ifndef TEST_RQ_LITE_SURFACES_PROJECTIONOBJECTQUERIES_H
#define TEST_RQ_LITE_SURFACES_PROJECTIONOBJECTQUERIES_H

#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/ProjectionObject.h"

namespace RQTest
{

struct Query
{
  RQ::Error error;
  bool outside;
  RQ::IsectProjPoint result;
  ProjectionObjectStatistics stats;
};

// The closest point to `point` under the limits.
inline Query Ask(ProjectionObject const& object, RQ::Vector3D const& point, RQ::Interval const& range)
{
  Query q;
  q.outside = false;
  q.error = object.Compute_CoordMinimumDistance(&q.stats, point, &range, &q.outside, &q.result);
  return q;
}

// The first hit of the ray under the limits (the outside flag stays false).
inline Query Cast(ProjectionObject const& object, RQ::Vector3D const& origin, RQ::Vector3D const& direction,
                  RQ::Interval const& range)
{
  Query q;
  q.outside = false;
  q.error = object.Intersect_Ray(&q.stats, origin, direction, &range, &q.result);
  return q;
}

} // namespace RQTest

#endif
