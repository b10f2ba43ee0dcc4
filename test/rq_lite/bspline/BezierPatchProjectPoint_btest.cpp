// Tests of the nearest points of a patch to a point below a bound: a point above a curved
// patch, a bound that prunes and one that does not filter a first-pass solution, and a
// point above a valley with a local nearest point on each side.
#include <gtest/gtest.h>

#include <cmath>

#include "BSplineSurfaceTestTools.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierPatchProjectPoint.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Vector3D;

TEST(BezierPatchProjectPoint, NearestPointsBelowABound)
{
  // S(u, v) = (u, v, u v) and the point 0.2 above its middle along the normal.
  auto twist = RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, RQTest::BilinearCorners(), 3, false);
  auto flat = RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 3, false);
  double const h = 0.2 / std::sqrt(1.5);
  Vector3D const above(0.5 - 0.5 * h, 0.5 - 0.5 * h, 0.25 + h);
  struct Case
  {
    char const* name;
    RQ::BSplineSurface const* surface;
    Vector3D point;
    double bound;
    bool found;
    double distance;
    double u, v;
  } const cases[] = {
    {"above the twist", twist.get(), above, 10.0, true, 0.2, 0.5, 0.5},
    // The twist's box lies 2 from the point: a bound of 1 prunes it before any solution.
    {"pruned", twist.get(), Vector3D(0.5, 0.5, 3), 1.0, false, 0.0, 0.0, 0.0},
    // A flat patch is solved in the first pass, so the bound does not filter the record.
    {"first pass", flat.get(), Vector3D(0.25, 0.75, 5), 1.0, true, 5.0, 0.25, 0.75},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Array<RQ::IsectProjPoint> points;
    // The minimising search keeps its boxes in order by itself: nothing is logged.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(BezierPatchProjectPoint::Compute_CoordLocalExtremeDistances(c.surface->bsplineData.Inquire_Interval(0, 0),
                                                                         c.point, c.bound, &points),
              c.found);
    EXPECT_TRUE(log.Messages().empty());
    if (!c.found)
    {
      EXPECT_TRUE(points.IsEmpty());
      continue;
    }
    ASSERT_FALSE(points.IsEmpty());
    RQ::IsectProjPoint const* nearestRecord = &points[0];
    for (int k = 1; k < points.Size(); ++k)
      if (points[k].distance < nearestRecord->distance)
        nearestRecord = &points[k];
    RQ::IsectProjPoint const& nearest = *nearestRecord;
    EXPECT_NEAR(nearest.distance, c.distance, 1e-9);
    EXPECT_NEAR(nearest.end1.s[0], c.u, 1e-9);
    EXPECT_NEAR(nearest.end1.s[1], c.v, 1e-9);
    EXPECT_EQ(nearest.end1.entity, c.surface);
    RQTest::ExpectNear(nearest.end2.P, c.point, 0.0);
  }
}

TEST(BezierPatchProjectPoint, NearestOfTwoLocalMinimaAcrossAValley)
{
  // z = (1 - 2u)^2, straight along v: from a point high enough above the valley floor there
  // is a local nearest point on each slope, the deeper one on the side of the point's
  // offset from the axis u = 0.5. The reference is a dense sampling of the valley profile.
  auto valley = RQTest::BezierSurface(2, 1, {0, 1}, {0, 1},
                                      {0, 0, 1, 0.5, 0, -1, 1, 0, 1, 0, 1, 1, 0.5, 1, -1, 1, 1, 1}, 3, false);
  struct Case
  {
    double offset, height;
  } const cases[] = {{-0.02, 0.5}, {0.01, 0.5}, {0.002, 0.3}, {0.05, 0.3}, {-0.05, 0.7}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", height " << c.height);
    Vector3D const point(0.5 + c.offset, 0.5, c.height);
    double sampled = 1e300, sampledU = 0.0;
    int const samples = 200000;
    for (int k = 0; k <= samples; ++k)
    {
      double const u = static_cast<double>(k) / samples, z = (1 - 2 * u) * (1 - 2 * u);
      double const d = std::hypot(u - point.X(), z - point.Z());
      if (d < sampled)
      {
        sampled = d;
        sampledU = u;
      }
    }
    RQ::Array<RQ::IsectProjPoint> points;
    RQTest::RecordingErrorHandler log;
    EXPECT_TRUE(BezierPatchProjectPoint::Compute_CoordLocalExtremeDistances(valley->bsplineData.Inquire_Interval(0, 0),
                                                                           point, 10.0, &points));
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_FALSE(points.IsEmpty());
    int nearest = 0;
    for (int k = 1; k < points.Size(); ++k)
      if (points[k].distance < points[nearest].distance)
        nearest = k;
    EXPECT_NEAR(points[nearest].distance, sampled, 1e-8);
    EXPECT_NEAR(points[nearest].end1.s[0], sampledU, 1e-4);
    EXPECT_NEAR(points[nearest].end1.s[1], 0.5, 1e-9);
  }
}
