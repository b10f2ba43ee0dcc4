// Tests of the coarse curve-to-curve mapping and of the maximum distance measured through
// it: identical and reversed curves, a seam of a closed first curve inside the sampled
// stretch, a folding second curve and its report, the threshold, the anchors near the
// ends, the number of samples per span (near samples skipped) and the anchors carried
// over from the first curve.
#include "rq/surfaces/CurveProjectCoarseMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/CurveProjectCurve.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/curves/TestCurves.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/CurveProjectTestCurves.h"

namespace
{

using RQ::CurveProjectCoarseMapping;
using RQ::CurveProjectCurve;
using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector3D;

using OwnedCurve = RQTest::Owned<RQ::BSplineCurve>;
using RQTest::NewCubic;

// The straight polyline through the points (x, y, 0), one piece per leg, with the knots
// given (one per point, the ends doubled here).
RQ::BSplineCurve* NewPolyline(std::vector<double> const& xs, double y, std::vector<double> const& knots)
{
  std::vector<double> fullKnots{knots.front()};
  fullKnots.insert(fullKnots.end(), knots.begin(), knots.end());
  fullKnots.push_back(knots.back());
  std::vector<double> points;
  for (double const x : xs)
    points.insert(points.end(), {x, y, 0.0});
  return RQTest::NewCurve(1, fullKnots, points, 3, false, false);
}

// The straight segment from (0, y, 0) to (length, y, 0) split into `pieces` equal legs on
// [0, 1].
RQ::BSplineCurve* NewSegment(double length, double y, int pieces)
{
  std::vector<double> xs, knots;
  for (int i = 0; i <= pieces; i++)
  {
    xs.push_back(length * i / pieces);
    knots.push_back(static_cast<double>(i) / pieces);
  }
  return NewPolyline(xs, y, knots);
}

// The quarter of the unit circle from `start` to start + 90 degrees, one rational
// quadratic piece on [0, 1].
RQ::BSplineCurve* NewQuarterArc(double start)
{
  double const degree = std::acos(-1.0) / 180.0;
  double const a = start * degree, b = (start + 90.0) * degree, middle = (start + 45.0) * degree;
  // The middle control point lies at 1 / cos(45 degrees) from the centre, with that cosine
  // as its weight.
  double const w = std::sqrt(0.5);
  return RQTest::NewCurve(2, {0, 1},
                          {std::cos(a), std::sin(a), 0, 1, std::cos(middle), std::sin(middle), 0, w, std::cos(b),
                           std::sin(b), 0, 1},
                          4, true, true);
}

struct MaximumDistance
{
  Error error = Error::No_errors;
  Interval coverage;
  bool reversed = true;
  bool exceeded = true;
  IsectProjPoint result;
};

MaximumDistance Measure(RQ::Curve const* curve1, RQ::Curve const* curve2, double threshold,
                        Interval const* interval2 = nullptr)
{
  MaximumDistance m;
  m.error = CurveProjectCurve::Compute_CurveMaximumDistance(curve1, curve2, interval2, threshold, m.coverage,
                                                            &m.reversed, &m.exceeded, &m.result);
  return m;
}

std::vector<std::string> Warnings(RQTest::RecordingErrorHandler const& log)
{
  return log.Texts("warning");
}

TEST(CurveProjectCoarseMapping, IdenticalCurvesGiveZeroWithFullCoverage)
{
  struct Case
  {
    char const* name;
    RQ::BSplineCurve* (*make)();
  };
  // The closed circle has its seam at both ends of the sampled stretch.
  for (Case const& c : {Case{"open cubic", &NewCubic}, Case{"closed circle", &RQTest::NewCircle}})
  {
    SCOPED_TRACE(c.name);
    OwnedCurve curve(c.make());
    RQTest::RecordingErrorHandler log;
    MaximumDistance const m = Measure(curve.get(), curve.get(), 0.0);
    EXPECT_EQ(m.error, Error::No_errors);
    EXPECT_NEAR(m.result.distance, 0.0, 1e-7);
    EXPECT_EQ(m.result.end1.entity, curve.get());
    EXPECT_EQ(m.result.end2.entity, curve.get());
    EXPECT_FALSE(m.reversed);
    EXPECT_NEAR(m.coverage.Min(), 0.0, 1e-9);
    EXPECT_NEAR(m.coverage.Max(), 1.0, 1e-9);
    // Threshold 0 never writes the flag.
    EXPECT_TRUE(m.exceeded);
    EXPECT_TRUE(Warnings(log).empty());
  }
}

TEST(CurveProjectCoarseMapping, ReversedCopySetsTheFlagAndKeepsTheCoverageOrdered)
{
  OwnedCurve curve(NewCubic());
  OwnedCurve reversed(curve->Copy(false));
  ASSERT_EQ(reversed->Reverse(), Error::No_errors);
  RQTest::RecordingErrorHandler log;
  MaximumDistance const m = Measure(curve.get(), reversed.get(), 0.0);
  EXPECT_EQ(m.error, Error::No_errors);
  EXPECT_NEAR(m.result.distance, 0.0, RQ::Tolerance::SamePoint_);
  EXPECT_TRUE(m.reversed);
  EXPECT_NEAR(m.coverage.Min(), 0.0, 1e-9);
  EXPECT_NEAR(m.coverage.Max(), 1.0, 1e-9);
  EXPECT_TRUE(Warnings(log).empty());

  // The samples run along the second curve while the first curve's parameters fall.
  Error error = Error::Invalid_entity;
  CurveProjectCoarseMapping mapping(curve.get(), reversed.get(), nullptr, &error);
  ASSERT_EQ(error, Error::No_errors);
  ASSERT_EQ(mapping.Generate_Mapping(10, 2, 0.0, nullptr), Error::No_errors);
  RQ::Array<IsectProjPoint> const& samples = mapping.Inquire_Samples();
  ASSERT_GT(samples.Size(), 4);
  for (int i = 1; i < samples.Size(); i++)
  {
    EXPECT_GT(samples[i].end2.s[0], samples[i - 1].end2.s[0]) << i;
    EXPECT_LT(samples[i].end1.s[0], samples[i - 1].end1.s[0]) << i;
    EXPECT_NEAR(samples[i].end1.s[0], 1.0 - samples[i].end2.s[0], 1e-7) << i;
  }
}

TEST(CurveProjectCoarseMapping, SeamInsideTheStretchStaysMonotonicAfterAliasing)
{
  struct Case
  {
    char const* name;
    double start; // degrees
  };
  // The first curve is a closed circle whose seam is at (1, 0); the second curve, a
  // quarter arc on it, crosses the seam in its middle sample or before it (so that the
  // samples before the middle are the ones shifted by a period).
  for (Case const& c : {Case{"seam at the middle sample", -45.0}, Case{"seam in the first half", -30.0}})
  {
    SCOPED_TRACE(c.name);
    OwnedCurve circle(RQTest::NewCircle());
    OwnedCurve arc(NewQuarterArc(c.start));
    ASSERT_TRUE(circle->Inquire_Closed());
    RQTest::RecordingErrorHandler log;
    MaximumDistance const m = Measure(circle.get(), arc.get(), 0.0);
    EXPECT_EQ(m.error, Error::No_errors);
    EXPECT_TRUE(Warnings(log).empty());
    EXPECT_NEAR(m.result.distance, 0.0, 1e-7);
    EXPECT_FALSE(m.reversed);
    // A quarter of the circle, running on across the seam.
    EXPECT_NEAR(m.coverage.Width(), 0.25, 1e-6);
    EXPECT_TRUE(m.coverage.Min() < 0.0 || m.coverage.Max() > 1.0)
      << m.coverage.Min() << " " << m.coverage.Max();

    Error error = Error::Invalid_entity;
    CurveProjectCoarseMapping mapping(circle.get(), arc.get(), nullptr, &error);
    ASSERT_EQ(error, Error::No_errors);
    EXPECT_TRUE(mapping.Inquire_Periodic1());
    ASSERT_EQ(mapping.Generate_Mapping(10, 2, 0.0, nullptr), Error::No_errors);
    RQ::Array<IsectProjPoint> const& samples = mapping.Inquire_Samples();
    ASSERT_EQ(samples.Size(), 11);
    for (int i = 1; i < samples.Size(); i++)
    {
      double const step = samples[i].end1.s[0] - samples[i - 1].end1.s[0];
      EXPECT_GT(step, 0.0) << i;
      EXPECT_LT(step, 0.05) << i;
    }
    EXPECT_TRUE(mapping.Check_Monotonicity());
  }
}

TEST(CurveProjectCoarseMapping, FoldingSecondCurveIsNotSingleValuedUnlessFarApart)
{
  struct Case
  {
    double offset;
    Error error;
  };
  // The second curve runs from x = 0 to x = 10 and back to x = 5 along the first, in
  // steps of 5/6 on the way back: close by, the fold is reported; farther away than the
  // steps, it is not.
  for (Case const& c : {Case{0.01, Error::Not_singlevalued}, Case{1.0, Error::No_errors}})
  {
    SCOPED_TRACE(c.offset);
    OwnedCurve line(NewSegment(10.0, 0.0, 1));
    OwnedCurve folding(NewPolyline({0, 10, 5}, c.offset, {0, 0.5, 1}));
    RQTest::RecordingErrorHandler log;
    MaximumDistance const m = Measure(line.get(), folding.get(), 0.0);
    EXPECT_EQ(m.error, c.error);
    EXPECT_NEAR(m.result.distance, c.offset, 1e-9);
    EXPECT_FALSE(m.reversed);
    EXPECT_NEAR(m.coverage.Min(), 0.0, 1e-12);
    EXPECT_NEAR(m.coverage.Max(), 0.5, 1e-12);
    // The fold report, and the integrity check's warning of the polyline's turn back.
    EXPECT_EQ(Warnings(log).size(), c.error != Error::No_errors ? 6u : 0u);
  }
}

TEST(CurveProjectCoarseMapping, BackwardStepCountsOnlyWhenLongerOnBothCurvesThanTheDistances)
{
  // The second curve runs along the first from x = 0 to x = 10 and climbs back to (5, 5):
  // the first step back is 5/6 along the first curve and about 1.18 along the second,
  // while the two samples lie 0.01 and about 0.84 from the first curve. Longer than their
  // distances together on the second curve only, the step leaves the mapping single-valued.
  OwnedCurve line(NewSegment(10.0, 0.0, 1));
  OwnedCurve climbing(RQTest::NewCurve(1, {0, 0, 0.5, 1, 1}, {0, 0.01, 0, 10, 0.01, 0, 5, 5.01, 0}, 3, false, false));
  RQTest::RecordingErrorHandler log;
  MaximumDistance const m = Measure(line.get(), climbing.get(), 0.0);
  EXPECT_EQ(m.error, Error::No_errors);
  EXPECT_TRUE(Warnings(log).empty());
  EXPECT_NEAR(m.result.distance, 5.01, 1e-9);
  EXPECT_FALSE(m.reversed);
  // From the first sample's foot to the last one's.
  EXPECT_NEAR(m.coverage.Min(), 0.0, 1e-12);
  EXPECT_NEAR(m.coverage.Max(), 0.5, 1e-12);
}

// Splits a text into its lines, each with its line end.
std::vector<std::string> Lines(std::string const& text)
{
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size())
  {
    std::size_t const end = text.find('\n', from);
    std::size_t const to = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(from, to - from));
    from = to;
  }
  return lines;
}

