// Tests of the surface/surface intersector's curve output and of the surface/plane entry:
// cubic Bezier-form curves on one [0, 1] knot vector that follow the traced arcs and lie
// on both operands, knots that keep the parameter-space speed continuous (and finite when
// a speed vanishes), detours within the tolerance at a curve's end left out, the raw curves
// of a surface cut by a plane, and the projection of those curves onto the plane with the
// records it drops; the curves of two curved sheets against OpenCASCADE's.
#include <GeomAPI_IntSS.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Curve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TracingTestTools.h"
#include "rq/base/Interval.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/UnparameterizedPlane.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSpline.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq_lite/curves/TestSurfaces.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::BSplineCurve;
using RQ::Error;
using RQ::IntervalVector2D;
using RQ::RawIsectProjCurve;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;
using RQTest::RawCurves;
using RQTest::RecordingErrorHandler;
using RQTest::TracingSetUp;
using Intersector = BezierSurfaceIntersectBezierSurface;

namespace
{

// A biquadratic sheet over [0, 1] x [0, 1]: x = s, y = t, z = (2s - 1)^2 - 1/4. It meets
// z = 0 in the two lines s = 1/4 and s = 3/4.
Owned<RQ::BSplineSurface> Trough()
{
  double const square[3] = {1.0, -1.0, 1.0}; // (2s - 1)^2 in the quadratic Bernstein basis
  std::vector<double> points;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i)
      points.insert(points.end(), {0.5 * i, static_cast<double>(j), square[i] - 0.25});
  return RQTest::BezierSurface(2, 1, {0, 1}, {0, 1}, points, 3, false);
}

Owned<RQ::Plane> PlaneAt(double height)
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(Vector3D(0, 0, height), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &plane),
            Error::No_errors);
  return Owned<RQ::Plane>(plane);
}

Vector3D At(BSplineCurve const* curve, double t)
{
  Vector3D p;
  EXPECT_EQ(curve->Evaluate(t, p), Error::No_errors);
  return p;
}

// The shape every output curve has: cubic, Bezier form, not rational, with the number of
// coordinates and the parameter-space flag of its role, `pieces` pieces.
void ExpectCubicBezier(BSplineCurve const* curve, int coordinates, bool parameterSpace, int pieces)
{
  ASSERT_NE(curve, nullptr);
  RQ::BSpline const& s = curve->bsplineData;
  EXPECT_EQ(s.degree[0], 3);
  EXPECT_TRUE(s.bezierForm);
  EXPECT_FALSE(s.rational);
  EXPECT_EQ(s.numCoordinates, coordinates);
  EXPECT_EQ(curve->parameterSpace, parameterSpace);
  EXPECT_EQ(s.Inquire_NumIntervals(0), pieces);
  EXPECT_EQ(s.numControlPoints[0], 3 * pieces + 1);
}

// The record's 3-D curve against the operands: dense samples lie within the tolerance of
// surface 1 at curve A's parameters, and of surface 2 at curve B's (or of the plane).
void ExpectOnBothOperands(RawIsectProjCurve const& r, RQ::Surface const* s1, RQ::Surface const* s2,
                          RQ::UnparameterizedPlane const* plane, double tolerance)
{
  for (int i = 0; i <= 400; ++i)
  {
    double const t = i / 400.0;
    Vector3D const P = At(r.curve3D, t);
    Vector3D const a = At(r.curveA, t);
    Vector3D S1;
    s1->Evaluate(Vector2D(a[0], a[1]), S1);
    EXPECT_LE(P.Distance(S1), tolerance) << "t " << t;
    if (s2)
    {
      Vector3D const b = At(r.curveB, t);
      Vector3D S2;
      s2->Evaluate(Vector2D(b[0], b[1]), S2);
      EXPECT_LE(P.Distance(S2), tolerance) << "t " << t;
    }
    if (plane)
    {
      EXPECT_LE(std::fabs(plane->normal.DotProduct(P) - plane->offset), tolerance) << "t " << t;
    }
  }
}

// |first derivative| of the piece on each side of every joint of a Bezier-form curve.
std::vector<std::pair<double, double>> JointSpeeds(BSplineCurve const* curve)
{
  RQ::BSpline const& s = curve->bsplineData;
  std::vector<std::pair<double, double>> speeds;
  for (int i = 1; i + 1 < s.numKnots[0]; ++i)
  {
    double before[2], at[2], after[2];
    s.Inquire_ControlPoint(3 * i - 1, 0, before);
    s.Inquire_ControlPoint(3 * i, 0, at);
    s.Inquire_ControlPoint(3 * i + 1, 0, after);
    double const left = 3.0 / (s.Inquire_Knot(i, 0) - s.Inquire_Knot(i - 1, 0));
    double const right = 3.0 / (s.Inquire_Knot(i + 1, 0) - s.Inquire_Knot(i, 0));
    speeds.push_back({left * std::hypot(at[0] - before[0], at[1] - before[1]),
                      right * std::hypot(after[0] - at[0], after[1] - at[1])});
  }
  return speeds;
}

