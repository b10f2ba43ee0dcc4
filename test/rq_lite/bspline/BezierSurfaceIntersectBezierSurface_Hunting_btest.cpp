// Tests of hunting on B-spline forms of test surfaces: a straight line of intersection
// across the box (two boundary points, one segment, no split), a closed loop inside one grid
// cell (nothing found, nothing said), a circle across a seam, the split of a box and the
// points of its split line, the points a part only a few tolerances high keeps on the side
// it shares with its parent, a split line's point beyond the box inside a box traced
// already, the first splits along surface 1's creases and the points on them as each box
// sees them, the depth limit and the deeper one of a box refining a bend (a hairpin whose
// tip needs more splits than other boxes may make), invalid split parameters, lone points in
// boxes too small to split, the points left unpaired after hunting (closed on either
// surface's limits), a new point beside an equivalent one crossing the side the other way,
// the mark a settling split leaves on its parts, and the linking of segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../../rq_lite/src/bspline/SurfSurfIsectSheetSide.h"
#include "HuntingTestTools.h"
#include "SurfSurfIsectTestSurfaces.h"
#include "rq/base/Error.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::IntervalVector2D;
using RQTest::Entry;
using RQTest::HuntingSetUp;
using RQTest::Owned;

namespace
{

IntervalVector2D const UnitBox(0.0, 1.0, 0.0, 1.0);
std::string const Prefix = "BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_BezSurface:  ";
std::string const IncompleteLine = "     :  Likely incomplete intersection curve!\n";

HuntingSetUp Crossing()
{
  return HuntingSetUp(RQTest::FlatSquare(), RQTest::CrossingPlane());
}

// The vertical plane through (0, 1) and (1, 0) (the square's corners) as (s, 1 - s, t).
Owned<RQ::BSplineSurface> DiagonalPlane()
{
  return RQTest::PlanePatch({0, 1, 0}, {1, -1, 0}, {0, 0, 1}, {-1.0, 2.0, -1.0, 1.0});
}

// The plane x = 0.5 as (0.5, s, t) over [0.3, 2] x [-1, 1]: the curve on the flat square
// begins on this plane's boundary s = 0.3, inside the square.
Owned<RQ::BSplineSurface> ShortCrossingPlane()
{
  return RQTest::PlanePatch({0.5, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3, 2.0, -1.0, 1.0});
}

// The vertical plane x = y as (s, s, t): the curve on the flat square runs from (0, 0) to
// (1, 1).
Owned<RQ::BSplineSurface> BisectingPlane()
{
  return RQTest::PlanePatch({0, 0, 0}, {1, 1, 0}, {0, 0, 1}, {-1.0, 2.0, -1.0, 1.0});
}

// The sheet z = f(u) + g(v) over [0, 1] x [0, 1] (x = u, y = v), f and g flat up to a crease
// and rising at 45 degrees after it (no crease for a break outside (0, 1)).
Owned<RQ::BSplineSurface> CreasedSheet(double creaseU, double creaseV)
{
  auto breaks = [](double crease) {
    return crease > 0.0 && crease < 1.0 ? std::vector<double>{0.0, crease, 1.0} : std::vector<double>{0.0, 1.0};
  };
  auto rise = [](double t, double crease) { return crease > 0.0 && crease < 1.0 ? std::max(0.0, t - crease) : 0.0; };
  std::vector<double> const bu = breaks(creaseU), bv = breaks(creaseV);
  std::vector<double> points;
  for (double v : bv)
    for (double u : bu)
      points.insert(points.end(), {u, v, rise(u, creaseU) + rise(v, creaseV)});
  return RQTest::BezierSurface(1, 1, bu, bv, points, 3, false);
}

// The roof z = 0.5 (1 - |x - 1|) over [0, 2] x [0, 2] (x = u, y = v), creased along its
// ridge u = 1.
Owned<RQ::BSplineSurface> Roof()
{
  return RQTest::BezierSurface(1, 1, {0, 1, 2}, {0, 2}, {0, 0, 0, 1, 0, 0.5, 2, 0, 0, 0, 2, 0, 1, 2, 0.5, 2, 2, 0}, 3,
                               false);
}

// A sheet of two planar pieces meeting along the line through (0.5, 0.5, 0) along `along`
// (in the xy plane), the crease at s = 1 of its parameters over [0, 2] x [0, 2]: z = k a +
// c |b|, a the distance along the crease and b across it (along `across`). It meets the
// flat square z = 0 in a corner at (0.5, 0.5), whose branches leave along
// (+-across - (c / k) along).
Owned<RQ::BSplineSurface> TiltedCreasedSheet(RQ::Vector3D const& along, RQ::Vector3D const& across, double k, double c)
{
  std::vector<double> points;
  for (double a : {-1.0, 1.0})
    for (double b : {-1.0, 0.0, 1.0})
      points.insert(points.end(), {0.5 + a * along.X() + b * across.X(), 0.5 + a * along.Y() + b * across.Y(),
                                   k * a + c * std::fabs(b)});
  return RQTest::BezierSurface(1, 1, {0, 1, 2}, {0, 2}, points, 3, false);
}

// The vertical wall (100 x(s), 100 y(s), z) over s in [0, 1], z in [-1, 1], (x, y) the
// cubic of the control points (c - w, 0), (c, h), (c, h), (c + k w, 0): it meets the
// square (100 u, 100 v, 0) in a hairpin that rises from (c - w, 0) to its tip at v = 0.75 h
// and comes back to (c + k w, 0), its branches at most (1 + k) w apart. The symmetric tip
// is 37.5 w^2 / h round in 3-D.
Owned<RQ::BSplineSurface> HairpinWall(double c, double w, double k, double h)
{
  double const xy[4][2] = {{c - w, 0.0}, {c, h}, {c, h}, {c + k * w, 0.0}};
  std::vector<double> points;
  for (double t : {-1.0, 1.0})
    for (auto const& p : xy)
      points.insert(points.end(), {100.0 * p[0], 100.0 * p[1], t});
  return RQTest::BezierSurface(3, 1, {0, 1}, {0, 1}, points, 3, false);
}

void ExpectPointAt(SurfSurfIsectPtOnCurve const& p, double u, double v)
{
  EXPECT_NEAR(p.end1.end.s[0], u, 1e-9);
  EXPECT_NEAR(p.end1.end.s[1], v, 1e-9);
}

} // namespace

