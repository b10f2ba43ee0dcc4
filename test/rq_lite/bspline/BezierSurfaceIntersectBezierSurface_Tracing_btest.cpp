// Tests of the surface/surface intersector's assembly and tracing: a straight line saved
// unsplit, circles split until every arc lies within the tolerance (a loop assembled as a
// closed branch, chains from limit to limit as open ones), an exact arc middle taken as
// the new point only inside the middle half of the range, the iso-line point chosen as
// the nearest one running along the chord, and the ways tracing gives a segment up (too
// short, too deep, a bad parameter, no new point) with their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "HuntingTestTools.h"
#include "TracingTestTools.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Error;
using RQ::IntervalVector2D;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::FloorAndWall;
using RQTest::RecordingErrorHandler;
using RQTest::TracingSetUp;
using Intersector = BezierSurfaceIntersectBezierSurface;

namespace
{

char const* const Prefix = "BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_BezSurface:  ";
char const* const Inaccurate = "       :  Likely inaccurate intersection curve!\n";

// Every traced arc, sampled densely, lies within the tolerance of both operands: its 3-D
// point near the surfaces at its parameters, and those two points near each other.
void ExpectArcsWithin(TracingSetUp const& s, double tolerance)
{
  for (int k = 0; k < s.isect.Inquire_Segments().Size(); ++k)
  {
    SurfSurfIsectSeg const& segment = s.isect.Inquire_Segments()[k];
    EXPECT_TRUE(segment.saved) << "segment " << k;
    for (int i = 0; i <= 20; ++i)
    {
      std::array<double, 7> const c = RQTest::ArcAt(segment, i / 20.0);
      Vector3D const arc(c[0], c[1], c[2]);
      Vector3D S1, S2;
      s.surface1->Evaluate(Vector2D(c[3], c[4]), S1);
      s.surface2->Evaluate(Vector2D(c[5], c[6]), S2);
      EXPECT_LE(arc.Distance(S1), tolerance) << "segment " << k << " at " << i / 20.0;
      EXPECT_LE(arc.Distance(S2), tolerance) << "segment " << k << " at " << i / 20.0;
      EXPECT_LE(S1.Distance(S2), tolerance) << "segment " << k << " at " << i / 20.0;
    }
  }
}

} // namespace