// The three curves share one knot vector, increasing from 0 to 1.
void ExpectOneKnotVector(RawIsectProjCurve const& r, int pieces)
{
  for (int i = 0; i <= pieces; ++i)
  {
    double const knot = r.curveA->bsplineData.Inquire_Knot(i, 0);
    EXPECT_EQ(r.curve3D->bsplineData.Inquire_Knot(i, 0), knot);
    EXPECT_EQ(r.curveB->bsplineData.Inquire_Knot(i, 0), knot);
    if (i > 0)
    {
      EXPECT_GT(knot, r.curveA->bsplineData.Inquire_Knot(i - 1, 0));
    }
  }
  EXPECT_EQ(r.curveA->bsplineData.Inquire_Knot(0, 0), 0.0);
  EXPECT_EQ(r.curveA->bsplineData.Inquire_Knot(pieces, 0), 1.0);
}

// The pieces of the record's curves are the traced arcs of the first branch, in the
// order of the branch.
void ExpectPiecesAreTheTracedArcs(BezierSurfaceIntersectBezierSurface const& isect, RawIsectProjCurve const& r,
                                  int pieces)
{
  int segment = isect.Inquire_Branches()[0].first;
  for (int k = 0; k < pieces; ++k)
  {
    SurfSurfIsectSeg const& arc = isect.Inquire_Segments()[segment];
    for (int j = 0; j < 4; ++j)
    {
      double p[3], a[2], b[2];
      r.curve3D->bsplineData.Inquire_ControlPoint(3 * k + j, 0, p);
      r.curveA->bsplineData.Inquire_ControlPoint(3 * k + j, 0, a);
      r.curveB->bsplineData.Inquire_ControlPoint(3 * k + j, 0, b);
      double const expected[7] = {p[0], p[1], p[2], a[0], a[1], b[0], b[1]};
      for (int i = 0; i < 7; ++i)
        EXPECT_EQ(arc.controlPoints[j][i], expected[i]) << "piece " << k << " point " << j;
    }
    segment = arc.next;
  }
}

// A 2-D cubic Bezier-form curve with the control points given.
Owned<BSplineCurve> PSpaceCubic(std::vector<Vector2D> const& points)
{
  BSplineCurve* curve = nullptr;
  int const pieces = static_cast<int>(points.size() - 1) / 3;
  EXPECT_EQ(BSplineCurve::Create_Bezier(&curve, pieces + 1, 3, 2, false, true), Error::No_errors);
  for (int i = 0; i < static_cast<int>(points.size()); ++i)
  {
    double const uv[2] = {points[i][0], points[i][1]};
    curve->bsplineData.Assign_ControlPoint(i, 0, uv);
  }
  return Owned<BSplineCurve>(curve);
}

} // namespace

TEST(SurfSurfIsectCurves, EachBranchBecomesCubicBezierCurvesOnOneKnotVector)
{
  IntervalVector2D const partial(0.1, 0.7, 0.0, 1.0);
  struct Case
  {
    char const* name;
    Owned<RQ::BSplineSurface> (*surface1)();
    Owned<RQ::BSplineSurface> (*surface2)();
    IntervalVector2D const* limits;
    bool closed; // the 3-D curve ends where it starts
  } const cases[] = {
    {"a straight line", [] { return RQTest::HorizontalPlane(0.0, 0.0, 1.0, 0.0, 1.0); },
     &RQTest::Wall, nullptr, false},
    {"a loop on a dome", [] { return RQTest::Dome(0.3, 0.2, 1.0, 0.4, 0.5); },
     [] { return RQTest::HorizontalPlane(0.0); }, nullptr, true},
    {"a cylinder cut round its seam", [] { return RQTest::Cylinder(); }, [] { return RQTest::HorizontalPlane(0.5); },
     nullptr, true},
    {"a cylinder and a disk over part of u", [] { return RQTest::Cylinder(); }, [] { return RQTest::Disk(0.5); },
     &partial, false},
  };
  double const tolerance = 1e-4;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TracingSetUp s(c.surface1(), c.surface2(), c.limits);
    RawCurves curves;
    RecordingErrorHandler log;
    EXPECT_EQ(s.isect.Intersect(tolerance, &curves.records), Error::No_errors);
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_EQ(curves.records.Size(), 1);
    RawIsectProjCurve const& r = curves.records[0];
    EXPECT_EQ(r.geometryA, s.surface1.get());
    EXPECT_EQ(r.geometryB, s.surface2.get());
    // One piece per traced segment.
    int const pieces = s.isect.Inquire_Segments().Size();
    ExpectCubicBezier(r.curve3D, 3, false, pieces);
    ExpectCubicBezier(r.curveA, 2, true, pieces);
    ExpectCubicBezier(r.curveB, 2, true, pieces);
    ExpectOneKnotVector(r, pieces);
    ExpectPiecesAreTheTracedArcs(s.isect, r, pieces);
    EXPECT_EQ(At(r.curve3D, 0.0).Distance(At(r.curve3D, 1.0)) < 1e-9, c.closed);
    ExpectOnBothOperands(r, s.surface1.get(), s.surface2.get(), nullptr, tolerance);
    // The parameter-space speed on surface 1 is continuous at the joints.
    for (auto const& speeds : JointSpeeds(r.curveA))
      EXPECT_NEAR(speeds.first, speeds.second, 1e-9 * speeds.first);
  }
}

