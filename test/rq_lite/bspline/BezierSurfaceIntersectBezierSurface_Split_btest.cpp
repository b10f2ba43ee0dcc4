// Tests of the split decisions of hunting, on hand-made points of the flat square crossed
// by the plane x = 0.5: which pairs become segments and which boxes are split, the split
// through a point the curve passes in the middle of a box, the widest compatible gap among
// several points (kept a quarter of the box from its ends), the bend tests behind
// compatibility and tracing, stalled boxes turning the next split the other way (unless a
// settling split through a point made them), and a stalled box of interleaved pairs split in
// a band beside its nearest unjoinable pair.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "HuntingTestTools.h"
#include "rq/base/Error.h"
#include "rq/base/IntervalVector2D.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::IntervalVector2D;
using RQTest::Entry;
using RQTest::HuntingSetUp;

namespace
{

IntervalVector2D const UnitBox(0.0, 1.0, 0.0, 1.0);
double const Pi = std::acos(-1.0);

struct Flags
{
  bool canStart;
  bool canEnd;
};

HuntingSetUp Crossing()
{
  return HuntingSetUp(RQTest::FlatSquare(), RQTest::CrossingPlane());
}

// Points along v on the line u = 0.5 with their flags, in one interval over the unit box.
struct PointsOnTheLine
{
  double v;
  Flags flags;
};

int AddLineInterval(HuntingSetUp& h, std::vector<PointsOnTheLine> const& points)
{
  std::vector<SurfSurfIsectPtInInterval> entries;
  for (PointsOnTheLine const& p : points)
    entries.push_back(Entry(h.AddFlatPoint(0.5, p.v, 0.0, 1.0), p.flags.canStart, p.flags.canEnd));
  return h.AddInterval(UnitBox, entries);
}

Flags const S{true, false};  // may start only
Flags const E{false, true};  // may end only
Flags const SE{true, true};  // either
Flags const N{false, false}; // neither (never filed by hunting, but the decision must hold)

} // namespace

TEST(HuntingSplitDecisions, TwoPointsBecomeASegmentOnlyWhenExactlyOneOrderJoinsThem)
{
  struct Case
  {
    Flags a, b;     // of the points at v = 0.2 and v = 0.8
    double dv;      // the curve's direction along v there
    int start, end; // expected segment as entry positions, -1 when the box is split
    double splitV;  // where the box is split in v
  } const cases[] = {
    {S, E, 1, 0, 1, 0.0},    {E, S, -1, 1, 0, 0.0},   {SE, E, 1, 0, 1, 0.0}, {S, SE, 1, 0, 1, 0.0},
    {SE, SE, 1, -1, -1, 0.2}, // either way: split through the point nearest the mean
    {S, S, 1, -1, -1, 0.5},   // neither way: split between them
    {E, E, 1, -1, -1, 0.5},   {N, SE, 1, -1, -1, 0.8},
    // One order by the flags, but against the curve's direction: not traced.
    {E, S, 1, -1, -1, 0.5},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "flags " << c.a.canStart << c.a.canEnd << " / " << c.b.canStart
                                    << c.b.canEnd << ", dv " << c.dv);
    HuntingSetUp h = Crossing();
    RQTest::RecordingErrorHandler log;
    int const a = h.AddFlatPoint(0.5, 0.2, 0.0, c.dv);
    int const b = h.AddFlatPoint(0.5, 0.8, 0.0, c.dv);
    h.AddInterval(UnitBox, {Entry(a, c.a.canStart, c.a.canEnd), Entry(b, c.b.canStart, c.b.canEnd)});
    EXPECT_EQ(h.isect.ProcessHuntingInterval(), RQ::Error::No_errors);
    auto const& segments = h.isect.Inquire_Segments();
    auto const& intervals = h.isect.Inquire_Intervals();
    if (c.start >= 0)
    {
      ASSERT_EQ(segments.Size(), 1);
      EXPECT_EQ(segments[0].start, c.start);
      EXPECT_EQ(segments[0].end, c.end);
      EXPECT_TRUE(RQTest::SameBox(segments[0].box1, UnitBox));
      EXPECT_EQ(h.isect.Inquire_Points()[c.start].outgoingSegment, 0);
      EXPECT_EQ(h.isect.Inquire_Points()[c.end].incomingSegment, 0);
      EXPECT_TRUE(intervals.IsEmpty());
    }
    else
    {
      EXPECT_TRUE(segments.IsEmpty());
      ASSERT_EQ(intervals.Size(), 2);
      EXPECT_DOUBLE_EQ(intervals[0].box1.V().Min(), c.splitV); // the upper part
      EXPECT_DOUBLE_EQ(intervals[1].box1.V().Max(), c.splitV); // the lower part
      EXPECT_EQ(intervals[0].box1.U(), UnitBox.U());
      EXPECT_EQ(intervals[0].depth, 1);
    }
    EXPECT_TRUE(log.Messages().empty());
  }
}

