// Lines on the B-spline and surface layers: the exact one-piece Bezier form over the
// limits or a range, the B-spline copy with its copy event, the extent box of the cached
// form, and the recognition of straight curves, measured through the coarse mapping.
#include "rq/curves/Line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "rq/base/IntervalVector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/CopyEvent.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curves/LineTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/ObjectTestEntities.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::BSplineCurve;
using RQ::Error;
using RQ::Interval;
using RQ::Line;
using RQ::Vector3D;
using RQTest::MakeLine;
using RQTest::Owned;

// The B-spline is one non-rational degree-1 Bezier piece on `range` that runs through the
// line's points at equal parameters.
void ExpectExactForm(BSplineCurve const* bspline, Line const* line, Interval const& range, std::string const& what)
{
  ASSERT_NE(bspline, nullptr) << what;
  RQ::BSpline const& s = bspline->bsplineData;
  EXPECT_TRUE(s.bezierForm) << what;
  EXPECT_FALSE(s.rational) << what;
  EXPECT_FALSE(bspline->parameterSpace) << what;
  EXPECT_EQ(s.degree[0], 1) << what;
  EXPECT_EQ(s.numCoordinates, 3) << what;
  ASSERT_EQ(s.numKnots[0], 2) << what;
  ASSERT_EQ(s.numControlPoints[0], 2) << what;
  EXPECT_EQ(s.Inquire_Knot(0, 0), range.Min()) << what;
  EXPECT_EQ(s.Inquire_Knot(1, 0), range.Max()) << what;
  for (int k = 0; k < 2; ++k)
  {
    double stored[3];
    s.Inquire_ControlPoint(k, 0, stored);
    Vector3D P;
    line->Evaluate(range[k], P);
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_EQ(stored[axis], P[axis]) << what << " control point " << k << " axis " << axis;
  }
  for (double f : {0.0, 0.3, 0.75, 1.0})
  {
    double const t = range.Interpolate(f);
    Vector3D A, B;
    line->Evaluate(t, A);
    ASSERT_EQ(bspline->Evaluate(t, B), Error::No_errors) << what;
    EXPECT_LE(A.Distance(B), 1e-14 * (1.0 + A.Magnitude())) << what << " at " << t;
  }
}

class LineOnBSplines : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
};

TEST_F(LineOnBSplines, ExactFormOverTheLimitsOrARange)
{
  auto line = MakeLine(Vector3D(1.0, -2.0, 0.5), Vector3D(0.0, 3.0, -4.0), Interval(-1.0, 2.5));
  Interval const part(0.25, 1.0);
  struct Case
  {
    char const* what;
    Interval const* range;
    Interval expected;
  };
  for (Case const& c : {Case{"the limits", nullptr, Interval(-1.0, 2.5)}, Case{"a range", &part, part}})
  {
    RQTest::RecordingErrorHandler handler;
    BSplineCurve* made = nullptr;
    bool reparameterized = true;
    double deviation = -1.0;
    ASSERT_EQ(line->Create_BSpline(c.range, 1e-3, &made, &reparameterized, &deviation), Error::No_errors) << c.what;
    Owned<BSplineCurve> bspline(made);
    EXPECT_FALSE(reparameterized) << c.what;
    EXPECT_EQ(deviation, 0.0) << c.what;
    ExpectExactForm(bspline.get(), line.get(), c.expected, c.what);
    EXPECT_TRUE(handler.Messages().empty()) << c.what;
  }
}

TEST_F(LineOnBSplines, BSplineCopyIsEqualAndBroadcastsOneDerivedCopyEvent)
{
  auto line = MakeLine(Vector3D(0.0, 0.0, 1.0), Vector3D(2.0, 0.0, 0.0), Interval(0.0, 4.0));
  int events = 0;
  RQ::Entity* announced = nullptr;
  RQTest::ProbeAttribute* probe = RQTest::ProbeAttribute::Create(line.get());
  probe->onCopy = [&](RQ::CopyEvent const* event) {
    ++events;
    EXPECT_EQ(event->Inquire_Entity(), line.get());
    EXPECT_TRUE(event->Inquire_Derived());
    announced = event->Inquire_NewEntity();
  };
  BSplineCurve* made = nullptr;
  bool reparameterized = true;
  double deviation = -1.0;
  ASSERT_EQ(line->Create_BSplineCopy(nullptr, 0.0, &made, &reparameterized, &deviation), Error::No_errors);
  Owned<BSplineCurve> bspline(made);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(announced, static_cast<RQ::Entity*>(bspline.get()));
  EXPECT_FALSE(reparameterized);
  EXPECT_EQ(deviation, 0.0);
  ExpectExactForm(bspline.get(), line.get(), Interval(0.0, 4.0), "copy");
}