// The line x = 0.5 of the floor and the wall, traced as one branch from side to side, and
// a second open branch of one segment over the middle half of the line, offset across it
// by `offset`, its ends inside the floor and unpaired (as a stretch that a box beside a
// split line traces again): within 4 tolerances of the first branch it is left out; any
// farther, or with an end on a side of the limits, it is kept.
TEST(SurfSurfIsectCurves, AnOpenBranchTracedAlongAnotherIsLeftOut)
{
  double const tolerance = 1e-5;
  struct Case
  {
    char const* name;
    double offset;
    bool endOnSide;
    bool dropped;
  } const cases[] = {
    {"on the line", 0.0, false, true},
    {"3 tolerances off", 3.0 * tolerance, false, true},
    {"5 tolerances off", 5.0 * tolerance, false, false},
    {"on the line, one end on a side", 0.0, true, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TracingSetUp s = RQTest::FloorAndWall();
    ASSERT_EQ(s.Hunt(), Error::No_errors);
    ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
    ASSERT_EQ(s.Trace(tolerance), Error::No_errors);
    ASSERT_EQ(s.isect.Inquire_Segments().Size(), 1);
    ASSERT_EQ(s.isect.Inquire_Branches().Size(), 1);
    SurfSurfIsectSeg const traced = s.isect.Inquire_Segments()[0];
    // The copy's end points: the line's points at v = 0.25 and 0.75, moved by the offset.
    int ends[2] = {-1, -1};
    for (int e = 0; e < 2; ++e)
    {
      SurfSurfIsectPtOnCurve p = s.isect.Inquire_Points()[traced.start];
      p.point = Vector3D(0.5 + c.offset, 0.25 + 0.5 * e, 0.0);
      p.end1.end.s[0] = 0.5 + c.offset;
      p.end1.end.s[1] = 0.25 + 0.5 * e;
      p.end1.sideClass.sides = c.endOnSide && e == 1 ? SurfSurfIsectSideClass::SideVMax : 0;
      p.incomingSegment = e == 0 ? SurfSurfIsectPtOnCurve::Unpaired : 1;
      p.outgoingSegment = e == 0 ? 1 : SurfSurfIsectPtOnCurve::Unpaired;
      ASSERT_TRUE(s.isect.AddPtOnCurveToDatabase(&p, &ends[e]));
    }
    SurfSurfIsectSeg copy = traced;
    copy.start = ends[0];
    copy.end = ends[1];
    copy.previous = copy.next = -1;
    copy.branch = 1;
    for (int j = 0; j < 4; ++j)
    {
      double const y = 0.25 + 0.5 * j / 3.0;
      double const at[7] = {0.5 + c.offset, y, 0.0, 0.5 + c.offset, y, 0.5, (y + 1.0) / 3.0};
      std::copy(at, at + 7, copy.controlPoints[j]);
    }
    s.isect.Edit_Segments().Append(copy);
    SurfSurfIsectBranch branch;
    branch.first = 1;
    branch.length = 1;
    s.isect.Edit_Branches().Append(branch);

    s.isect.DropDuplicatedOpenBranches(tolerance);
    EXPECT_FALSE(s.isect.Inquire_Segments()[0].dropped);
    EXPECT_EQ(s.isect.Inquire_Segments()[1].dropped, c.dropped);
    RawCurves curves;
    ASSERT_TRUE(s.isect.CreateCurvesFromBranches(&curves.records));
    EXPECT_EQ(curves.records.Size(), c.dropped ? 1 : 2);
  }
}

// One open branch along the line x = 0.5 of the floor and the wall, of straight segments
// through the joints y given (in walk order): where it runs out from an end and back within
// the tolerance of it, the segments up to the joint nearest that end after the turn are
// left out, and the curve begins (or ends) there; a turn beyond the tolerance, or none,
// leaves every segment in.
TEST(SurfSurfIsectCurves, ADetourAtACurvesEndWithinTheToleranceIsLeftOut)
{
  struct Case
  {
    char const* name;
    std::vector<double> joints;
    double tolerance;
    std::vector<bool> dropped;
    double start, end; // the curve's ends in y
    int droppedBefore; // a segment left out already, or -1
  } const cases[] = {
    {"out and back at the start", {0.30, 0.27, 0.25, 0.29, 0.75}, 0.06, {true, true, true, false}, 0.29, 0.75, -1},
    {"out and back at the end", {0.75, 0.29, 0.25, 0.27, 0.30}, 0.06, {false, true, true, true}, 0.75, 0.29, -1},
    {"the turn beyond the tolerance", {0.30, 0.27, 0.25, 0.29, 0.75}, 0.04, {false, false, false, false}, 0.30, 0.75,
     -1},
    {"no turn", {0.30, 0.32, 0.34, 0.36, 0.75}, 0.06, {false, false, false, false}, 0.30, 0.75, -1},
    {"out and back after a segment left out", {0.30, 0.31, 0.27, 0.25, 0.29, 0.75}, 0.07,
     {true, true, true, true, false}, 0.29, 0.75, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TracingSetUp s = RQTest::FloorAndWall();
    int const count = static_cast<int>(c.joints.size()) - 1;
    for (int k = 0; k < count; ++k)
    {
      SurfSurfIsectSeg segment;
      segment.previous = k - 1;
      segment.next = k + 1 < count ? k + 1 : -1;
      segment.branch = 0;
      segment.dropped = k == c.droppedBefore;
      for (int j = 0; j < 4; ++j)
      {
        double const y = c.joints[k] + (c.joints[k + 1] - c.joints[k]) * j / 3.0;
        double const at[7] = {0.5, y, 0.0, 0.5, y, 0.5, (y + 1.0) / 3.0};
        std::copy(at, at + 7, segment.controlPoints[j]);
      }
      s.isect.Edit_Segments().Append(segment);
    }
    SurfSurfIsectBranch branch;
    branch.first = 0;
    branch.length = count;
    s.isect.Edit_Branches().Append(branch);

    s.isect.DropDetoursAtCurveEnds(c.tolerance);
    for (int k = 0; k < count; ++k)
      EXPECT_EQ(s.isect.Inquire_Segments()[k].dropped, c.dropped[static_cast<std::size_t>(k)]) << "segment " << k;
    RawCurves curves;
    ASSERT_TRUE(s.isect.CreateCurvesFromBranches(&curves.records));
    ASSERT_EQ(curves.records.Size(), 1);
    EXPECT_NEAR(At(curves.records[0].curve3D, 0.0).Y(), c.start, 1e-12);
    EXPECT_NEAR(At(curves.records[0].curve3D, 1.0).Y(), c.end, 1e-12);
  }
}

TEST(SurfSurfIsectCurves, ThreeSegmentsGetSpansInTheRatioOfTheirSpeeds)
{
  // The straight line split at v = 0.25 and v = 0.75: on the floor's (u, v) = (x, y) the
  // speeds at the joints are the chords, so the spans follow the chords 1 : 2 : 1.
  TracingSetUp s = RQTest::FloorAndWall();
  ASSERT_EQ(s.Hunt(), Error::No_errors);
  ASSERT_EQ(s.isect.AssembleBranches(), Error::No_errors);
  // The segment runs towards larger or smaller v; split the end part first.
  bool const up = s.isect.Inquire_Points()[s.isect.Inquire_Segments()[0].start].point[1] < 0.5;
  ASSERT_EQ(s.isect.SplitTracingSegment(0, up ? 0.25 : 0.75, 1, RQ::IsectProjPoint(), false), Error::No_errors);
  ASSERT_EQ(s.isect.SplitTracingSegment(1, up ? 0.75 : 0.25, 1, RQ::IsectProjPoint(), false), Error::No_errors);
  ASSERT_EQ(s.Trace(1e-5), Error::No_errors);
  ASSERT_EQ(s.isect.Inquire_Segments().Size(), 3);
  RawCurves curves;
  ASSERT_TRUE(s.isect.CreateCurvesFromBranches(&curves.records));
  ASSERT_EQ(curves.records.Size(), 1);
  double const expected[4] = {0.0, 0.25, 0.75, 1.0};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(curves.records[0].curveA->bsplineData.Inquire_Knot(i, 0), expected[i], 1e-12);
  // The 3-D curve then runs along the line at constant speed.
  for (double t : {0.1, 0.25, 0.4, 0.75, 0.9})
    EXPECT_NEAR(At(curves.records[0].curve3D, t).Distance(At(curves.records[0].curve3D, 0.0)), t, 1e-12);
}

TEST(SurfSurfIsectCurves, KnotsFollowTheSpeedRatiosAndStayFiniteWhenASpeedVanishes)
{
  struct Case
  {
    char const* name;
    std::vector<Vector2D> points;
    std::vector<double> knots;
  } const cases[] = {
    {"one piece", {{0, 0}, {1, 0}, {2, 1}, {3, 1}}, {0, 1}},
    // Speeds at the first joint 3 and 1.5 (span 1/2), at the second 3 and 6 (span 2).
    {"three pieces",
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3.5, 0}, {4, 0}, {4.5, 0}, {6.5, 0}, {8.5, 0}, {10.5, 0}},
     {0, 1 / 3.5, 1.5 / 3.5, 1}},
    // The speed at the end of the first piece vanishes: that span steps by 1 (the next
    // follows the ratio 3 / 1.5).
    {"vanishing end derivative",
     {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2.5, 0}, {3, 0}, {3.5, 0}, {4.5, 0}, {5.5, 0}, {6.5, 0}},
     {0, 0.25, 0.5, 1}},
    // The speed at the start of the second piece vanishes: the same instead of an empty span.
    {"vanishing start derivative",
     {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
     {0, 1 / 3.0, 2 / 3.0, 1}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<BSplineCurve> curve = PSpaceCubic(c.points);
    RecordingErrorHandler log;
    EXPECT_EQ(Intersector::ComputeKnotVector(curve.get()), Error::No_errors);
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_EQ(curve->bsplineData.numKnots[0], static_cast<int>(c.knots.size()));
    for (int i = 0; i < static_cast<int>(c.knots.size()); ++i)
    {
      double const knot = curve->bsplineData.Inquire_Knot(i, 0);
      EXPECT_TRUE(std::isfinite(knot)) << "knot " << i;
      EXPECT_NEAR(knot, c.knots[i], 1e-15) << "knot " << i;
      if (i > 0)
      {
        EXPECT_GT(knot, curve->bsplineData.Inquire_Knot(i - 1, 0)) << "knot " << i;
      }
    }
  }
}

// A tiny first piece (speed 3 x 2^-26, ending at a quarter of that) gives the next piece a
// span of 2^28, over which its end speed 0.75 is 2.8e-9, below Tolerance::DivideByZero_;
// the last piece still follows the ratio (span 2^30) instead of stepping by 1, which
// squeezed it into 4e-9 of the range.
TEST(SurfSurfIsectCurves, KnotsFollowTheSpeedRatiosAfterAPieceWithALargeSpan)
{
  double const a = std::ldexp(1.0, -26);
  Owned<BSplineCurve> curve = PSpaceCubic({{0, 0},
                                           {a, 0},
                                           {2 * a, 0},
                                           {2.25 * a, 0},
                                           {2.25 * a + 1, 0},
                                           {2.25 * a + 2, 0},
                                           {2.25 * a + 2.25, 0},
                                           {2.25 * a + 3.25, 0},
                                           {2.25 * a + 4.25, 0},
                                           {2.25 * a + 5.25, 0}});
  EXPECT_EQ(Intersector::ComputeKnotVector(curve.get()), Error::No_errors);
  double const total = 1.0 + std::ldexp(1.0, 28) + std::ldexp(1.0, 30);
  double const expected[4] = {0.0, 1.0 / total, (1.0 + std::ldexp(1.0, 28)) / total, 1.0};
  ASSERT_EQ(curve->bsplineData.numKnots[0], 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(curve->bsplineData.Inquire_Knot(i, 0), expected[i], 1e-12 * (expected[i] + 1e-9)) << "knot " << i;
}

// A piece that barely moves (a stretch left by a hunt split down to tiny boxes), its end
// tangents unrelated to its length: the span after it followed a speed ratio of 1e7, or
// stepped by 1 after a run of pieces whose spans had grown to 2^20, and the pieces on one
// side of it were squeezed into 1e-7 of the range. Each piece's share of the range now
// stays within a factor 10 of its share of the length, as it does where the speeds alone
// would squeeze a piece.
TEST(SurfSurfIsectCurves, KnotsKeepEachPiecesShareOfTheLengthAcrossAPieceThatBarelyMoves)
{
  // Evenly spaced control points of a piece from x to x + length along u.
  auto even = [](double x, double length) {
    return std::vector<Vector2D>{{x + length / 3, 0}, {x + 2 * length / 3, 0}, {x + length, 0}};
  };
  struct Case
  {
    char const* name;
    std::vector<Vector2D> points;
  };
  std::vector<Case> cases;
  {
    // Its start tangent vanishes (a step by 1), its end speed is 1e-7 times the next one's.
    std::vector<Vector2D> points{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}, {3 + 2e-7, 0}, {3 + 3e-7, 0}};
    for (Vector2D const& p : even(3 + 3e-7, 3))
      points.push_back(p);
    cases.push_back({"speed ratio 1e7 after it", points});
  }
  {
    // Twenty pieces each twice as long as the one before, then a piece whose speeds both
    // vanish, then a piece as long as the last of the run.
    std::vector<Vector2D> points{{0, 0}};
    double x = 0.0;
    for (int k = 0; k < 20; ++k)
    {
      for (Vector2D const& p : even(x, std::ldexp(1.0, k)))
        points.push_back(p);
      x += std::ldexp(1.0, k);
    }
    for (Vector2D const& p : std::vector<Vector2D>{{x, 0}, {x + 1e-6, 0}, {x + 1e-6, 0}})
      points.push_back(p);
    for (Vector2D const& p : even(x + 1e-6, std::ldexp(1.0, 19)))
      points.push_back(p);
    cases.push_back({"step by 1 after a growing run", points});
  }
  {
    // A piece as long as the one before it whose start speed is 1/800 of that one's end
    // speed (a hairpin's tip, where the curve turns from one parameter of surface 1 to the
    // other): within the speeds' bound, it squeezed the piece before into 1/801 of the range.
    std::vector<Vector2D> points{{0, 0}};
    for (Vector2D const& p : even(0, 1))
      points.push_back(p);
    for (Vector2D const& p : std::vector<Vector2D>{{1 + 1.0 / 2400, 0}, {2 - 1.0 / 3, 0}, {2, 0}})
      points.push_back(p);
    cases.push_back({"speed ratio 800 at a joint", points});
  }
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<BSplineCurve> curve = PSpaceCubic(c.points);
    EXPECT_EQ(Intersector::ComputeKnotVector(curve.get()), Error::No_errors);
    int const pieces = static_cast<int>(c.points.size() - 1) / 3;
    ASSERT_EQ(curve->bsplineData.numKnots[0], pieces + 1);
    double const total = c.points.back()[0] - c.points.front()[0];
    for (int i = 0; i < pieces; ++i)
    {
      double const span = curve->bsplineData.Inquire_Knot(i + 1, 0) - curve->bsplineData.Inquire_Knot(i, 0);
      double const share = (c.points[3 * i + 3][0] - c.points[3 * i][0]) / total;
      EXPECT_GT(span, 0.1 * share) << "piece " << i;
      EXPECT_LT(span, 10.0 * share) << "piece " << i;
    }
  }
}