TEST(Hunting, AStraightLineAcrossTheBoxGivesTwoBoundaryPointsAndOneSegmentWithoutASplit)
{
  struct Case
  {
    char const* name;
    Owned<RQ::BSplineSurface> (*surface2)();
    double startU, startV, endU, endV;
  } const cases[] = {
    {"across the middle", RQTest::CrossingPlane, 0.5, 0.0, 0.5, 1.0},
    // Both ends are corners, each found by two boundary lines and kept once.
    {"corner to corner", DiagonalPlane, 0.0, 1.0, 1.0, 0.0},
    // Surface 2's boundary line gives the start, where no segment may end.
    {"from surface 2's limits", ShortCrossingPlane, 0.5, 0.3, 0.5, 1.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h(RQTest::FlatSquare(), c.surface2());
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(h.Hunt(), RQ::Error::No_errors);
    auto const& points = h.isect.Inquire_Points();
    auto const& segments = h.isect.Inquire_Segments();
    ASSERT_EQ(points.Size(), 2);
    ASSERT_EQ(segments.Size(), 1);
    ExpectPointAt(points[segments[0].start], c.startU, c.startV);
    ExpectPointAt(points[segments[0].end], c.endU, c.endV);
    EXPECT_EQ(points[segments[0].start].outgoingSegment, 0);
    EXPECT_EQ(points[segments[0].end].incomingSegment, 0);
    // Found in the first box: no split.
    EXPECT_TRUE(RQTest::SameBox(segments[0].box1, UnitBox));
    EXPECT_TRUE(RQTest::SameBox(segments[0].box2, h.geometry.second.limits));
    EXPECT_TRUE(h.isect.Inquire_Intervals().IsEmpty());
    EXPECT_TRUE(log.Messages().empty());
  }
}

TEST(Hunting, AClosedLoopInsideOneGridCellYieldsNoSegmentAndNoMessage)
{
  HuntingSetUp h(RQTest::FlatSquare(), RQTest::SmallDome());
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(h.Hunt(), RQ::Error::No_errors);
  EXPECT_TRUE(h.isect.Inquire_Points().IsEmpty());
  EXPECT_TRUE(h.isect.Inquire_Segments().IsEmpty());
  EXPECT_TRUE(h.isect.Inquire_Intervals().IsEmpty());
  EXPECT_TRUE(log.Messages().empty());
}

TEST(Hunting, ACircleAcrossTheSeamOfAClosedSurfaceIsSplitIntoSegmentsFromSeamToSeam)
{
  // The cylinder (u once round in [0, 4], closed) cut by the plane z = 0.5.
  auto cylinder = RQTest::Cylinder();
  auto plane = RQTest::HorizontalPlane(0.5);
  SurfSurfIsectGeometry geometry = RQTest::TwoSurfaces(cylinder.get(), plane.get());
  BezierSurfaceIntersectBezierSurface isect;
  isect.Assign_Geometry(&geometry);
  RQTest::RawCurves curves;
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(isect.Intersect(1e-4, &curves.records), RQ::Error::No_errors);
  EXPECT_TRUE(log.Messages().empty());
  auto const& points = isect.Inquire_Points();
  auto const& segments = isect.Inquire_Segments();
  // The two copies of the seam point are a seam pair, never joined to each other: the box
  // is split and the pieces chain from one copy round to the other.
  ASSERT_GE(segments.Size(), 2);
  int first = -1, last = -1;
  for (int i = 0; i < points.Size(); ++i)
  {
    SurfSurfIsectPtOnCurve const& p = points[i];
    EXPECT_NEAR(p.point.Z(), 0.5, 1e-9);
    EXPECT_NEAR(std::hypot(p.point.X(), p.point.Y()), 1.0, 1e-9);
    if (p.incomingSegment == SurfSurfIsectPtOnCurve::NoJoin)
    {
      EXPECT_EQ(first, -1);
      first = i;
    }
    if (p.outgoingSegment == SurfSurfIsectPtOnCurve::NoJoin)
    {
      EXPECT_EQ(last, -1);
      last = i;
    }
  }
  ASSERT_GE(first, 0);
  ASSERT_GE(last, 0);
  EXPECT_LT(points[first].point.Distance(points[last].point), 1e-9);
  EXPECT_GT(std::fabs(points[first].end1.end.s[0] - points[last].end1.end.s[0]), 3.9);
  int count = 0;
  for (int p = first; p != last && count <= segments.Size(); ++count)
  {
    int const s = points[p].outgoingSegment;
    ASSERT_GE(s, 0);
    EXPECT_EQ(segments[s].start, p);
    EXPECT_GT(points[segments[s].end].point.Distance(points[p].point), 0.1);
    p = segments[s].end;
  }
  EXPECT_EQ(count, segments.Size());
}

TEST(Hunting, TheBoxIsSplitAlongTheCreasesOfSurface1First)
{
  struct Case
  {
    char const* name;
    double creaseU, creaseV;
    std::vector<IntervalVector2D> boxes; // the first boxes, in list order
  } const cases[] = {
    {"crease in u", 0.5, 0.0, {{0.5, 1.0, 0.0, 1.0}, {0.0, 0.5, 0.0, 1.0}}},
    {"crease in v", 0.0, 0.4, {{0.0, 1.0, 0.4, 1.0}, {0.0, 1.0, 0.0, 0.4}}},
    {"creases in u and v",
     0.5,
     0.4,
     {{0.5, 1.0, 0.4, 1.0}, {0.0, 0.5, 0.4, 1.0}, {0.0, 0.5, 0.0, 0.4}, {0.5, 1.0, 0.0, 0.4}}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The plane y = 0.45 as (s, 0.45, t): the curve runs along u across the creases in u.
    HuntingSetUp h(CreasedSheet(c.creaseU, c.creaseV),
                   RQTest::PlanePatch({0, 0.45, 0}, {1, 0, 0}, {0, 0, 1}, {-1.0, 2.0, -1.0, 2.0}));
    RQTest::RecordingErrorHandler log;
    ASSERT_TRUE(h.isect.InitHuntingGrid(2, 2));
    auto const& intervals = h.isect.Inquire_Intervals();
    ASSERT_EQ(intervals.Size(), static_cast<int>(c.boxes.size()));
    for (int i = 0; i < intervals.Size(); ++i)
    {
      EXPECT_TRUE(RQTest::SameBox(intervals[i].box1, c.boxes[i])) << "box " << i;
      EXPECT_EQ(intervals[i].depth, 0) << "box " << i;
    }
    // No segment crosses a crease. The flat side is one straight piece; the point on the
    // crease carries the flat side's tangent, so the rising side is refined towards it.
    while (!h.isect.Inquire_Intervals().IsEmpty())
      EXPECT_EQ(h.isect.ProcessHuntingInterval(), RQ::Error::No_errors);
    EXPECT_FALSE(h.isect.FindUnpairedIntersectionPoints());
    auto const& segments = h.isect.Inquire_Segments();
    int flat = 0;
    for (SurfSurfIsectSeg const& s : segments)
    {
      bool const below = s.box1.U().Max() <= c.creaseU, above = s.box1.U().Min() >= c.creaseU;
      EXPECT_TRUE(c.creaseU == 0.0 || below || above);
      flat += below || c.creaseU == 0.0 ? 1 : 0;
    }
    EXPECT_EQ(flat, 1);
    EXPECT_GE(segments.Size(), c.creaseU > 0.0 ? 2 : 1);
    EXPECT_TRUE(log.Messages().empty());
  }
}

// Planes z = 0.5 + s (y - 1) + t (x - 1) through the roof's ridge point (1, 1, 0.5): the curve
// runs x - 1 = a (y - 1) on the piece below the ridge (a = s / (0.5 - t)) and
// x - 1 = -b (y - 1) on the piece above (b = s / (0.5 + t)), both for y < 1, so that it turns
// back at the ridge. The point on the ridge carries the direction on the piece below, and
// the boxes above the ridge see it with the direction on their own piece: in the box below
// the point, which has it at a corner, the point and the curve's end at y = 0 join one way;
// where the curve above runs along the ridge, the point may start or end a curve in the box
// beside the ridge, and the split through it runs across the curve there, inside the box.
TEST(Hunting, APointOnACreaseIsSeenByEachBoxWithTheCurveOnItsOwnPiece)
{
  struct Case
  {
    char const* name;
    double s, t;
    bool alongAbove; // the curve above the ridge within 5 degrees of it
  } const cases[] = {
    {"5.7 degrees off the ridge on both pieces", 0.05, 0.0, false},
    {"3.4 degrees below, 5.7 above", 0.04, -0.1, false},
    {"53 degrees below, 2.4 above", 0.04, 0.47, true},
    {"45 degrees below, 1.2 above", 0.02, 0.48, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h(Roof(), RQTest::PlanePatch({0, 0, 0.5 - c.s - c.t}, {1, 0, c.t}, {0, 1, c.s},
                                              {-1.0, 3.0, -1.0, 3.0}));
    RQTest::RecordingErrorHandler log;
    ASSERT_TRUE(h.isect.InitHuntingGrid(2, 2));
    auto const& points = h.isect.Inquire_Points();
    double const b = c.s / (0.5 + c.t);
    int ridge = -1, end = -1;
    for (int i = 0; i < points.Size(); ++i)
    {
      double const u = points[i].end1.end.s[0], v = points[i].end1.end.s[1];
      if (std::fabs(u - 1.0) < 1e-12 && std::fabs(v - 1.0) < 1e-9)
        ridge = i;
      if (std::fabs(u - (1.0 + b)) < 1e-9 && v == 0.0)
        end = i;
    }
    ASSERT_GE(ridge, 0);
    ASSERT_GE(end, 0);
    SurfSurfIsectInterval below;
    below.box1 = IntervalVector2D(1.0, 2.0, 0.0, points[ridge].end1.end.s[1]);
    below.box2 = h.geometry.second.limits;
    SurfSurfIsectPtInInterval atRidge, atEnd;
    ASSERT_TRUE(h.isect.Interval_ClassifyPtSeenFromBox(below, ridge, atRidge));
    ASSERT_TRUE(h.isect.Interval_ClassifyPtSeenFromBox(below, end, atEnd));
    EXPECT_NE(atRidge.canStart && atEnd.canEnd, atEnd.canStart && atRidge.canEnd);

    SurfSurfIsectInterval beside;
    beside.box1 = IntervalVector2D(1.0, 2.0, 0.0, 2.0);
    beside.box2 = h.geometry.second.limits;
    ASSERT_TRUE(h.isect.Interval_ClassifyPtSeenFromBox(beside, ridge, atRidge));
    EXPECT_EQ(atRidge.canStart && atRidge.canEnd, c.alongAbove);
    if (!c.alongAbove)
      continue;
    unsigned char direction = 0;
    double parameter = 0.0;
    h.isect.Determine1DoublyJoinablePtSplitVar(ridge, beside.box1, &direction, &parameter);
    EXPECT_EQ(direction, 1);
    EXPECT_DOUBLE_EQ(parameter, points[ridge].end1.end.s[1]);
  }
}

TEST(Hunting, TheFirstBoxIsTheSearchedBoxInCellsOfTheGrid)
{
  HuntingSetUp h = Crossing();
  ASSERT_TRUE(h.isect.InitHuntingGrid(4, 5));
  auto const& intervals = h.isect.Inquire_Intervals();
  ASSERT_EQ(intervals.Size(), 1);
  EXPECT_TRUE(RQTest::SameBox(intervals[0].box1, UnitBox));
  EXPECT_TRUE(RQTest::SameBox(intervals[0].box2, h.geometry.second.limits));
  EXPECT_DOUBLE_EQ(intervals[0].cell.U(), 0.25);
  EXPECT_DOUBLE_EQ(intervals[0].cell.V(), 0.2);
  EXPECT_EQ(intervals[0].depth, 0);
  // The boundary points with their joinability: the curve enters at v = 0, leaves at v = 1.
  ASSERT_EQ(intervals[0].points.Size(), 2);
  SurfSurfIsectPtInInterval const& in = intervals[0].points[0];
  SurfSurfIsectPtInInterval const& out = intervals[0].points[1];
  ExpectPointAt(h.isect.Inquire_Points()[in.point], 0.5, 0.0);
  ExpectPointAt(h.isect.Inquire_Points()[out.point], 0.5, 1.0);
  EXPECT_TRUE(in.canStart);
  EXPECT_FALSE(in.canEnd);
  EXPECT_FALSE(out.canStart);
  EXPECT_TRUE(out.canEnd);
}

TEST(Hunting, ASplitFilesThePointsOfTheSplitLineInBothParts)
{
  HuntingSetUp h = Crossing();
  ASSERT_TRUE(h.isect.InitHuntingGrid(2, 2));
  RQTest::RecordingErrorHandler log;
  ASSERT_EQ(h.isect.SplitHuntingInterval(0, 0.4, 1, true), RQ::Error::No_errors);
  auto const& intervals = h.isect.Inquire_Intervals();
  auto const& points = h.isect.Inquire_Points();
  ASSERT_EQ(intervals.Size(), 2);
  SurfSurfIsectInterval const& upper = intervals[0];
  SurfSurfIsectInterval const& lower = intervals[1];
  EXPECT_TRUE(RQTest::SameBox(upper.box1, IntervalVector2D(0.0, 1.0, 0.4, 1.0)));
  EXPECT_TRUE(RQTest::SameBox(lower.box1, IntervalVector2D(0.0, 1.0, 0.0, 0.4)));
  EXPECT_EQ(upper.depth, 1);
  EXPECT_EQ(lower.depth, 1);
  EXPECT_EQ(upper.cell.U(), lower.cell.U());
  EXPECT_EQ(upper.cell.V(), lower.cell.V());
  EXPECT_TRUE(RQTest::SameBox(upper.box2, lower.box2));
  ASSERT_EQ(points.Size(), 3);
  ExpectPointAt(points[2], 0.5, 0.4);
  // Each part: its old boundary point and the split line's point, which may end the lower
  // part's segment and start the upper part's.
  ASSERT_EQ(upper.points.Size(), 2);
  ASSERT_EQ(lower.points.Size(), 2);
  EXPECT_EQ(upper.points[0].point, 1);
  EXPECT_EQ(upper.points[1].point, 2);
  EXPECT_TRUE(upper.points[1].canStart);
  EXPECT_FALSE(upper.points[1].canEnd);
  EXPECT_EQ(lower.points[0].point, 0);
  EXPECT_EQ(lower.points[1].point, 2);
  EXPECT_TRUE(lower.points[1].canEnd);
  EXPECT_FALSE(lower.points[1].canStart);
  EXPECT_TRUE(log.Messages().empty());
  // Hunting the two parts gives two segments joined at the split point.
  RQ::Error status = RQ::Error::No_errors;
  while (!h.isect.Inquire_Intervals().IsEmpty())
    if (RQ::Error r = h.isect.ProcessHuntingInterval(); r != RQ::Error::No_errors)
      status = r;
  EXPECT_EQ(status, RQ::Error::No_errors);
  auto const& segments = h.isect.Inquire_Segments();
  ASSERT_EQ(segments.Size(), 2);
  EXPECT_EQ(points[2].incomingSegment >= 0, true);
  EXPECT_EQ(points[2].outgoingSegment >= 0, true);
  EXPECT_EQ(segments[points[2].outgoingSegment].end, 1);
  EXPECT_EQ(segments[points[2].incomingSegment].start, 0);
  EXPECT_FALSE(h.isect.FindUnpairedIntersectionPoints());
}

// A box of the flat square only four tolerances high whose curve ends on its top side at a
// point 0.35 tolerances above it (within the tolerance in 3-D, within a tenth of the box
// in parameters): the upper part of its split shares that side and keeps the point,
// although it lies more than a tenth of the part's height beyond it.
TEST(Hunting, APartOnlyAFewTolerancesHighKeepsThePointOnTheSideItSharesWithItsParent)
{
  double const tol = RQ::Tolerance::SamePoint_;
  HuntingSetUp h = Crossing();
  int const top = h.AddFlatPoint(0.5, 0.5 + 4.35 * tol, 0, 1);
  SurfSurfIsectPtInInterval entry = Entry(top, false, true);
  entry.sideClass.sides = SurfSurfIsectSideClass::SideVMax;
  int const n = h.AddInterval(IntervalVector2D(0.0, 1.0, 0.5, 0.5 + 4.0 * tol), {entry});
  RQTest::RecordingErrorHandler log;
  ASSERT_EQ(h.isect.SplitHuntingInterval(n, 0.5 + 2.0 * tol, 1, true), RQ::Error::No_errors);
  SurfSurfIsectInterval const& upper = h.isect.Inquire_Intervals()[n];
  // The split line's crossing starts the part's curve and the top point ends it.
  ASSERT_EQ(upper.points.Size(), 2);
  auto const at = [&](int point) {
    for (SurfSurfIsectPtInInterval const& e : upper.points)
      if (e.point == point)
        return &e;
    return static_cast<SurfSurfIsectPtInInterval const*>(nullptr);
  };
  SurfSurfIsectPtInInterval const* kept = at(top);
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->canEnd);
  EXPECT_FALSE(kept->canStart);
  EXPECT_EQ(kept->sideClass.sides, SurfSurfIsectSideClass::SideVMax);
  SurfSurfIsectPtInInterval const* crossing = at(top + 1);
  ASSERT_NE(crossing, nullptr);
  ExpectPointAt(h.isect.Inquire_Points()[top + 1], 0.5, 0.5 + 2.0 * tol);
  EXPECT_TRUE(crossing->canStart);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(Hunting, AnEndOfASplitLineOnTheBoxBoundaryIsOfferedToTheNeighbours)
{
  struct Case
  {
    char const* name;
    bool neighbourHasIt;
  } const cases[] = {{"new to the neighbour", false}, {"already in the neighbour", true}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The curve x = y crosses the common side v = 0.5 of two boxes at u = 0.5.
    HuntingSetUp h(RQTest::FlatSquare(), BisectingPlane());
    std::vector<SurfSurfIsectPtInInterval> below;
    if (c.neighbourHasIt)
      below.push_back(Entry(h.AddFlatPoint(0.5, 0.5, 1, 1), false, true));
    int const neighbour = h.AddInterval(IntervalVector2D(0.0, 1.0, 0.0, 0.5), below);
    int const n = h.AddInterval(IntervalVector2D(0.0, 1.0, 0.5, 1.0), {});
    int const before = h.isect.Inquire_Points().Size();
    RQTest::RecordingErrorHandler log;
    ASSERT_EQ(h.isect.SplitHuntingInterval(n, 0.5, 0, true), RQ::Error::No_errors);
    auto const& intervals = h.isect.Inquire_Intervals();
    ASSERT_EQ(intervals.Size(), 3);
    ASSERT_EQ(h.isect.Inquire_Points().Size(), before + 1);
    int const p = before;
    ExpectPointAt(h.isect.Inquire_Points()[p], 0.5, 0.5);
    // The upper part holds it; the lower part, which the curve only touches at its corner,
    // cannot, and says so; the neighbour below holds one copy of it.
    ASSERT_EQ(intervals[n].points.Size(), 1);
    EXPECT_EQ(intervals[n].points[0].point, p);
    EXPECT_TRUE(intervals[n].points[0].canStart);
    EXPECT_TRUE(intervals[2].points.IsEmpty());
    EXPECT_EQ(log.Texts("warning"),
              std::vector<std::string>{"SplitHuntingInterval:  Did not add PtsOnCurve #" + std::to_string(p) +
                                       " to left subinterval!!\n"});
    ASSERT_EQ(intervals[neighbour].points.Size(), 1);
    if (!c.neighbourHasIt)
    {
      EXPECT_EQ(intervals[neighbour].points[0].point, p);
      EXPECT_TRUE(intervals[neighbour].points[0].canEnd);
      EXPECT_FALSE(intervals[neighbour].points[0].canStart);
    }
    EXPECT_EQ(log.Messages().size(), 1u);
  }
}

// The curve v = 0.5 - tol / 2 on the flat square runs half a tolerance below the bottom side
// of the box [0, 1] x [0.5, 1], so that the box's split line u = 0.5 meets it within the
// tolerance of that side. Where the box below has been traced already (a segment made in
// it, across its width), that crossing is the segment's and no point of the box: neither
// part holds it. Where no box has traced it, the point stays on the side of both parts.
TEST(Hunting, ASplitLinePointBeyondTheBoxInsideATracedBoxIsLeftOut)
{
  struct Case
  {
    char const* name;
    bool traced;
  } const cases[] = {{"traced below", true}, {"not traced", false}};
  double const tol = RQ::Tolerance::SamePoint_;
  double const v = 0.5 - 0.5 * tol;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h(RQTest::FlatSquare(), RQTest::PlanePatch({0, v, 0}, {1, 0, 0}, {0, 0, 1}, {-1.0, 2.0, -1.0, 1.0}));
    if (c.traced)
    {
      int segment = -1;
      ASSERT_TRUE(h.isect.CreateSeg(h.AddFlatPoint(0.0, v, 1, 0), h.AddFlatPoint(1.0, v, 1, 0), &segment));
      ASSERT_EQ(segment, 0);
      h.isect.Edit_Segments()[segment].box1 = IntervalVector2D(0.0, 1.0, 0.0, 0.5);
    }
    int const n = h.AddInterval(IntervalVector2D(0.0, 1.0, 0.5, 1.0), {});
    RQTest::RecordingErrorHandler log;
    ASSERT_EQ(h.isect.SplitHuntingInterval(n, 0.5, 0, true), RQ::Error::No_errors);
    auto const& intervals = h.isect.Inquire_Intervals();
    ASSERT_EQ(intervals.Size(), 2);
    for (SurfSurfIsectInterval const& part : intervals)
    {
      if (c.traced)
      {
        EXPECT_TRUE(part.points.IsEmpty());
        continue;
      }
      ASSERT_EQ(part.points.Size(), 1);
      SurfSurfIsectPtOnCurve const& p = h.isect.Inquire_Points()[part.points[0].point];
      EXPECT_NEAR(p.end1.end.s[0], 0.5, 1e-9);
      EXPECT_NEAR(p.end1.end.s[1], v, 1e-9);
      EXPECT_TRUE((part.points[0].sideClass.sides & SurfSurfIsectSideClass::SideVMin) != 0);
    }
  }
}

TEST(Hunting, ASplitParameterNotInsideTheRangeDropsTheInterval)
{
  struct Case
  {
    unsigned char direction;
    double parameter;
    char const* text;
  } const cases[] = {
    {0, 0.0, "Invalid hunting U split parameter - 0.000000 not in [0.000000, 1.000000]!\n"},
    {1, 1.5, "Invalid hunting V split parameter - 1.500000 not in [0.000000, 1.000000]!\n"},
    {1, 1.0 - 1e-10, "Invalid hunting V split parameter - 1.000000 not in [0.000000, 1.000000]!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.parameter);
    HuntingSetUp h = Crossing();
    int const p = h.AddFlatPoint(0.5, 0.5, 0, 1);
    h.AddInterval(UnitBox, {Entry(p, true, true)});
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(h.isect.SplitHuntingInterval(0, c.parameter, c.direction, true), RQ::Error::Inaccurate_intersection);
    EXPECT_TRUE(h.isect.Inquire_Intervals().IsEmpty());
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  " + Prefix + c.text});
  }
}

TEST(Hunting, AtDepth30TheIntervalIsRejectedWithTheOverflowMessage)
{
  HuntingSetUp h = Crossing();
  std::vector<SurfSurfIsectPtInInterval> entries;
  for (double v : {0.2, 0.5, 0.8})
    entries.push_back(Entry(h.AddFlatPoint(0.5, v, 0, 1), true, true));
  int const n = h.AddInterval(UnitBox, entries);
  h.isect.Edit_Intervals()[n].depth = 30;
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(h.isect.ProcessHuntingInterval(), RQ::Error::Incomplete_intersection);
  EXPECT_TRUE(h.isect.Inquire_Intervals().IsEmpty());
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{Prefix + "Recursion overflow during hunting:  Rejecting 3-point interval!\n" +
                                     IncompleteLine});
  // Its points are left open inside the limits: unpaired, the first one reported.
  log.Forget();
  EXPECT_TRUE(h.isect.FindUnpairedIntersectionPoints());
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{Prefix + "Intersection point #0 not paired!\n" + IncompleteLine});
}

// The work list's boxes by (depth, number of points), each tagged by the minimum u of its box:
// the shallowest box that is not waiting with one point (the last of equals) goes to the end,
// where the hunt takes it next, and the others keep their order.
TEST(Hunting, TheShallowestBoxToSplitIsBroughtToTheEndOfTheWorkList)
{
  struct Box
  {
    int depth;
    int points;
  };
  struct Case
  {
    char const* name;
    std::vector<Box> boxes;
    std::vector<int> order; // the tags after the move
  } const cases[] = {
    {"a deeper box last", {{3, 2}, {1, 1}, {2, 2}, {5, 0}}, {0, 1, 3, 2}},
    {"the last of two equally shallow", {{2, 2}, {2, 0}, {4, 2}}, {0, 2, 1}},
    {"the shallowest already last", {{4, 2}, {1, 3}}, {0, 1}},
    {"every box waiting with one point", {{3, 1}, {1, 1}}, {0, 1}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    for (std::size_t k = 0; k < c.boxes.size(); ++k)
    {
      std::vector<SurfSurfIsectPtInInterval> entries;
      for (int i = 0; i < c.boxes[k].points; ++i)
        entries.push_back(Entry(h.AddFlatPoint(0.5, 0.1 + 0.2 * i, 0, 1), true, true));
      double const tag = static_cast<double>(k);
      int const n = h.AddInterval(IntervalVector2D(tag, tag + 1.0, 0.0, 1.0), entries);
      h.isect.Edit_Intervals()[n].depth = c.boxes[k].depth;
    }
    h.isect.BringShallowestIntervalLast();
    std::vector<int> order;
    for (int k = 0; k < h.isect.Inquire_Intervals().Size(); ++k)
      order.push_back(static_cast<int>(h.isect.Inquire_Intervals()[k].box1.U().Min()));
    EXPECT_EQ(order, c.order);
  }
}

TEST(Hunting, AHairpinIsRefinedToItsTipPastTheDepthLimitOfOtherBoxes)
{
  // Each split leaves the tip in one box with the ends of the turn nearly opposite: the
  // narrower the hairpin, the more splits its tip needs (past 30 levels for all but the
  // first, hunted to the intersector's least tolerance on a square 100 across).
  struct Case
  {
    double c, w, k;
  } const cases[] = {{0.4637, 0.05, 1.0}, {0.4637, 0.002, 1.0}, {0.5213, 0.001, 1.0}, {0.5213, 0.0015, 1.5}};
  for (Case const& hairpin : cases)
  {
    SCOPED_TRACE(hairpin.w);
    HuntingSetUp h(RQTest::PlanePatch({0, 0, 0}, {100, 0, 0}, {0, 100, 0}, UnitBox),
                   HairpinWall(hairpin.c, hairpin.w, hairpin.k, 1.13));
    h.geometry.samePointTolerance = BezierSurfaceIntersectBezierSurface::Minimum_Tolerance();
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(h.Hunt(), RQ::Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
    // One chain of segments from the start over the tip to the end.
    auto const& points = h.isect.Inquire_Points();
    auto const& segments = h.isect.Inquire_Segments();
    std::vector<int> starts;
    for (int k = 0; k < points.Size(); ++k)
      if (points[k].outgoingSegment >= 0 && points[k].incomingSegment < 0)
        starts.push_back(k);
    ASSERT_EQ(starts.size(), 1u);
    ExpectPointAt(points[starts[0]], hairpin.c - hairpin.w, 0.0);
    int at = starts[0], count = 0;
    double highest = 0.0;
    for (; points[at].outgoingSegment >= 0 && count <= segments.Size(); ++count)
    {
      at = segments[points[at].outgoingSegment].end;
      highest = std::max(highest, points[at].end1.end.s[1]);
    }
    EXPECT_EQ(count, segments.Size());
    ExpectPointAt(points[at], hairpin.c + hairpin.k * hairpin.w, 0.0);
    // The chain's points reach the tip, at v = 0.8475.
    EXPECT_GT(highest, 0.8475 - 0.001);
  }
}

TEST(Hunting, ABoxRefiningABendGoesTwentyLevelsDeeperThanTheOthers)
{
  // The pair of a turn back: entering across v = 0 upwards, leaving across it downwards,
  // the operands crossing at the sine given. Where they nearly touch the box is not
  // refining a bend.
  struct Case
  {
    int depth;
    double sine;
    bool split;
  } const cases[] = {{30, 1.0, true}, {49, 1.0, true}, {49, 0.06, true}, {50, 1.0, false}, {30, 0.04, false}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", sine " << c.sine);
    HuntingSetUp h = Crossing();
    int const a = h.AddFlatPoint(0.4, 0.0, 0, 1);
    int const b = h.AddFlatPoint(0.6, 0.0, 0, -1);
    for (int p : {a, b})
      h.isect.Edit_Points()[p].end2.normal = RQ::Vector3D(c.sine, 0.0, std::sqrt(1.0 - c.sine * c.sine));
    int const n = h.AddInterval(UnitBox, {Entry(a, true, false), Entry(b, false, true)});
    h.isect.Edit_Intervals()[n].depth = c.depth;
    RQTest::RecordingErrorHandler log;
    if (c.split)
    {
      EXPECT_EQ(h.isect.ProcessHuntingInterval(), RQ::Error::No_errors);
      auto const& parts = h.isect.Inquire_Intervals();
      ASSERT_EQ(parts.Size(), 2);
      for (SurfSurfIsectInterval const& part : parts)
      {
        EXPECT_EQ(part.depth, c.depth + 1);
        EXPECT_TRUE(part.refiningBend);
      }
      EXPECT_TRUE(log.Texts("error").empty());
    }
    else
    {
      EXPECT_EQ(h.isect.ProcessHuntingInterval(), RQ::Error::Incomplete_intersection);
      EXPECT_TRUE(h.isect.Inquire_Intervals().IsEmpty());
      EXPECT_EQ(log.Texts("error"),
                std::vector<std::string>{Prefix + "Recursion overflow during hunting:  Rejecting 2-point interval!\n" +
                                         IncompleteLine});
    }
  }
}

TEST(Hunting, CountedSplitsDeepenBothPartsAndUncountedOnesDoNot)
{
  HuntingSetUp h = Crossing();
  int const a = h.AddFlatPoint(0.5, 0.2, 0, 1);
  int const b = h.AddFlatPoint(0.5, 0.8, 0, 1);
  int const n = h.AddInterval(UnitBox, {Entry(a, true, false), Entry(b, false, true)});
  h.isect.Edit_Intervals()[n].depth = 28;
  ASSERT_EQ(h.isect.SplitHuntingInterval(n, 0.25, 0, false), RQ::Error::No_errors);
  ASSERT_EQ(h.isect.Inquire_Intervals().Size(), 2);
  EXPECT_EQ(h.isect.Inquire_Intervals()[0].depth, 28);
  EXPECT_EQ(h.isect.Inquire_Intervals()[1].depth, 28);
  h.isect.Edit_Intervals()[0].depth = 29;
  ASSERT_EQ(h.isect.SplitHuntingInterval(0, 0.5, 1, true), RQ::Error::No_errors);
  ASSERT_EQ(h.isect.Inquire_Intervals().Size(), 3);
  EXPECT_EQ(h.isect.Inquire_Intervals()[0].depth, 30);
  EXPECT_EQ(h.isect.Inquire_Intervals()[2].depth, 30);
  // The last split that is allowed: the parts cannot be split again.
  RQTest::RecordingErrorHandler log;
  EXPECT_EQ(h.isect.SplitHuntingInterval(0, 0.75, 1, true), RQ::Error::Incomplete_intersection);
  EXPECT_EQ(h.isect.Inquire_Intervals().Size(), 2);
}

// A box of points along the curve u = 0.5: where one of them can both start and end the
// curve, the box is split through it to settle its way there, and both parts are marked
// made by a settling split (a stall they show is that split's alone); a split between the
// pairs of a box marks neither, nor does a later split of a marked part.
TEST(Hunting, ASplitThroughAPointToSettleItsWayMarksBothPartsAndNoOtherSplitDoes)
{
  struct Point
  {
    double v;
    bool canStart, canEnd;
  };
  struct Case
  {
    char const* name;
    std::vector<Point> points;
    double splitV;
    bool settling;
  } const cases[] = {
    {"through a point starting and ending", {{0.0, true, false}, {0.4, true, true}, {1.0, false, true}}, 0.4, true},
    {"between two pairs",
     {{0.1, true, false}, {0.3, false, true}, {0.7, true, false}, {0.9, false, true}},
     0.5,
     false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    std::vector<SurfSurfIsectPtInInterval> entries;
    for (Point const& p : c.points)
      entries.push_back(Entry(h.AddFlatPoint(0.5, p.v, 0, 1), p.canStart, p.canEnd));
    h.AddInterval(UnitBox, entries);
    ASSERT_EQ(h.isect.ProcessHuntingInterval(), RQ::Error::No_errors);
    ASSERT_EQ(h.isect.Inquire_Intervals().Size(), 2);
    EXPECT_DOUBLE_EQ(h.isect.Inquire_Intervals()[0].box1.V().Min(), c.splitV);
    for (int k = 0; k < 2; ++k)
      EXPECT_EQ(h.isect.Inquire_Intervals()[k].settlingSplit, c.settling);
    ASSERT_EQ(h.isect.SplitHuntingInterval(0, 0.75, 0, true), RQ::Error::No_errors);
    EXPECT_FALSE(h.isect.Inquire_Intervals()[0].settlingSplit);
    EXPECT_FALSE(h.isect.Inquire_Intervals()[2].settlingSplit);
  }
}

TEST(Hunting, ALonePointInABoxTooSmallToSplitIsReportedUnlessItIsLinked)
{
  struct Case
  {
    char const* name;
    int incoming;
    bool informed;
  } const cases[] = {
    {"open", SurfSurfIsectPtOnCurve::NoSegment, true},
    {"already linked at both ends", 0, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    int const p = h.AddFlatPoint(0.5, 0.2, 0, 1);
    h.isect.Edit_Points()[p].incomingSegment = c.incoming;
    h.isect.Edit_Points()[p].outgoingSegment = SurfSurfIsectPtOnCurve::NoJoin;
    h.AddInterval(IntervalVector2D(0.4999, 0.5004, 0.1999, 0.2004), {Entry(p, false, true)});
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(h.isect.ProcessHuntingInterval(), RQ::Error::No_errors);
    EXPECT_TRUE(h.isect.Inquire_Intervals().IsEmpty());
    EXPECT_TRUE(h.isect.Inquire_Segments().IsEmpty());
    std::vector<std::string> expected;
    if (c.informed)
      expected.push_back(Prefix + "Only one intersection point in hunting interval - possible incomplete branch!\n");
    EXPECT_EQ(log.Texts("info"), expected);
  }
}

// A box of points that no segment joins (both only start the curve) whose image lies within
// the same-point distance of one point is dropped with its message, not split: beside a horn
// torus's centre a strip of such boxes, every line across it meeting the same crossing again,
// was split to the depth limit some 4,000 times. A box as small in one direction only, or
// some tolerances across, is split as before.
TEST(Hunting, ABoxOfUnjoinablePointsWithinTheSamePointDistanceOfOnePointIsDropped)
{
  double const same = RQ::Tolerance::SamePoint_;
  struct Case
  {
    char const* name;
    double du, dv; // the box's size, from (0.5, 0.2)
    bool dropped;
  } const cases[] = {
    {"half the tolerance across", 0.5 * same, 0.5 * same, true},
    {"ten tolerances across", 10.0 * same, 10.0 * same, false},
    {"a sliver long along u", 1e-3, 0.01 * same, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    double const u = 0.5 + 0.25 * c.du, v = 0.2 + 0.5 * c.dv;
    int const a = h.AddFlatPoint(u, v, 0, 1);
    int const b = h.AddFlatPoint(u + 0.5 * c.du, v, 0, 1);
    h.AddInterval(IntervalVector2D(0.5, 0.5 + c.du, 0.2, 0.2 + c.dv), {Entry(a, true, false), Entry(b, true, false)});
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(h.isect.ProcessHuntingInterval(), RQ::Error::No_errors);
    EXPECT_TRUE(h.isect.Inquire_Segments().IsEmpty());
    std::vector<std::string> const dropped{
      Prefix + "Hunting interval of 2 points within the same-point distance of one point - dropped!\n"};
    if (c.dropped)
    {
      EXPECT_TRUE(h.isect.Inquire_Intervals().IsEmpty());
      EXPECT_EQ(log.Texts("info"), dropped);
    }
    else
    {
      EXPECT_EQ(h.isect.Inquire_Intervals().Size(), 2) << "split in two";
      EXPECT_NE(log.Texts("info"), dropped);
    }
  }
}

// Three points at one place, 2e-6 apart along u, each with its copy across a seam of
// surface 2 (declared closed in u for the test, the ends 2 on its two sides), in a stalled
// box whose points the box beside it holds too. A box whose image lies within the stub
// distance of them holds no stretch of curve and is dropped; a larger one, whose image
// reaches beyond it, can hold a closed loop that leaves the points and comes back, and is
// split. Beside a horn torus's centre, the box of the tube's upper half held only such
// points, the two ends of a loop over the top of the tube, and dropped, lost the loop.
TEST(Hunting, ABoxOfSeamCopiesIsDroppedOnlyWhereItsImageLiesWithinAStubOfThem)
{
  double const same = RQ::Tolerance::SamePoint_;
  struct Case
  {
    char const* name;
    double size; // of the box about the points
    bool dropped;
  } const cases[] = {
    {"within a stub", 4.0 * same, true},
    {"reaching beyond", 1e-3, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    h.geometry.second.closedU = true;
    std::vector<SurfSurfIsectPtInInterval> entries;
    unsigned char const sides[3] = {SurfSurfIsectSideClass::SideUMin, SurfSurfIsectSideClass::SideUMax,
                                    SurfSurfIsectSideClass::SideUMin};
    for (int k = 0; k < 3; ++k)
    {
      int const a = h.AddFlatPoint(0.5 + 1e-6 * k, 0.5, 0, 1);
      h.isect.Edit_Points()[a].end2.sideClass.sides = sides[k];
      entries.push_back(Entry(a, true, true));
    }
    h.AddInterval(IntervalVector2D(0.4, 0.5, 0.4, 0.6), entries);
    int const n = h.AddInterval(
      IntervalVector2D(0.5 - 0.5 * c.size, 0.5 + 0.5 * c.size, 0.5 - 0.5 * c.size, 0.5 + 0.5 * c.size), entries);
    h.isect.Edit_Intervals()[n].stalled = true;
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(h.isect.ProcessHuntingInterval(), RQ::Error::No_errors);
    std::string const dropped = Prefix + "Hunting interval of 3 seam copies a stub apart - dropped!\n";
    std::vector<std::string> const info = log.Texts("info");
    EXPECT_EQ(std::find(info.begin(), info.end(), dropped) != info.end(), c.dropped);
    EXPECT_EQ(h.isect.Inquire_Intervals().Size(), c.dropped ? 1 : 3);
  }
}

TEST(Hunting, PointsLeftOpenAfterHuntingAreClosedOnTheLimitsAndUnpairedInside)
{
  HuntingSetUp h = Crossing();
  auto& points = h.isect.Edit_Points();
  int const onSide = h.AddFlatPoint(0.5, 0.0, 0, 1);
  points[onSide].end1.sideClass.sides = SurfSurfIsectSideClass::SideVMin;
  points[onSide].incomingSegment = SurfSurfIsectPtOnCurve::NoJoin;
  int const linked = h.AddFlatPoint(0.5, 0.3, 0, 1);
  points[linked].incomingSegment = 4;
  points[linked].outgoingSegment = 5;
  int const halfOpen = h.AddFlatPoint(0.5, 0.5, 0, 1);
  points[halfOpen].outgoingSegment = 2;
  int const open = h.AddFlatPoint(0.5, 0.7, 0, 1);
  // Half open on a side of surface 2's limits only: the curve ends there too.
  int const onSecondsSide = h.AddFlatPoint(0.5, 0.9, 0, 1);
  points[onSecondsSide].end2.sideClass.sides = SurfSurfIsectSideClass::SideUMax;
  points[onSecondsSide].incomingSegment = 3;
  RQTest::RecordingErrorHandler log;
  EXPECT_TRUE(h.isect.FindUnpairedIntersectionPoints());
  auto const& result = h.isect.Inquire_Points();
  EXPECT_EQ(result[onSide].incomingSegment, SurfSurfIsectPtOnCurve::NoJoin);
  EXPECT_EQ(result[onSide].outgoingSegment, SurfSurfIsectPtOnCurve::NoJoin);
  EXPECT_EQ(result[linked].incomingSegment, 4);
  EXPECT_EQ(result[linked].outgoingSegment, 5);
  EXPECT_EQ(result[halfOpen].incomingSegment, SurfSurfIsectPtOnCurve::Unpaired);
  EXPECT_EQ(result[halfOpen].outgoingSegment, 2);
  EXPECT_EQ(result[open].incomingSegment, SurfSurfIsectPtOnCurve::Unpaired);
  EXPECT_EQ(result[open].outgoingSegment, SurfSurfIsectPtOnCurve::Unpaired);
  EXPECT_EQ(result[onSecondsSide].incomingSegment, 3);
  EXPECT_EQ(result[onSecondsSide].outgoingSegment, SurfSurfIsectPtOnCurve::NoJoin);
  // Only the first unpaired point is reported.
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{Prefix + "Intersection point #" +
                                                         std::to_string(halfOpen) + " not paired!\n" +
                                                         IncompleteLine});
  // With every point closed there is nothing to report.
  HuntingSetUp closed = Crossing();
  int const q = closed.AddFlatPoint(0.5, 1.0, 0, 1);
  closed.isect.Edit_Points()[q].end1.sideClass.sides = SurfSurfIsectSideClass::SideVMax;
  log.Forget();
  EXPECT_FALSE(closed.isect.FindUnpairedIntersectionPoints());
  EXPECT_EQ(closed.isect.Inquire_Points()[q].incomingSegment, SurfSurfIsectPtOnCurve::NoJoin);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(Hunting, ACurveEndingAlongASideOfSurface2IsClosedThere)
{
  // The plane (0.5, s, t + d (s - 0.6)) over [-1, 2] x [0, 1] meets the flat square along
  // u = 0.5 from v = 0 to v = 0.6, where it leaves the plane across t = 0 at the angle d:
  // for d below 5 degrees the curve runs along that side there, and its end can join
  // either way.
  for (double d : {0.3, 0.02, 0.001})
  {
    SCOPED_TRACE(d);
    Owned<RQ::BSplineSurface> leaving =
      RQTest::PlanePatch({0.5, 0, -0.6 * d}, {0, 1, d}, {0, 0, 1}, {-1.0, 2.0, 0.0, 1.0});
    HuntingSetUp h(RQTest::FlatSquare(), std::move(leaving));
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(h.Hunt(), RQ::Error::No_errors);
    EXPECT_TRUE(log.Texts("error").empty());
    auto const& points = h.isect.Inquire_Points();
    auto const& segments = h.isect.Inquire_Segments();
    ASSERT_FALSE(segments.IsEmpty());
    // The chain of segments runs from the square's side to the plane's.
    int first = -1, last = -1;
    for (SurfSurfIsectSeg const& segment : segments)
    {
      if (points[segment.start].incomingSegment < 0)
        first = segment.start;
      if (points[segment.end].outgoingSegment < 0)
        last = segment.end;
    }
    ASSERT_GE(first, 0);
    ASSERT_GE(last, 0);
    ExpectPointAt(points[first], 0.5, 0.0);
    ExpectPointAt(points[last], 0.5, 0.6);
  }
}

TEST(Hunting, ANewPointEquivalentToOneOfTheIntervalIsTakenOutOfTheDatabase)
{
  HuntingSetUp h = Crossing();
  int const p = h.AddFlatPoint(0.5, 0.0, 0, 1);
  int const n = h.AddInterval(UnitBox, {});
  SurfSurfIsectPtOnCurve const copy = h.isect.Inquire_Points()[p];
  h.isect.Edit_Points().Resize(0);
  int index = -9;
  EXPECT_TRUE(
    h.isect.ConditionallyAddPtOnCurveToIntervalAndDatabase(&h.isect.Edit_Intervals()[n], &copy, &index));
  EXPECT_EQ(index, 0);
  // The same point again, a little off (within the same-point tolerance): rejected.
  SurfSurfIsectPtOnCurve near = copy;
  near.point[0] += 0.5 * RQ::Tolerance::SamePoint_;
  EXPECT_TRUE(
    h.isect.ConditionallyAddPtOnCurveToIntervalAndDatabase(&h.isect.Edit_Intervals()[n], &near, &index));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(h.isect.Inquire_Points().Size(), 1);
  EXPECT_EQ(h.isect.Inquire_Intervals()[n].points.Size(), 1);
  // A point outside the box is not filed either.
  SurfSurfIsectPtOnCurve outside = copy;
  outside.end1.end.s[1] = -0.5;
  outside.end1.end.P[1] = -0.5;
  outside.point[1] = -0.5;
  EXPECT_TRUE(
    h.isect.ConditionallyAddPtOnCurveToIntervalAndDatabase(&h.isect.Edit_Intervals()[n], &outside, &index));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(h.isect.Inquire_Points().Size(), 1);
}

// A point on the box's right side where the curve leaves it, and a new point half a
// tolerance along that side: where the new point's curve leaves too, or runs along the
// side, it is the same point found again and is not filed; where it enters the box, the
// curve has turned back between them (a loop smaller than the tolerance that the side
// cuts), and both crossings are filed, one ending a curve of the box and one starting one.
// On a crease of surface 1 the curve has a corner, whose way across the side depends on
// the piece: there the new point is the same point.
TEST(Hunting, ANewPointCrossingTheSideTheOtherWayIsFiledBesideAnEquivalentOne)
{
  struct Case
  {
    char const* name;
    double du, dv;
    bool atCrease, filed;
  } const cases[] = {{"leaving too", 1, 0.2, false, false},
                     {"along the side", 0, 1, false, false},
                     {"entering", -1, 0.2, false, true},
                     {"entering, the first on a crease", -1, 0.2, true, false}};
  double const tolerance = RQ::Tolerance::SamePoint_;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = c.atCrease ? HuntingSetUp(CreasedSheet(-1.0, 0.5), RQTest::CrossingPlane()) : Crossing();
    // The first splits of the hunt, along the crease, record it.
    if (c.atCrease)
    {
      ASSERT_TRUE(h.isect.InitHuntingGrid(2, 2));
    }
    int const before = h.isect.Inquire_Points().Size();
    int const n = h.AddInterval(UnitBox, {});
    SurfSurfIsectPtOnCurve const leaving = h.isect.Inquire_Points()[h.AddFlatPoint(1.0, 0.5, 1, 0.2)];
    SurfSurfIsectPtOnCurve const other =
      h.isect.Inquire_Points()[h.AddFlatPoint(1.0, 0.5 + 0.5 * tolerance, c.du, c.dv)];
    h.isect.Edit_Points().Resize(before);
    int first = -9, second = -9;
    ASSERT_TRUE(
      h.isect.ConditionallyAddPtOnCurveToIntervalAndDatabase(&h.isect.Edit_Intervals()[n], &leaving, &first));
    ASSERT_EQ(first, before);
    EXPECT_TRUE(
      h.isect.ConditionallyAddPtOnCurveToIntervalAndDatabase(&h.isect.Edit_Intervals()[n], &other, &second));
    auto const& entries = h.isect.Inquire_Intervals()[n].points;
    EXPECT_EQ(second, c.filed ? before + 1 : -1);
    EXPECT_EQ(h.isect.Inquire_Points().Size(), before + (c.filed ? 2 : 1));
    ASSERT_EQ(entries.Size(), c.filed ? 2 : 1);
    EXPECT_TRUE(entries[0].canEnd);
    EXPECT_FALSE(entries[0].canStart);
    if (c.filed)
    {
      EXPECT_TRUE(entries[1].canStart);
      EXPECT_FALSE(entries[1].canEnd);
    }
  }
}

TEST(Hunting, SegmentsLinkTheirPointsAndAreReattachedToANewEnd)
{
  HuntingSetUp h = Crossing();
  int const a = h.AddFlatPoint(0.5, 0.1, 0, 1);
  int const b = h.AddFlatPoint(0.5, 0.5, 0, 1);
  int const c = h.AddFlatPoint(0.5, 0.9, 0, 1);
  int const d = h.AddFlatPoint(0.5, 0.95, 0, 1);
  auto const& points = h.isect.Inquire_Points();
  auto const& segments = h.isect.Inquire_Segments();
  int s = -9;
  ASSERT_TRUE(h.isect.CreateSeg(a, b, &s));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(points[a].outgoingSegment, 0);
  EXPECT_EQ(points[b].incomingSegment, 0);
  // a already starts a segment: it now ends at c instead of b.
  ASSERT_TRUE(h.isect.CreateSeg(a, c, &s));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(segments[0].end, c);
  EXPECT_EQ(points[b].incomingSegment, SurfSurfIsectPtOnCurve::NoSegment);
  EXPECT_EQ(points[c].incomingSegment, 0);
  // c already ends a segment: it now starts at b instead of a.
  ASSERT_TRUE(h.isect.CreateSeg(b, c, &s));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(segments[0].start, b);
  EXPECT_EQ(points[a].outgoingSegment, SurfSurfIsectPtOnCurve::NoSegment);
  EXPECT_EQ(points[b].outgoingSegment, 0);
  // Both ends linked already: nothing made.
  ASSERT_TRUE(h.isect.CreateSeg(b, c, &s));
  EXPECT_EQ(s, -1);
  ASSERT_TRUE(h.isect.CreateSeg(c, d, &s));
  EXPECT_EQ(s, 1);
  EXPECT_EQ(segments.Size(), 2);
  EXPECT_EQ(segments[1].previous, -1);
  EXPECT_EQ(segments[1].branch, -1);
  EXPECT_FALSE(segments[1].saved);
}

// A pair is not made where its start already leaves along a segment or its end is already
// reached, unless the one link held is a stub (its ends closer than 10 same-point
// tolerances): that link the pair takes over.
TEST(Hunting, APairIsTakenElsewhereButForTheLinkOfAStub)
{
  double const samePoint = RQ::Tolerance::SamePoint_;
  HuntingSetUp h = Crossing();
  int const a = h.AddFlatPoint(0.5, 0.1, 0, 1);
  int const b = h.AddFlatPoint(0.5, 0.5, 0, 1);
  int const near = h.AddFlatPoint(0.5, 0.5 - 3.0 * samePoint, 0, 1);
  int const far = h.AddFlatPoint(0.5, 0.3, 0, 1);
  int const c = h.AddFlatPoint(0.5, 0.9, 0, 1);
  int const e = h.AddFlatPoint(0.5, 0.9 + 3.0 * samePoint, 0, 1);
  EXPECT_FALSE(h.isect.PairTakenElsewhere(a, b));
  int s = -1;
  ASSERT_TRUE(h.isect.CreateSeg(near, b, &s));
  EXPECT_TRUE(h.isect.IsStubSegment(s));
  EXPECT_FALSE(h.isect.PairTakenElsewhere(a, b));
  // The stub moves onto the pair.
  ASSERT_TRUE(h.isect.CreateSeg(a, b, &s));
  EXPECT_EQ(h.isect.Inquire_Segments()[s].start, a);
  EXPECT_EQ(h.isect.Inquire_Points()[near].outgoingSegment, SurfSurfIsectPtOnCurve::NoSegment);
  // A segment that holds a stretch of curve keeps its link.
  ASSERT_TRUE(h.isect.CreateSeg(far, c, &s));
  EXPECT_FALSE(h.isect.IsStubSegment(s));
  EXPECT_TRUE(h.isect.PairTakenElsewhere(b, c));
  // Both links held, by stubs: taken (the pair could take only one over).
  int const f = h.AddFlatPoint(0.5, 0.95, 0, 1);
  int const g = h.AddFlatPoint(0.5, 0.95 + 3.0 * samePoint, 0, 1);
  ASSERT_TRUE(h.isect.CreateSeg(c, e, &s));
  ASSERT_TRUE(h.isect.CreateSeg(f, g, &s));
  EXPECT_TRUE(h.isect.IsStubSegment(h.isect.Inquire_Points()[c].outgoingSegment));
  EXPECT_TRUE(h.isect.PairTakenElsewhere(c, g));
  EXPECT_FALSE(h.isect.PairTakenElsewhere(b, g));
}

// A general sheet as surface 2 whose crease the curve on the flat square crosses at
// (0.5, 0.5), with a corner there: the crossing is kept with the line of surface 1 whose
// two sides the branches leave it to (u for a crease along v and a corner opening along
// -v, v for a crease along u), and left out where the corner is so sharp that both branches
// leave into one quadrant (a crease along the diagonal, branches 18 degrees either side of
// it), which no line through the point crosses: that is a sharp corner, its ends on the two
// pieces. So is a corner whose branches leave at 60 and -4 degrees to u: they cross only
// the line along u, and one of them runs too close to it for the line's crossings beside
// the point to be told from it. After the split through a crossing, each box beside it sees
// the point on the sheet's piece whose branch runs into it.
TEST(Hunting, TheCrossingsOfASheetsCreaseAreSplitThroughAndSeenOnEachPiece)
{
  double const r = std::sqrt(0.5);
  auto const at = [](double degrees) {
    return RQ::Vector3D(std::cos(degrees * M_PI / 180.0), std::sin(degrees * M_PI / 180.0), 0.0);
  };
  struct Case
  {
    char const* name;
    RQ::Vector3D along, across;
    double k, c;
    bool kept;
    unsigned char direction;
  } const cases[] = {
    {"crease along v", {0, 1, 0}, {1, 0, 0}, 1.0, 0.5, true, 0},
    {"crease along u", {1, 0, 0}, {0, 1, 0}, 1.0, 0.5, true, 1},
    {"sharp corner", {r, r, 0}, {r, -r, 0}, 1.0, 3.0, false, 0},
    // Branches along across - 1.6 along and -across - 1.6 along, 32 degrees either side
    // of the opening's axis at 28 degrees.
    {"a branch 4 degrees from the line", at(208.0), at(118.0), 1.0, 1.6, false, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h(RQTest::FlatSquare(), TiltedCreasedSheet(c.along, c.across, c.k, c.c));
    SurfSurfIsectSheetSide const side(h.surface2.get(), h.geometry.second.limits);
    ASSERT_TRUE(side.Valid());
    h.geometry.secondSheet = &side;
    RQTest::RecordingErrorHandler log;
    ASSERT_TRUE(h.isect.InitHuntingGrid(2, 2));
    auto const& crossings = h.isect.Inquire_SheetCreaseCrossings();
    auto const& corners = h.isect.Inquire_SheetCreaseCorners();
    ASSERT_EQ(crossings.Size(), c.kept ? 1 : 0);
    ASSERT_EQ(corners.Size(), c.kept ? 0 : 1);
    if (!c.kept)
    {
      // The corner's ends carry the normals of the two pieces and run along their branches.
      SurfSurfIsectPtOnCurve const* ends[2] = {&corners[0].arriving, &corners[0].leaving};
      for (SurfSurfIsectPtOnCurve const* e : ends)
      {
        EXPECT_NEAR(e->end1.end.s[0], 0.5, 1e-9);
        EXPECT_NEAR(e->end1.end.s[1], 0.5, 1e-9);
        double least = 1.0;
        for (double const b : {-1.0, 1.0})
        {
          RQ::Vector3D normal = RQ::Vector3D::Combine(c.along, c.k, c.across, c.c * b);
          normal = RQ::Vector3D(normal.X(), normal.Y(), -1.0);
          least = std::min(least, e->end2.normal.CrossProduct(normal).Magnitude() / normal.Magnitude());
        }
        EXPECT_NEAR(least, 0.0, 1e-9);
      }
      EXPECT_GT(corners[0].arriving.end2.normal.CrossProduct(corners[0].leaving.end2.normal).Magnitude(), 0.1);
      // The curve arrives along one branch and leaves along the other: each end's tangent
      // leaves the corner along its branch (the leaving one) or comes in along it.
      RQ::Vector2D const in = corners[0].arriving.end1.parameterDirection;
      RQ::Vector2D const out = corners[0].leaving.end1.parameterDirection;
      EXPECT_LT(in[0] * out[0] + in[1] * out[1], 0.0);
      continue;
    }
    EXPECT_NEAR(crossings[0].uv.U(), 0.5, 1e-9);
    EXPECT_NEAR(crossings[0].uv.V(), 0.5, 1e-9);
    EXPECT_EQ(crossings[0].direction, c.direction);
    double parameter = 0.0;
    unsigned char direction = 2;
    ASSERT_TRUE(h.isect.SplitThroughSheetCreaseCrossing(&h.isect.Inquire_Intervals()[0], &parameter, &direction));
    EXPECT_EQ(direction, c.direction);
    EXPECT_NEAR(parameter, 0.5, 1e-9);
    ASSERT_EQ(h.isect.SplitHuntingInterval(0, parameter, direction, true), RQ::Error::No_errors);
    // The upper part (interval 0) and the lower one (the last) hold the corner.
    auto const& intervals = h.isect.Inquire_Intervals();
    ASSERT_EQ(intervals.Size(), 2);
    EXPECT_FALSE(h.isect.SplitThroughSheetCreaseCrossing(&intervals[0], &parameter, &direction));
    EXPECT_FALSE(h.isect.SplitThroughSheetCreaseCrossing(&intervals[1], &parameter, &direction));
    auto const& points = h.isect.Inquire_Points();
    int corner = -1;
    for (int i = 0; i < points.Size(); ++i)
      if (std::hypot(points[i].end1.end.s[0] - 0.5, points[i].end1.end.s[1] - 0.5) < 1e-9)
        corner = i;
    ASSERT_GE(corner, 0);
    for (int part = 0; part < 2; ++part)
    {
      SurfSurfIsectPtOnCurve scratch;
      SurfSurfIsectPtOnCurve const& seen = h.isect.PointSeenFromBox(corner, intervals[part].box1, &scratch);
      // The piece on the box's side of the line: across the crease, b > 0 on the upper part
      // where the line crosses `across` upwards.
      double const upward = c.direction == 0 ? c.across.X() : c.across.Y();
      double const b = (part == 0) == (upward > 0.0) ? 1.0 : -1.0;
      // The normal of z = k a + c b |b|, up to its sense: across k along + c b across - z.
      RQ::Vector3D normal = RQ::Vector3D::Combine(c.along, c.k, c.across, c.c * b);
      normal = RQ::Vector3D(normal.X(), normal.Y(), -1.0);
      EXPECT_NEAR(seen.end2.normal.CrossProduct(normal).Magnitude() / normal.Magnitude(), 0.0, 1e-9) << "part " << part;
      // The curve runs along that piece's branch, b across less c / k along.
      RQ::Vector3D const branch = RQ::Vector3D::Combine(c.across, b, c.along, -c.c / c.k);
      RQ::Vector2D const runs = seen.end1.parameterDirection;
      EXPECT_NEAR((runs[0] * branch.Y() - runs[1] * branch.X()) / branch.Magnitude(), 0.0, 1e-9) << "part " << part;
    }
    EXPECT_TRUE(log.Messages().empty());
  }
}

// A vertical plane through (0.3, 0) that leans a tolerance and a half across the flat square
// meets its top side that far beside its bottom point. A split made through the top point
// stays on it: moved onto the bottom one, it would leave the top one off the line, in one
// part only (a thin box split so held four points where it had two, and the hunt ran out of
// its passes).
TEST(Hunting, ASplitThroughAPointStaysOnItBesideAnother)
{
  double const tolerance = RQ::Tolerance::SamePoint_;
  HuntingSetUp h(RQTest::FlatSquare(),
                 RQTest::PlanePatch({0.3, 0, 0}, {1.5 * tolerance, 1, 0}, {0, 0, 1}, {-1.0, 2.0, -1.0, 1.0}));
  ASSERT_TRUE(h.isect.InitHuntingGrid(2, 2));
  auto const& points = h.isect.Inquire_Points();
  ASSERT_EQ(points.Size(), 2);
  int const top = std::fabs(points[0].end1.end.s[1] - 1.0) < 1e-12 ? 0 : 1;
  double const through = points[top].end1.end.s[0];
  ASSERT_GT(std::fabs(through - points[1 - top].end1.end.s[0]), tolerance);
  EXPECT_EQ(h.isect.SplitThroughNearPoint(&h.isect.Inquire_Intervals()[0], 0, through), through);
  // Three tolerances below the bottom point (four and a half below the top one), a split
  // still moves onto it.
  double const beside = points[1 - top].end1.end.s[0] - 3.0 * tolerance;
  EXPECT_EQ(h.isect.SplitThroughNearPoint(&h.isect.Inquire_Intervals()[0], 0, beside), points[1 - top].end1.end.s[0]);
}

// The vertical plane through (0.3, 0) and (0.7, 1) meets the flat square's bottom side at
// (0.3, 0). Any split of the hunt a tolerance and a half beside that point runs through it:
// the point is the line's own point there, yet beyond the tolerance of the line, so that
// only the lower part would have held it, and the upper part's curve would have started at
// no point. Six tolerances away the split stays where it was asked, and so does an
// uncounted split (the first splits, along surface 1's creases, stay on them).
TEST(Hunting, ASplitWithinFourTolerancesOfAPointRunsThroughIt)
{
  double const tolerance = RQ::Tolerance::SamePoint_;
  struct Case
  {
    char const* name;
    double gap;  // in tolerances
    bool counted, moved;
  } const cases[] = {{"a tolerance and a half", 1.5, true, true},
                     {"six tolerances", 6.0, true, false},
                     {"uncounted", 1.5, false, false}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h(RQTest::FlatSquare(),
                   RQTest::PlanePatch({0.3, 0, 0}, {0.4, 1, 0}, {0, 0, 1}, {-1.0, 2.0, -1.0, 1.0}));
    ASSERT_TRUE(h.isect.InitHuntingGrid(2, 2));
    auto const& points = h.isect.Inquire_Points();
    ASSERT_EQ(points.Size(), 2);
    int const bottom = std::fabs(points[0].end1.end.s[1]) < 1e-12 ? 0 : 1;
    ExpectPointAt(points[bottom], 0.3, 0.0);
    RQTest::RecordingErrorHandler log;
    double const asked = points[bottom].end1.end.s[0] + c.gap * tolerance;
    ASSERT_EQ(h.isect.SplitHuntingInterval(0, asked, 0, c.counted), RQ::Error::No_errors);
    auto const& intervals = h.isect.Inquire_Intervals();
    ASSERT_EQ(intervals.Size(), 2);
    double const split = c.moved ? points[bottom].end1.end.s[0] : asked;
    EXPECT_EQ(intervals[0].box1.U().Min(), split);
    EXPECT_EQ(intervals[1].box1.U().Max(), split);
    if (c.moved)
    {
      // On the line, the point starts the upper part's curve (the lower part's corner, which
      // the curve leaves at once, holds nothing of it).
      bool held = false;
      for (SurfSurfIsectPtInInterval const& e : intervals[0].points)
        held = held || (e.point == bottom && e.canStart);
      EXPECT_TRUE(held);
    }
    if (!c.counted)
      continue;
    // The whole hunt pairs every point.
    while (!h.isect.Inquire_Intervals().IsEmpty())
      EXPECT_EQ(h.isect.ProcessHuntingInterval(), RQ::Error::No_errors);
    EXPECT_FALSE(h.isect.FindUnpairedIntersectionPoints());
    EXPECT_TRUE(log.Messages().empty());
  }
}