TEST(CurveProjectCoarseMapping, FoldReportNamesTheCurvesAndTheBackwardStep)
{
  OwnedCurve line(NewSegment(10.0, 0.0, 1));
  OwnedCurve folding(NewPolyline({0, 10, 5}, 0.01, {0, 0.5, 1}));
  RQTest::RecordingErrorHandler log;
  ASSERT_EQ(Measure(line.get(), folding.get(), 0.0).error, Error::Not_singlevalued);
  std::vector<std::string> const warnings = Warnings(log);
  ASSERT_EQ(warnings.size(), 6u);

  std::vector<std::string> const lines = Lines(warnings[0]);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "       :  CurveProjectCurve::Compute_CurveMaximumDistance:  Projections are not monotonic!\n");
  std::string const from = "       :  Projecting points from open B-spline Curve (length = 15.0";
  EXPECT_EQ(lines[1].substr(0, from.size()), from) << lines[1];
  std::string const onto = ") onto open B-spline Curve (length = 10.0";
  EXPECT_NE(lines[1].find(onto), std::string::npos) << lines[1];
  std::string const coordinate = "       :  Coordinate = ";
  EXPECT_EQ(lines[2].substr(0, coordinate.size()), coordinate) << lines[2];
  std::string const maximum = ", Max computed distance = 0.01\n";
  ASSERT_GT(lines[2].size(), maximum.size());
  EXPECT_EQ(lines[2].substr(lines[2].size() - maximum.size()), maximum) << lines[2];
  // The backward step: from the turning point (x = 10) to the next sample, 5/6 back.
  EXPECT_EQ(lines[3], "       :  Distance between samples along Curve #1 (B-spline Curve) at 1.000000 and "
                      "0.916667 = 0.833333\n");
  EXPECT_EQ(lines[4], "       :  Distance between samples along Curve #2 (B-spline Curve) at 0.500000 and "
                      "0.583333 = 0.833333\n");
  EXPECT_EQ(lines[5], "       :  Distance between Curves at current and previous position = 0.01, 0.01\n");

  EXPECT_EQ(warnings[1], "       :  Running integrity check on Curve #1 (B-spline Curve)...\n");
  EXPECT_EQ(warnings[2], "       :  Finished running integrity check on Curve #1 (B-spline Curve)...\n");
  EXPECT_EQ(warnings[3], "       :  Running integrity check on Curve #2 (B-spline Curve)...\n");
  // The second curve's control polygon turns straight back at its middle point.
  EXPECT_EQ(warnings[4], "BSpline::Check_Integrity:  B-spline Curve (deg = 1) has severe control polygon bend angle "
                         "in U, max = 180.000 degrees (index = 1/3, interval limits = [0.5000000, 1.000000])\n");
  EXPECT_EQ(warnings[5], "       :  Finished running integrity check on Curve #2 (B-spline Curve)...\n");
}