TEST(SurfSurfIsectCurves, ASurfaceCutByAPlaneGivesOneRawCurvePerBranch)
{
  struct Case
  {
    char const* name;
    Owned<RQ::BSplineSurface> (*surface)();
    double height;
    int records;
    bool closed;
  } const cases[] = {
    {"a loop on a dome", [] { return RQTest::Dome(0.3, 0.2, 1.0, 0.4, 0.5); }, 0.0, 1, true},
    {"a cylinder cut round its seam", [] { return RQTest::Cylinder(); }, 0.5, 1, true},
    {"a trough cut in two lines", [] { return Trough(); }, 0.0, 2, false},
  };
  double const tolerance = 1e-4;
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<RQ::BSplineSurface> surface = c.surface();
    Owned<RQ::Plane> plane = PlaneAt(c.height);
    SurfSurfIsectGeometry geometry;
    Intersector::Make_SurfaceGeometry(surface.get(), nullptr, &geometry.first);
    geometry.second.plane = plane.get();
    geometry.samePointTolerance = RQ::Tolerance::SamePoint_;
    geometry.twoSurfaces = false;
    RQ::UnparameterizedPlane unparameterized;
    ASSERT_TRUE(Intersector::Inquire_PlaneOperand(&geometry, &unparameterized));
    EXPECT_EQ(Intersector::Inquire_SecondOperandSurface(&geometry), plane.get());

    RawCurves curves;
    RecordingErrorHandler log;
    EXPECT_EQ(Intersector::RawIntersect(&geometry, tolerance, &curves.records), Error::No_errors);
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_EQ(curves.records.Size(), c.records);
    for (RawIsectProjCurve const& r : curves.records)
    {
      EXPECT_EQ(r.geometryA, surface.get());
      EXPECT_EQ(r.geometryB, plane.get());
      EXPECT_EQ(r.curveB, nullptr);
      int const pieces = r.curveA->bsplineData.Inquire_NumIntervals(0);
      ExpectCubicBezier(r.curve3D, 3, false, pieces);
      ExpectCubicBezier(r.curveA, 2, true, pieces);
      EXPECT_EQ(At(r.curve3D, 0.0).Distance(At(r.curve3D, 1.0)) < 1e-9, c.closed);
      ExpectOnBothOperands(r, surface.get(), nullptr, &unparameterized, tolerance);
    }
  }
}

