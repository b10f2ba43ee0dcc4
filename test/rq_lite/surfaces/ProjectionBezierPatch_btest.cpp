// Tests of the Bezier patch objects: the box test and the local search of a patch under
// distance limits, ray casts through a folded patch under ray limits, and patches of an
// approximated surface's form, whose answers and limits are taken on the surface itself.
#include "rq/surfaces/ProjectionBezierPatch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rq/bspline/BSplineInterval.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/ProjectionSurfaceBezierPatch.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/surfaces/ProjectionTestSurfaces.h"
#include "rq_lite/surfaces/StandInSurface.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector3D;

using OwnedSurface = RQTest::Owned<RQ::BSplineSurface>;

struct Query
{
  Error error;
  bool outside;
  IsectProjPoint result;
  ProjectionObjectStatistics stats;
};

Query Ask(ProjectionObject const& object, Vector3D const& point, Interval const& range)
{
  Query q;
  q.outside = false;
  q.error = object.Compute_CoordMinimumDistance(&q.stats, point, &range, &q.outside, &q.result);
  return q;
}

Query Cast(ProjectionObject const& object, Vector3D const& origin, Vector3D const& direction, Interval const& range)
{
  Query q;
  q.outside = false;
  q.error = object.Intersect_Ray(&q.stats, origin, direction, &range, &q.result);
  return q;
}

TEST(ProjectionBezierPatch, LocalSearchUnderDistanceLimits)
{
  OwnedSurface dome(RQTest::NewDome());
  ProjectionBezierPatch patch(nullptr, dome->bsplineData.Inquire_Interval(0, 0), nullptr, nullptr);
  EXPECT_EQ(patch.Inquire_ProjectionClassID(), 19);
  EXPECT_EQ(patch.Inquire_ObjectBox().Z(), Interval(0, 1));
  EXPECT_EQ(patch.Inquire_PatchSurface(), dome.get());

  // Above the top: the middle of the patch, 1.75 away, while the box is 1 away.
  Vector3D const above(0.5, 0.5, 2.0);
  Query const free = Ask(patch, above, Interval(0.0, 100.0));
  ASSERT_EQ(free.error, Error::No_errors);
  EXPECT_FALSE(free.outside);
  EXPECT_EQ(free.result.end1.entity, dome.get());
  EXPECT_NEAR(free.result.end1.s[0], 0.5, 1e-9);
  EXPECT_NEAR(free.result.end1.s[1], 0.5, 1e-9);
  EXPECT_NEAR(free.result.distance, 1.75, 1e-12);
  EXPECT_EQ(free.result.end2.P.Distance(above), 0.0);
  EXPECT_EQ(free.stats.numAttempts, 1u);
  double const d = free.result.distance;

  struct Case
  {
    char const* name;
    Interval range;
    bool found, outside;
    unsigned attempts;
  };
  for (Case const& c : {Case{"distance exactly hi: rejected", Interval(0.0, d), false, true, 1},
                        Case{"distance exactly lo: kept", Interval(d, 100.0), true, false, 1},
                        Case{"below lo: kept, outside", Interval(2.0, 100.0), true, true, 1},
                        Case{"box exactly at hi: no attempt", Interval(0.0, 1.0), false, true, 0},
                        Case{"hi = 0: no attempt", Interval(0.0, 0.0), false, true, 0}})
  {
    SCOPED_TRACE(c.name);
    Query const q = Ask(patch, above, c.range);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.outside, c.outside);
    EXPECT_EQ(q.result.end1.entity != nullptr, c.found);
    EXPECT_EQ(q.result.distance, c.found ? d : -1.0);
    EXPECT_EQ(q.stats.numAttempts, c.attempts);
  }

  // Beside the patch the nearest point is on its border, no stationary point of the
  // patch: the patch reports nothing (its border segments answer in a tree).
  Query const beside = Ask(patch, Vector3D(2.0, 0.5, 0.0), Interval(0.0, 100.0));
  EXPECT_EQ(beside.error, Error::No_errors);
  EXPECT_TRUE(beside.outside);
  EXPECT_EQ(beside.result.end1.entity, nullptr);
  EXPECT_EQ(beside.stats.numAttempts, 1u);
}