TEST(CurveProjectCoarseMapping, ThresholdRule)
{
  struct Case
  {
    char const* name;
    double threshold;
    bool exceeded;
  };
  // The second curve runs at distance 1 from the first, its ends included.
  OwnedCurve line(NewSegment(10.0, 0.0, 1));
  OwnedCurve parallel(NewSegment(10.0, 1.0, 2));
  for (Case const& c : {Case{"below the ends' distance", 0.5, true}, Case{"equal to the distance", 1.0, false},
                        Case{"above", 2.0, false}, Case{"negative", -0.5, false}})
  {
    SCOPED_TRACE(c.name);
    MaximumDistance const m = Measure(line.get(), parallel.get(), c.threshold);
    EXPECT_EQ(m.error, Error::No_errors);
    EXPECT_EQ(m.exceeded, c.exceeded);
    EXPECT_NEAR(m.result.distance, 1.0, 1e-12);
    if (c.exceeded)
    {
      // Stopped at the first anchor: coverage and direction stay reset.
      EXPECT_EQ(m.coverage, Interval::Invalid());
      EXPECT_FALSE(m.reversed);
      EXPECT_EQ(m.result.end2.s[0], 0.0);
    }
    else
    {
      EXPECT_NEAR(m.coverage.Min(), 0.0, 1e-12);
      EXPECT_NEAR(m.coverage.Max(), 1.0, 1e-12);
    }
  }

  // The mapping stops sampling at the first anchor beyond the threshold.
  Error error = Error::Invalid_entity;
  CurveProjectCoarseMapping mapping(line.get(), parallel.get(), nullptr, &error);
  ASSERT_EQ(error, Error::No_errors);
  bool exceeded = false;
  ASSERT_EQ(mapping.Generate_Mapping(10, 2, 0.5, &exceeded), Error::No_errors);
  EXPECT_TRUE(exceeded);
  EXPECT_EQ(mapping.Inquire_Samples().Size(), 0);
  EXPECT_EQ(mapping.Inquire_Coverage(), Interval::Invalid());
}