namespace
{

// The plane z = 0 seen as a flat patch with (u, v) = (x, y), whose normal projection of a
// curve is scripted: each call takes the next of `replies`.
class ScriptedFloor : public RQTest::TestPatch
{
public:
  enum class Reply
  {
    One,       // the exact parameter-space curve of a curve in the plane
    None,      // no curve
    Two,       // two copies of it
    Elsewhere, // a curve on no surface: its B-spline on this one cannot be had
  };

  ScriptedFloor() : TestPatch(RQTest::Shape::Flat, IntervalVector2D(-2.0, 2.0, -2.0, 2.0), 1.0) {}

  RQ::Error Compute_CoordMinimumDistance(Vector3D const& point, RQ::Interval const*, bool*,
                                         RQ::IsectProjPoint* result) const override
  {
    *result = RQ::IsectProjPoint();
    result->end1.P = Vector3D(point[0], point[1], 0.0);
    result->end1.s[0] = point[0];
    result->end1.s[1] = point[1];
    result->end1.entity = this;
    result->end2.P = point;
    result->Compute_Distance();
    return Error::No_errors;
  }

  RQ::Error NormalProject_Curve(RQ::Curve const* curve, double, RQ::EntityList<RQ::PSpaceCurve>* out) const override
  {
    out->Clear();
    Reply const reply = calls < replies.size() ? replies[calls] : Reply::None;
    ++calls;
    BSplineCurve const* spatial = BSplineCurve::Downcast(curve);
    int const copies = reply == Reply::None ? 0 : (reply == Reply::Two ? 2 : 1);
    for (int k = 0; k < copies; ++k)
    {
      RQ::BSpline const& s = spatial->bsplineData;
      BSplineCurve* pspace = nullptr;
      EXPECT_EQ(BSplineCurve::Create_Bezier(&pspace, s.numKnots[0], 3, 2, false, true), Error::No_errors);
      for (int i = 0; i < s.numControlPoints[0]; ++i)
      {
        double p[3];
        s.Inquire_ControlPoint(i, 0, p);
        pspace->bsplineData.Assign_ControlPoint(i, 0, p);
      }
      for (int i = 0; i < s.numKnots[0]; ++i)
        pspace->bsplineData.Assign_Knot(i, 0, s.Inquire_Knot(i, 0));
      RQ::PSpaceCurve* projected = nullptr;
      EXPECT_EQ(RQ::PSpaceCurve::Create(pspace, reply == Reply::Elsewhere ? nullptr : this, &projected),
                Error::No_errors);
      out->Append(projected);
    }
    return Error::No_errors;
  }