TEST(HuntingSplitDecisions, ABoxIsSplitThroughAPointTheCurvePassesInItsMiddle)
{
  struct Point
  {
    double u, v, du, dv;
    Flags flags;
  };
  struct Case
  {
    char const* name;
    std::vector<Point> points;
    unsigned char direction;
    double parameter;
  } const cases[] = {
    {"curve along v", {{0.5, 0.0, 0, 1, S}, {0.5, 0.4, 0, 1, SE}, {0.5, 1.0, 0, 1, E}}, 1, 0.4},
    {"curve along u", {{0.0, 0.5, 1, 0, S}, {0.3, 0.5, 1, 0, SE}, {1.0, 0.5, 1, 0, E}}, 0, 0.3},
    {"steep diagonal", {{0.6, 0.7, 1, -2, SE}}, 1, 0.7},
    {"flat diagonal", {{0.6, 0.7, -2, 1, SE}}, 0, 0.6},
    // Of several, the one nearest the mean of all points (v = 0.4375).
    {"two candidates",
     {{0.5, 0.0, 0, 1, S}, {0.5, 0.3, 0, 1, SE}, {0.5, 0.45, 0, 1, SE}, {0.5, 1.0, 0, 1, E}},
     1,
     0.45},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    std::vector<SurfSurfIsectPtInInterval> entries;
    for (Point const& p : c.points)
      entries.push_back(Entry(h.AddFlatPoint(p.u, p.v, p.du, p.dv), p.flags.canStart, p.flags.canEnd));
    int const n = h.AddInterval(UnitBox, entries);
    double parameter = -1.0;
    unsigned char direction = 9;
    bool settling = false;
    EXPECT_TRUE(
      h.isect.DetermineHuntingSplitParm(&h.isect.Inquire_Intervals()[n], &parameter, &direction, &settling));
    EXPECT_EQ(direction, c.direction);
    EXPECT_DOUBLE_EQ(parameter, c.parameter);
    EXPECT_TRUE(settling);
  }
}

