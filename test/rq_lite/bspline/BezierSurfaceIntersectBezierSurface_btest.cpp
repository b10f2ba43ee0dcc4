// Tests of the surface/surface intersector's set-up: the scratch piece, disjoint surfaces,
// the raised tolerance and its warning (the crossing still found), the closed flags of the
// searched operands, the bands cut off at poles, the knot intervals a range spans and the
// iso-parameter at a chord distance, and curves across and meeting a crease of surface 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SurfSurfIsectTestSurfaces.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierSurfaceIntersectBezierSurface.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;
using RQTest::RecordingErrorHandler;
using Intersector = BezierSurfaceIntersectBezierSurface;

namespace
{

char const* const TooSmall =
  "BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_BezSurface:  Tolerance too small!\n"
  "       : Adjusting value from 5e-06 to 1e-05\n";

} // namespace

TEST(BezierSurfaceIntersectBezierSurface, TheScratchPieceIsOneCubicOfSevenCoordinates)
{
  Intersector intersector;
  RQ::BSplineInterval const* piece = intersector.Inquire_ScratchPiece();
  ASSERT_NE(piece, nullptr);
  RQ::BSpline const* spline = piece->owner;
  EXPECT_EQ(spline->numCoordinates, 7);
  EXPECT_EQ(spline->degree[0], 3);
  EXPECT_FALSE(spline->rational);
  EXPECT_TRUE(spline->bezierForm);
  EXPECT_EQ(spline->Inquire_NumIntervals(0), 1);
  EXPECT_EQ(piece->knotStart[0][0], 0.0);
  EXPECT_EQ(piece->knotStart[0][1], 1.0);
}

TEST(BezierSurfaceIntersectBezierSurface, DisjointSurfacesGiveNothing)
{
  auto low = RQTest::HorizontalPlane(0.0);
  auto high = RQTest::HorizontalPlane(1.0);
  RQ::Array<RQ::RawIsectProjCurve> curves;
  curves.Append(RQ::RawIsectProjCurve());
  RecordingErrorHandler log;
  EXPECT_EQ(Intersector::BezSurface_Intersect_BezSurface(low.get(), nullptr, high.get(), nullptr, 1e-4, &curves),
            Error::No_errors);
  EXPECT_EQ(curves.Size(), 0);

  SurfSurfIsectGeometry geometry = RQTest::TwoSurfaces(low.get(), high.get());
  Intersector intersector;
  intersector.Assign_Geometry(&geometry);
  EXPECT_EQ(intersector.Intersect(1e-4, &curves), Error::No_errors);
  EXPECT_EQ(curves.Size(), 0);
  EXPECT_EQ(intersector.Inquire_Points().Size(), 0);
  EXPECT_EQ(intersector.Inquire_Intervals().Size(), 0);
  EXPECT_EQ(intersector.Inquire_Segments().Size(), 0);
  EXPECT_EQ(intersector.Inquire_Branches().Size(), 0);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(BezierSurfaceIntersectBezierSurface, ATooSmallToleranceIsRaisedWithAWarning)
{
  ASSERT_EQ(RQ::Tolerance::SamePoint_, 1e-6);
  // The floor z = 0 and the wall x = 0.5 cross in one straight line, found all the same.
  auto a = RQTest::HorizontalPlane(0.0, 0.0, 1.0, 0.0, 1.0);
  auto b = RQTest::BilinearPatch({0.5, -1, -1}, {0.5, 2, -1}, {0.5, -1, 1}, {0.5, 2, 1});
  struct Case
  {
    double tolerance;
    Error status;
    bool warned;
  } const cases[] = {{5e-6, Error::Inaccurate_intersection, true},
                     {1e-5, Error::No_errors, false},
                     {1e-3, Error::No_errors, false}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.tolerance);
    RecordingErrorHandler log;
    RQTest::RawCurves curves;
    EXPECT_EQ(Intersector::BezSurface_Intersect_BezSurface(a.get(), nullptr, b.get(), nullptr, c.tolerance,
                                                           &curves.records),
              c.status);
    std::vector<std::string> const expected = c.warned ? std::vector<std::string>{TooSmall} : std::vector<std::string>{};
    EXPECT_EQ(log.Texts("warning"), expected);
    EXPECT_EQ(curves.records.Size(), 1);
    curves.Release();

    SurfSurfIsectGeometry geometry = RQTest::TwoSurfaces(a.get(), b.get());
    Intersector intersector;
    intersector.Assign_Geometry(&geometry);
    EXPECT_EQ(intersector.Intersect(c.tolerance, &curves.records), c.status);
    ASSERT_EQ(intersector.Inquire_Segments().Size(), 1);
    SurfSurfIsectSeg const& segment = intersector.Inquire_Segments()[0];
    Vector3D const& start = intersector.Inquire_Points()[segment.start].point;
    Vector3D const& end = intersector.Inquire_Points()[segment.end].point;
    EXPECT_NEAR(start.Distance(end), 1.0, 1e-9);
  }
}

