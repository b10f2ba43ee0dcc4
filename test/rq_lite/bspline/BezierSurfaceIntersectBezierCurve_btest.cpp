// Tests of surface/curve intersections by Bezier pieces: crossings in two patches, limits
// that keep one patch, disjoint boxes, a surface not in Bezier form (2088 and its
// message), a curve in the surface, and curves running alongside it.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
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

// The bowl's section y = 1/2, (t, 1/2, t^2 / 2 + 1 / 8), raised by
// lift + tilt t + bend (t - 1/2)^2 and turned as the bowl: one quadratic piece.
Owned<RQ::BSplineCurve> RaisedSection(double lift, double tilt, double bend)
{
  double const z0 = 0.125 + lift + 0.25 * bend, z1 = z0 + 0.5 * tilt - 0.5 * bend;
  double const z2 = 0.625 + lift + tilt + 0.25 * bend;
  return Owned<RQ::BSplineCurve>(RQTest::NewCurve(
    2, {0, 1}, TurnedPoints({Vector3D(0, 0.5, z0), Vector3D(0.5, 0.5, z1), Vector3D(1, 0.5, z2)}), 3, false, true));
}

// The crossings of the surface and the curve over their whole ranges, which answers 0.
RQ::Array<RQ::IsectProjPoint> Crossings(RQ::BSplineSurface const* surface, RQ::BSplineCurve const* curve)
{
  RQ::Array<RQ::IsectProjPoint> points;
  EXPECT_EQ(BezierSurfaceIntersectBezierCurve::BezSurface_Intersect_BezCurve(surface, curve, nullptr, nullptr, &points),
            RQ::Error::No_errors);
  return points;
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
    auto curve = RaisedSection(c.lift, c.tilt, 0.0);
    RQTest::RecordingErrorHandler log;
    RQ::Array<RQ::IsectProjPoint> const points = Crossings(surface.get(), curve.get());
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

TEST(BezierSurfaceIntersectBezierCurve, ACurveWithinTheToleranceOfTheSurfaceOverAStretchMeetsItAtEachCrossing)
{
  // The parabola y = 0.5 of the bowl (turned), raised by lift + tilt t + bend (t - 1/2)^2:
  // it crosses the bowl where that is 0, at a sine of about its slope / 1.5, and lies
  // within the same-point tolerance (1e-6) of the bowl over a stretch of a tenth of its
  // length or more (all of it in the first row). Every box along the stretch holds points
  // within the tolerance, so that every part of the piece's range ran to the pass limit,
  // and the crossings were lost with no error (on the lines of two nearly coincident
  // spheres, up to nine points spread along a stretch where one crossing lies). The
  // piece's signed distance from the bowl tells the crossings apart.
  struct Case
  {
    double lift, tilt, bend;
    std::vector<double> crossings; // the curve's parameters there
  } const cases[] = {
    {-3e-7, 1e-6, 0.0, {0.3}},
    {-3e-6, 1e-5, 0.0, {0.3}},
    {-5.4e-6, 9e-6, 0.0, {0.6}},
    {-4e-7, 0.0, 1e-5, {0.3, 0.7}},
    {-1.6e-6, 0.0, 1e-5, {0.1, 0.9}},
  };
  auto surface = Bowl();
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "lift " << c.lift << ", tilt " << c.tilt << ", bend " << c.bend);
    auto curve = RaisedSection(c.lift, c.tilt, c.bend);
    RQTest::RecordingErrorHandler log;
    RQ::Array<RQ::IsectProjPoint> points = Crossings(surface.get(), curve.get());
    EXPECT_EQ(points.Size(), static_cast<int>(c.crossings.size()));
    if (points.Size() != static_cast<int>(c.crossings.size()))
      continue;
    RQ::IsectProjPoint::Array_Sort(points, true);
    for (int k = 0; k < points.Size(); ++k)
    {
      double const t = c.crossings[k];
      EXPECT_NEAR(points[k].end2.s[0], t, 1e-5);
      RQTest::ExpectNear(points[k].end2.P, Turned(Vector3D(t, 0.5, 0.5 * t * t + 0.125)), 1e-5);
      EXPECT_LE(points[k].distance, 1e-9);
    }
  }
}