TEST(CurveProjectCoarseMapping, AnchorsNearTheEndsAreNotUsed)
{
  struct Case
  {
    char const* name;
    Interval range;
    std::vector<double> expected;
  };
  // Interior knots at 0.0005, 0.002, 0.5 and 0.9995 of [0, 1].
  OwnedCurve line(NewSegment(10.0, 0.0, 1));
  OwnedCurve curve(NewPolyline({0, 0.005, 0.02, 5, 9.995, 10}, 0.0, {0, 0.0005, 0.002, 0.5, 0.9995, 1}));
  for (Case const& c : {Case{"whole curve", Interval(0, 1), {0, 0.002, 0.5, 1}},
                        Case{"inner range", Interval(0.001, 0.6), {0.001, 0.002, 0.5, 0.6}},
                        Case{"range ending near a knot", Interval(0.0, 0.5002), {0, 0.002, 0.5002}}})
  {
    SCOPED_TRACE(c.name);
    Error error = Error::Invalid_entity;
    CurveProjectCoarseMapping mapping(line.get(), curve.get(), nullptr, &error);
    ASSERT_EQ(error, Error::No_errors);
    RQ::Array<IsectProjPoint> anchors;
    ASSERT_EQ(mapping.EvaluateAndProject_Discontinuities(curve.get(), c.range, false, 0.0, nullptr, anchors),
              Error::No_errors);
    ASSERT_EQ(anchors.Size(), static_cast<int>(c.expected.size()));
    for (int i = 0; i < anchors.Size(); i++)
    {
      EXPECT_EQ(anchors[i].end2.s[0], c.expected[i]) << i;
      EXPECT_EQ(anchors[i].end2.entity, curve.get());
      EXPECT_NEAR(anchors[i].end1.s[0], c.expected[i], 1e-9) << i;
      EXPECT_NEAR(anchors[i].distance, 0.0, 1e-9) << i;
    }
  }
}