TEST(BezierSurfaceIntersectBezierSurface, ClosedFlagsNeedTheWholeRange)
{
  auto cylinder = RQTest::Cylinder();
  auto plane = RQTest::HorizontalPlane(5.0);
  IntervalVector2D const narrowU(0.0, 3.0, 0.0, 1.0);
  IntervalVector2D const narrowV(0.0, 4.0, 0.2, 0.8);
  IntervalVector2D const shiftedU(1.0, 4.0, 0.0, 1.0);
  struct Case
  {
    char const* name;
    IntervalVector2D const* limits;
    bool closedU;
  } const cases[] = {{"natural limits", nullptr, true},
                     {"narrower at the top of u", &narrowU, false},
                     {"narrower at the bottom of u", &shiftedU, false},
                     {"narrower in v only", &narrowV, true}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SurfSurfIsectGeometry geometry = RQTest::TwoSurfaces(cylinder.get(), plane.get(), c.limits);
    Intersector intersector;
    intersector.Assign_Geometry(&geometry);
    RQ::Array<RQ::RawIsectProjCurve> curves;
    EXPECT_EQ(intersector.Intersect(1e-4, &curves), Error::No_errors);
    EXPECT_EQ(geometry.first.closedU, c.closedU);
    EXPECT_FALSE(geometry.first.closedV);
    EXPECT_FALSE(geometry.second.closedU);
    EXPECT_FALSE(geometry.second.closedV);
  }
}