TEST_F(LineOnBSplines, ExtentBoxIsTheBoxOfTheEnds)
{
  auto line = MakeLine(Vector3D(1.0, 1.0, 1.0), Vector3D(-1.0, 2.0, 0.0), Interval(-1.0, 3.0));
  RQ::IntervalVector3D box;
  ASSERT_EQ(line->Inquire_ExtentBox(box), Error::No_errors);
  Interval const expected[3] = {Interval(-2.0, 2.0), Interval(-1.0, 7.0), Interval(1.0, 1.0)};
  for (int axis = 0; axis < 3; ++axis)
  {
    EXPECT_DOUBLE_EQ(box[axis].Min(), expected[axis].Min()) << axis;
    EXPECT_DOUBLE_EQ(box[axis].Max(), expected[axis].Max()) << axis;
  }
  // The box follows a change of the line (the cached form hears the change event).
  ASSERT_EQ(line->Relimit(Interval(0.0, 1.0)), Error::No_errors);
  ASSERT_EQ(line->Inquire_ExtentBox(box), Error::No_errors);
  EXPECT_DOUBLE_EQ(box[0].Min(), 0.0);
  EXPECT_DOUBLE_EQ(box[1].Max(), 3.0);
}

TEST_F(LineOnBSplines, DistanceAndCrossingDefaultsAnswerOnTheLineItself)
{
  // x from -1 to 1 over [0, 2]; a line along y through x = 0.5 over [-1, 1]; the same
  // lifted to z = 1 (skew, one apart).
  auto along = MakeLine(Vector3D(-1, 0, 0), Vector3D(1, 0, 0), Interval(0, 2));
  auto across = MakeLine(Vector3D(0.5, 0, 0), Vector3D(0, 1, 0), Interval(-1, 1));
  auto above = MakeLine(Vector3D(0.5, 0, 1), Vector3D(0, 1, 0), Interval(-1, 1));

  RQ::Array<RQ::IsectProjPoint> crossings;
  ASSERT_EQ(along->Intersect_Curve(across.get(), nullptr, nullptr, &crossings), Error::No_errors);
  ASSERT_EQ(crossings.Size(), 1);
  EXPECT_EQ(crossings[0].end1.entity, along.get());
  EXPECT_EQ(crossings[0].end2.entity, across.get());
  EXPECT_NEAR(crossings[0].end1.s[0], 1.5, 1e-9);
  EXPECT_NEAR(crossings[0].end2.s[0], 0.0, 1e-9);
  ASSERT_EQ(along->Intersect_Curve(above.get(), nullptr, nullptr, &crossings), Error::No_errors);
  EXPECT_EQ(crossings.Size(), 0);

  RQ::IsectProjPoint nearest;
  ASSERT_EQ(along->Compute_MinimumDistance(above.get(), nullptr, nullptr, &nearest), Error::No_errors);
  EXPECT_EQ(nearest.end1.entity, along.get());
  EXPECT_EQ(nearest.end2.entity, above.get());
  EXPECT_NEAR(nearest.distance, 1.0, 1e-9);
  EXPECT_NEAR(nearest.end1.s[0], 1.5, 1e-9);
  EXPECT_NEAR(nearest.end2.s[0], 0.0, 1e-9);

  // The local minimum query from a point finds the foot (and may list the ends too).
  RQ::Array<RQ::IsectProjPoint> extremes;
  ASSERT_EQ(along->Compute_CoordLocalMinimumDistances(Vector3D(0.25, 2, 0), &extremes), Error::No_errors);
  int feet = 0;
  for (int i = 0; i < extremes.Size(); ++i)
  {
    EXPECT_EQ(extremes[i].end1.entity, along.get()) << i;
    if (std::fabs(extremes[i].distance - 2.0) < 1e-9)
    {
      ++feet;
      EXPECT_NEAR(extremes[i].end1.s[0], 1.25, 1e-9);
    }
  }
  EXPECT_EQ(feet, 1);
}

// The rational quadratic quarter of the unit circle in the xy plane, from (1, 0, 0) to
// (0, 1, 0), over [0, 1], in standard form.
Owned<BSplineCurve> QuarterCircle()
{
  double const w = std::sqrt(0.5);
  return Owned<BSplineCurve>(
      RQTest::NewCurve(2, {0, 0, 0, 1, 1, 1}, {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1}, 4, true, false));
}

// The largest distance from the curve's points to the infinite line through a and b,
// sampled densely.
double SampledDistanceToLine(RQ::Curve const* curve, Vector3D const& a, Vector3D const& b)
{
  Interval limits;
  curve->Inquire_Limits(limits);
  Vector3D direction = b;
  direction -= a;
  double largest = 0.0;
  for (int i = 0; i <= 2000; ++i)
  {
    Vector3D P;
    curve->Evaluate(limits.Interpolate(i / 2000.0), P);
    largest = std::max(largest, Vector3D::ProjectPoint(a, direction, P, nullptr, nullptr));
  }
  return largest;
}