// A curve along v through the unit box, a point on it that both starts and ends a stretch at
// v = `through`, and another point of the curve at v = `other`: the split runs through the
// first point unless its line would cut a sliver off (within a thousandth of the box's width
// of a side) while the other point lies more than a quarter of the width away; then the box's
// points are split as several (a quarter of the box from its sides at least). Beside a horn
// torus's centre a box of a third of the torus held some thirty such points along its side
// and four far apart: each split cut a sliver of one point off, down to the depth limit,
// where the box was dropped with the far points' curves (2080).
TEST(HuntingSplitDecisions, ASplitThroughAPointBesideASideWaitsWhileAPointLiesFar)
{
  struct Case
  {
    char const* name;
    double through, other;
    bool throughThePoint;
  } const cases[] = {
    {"a sliver and a far point", 0.9995, 0.1, false},
    {"a sliver and a near point", 0.9995, 0.9, true},
    {"no sliver", 0.99, 0.1, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    std::vector<SurfSurfIsectPtInInterval> entries;
    entries.push_back(Entry(h.AddFlatPoint(0.5, c.through, 0, 1), true, true));
    entries.push_back(Entry(h.AddFlatPoint(0.5, c.other, 0, 1), true, false));
    int const n = h.AddInterval(UnitBox, entries);
    double parameter = -1.0;
    unsigned char direction = 9;
    bool settling = !c.throughThePoint;
    EXPECT_TRUE(
      h.isect.DetermineHuntingSplitParm(&h.isect.Inquire_Intervals()[n], &parameter, &direction, &settling));
    EXPECT_EQ(settling, c.throughThePoint);
    if (c.throughThePoint)
    {
      EXPECT_EQ(direction, 1);
      EXPECT_DOUBLE_EQ(parameter, c.through);
    }
    else
    {
      EXPECT_GE(parameter, 0.25);
      EXPECT_LE(parameter, 0.75);
    }
  }
}

// A near pair on one side of the box whose curve runs in at one and back out at the other
// (tangents opposed) can bound a long narrow loop, not only a stub: the box is split parallel
// to that side a quarter of its reach in (twice the same-point tolerance at least), until the
// part beside the side is no more than that across. A line that meets the other operand once
// is passed over for one nearer the side; one that meets it twice within that distance (a
// loop too thin to part) leaves the pair to be joined. Beside a horn torus's centre a split
// line met a loop 2e-3 long and 3e-5 across at its tip, the two crossings 1.3e-6 apart, and
// the pair was joined as a stub with status 0, the loop lost.
TEST(HuntingSplitDecisions, ANearPairThatTurnsBackIsProbedFromItsSide)
{
  using Side = SurfSurfIsectSideClass;
  auto const farPlane = [] { return RQTest::PlanePatch({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1.0, 2.0, -1.0, 2.0}); };
  enum Second
  {
    Far,      // the plane z = 1: no line meets it
    Crossing, // x = 0.5: every line across v meets it once
    Dome      // the circle of radius 0.05 about (0.25, 0.25)
  };
  struct Case
  {
    char const* name;
    Second second;
    double u, v, du, dv; // the start; the end lies `apart` tolerances along the side
    double apart;
    double dEnd;         // the end's tangent along the start's
    unsigned char sides; // of both
    IntervalVector2D box;
    bool probed;
    unsigned char direction;
    double parameter;
  } const cases[] = {
    {"on the bottom side", Far, 0.5, 0.0, 0.0, 1.0, 2.0, -1.0, Side::SideVMin, UnitBox, true, 1, 0.25},
    {"on the top side", Far, 0.5, 1.0, 0.0, -1.0, 2.0, -1.0, Side::SideVMax, UnitBox, true, 1, 0.75},
    {"on the left side", Far, 0.0, 0.5, 1.0, 0.0, 2.0, -1.0, Side::SideUMin, UnitBox, true, 0, 0.25},
    // Reaches in same-point tolerances (1e-6 at the default model size).
    {"a box 4 tolerances high", Far, 0.5, 0.0, 0.0, 1.0, 2.0, -1.0, Side::SideVMin, {0.0, 1.0, 0.0, 4e-6}, true, 1,
     2e-6},
    {"a box 10 tolerances high", Far, 0.5, 0.0, 0.0, 1.0, 2.0, -1.0, Side::SideVMin, {0.0, 1.0, 0.0, 1e-5}, true, 1,
     2.5e-6},
    {"a box 2 tolerances high", Far, 0.5, 0.0, 0.0, 1.0, 2.0, -1.0, Side::SideVMin, {0.0, 1.0, 0.0, 2e-6}, false, 0,
     0.0},
    {"a box 2 tolerances wide", Far, 0.5, 0.0, 0.0, 1.0, 1.0, -1.0, Side::SideVMin, {0.5, 0.5 + 2e-6, 0.0, 1.0}, false,
     0, 0.0},
    {"the tangents alike", Far, 0.5, 0.0, 0.0, 1.0, 2.0, 1.0, Side::SideVMin, UnitBox, false, 0, 0.0},
    {"the pair 6 tolerances apart", Far, 0.5, 0.0, 0.0, 1.0, 6.0, -1.0, Side::SideVMin, UnitBox, false, 0, 0.0},
    {"no side in common", Far, 0.5, 0.0, 0.0, 1.0, 2.0, -1.0, 0, UnitBox, false, 0, 0.0},
    {"every line meets the curve once", Crossing, 0.5, 0.0, 0.0, 1.0, 2.0, -1.0, Side::SideVMin, UnitBox, false, 0,
     0.0},
    {"the line meets the loop twice", Dome, 0.25, 0.2, 0.0, 1.0, 2.0, -1.0, Side::SideVMin, {0.0, 1.0, 0.2, 0.3}, true,
     1, 0.225},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h(RQTest::FlatSquare(), c.second == Far ? farPlane()
                                         : c.second == Crossing ? RQTest::CrossingPlane()
                                                                : RQTest::SmallDome());
    double const tolerance = h.geometry.samePointTolerance;
    ASSERT_DOUBLE_EQ(tolerance, 1e-6);
    // Along the side: across the start's tangent.
    double const eu = c.u + c.apart * tolerance * std::fabs(c.dv), ev = c.v + c.apart * tolerance * std::fabs(c.du);
    int const start = h.AddFlatPoint(c.u, c.v, c.du, c.dv);
    int const end = h.AddFlatPoint(eu, ev, c.dEnd * c.du, c.dEnd * c.dv);
    std::vector<SurfSurfIsectPtInInterval> entries{Entry(start, true, false), Entry(end, false, true)};
    // A pair on no common side: the start on the bottom, the end on the right.
    entries[0].sideClass.sides = c.sides != 0 ? c.sides : static_cast<unsigned char>(Side::SideVMin);
    entries[1].sideClass.sides = c.sides != 0 ? c.sides : static_cast<unsigned char>(Side::SideUMax);
    int const n = h.AddInterval(c.box, entries);
    double parameter = -1.0;
    unsigned char direction = 9;
    EXPECT_EQ(h.isect.PairTurnsBackFromSide(&h.isect.Inquire_Intervals()[n], start, end, &parameter, &direction),
              c.probed);
    if (!c.probed)
      continue;
    EXPECT_EQ(direction, c.direction);
    EXPECT_NEAR(parameter, c.parameter, 1e-6 * tolerance);
  }
}

// The plane z = 0.5 first against an upright sheet that meets it in the parabola
// y = x^2 / (2 tip), whose tip (of radius `tip`) lies on the box's side u = 0: the curve
// enters the box there along the side's normal and turns up the parabola's arm, which
// crosses the box's top side v = 0.04, and the pair bends by a right angle. Where the tip
// is sharper than the same-point tolerance, the box is split along the line twice the
// tolerance above the tip, which meets the arm nearest the tip past the turn (the line
// across u twice the tolerance in meets it farther off). Neither a tip wider than the
// tolerance nor a box with no room for the line is split so, nor one where the tip's point
// pairs compatibly with a point of the curve along its tangent.
TEST(HuntingSplitDecisions, APointWhereTheCurveTurnsWithinTheToleranceIsSplitBesideIt)
{
  struct Case
  {
    char const* name;
    double tip;
    double top;
    bool partner;
    bool split;
  } const cases[] = {
    {"a tip of radius 1e-7", 1e-7, 0.04, false, true},
    {"a tip of radius 1.5e-6", 1.5e-6, 0.04, false, false},
    {"a box 1.5 tolerances high", 1e-7, 1.5e-6, false, false},
    {"the tip's point with a partner", 1e-7, 0.04, true, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The quadratic from (-a, 0.05) over (0, -0.05) to (a, 0.05), swept along z.
    double const a = std::sqrt(2.0 * c.tip * 0.05);
    std::vector<double> sheet;
    for (double z : {0.0, 1.0})
      sheet.insert(sheet.end(), {-a, 0.05, z, 0.0, -0.05, z, a, 0.05, z});
    HuntingSetUp h(RQTest::PlanePatch({0, 0, 0.5}, {1, 0, 0}, {0, 1, 0}, {-1.0, 1.0, -1.0, 1.0}),
                   RQTest::BezierSurface(2, 1, {0, 1}, {0, 1}, sheet, 3, false));
    double const tolerance = h.geometry.samePointTolerance;
    int const n = h.AddInterval({0.0, 1.0, -1.0, c.top}, {});
    SurfSurfIsectInterval* interval = &h.isect.Edit_Intervals()[n];
    // The tip's point on the side u = 0 and, where the box is high, the arm's on its top.
    ASSERT_TRUE(h.isect.IConstParmCrvAndAddToDB(0.0, 0, interval, true));
    if (c.top > 1e-3)
    {
      ASSERT_TRUE(h.isect.IConstParmCrvAndAddToDB(c.top, 1, interval, true));
    }
    ASSERT_EQ(interval->points.Size(), c.top > 1e-3 ? 2 : 1);
    if (c.partner)
    {
      SurfSurfIsectPtInInterval const held = interval->points[0];
      SurfSurfIsectPtOnCurve const p = h.isect.Inquire_Points()[held.point];
      double const along = held.canStart ? 0.5 : -0.5;
      int const partner = h.AddFlatPoint(p.point.X() + along * p.tangent.X(), p.point.Y() + along * p.tangent.Y(),
                                         p.tangent.X(), p.tangent.Y());
      h.isect.Edit_Points()[partner].point.Z() = 0.5;
      interval->points.Append(RQTest::Entry(partner, held.canEnd, held.canStart));
    }
    double parameter = -1.0;
    unsigned char direction = 9;
    EXPECT_EQ(h.isect.SplitBesideSharpTurn(interval, &parameter, &direction), c.split);
    if (!c.split)
      continue;
    EXPECT_EQ(direction, 1);
    EXPECT_NEAR(parameter, 2.0 * tolerance, 1e-6 * tolerance);
  }
}

TEST(HuntingSplitDecisions, SeveralPointsAreSplitAtTheWidestCompatibleGapAwayFromTheEnds)
{
  struct Case
  {
    char const* name;
    std::vector<PointsOnTheLine> points;
    double parameter;
    bool separating;
  } const cases[] = {
    // The gap between the pairs, not the wider one inside the second pair (mid 0.7).
    {"two pairs", {{0.3, S}, {0.4, E}, {0.45, S}, {0.95, E}}, 0.425, true},
    {"pairs near the bottom", {{0.02, S}, {0.04, E}, {0.08, S}, {0.1, E}}, 0.25, true},
    {"pairs near the top", {{0.9, S}, {0.92, E}, {0.96, S}, {0.98, E}}, 0.75, true},
    // Three points have no separating gap: the widest of all.
    {"three points", {{0.1, S}, {0.2, E}, {0.9, S}}, 0.55, false},
    // Nothing compatible on one side of any gap: the widest of all.
    {"no compatible pair", {{0.1, S}, {0.2, S}, {0.3, S}, {0.9, S}}, 0.6, false},
    // The entries' order in the list does not matter: they are sorted along v first.
    {"unsorted", {{0.95, E}, {0.4, E}, {0.3, S}, {0.45, S}}, 0.425, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    int const n = AddLineInterval(h, c.points);
    SurfSurfIsectInterval const* interval = &h.isect.Inquire_Intervals()[n];
    double parameter = -1.0;
    unsigned char direction = 9;
    bool separating = !c.separating;
    h.isect.DetermineMultiPtSplitVar(interval, &direction, &parameter, &separating);
    EXPECT_EQ(direction, 1);
    EXPECT_NEAR(parameter, c.parameter, 1e-12);
    EXPECT_EQ(separating, c.separating);
    double again = -1.0;
    EXPECT_TRUE(h.isect.DetermineHuntingSplitParm(interval, &again, &direction));
    EXPECT_NEAR(again, c.parameter, 1e-12);
  }
}

TEST(HuntingSplitDecisions, GapsAreMeasuredIn3DAlongTheDirection)
{
  HuntingSetUp h = Crossing();
  int const a = h.AddFlatPoint(0.2, 0.9, 0, 1);
  int const b = h.AddFlatPoint(0.5, 0.3, 0, 1);
  double size = -1.0;
  RQ::Interval const u = h.isect.Determine2PtSplitRange(a, b, 0, &size);
  EXPECT_EQ(u, RQ::Interval(0.2, 0.5));
  EXPECT_NEAR(size, 0.3, 1e-15);
  RQ::Interval const v = h.isect.Determine2PtSplitRange(b, a, 1, &size);
  EXPECT_EQ(v, RQ::Interval(0.3, 0.9));
  EXPECT_NEAR(size, 0.6, 1e-15);
}

TEST(HuntingSplitDecisions, PairsAreCompatibleWhenAJoiningOrderBendsLessThan45Degrees)
{
  struct Case
  {
    char const* name;
    double angleA, angleB; // tangent directions in degrees from +v (the chord from a to b)
    Flags a, b;
    bool incompatible;
  } const cases[] = {
    {"along the chord", 0, 0, S, E, false},
    {"against the chord", 180, 180, S, E, true},
    {"backwards order along the chord", 180, 180, E, S, false},
    {"bent 40 degrees", 40, -40, S, E, false},
    {"bent 50 degrees at one end", 0, 50, S, E, true},
    {"both may only start", 0, 0, S, S, true},
    {"both may only end", 0, 0, E, E, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    double const ra = c.angleA * Pi / 180.0, rb = c.angleB * Pi / 180.0;
    int const a = h.AddFlatPoint(0.5, 0.2, std::sin(ra), std::cos(ra));
    int const b = h.AddFlatPoint(0.5, 0.8, std::sin(rb), std::cos(rb));
    int const n = h.AddInterval(UnitBox, {Entry(a, c.a.canStart, c.a.canEnd), Entry(b, c.b.canStart, c.b.canEnd)});
    SurfSurfIsectInterval const* interval = &h.isect.Inquire_Intervals()[n];
    EXPECT_EQ(h.isect.IncompatiblePair(interval, 0, 1), c.incompatible);
    EXPECT_EQ(h.isect.IncompatiblePair(interval, 1, 0), c.incompatible);
    EXPECT_EQ(h.isect.PtsInIntervalContainsCompatiblePair(interval, 0, 1), !c.incompatible);
  }
}

TEST(HuntingSplitDecisions, BendCosinesTakeTheWorseEndIn3DAndInParameters)
{
  HuntingSetUp h = Crossing();
  double const r = 60.0 * Pi / 180.0;
  int const a = h.AddFlatPoint(0.5, 0.2, 0, 1);
  int const b = h.AddFlatPoint(0.5, 0.8, std::sin(r), std::cos(r));
  EXPECT_NEAR(h.isect.ComputeMaxBendAngle(a, b), 0.5, 1e-12);
  EXPECT_NEAR(h.isect.ComputeMaxBendAngle2D(a, b, false), 0.5, 1e-12);
  EXPECT_NEAR(h.isect.ComputeMaxBendAngle(b, a), -1.0, 1e-12); // against the chord at a
  // Coincident points have no chord to bend from.
  int const c = h.AddFlatPoint(0.5, 0.2, 0, 1);
  EXPECT_EQ(h.isect.ComputeMaxBendAngle(a, c), -1.0);
}

TEST(HuntingSplitDecisions, PairsAreTracedWhenTheyBendLessThan15DegreesOrNearlyCoincide)
{
  struct Case
  {
    char const* name;
    double dv;        // v of the second point
    double bendB;     // its tangent in degrees from +v
    bool candidate;
  } const cases[] = {
    {"straight", 0.8, 0, true},
    {"bent 10 degrees", 0.8, 10, true},
    {"bent 20 degrees", 0.8, 20, false},
    {"two tolerances apart, crossing", 0.2 + 2e-6, 90, true},
    {"ten tolerances apart, crossing", 0.2 + 1e-5, 90, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    double const r = c.bendB * Pi / 180.0;
    int const a = h.AddFlatPoint(0.5, 0.2, 0, 1);
    int const b = h.AddFlatPoint(0.5, c.dv, std::sin(r), std::cos(r));
    EXPECT_EQ(h.isect.GeometricCandidateIntervalForTracing(a, b), c.candidate);
  }
}

// A box made by a settling split (through a point that could start and end the curve, to
// settle its way there) stalls by that split alone, and does not turn: beside a horn torus's
// centre, each u split of a box about two hairpins met their arms nearly along the line, the
// settling v splits through those crossings stalled, the split turned back to u, and the v
// split between the hairpins was never made down to the depth limit.
TEST(HuntingSplitDecisions, StalledBoxesTurnTheNextSplitTheOtherWayWhenThereIsRoom)
{
  struct Case
  {
    char const* name;
    double uA, uB; // the two points' u; v is 0.1 and 0.9
    bool stalled;
    bool settling;
    unsigned char lastDirection;
    unsigned char direction;
    double parameter;
  } const cases[] = {
    {"not stalled", 0.4, 0.6, false, false, 1, 1, 0.5},
    {"stalled after a v split", 0.4, 0.6, true, false, 1, 0, 0.5},
    {"stalled after a u split", 0.4, 0.6, true, false, 0, 1, 0.5},
    {"stalled, no room in u", 0.5, 0.5 + 5e-6, true, false, 1, 1, 0.5},
    {"stalled, room in u near its end", 0.8, 0.9, true, false, 1, 0, 0.75},
    {"stalled after a settling v split", 0.4, 0.6, true, true, 1, 1, 0.5},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    int const a = h.AddFlatPoint(c.uA, 0.1, c.uB - c.uA, 0.8);
    int const b = h.AddFlatPoint(c.uB, 0.9, c.uB - c.uA, 0.8);
    int const n = h.AddInterval(UnitBox, {Entry(a, true, false), Entry(b, false, true)});
    h.isect.Edit_Intervals()[n].stalled = c.stalled;
    h.isect.Edit_Intervals()[n].settlingSplit = c.settling;
    h.isect.Edit_Intervals()[n].lastSplitDirection = c.lastDirection;
    double parameter = -1.0;
    unsigned char direction = 9;
    bool separating = true;
    h.isect.DetermineMultiPtSplitVar(&h.isect.Inquire_Intervals()[n], &direction, &parameter, &separating);
    EXPECT_EQ(direction, c.direction);
    EXPECT_NEAR(parameter, c.parameter, 1e-12);
    EXPECT_FALSE(separating);
  }
}

// A chain of two pairs along u near the bottom, their points 2e-6 apart along v, and a dip
// into the box from its top whose two ends no stretch joins. Along v the only gap with a
// joinable pair on both sides lies inside the chain, 2e-6 wide; along u the gap between
// the pairs is wider, and taken. Once a u split has stalled, the split turns to v and
// takes the widest gap of all there, between the chain and the dip, although no joinable
// pair lies beyond it: a split inside the chain, narrower than the tolerance, would part
// nothing. Beside a horn torus's centre, a chain of 66 points within the tolerance of the
// axis lay on every u line, and each u split, stalled, cut a sliver off the box down to the
// depth limit, where the box was dropped with the dip's curves.
TEST(HuntingSplitDecisions, AStalledBoxTurnsIntoTheWidestGapWhereTheOtherWaysJoinableGapHasNoRoom)
{
  struct Case
  {
    char const* name;
    bool stalled;
    unsigned char lastDirection;
    unsigned char direction;
    double parameter;
    bool separating;
  } const cases[] = {
    {"not stalled", false, 0, 0, 0.275, true},
    {"stalled after a u split", true, 0, 1, 0.500003, false},
    {"stalled after a v split", true, 1, 0, 0.275, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    std::vector<SurfSurfIsectPtInInterval> const entries = {
      Entry(h.AddFlatPoint(0.2, 0.1, 1, 0), true, false),      Entry(h.AddFlatPoint(0.25, 0.100002, 1, 0), false, true),
      Entry(h.AddFlatPoint(0.3, 0.100004, 1, 0), true, false), Entry(h.AddFlatPoint(0.35, 0.100006, 1, 0), false, true),
      Entry(h.AddFlatPoint(0.1, 0.9, 0, 1), false, true),      Entry(h.AddFlatPoint(0.9, 0.9, 0, -1), true, false)};
    int const n = h.AddInterval(UnitBox, entries);
    h.isect.Edit_Intervals()[n].stalled = c.stalled;
    h.isect.Edit_Intervals()[n].lastSplitDirection = c.lastDirection;
    double parameter = -1.0;
    unsigned char direction = 9;
    bool separating = !c.separating;
    h.isect.DetermineMultiPtSplitVar(&h.isect.Inquire_Intervals()[n], &direction, &parameter, &separating);
    EXPECT_EQ(direction, c.direction);
    EXPECT_NEAR(parameter, c.parameter, 1e-12);
    EXPECT_EQ(separating, c.separating);
  }
}

// Two stretches of curve passing each other by a corner of the unit box, as the arms of a
// hairpin whose tip lies beyond the right side: one from (0.95, 0) on the bottom side to
// (0, 0.4) on the left, the other from (0.6, 1) on the top to (1, 0.02) on the right. Their
// pairs interleave along u and along v, so no gap parts them; the nearest points that no
// stretch joins, (0.95, 0) and (1, 0.02), lie nearer each other along v. A stalled box is
// split along the bottom side at v = 0.04, a band as wide again as the two lie apart that
// way; mirrored or turned, the band lies along the nearest side. The widest gap's split is
// kept for a box whose split did not stall, and where the band would hold another point,
// or the two lie a stub apart along v.
TEST(HuntingSplitDecisions, AStalledBoxOfInterleavedPairsIsSplitInABandBesideTheNearestUnjoinablePair)
{
  struct Case
  {
    char const* name;
    bool stalled;
    bool mirrored; // v taken as 1 - v
    bool turned;   // u and v swapped
    double rightEndV;
    bool extraPoint; // a fifth point at (0.3, 0.01), inside the band
    bool band;
  } const cases[] = {
    {"stalled", true, false, false, 0.02, false, true},
    {"stalled, mirrored", true, true, false, 0.02, false, true},
    {"stalled, turned", true, false, true, 0.02, false, true},
    {"stalled, mirrored and turned", true, true, true, 0.02, false, true},
    {"not stalled", false, false, false, 0.02, false, false},
    {"another point in the band", true, false, false, 0.02, true, false},
    {"the two a stub apart", true, false, false, 5e-6, false, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    auto const add = [&](double u, double v, double du, double dv, bool canStart, bool canEnd) {
      if (c.mirrored)
        v = 1.0 - v, dv = -dv;
      if (c.turned)
        std::swap(u, v), std::swap(du, dv);
      return Entry(h.AddFlatPoint(u, v, du, dv), canStart, canEnd);
    };
    std::vector<SurfSurfIsectPtInInterval> entries = {
      add(0.95, 0.0, -0.95, 0.4, true, false), add(0.0, 0.4, -0.95, 0.4, false, true),
      add(0.6, 1.0, 0.4, c.rightEndV - 1.0, true, false), add(1.0, c.rightEndV, 0.4, c.rightEndV - 1.0, false, true)};
    if (c.extraPoint)
      entries.push_back(add(0.3, 0.01, 1.0, 0.0, true, false));
    int const n = h.AddInterval(UnitBox, entries);
    h.isect.Edit_Intervals()[n].stalled = c.stalled;
    SurfSurfIsectInterval const* interval = &h.isect.Inquire_Intervals()[n];
    double widest = -1.0, parameter = -1.0;
    unsigned char widestDirection = 9, direction = 9;
    bool separating = true;
    h.isect.DetermineMultiPtSplitVar(interval, &widestDirection, &widest, &separating);
    EXPECT_FALSE(separating);
    ASSERT_TRUE(h.isect.DetermineHuntingSplitParm(interval, &parameter, &direction));
    if (c.band)
    {
      EXPECT_EQ(direction, c.turned ? 0 : 1);
      EXPECT_NEAR(parameter, c.mirrored ? 0.96 : 0.04, 1e-12);
    }
    else
    {
      EXPECT_EQ(direction, widestDirection);
      EXPECT_NEAR(parameter, widest, 1e-12);
    }
  }
}

TEST(HuntingSplitDecisions, ASplitThatLeavesAllOfMoreThanTwoPointsInOnePartStallsThatPart)
{
  struct Case
  {
    char const* name;
    int points;
    unsigned char direction;
    double parameter;
    bool upperStalled, lowerStalled;
  } const cases[] = {
    {"all above a u split", 3, 0, 0.25, true, false},
    {"all below a u split", 3, 0, 0.75, false, true},
    {"two points are never stalled", 2, 0, 0.25, false, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    HuntingSetUp h = Crossing();
    std::vector<PointsOnTheLine> points = {{0.2, S}, {0.5, E}, {0.8, S}};
    points.resize(c.points);
    int const n = AddLineInterval(h, points);
    ASSERT_EQ(h.isect.SplitHuntingInterval(n, c.parameter, c.direction, true), RQ::Error::No_errors);
    auto const& intervals = h.isect.Inquire_Intervals();
    ASSERT_EQ(intervals.Size(), 2);
    EXPECT_EQ(intervals[0].stalled, c.upperStalled);
    EXPECT_EQ(intervals[1].stalled, c.lowerStalled);
    EXPECT_EQ(intervals[0].lastSplitDirection, c.direction);
    EXPECT_EQ(intervals[1].lastSplitDirection, c.direction);
  }
}

TEST(HuntingSplitDecisions, BoxesWithOneOrNoPointAreSplitUntilSmallEnough)
{
  HuntingSetUp h = Crossing();
  double parameter = -1.0;
  unsigned char direction = 9;
  // No point: halved along the longer side (in cells) while above 1.1 cells.
  int const empty = h.AddInterval(IntervalVector2D(0.0, 1.0, 0.0, 0.4), {});
  h.isect.Edit_Intervals()[empty].cell = RQ::Vector2D(0.5, 0.5);
  EXPECT_TRUE(h.isect.IntervalNeedsSplittingGeometrically(&h.isect.Inquire_Intervals()[empty], &parameter,
                                                          &direction));
  EXPECT_EQ(direction, 0);
  EXPECT_DOUBLE_EQ(parameter, 0.5);
  h.isect.Edit_Intervals()[empty].box1 = IntervalVector2D(0.0, 0.54, 0.0, 0.4);
  EXPECT_FALSE(h.isect.IntervalNeedsSplittingGeometrically(&h.isect.Inquire_Intervals()[empty], &parameter,
                                                           &direction));
  // One point: halfway between it and the farther end of the relatively longer side.
  int const p = h.AddFlatPoint(0.5, 0.3, 0, 1);
  int const one = h.AddInterval(IntervalVector2D(0.0, 0.5, 0.2, 0.9), {Entry(p, true, false)});
  EXPECT_TRUE(h.isect.Determine1SinglyJoinablePtSplitVar(&h.isect.Inquire_Intervals()[one], &direction,
                                                         &parameter));
  EXPECT_EQ(direction, 1);
  EXPECT_DOUBLE_EQ(parameter, 0.6);
  h.isect.Edit_Intervals()[one].box1 = IntervalVector2D(0.4995, 0.5004, 0.2995, 0.3004);
  EXPECT_FALSE(h.isect.Determine1SinglyJoinablePtSplitVar(&h.isect.Inquire_Intervals()[one], &direction,
                                                          &parameter));
}
