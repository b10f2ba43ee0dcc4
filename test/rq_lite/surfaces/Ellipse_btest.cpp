// Ellipses on the B-spline and surface layers: the exact rational form (pieces, breakpoints,
// weights, control points, closure) and its agreement with the parameter maps, the length
// and the nearest point on the cached form, and the extent box.
#include "rq/curves/Ellipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "rq/base/IntervalVector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::BSplineCurve;
using RQ::Ellipse;
using RQ::Error;
using RQ::Frame;
using RQ::Interval;
using RQ::Vector3D;
using RQTest::Owned;

// Radians per degree: the ellipse's parameters and limits are in degrees, while std::cos and
// std::sin take radians.
double const k = 0.017453292519943295;

Owned<Ellipse> MakeEllipse(Frame const& frame, double a, double b, Interval const& limits = Interval(0.0, 360.0))
{
  Ellipse* ellipse = nullptr;
  EXPECT_EQ(Ellipse::Create(frame, a, b, &ellipse), Error::No_errors);
  // The default full turn is kept as Create makes it; other limits are applied afterwards by
  // Relimit.
  if (limits != Interval(0.0, 360.0))
  {
    EXPECT_EQ(ellipse->Relimit(limits), Error::No_errors);
  }
  return Owned<Ellipse>(ellipse);
}

// The tolerance bounds the whole offset between the points, not each coordinate, and a tolerance
// of 0.0 demands a distance of exactly zero.
void ExpectPoint(Vector3D const& actual, Vector3D const& expected, double tol, std::string const& what)
{
  EXPECT_LE(actual.Distance(expected), tol) << what << ": " << actual.ToCharString().ConstData() << " vs "
                                            << expected.ToCharString().ConstData();
}

// Control point i as a Euclidean point and its weight.
Vector3D ControlPoint(BSplineCurve const& bspline, int i, double* weight)
{
  // The stored coordinates are homogeneous: x, y and z carry the weight as a factor and the weight
  // itself comes fourth. A corner (1, 1, 0) of weight 0.7071 is stored as (0.7071, 0.7071, 0,
  // 0.7071), so the division below brings back (1, 1, 0).
  double stored[4];
  bspline.bsplineData.Inquire_ControlPoint(i, 0, stored);
  *weight = stored[3];
  return Vector3D(stored[0] / stored[3], stored[1] / stored[3], stored[2] / stored[3]);
}

// The smallest distance from the point to the ellipse over its limits, by sampling and
// refining.
double SampledDistance(Ellipse const& ellipse, Vector3D const& point, double* at)
{
  Interval limits;
  ellipse.Inquire_Limits(limits);
  double lo = limits.Min(), hi = limits.Max(), best = 1e300;
  // Each pass takes 4001 samples and then narrows the search to one step on either side of the
  // best one. For limits 180 degrees wide the steps are 0.045, then 2.25e-5, then about 1.1e-8 and
  // at last about 6e-12 degrees.
  for (int pass = 0; pass < 4; ++pass)
  {
    int const n = 4000;
    double const step = (hi - lo) / n;
    for (int i = 0; i <= n; ++i)
    {
      Vector3D P;
      ellipse.Evaluate(lo + i * step, P);
      // The start value 1e300 lets the first sample win, so *at is set before the narrowing below
      // reads it. Both best and *at live on through the passes, so a finer pass can only improve
      // the result.
      if (P.Distance(point) < best)
      {
        best = P.Distance(point);
        *at = lo + i * step;
      }
    }
    // Clamping keeps the samples on the limited arc when the best one lies at one of its ends.
    lo = std::max(limits.Min(), *at - step);
    hi = std::min(limits.Max(), *at + step);
  }
  return best;
}

class EllipseOnBSplines : public testing::Test
{
protected:
  // gtest calls this before each test, so a test finds the services installed even when it runs
  // alone.
  void SetUp() override { RQ::BSplineServices::Install(); }
};