TEST(BezierSurfaceIntersectBezierSurface, PolesAreCutOffByANarrowBand)
{
  double const samePoint = RQ::Tolerance::SamePoint_;
  auto atStart = RQTest::PoleTriangle(true);
  auto atEnd = RQTest::PoleTriangle(false);
  // So small that the band would cover the whole surface.
  auto tinyAtStart = RQTest::PoleTriangle(true, 1e-5);
  IntervalVector2D const afterPole(0.5, 1.0, 0.0, 1.0);
  struct Case
  {
    char const* name;
    RQ::BSplineSurface const* surface;
    IntervalVector2D const* limits;
    Interval expected; // the searched u range; a bound of NaN is checked by distance
  } const cases[] = {
    {"pole at the start of u", atStart.get(), nullptr, Interval(NAN, 1.0)},
    {"pole at the end of u", atEnd.get(), nullptr, Interval(0.0, NAN)},
    {"band limited to a tenth of the range", tinyAtStart.get(), nullptr, Interval(0.1, 1.0)},
    {"pole outside the searched limits", atStart.get(), &afterPole, Interval(0.5, 1.0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SurfSurfIsectGeometry geometry = RQTest::TwoSurfaces(c.surface, c.surface, c.limits);
    Intersector intersector;
    intersector.Assign_Geometry(&geometry);
    intersector.PreprocessSurface(&geometry.first);
    Interval const u = geometry.first.limits.U();
    EXPECT_EQ(geometry.first.limits.V().Min(), 0.0);
    EXPECT_EQ(geometry.first.limits.V().Max(), 1.0);
    for (int end = 0; end < 2; ++end)
    {
      double const expected = end == 0 ? c.expected.Min() : c.expected.Max();
      double const found = end == 0 ? u.Min() : u.Max();
      if (!std::isnan(expected))
      {
        EXPECT_DOUBLE_EQ(found, expected) << "end " << end;
        continue;
      }
      // The iso-parameter line at the new limit lies 1000 same-point tolerances from the
      // pole (within 1 %), well inside a tenth of the range.
      double const pole = end == 0 ? 0.0 : 1.0;
      Vector3D P, apex;
      c.surface->Evaluate(Vector2D(found, 0.5), P);
      c.surface->Evaluate(Vector2D(pole, 0.5), apex);
      EXPECT_NEAR(P.Distance(apex), 1000.0 * samePoint, 10.0 * samePoint) << "end " << end;
      EXPECT_LT(std::fabs(found - pole), 0.1) << "end " << end;
      EXPECT_GT(std::fabs(found - pole), 0.0) << "end " << end;
    }
  }
}

// A roof folded along u = 1 (two planar pieces meeting at about 53 degrees, a joint that
// is not C1) cut by an upright plane slanted across the ridge: the curve has a corner on
// the ridge. Each side is one straight piece; seen from the piece above the ridge with the
// partials of the piece below, the corner point left the box in the wrong direction and
// the hunt halved towards it down to the same-point tolerance (some twenty pieces).
TEST(BezierSurfaceIntersectBezierSurface, ACurveAcrossACreaseIsTracedInAFewPieces)
{
  auto roof = RQTest::BezierSurface(1, 1, {0, 1, 2}, {0, 2}, {0, 0, 0, 1, 0, 0.5, 2, 0, 0, 0, 2, 0, 1, 2, 0.5, 2, 2, 0},
                                    3, false);
  // The plane y = 0.3 x + 0.5, z up.
  auto slant = RQTest::BilinearPatch({-1, 0.2, -1}, {3, 1.4, -1}, {-1, 0.2, 1}, {3, 1.4, 1});
  double const tolerance = 1e-4;
  RQTest::RawCurves raw;
  RecordingErrorHandler log;
  ASSERT_EQ(Intersector::BezSurface_Intersect_BezSurface(roof.get(), nullptr, slant.get(), nullptr, tolerance,
                                                         &raw.records),
            Error::No_errors);
  ASSERT_EQ(raw.records.Size(), 1);
  RQ::BSplineCurve const* curve = raw.records[0].curve3D;
  EXPECT_LE(curve->bsplineData.Inquire_NumIntervals(0), 4);
  // From x = 0 to x = 2 through the ridge point (1, 0.8, 0.5), on the roof and the plane.
  Interval range;
  curve->Inquire_Limits(range);
  Vector3D first, last;
  curve->Evaluate(range.Min(), first);
  curve->Evaluate(range.Max(), last);
  EXPECT_NEAR(std::min(first.X(), last.X()), 0.0, tolerance);
  EXPECT_NEAR(std::max(first.X(), last.X()), 2.0, tolerance);
  double ridge = 1e300;
  for (int i = 0; i <= 200; ++i)
  {
    Vector3D p;
    curve->Evaluate(range.Interpolate(i / 200.0), p);
    EXPECT_NEAR(p.Y(), 0.3 * p.X() + 0.5, tolerance) << "at " << i;
    EXPECT_NEAR(p.Z(), 0.5 * (1.0 - std::fabs(p.X() - 1.0)), tolerance) << "at " << i;
    ridge = std::min(ridge, p.Distance(Vector3D(1.0, 0.8, 0.5)));
  }
  EXPECT_LT(ridge, tolerance);
}

// The roof folded along u = 1 cut by parabolic troughs that nearly hold its ridge,
// z = 0.5 - d + k (y - 1)^2 + t (x - 1): a thin closed loop about the ridge, an arc on each
// piece, that meets the ridge in a hairpin at both ends, y = 1 -+ w (w^2 = d / k), each arc
// within a few degrees of the ridge there (x - 1 = (k (y - 1)^2 - d) / (0.5 - t) on the
// piece below, (d - k (y - 1)^2) / (0.5 + t) above). On the ridge a point carried the
// direction of the piece below, which from a box above the ridge with the point at a
// corner left the box that the curve enters: no pair of the box joined, and the hunt
// halved towards the point to its depth limit (2080).
TEST(BezierSurfaceIntersectBezierSurface, ALoopMeetingACreaseInHairpinsIsFoundWhole)
{
  auto roof = RQTest::BezierSurface(1, 1, {0, 1, 2}, {0, 2}, {0, 0, 0, 1, 0, 0.5, 2, 0, 0, 0, 2, 0, 1, 2, 0.5, 2, 2, 0},
                                    3, false);
  // The arcs' angles with the ridge at the hairpins, in the roof's parameters.
  struct Case
  {
    char const* name;
    double k, w, t;
  } const cases[] = {
    {"3.4 degrees below the ridge, 5.1 above", 0.5, 0.036, -0.1},
    {"4.0 degrees below, 2.7 above", 0.5, 0.028, 0.1},
    {"3.3 degrees below, 7.6 above", 1.0, 0.02, -0.2},
    {"2.3 degrees on both pieces", 0.5, 0.02, 0.0},
  };
  double const tolerance = 1e-5;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    double const d = c.k * c.w * c.w;
    // Linear in x over [-1, 3], quadratic in y over [0, 2]: (y - 1)^2 has the Bernstein
    // coefficients 1, -1, 1 there.
    std::vector<double> points;
    double const square[3] = {1.0, -1.0, 1.0};
    for (int j = 0; j < 3; ++j)
      for (double x : {-1.0, 3.0})
        points.insert(points.end(), {x, static_cast<double>(j), 0.5 - d + c.k * square[j] + c.t * (x - 1.0)});
    auto trough = RQTest::BezierSurface(1, 2, {0, 1}, {0, 1}, points, 3, false);
    RQTest::RawCurves raw;
    RecordingErrorHandler log;
    EXPECT_EQ(Intersector::BezSurface_Intersect_BezSurface(roof.get(), nullptr, trough.get(), nullptr, tolerance,
                                                           &raw.records),
              Error::No_errors);
    EXPECT_EQ(raw.records.Size(), 1);
    if (raw.records.Size() != 1)
      continue;
    RQ::BSplineCurve const* curve = raw.records[0].curve3D;
    EXPECT_LE(curve->bsplineData.Inquire_NumIntervals(0), 16);
    // Closed, on the roof and the trough all along, the arcs as the closed form gives them.
    Interval range;
    curve->Inquire_Limits(range);
    Vector3D first, last;
    curve->Evaluate(range.Min(), first);
    curve->Evaluate(range.Max(), last);
    EXPECT_LT(first.Distance(last), tolerance);
    for (int i = 0; i <= 400; ++i)
    {
      Vector3D p;
      curve->Evaluate(range.Interpolate(i / 400.0), p);
      double const dy = p.Y() - 1.0;
      double const offset = (c.k * dy * dy - d) / (p.X() < 1.0 ? 0.5 - c.t : -0.5 - c.t);
      EXPECT_NEAR(p.Z(), 0.5 * (1.0 - std::fabs(p.X() - 1.0)), tolerance) << "at " << i;
      EXPECT_NEAR(p.Z(), 0.5 - d + c.k * dy * dy + c.t * (p.X() - 1.0), tolerance) << "at " << i;
      EXPECT_NEAR(p.X() - 1.0, offset, 4.0 * tolerance) << "at " << i;
      EXPECT_LE(std::fabs(dy), c.w + tolerance) << "at " << i;
    }
    // Both hairpins are joints of the pieces.
    for (double y : {1.0 - c.w, 1.0 + c.w})
    {
      double nearest = 1e300;
      RQ::BSpline const& spline = curve->bsplineData;
      for (int k = 0; k < spline.numKnots[0]; ++k)
      {
        Vector3D p;
        curve->Evaluate(spline.knots[0][k], p);
        nearest = std::min(nearest, p.Distance(Vector3D(1.0, y, 0.5)));
      }
      EXPECT_LT(nearest, tolerance) << "at y = " << y;
    }
  }
}

// The floor z = 0 over the unit square cut by an upright plane that clips a corner of the
// square: the curve enters across one side and leaves across the other, one crossing
// within the same-point tolerance (1e-6) of the corner and the other beyond it. The
// crossing near the corner lies on both sides to the tolerance, where the curve enters
// across one and leaves across the other, and was dropped as joining nothing; the box
// about the other one found no partner, and the stretch across the corner was lost with
// status 0. It is found between its two crossings. With both crossings within the
// tolerance of the corner the stretch is one point, as before: no curve.
TEST(BezierSurfaceIntersectBezierSurface, ACurveClippingACornerOfTheLimitsIsFound)
{
  ASSERT_EQ(RQ::Tolerance::SamePoint_, 1e-6);
  auto floor = RQTest::HorizontalPlane(0.0, 0.0, 1.0, 0.0, 1.0);
  struct Case
  {
    char const* name;
    Vector3D a, b; // the crossings of the corner's two sides
    int curves;
  } const cases[] = {
    {"one crossing beyond the tolerance, at the corner (1, 0)", {1.0 - 2.2e-6, 0, 0}, {1, 5e-7, 0}, 1},
    {"one crossing beyond it, at the corner (1, 1)", {1, 1.0 - 3e-6, 0}, {1.0 - 6e-7, 1, 0}, 1},
    {"one crossing beyond it, at the low corner", {1.5e-6, 0, 0}, {0, 8e-7, 0}, 1},
    {"both crossings within the tolerance of the low corner", {3e-7, 0, 0}, {0, 4e-7, 0}, 0},
    {"both within the tolerance of the corner (0, 1)", {0, 1.0 - 5e-7, 0}, {2e-7, 1, 0}, 0},
  };
  double const tolerance = 1e-5;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Vector3D along = c.b;
    along -= c.a;
    along.Normalize();
    // The wall's corners: 2 either way along the line through the crossings, z = -1 and 1.
    auto corner = [&](double s, double z) {
      Vector3D p = along;
      p *= s;
      p += c.a;
      p[2] = z;
      return p;
    };
    auto wall = RQTest::BilinearPatch(corner(-2, -1), corner(2, -1), corner(-2, 1), corner(2, 1));
    RQTest::RawCurves raw;
    RecordingErrorHandler log;
    EXPECT_EQ(Intersector::BezSurface_Intersect_BezSurface(floor.get(), nullptr, wall.get(), nullptr, tolerance,
                                                           &raw.records),
              Error::No_errors);
    EXPECT_EQ(raw.records.Size(), c.curves);
    if (raw.records.Size() != 1)
      continue;
    RQ::BSplineCurve const* curve = raw.records[0].curve3D;
    Interval range;
    curve->Inquire_Limits(range);
    Vector3D first, last;
    curve->Evaluate(range.Min(), first);
    curve->Evaluate(range.Max(), last);
    // From one crossing to the other, either way round, and on both planes between them.
    double const ends = std::min(first.Distance(c.a) + last.Distance(c.b), first.Distance(c.b) + last.Distance(c.a));
    EXPECT_LT(ends, 1e-9);
    for (int i = 0; i <= 20; ++i)
    {
      Vector3D p;
      curve->Evaluate(range.Interpolate(i / 20.0), p);
      Vector3D offset = p;
      offset -= c.a;
      EXPECT_NEAR(p.Z(), 0.0, tolerance) << "at " << i;
      EXPECT_NEAR(offset.X() * along.Y() - offset.Y() * along.X(), 0.0, tolerance) << "at " << i;
    }
  }
}