  std::vector<Reply> replies;
  mutable std::size_t calls = 0;
};

// Installs, for its lifetime, a copy of the curve projection table in which the plane is
// seen as the scripted floor (its n.x = d still from the plane itself).
class ScriptedPlaneTable
{
public:
  explicit ScriptedPlaneTable(ScriptedFloor const* floor)
    : previous_(RQ::CurveProjectionServices::Inquire()), table_(*previous_)
  {
    floor_ = floor;
    table_.Plane_AsSurface = [](RQ::Plane const*) -> RQ::Surface const* { return floor_; };
    RQ::CurveProjectionServices::Install(&table_);
  }
  ~ScriptedPlaneTable() { RQ::CurveProjectionServices::Install(previous_); }

private:
  static ScriptedFloor const* floor_;
  RQ::CurveProjectionServices const* previous_;
  RQ::CurveProjectionServices table_;
};

ScriptedFloor const* ScriptedPlaneTable::floor_ = nullptr;

} // namespace

TEST(SurfSurfIsectCurves, ThePlaneEntryGivesEachCurveItsProjectionOrDropsIt)
{
  using Reply = ScriptedFloor::Reply;
  // The trough meets z = 0 in two lines, two records; the last one is projected first.
  struct Case
  {
    char const* name;
    std::vector<Reply> replies;
    Error status;
    int records;
  } const cases[] = {
    {"both projected", {Reply::One, Reply::One}, Error::No_errors, 2},
    {"the last without a projection", {Reply::None, Reply::One}, Error::Incomplete_intersection, 1},
    {"both with two projections", {Reply::Two, Reply::Two}, Error::Incomplete_intersection, 0},
    {"the copy for the first fails", {Reply::One, Reply::Elsewhere}, Error::Insufficient_memory, 1},
    {"the copy for the last fails", {Reply::Elsewhere, Reply::One}, Error::Insufficient_memory, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Owned<RQ::BSplineSurface> trough = Trough();
    Owned<RQ::Plane> plane = PlaneAt(0.0);
    // Bound by nothing: the projections made on it bind it as their parent, and their
    // deletion must not take the plane with them.
    Owned<ScriptedFloor> floor(new ScriptedFloor); // entities leave through Delete
    floor->replies = c.replies;
    ScriptedPlaneTable table(floor.get());
    RawCurves curves;
    EXPECT_EQ(Intersector::BezSurface_Intersect_Plane(trough.get(), nullptr, plane.get(), 1e-4, &curves.records),
              c.status);
    EXPECT_EQ(floor->calls, c.status == Error::Insufficient_memory && c.replies[0] == Reply::Elsewhere ? 1u : 2u);
    ASSERT_EQ(curves.records.Size(), c.records);
    EXPECT_FALSE(floor->Inquire_Bound());
    for (RawIsectProjCurve const& r : curves.records)
    {
      EXPECT_EQ(r.geometryA, trough.get());
      EXPECT_EQ(r.geometryB, floor.get());
      ASSERT_NE(r.curveB, nullptr);
      ASSERT_NE(r.curveA, nullptr);
      ASSERT_NE(r.curve3D, nullptr);
      // Curve B is a copy of the projection: the 3-D curve's (x, y).
      EXPECT_TRUE(r.curveB->parameterSpace);
      for (double t : {0.0, 0.3, 1.0})
      {
        Vector3D const P = At(r.curve3D, t), b = At(r.curveB, t);
        EXPECT_NEAR(P[0], b[0], 1e-12);
        EXPECT_NEAR(P[1], b[1], 1e-12);
        EXPECT_NEAR(std::fabs(P[0] - 0.5), 0.25, 1e-4);
      }
    }
  }
}

TEST(SurfSurfIsectCurves, ThePlaneEntryNeedsTheCurveProjectionTable)
{
  Owned<RQ::BSplineSurface> trough = Trough();
  Owned<RQ::Plane> plane = PlaneAt(0.0);
  RQ::CurveProjectionServices const* installed = RQ::CurveProjectionServices::Inquire();
  RQ::CurveProjectionServices::Install(nullptr);
  RawCurves curves;
  curves.records.Append(RawIsectProjCurve());
  RecordingErrorHandler log;
  Error const status =
    Intersector::BezSurface_Intersect_Plane(trough.get(), nullptr, plane.get(), 1e-4, &curves.records);
  RQ::CurveProjectionServices::Install(installed);
  EXPECT_EQ(status, Error::Missing_callback);
  EXPECT_EQ(curves.records.Size(), 0);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_Plane:"
                                                          "  Curve projection services are not installed!\n"});
}