TEST(CurveProjectCoarseMapping, SampleCountsPerAnchorCount)
{
  struct Case
  {
    int pieces;
    int perSpan; // the span count n: n - 1 samples between neighbouring anchors
  };
  // One piece gives two anchors, ten samples per span; more anchors share them out.
  OwnedCurve line(NewSegment(10.0, 0.0, 1));
  for (Case const& c : {Case{1, 10}, Case{2, 6}, Case{3, 4}, Case{4, 2}, Case{12, 2}})
  {
    SCOPED_TRACE(c.pieces);
    OwnedCurve curve(NewSegment(10.0, 0.25, c.pieces));
    Error error = Error::Invalid_entity;
    CurveProjectCoarseMapping mapping(line.get(), curve.get(), nullptr, &error);
    ASSERT_EQ(error, Error::No_errors);
    ASSERT_EQ(mapping.Generate_Mapping(10, 2, 0.0, nullptr), Error::No_errors);
    RQ::Array<IsectProjPoint> const& samples = mapping.Inquire_Samples();
    int const anchors = c.pieces + 1;
    ASSERT_EQ(samples.Size(), anchors + c.pieces * (c.perSpan - 1));
    for (int i = 0; i < samples.Size(); i++)
    {
      double const s = static_cast<double>(i) / (c.pieces * c.perSpan);
      EXPECT_NEAR(samples[i].end2.s[0], s, 1e-12) << i;
      EXPECT_NEAR(samples[i].end1.s[0], s, 1e-9) << i;
      EXPECT_NEAR(samples[i].distance, 0.25, 1e-9) << i;
    }
    EXPECT_NEAR(mapping.Inquire_Maximum().distance, 0.25, 1e-9);
  }
}

TEST(CurveProjectCoarseMapping, SamplesWithinTenSamePointsOfTheLastOrTheNextAnchorAreSkipped)
{
  // Four anchors (n = 4 per span), the middle span only 2e-6 long: its three samples lie
  // within 10 Tolerance::SamePoint_ of the anchor before them and are not taken.
  OwnedCurve line(NewSegment(10.0, 0.0, 1));
  double const tiny = 2e-7;
  OwnedCurve curve(NewPolyline({0, 5, 5 + 10 * tiny, 10}, 0.25, {0, 0.5, 0.5 + tiny, 1}));
  Error error = Error::Invalid_entity;
  CurveProjectCoarseMapping mapping(line.get(), curve.get(), nullptr, &error);
  ASSERT_EQ(error, Error::No_errors);
  ASSERT_EQ(mapping.Generate_Mapping(10, 2, 0.0, nullptr), Error::No_errors);
  RQ::Array<IsectProjPoint> const& samples = mapping.Inquire_Samples();
  std::vector<double> const expected = {0, 0.125, 0.25, 0.375, 0.5, 0.5 + tiny, 0.625 + 0.75 * tiny,
                                        0.75 + 0.5 * tiny, 0.875 + 0.25 * tiny, 1};
  ASSERT_EQ(samples.Size(), static_cast<int>(expected.size()));
  for (int i = 0; i < samples.Size(); i++)
  {
    EXPECT_NEAR(samples[i].end2.s[0], expected[i], 1e-12) << i;
  }
}

