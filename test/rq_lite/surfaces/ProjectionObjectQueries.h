// One query put to a projection object outside any tree, for the tests of the object
// kinds: the code, the outside flag, the result and the statistics it counted; and the
// check of the distance limits shared by the mesh and compressed-mesh object kinds.
#ifndef TEST_RQ_LITE_SURFACES_PROJECTIONOBJECTQUERIES_H
#define TEST_RQ_LITE_SURFACES_PROJECTIONOBJECTQUERIES_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// An object, the entity it answers with, a query point 1 away from it, and whether a ray
// straight down through the query point hits the object.
struct LimitTarget
{
  ProjectionObject const* object;
  RQ::Entity const* entity;
  RQ::Vector3D query;
  bool hit;
};

// A range put to every target: whether the point is found and the outside flag.
struct LimitCase
{
  RQ::Interval range;
  bool found;
  bool outside;
};

// Every range against every target: one attempt counted whatever the limits; a found
// point is on the target's entity, 1 away, with the query as its second end; a dropped
// one leaves the distance -1. Then the ray down from the query under (0, 10) hits exactly
// the targets that say so, counting an attempt only then.
inline void Expect_DistanceLimits(std::vector<LimitTarget> const& targets, std::vector<LimitCase> const& limits)
{
  RQ::Vector3D const down(0.0, 0.0, -1.0);
  for (size_t i = 0; i < targets.size(); i++)
  {
    LimitTarget const& t = targets[i];
    SCOPED_TRACE(std::to_string(i) + " " +
                 ProjectionObject::ClassID_Inquire_Description(t.object->Inquire_ProjectionClassID()));
    for (LimitCase const& l : limits)
    {
      SCOPED_TRACE(l.range.Max());
      Query const q = Ask(*t.object, t.query, l.range);
      EXPECT_EQ(q.error, RQ::Error::No_errors);
      EXPECT_EQ(q.stats.numAttempts, 1u);
      EXPECT_EQ(q.outside, l.outside);
      ASSERT_EQ(q.result.Valid(), l.found);
      if (l.found)
      {
        EXPECT_EQ(q.result.end1.entity, t.entity);
        EXPECT_EQ(q.result.distance, 1.0);
        EXPECT_NEAR(q.result.end2.P.Distance(t.query), 0.0, 1e-9);
      }
      else
        EXPECT_EQ(q.result.distance, -1.0);
    }
    Query const ray = Cast(*t.object, t.query, down, RQ::Interval(0.0, 10.0));
    EXPECT_EQ(ray.error, RQ::Error::No_errors);
    EXPECT_EQ(ray.result.Valid(), t.hit);
    EXPECT_EQ(ray.stats.numAttempts, t.hit ? 1u : 0u);
  }
}

} // namespace RQTest

#endif