TEST(BezierSurfaceIntersectBezierSurface, KnotIntervalsSpannedByARange)
{
  auto cylinder = RQTest::Cylinder(); // four pieces in u, one in v
  struct Case
  {
    Interval range;
    short direction;
    int count;
  } const cases[] = {
    {Interval(0.0, 4.0), 0, 4}, {Interval(0.5, 2.5), 0, 3}, {Interval(1.0, 2.0), 0, 1},
    {Interval(1.0, 2.001), 0, 2}, {Interval(0.2, 0.3), 0, 1}, {Interval(0.0, 1.0), 1, 1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "[" << c.range.Min() << ", " << c.range.Max() << "] dir " << c.direction);
    EXPECT_EQ(Intersector::NumIntervalsSpanned(cylinder.get(), c.range, c.direction), c.count);
  }
  RQ::Plane* plane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane), Error::No_errors);
  Owned<RQ::Plane> owned(plane);
  EXPECT_EQ(Intersector::NumIntervalsSpanned(plane, Interval(0.0, 4.0), 0), 1);
}

TEST(BezierSurfaceIntersectBezierSurface, IsoparameterAtAChordDistance)
{
  // x = u^2 along u (control points 0, 0, 1), y = v.
  auto surface = RQTest::BezierSurface(2, 1, {0, 1}, {0, 1}, {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0},
                                       3, false);
  struct Case
  {
    double start;
    double distance;
    double expected; // the parameter, or NaN: check the chord to within 1 %
  } const cases[] = {
    {0.2, 0.5, NAN}, {0.9, -0.3, NAN}, {0.5, 0.0, 0.5}, {0.5, 10.0, 1.0}, {0.5, -10.0, 0.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "from " << c.start << " by " << c.distance);
    double t = -1.0;
    EXPECT_EQ(Intersector::Surface_Compute_IsoparameterFromDistance(surface.get(), 0, c.start, 1e-6, c.distance, &t),
              Error::No_errors);
    if (!std::isnan(c.expected))
    {
      EXPECT_DOUBLE_EQ(t, c.expected);
      continue;
    }
    EXPECT_NEAR(t * t - c.start * c.start, c.distance, 0.01 * std::fabs(c.distance));
  }
  // In v the surface is uniform: the first trial lands on the distance.
  double t = -1.0;
  Intersector::Surface_Compute_IsoparameterFromDistance(surface.get(), 1, 0.25, 1e-6, 0.5, &t);
  EXPECT_NEAR(t, 0.75, 1e-12);
}