TEST(CurveProjectCoarseMapping, InteriorTangentBreakOfTheFirstCurveAddsAnchors)
{
  // The first curve bends at x = 4; the second is straight and single-piece, so the bend
  // is carried over to it as an anchor, and the spans share the ten samples.
  OwnedCurve bent(NewPolyline({0, 4, 10}, 0.0, {0, 0.4, 1}));
  OwnedCurve straight(NewSegment(10.0, 0.0, 1));
  // Lift the middle point of the first curve so that the bend is a real corner.
  double const corner[3] = {4.0, 1.0, 0.0};
  bent->bsplineData.Assign_ControlPoint(1, 0, corner);
  EXPECT_TRUE(CurveProjectCoarseMapping::Curve_Inquire_C1Discontinuities(bent.get()));
  EXPECT_FALSE(CurveProjectCoarseMapping::Curve_Inquire_C1Discontinuities(straight.get()));

  Error error = Error::Invalid_entity;
  CurveProjectCoarseMapping mapping(bent.get(), straight.get(), nullptr, &error);
  ASSERT_EQ(error, Error::No_errors);
  EXPECT_TRUE(mapping.Perform_ReverseProjections(2));
  ASSERT_EQ(mapping.Generate_Mapping(10, 2, 0.0, nullptr), Error::No_errors);
  RQ::Array<IsectProjPoint> const& samples = mapping.Inquire_Samples();
  // Three anchors (0, the foot of the corner at 0.4, 1) with n = 6 per span.
  ASSERT_EQ(samples.Size(), 3 + 2 * 5);
  EXPECT_NEAR(samples[6].end2.s[0], 0.4, 1e-9);
  // The foot (4, 0) is nearest to the first leg, at 4 / sqrt(17), the largest distance.
  EXPECT_NEAR(samples[6].distance, 4.0 / std::sqrt(17.0), 1e-9);
  EXPECT_NEAR(mapping.Inquire_Maximum().distance, 4.0 / std::sqrt(17.0), 1e-9);
}

TEST(CurveProjectCoarseMapping, FirstCurveWithMoreDiscontinuitiesThanAnchorsAddsAnchors)
{
  // The first curve is a smooth straight quadratic x = 10 t with a knot at 0.4, which has
  // more discontinuity parameters (0, 0.4, 1) than the single-piece second curve has
  // anchors; the knot is carried over to the second curve as an anchor.
  OwnedCurve smooth(RQTest::NewCurve(2, {0, 0, 0, 0.4, 1, 1, 1}, {0, 0, 0, 2, 0, 0, 7, 0, 0, 10, 0, 0}, 3, false,
                                     false));
  OwnedCurve straight(NewSegment(10.0, 0.25, 1));
  EXPECT_FALSE(CurveProjectCoarseMapping::Curve_Inquire_C1Discontinuities(smooth.get()));

  Error error = Error::Invalid_entity;
  CurveProjectCoarseMapping mapping(smooth.get(), straight.get(), nullptr, &error);
  ASSERT_EQ(error, Error::No_errors);
  EXPECT_TRUE(mapping.Perform_ReverseProjections(2));
  EXPECT_FALSE(mapping.Perform_ReverseProjections(3));
  ASSERT_EQ(mapping.Generate_Mapping(10, 2, 0.0, nullptr), Error::No_errors);
  RQ::Array<IsectProjPoint> const& samples = mapping.Inquire_Samples();
  // Three anchors (0, 0.4, 1) with n = 6 per span.
  ASSERT_EQ(samples.Size(), 3 + 2 * 5);
  EXPECT_NEAR(samples[6].end2.s[0], 0.4, 1e-9);
  EXPECT_NEAR(samples[6].end1.s[0], 0.4, 1e-9);
  for (int i = 0; i < samples.Size(); i++)
  {
    EXPECT_NEAR(samples[i].distance, 0.25, 1e-9) << i;
  }
}

// The reverse-projection rule asked the plain way: the first curve's orders, then its
// parameters once more without them.
bool ReverseProjectionsByTwoQueries(RQ::Curve const* curve1, int numAnchors)
{
  if (CurveProjectCoarseMapping::Curve_Inquire_C1Discontinuities(curve1))
    return true;
  RQ::Array<double> parameters;
  curve1->Inquire_Discontinuities(parameters, nullptr);
  return parameters.Size() > numAnchors;
}