TEST_F(LineOnBSplines, StraightCurvesBecomeLinesOverTheSpanTheyCover)
{
  // Lines as the straight curves: one with the arc-length parameter of the line that
  // replaces it, one twice as fast.
  auto even = MakeLine(Vector3D(1, 2, 0), Vector3D(0.6, 0.8, 0), Interval(-1, 4));
  auto fast = MakeLine(Vector3D(0, 0, 5), Vector3D(0, 0, -2), Interval(0, 1.5));
  struct Case
  {
    char const* what;
    RQ::Curve const* curve;
    Interval span;
    bool reparameterized;
  };
  // The fast curve runs z = 5 - 2 t over [0, 1.5]; its line has a unit direction with
  // parameter 0.5 at the third point (z = 4), so z = 5 .. 2 lie at -0.5 .. 2.5.
  Case const cases[] = {
      {"the same parameter", even.get(), Interval(-1, 4), false},
      {"a faster parameter", fast.get(), Interval(-0.5, 2.5), true},
  };
  for (Case const& c : cases)
  {
    Line* made = nullptr;
    bool reparameterized = !c.reparameterized;
    double deviation = -1;
    ASSERT_EQ(Line::Create_From_Curve(c.curve, 1e-6, &made, &reparameterized, &deviation), Error::No_errors)
        << c.what;
    Owned<Line> line(made);
    ASSERT_NE(line.get(), nullptr) << c.what;
    EXPECT_EQ(reparameterized, c.reparameterized) << c.what;
    EXPECT_NEAR(deviation, 0.0, 1e-9) << c.what;
    EXPECT_NEAR(line->Inquire_Direction().Magnitude(), 1.0, 1e-12) << c.what;
    Interval span;
    line->Inquire_Limits(span);
    EXPECT_NEAR(span.Min(), c.span.Min(), 1e-6) << c.what;
    EXPECT_NEAR(span.Max(), c.span.Max(), 1e-6) << c.what;
    // The line's ends are the curve's.
    Interval limits;
    c.curve->Inquire_Limits(limits);
    for (int k = 0; k < 2; ++k)
    {
      Vector3D onCurve, onLine;
      c.curve->Evaluate(limits[k], onCurve);
      line->Evaluate(span[k], onLine);
      EXPECT_LE(onCurve.Distance(onLine), 1e-6) << c.what << " end " << k;
    }
  }
}

TEST_F(LineOnBSplines, ToleranceZeroAcceptsAQuarterCircleAndReportsItsDeviation)
{
  auto arc = QuarterCircle();
  Line* made = nullptr;
  bool reparameterized = false;
  double deviation = -1;
  ASSERT_EQ(Line::Create_From_Curve(arc.get(), 0.0, &made, &reparameterized, &deviation), Error::No_errors);
  Owned<Line> line(made);
  ASSERT_NE(line.get(), nullptr);
  // The line passes through the arc's points at one and two thirds of its range, the
  // first at that parameter.
  Vector3D A, B, P;
  arc->Evaluate(1.0 / 3.0, A);
  arc->Evaluate(2.0 / 3.0, B);
  line->Evaluate(1.0 / 3.0, P);
  EXPECT_LE(P.Distance(A), 1e-14);
  line->Evaluate(1.0 / 3.0 + A.Distance(B), P);
  EXPECT_LE(P.Distance(B), 1e-14);
  double const largest = SampledDistanceToLine(arc.get(), A, B);
  EXPECT_GT(largest, 0.05);
  EXPECT_NEAR(deviation, largest, 1e-6 * largest);
  // Tolerance 0 stands for an unbounded one, so the parameter check passes too.
  EXPECT_FALSE(reparameterized);
}

TEST_F(LineOnBSplines, AQuarterCircleAtASmallToleranceIsNoLine)
{
  auto arc = QuarterCircle();
  for (double tolerance : {1e-3, 1e-2})
  {
    Line* made = reinterpret_cast<Line*>(arc.get()); // any non-null value
    bool reparameterized = true;
    double deviation = -1;
    EXPECT_EQ(Line::Create_From_Curve(arc.get(), tolerance, &made, &reparameterized, &deviation), Error::Too_complex)
        << tolerance;
    EXPECT_EQ(made, nullptr) << tolerance;
    EXPECT_FALSE(reparameterized) << tolerance;
    EXPECT_GT(deviation, tolerance) << tolerance;
  }
}

} // namespace
