// The signed distance from a general sheet that the surface/surface intersection's hunt
// uses as the side of its second operand: the feet against a dense sampling of the sheet,
// the feet of points facing a crease, the feet of points in a focused ball against their
// own searches, the derivatives against differences of the distance, and closed loops of
// two sheets inside one box of the hunt, one of them across a crease of the second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../../../rq_lite/src/bspline/SurfSurfIsectSheetSide.h"
#include "TracingTestTools.h"
#include "rq/base/Error.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"
#include "rq/curves/Curve.h"

namespace
{

using RQ::Error;
using RQ::IntervalVector2D;
using RQ::Vector2D;
using RQ::Vector3D;

// The least distance from P to the sheet's points on a 400 x 400 grid over its limits.
double SampledDistance(RQ::Surface const* sheet, Vector3D const& P)
{
  IntervalVector2D limits;
  sheet->Inquire_Limits(limits);
  double least = 1e300;
  int const n = 400;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
    {
      Vector3D S;
      sheet->Evaluate(Vector2D(limits.U().Interpolate(static_cast<double>(i) / n),
                               limits.V().Interpolate(static_cast<double>(j) / n)),
                      S);
      least = std::min(least, S.Distance(P));
    }
  return least;
}

// The one curve of the two sheets, surface 1 searched over limits1, at the tolerance: with
// status 0 and closed (its ends within the tolerance), else null with a failure recorded.
RQ::Curve const* OneClosedLoop(RQ::BSplineSurface const* first, IntervalVector2D const& limits1,
                               RQ::BSplineSurface const* second, double tolerance, RQTest::RawCurves* curves,
                               RQ::Interval* range)
{
  Error const status = BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_BezSurface(
    first, &limits1, second, nullptr, tolerance, &curves->records);
  EXPECT_EQ(status, Error::No_errors);
  EXPECT_EQ(curves->records.Size(), 1);
  if (status != Error::No_errors || curves->records.Size() != 1)
    return nullptr;
  RQ::Curve const* curve = curves->records[0].curve3D;
  curve->Inquire_Limits(*range);
  Vector3D start, end;
  curve->Evaluate(range->Min(), start);
  curve->Evaluate(range->Max(), end);
  EXPECT_LE(start.Distance(end), tolerance);
  return curve;
}

// Points above, below and beside a dome (a paraboloid over [-1, 1]^2, z = 0.4 - 0.5 r^2):
// the distance is the sampled one (to its spacing), positive on the side of the normal
// (up), and where the nearest point lies on a side of the dome the foot lies there.
TEST(SurfSurfIsectSheetSide, TheDistanceFromADomeIsItsNearestPointsSigned)
{
  Owned<RQ::BSplineSurface> dome = RQTest::Dome(0.0, 0.0, 1.0, 0.4, 0.5);
  IntervalVector2D limits;
  ASSERT_EQ(dome->Inquire_Limits(limits), Error::No_errors);
  SurfSurfIsectSheetSide const side(dome.get(), limits);
  ASSERT_TRUE(side.Valid());
  Vector3D S, Su, Sv, N;
  ASSERT_EQ(dome->Evaluate_Normal(Vector2D(0.5, 0.5), S, Su, Sv, N), Error::No_errors);
  double const up = N.Z() > 0.0 ? 1.0 : -1.0;
  struct Case
  {
    Vector3D P;
    double sign;  // of the distance along the upward direction
  };
  Case const cases[] = {{{0.0, 0.0, 0.9}, 1.0},   {{0.1, -0.2, 0.1}, -1.0}, {{0.7, 0.6, 0.3}, 1.0},
                        {{-0.5, 0.3, -0.8}, -1.0}, {{0.0, 0.0, -1.5}, -1.0}, {{1.6, 0.2, -0.3}, 1.0},
                        {{0.95, 0.9, -0.5}, -1.0}};
  for (Case const& c : cases)
  {
    Vector2D st;
    double distance = 0.0;
    Vector3D normal;
    ASSERT_TRUE(side.Foot(c.P, &st, &distance, &normal));
    Vector3D T;
    ASSERT_EQ(dome->Evaluate(st, T), Error::No_errors);
    double const sampled = SampledDistance(dome.get(), c.P);
    EXPECT_NEAR(T.Distance(c.P), sampled, 1e-5) << c.P.X() << " " << c.P.Y() << " " << c.P.Z();
    EXPECT_GT(up * c.sign * distance, 0.0) << c.P.X() << " " << c.P.Y() << " " << c.P.Z();
    EXPECT_EQ(side.Distance(c.P), distance);
  }
}

// A point facing a crease of a piecewise sheet has its foot on the crease, where the
// distance over the sheet has a kink that no Newton step of either piece settles on; one
// facing the point where two creases cross has it there. A curved roof (z = 0.5 - 0.5 |x|
// + 0.3 x^2, two quadratic pieces meeting at x = 0) and a pyramid of four bilinear pieces
// (apex (0, 0, 0.5)), each over [-1, 1]^2, points above them: the feet on the ridge line,
// and at the apex. The creases lie between the side's samples.
TEST(SurfSurfIsectSheetSide, APointFacingACreaseHasItsFootOnIt)
{
  Owned<RQ::BSplineSurface> roof =
    RQTest::BezierSurface(2, 1, {0, 0.7, 2}, {0, 1},
                          {-1, -1, 0.3, -0.5, -1, 0.25, 0, -1, 0.5, 0.5, -1, 0.25, 1, -1, 0.3,
                           -1, 1,  0.3, -0.5, 1,  0.25, 0, 1,  0.5, 0.5, 1,  0.25, 1, 1,  0.3},
                          3, false);
  Owned<RQ::BSplineSurface> pyramid = RQTest::BezierSurface(
    1, 1, {0, 0.7, 2}, {0, 0.6, 2},
    {-1, -1, 0, 0, -1, 0, 1, -1, 0, -1, 0, 0, 0, 0, 0.5, 1, 0, 0, -1, 1, 0, 0, 1, 0, 1, 1, 0}, 3, false);
  struct Case
  {
    RQ::BSplineSurface const* sheet;
    Vector3D P, foot;
    bool onU, onV;  // the foot on the crease u = 0.7, v = 0.6
  };
  Case const cases[] = {{roof.get(), {0.0, 0.2, 2.0}, {0.0, 0.2, 0.5}, true, false},
                        {roof.get(), {0.03, -0.4, 1.2}, {0.0, -0.4, 0.5}, true, false},
                        {pyramid.get(), {0.05, -0.03, 2.0}, {0.0, 0.0, 0.5}, true, true}};
  for (Case const& c : cases)
  {
    IntervalVector2D limits;
    ASSERT_EQ(c.sheet->Inquire_Limits(limits), Error::No_errors);
    SurfSurfIsectSheetSide const side(c.sheet, limits);
    ASSERT_TRUE(side.Valid());
    Vector2D st;
    double distance = 0.0;
    Vector3D normal;
    ASSERT_TRUE(side.Foot(c.P, &st, &distance, &normal));
    Vector3D T;
    ASSERT_EQ(c.sheet->Evaluate(st, T), Error::No_errors);
    EXPECT_NEAR(T.Distance(c.foot), 0.0, 1e-12) << c.P.X() << " " << c.P.Y() << " " << c.P.Z();
    EXPECT_TRUE(!c.onU || st.U() == 0.7) << st.U();
    EXPECT_TRUE(!c.onV || st.V() == 0.6) << st.V();
    EXPECT_TRUE(side.FootOnCrease(c.P));
    EXPECT_GT(distance, 0.0);  // above the sheet, on the side of its normal (up)
  }
}

// The feet of points inside a ball that the side was focused on start from the samples
// found for the ball: the same samples as a search of each point's own, so the same
// distances. The paths cross the dome; run beyond its side; and run below its centre of
// curvature, where the nearest point jumps from one side of the dome to the other. Each
// ball holds five points of a path.
TEST(SurfSurfIsectSheetSide, APointOfAFocusedBallHasTheDistanceOfItsOwnSearch)
{
  Owned<RQ::BSplineSurface> dome = RQTest::Dome(0.0, 0.0, 1.0, 0.4, 0.5);
  IntervalVector2D limits;
  ASSERT_EQ(dome->Inquire_Limits(limits), Error::No_errors);
  SurfSurfIsectSheetSide const side(dome.get(), limits);
  struct Path
  {
    Vector3D from, to;
  };
  Path const paths[] = {{{0.3, -0.2, 0.8}, {0.3, -0.2, -0.8}},
                        {{0.8, 0.1, 0.0}, {1.4, 0.3, -0.2}},
                        {{-0.4, 0.02, -1.2}, {0.4, 0.02, -1.2}}};
  int const steps = 200, ball = 5;
  for (Path const& path : paths)
    for (int k0 = 0; k0 + ball <= steps + 1; k0 += ball)
    {
      Vector3D points[ball];
      for (int k = 0; k < ball; ++k)
        points[k] = Vector3D::Combine(path.from, 1.0 - static_cast<double>(k0 + k) / steps, path.to,
                                      static_cast<double>(k0 + k) / steps);
      Vector3D const centre = Vector3D::Combine(points[0], 0.5, points[ball - 1], 0.5);
      side.Focus(centre, 0.5 * points[0].Distance(points[ball - 1]));
      for (Vector3D const& P : points)
      {
        SurfSurfIsectSheetSide const own(dome.get(), limits);
        EXPECT_DOUBLE_EQ(side.Distance(P), own.Distance(P)) << P.X() << " " << P.Y() << " " << P.Z();
      }
    }
}

// The gradient and Hessian of the distance over a tilted bilinear patch's (u, v) agree with
// central differences of the distance itself, on the dome's curvature as well.
TEST(SurfSurfIsectSheetSide, TheDerivativesOverSurfaceOneAreThoseOfTheDistance)
{
  Owned<RQ::BSplineSurface> dome = RQTest::Dome(0.0, 0.0, 1.0, 0.4, 0.5);
  IntervalVector2D limits;
  ASSERT_EQ(dome->Inquire_Limits(limits), Error::No_errors);
  SurfSurfIsectSheetSide const side(dome.get(), limits);
  Owned<RQ::BSplineSurface> patch =
    RQTest::BilinearPatch({-0.6, -0.5, 0.5}, {0.5, -0.6, 0.7}, {-0.5, 0.6, 0.6}, {0.6, 0.5, 0.9});
  double const h = 1e-4;
  auto distanceAt = [&](double u, double v) {
    Vector3D S;
    patch->Evaluate(Vector2D(u, v), S);
    return side.Distance(S);
  };
  for (Vector2D const uv : {Vector2D(0.3, 0.4), Vector2D(0.7, 0.2), Vector2D(0.5, 0.8)})
  {
    Vector3D S, Su, Sv, Suu, Suv, Svv;
    ASSERT_EQ(patch->Evaluate_2ndPartials(uv, S, Su, Sv, Suu, Suv, Svv), Error::No_errors);
    double fu = 0.0, fv = 0.0, huu = 0.0, huv = 0.0, hvv = 0.0;
    ASSERT_TRUE(side.Derivatives(S, Su, Sv, Suu, Suv, Svv, &fu, &fv, &huu, &huv, &hvv));
    double const u = uv.U(), v = uv.V();
    double const f0 = distanceAt(u, v);
    EXPECT_NEAR(fu, (distanceAt(u + h, v) - distanceAt(u - h, v)) / (2 * h), 1e-6);
    EXPECT_NEAR(fv, (distanceAt(u, v + h) - distanceAt(u, v - h)) / (2 * h), 1e-6);
    EXPECT_NEAR(huu, (distanceAt(u + h, v) - 2 * f0 + distanceAt(u - h, v)) / (h * h), 1e-3);
    EXPECT_NEAR(hvv, (distanceAt(u, v + h) - 2 * f0 + distanceAt(u, v - h)) / (h * h), 1e-3);
    EXPECT_NEAR(huv,
                (distanceAt(u + h, v + h) - distanceAt(u + h, v - h) - distanceAt(u - h, v + h) +
                 distanceAt(u - h, v - h)) /
                  (4 * h * h),
                1e-3);
  }
}

// Two domes of different curvature over the same square, z = 0.1 - 0.4 r^2 and
// z = 0.0999 - 0.36 r^2, cross in the circle r = 0.05 about the centre, the first searched
// over a box of its parameters that puts the circle inside one cell of the hunt's grid,
// met by no split line: by the second's side (its signed distance) the hunt finds the
// loop, and the curve runs round it.
TEST(SurfSurfIsectSheetSide, TheHuntFindsALoopOfTwoSheetsByTheSecondsDistance)
{
  Owned<RQ::BSplineSurface> first = RQTest::Dome(0.0, 0.0, 1.0, 0.1, 0.4);
  Owned<RQ::BSplineSurface> second = RQTest::Dome(0.0, 0.0, 1.0, 0.0999, 0.36);
  IntervalVector2D const limits1(0.31, 0.93, 0.22, 0.87);
  double const tolerance = 1e-5;
  RQTest::RawCurves curves;
  RQ::Interval range;
  RQ::Curve const* curve = OneClosedLoop(first.get(), limits1, second.get(), tolerance, &curves, &range);
  ASSERT_NE(curve, nullptr);
  for (int i = 0; i <= 40; ++i)
  {
    Vector3D P;
    curve->Evaluate(range.Interpolate(i / 40.0), P);
    EXPECT_NEAR(std::hypot(P.X(), P.Y()), 0.05, 10.0 * tolerance);
    EXPECT_NEAR(P.Z(), 0.1 - 0.4 * 0.0025, 10.0 * tolerance);
  }
}

// Domes z = h - 0.4 r^2 about a point `off` beside the crease of a valley z = k |n.(x, y)|
// (two planar pieces meeting along the line through the origin across n = (cos 30,
// sin 30)), cut by the valley in a loop that crosses the crease at (off n +- b m),
// b^2 = h / 0.4 - off^2, inside one cell of the hunt's grid. The curve has a corner at each
// crossing, which no pair of points in a box about it joins, and the distance from the
// valley has a kink along the crease. Where the corner is mild the hunt splits through it,
// and each box beside it sees the curve on its own piece of the valley there; at the tips
// of a lens about the crease, 0.004 wide, both branches leave to one side of every line
// through the tip, and a box about the tip joins its two points through it.
TEST(SurfSurfIsectSheetSide, TheHuntFindsALoopAcrossACreaseOfTheSecondSheet)
{
  struct Case
  {
    char const* name;
    double h, k, off;
  } const cases[] = {{"beside the apex", 0.003, 0.1, 0.01}, {"a lens about the crease", 0.001, 0.5, 0.0}};
  Vector3D const n(std::cos(M_PI / 6), std::sin(M_PI / 6), 0.0), m(-n.Y(), n.X(), 0.0);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<RQ::BSplineSurface> first = RQTest::Dome(c.off * n.X(), c.off * n.Y(), 1.0, c.h, 0.4);
    std::vector<double> points;
    for (double b : {-1.5, 1.5})
      for (double a : {-1.5, 0.0, 1.5})
        points.insert(points.end(), {a * n.X() + b * m.X(), a * n.Y() + b * m.Y(), c.k * std::fabs(a)});
    Owned<RQ::BSplineSurface> valley = RQTest::BezierSurface(1, 1, {0, 1, 2}, {0, 2}, points, 3, false);
    IntervalVector2D const limits1(0.31, 0.93, 0.22, 0.87);
    double const tolerance = 1e-5;
    RQTest::RawCurves curves;
    RQ::Interval range;
    RQ::Curve const* curve = OneClosedLoop(first.get(), limits1, valley.get(), tolerance, &curves, &range);
    ASSERT_NE(curve, nullptr);
    double const b = std::sqrt(c.h / 0.4 - c.off * c.off);
    Vector3D const crossings[2] = {Vector3D::Combine(n, 0.0, m, b), Vector3D::Combine(n, 0.0, m, -b)};
    double nearest[2] = {1.0, 1.0};
    int const samples = 4000;
    for (int i = 0; i <= samples; ++i)
    {
      Vector3D P;
      curve->Evaluate(range.Interpolate(static_cast<double>(i) / samples), P);
      EXPECT_NEAR(P.Z(), c.k * std::fabs(P.DotProduct(n)), 10.0 * tolerance);
      Vector3D const d = Vector3D::Combine(P, 1.0, n, -c.off);
      EXPECT_NEAR(P.Z(), c.h - 0.4 * (d.X() * d.X() + d.Y() * d.Y()), 10.0 * tolerance);
      for (int k = 0; k < 2; ++k)
        nearest[k] = std::min(nearest[k], P.Distance(crossings[k]));
    }
    // Within half the samples' spacing (the loops are at most about 0.55 long).
    EXPECT_LT(nearest[0], 1e-4);
    EXPECT_LT(nearest[1], 1e-4);
  }
}

} // namespace