TEST(CurveProjectCoarseMapping, ReverseProjectionRuleOnBSplineCurvesMatchesTwoQueries)
{
  // Seeded B-spline curves of degrees 1 to 3 with interior knots of every multiplicity,
  // some straight (no tangent breaks, whatever the multiplicities), some bent at random,
  // some in Bezier form.
  std::mt19937 random(20261230);
  std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
  OwnedCurve second(NewSegment(10.0, 0.5, 1));
  int answers[2] = {0, 0};
  for (int trial = 0; trial < 60; trial++)
  {
    int const degree = 1 + trial % 3;
    bool const straight = trial % 4 == 1;
    bool const bezier = trial % 5 == 4;
    std::vector<double> knots(degree + 1, 0.0);
    int const interior = bezier ? static_cast<int>(random() % 3) : static_cast<int>(random() % 4);
    for (int k = 1; k <= interior; k++)
    {
      int const multiplicity = bezier ? 1 : 1 + static_cast<int>(random() % degree);
      knots.insert(knots.end(), multiplicity, static_cast<double>(k) / (interior + 1));
    }
    knots.insert(knots.end(), degree + 1, 1.0);
    std::vector<double> points;
    OwnedCurve first;
    if (bezier)
    {
      std::vector<double> breaks{0.0};
      for (int k = 1; k <= interior + 1; k++)
        breaks.push_back(static_cast<double>(k) / (interior + 1));
      for (int i = 0; i < (interior + 1) * degree + 1; i++)
        points.insert(points.end(),
                      {straight ? 10.0 * i : coordinate(random), straight ? 0.0 : coordinate(random), 0.0});
      first.reset(RQTest::NewCurve(degree, breaks, points, 3, false, true));
    }
    else
    {
      int const count = static_cast<int>(knots.size()) - degree - 1;
      for (int i = 0; i < count; i++)
      {
        // Greville abscissae: the straight line x = 10 t exactly.
        double greville = 0.0;
        for (int j = 1; j <= degree; j++)
          greville += knots[i + j];
        greville /= degree;
        points.insert(points.end(), {straight ? 10.0 * greville : coordinate(random),
                                     straight ? 0.0 : coordinate(random), 0.0});
      }
      first.reset(RQTest::NewCurve(degree, knots, points, 3, false, false));
    }
    ASSERT_NE(first.get(), nullptr) << trial;
    Error error = Error::Invalid_entity;
    CurveProjectCoarseMapping mapping(first.get(), second.get(), nullptr, &error);
    ASSERT_EQ(error, Error::No_errors) << trial;
    for (int anchors = 0; anchors <= 8; anchors++)
    {
      bool const expected = ReverseProjectionsByTwoQueries(first.get(), anchors);
      EXPECT_EQ(mapping.Perform_ReverseProjections(anchors), expected) << trial << " " << anchors;
      answers[expected ? 1 : 0]++;
    }
  }
  // Both answers occur, from a tangent break and from the parameter count alone.
  EXPECT_GT(answers[0], 50);
  EXPECT_GT(answers[1], 50);
}

TEST(CurveProjectCoarseMapping, ExactExtremaRaiseTheCoarseMaximum)
{
  struct Case
  {
    char const* name;
    bool half;        // sample the first half of the arch only
    double threshold; // 0: none
    double maximum;
    bool exceeded;
  };
  // Above the segment [0, 1] of the x axis, the arch y(t) = 2t(1 - t) + 0.4t^2 peaks at
  // t = 0.625 (height 0.625) between the samples at 0, 1/2 and 1 (height 0.6 at 1/2).
  OwnedCurve segment(NewSegment(1.0, 0.0, 1));
  OwnedCurve arch(RQTest::NewCurve(2, {0, 1}, {0, 0, 0, 0.5, 1, 0, 1, 0.4, 0}, 3, false, true));
  for (Case const& c : {Case{"whole arch", false, 0.0, 0.625, false},
                        Case{"peak outside the interval", true, 0.0, 0.6, false},
                        Case{"threshold below the peak", false, 0.61, 0.625, true}})
  {
    SCOPED_TRACE(c.name);
    Interval const half(0.0, 0.5);
    Error error = Error::Invalid_entity;
    CurveProjectCoarseMapping mapping(segment.get(), arch.get(), c.half ? &half : nullptr, &error);
    ASSERT_EQ(error, Error::No_errors);
    ASSERT_EQ(mapping.Generate_Mapping(2, 2, 0.0, nullptr), Error::No_errors);
    RQ::Array<IsectProjPoint> const coarse = mapping.Inquire_Samples();
    ASSERT_EQ(coarse.Size(), 3);
    double const coarseMaximum = mapping.Inquire_Maximum().distance;
    bool exceeded = false;
    ASSERT_EQ(mapping.Compute_ExactExtrema(coarse, c.threshold, &exceeded), Error::No_errors);
    EXPECT_EQ(exceeded, c.exceeded);
    EXPECT_NEAR(mapping.Inquire_Maximum().distance, c.maximum, 1e-9);
    EXPECT_GE(mapping.Inquire_Maximum().distance, coarseMaximum);
    RQ::Array<IsectProjPoint> const& samples = mapping.Inquire_Samples();
    EXPECT_GT(samples.Size(), c.half ? 2 : 3);
    for (int i = 0; i < samples.Size(); i++)
    {
      EXPECT_EQ(samples[i].end1.entity, segment.get());
      EXPECT_EQ(samples[i].end2.entity, arch.get());
      EXPECT_LE(samples[i].end2.s[0], c.half ? 0.5 : 1.0);
      if (i > 0)
      {
        EXPECT_GE(samples[i].end2.s[0], samples[i - 1].end2.s[0]) << i;
      }
    }
  }
}