TEST(ProjectionBezierPatch, RaysHitTheNearestFoldWithinLimits)
{
  OwnedSurface arch(RQTest::NewArch());
  ProjectionBezierPatch patch(nullptr, arch->bsplineData.Inquire_Interval(0, 0), nullptr, nullptr);
  // Along x at height 1/2 the arch is met at u = (1 -+ sqrt(1/2)) / 2, x = 2u, t = x + 1.
  Vector3D const origin(-1.0, 0.5, 0.5), along(1.0, 0.0, 0.0);
  double const near = 2.0 - std::sqrt(0.5), far = 2.0 + std::sqrt(0.5);
  Query const free = Cast(patch, origin, along, Interval(0.0, 10.0));
  ASSERT_EQ(free.error, Error::No_errors);
  ASSERT_EQ(free.result.end1.entity, arch.get());
  EXPECT_NEAR(free.result.end2.s[0], near, 1e-9);
  EXPECT_NEAR(free.result.end1.s[0], (1.0 - std::sqrt(0.5)) / 2.0, 1e-9);
  EXPECT_NEAR(free.result.end1.s[1], 0.5, 1e-9);
  EXPECT_NEAR(free.result.end1.P.Distance(Vector3D(near - 1.0, 0.5, 0.5)), 0.0, 1e-9);
  EXPECT_EQ(free.stats.numAttempts, 1u);
  double const t = free.result.end2.s[0];

  struct Case
  {
    char const* name;
    Interval range;
    double hit; // 0: none
    unsigned attempts;
  };
  for (Case const& c : {Case{"past the near fold", Interval(1.5, 10.0), far, 1},
                        Case{"hit exactly at hi: excluded", Interval(0.0, t), 0.0, 1},
                        Case{"hit exactly at lo: included", Interval(t, 10.0), near, 1},
                        Case{"box entered exactly at hi: no attempt", Interval(0.0, 1.0), 0.0, 0},
                        Case{"box left before lo: no attempt", Interval(3.5, 10.0), 0.0, 0}})
  {
    SCOPED_TRACE(c.name);
    Query const q = Cast(patch, origin, along, c.range);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.result.end1.entity != nullptr, c.hit > 0.0);
    if (c.hit > 0.0)
    {
      EXPECT_NEAR(q.result.end2.s[0], c.hit, 1e-9);
    }
    else
    {
      EXPECT_EQ(q.result.distance, -1.0);
    }
    EXPECT_EQ(q.stats.numAttempts, c.attempts);
  }

  // A ray that misses the box costs nothing.
  Query const miss = Cast(patch, Vector3D(-1.0, 3.0, 0.5), along, Interval(0.0, 10.0));
  EXPECT_EQ(miss.result.end1.entity, nullptr);
  EXPECT_EQ(miss.stats.numAttempts, 0u);
}

TEST(ProjectionSurfaceBezierPatch, ApproximatedFormsAnswerOnTheSurface)
{
  // The form is the flat unit square; the surface lies 0.01 above it and reports an error
  // of 0.02, so the box grows by 0.02 and distances are taken on the surface.
  auto surface = RQTest::StandInSurface::Make(
    RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 3, false).release(),
    Vector3D(0, 0, 0.01), 0.02);
  OwnedSurface form(RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 3, false));
  RQ::BSplineInterval const* piece = form->bsplineData.Inquire_Interval(0, 0);
  ProjectionSurfaceBezierPatch patch(nullptr, piece, surface.get(), false, 0.02, nullptr, nullptr);
  EXPECT_EQ(patch.Inquire_ProjectionClassID(), 28);
  EXPECT_EQ(patch.Inquire_ObjectBox().X(), Interval(-0.02, 1.02));
  EXPECT_EQ(patch.Inquire_ObjectBox().Z(), Interval(-0.02, 0.02));

  Vector3D const above(0.5, 0.25, 1.0);
  struct Case
  {
    char const* name;
    Interval range;
    bool found, outside;
  };
  // On the form the distance would be 1; on the surface it is 0.99.
  for (Case const& c : {Case{"kept below a limit the form would miss", Interval(0.0, 0.995), true, false},
                        Case{"rejected above the surface's distance", Interval(0.0, 0.98), false, true},
                        Case{"below lo on the surface", Interval(0.995, 5.0), true, true},
                        Case{"hi = 0: searched, then rejected", Interval(0.0, 0.0), false, true}})
  {
    SCOPED_TRACE(c.name);
    Query const q = Ask(patch, above, c.range);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.outside, c.outside);
    ASSERT_EQ(q.result.end1.entity != nullptr, c.found);
    EXPECT_EQ(q.stats.numAttempts, 1u);
    if (c.found)
    {
      EXPECT_EQ(q.result.end1.entity, surface.get());
      EXPECT_NEAR(q.result.distance, 0.99, 1e-12);
      EXPECT_NEAR(q.result.end1.P.Distance(Vector3D(0.5, 0.25, 0.01)), 0.0, 1e-12);
    }
  }

  // A ray down through the form: the hit is moved onto the surface.
  Query const hit = Cast(patch, above, Vector3D(0, 0, -1), Interval(0.0, 10.0));
  ASSERT_EQ(hit.result.end1.entity, surface.get());
  EXPECT_NEAR(hit.result.end1.P.Distance(Vector3D(0.5, 0.25, 0.01)), 0.0, 1e-9);
  EXPECT_NEAR(hit.result.end2.s[0], 1.0, 1e-9);

  // An exact form keeps the caller's limits and its box test.
  ProjectionSurfaceBezierPatch exact(nullptr, piece, surface.get(), false, 0.0, nullptr, nullptr);
  Query const q = Ask(exact, above, Interval(0.0, 0.5));
  EXPECT_TRUE(q.outside);
  EXPECT_EQ(q.stats.numAttempts, 0u);
}

} // namespace
