// Tests of surface/curve intersections by Bezier pieces: crossings in two patches, limits
// that keep one patch, disjoint boxes, a surface not in Bezier form (2088 and its
// message), a curve in the surface, and curves running alongside it.
#include <gtest/gtest.h>

#include <cmath>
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

// The point p turned by one radian about the axis (1, 2, 3), so that no coordinate
// follows the normal of the bowl below.
Vector3D Turned(Vector3D const& p)
{
  Vector3D axis(1, 2, 3);
  axis.Normalize();
  double const c = std::cos(1.0), s = std::sin(1.0);
  Vector3D const across = axis.CrossProduct(p);
  double const along = axis.DotProduct(p) * (1.0 - c);
  return Vector3D(c * p.X() + s * across.X() + along * axis.X(), c * p.Y() + s * across.Y() + along * axis.Y(),
                  c * p.Z() + s * across.Z() + along * axis.Z());
}

// The points, each turned, as a list of coordinates.
std::vector<double> TurnedPoints(std::vector<Vector3D> const& points)
{
  std::vector<double> out;
  for (Vector3D const& p : points)
  {
    Vector3D const q = Turned(p);
    out.insert(out.end(), {q.X(), q.Y(), q.Z()});
  }
  return out;
}

// The bowl z = (x^2 + y^2) / 2 over [0, 1] x [0, 1], one biquadratic patch, turned.
Owned<RQ::BSplineSurface> Bowl()
{
  double const a[3] = {0.0, 0.0, 1.0}; // x^2 on [0, 1] in Bernstein form
  std::vector<Vector3D> points;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      points.push_back(Vector3D(0.5 * i, 0.5 * j, 0.5 * (a[i] + a[j])));
  return RQTest::BezierSurface(2, 2, {0, 1}, {0, 1}, TurnedPoints(points), 3, false);
}

// The NONLINEARSYSTEM_MAXPASSES warnings among the logged texts.
int PassLimitWarnings(RQTest::RecordingErrorHandler const& log)
{
  int count = 0;
  for (std::string const& text : log.Texts("warning"))
    if (text == "NonLinearSystem::Solve: NONLINEARSYSTEM_MAXPASSES exceeded\n")
      ++count;
  return count;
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

TEST(BezierSurfaceIntersectBezierCurve, ACurveAlongsideTheSurfaceIsSearchedWithinThePassLimit)
{
  // The parabola y = 0.5 of the bowl (turned), raised by `lift` at its start and by
  // lift + tilt at its end: lifted alone it runs alongside the bowl, some lift / 1.5 off;
  // tilted it crosses it where lift + tilt t is 0, at a sine of about tilt / 1.5. The
  // coordinate bounds of a box exclude it only once it is about as small as the distance
  // from the bowl, so that a solve near so small a crossing ran to the pass limit, then
  // the parts of the piece's range again (35 solves at a tilt of 1e-4, 2 at 2e-4 and
  // 3e-4). Along the bowl's normal a box is cleared once the bowl's bulge over it is
  // below that distance. At a sine below 1e-4 the curve lies within the tolerance
  // of the bowl over a stretch of more than a tenth of its length, and a few solves still
  // run to the limit there.
  struct Case
  {
    double lift, tilt;
    int crossings, passLimits; // the crossings, and the most solves that end at the limit
  } const cases[] = {
    {1e-4, 0.0, 0, 0},     {2e-5, 0.0, 0, 0},     {-1e-4, 2e-4, 1, 0}, {-3e-5, 1e-4, 1, 4},
    {-2e-4, 3e-4, 1, 0},   {-6e-4, 1e-3, 1, 0},   {-1e-3, 2e-3, 1, 0},
  };
  auto surface = Bowl();
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "lift " << c.lift << ", tilt " << c.tilt);
    // (t, 0.5, t^2 / 2 + 1 / 8 + lift + tilt t) in Bernstein form.
    double const z0 = 0.125 + c.lift, z1 = z0 + 0.5 * c.tilt, z2 = 0.625 + c.lift + c.tilt;
    Owned<RQ::BSplineCurve> curve(RQTest::NewCurve(
      2, {0, 1}, TurnedPoints({Vector3D(0, 0.5, z0), Vector3D(0.5, 0.5, z1), Vector3D(1, 0.5, z2)}), 3, false, true));
    RQ::Array<RQ::IsectProjPoint> points;
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(BezierSurfaceIntersectBezierCurve::BezSurface_Intersect_BezCurve(surface.get(), curve.get(), nullptr,
                                                                               nullptr, &points),
              RQ::Error::No_errors);
    EXPECT_LE(PassLimitWarnings(log), c.passLimits);
    ASSERT_EQ(points.Size(), c.crossings);
    for (int k = 0; k < points.Size(); ++k)
    {
      double const t = -c.lift / c.tilt;
      RQTest::ExpectNear(points[k].end2.P, Turned(Vector3D(t, 0.5, 0.5 * t * t + 0.125)), 1e-5);
      EXPECT_LE(points[k].distance, 1e-5);
    }
  }
}