TEST(CurveProjectCoarseMapping, TreeFailuresAreReturnedWithTheResultsReset)
{
  // The test arc has no B-spline form, so no projection tree can be filled over it: over
  // the first curve at construction, over the second when the first curve's corner must be
  // carried over to it.
  auto arc = RQTest::TestArcCurve::Make(RQTest::ArcShape());
  OwnedCurve bent(NewPolyline({0, 4, 10}, 0.0, {0, 0.4, 1}));
  double const corner[3] = {4.0, 1.0, 0.0};
  bent->bsplineData.Assign_ControlPoint(1, 0, corner);
  struct Case
  {
    char const* name;
    RQ::Curve const* curve1;
    RQ::Curve const* curve2;
  };
  for (Case const& c : {Case{"first curve", arc.get(), bent.get()}, Case{"second curve", bent.get(), arc.get()}})
  {
    SCOPED_TRACE(c.name);
    MaximumDistance const m = Measure(c.curve1, c.curve2, 0.0);
    EXPECT_EQ(m.error, Error::Not_implemented);
    EXPECT_EQ(m.coverage, Interval::Invalid());
    EXPECT_FALSE(m.reversed);
    if (c.curve1 == arc.get())
    {
      EXPECT_FALSE(m.result.Valid());
      EXPECT_EQ(m.result.distance, -1.0);
    }
  }
}

TEST(CurveProjectCoarseMapping, CurveDefaultMeasuresThroughTheMapping)
{
  // An arch of height 0.5 over the segment [0, 1] of the x axis, measured from the
  // segment: the farthest sample is the middle of the arch.
  OwnedCurve segment(NewSegment(1.0, 0.0, 1));
  OwnedCurve arch(RQTest::NewCurve(2, {0, 1}, {0, 0, 0, 0.5, 1, 0, 1, 0, 0}, 3, false, true));
  Interval coverage;
  bool reversed = true;
  bool exceeded = true;
  IsectProjPoint result;
  ASSERT_EQ(segment->Compute_CurveMaximumDistance(arch.get(), nullptr, 1.0, coverage, &reversed, &exceeded,
                                                  &result),
            Error::No_errors);
  EXPECT_FALSE(exceeded);
  EXPECT_FALSE(reversed);
  EXPECT_NEAR(result.distance, 0.5, 1e-12);
  EXPECT_EQ(result.end1.entity, segment.get());
  EXPECT_EQ(result.end2.entity, arch.get());
  EXPECT_NEAR(result.end2.s[0], 0.5, 1e-12);
  EXPECT_NEAR(result.end1.P.Distance(Vector3D(0.5, 0, 0)), 0.0, 1e-9);
  EXPECT_NEAR(coverage.Min(), 0.0, 1e-12);
  EXPECT_NEAR(coverage.Max(), 1.0, 1e-12);

  // Over the second half only, covering the second half of the segment; a threshold below
  // the arch's height there stops at once.
  Interval const half(0.5, 1.0);
  ASSERT_EQ(segment->Compute_CurveMaximumDistance(arch.get(), &half, 0.0, coverage, &reversed, nullptr, &result),
            Error::No_errors);
  EXPECT_NEAR(coverage.Min(), 0.5, 1e-12);
  EXPECT_NEAR(coverage.Max(), 1.0, 1e-12);
  EXPECT_NEAR(result.distance, 0.5, 1e-12);
  ASSERT_EQ(segment->Compute_CurveMaximumDistance(arch.get(), &half, 0.1, coverage, &reversed, &exceeded,
                                                  &result),
            Error::No_errors);
  EXPECT_TRUE(exceeded);
  EXPECT_EQ(coverage, Interval::Invalid());
  EXPECT_NEAR(result.distance, 0.5, 1e-12);
}

} // namespace