TEST_F(EllipseOnBSplines, ExactFormHasAtMostAQuarterTurnPerPiece)
{
  // The frame is off the origin and tilted, so its placement enters into each coordinate of the
  // control points.
  Frame const frame(Vector3D(1.0, -2.0, 0.5), Vector3D(0.0, 1.0, 1.0), Vector3D(1.0, 0.0, 0.0), nullptr);
  struct Case
  {
    char const* what;
    Interval range;
    int pieces;
  };
  // The piece count is the smallest that keeps each piece within 90 degrees: -30 to 200 is 230
  // degrees wide, which gives three pieces of about 76.67 degrees, and 90.001 already needs two.
  Case const cases[] = {
      {"exactly a quarter", Interval(0.0, 90.0), 1},
      {"a hair more than a quarter", Interval(0.0, 90.001), 2},
      {"the full ellipse", Interval(0.0, 360.0), 4},
      {"the full ellipse, shifted", Interval(-100.0, 260.0), 4},
      {"a short arc", Interval(20.0, 25.0), 1},
      {"three pieces", Interval(-30.0, 200.0), 3},
  };
  // One full ellipse serves all cases, because the range goes to Create_BSpline; it may start
  // below 0, as -100 to 260 does.
  auto ellipse = MakeEllipse(frame, 3.0, 1.0);
  for (Case const& c : cases)
  {
    BSplineCurve* made = nullptr;
    // The outputs start at values that the checks below reject, so a call that left them untouched
    // would fail.
    bool reparameterized = false;
    double deviation = -1.0;
    ASSERT_EQ(ellipse->Create_BSpline(&c.range, 1e-3, &made, &reparameterized, &deviation), Error::No_errors)
        << c.what;
    Owned<BSplineCurve> bspline(made);
    EXPECT_TRUE(reparameterized) << c.what;
    // The deviation must be exactly zero although 1e-3 was allowed: the rational form represents
    // the ellipse and does not approximate it.
    EXPECT_EQ(deviation, 0.0) << c.what;
    RQ::BSpline const& s = bspline->bsplineData;
    EXPECT_TRUE(s.bezierForm) << c.what;
    EXPECT_TRUE(s.rational) << c.what;
    EXPECT_FALSE(bspline->parameterSpace) << c.what;
    EXPECT_EQ(s.degree[0], 2) << c.what;
    EXPECT_EQ(s.numCoordinates, 4) << c.what;
    int const n = c.pieces;
    // Neighbouring quadratic pieces share an end control point, so three pieces have 4 distinct
    // knots and 7 control points. These are ASSERTs because the loops below index by the counts.
    ASSERT_EQ(s.numKnots[0], n + 1) << c.what;
    ASSERT_EQ(s.numControlPoints[0], 2 * n + 1) << c.what;
    for (int i = 0; i <= n; ++i)
      EXPECT_EQ(s.Inquire_Knot(i, 0), static_cast<double>(i) / n) << c.what << " knot " << i;

    // Ends of the pieces on the ellipse with weight 1; middles with weight cos(h).
    double const h = c.range.Width() / (2.0 * n);
    // h is half the angle of one piece in degrees. For the 230 degree case it is 230 / 6 = 38.33,
    // so the middle weights are about 0.7844.
    for (int i = 0; i <= 2 * n; ++i)
    {
      double weight = 0.0;
      Vector3D const Q = ControlPoint(*bspline, i, &weight);
      if (i % 2 == 0)
      {
        EXPECT_EQ(weight, 1.0) << c.what << " " << i;
        Vector3D P;
        // The last point is taken at the range's own upper end, since Min + 2n * h could miss it
        // by rounding.
        ellipse->Evaluate(i == 2 * n ? c.range.Max() : c.range.Min() + i * h, P);
        ExpectPoint(Q, P, 1e-14, std::string(c.what) + " end control point");
      }
      else
      {
        EXPECT_DOUBLE_EQ(weight, std::cos(h * k)) << c.what << " " << i;
      }
    }
    // The two full-turn cases must end on the very numbers they start with, weight included;
    // evaluating at both ends separately could leave a rounding gap.
    if (std::fabs(c.range.Width() - 360.0) < 1e-9)
    {
      double first[4], last[4];
      s.Inquire_ControlPoint(0, 0, first);
      s.Inquire_ControlPoint(2 * n, 0, last);
      for (int axis = 0; axis < 4; ++axis)
        EXPECT_EQ(last[axis], first[axis]) << c.what << " closes exactly, coordinate " << axis;
    }

    // The form runs through the ellipse's points where the parameter maps say.
    for (int i = 0; i <= 24; ++i)
    {
      // 24 is divisible by 1, 2, 3 and 4, so the samples hit each joint between pieces as well as
      // both ends.
      double const u = i / 24.0;
      // Inside a piece the angle does not run evenly with u, so a linear step over the range would
      // not give the matching point.
      double const t = Ellipse::BSplineCurveParameter_Compute_Parameter(c.range, u);
      Vector3D A, B;
      ellipse->Evaluate(t, A);
      ASSERT_EQ(bspline->Evaluate(u, B), Error::No_errors) << c.what;
      ExpectPoint(B, A, 1e-13, std::string(c.what) + " at u " + std::to_string(u));
    }
  }
}