TEST(SurfSurfIsectTracing, AStraightLineIsSavedUnsplit)
{
  TracingSetUp s = FloorAndWall();
  RecordingErrorHandler log;
  ASSERT_EQ(s.Hunt(), Error::No_errors);
  ASSERT_EQ(s.isect.Inquire_Segments().Size(), 1);
  ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
  EXPECT_EQ(s.Trace(1e-5), Error::No_errors);

  ASSERT_EQ(s.isect.Inquire_Segments().Size(), 1);
  EXPECT_EQ(s.isect.Inquire_Points().Size(), 2);
  SurfSurfIsectSeg const& segment = s.isect.Inquire_Segments()[0];
  EXPECT_TRUE(segment.saved);
  EXPECT_EQ(segment.depth, 0);
  // The arc is the line itself: it passes at every tested parameter even at a tolerance
  // a thousand times finer than the one traced with.
  RQ::IsectProjPoint middle;
  bool exact = false;
  EXPECT_TRUE(Intersector::TestSegment(&s.geometry, s.isect.Inquire_ScratchPiece(), 1e-8, middle, &exact));
  EXPECT_TRUE(exact);
  EXPECT_NEAR(middle.end1.P.Distance(Vector3D(0.5, 0.5, 0.0)), 0.0, 1e-12);
  ExpectArcsWithin(s, 1e-12);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(SurfSurfIsectTracing, ALoopIsSplitUntilWithinToleranceAndAssembledClosed)
{
  // The dome meets z = 0 in the circle of radius sqrt(0.8) about (0.3, 0.2).
  TracingSetUp s(RQTest::Dome(0.3, 0.2, 1.0, 0.4, 0.5), RQTest::HorizontalPlane(0.0));
  double const tolerance = 1e-4;
  ASSERT_EQ(s.Hunt(), Error::No_errors);
  int const hunted = s.isect.Inquire_Segments().Size();
  ASSERT_GT(hunted, 2);
  // Every hunted segment starts where another ends: nothing opens the chain, so the
  // branch is made in the second pass.
  for (SurfSurfIsectSeg const& segment : s.isect.Inquire_Segments())
    ASSERT_GE(s.isect.Inquire_Points()[segment.start].incomingSegment, 0);
  ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
  ASSERT_EQ(s.isect.Inquire_Branches().Size(), 1);
  SurfSurfIsectBranch const branch = s.isect.Inquire_Branches()[0];
  EXPECT_TRUE(branch.closed);
  EXPECT_EQ(branch.length, hunted);

  EXPECT_EQ(s.Trace(tolerance), Error::No_errors);
  int const traced = s.isect.Inquire_Segments().Size();
  EXPECT_GT(traced, hunted);
  // The halves stay in the loop: following next goes once round every segment.
  EXPECT_EQ(s.isect.BranchLength(branch.first), traced);
  for (SurfSurfIsectSeg const& segment : s.isect.Inquire_Segments())
  {
    EXPECT_EQ(segment.branch, 0);
    EXPECT_EQ(s.isect.Inquire_Segments()[segment.next].start, segment.end);
    EXPECT_EQ(s.isect.Inquire_Segments()[segment.previous].end, segment.start);
  }
  ExpectArcsWithin(s, tolerance);
  for (SurfSurfIsectSeg const& segment : s.isect.Inquire_Segments())
    for (int i = 0; i <= 10; ++i)
    {
      std::array<double, 7> const c = RQTest::ArcAt(segment, i / 10.0);
      EXPECT_NEAR(std::hypot(c[0] - 0.3, c[1] - 0.2), std::sqrt(0.8), tolerance);
      EXPECT_NEAR(c[2], 0.0, tolerance);
    }
}

TEST(SurfSurfIsectTracing, ChainsEndingOnTheLimitsAreOpenBranches)
{
  // The cylinder cut at half height: its seam copies end the chain (the circle closes in
  // 3-D only), and so do the sides of a narrower u range.
  IntervalVector2D const partial(0.5, 3.5, 0.0, 1.0);
  struct Case
  {
    char const* name;
    IntervalVector2D const* limits;
  } const cases[] = {{"round the seam", nullptr}, {"between the u limits", &partial}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TracingSetUp s(RQTest::Cylinder(), RQTest::HorizontalPlane(0.5), c.limits);
    double const tolerance = 1e-4;
    ASSERT_EQ(s.Hunt(), Error::No_errors);
    int const hunted = s.isect.Inquire_Segments().Size();
    ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
    ASSERT_EQ(s.isect.Inquire_Branches().Size(), 1);
    SurfSurfIsectBranch const branch = s.isect.Inquire_Branches()[0];
    EXPECT_FALSE(branch.closed);
    EXPECT_EQ(branch.length, hunted);
    SurfSurfIsectSeg const& first = s.isect.Inquire_Segments()[branch.first];
    EXPECT_LT(first.previous, 0);
    EXPECT_NE(s.isect.Inquire_Points()[first.start].end1.sideClass.sides, 0);

    EXPECT_EQ(s.Trace(tolerance), Error::No_errors);
    int const traced = s.isect.Inquire_Segments().Size();
    EXPECT_GT(traced, hunted);
    EXPECT_EQ(s.isect.BranchLength(branch.first), traced);
    // The last segment of the walk ends on a side of the limits.
    int last = branch.first;
    while (s.isect.Inquire_Segments()[last].next >= 0)
      last = s.isect.Inquire_Segments()[last].next;
    EXPECT_NE(s.isect.Inquire_Points()[s.isect.Inquire_Segments()[last].end].end1.sideClass.sides, 0);
    ExpectArcsWithin(s, tolerance);
  }
}

TEST(SurfSurfIsectTracing, AnExactArcMiddleBecomesTheNewPointWithoutAnIsoLine)
{
  // The cylinder and a disk through it at half height share their angle parameter, so
  // every arc's parameters stay exactly on both; its 3-D chord arc does not. Searched
  // over u in [0.1, 0.7] the curve is one arc of a quarter piece, with uneven speeds at
  // its ends, so the arc's middle lies off the middle of the u range.
  IntervalVector2D const limits(0.1, 0.7, 0.0, 1.0);
  TracingSetUp s(RQTest::Cylinder(), RQTest::Disk(0.5), &limits);
  double const tolerance = 1e-4;
  ASSERT_EQ(s.Hunt(), Error::No_errors);
  ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
  int const pointsBefore = s.isect.Inquire_Points().Size();
  ASSERT_GE(s.isect.Inquire_Segments().Size(), 1);
  SurfSurfIsectSeg const before = s.isect.Inquire_Segments()[0];
  RQ::Interval const rangeU(std::min(s.isect.Inquire_Points()[before.start].end1.end.s[0],
                                     s.isect.Inquire_Points()[before.end].end1.end.s[0]),
                            std::max(s.isect.Inquire_Points()[before.start].end1.end.s[0],
                                     s.isect.Inquire_Points()[before.end].end1.end.s[0]));

  EXPECT_EQ(s.isect.TraceSegment(0, tolerance), Error::No_errors);
  SurfSurfIsectSeg const& first = s.isect.Inquire_Segments()[0];
  ASSERT_FALSE(first.saved);
  ASSERT_EQ(s.isect.Inquire_Points().Size(), pointsBefore + 1);
  // The new point is the arc's middle (its parameters on both operands), not the point
  // of the iso-line through the middle of the range.
  std::array<double, 7> const middle = RQTest::ArcAt(first, 0.5);
  SurfSurfIsectPtOnCurve const& added = s.isect.Inquire_Points()[pointsBefore];
  EXPECT_EQ(first.end, pointsBefore);
  EXPECT_DOUBLE_EQ(added.end1.end.s[0], middle[3]);
  EXPECT_DOUBLE_EQ(added.end1.end.s[1], middle[4]);
  EXPECT_DOUBLE_EQ(added.end2.end.s[0], middle[5]);
  EXPECT_DOUBLE_EQ(added.end2.end.s[1], middle[6]);
  EXPECT_LE(added.gap, RQ::Tolerance::SamePoint_);
  EXPECT_GT(std::fabs(added.end1.end.s[0] - rangeU.Midpoint()), 1e-3);
  EXPECT_GT(added.end1.end.s[0], rangeU.Min() + 0.25 * rangeU.Width());
  EXPECT_LT(added.end1.end.s[0], rangeU.Max() - 0.25 * rangeU.Width());

  EXPECT_EQ(s.Trace(tolerance), Error::No_errors);
  ExpectArcsWithin(s, tolerance);
}

TEST(SurfSurfIsectTracing, AnExactArcMiddleOutsideTheMiddleHalfGivesWayToTheIsoLine)
{
  // The cylinder and the disk as above, the end speeds made three times too slow at the
  // start and too fast at the end on both operands alike: the arc's parameters stay on
  // both, but its middle moves out of the middle half of the u range, so the split takes
  // the iso-line through the middle of the range.
  IntervalVector2D const limits(0.1, 0.7, 0.0, 1.0);
  TracingSetUp s(RQTest::Cylinder(), RQTest::Disk(0.5), &limits);
  double const tolerance = 1e-4;
  ASSERT_EQ(s.Hunt(), Error::No_errors);
  ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
  ASSERT_GE(s.isect.Inquire_Segments().Size(), 1);
  SurfSurfIsectSeg const before = s.isect.Inquire_Segments()[0];
  RQ::Array<SurfSurfIsectPtOnCurve>& points = s.isect.Edit_Points();
  for (SurfSurfIsectPtOnCurveEnd* e : {&points[before.start].end1, &points[before.start].end2})
    e->tangentLength /= 3.0;
  for (SurfSurfIsectPtOnCurveEnd* e : {&points[before.end].end1, &points[before.end].end2})
    e->tangentLength *= 3.0;
  double const ua = points[before.start].end1.end.s[0], ub = points[before.end].end1.end.s[0];
  RQ::Interval const rangeU(std::min(ua, ub), std::max(ua, ub));
  int const pointsBefore = points.Size();

  EXPECT_EQ(s.isect.TraceSegment(0, tolerance), Error::No_errors);
  SurfSurfIsectSeg const& first = s.isect.Inquire_Segments()[0];
  ASSERT_FALSE(first.saved);
  ASSERT_EQ(s.isect.Inquire_Points().Size(), pointsBefore + 1);
  // The arc's middle lies exactly on both operands, outside the middle half.
  RQ::IsectProjPoint middle;
  bool exact = false;
  EXPECT_FALSE(Intersector::TestSegment(&s.geometry, s.isect.Inquire_ScratchPiece(), tolerance, middle, &exact));
  EXPECT_TRUE(exact);
  double const arcU = RQTest::ArcAt(first, 0.5)[3];
  EXPECT_GT(std::fabs(arcU - rangeU.Midpoint()), 0.25 * rangeU.Width());
  // The new point is on the iso-line through the middle of the range.
  SurfSurfIsectPtOnCurve const& added = s.isect.Inquire_Points()[pointsBefore];
  EXPECT_EQ(first.end, pointsBefore);
  EXPECT_NEAR(added.end1.end.s[0], rangeU.Midpoint(), 1e-9);
  EXPECT_LE(added.gap, tolerance);
}

TEST(SurfSurfIsectTracing, ASegmentTooShortToSplitIsKept)
{
  // Two points of the dome's circle 5 same-point tolerances apart: traced at a tolerance
  // no arc between them can meet, the segment needs a split it cannot get.
  TracingSetUp s(RQTest::Dome(0.3, 0.2, 1.0, 0.4, 0.5), RQTest::HorizontalPlane(0.0));
  double const samePoint = RQ::Tolerance::SamePoint_;
  Intersector& isect = s.isect;
  IntervalVector2D const& box1 = s.geometry.first.limits;
  IntervalVector2D const& box2 = s.geometry.second.limits;
  // Across s = 0.5 the circle runs along x, at |Su| = 2.
  double const ds = 5.0 * samePoint / 2.0;
  int ends[2] = {-1, -1};
  for (int k = 0; k < 2; ++k)
  {
    RQ::Array<SurfSurfIsectPtOnCurve> found;
    ASSERT_TRUE(isect.IConstParmCrv(0.5 + k * ds, 0, box1, box2, true, &found));
    ASSERT_EQ(found.Size(), 2);
    isect.AddPtOnCurveToDatabase(&found[0], &ends[k]);
  }
  // The segment runs the way the curve does.
  if (isect.Inquire_Points()[ends[0]].end1.parameterDirection[0] < 0.0)
    std::swap(ends[0], ends[1]);
  Vector3D const& a = isect.Inquire_Points()[ends[0]].point;
  Vector3D const& b = isect.Inquire_Points()[ends[1]].point;
  ASSERT_NEAR(a.Distance(b), 5.0 * samePoint, 0.01 * samePoint);
  int segment = -1;
  isect.CreateSeg(ends[0], ends[1], &segment);
  isect.Edit_Segments()[segment].box1 = box1;
  isect.Edit_Segments()[segment].box2 = box2;

  RecordingErrorHandler log;
  double const tolerance = 1e-15;
  EXPECT_EQ(isect.TraceSegment(segment, tolerance), Error::Inaccurate_intersection);
  EXPECT_EQ(log.Texts("warning"), std::vector<std::string>{std::string(Prefix) + "Segment too short!\n" + Inaccurate});
  EXPECT_EQ(log.Messages().size(), 1u);
  ASSERT_EQ(isect.Inquire_Segments().Size(), 1);
  EXPECT_EQ(isect.Inquire_Points().Size(), 2);
  SurfSurfIsectSeg const& kept = isect.Inquire_Segments()[segment];
  EXPECT_TRUE(kept.saved);
  EXPECT_EQ(kept.start, ends[0]);
  EXPECT_EQ(kept.end, ends[1]);
  // The arc built for the test stays: it runs from one point to the other.
  for (int c = 0; c < 3; ++c)
  {
    EXPECT_EQ(kept.controlPoints[0][c], a[c]);
    EXPECT_EQ(kept.controlPoints[3][c], b[c]);
  }
  RQ::IsectProjPoint middle;
  bool exact = false;
  EXPECT_FALSE(Intersector::TestSegment(&s.geometry, isect.Inquire_ScratchPiece(), tolerance, middle, &exact));
  EXPECT_TRUE(Intersector::TestSegment(&s.geometry, isect.Inquire_ScratchPiece(), 1e-9, middle, &exact));
}

TEST(SurfSurfIsectTracing, TracingGivesASegmentUpWithItsMessage)
{
  std::string const prefix = Prefix;
  struct Case
  {
    char const* name;
    double parameter;
    unsigned char direction;
    int depth;
    double hunted; // the hunted segment's chord, in chords of this one
    bool useStartPoint; // hand over a copy of the start point as the new point
    char const* severity;
    std::string text;
  } const cases[] = {
    {"parameter outside the box", 1.5, 1, 0, 1.0, false, "error",
     "INTERNAL ERROR:  " + prefix + "Invalid tracing split parameter!\n"},
    {"depth 15, the chord shrunk 2^15-fold", 0.5, 1, 15, 32768.0, false, "warning",
     prefix + "Recursion overflow during tracing!\n" + Inaccurate},
    {"depth 120", 0.5, 1, 120, 1.0, false, "warning", prefix + "Recursion overflow during tracing!\n" + Inaccurate},
    // The iso-line u = 0.2 of the floor runs beside the wall and meets nothing.
    {"no point on the iso-line", 0.2, 0, 0, 1.0, false, "error",
     prefix + "Could not compute point during tracing split!\n     :  Likely inaccurate intersection curve!\n"},
    {"the new point already known", 0.5, 1, 0, 1.0, true, "error",
     prefix + "Could not compute point during tracing split!\n     :  Likely inaccurate intersection curve!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TracingSetUp s = FloorAndWall();
    ASSERT_EQ(s.Hunt(), Error::No_errors);
    ASSERT_EQ(s.isect.Inquire_Segments().Size(), 1);
    SurfSurfIsectSeg& segment = s.isect.Edit_Segments()[0];
    segment.depth = c.depth;
    segment.huntedChord =
      c.hunted * s.isect.Inquire_Points()[segment.start].point.Distance(s.isect.Inquire_Points()[segment.end].point);
    SurfSurfIsectPtOnCurve const start = s.isect.Inquire_Points()[s.isect.Inquire_Segments()[0].start];
    RQ::IsectProjPoint handed;
    handed.end1 = start.end1.end;
    handed.end2 = start.end2.end;
    handed.distance = start.gap;

    RecordingErrorHandler log;
    EXPECT_EQ(s.isect.SplitTracingSegment(0, c.parameter, c.direction, handed, c.useStartPoint),
              Error::Inaccurate_intersection);
    EXPECT_EQ(log.Texts(c.severity), std::vector<std::string>{c.text});
    EXPECT_EQ(log.Messages().size(), 1u);
    EXPECT_TRUE(s.isect.Inquire_Segments()[0].saved);
    EXPECT_EQ(s.isect.Inquire_Segments().Size(), 1);
    EXPECT_EQ(s.isect.Inquire_Points().Size(), 2);
    EXPECT_EQ(s.isect.Inquire_Segments()[0].depth, c.depth);
  }
}

// A split whose new point lies within the same-point distance of points of the database
// (1.5 same-point tolerances off, beside the straight line's point at v = 0.25) is made
// where the curve runs the other way at each of them (the arm of a narrow hairpin beside
// the segment's own), and refused where it runs the same way at one of them.
TEST(SurfSurfIsectTracing, ASplitBesideAPointWhereTheCurveRunsTheOtherWayIsMade)
{
  struct Case
  {
    char const* name;
    std::vector<bool> reversed; // the near points, each running the other way or not
    bool made;
  } const cases[] = {
    {"the near point runs the other way", {true}, true},
    {"the near point runs the same way", {false}, false},
    {"of two near points the second runs the same way", {true, false}, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TracingSetUp s = FloorAndWall();
    ASSERT_EQ(s.Hunt(), Error::No_errors);
    ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
    ASSERT_EQ(s.isect.Inquire_Segments().Size(), 1);
    RQ::Array<SurfSurfIsectPtOnCurve> found;
    ASSERT_TRUE(s.isect.IConstParmCrv(0.25, 1, s.geometry.first.limits, s.geometry.second.limits, true, &found));
    ASSERT_EQ(found.Size(), 1);
    Vector3D const onLine = found[0].point;
    for (bool reversed : c.reversed)
    {
      SurfSurfIsectPtOnCurve near = found[0];
      near.point = Vector3D(onLine[0], onLine[1], onLine[2] + 1.5 * RQ::Tolerance::SamePoint_);
      if (reversed)
        near.tangent = Vector3D(-near.tangent[0], -near.tangent[1], -near.tangent[2]);
      s.isect.Edit_Points().Append(near);
    }
    int const before = s.isect.Inquire_Points().Size();

    RecordingErrorHandler log;
    Error const status = s.isect.SplitTracingSegment(0, 0.25, 1, RQ::IsectProjPoint(), false);
    if (c.made)
    {
      EXPECT_EQ(status, Error::No_errors);
      EXPECT_TRUE(log.Messages().empty());
      ASSERT_EQ(s.isect.Inquire_Points().Size(), before + 1);
      ASSERT_EQ(s.isect.Inquire_Segments().Size(), 2);
      EXPECT_EQ(s.isect.Inquire_Segments()[0].end, before);
      EXPECT_NEAR(s.isect.Inquire_Points()[before].point.Distance(onLine), 0.0, 1e-9);
      EXPECT_FALSE(s.isect.Inquire_Segments()[0].saved);
    }
    else
    {
      EXPECT_EQ(status, Error::Inaccurate_intersection);
      EXPECT_EQ(log.Texts("error"),
                std::vector<std::string>{std::string(Prefix) + "Could not compute point during tracing split!\n" +
                                         "     :  Likely inaccurate intersection curve!\n"});
      EXPECT_EQ(s.isect.Inquire_Points().Size(), before);
      EXPECT_EQ(s.isect.Inquire_Segments().Size(), 1);
      EXPECT_TRUE(s.isect.Inquire_Segments()[0].saved);
    }
  }
}

// A segment split 15 times or more whose chord is still longer than 2^-15 of the hunted
// segment's (the half that keeps a tight turn of the curve shrinks by less than half at a
// split) is split on, up to 120 splits (a long narrow turn keeps 0.96 of it); both halves
// keep the hunted chord.
TEST(SurfSurfIsectTracing, ASegmentIsSplitOnPastDepth15WhileItsChordHasShrunkLessThan2To15Fold)
{
  struct Case
  {
    int depth;
    double hunted; // the hunted segment's chord, in chords of this one
  } const cases[] = {{15, 16384.0}, {20, 1.0}, {30, 16384.0}, {119, 16384.0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", hunted chord " << c.hunted);
    TracingSetUp s = FloorAndWall();
    ASSERT_EQ(s.Hunt(), Error::No_errors);
    ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
    SurfSurfIsectSeg& segment = s.isect.Edit_Segments()[0];
    double const hunted =
      c.hunted * s.isect.Inquire_Points()[segment.start].point.Distance(s.isect.Inquire_Points()[segment.end].point);
    segment.depth = c.depth;
    segment.huntedChord = hunted;

    RecordingErrorHandler log;
    EXPECT_EQ(s.isect.SplitTracingSegment(0, 0.5, 1, RQ::IsectProjPoint(), false), Error::No_errors);
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_EQ(s.isect.Inquire_Segments().Size(), 2);
    for (SurfSurfIsectSeg const& half : s.isect.Inquire_Segments())
    {
      EXPECT_EQ(half.depth, c.depth + 1);
      EXPECT_EQ(half.huntedChord, hunted);
      EXPECT_FALSE(half.saved);
    }
  }
}

// The line x = 0.5 of the floor and the wall, its segment's box and the searched limits
// narrowed to u >= 0.6 (as where the curve joining two points on an edge leaves the
// surface): no curve joins the ends, and the line v = 0.5 between them meets nothing in
// the box or beyond it. The segment is dropped (it was saved as an arc that lies off both
// operands, with 2079), and the branch gives no curve.
TEST(SurfSurfIsectTracing, ASegmentThatNoCurveInItsBoxJoinsIsDropped)
{
  TracingSetUp s = FloorAndWall();
  ASSERT_EQ(s.Hunt(), Error::No_errors);
  ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
  ASSERT_EQ(s.isect.Inquire_Segments().Size(), 1);
  s.isect.Edit_Segments()[0].box1 = IntervalVector2D(0.6, 1.0, 0.0, 1.0);
  s.geometry.first.limits.U() = RQ::Interval(0.6, 1.0);
  RecordingErrorHandler log;
  EXPECT_EQ(s.isect.SplitTracingSegment(0, 0.5, 1, RQ::IsectProjPoint(), false), Error::Incomplete_intersection);
  EXPECT_EQ(log.Texts("warning"),
            std::vector<std::string>{std::string(Prefix) +
                                     "No intersection point between the ends of a segment - segment dropped!\n"
                                     "     :  Likely incomplete intersection curve!\n"});
  EXPECT_EQ(log.Messages().size(), 1u);
  EXPECT_TRUE(s.isect.Inquire_Segments()[0].saved);
  EXPECT_TRUE(s.isect.Inquire_Segments()[0].dropped);
  EXPECT_EQ(s.isect.Inquire_Segments().Size(), 1);
  RQTest::RawCurves curves;
  EXPECT_TRUE(s.isect.CreateCurvesFromBranches(&curves.records));
  EXPECT_EQ(curves.records.Size(), 0);
}

// The same segment with only its box narrowed to u >= 0.6: the curve joining its ends runs
// outside the box (at u = 0.5), and the line v = 0.5 meets it there. The segment is split
// at that point, its box grown to hold it, and nothing is dropped.
TEST(SurfSurfIsectTracing, ASegmentWhoseCurveRunsOutsideItsBoxIsSplitBeyondIt)
{
  TracingSetUp s = FloorAndWall();
  ASSERT_EQ(s.Hunt(), Error::No_errors);
  ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
  ASSERT_EQ(s.isect.Inquire_Segments().Size(), 1);
  s.isect.Edit_Segments()[0].box1 = IntervalVector2D(0.6, 1.0, 0.0, 1.0);
  RecordingErrorHandler log;
  EXPECT_EQ(s.isect.SplitTracingSegment(0, 0.5, 1, RQ::IsectProjPoint(), false), Error::No_errors);
  EXPECT_TRUE(log.Messages().empty());
  ASSERT_EQ(s.isect.Inquire_Segments().Size(), 2);
  ASSERT_EQ(s.isect.Inquire_Points().Size(), 3);
  SurfSurfIsectPtOnCurve const& added = s.isect.Inquire_Points()[2];
  EXPECT_NEAR(added.end1.end.s[0], 0.5, 1e-9);
  EXPECT_NEAR(added.end1.end.s[1], 0.5, 1e-9);
  for (int k = 0; k < 2; ++k)
  {
    SurfSurfIsectSeg const& segment = s.isect.Inquire_Segments()[k];
    EXPECT_FALSE(segment.dropped) << "segment " << k;
    EXPECT_LE(segment.box1.U().Min(), 0.5 + 1e-9) << "segment " << k;
    EXPECT_EQ(segment.box1.U().Max(), 1.0) << "segment " << k;
  }
}

// A branch of three segments whose middle one is dropped gives two curves, one segment
// each, ending at the dropped segment's ends.
TEST(SurfSurfIsectTracing, ADroppedSegmentCutsItsBranchInTwo)
{
  TracingSetUp s = FloorAndWall();
  ASSERT_EQ(s.Hunt(), Error::No_errors);
  ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
  ASSERT_EQ(s.isect.SplitTracingSegment(0, 0.5, 1, RQ::IsectProjPoint(), false), Error::No_errors);
  ASSERT_EQ(s.isect.SplitTracingSegment(0, 0.25, 1, RQ::IsectProjPoint(), false), Error::No_errors);
  ASSERT_EQ(s.isect.Inquire_Segments().Size(), 3);
  for (int k = 0; k < 3; ++k)
    ASSERT_EQ(s.isect.TraceSegment(k, 1e-5), Error::No_errors);
  // The chain runs 0 (v 0 to 0.25), 2 (0.25 to 0.5), 1 (0.5 to 1).
  ASSERT_EQ(s.isect.Inquire_Segments()[0].next, 2);
  s.isect.Edit_Segments()[2].dropped = true;
  RQTest::RawCurves curves;
  ASSERT_TRUE(s.isect.CreateCurvesFromBranches(&curves.records));
  ASSERT_EQ(curves.records.Size(), 2);
  double const ends[2][2] = {{0.0, 0.25}, {0.5, 1.0}};
  for (int k = 0; k < 2; ++k)
  {
    RQ::BSplineCurve const* curve = curves.records[k].curve3D;
    EXPECT_EQ(curve->bsplineData.Inquire_NumIntervals(0), 1);
    Vector3D first, last;
    curve->Evaluate(0.0, first);
    curve->Evaluate(1.0, last);
    EXPECT_NEAR(std::min(first.Y(), last.Y()), ends[k][0], 1e-9) << "curve " << k;
    EXPECT_NEAR(std::max(first.Y(), last.Y()), ends[k][1], 1e-9) << "curve " << k;
  }
}

TEST(SurfSurfIsectTracing, ASplitLinksBothHalvesIntoTheChain)
{
  // The straight line split at v = 0.25 through the floor's iso-line: the segment keeps
  // its first half, a new last segment takes the second, and the points follow.
  TracingSetUp s = FloorAndWall();
  ASSERT_EQ(s.Hunt(), Error::No_errors);
  ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
  SurfSurfIsectSeg const before = s.isect.Inquire_Segments()[0];
  double const chord =
    s.isect.Inquire_Points()[before.start].point.Distance(s.isect.Inquire_Points()[before.end].point);
  EXPECT_EQ(s.isect.SplitTracingSegment(0, 0.25, 1, RQ::IsectProjPoint(), false), Error::No_errors);
  ASSERT_EQ(s.isect.Inquire_Segments().Size(), 2);
  ASSERT_EQ(s.isect.Inquire_Points().Size(), 3);
  SurfSurfIsectSeg const& first = s.isect.Inquire_Segments()[0];
  SurfSurfIsectSeg const& second = s.isect.Inquire_Segments()[1];
  SurfSurfIsectPtOnCurve const& added = s.isect.Inquire_Points()[2];
  EXPECT_NEAR(added.point.Distance(Vector3D(0.5, 0.25, 0.0)), 0.0, 1e-9);
  EXPECT_EQ(first.start, before.start);
  EXPECT_EQ(first.end, 2);
  EXPECT_EQ(first.next, 1);
  EXPECT_EQ(first.depth, 1);
  // The hunted segment's chord, recorded at its first split, goes with both halves.
  EXPECT_EQ(first.huntedChord, chord);
  EXPECT_FALSE(first.saved);
  EXPECT_EQ(second.start, 2);
  EXPECT_EQ(second.end, before.end);
  EXPECT_EQ(second.previous, 0);
  EXPECT_EQ(second.next, before.next);
  EXPECT_EQ(second.branch, before.branch);
  EXPECT_EQ(second.depth, 1);
  EXPECT_EQ(second.huntedChord, chord);
  EXPECT_TRUE(RQTest::SameBox(second.box1, before.box1));
  EXPECT_EQ(added.incomingSegment, 0);
  EXPECT_EQ(added.outgoingSegment, 1);
  EXPECT_EQ(s.isect.Inquire_Points()[before.end].incomingSegment, 1);
  EXPECT_EQ(s.isect.BranchLength(0), 2);
}

TEST(SurfSurfIsectTracing, ASegmentReachedByTwoBranchesIsAnInternalError)
{
  // Three segments p0 -> p1 -> p2 -> p1: the walk from the open end comes back into the
  // loop it has already claimed.
  TracingSetUp s = FloorAndWall();
  Intersector& isect = s.isect;
  for (int k = 0; k < 3; ++k)
    isect.Edit_Points().Append(SurfSurfIsectPtOnCurve());
  int const links[3][2] = {{0, 1}, {1, 2}, {2, 1}};
  for (auto const& l : links)
  {
    SurfSurfIsectSeg segment;
    segment.start = l[0];
    segment.end = l[1];
    isect.Edit_Segments().Append(segment);
  }
  RQ::Array<SurfSurfIsectPtOnCurve>& p = isect.Edit_Points();
  p[1].incomingSegment = 2;
  p[1].outgoingSegment = 1;
  p[2].incomingSegment = 1;
  p[2].outgoingSegment = 2;
  p[0].outgoingSegment = 0;
  RecordingErrorHandler log;
  EXPECT_EQ(isect.AssembleBranches(), Error::Insufficient_memory);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  Segment used in 2 or more branches!\n"});
}

TEST(SurfSurfIsectTracing, TheNewPointIsTheNearestOneRunningAlongTheChord)
{
  // Candidates beside the middle of the straight line, at two distances from it: only a
  // tangent with a positive component along the chord makes a candidate count.
  TracingSetUp s = FloorAndWall();
  ASSERT_EQ(s.Hunt(), Error::No_errors);
  ASSERT_EQ(s.isect.Inquire_Segments().Size(), 1);
  SurfSurfIsectSeg const segment = s.isect.Inquire_Segments()[0];
  Vector3D const& a = s.isect.Inquire_Points()[segment.start].point;
  Vector3D const& b = s.isect.Inquire_Points()[segment.end].point;
  Vector3D along = b;
  along -= a;
  along.Normalize();
  Vector3D const across(0.0, 0.0, 1.0); // the line lies in z = 0
  Vector3D const middle((a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, (a[2] + b[2]) / 2.0);
  enum Heading
  {
    Forward,
    Backward,
    Sideways
  };
  struct Candidate
  {
    double offset; // distance from the line
    Heading heading;
  };
  struct Case
  {
    char const* name;
    std::vector<Candidate> candidates;
    int expected; // index of the candidate chosen, -1 for none
  } const cases[] = {
    {"the nearest runs along", {{0.01, Forward}, {0.1, Forward}}, 0},
    {"the nearest runs back", {{0.01, Backward}, {0.1, Forward}}, 1},
    {"the nearest runs across", {{0.01, Sideways}, {0.1, Forward}}, 1},
    {"the farther of two running along", {{0.1, Forward}, {0.01, Backward}, {0.05, Forward}}, 2},
    {"none runs along", {{0.01, Backward}, {0.1, Sideways}}, -1},
    {"no candidates", {}, -1},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Array<SurfSurfIsectPtOnCurve> candidates;
    for (Candidate const& k : c.candidates)
    {
      SurfSurfIsectPtOnCurve p;
      p.point = Vector3D(middle[0], middle[1], middle[2] + k.offset);
      Vector3D const back(-along[0], -along[1], -along[2]);
      p.tangent = k.heading == Forward ? along : k.heading == Backward ? back : across;
      candidates.Append(p);
    }
    SurfSurfIsectPtOnCurve chosen;
    chosen.point = Vector3D(9, 9, 9);
    bool const found = s.isect.FindClosestPointToBranch(segment.start, segment.end, &candidates, &chosen);
    EXPECT_EQ(found, c.expected >= 0);
    if (c.expected >= 0)
    {
      EXPECT_EQ(chosen.point.Distance(candidates[c.expected].point), 0.0);
    }
  }
}

// Where the ends of an arc lie more than half the range apart in a closed direction of an
// operand, the end nearer a copy of the seam moves onto the other copy; ends nearer each
// other, and the directions that are not closed, stay as they are.
TEST(SurfSurfIsectTracing, AnArcTakesItsEndsOnOneCopyOfASeam)
{
  TracingSetUp s = FloorAndWall();
  s.geometry.second.closedU = true; // the wall's u over [0, 1]
  struct Case
  {
    double first, last;        // u on the wall at the arc's ends
    double wantFirst, wantLast;
  };
  Case const cases[] = {
    {0.0, 0.98, 1.0, 0.98}, {0.97, 0.0, 0.97, 1.0}, {1.0, 0.01, 0.0, 0.01}, {0.2, 0.4, 0.2, 0.4}, {0.1, 0.55, 0.1, 0.55}};
  for (Case const& c : cases)
  {
    // u1 far apart too: the floor is not closed.
    double first[7] = {0, 0, 0, 0.0, 0.5, c.first, 0.25};
    double last[7] = {0, 0, 0, 0.9, 0.5, c.last, 0.75};
    s.isect.AlignEndsAcrossSeams(first, last);
    EXPECT_EQ(first[5], c.wantFirst) << c.first << " to " << c.last;
    EXPECT_EQ(last[5], c.wantLast) << c.first << " to " << c.last;
    EXPECT_EQ(first[3], 0.0);
    EXPECT_EQ(last[3], 0.9);
    EXPECT_EQ(first[6], 0.25);
    EXPECT_EQ(last[6], 0.75);
  }
}

// Given the segment, an end outside its box in a closed direction whose copy lies inside
// moves onto that copy: the arc lies on the copy of the seam that the box holds (ends on
// both copies of the seam, each as near to it, moved the first end onto the far copy, out
// of the box). Where the box holds neither choice, the end nearer a copy of the seam moves.
TEST(SurfSurfIsectTracing, AnArcTakesItsEndsOnTheCopyOfASeamThatItsBoxHolds)
{
  TracingSetUp s = FloorAndWall();
  s.geometry.second.closedU = true; // the wall's u over [0, 1]
  struct Case
  {
    double boxMin, boxMax;     // the segment's box in u on the wall
    double first, last;        // u on the wall at the arc's ends
    double wantFirst, wantLast;
  };
  Case const cases[] = {{0.0, 0.2, 0.0, 1.0, 0.0, 0.0},     {0.0, 0.2, 1.0, 0.0, 0.0, 0.0},
                        {0.8, 1.0, 0.0, 1.0, 1.0, 1.0},     {0.8, 1.0, 1.0, 0.0, 1.0, 1.0},
                        {0.0, 0.15, 0.1, 0.96875, 0.1, -0.03125}, {0.3, 0.5, 0.0, 0.98, 1.0, 0.98}};
  for (Case const& c : cases)
  {
    SurfSurfIsectSeg segment;
    segment.box1 = RQ::IntervalVector2D(0.0, 1.0, 0.0, 1.0);
    segment.box2 = RQ::IntervalVector2D(c.boxMin, c.boxMax, 0.0, 1.0);
    double first[7] = {0, 0, 0, 0.5, 0.5, c.first, 0.25};
    double last[7] = {0, 0, 0, 0.5, 0.5, c.last, 0.75};
    s.isect.AlignEndsAcrossSeams(first, last, &segment);
    EXPECT_DOUBLE_EQ(first[5], c.wantFirst) << c.first << " to " << c.last << " in " << c.boxMin;
    EXPECT_DOUBLE_EQ(last[5], c.wantLast) << c.first << " to " << c.last << " in " << c.boxMin;
  }
}

// A loop whose arcs lie on one copy of a seam of the second operand for part of the way
// and on the other for the rest is cut where it passes from one copy to the other: each
// curve's parameters on that operand run on within one copy, and together the curves hold
// every arc once. Without such a joint the loop stays one curve.
TEST(SurfSurfIsectTracing, ABranchIsCutWhereItsArcsPassFromOneCopyOfASeamToTheOther)
{
  TracingSetUp s(RQTest::Dome(0.3, 0.2, 1.0, 0.4, 0.5), RQTest::HorizontalPlane(0.0));
  ASSERT_EQ(s.Hunt(), Error::No_errors);
  ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
  ASSERT_EQ(s.Trace(1e-4), Error::No_errors);
  int const traced = s.isect.Inquire_Segments().Size();
  ASSERT_GT(traced, 4);
  s.geometry.second.closedU = true; // the plane's u over [-2, 2]
  {
    RQTest::RawCurves whole;
    ASSERT_TRUE(s.isect.CreateCurvesFromBranches(&whole.records));
    EXPECT_EQ(whole.records.Size(), 1);
  }
  // The arcs from the second of the walk to the third from last move onto the other copy.
  std::vector<int> walk;
  for (int k = s.isect.Inquire_Branches()[0].first; walk.size() < static_cast<std::size_t>(traced);
       k = s.isect.Inquire_Segments()[k].next)
    walk.push_back(k);
  for (std::size_t k = 1; k + 2 < walk.size(); ++k)
    for (auto& point : s.isect.Edit_Segments()[walk[k]].controlPoints)
      point[5] += 4.0;
  RQTest::RawCurves cut;
  ASSERT_TRUE(s.isect.CreateCurvesFromBranches(&cut.records));
  ASSERT_EQ(cut.records.Size(), 2);
  int pieces = 0;
  for (RQ::RawIsectProjCurve const& r : cut.records)
  {
    int const n = r.curveB->bsplineData.Inquire_NumIntervals(0);
    pieces += n;
    // Curve B runs on one copy: within the plane's range or all of it beyond.
    RQ::Interval range;
    r.curveB->Inquire_Limits(range);
    for (int i = 0; i <= 8 * n; ++i)
    {
      Vector3D uv, p;
      r.curveB->Evaluate(range.Interpolate(static_cast<double>(i) / (8 * n)), uv);
      r.curve3D->Evaluate(range.Interpolate(static_cast<double>(i) / (8 * n)), p);
      double const u = uv.X() > 2.0 ? uv.X() - 4.0 : uv.X();
      EXPECT_NEAR(u, p.X(), 1e-4) << "curve of " << n << " pieces at " << i;
    }
  }
  EXPECT_EQ(pieces, traced);
}

TEST(SurfSurfIsectTracing, AnArcWhoseDeviationPeaksBetweenTwoSamplesIsTestedAtThePeak)
{
  // The floor and wall's line, its arc lifted off both operands by the cubic bulge
  // z = 3 h t (1 - t) (1 - 2t): its largest |z|, |h| sqrt(3) / 6, lies at
  // t = (3 -+ sqrt(3)) / 6 = 0.2113, 0.7887, between the samples 0.2 and 0.25 (0.8 and
  // 0.75), which see only 0.99766 of it.
  TracingSetUp s = FloorAndWall();
  ASSERT_EQ(s.Hunt(), Error::No_errors);
  ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
  ASSERT_EQ(s.Trace(1e-5), Error::No_errors);
  ASSERT_EQ(s.isect.Inquire_Segments().Size(), 1);
  SurfSurfIsectSeg const line = s.isect.Inquire_Segments()[0];
  struct Case
  {
    double h;
    double tolerance; // a multiple of the peak
    bool within;
  };
  Case const cases[] = {
    {1e-3, 0.9995, false}, {-1e-3, 0.9995, false}, {1e-3, 0.999, false}, {250.0, 0.9995, false},
    {1e-3, 1.0005, true},  {-1e-3, 1.0005, true},  {250.0, 1.0005, true},
  };
  for (Case const& c : cases)
  {
    for (int k = 0; k < 4; ++k)
    {
      double cp[7];
      std::copy(std::begin(line.controlPoints[k]), std::begin(line.controlPoints[k]) + 7, cp);
      cp[2] += (k == 1 ? c.h : k == 2 ? -c.h : 0.0);
      ASSERT_EQ(s.isect.Inquire_ScratchPiece()->Assign_ControlPoint(k, 0, cp), Error::No_errors);
    }
    double const peak = std::fabs(c.h) * std::sqrt(3.0) / 6.0;
    RQ::IsectProjPoint middle;
    bool exact = false;
    EXPECT_EQ(Intersector::TestSegment(&s.geometry, s.isect.Inquire_ScratchPiece(), c.tolerance * peak, middle, &exact),
              c.within)
      << "h " << c.h << ", tolerance " << c.tolerance << " of the peak";
    // The middle of the bulge lies on both operands.
    EXPECT_TRUE(exact);
  }
}
