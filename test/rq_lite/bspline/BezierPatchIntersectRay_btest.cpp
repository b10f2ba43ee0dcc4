// Tests of ray/patch hits: the nearer of two folds, the half-open range of the ray
// parameter, a direction of any length, a ray that misses, and rays past a sphere's pole.
#include <gtest/gtest.h>

#include <cmath>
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

TEST(BezierPatchIntersectRay, ARayPassingASpherePoleFindsTheNearCrossing)
{
  // An octant of the unit sphere as a rational biquadratic patch whose side v = 1 is the
  // pole (0, 0, 1). Rays from above, through the pole or 3e-6 beside it (origin shifted in
  // x and y), at theta below the tangent plane there and heading psi round the axis:
  // along the pole every box keeps its bounds of the u partial from the whole patch (that
  // partial vanishes at the pole), the solve ran out of passes and gave the far crossing
  // (or none). Each comes back at the closed form's near crossing, 1.5 along the ray.
  double const s = std::sqrt(0.5);
  double const arc[3][3] = {{1, 0, 1}, {1, 1, s}, {0, 1, 1}};  // a quarter circle: x, y, weight
  std::vector<double> points;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
    {
      double const w = arc[i][2] * arc[j][2];
      points.insert(points.end(), {w * arc[i][0] * arc[j][0], w * arc[i][1] * arc[j][0], w * arc[j][1], w});
    }
  auto surface = RQTest::BezierSurface(2, 2, {0, 1}, {0, 1}, points, 4, true);
  RQ::BSplineInterval const* patch = surface->bsplineData.Inquire_Interval(0, 0);
  struct Case
  {
    double theta, psi, off;  // degrees, degrees, the origin's shift
  } const cases[] = {{5, 55, 3e-6},  {5, 15, 3e-6},  {10, 75, 3e-6}, {20, 45, 3e-6},
                     {25, 35, 0},    {30, 5, 0},     {40, 15, 3e-6}, {70, 45, 3e-6}};
  Interval const limits(0, 100);
  for (Case const& c : cases)
  {
    double const t = c.theta * M_PI / 180, p = c.psi * M_PI / 180;
    Vector3D const d(std::cos(t) * std::cos(p), std::cos(t) * std::sin(p), -std::sin(t));
    Vector3D const origin(-1.5 * d.X() + c.off, -1.5 * d.Y() + c.off, 1.0 - 1.5 * d.Z());
    // The ray's near crossing with the sphere.
    double const b = origin.DotProduct(d), near = -b - std::sqrt(b * b - (origin.SquaredMagnitude() - 1.0));
    RQ::IsectProjPoint hit;
    bool const found = BezierPatchIntersectRay::Intersect(patch, origin, d, &limits, nullptr, nullptr, &hit);
    EXPECT_TRUE(found) << c.theta << " " << c.psi << " " << c.off;
    if (!found)
      continue;
    EXPECT_NEAR(hit.end2.s[0], near, 1e-7) << c.theta << " " << c.psi << " " << c.off;
    EXPECT_LE(hit.distance, 1e-6) << c.theta << " " << c.psi << " " << c.off;
  }
}