namespace
{

// A non-rational Bezier-form B-spline surface in OpenCASCADE: its breakpoints with
// multiplicity degree (degree + 1 at the ends) and its control points.
Handle(Geom_BSplineSurface) OpenCascadeBezierSurface(RQ::BSplineSurface const* surface)
{
  RQ::BSpline const& s = surface->bsplineData;
  TColStd_Array1OfReal knots[2] = {TColStd_Array1OfReal(1, s.numKnots[0]), TColStd_Array1OfReal(1, s.numKnots[1])};
  TColStd_Array1OfInteger counts[2] = {TColStd_Array1OfInteger(1, s.numKnots[0]),
                                       TColStd_Array1OfInteger(1, s.numKnots[1])};
  for (short d = 0; d < 2; ++d)
    for (int k = 0; k < s.numKnots[d]; ++k)
    {
      knots[d].SetValue(k + 1, s.Inquire_Knot(k, d));
      counts[d].SetValue(k + 1, k == 0 || k + 1 == s.numKnots[d] ? s.degree[d] + 1 : s.degree[d]);
    }
  TColgp_Array2OfPnt poles(1, s.numControlPoints[0], 1, s.numControlPoints[1]);
  for (int i = 0; i < s.numControlPoints[0]; ++i)
    for (int j = 0; j < s.numControlPoints[1]; ++j)
    {
      double p[3];
      s.Inquire_ControlPoint(i, j, p);
      poles.SetValue(i + 1, j + 1, gp_Pnt(p[0], p[1], p[2]));
    }
  return new Geom_BSplineSurface(poles, knots[0], knots[1], counts[0], counts[1], s.degree[0], s.degree[1]);
}

} // namespace

