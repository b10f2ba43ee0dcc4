// Tests of the extreme distances of two curve pieces: crossing pieces (distance 0), skew
// ones, a rational piece, and parallel pieces that stop at the solver's limits with its
// warnings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BSplineCurveTestTools.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/BezierSegmentProjectBezierSegment.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using RQ::Vector3D;
using RQTest::Owned;

namespace
{

Owned<RQ::BSplineCurve> Segment(Vector3D const& a, Vector3D const& b)
{
  return Owned<RQ::BSplineCurve>(
    RQTest::NewCurve(1, {0, 1}, {a.X(), a.Y(), a.Z(), b.X(), b.Y(), b.Z()}, 3, false, true));
}

RQ::BSplineInterval const* First(RQ::BSplineCurve const* curve)
{
  return curve->bsplineData.Inquire_Interval(0);
}

} // namespace

TEST(BezierSegmentProjectBezierSegment, ExtremeDistances)
{
  Owned<RQ::BSplineCurve> arc(RQTest::NewQuarterCircle());
  double const h = std::sqrt(0.5);
  struct Case
  {
    char const* name;
    Owned<RQ::BSplineCurve> first, second;
    double distance;
    Vector3D onFirst, onSecond;
  };
  Case cases[] = {
    {"crossing", Segment(Vector3D(0, 0, 0), Vector3D(2, 0, 0)), Segment(Vector3D(1, -1, 0), Vector3D(1, 1, 0)), 0.0,
     Vector3D(1, 0, 0), Vector3D(1, 0, 0)},
    {"skew", Segment(Vector3D(0, 0, 0), Vector3D(2, 0, 0)), Segment(Vector3D(1, -1, 1), Vector3D(1, 1, 1)), 1.0,
     Vector3D(1, 0, 0), Vector3D(1, 0, 1)},
    // The quarter circle against the diagonal through the origin: nearest at 45 degrees.
    {"rational", Owned<RQ::BSplineCurve>(RQTest::NewQuarterCircle()),
     Segment(Vector3D(-0.5, 0.5, 0), Vector3D(0.5, -0.5, 0)), 1.0, Vector3D(h, h, 0), Vector3D(0, 0, 0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Array<RQ::IsectProjPoint> points;
    EXPECT_TRUE(BezierSegmentProjectBezierSegment::Compute_ExtremeDistances(First(c.first.get()), First(c.second.get()),
                                                                           &points));
    ASSERT_EQ(points.Size(), 1);
    EXPECT_NEAR(points[0].distance, c.distance, 1e-9);
    for (int k = 0; k < 3; ++k)
    {
      EXPECT_NEAR(points[0].end1.P[k], c.onFirst[k], 1e-9);
      EXPECT_NEAR(points[0].end2.P[k], c.onSecond[k], 1e-9);
    }
    EXPECT_EQ(points[0].end1.entity, c.first.get());
    EXPECT_EQ(points[0].end2.entity, c.second.get());
  }
}

TEST(BezierSegmentProjectBezierSegment, ParallelPiecesStopAtTheSolverLimits)
{
  // Two concentric quarter circles (radii 1 and 2): every pair of points at one angle is an
  // extreme, a continuum that the search cannot exhaust.
  Owned<RQ::BSplineCurve> inner(RQTest::NewQuarterCircle());
  double const w = std::sqrt(0.5);
  Owned<RQ::BSplineCurve> outer(
    RQTest::NewCurve(2, {0, 1}, {2, 0, 0, 1, 2 * w, 2 * w, 0, w, 0, 2, 0, 1}, 4, true, true));
  RQ::Array<RQ::IsectProjPoint> points;
  RQTest::RecordingErrorHandler log;
  BezierSegmentProjectBezierSegment::Compute_ExtremeDistances(First(inner.get()), First(outer.get()), &points);
  std::vector<std::string> const warnings = log.Texts("warning");
  EXPECT_TRUE(log.Texts("error").empty());
  ASSERT_FALSE(warnings.empty());
  for (std::string const& text : warnings)
    EXPECT_TRUE(text == "NonLinearSystem::Solve: MaxIntervals exceeded\n" ||
                text == "NonLinearSystem::Solve: NONLINEARSYSTEM_MAXPASSES exceeded\n")
      << text;
  // What was recorded until then are pairs of points one apart.
  EXPECT_FALSE(points.IsEmpty());
  for (int k = 0; k < points.Size(); ++k)
    EXPECT_NEAR(points[k].distance, 1.0, 1e-9);
  // Two parallel straight pieces have a singular system everywhere: the search gives up
  // after its singular-Jacobian limit, keeping nothing wrong.
  auto first = Segment(Vector3D(0, 0, 0), Vector3D(1, 0, 0));
  auto second = Segment(Vector3D(0, 1, 0), Vector3D(1, 1, 0));
  points.Clear();
  BezierSegmentProjectBezierSegment::Compute_ExtremeDistances(First(first.get()), First(second.get()), &points);
  for (int k = 0; k < points.Size(); ++k)
    EXPECT_NEAR(points[k].distance, 1.0, 1e-9);
}