TEST(BezierSurfaceIntersectBezierCurve, SeededParabolasMeetABowlAtTheRootsOfTheirOffset)
{
  // Bowls z = (a x^2 + b y^2) / 2 over [0, 1] x [0, 1] (turned), and parabolas over the
  // section y = y0 from x = 0.1 to 0.9, raised by h(t), a line or a quadratic whose
  // roots r in [0.05, 0.95] are where the parabola meets the bowl. h is at most m over
  // the piece, m from 1e-8 to 1e-2: the parabola crosses at sines down to 1e-8 and lies
  // within the same-point tolerance of the bowl over much of its length. A quadratic's
  // two roots lie so far apart that h leaves the tolerance between them. Each crossing is
  // found once, on both within 1e-9, and nothing else.
  std::mt19937 random(20270515);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int tested = 0;
  for (int n = 0; n < 300; ++n)
  {
    double const a = 0.5 + 1.5 * unit(random), b = 0.5 + 1.5 * unit(random), y0 = 0.1 + 0.8 * unit(random);
    double const m = std::pow(10.0, -8.0 + 6.0 * unit(random));
    bool const quadratic = unit(random) < 0.5;
    double const r1 = 0.05 + 0.9 * unit(random), r2 = 0.05 + 0.9 * unit(random);
    // h(t) = k (t - r1) or k (t - r1) (t - r2), scaled to m at its largest over [0, 1].
    auto shape = [&](double t) { return quadratic ? (t - r1) * (t - r2) : t - r1; };
    double largest = std::fmax(std::fabs(shape(0.0)), std::fabs(shape(1.0)));
    if (quadratic)
      largest = std::fmax(largest, std::fabs(shape(0.5 * (r1 + r2))));
    double const k = m / largest;
    auto h = [&](double t) { return k * shape(t); };
    if (quadratic && !(std::fabs(h(0.5 * (r1 + r2))) > 2e-6 && std::fabs(r1 - r2) > 0.05))
      continue;
    ++tested;
    std::vector<double> roots = quadratic ? std::vector<double>{std::fmin(r1, r2), std::fmax(r1, r2)}
                                          : std::vector<double>{r1};
    SCOPED_TRACE(testing::Message() << "case " << n << ": a " << a << ", b " << b << ", y0 " << y0 << ", m " << m
                                    << ", roots " << roots.front() << " " << roots.back());
    double const c[3] = {0.0, 0.0, 1.0}; // x^2 on [0, 1] in Bernstein form
    std::vector<Vector3D> poles;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        poles.push_back(Vector3D(0.5 * i, 0.5 * j, 0.5 * (a * c[i] + b * c[j])));
    auto surface = RQTest::BezierSurface(2, 2, {0, 1}, {0, 1}, TurnedPoints(poles), 3, false);
    // x = 0.1 + 0.8 t: x^2 has the Bernstein coefficients 0.01, 0.09, 0.81; h those of its
    // values at the ends and h(1/2) * 2 - (h(0) + h(1)) / 2 between.
    double const h0 = h(0.0), h1 = h(1.0), hMiddle = 2.0 * h(0.5) - 0.5 * (h0 + h1);
    double const base = 0.5 * b * y0 * y0;
    Owned<RQ::BSplineCurve> curve(RQTest::NewCurve(
      2, {0, 1},
      TurnedPoints({Vector3D(0.1, y0, base + 0.005 * a + h0), Vector3D(0.5, y0, base + 0.045 * a + hMiddle),
                    Vector3D(0.9, y0, base + 0.405 * a + h1)}),
      3, false, true));
    RQTest::RecordingErrorHandler log;
    RQ::Array<RQ::IsectProjPoint> points = Crossings(surface.get(), curve.get());
    EXPECT_EQ(points.Size(), static_cast<int>(roots.size()));
    if (points.Size() != static_cast<int>(roots.size()))
      continue;
    RQ::IsectProjPoint::Array_Sort(points, true);
    for (int q = 0; q < points.Size(); ++q)
    {
      // On both within 1e-9, nearer its own root than the other's.
      double const t = points[q].end2.s[0];
      EXPECT_LE(points[q].distance, 1e-9);
      EXPECT_LE(std::fabs(h(t)), 1e-9);
      if (roots.size() == 2)
      {
        EXPECT_LT(std::fabs(t - roots[q]), std::fabs(t - roots[1 - q]));
      }
    }
  }
  EXPECT_GE(tested, 200);
}