TEST_F(EllipseOnBSplines, UnitCircleFormHasTheQuarterTurnWeightsAndCorners)
{
  auto ellipse = MakeEllipse(Frame(), 1.0, 1.0);
  BSplineCurve* made = nullptr;
  ASSERT_EQ(ellipse->Create_BSpline(nullptr, 0.0, &made, nullptr, nullptr), Error::No_errors);
  Owned<BSplineCurve> bspline(made);
  // Four quarter pieces give 2 * 4 + 1 control points; the null range stands for the ellipse's own
  // limits.
  ASSERT_EQ(bspline->bsplineData.numControlPoints[0], 9);
  // The tangents at the two ends of each quarter meet at a corner of the square around the circle,
  // at 1 / cos(45 degrees) from the centre.
  Vector3D const corners[4] = {Vector3D(1.0, 1.0, 0.0), Vector3D(-1.0, 1.0, 0.0), Vector3D(-1.0, -1.0, 0.0),
                               Vector3D(1.0, -1.0, 0.0)};
  for (int i = 0; i < 4; ++i)
  {
    double weight = 0.0;
    Vector3D const Q = ControlPoint(*bspline, 2 * i + 1, &weight);
    EXPECT_DOUBLE_EQ(weight, 0.7071067811865476) << i;
    ExpectPoint(Q, corners[i], 1e-15, "corner " + std::to_string(i));
  }
  double weight = 0.0;
  ExpectPoint(ControlPoint(*bspline, 8, &weight), Vector3D(1.0, 0.0, 0.0), 0.0, "last control point");
}

TEST_F(EllipseOnBSplines, LengthGoesThroughTheCachedForm)
{
  // The perimeter of the ellipse with half axes 3 and 1, by Gauss-Legendre quadrature of
  // the speed over many small intervals.
  auto reference = [](double a, double b, double lo, double hi) {
    // Nodes and weights of the three-point Gauss-Legendre rule on [-1, 1].
    double const x[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)}, w[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    int const n = 2000;
    double sum = 0.0, step = (hi - lo) / n;
    for (int i = 0; i < n; ++i)
      for (int q = 0; q < 3; ++q)
      {
        // The middle of interval i, moved by the node times half a step, turned from degrees into
        // radians.
        double const t = (lo + (i + 0.5 + 0.5 * x[q]) * step) * k;
        // The factor 0.5 * step * k is half the interval in radians, and the hypot is the speed.
        // For a circle of radius 2 the speed is 2 throughout and the sum comes to 4 pi.
        sum += 0.5 * step * k * w[q] * std::hypot(a * std::sin(t), b * std::cos(t));
      }
    return sum;
  };
  struct Case
  {
    char const* what;
    double a, b;
    Interval limits;
    Interval const* range;
  };
  // The last case holds the address of this interval, so it must outlive the table.
  Interval const part(10.0, 70.0);
  Case const cases[] = {
      {"a full ellipse", 3.0, 1.0, Interval(0.0, 360.0), nullptr},
      {"a circle of radius 2", 2.0, 2.0, Interval(0.0, 360.0), nullptr},
      {"part of an arc", 3.0, 1.0, Interval(0.0, 200.0), &part},
  };
  for (Case const& c : cases)
  {
    auto ellipse = MakeEllipse(Frame(), c.a, c.b, c.limits);
    double length = 0.0;
    ASSERT_EQ(ellipse->Compute_Length(c.range, 1e-10, &length), Error::No_errors) << c.what;
    Interval const over = c.range ? *c.range : c.limits;
    // The form's adaptive integration meets its tolerance per unit of parameter only
    // roughly: compare relatively.
    double const expected = reference(c.a, c.b, over.Min(), over.Max());
    EXPECT_NEAR(length, expected, 1e-8 * expected) << c.what;
  }
}

