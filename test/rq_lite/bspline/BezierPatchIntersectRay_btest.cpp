// Tests of ray/patch hits: the nearer of two folds, the half-open range of the ray
// parameter, a direction of any length, and a ray that misses.
#include <gtest/gtest.h>

#include <vector>

#include "BSplineSurfaceTestTools.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierPatch.h"
#include "rq/bspline/BezierPatchIntersectRay.h"
#include "rq/curves/IsectProjPoint.h"

using RQ::Interval;
using RQ::Vector2D;
using RQ::Vector3D;

TEST(BezierPatchIntersectRay, NearerOfTwoFolds)
{
  // A cubic "C" in the xz-plane, x(u) = 6 u (1 - u), swept along y: a ray along z at x = 1
  // passes through it twice.
  auto surface = RQTest::BezierSurface(3, 1, {0, 1}, {0, 1},
                                       {0, 0, 0, 2, 0, 1, 2, 0, 2, 0, 0, 3, 0, 1, 0, 2, 1, 1, 2, 1, 2, 0, 1, 3}, 3,
                                       false);
  RQ::BSplineInterval const* patch = surface->bsplineData.Inquire_Interval(0, 0);
  double const u = (1.0 - std::sqrt(1.0 / 3.0)) / 2.0; // the lower fold, x(u) = 1
  Vector3D expected;
  BezierPatch::Evaluate(patch, Vector2D(u, 0.5), expected);
  Interval const limits(0, 100);
  RQ::IsectProjPoint hit;
  ASSERT_TRUE(
    BezierPatchIntersectRay::Intersect(patch, Vector3D(1, 0.5, -5), Vector3D(0, 0, 3), &limits, nullptr, nullptr, &hit));
  RQTest::ExpectNear(hit.end1.P, expected, 1e-9);
  EXPECT_NEAR(hit.end1.s[0], u, 1e-9);
  EXPECT_NEAR(hit.end1.s[1], 0.5, 1e-9);
  EXPECT_EQ(hit.end1.entity, surface.get());
  // The ray parameter is a length along the ray whatever the direction's length.
  EXPECT_NEAR(hit.end2.s[0], expected.Z() + 5.0, 1e-9);
  RQTest::ExpectNear(hit.end2.P, Vector3D(1, 0.5, expected.Z()), 1e-9);
  EXPECT_EQ(hit.end2.entity, nullptr);
  EXPECT_NEAR(hit.distance, 0.0, 1e-9);
  // Limits beyond the lower fold give the upper one.
  Interval const beyond(expected.Z() + 5.5, 100);
  ASSERT_TRUE(BezierPatchIntersectRay::Intersect(patch, Vector3D(1, 0.5, -5), Vector3D(0, 0, 1), &beyond, nullptr,
                                                 nullptr, &hit));
  EXPECT_NEAR(hit.end1.s[0], 1.0 - u, 1e-9);
}

TEST(BezierPatchIntersectRay, HitAtTheUpperLimitIsExcludedAndAtTheLowerIncluded)
{
  auto surface = RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 3, false);
  RQ::BSplineInterval const* patch = surface->bsplineData.Inquire_Interval(0, 0);
  Vector3D const origin(0.25, 0.5, -1), direction(0, 0, 1);
  struct Case
  {
    Interval limits;
    bool hit;
  } const cases[] = {{Interval(0, 1), false}, {Interval(1, 2), true}, {Interval(0, 2), true}, {Interval(2, 3), false}};
  for (Case const& c : cases)
  {
    RQ::IsectProjPoint hit;
    EXPECT_EQ(BezierPatchIntersectRay::Intersect(patch, origin, direction, &c.limits, nullptr, nullptr, &hit), c.hit)
      << c.limits.Min() << " " << c.limits.Max();
    if (c.hit)
      EXPECT_EQ(hit.end2.s[0], 1.0);
    else
      EXPECT_FALSE(hit.Valid());
  }
  // A ray that misses the patch leaves the record as it was.
  RQ::IsectProjPoint hit;
  Interval const limits(-10, 10);
  EXPECT_FALSE(BezierPatchIntersectRay::Intersect(patch, Vector3D(3, 3, -1), direction, &limits, nullptr, nullptr, &hit));
  EXPECT_FALSE(hit.Valid());
}
