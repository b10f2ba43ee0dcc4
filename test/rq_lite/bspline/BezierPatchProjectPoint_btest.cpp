// Tests of the nearest points of a patch to a point below a bound: a point above a curved
// patch, a bound that prunes and one that does not filter a first-pass solution.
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
    // The minimising search logs its box-order message when a dropped box leaves the two
    // boxes on top out of key order; the records are not affected.
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(BezierPatchProjectPoint::Compute_CoordLocalExtremeDistances(c.surface->bsplineData.Inquire_Interval(0, 0),
                                                                         c.point, c.bound, &points),
              c.found);
    if (!c.found)
    {
      EXPECT_TRUE(points.IsEmpty());
      continue;
    }
    ASSERT_FALSE(points.IsEmpty());
    RQ::IsectProjPoint const& nearest = points[points.Size() - 1];
    EXPECT_NEAR(nearest.distance, c.distance, 1e-9);
    EXPECT_NEAR(nearest.end1.s[0], c.u, 1e-9);
    EXPECT_NEAR(nearest.end1.s[1], c.v, 1e-9);
    EXPECT_EQ(nearest.end1.entity, c.surface);
    RQTest::ExpectNear(nearest.end2.P, c.point, 0.0);
  }
}