TEST(SurfSurfIsectCurves, TheCurvesOfTwoCurvedSheetsAgreeWithOpenCascade)
{
  // The dome against a saddle over a larger square: one loop, on neither a plane nor a
  // line of either parameterization.
  Owned<RQ::BSplineSurface> dome = RQTest::Dome(0.3, 0.2, 1.0, 0.4, 0.5);
  Owned<RQ::BSplineSurface> saddle =
    RQTest::BilinearPatch({-1.5, -1.5, 0.15}, {1.5, -1.5, -0.05}, {-1.5, 1.5, -0.25}, {1.5, 1.5, 0.35});
  double const tolerance = 1e-4;
  RawCurves curves;
  ASSERT_EQ(Intersector::BezSurface_Intersect_BezSurface(dome.get(), nullptr, saddle.get(), nullptr, tolerance,
                                                         &curves.records),
            Error::No_errors);
  ASSERT_EQ(curves.records.Size(), 1);
  RawIsectProjCurve const& r = curves.records[0];
  ExpectOnBothOperands(r, dome.get(), saddle.get(), nullptr, tolerance);

  GeomAPI_IntSS reference(OpenCascadeBezierSurface(dome.get()), OpenCascadeBezierSurface(saddle.get()), 1e-9);
  ASSERT_TRUE(reference.IsDone());
  ASSERT_GE(reference.NbLines(), 1);
  // Every point of OpenCASCADE's curves lies on ours, and every point of ours on theirs.
  for (int k = 1; k <= reference.NbLines(); ++k)
  {
    Handle(Geom_Curve) line = reference.Line(k);
    for (int i = 0; i <= 50; ++i)
    {
      double const t = line->FirstParameter() + (line->LastParameter() - line->FirstParameter()) * i / 50.0;
      gp_Pnt const q = line->Value(t);
      RQ::IsectProjPoint nearest;
      ASSERT_EQ(r.curve3D->Compute_CoordMinimumDistance(Vector3D(q.X(), q.Y(), q.Z()), nullptr, nullptr, &nearest),
                Error::No_errors);
      EXPECT_LE(nearest.distance, 2.0 * tolerance) << "line " << k << " at " << t;
    }
  }
  for (int i = 0; i <= 100; ++i)
  {
    Vector3D const P = At(r.curve3D, i / 100.0);
    double nearest = 1e300;
    for (int k = 1; k <= reference.NbLines(); ++k)
    {
      GeomAPI_ProjectPointOnCurve projection(gp_Pnt(P[0], P[1], P[2]), reference.Line(k));
      if (projection.NbPoints() > 0)
        nearest = std::min(nearest, projection.LowerDistance());
    }
    EXPECT_LE(nearest, 2.0 * tolerance) << "at " << i / 100.0;
  }
}