TEST_F(EllipseOnBSplines, NearestPointReportsTheEllipseAndTheAngleOfTheFoundPoint)
{
  Frame const frame(Vector3D(0.5, 0.0, -1.0), Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 1.0, 0.0), nullptr);
  // The limits start below zero while the reported angle must lie in [0, 360), so a point found at
  // -10 degrees has to come back as 350.
  auto ellipse = MakeEllipse(frame, 3.0, 1.0, Interval(-30.0, 150.0));
  Vector3D const queries[] = {Vector3D(3.0, 3.0, 0.0), Vector3D(0.0, 1.0, -1.0), Vector3D(-1.0, 1.5, 2.0),
                              Vector3D(2.0, 0.0, -1.5), Vector3D(-3.0, -3.0, -1.0)};
  for (Vector3D const& q : queries)
  {
    std::string const what = q.ToCharString().ConstData();
    RQ::IsectProjPoint result;
    ASSERT_EQ(ellipse->Compute_CoordMinimumDistance(q, nullptr, nullptr, &result), Error::No_errors) << what;
    // The result must name the ellipse itself, not the B-spline form the search runs on.
    EXPECT_EQ(result.end1.entity, ellipse.get()) << what;
    double at = 0.0;
    double const sampled = SampledDistance(*ellipse, q, &at);
    EXPECT_NEAR(result.distance, sampled, 1e-9) << what;
    EXPECT_NEAR(result.distance, result.end1.P.Distance(q), 1e-14) << what;
    double const t = result.end1.s[0];
    EXPECT_GE(t, 0.0) << what;
    EXPECT_LT(t, 360.0) << what;
    EXPECT_DOUBLE_EQ(t, ellipse->Point_Compute_Parameter(result.end1.P)) << what;
    Vector3D P;
    ellipse->Evaluate(t, P);
    ExpectPoint(P, result.end1.P, 1e-9, what + " lies at its angle");
  }

  // With a window whose upper end the distance reaches, nothing is reported.
  RQ::IsectProjPoint result;
  Interval const window(0.0, 0.1);
  bool stop = false;
  // The point is more than 10 away from the ellipse, far beyond the window's 0.1. That is no
  // error: the outcome shows in the stop flag and the null entity.
  ASSERT_EQ(ellipse->Compute_CoordMinimumDistance(Vector3D(10.0, 10.0, 0.0), &window, &stop, &result),
            Error::No_errors);
  EXPECT_TRUE(stop);
  EXPECT_EQ(result.end1.entity, nullptr);
}

TEST_F(EllipseOnBSplines, ExtentBoxIsTheBoxOfTheCachedForm)
{
  auto ellipse = MakeEllipse(Frame(), 3.0, 1.0);
  RQ::IntervalVector3D box;
  ASSERT_EQ(ellipse->Inquire_ExtentBox(box), Error::No_errors);
  Interval const expected[3] = {Interval(-3.0, 3.0), Interval(-1.0, 1.0), Interval(0.0, 0.0)};
  for (int axis = 0; axis < 3; ++axis)
  {
    EXPECT_NEAR(box[axis].Min(), expected[axis].Min(), 1e-14) << axis;
    EXPECT_NEAR(box[axis].Max(), expected[axis].Max(), 1e-14) << axis;
  }
  // The cached form follows a relimit.
  ASSERT_EQ(ellipse->Relimit(Interval(0.0, 90.0)), Error::No_errors);
  // The quarter arc runs from (3, 0) to (0, 1). A box kept from before the relimit would still
  // reach down to -3 and -1.
  ASSERT_EQ(ellipse->Inquire_ExtentBox(box), Error::No_errors);
  EXPECT_NEAR(box[0].Min(), 0.0, 1e-14);
  EXPECT_NEAR(box[1].Min(), 0.0, 1e-14);
  EXPECT_NEAR(box[0].Max(), 3.0, 1e-14);
  EXPECT_NEAR(box[1].Max(), 1.0, 1e-14);
}

} // namespace
