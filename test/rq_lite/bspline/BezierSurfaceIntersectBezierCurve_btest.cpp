// Tests of surface/curve intersections by Bezier pieces: crossings in two patches, limits
// that keep one patch, disjoint boxes, and a surface not in Bezier form (2088 and its
// message).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BSplineCurveTestTools.h"
#include "BSplineSurfaceTestTools.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BezierSurfaceIntersectBezierCurve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

// The plane z = 0 over [0, 2] x [0, 2] as 2 x 2 bilinear patches.
Owned<RQ::BSplineSurface> FlatSquare()
{
  std::vector<double> points;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      points.insert(points.end(), {double(i), double(j), 0.0});
  return RQTest::BezierSurface(1, 1, {0, 1, 2}, {0, 1, 2}, points, 3, false);
}

// Down through (0.5, 0.5), across above the plane, and down through (1.5, 1.5).
Owned<RQ::BSplineCurve> Staple()
{
  return Owned<RQ::BSplineCurve>(RQTest::NewCurve(
    1, {0, 1, 2, 3}, {0.5, 0.5, -1, 0.5, 0.5, 1, 1.5, 1.5, 1, 1.5, 1.5, -1}, 3, false, true));
}

} // namespace

TEST(BezierSurfaceIntersectBezierCurve, CrossingsAndLimits)
{
  auto surface = FlatSquare();
  auto curve = Staple();
  IntervalVector2D const onePatch(Interval(0.2, 0.8), Interval(0.2, 0.8));
  Interval const lastPiece(2.5, 3);
  struct Case
  {
    IntervalVector2D const* surfaceLimits;
    Interval const* curveLimits;
    std::vector<Vector3D> points;
  } const cases[] = {
    {nullptr, nullptr, {Vector3D(0.5, 0.5, 0), Vector3D(1.5, 1.5, 0)}},
    {&onePatch, nullptr, {Vector3D(0.5, 0.5, 0)}},
    {nullptr, &lastPiece, {Vector3D(1.5, 1.5, 0)}},
    {&onePatch, &lastPiece, {}},
  };
  for (Case const& c : cases)
  {
    RQ::Array<RQ::IsectProjPoint> points;
    points.Append(RQ::IsectProjPoint());
    EXPECT_EQ(BezierSurfaceIntersectBezierCurve::BezSurface_Intersect_BezCurve(surface.get(), curve.get(),
                                                                               c.surfaceLimits, c.curveLimits, &points),
              RQ::Error::No_errors);
    ASSERT_EQ(points.Size(), static_cast<int>(c.points.size()));
    RQ::IsectProjPoint::Array_Sort(points, true);
    for (int k = 0; k < points.Size(); ++k)
    {
      RQTest::ExpectNear(points[k].end1.P, c.points[k], 1e-9);
      RQTest::ExpectNear(points[k].end2.P, c.points[k], 1e-9);
      EXPECT_NEAR(points[k].end1.s[0], c.points[k].X(), 1e-9);
      EXPECT_NEAR(points[k].end1.s[1], c.points[k].Y(), 1e-9);
      EXPECT_NEAR(points[k].end2.s[0], c.points[k].X() < 1 ? 0.5 : 2.5, 1e-9);
      EXPECT_EQ(points[k].end1.entity, surface.get());
      EXPECT_EQ(points[k].end2.entity, curve.get());
    }
  }
  // A curve far from the surface: nothing, and 0.
  Owned<RQ::BSplineCurve> far(RQTest::NewCurve(1, {0, 1}, {5, 5, -1, 5, 5, 1}, 3, false, true));
  RQ::Array<RQ::IsectProjPoint> points;
  EXPECT_EQ(BezierSurfaceIntersectBezierCurve::BezSurface_Intersect_BezCurve(surface.get(), far.get(), nullptr, nullptr,
                                                                             &points),
            RQ::Error::No_errors);
  EXPECT_TRUE(points.IsEmpty());
}

TEST(BezierSurfaceIntersectBezierCurve, SurfaceNotInBezierFormIsRefused)
{
  // The same plane in standard form.
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i)
      points.insert(points.end(), {2.0 * i, 2.0 * j, 0.0});
  auto surface = RQTest::StandardSurface(1, 1, {0, 0, 2, 2}, {0, 0, 2, 2}, points, 3, false);
  auto curve = Staple();
  RQ::Array<RQ::IsectProjPoint> found;
  found.Append(RQ::IsectProjPoint());
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(BezierSurfaceIntersectBezierCurve::BezSurface_Intersect_BezCurve(surface.get(), curve.get(), nullptr, nullptr,
                                                                             &found),
            RQ::Error::Invalid_entity);
  EXPECT_TRUE(found.IsEmpty());
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{
              "BezierSurfaceIntersectBezierCurve::BezSurface_Intersect_BezCurve:  B-Spline curve/surface not supported!\n"});
}

TEST(BezierSurfaceIntersectBezierCurve, CurveInTheSurfaceStopsAtTheSolverLimits)
{
  // The curve (t, t / 2, t^2 / 2) lies in the twist patch (u, v, u v): every box holds
  // solutions, so none is rejected and the search ends at its limits with their warnings,
  // keeping points that lie on both.
  auto surface = RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, RQTest::BilinearCorners(), 3, false);
  Owned<RQ::BSplineCurve> inside(RQTest::NewCurve(2, {0, 1}, {0, 0, 0, 0.5, 0.25, 0, 1, 0.5, 0.5}, 3, false, true));
  RQ::Array<RQ::IsectProjPoint> points;
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(BezierSurfaceIntersectBezierCurve::BezSurface_Intersect_BezCurve(surface.get(), inside.get(), nullptr,
                                                                             nullptr, &points),
            RQ::Error::No_errors);
  std::vector<std::string> const warnings = log.Texts("warning");
  EXPECT_FALSE(warnings.empty());
  for (std::string const& text : warnings)
    EXPECT_TRUE(text == "NonLinearSystem::Solve: MaxIntervals exceeded\n" ||
                text == "NonLinearSystem::Solve: NONLINEARSYSTEM_MAXPASSES exceeded\n")
      << text;
  EXPECT_TRUE(log.Texts("error").empty());
  EXPECT_FALSE(points.IsEmpty());
  for (int k = 0; k < points.Size(); ++k)
  {
    EXPECT_NEAR(points[k].distance, 0.0, 1e-9);
    EXPECT_NEAR(points[k].end1.s[0], points[k].end2.s[0], 1e-6);
    EXPECT_NEAR(points[k].end1.s[1], 0.5 * points[k].end2.s[0], 1e-6);
  }
}
