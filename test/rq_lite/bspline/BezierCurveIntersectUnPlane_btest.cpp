// Tests of curve/plane crossings by Bezier pieces: crossings of a circle through its
// cached form, a curve lying in the plane (zero functions kept within their buffers), a
// tolerance of 0 that does not widen boxes, and limits.
#include <gtest/gtest.h>

#include <vector>

#include "BSplineCurveTestTools.h"
#include "rq/base/Interval.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BezierCurveIntersectUnPlane.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Interval;
using RQ::UnparameterizedPlane;
using RQ::Vector3D;
using RQTest::Owned;

TEST(BezierCurveIntersectUnPlane, CircleCrossesAPlaneTwice)
{
  Owned<RQ::BSplineCurve> circle(RQTest::NewCircle());
  UnparameterizedPlane const plane(Vector3D(1, 0, 0), 0.5);
  RQ::Array<RQ::IsectProjPoint> points;
  EXPECT_EQ(BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(&plane, circle.get(), nullptr, &points),
            RQ::Error::No_errors);
  ASSERT_EQ(points.Size(), 2);
  RQ::IsectProjPoint::Array_Sort(points, true);
  double const y = std::sqrt(0.75);
  double const expected[2] = {y, -y};
  for (int k = 0; k < 2; ++k)
  {
    EXPECT_NEAR(points[k].end2.P.X(), 0.5, 1e-9);
    EXPECT_NEAR(points[k].end2.P.Y(), expected[k], 1e-9);
    EXPECT_EQ(points[k].end2.entity, circle.get());
    EXPECT_EQ(points[k].end1.entity, nullptr);
    EXPECT_EQ(points[k].end1.s[0], RQ::IsectProjPointEnd::UNSET);
    EXPECT_NEAR(points[k].end1.P.X(), 0.5, 1e-15);
    EXPECT_NEAR(points[k].distance, 0.0, 1e-9);
  }
  // Limits inside the first quarter arc select that piece only: no crossing there.
  Interval const firstQuarter(0.05, 0.2);
  EXPECT_EQ(BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(&plane, circle.get(), &firstQuarter, &points),
            RQ::Error::No_errors);
  ASSERT_EQ(points.Size(), 1);
  EXPECT_NEAR(points[0].end2.P.Y(), y, 1e-9);
  RQ::BSplineCurveCacher::Flush_CachedBSpline(circle.get());
}

TEST(BezierCurveIntersectUnPlane, CurveInThePlaneStaysWithinItsBuffers)
{
  // A cubic in the plane z = 0: every coefficient of the plane function is zero.
  Owned<RQ::BSplineCurve> curve(
    RQTest::NewCurve(3, {0, 1, 2}, {0, 0, 0, 1, 1, 0, 2, -1, 0, 3, 0, 0, 4, 1, 0, 5, -1, 0, 6, 0, 0}, 3, false, true));
  UnparameterizedPlane const plane(Vector3D(0, 0, 1), 0.0);
  RQ::Array<RQ::IsectProjPoint> points;
  RQTest::RecordingErrorHandler log; // the root finder may warn of a missed root
  EXPECT_EQ(BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(&plane, curve.get(), nullptr, 0.0, &points),
            RQ::Error::No_errors);
  EXPECT_LE(points.Size(), 2 * 3);
  for (int k = 0; k < points.Size(); ++k)
    EXPECT_NEAR(points[k].distance, 0.0, 1e-15);
}

TEST(BezierCurveIntersectUnPlane, ToleranceZeroDoesNotWidenBoxes)
{
  // A segment whose end lies just off the plane z = 0: its box misses the plane unless it
  // is widened.
  Owned<RQ::BSplineCurve> segment(RQTest::NewCurve(1, {0, 1}, {0, 0, 1e-7, 1, 0, 1}, 3, false, true));
  UnparameterizedPlane const plane(Vector3D(0, 0, 1), 0.0);
  RQ::Array<RQ::IsectProjPoint> points;
  EXPECT_EQ(BezierCurveIntersectUnPlane::SPIntersect(segment->bsplineData.Inquire_Interval(0), &plane, 0.0, &points),
            false);
  BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(&plane, segment.get(), nullptr, 0.0, &points);
  EXPECT_TRUE(points.IsEmpty());
  // A crossing exactly at the end is found with tolerance 0 (touching boxes meet).
  Owned<RQ::BSplineCurve> touching(RQTest::NewCurve(1, {0, 1}, {0, 0, -1, 1, 0, 0}, 3, false, true));
  BezierCurveIntersectUnPlane::UnPlane_Intersect_BezCurve(&plane, touching.get(), nullptr, 0.0, &points);
  ASSERT_EQ(points.Size(), 1);
  EXPECT_NEAR(points[0].end2.s[0], 1.0, 1e-9);
}
