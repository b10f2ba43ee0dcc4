// Tests of curve/curve crossings by Bezier pieces: a crossing at joints of both curves is
// kept once, crossings seen along a direction have the distance between the curves,
// limits select pieces, a tolerance of 0 is the same-point tolerance, and a curve in
// standard form is solved through its cached Bezier form with its own entity in the
// results.
#include <gtest/gtest.h>

#include <vector>

#include "BSplineCurveTestTools.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BezierCurveIntersectBezierCurve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/curves/OwnedEntity.h"

using RQ::Interval;
using RQ::Vector3D;
using RQTest::Owned;

namespace
{

// A polyline through the points as a Bezier-form curve of degree 1 on [0, pieces].
Owned<RQ::BSplineCurve> Polyline(std::vector<double> const& points)
{
  int const n = static_cast<int>(points.size()) / 3;
  std::vector<double> breaks;
  for (int k = 0; k < n; ++k)
    breaks.push_back(k);
  return Owned<RQ::BSplineCurve>(RQTest::NewCurve(1, breaks, points, 3, false, true));
}

void ExpectNear(Vector3D const& a, Vector3D const& b, double tol)
{
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(a[c], b[c], tol);
}

} // namespace

TEST(BezierCurveIntersectBezierCurve, CrossingsAlongADirection)
{
  struct Case
  {
    char const* name;
    std::vector<double> second;
    Interval const* limits1;
    std::vector<Vector3D> crossings; // on the first curve
    double distance;
  };
  Interval const firstPiece(0.2, 0.8), lastPiece(1.5, 2.0);
  Case const cases[] = {
    // Crossing at the joints of both curves: found by four piece pairs, kept once.
    {"joints", {1, -1, 0, 1, 0, 0, 1, 1, 0}, nullptr, {Vector3D(1, 0, 0)}, 0.0},
    // One unit above the first curve: a crossing seen along z, at distance 1.
    {"above", {0.5, -1, 1, 0.5, 1, 1}, nullptr, {Vector3D(0.5, 0, 0)}, 1.0},
    // Two crossings; limits keep the first piece only, or the last one.
    {"zigzag", {0.5, -1, 0, 0.5, 1, 0, 2, -1, 0}, nullptr, {Vector3D(0.5, 0, 0), Vector3D(1.25, 0, 0)}, 0.0},
    {"first piece", {0.5, -1, 0, 0.5, 1, 0, 2, -1, 0}, &firstPiece, {Vector3D(0.5, 0, 0)}, 0.0},
    {"last piece", {0.5, -1, 0, 0.5, 1, 0, 2, -1, 0}, &lastPiece, {Vector3D(1.25, 0, 0)}, 0.0},
  };
  auto axis = Polyline({0, 0, 0, 1, 0, 0, 2, 0, 0});
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto other = Polyline(c.second);
    RQ::Array<RQ::IsectProjPoint> points;
    points.Append(RQ::IsectProjPoint()); // emptied first
    EXPECT_EQ(BezierCurveIntersectBezierCurve::BezCurve_Intersect_BezCurve(axis.get(), other.get(), c.limits1, nullptr,
                                                                           Vector3D(0, 0, 1), 1e-9, &points),
              RQ::Error::No_errors);
    ASSERT_EQ(points.Size(), static_cast<int>(c.crossings.size()));
    RQ::IsectProjPoint::Array_Sort(points, false);
    for (int k = 0; k < points.Size(); ++k)
    {
      ExpectNear(points[k].end1.P, c.crossings[k], 1e-9);
      EXPECT_NEAR(points[k].end1.s[0], c.crossings[k].X(), 1e-9);
      EXPECT_NEAR(points[k].distance, c.distance, 1e-9);
      EXPECT_EQ(points[k].end1.entity, axis.get());
      EXPECT_EQ(points[k].end2.entity, other.get());
    }
  }
}

TEST(BezierCurveIntersectBezierCurve, ToleranceZeroIsTheSamePointTolerance)
{
  // Two curved two-piece curves crossing at both joints: each pair of neighbouring pieces
  // finds the crossing, and the same-point tolerance keeps one record. A tolerance of 0
  // gives exactly what the same-point tolerance gives, and a wider one merges as well.
  Owned<RQ::BSplineCurve> first(
    RQTest::NewCurve(2, {0, 1, 2}, {0, 0.3, 0, 0.5, -0.4, 0, 1, 0, 0, 1.5, 0.4, 0, 2, -0.3, 0}, 3, false, true));
  Owned<RQ::BSplineCurve> second(
    RQTest::NewCurve(2, {0, 1, 2}, {0.7, -1, 0, 1.4, -0.5, 0, 1, 0, 0, 0.6, 0.5, 0, 1.3, 1, 0}, 3, false, true));
  auto solve = [&](double tolerance) {
    RQ::Array<RQ::IsectProjPoint> points;
    BezierCurveIntersectBezierCurve::BezCurve_Intersect_BezCurve(first.get(), second.get(), nullptr, nullptr,
                                                                 Vector3D(0, 0, 1), tolerance, &points);
    return points;
  };
  RQ::Array<RQ::IsectProjPoint> const zero = solve(0.0), samePoint = solve(RQ::Tolerance::SamePoint_);
  ASSERT_EQ(zero.Size(), 1);
  ASSERT_EQ(samePoint.Size(), 1);
  ExpectNear(zero[0].end1.P, Vector3D(1, 0, 0), 1e-9);
  EXPECT_NEAR(zero[0].end1.s[0], 1.0, 1e-9);
  EXPECT_NEAR(zero[0].end2.s[0], 1.0, 1e-9);
  for (int c = 0; c < 3; ++c)
  {
    EXPECT_EQ(zero[0].end1.P[c], samePoint[0].end1.P[c]);
    EXPECT_EQ(zero[0].end2.P[c], samePoint[0].end2.P[c]);
  }
  EXPECT_EQ(solve(1e-3).Size(), 1);
}

TEST(BezierCurveIntersectBezierCurve, StandardFormCurveThroughItsCachedForm)
{
  // The unit circle in standard form against the y axis from -2 to 2: crossings at y = -1
  // and y = 1, reported on the circle itself.
  Owned<RQ::BSplineCurve> circle(RQTest::NewCircle());
  auto axis = Polyline({0, -2, 0, 0, 2, 0});
  RQ::Array<RQ::IsectProjPoint> points;
  EXPECT_EQ(BezierCurveIntersectBezierCurve::BezCurve_Intersect_BezCurve(circle.get(), axis.get(), nullptr, nullptr,
                                                                         Vector3D(0, 0, 1), 0.0, &points),
            RQ::Error::No_errors);
  RQ::IsectProjPoint::Array_Sort(points, true);
  ASSERT_EQ(points.Size(), 2);
  ExpectNear(points[0].end2.P, Vector3D(0, -1, 0), 1e-9);
  ExpectNear(points[1].end2.P, Vector3D(0, 1, 0), 1e-9);
  EXPECT_NEAR(points[0].end1.s[0], 0.75, 1e-9);
  for (int k = 0; k < 2; ++k)
  {
    EXPECT_EQ(points[k].end1.entity, circle.get());
    EXPECT_EQ(points[k].end2.entity, axis.get());
  }
  RQ::BSplineCurveCacher::Flush_CachedBSpline(circle.get());
}
