// Reparameterised curves: the reparameterisation built from sample tables (straight maps,
// slope limits, direction and monotonicity checks, the derivative list's length), the
// chain rule, the B-spline fit of the pair with its tolerance rule, and the function the
// approximator sees (values, breaks and initial sample counts).
#include "rq/bspline/CurvePSpaceCurve.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BSplineCurveTestTools.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineApproximatedCurvePSpaceCurve.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq_lite/curves/TestSurfaces.h"
#include "rq_lite/curves/LineTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::Array;
using RQ::CurvePSpaceCurve;
using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;
using RQTest::Owned;

// Copies a plain vector into the library's Array, so that the tests can write their sample tables
// as brace lists.
Array<double> List(std::vector<double> const& values)
{
  Array<double> list;
  for (double v : values)
    list.Append(v);
  return list;
}

// The x axis with unit speed: its point at t is (t, 0, 0), so a reparameterised point is
// (t(s), 0, 0) and its derivative (dt/ds, 0, 0).
Owned<RQ::Line> Axis()
{
  // The domain is far wider than the t values the tests map onto it (0 to 10 at most), so the
  // line's own ends play no part in the results.
  return RQTest::MakeLine(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Interval(-100, 100));
}

// Builds the curve t(s) over the given base curve. The caller owns the result, while the base
// curve stays with the test and has to outlive it, so the tests declare the base first. EXPECT_EQ
// does not stop the test on an error, so callers check the pointer before they use it.
std::unique_ptr<CurvePSpaceCurve> Make(RQ::Curve const* curve, std::vector<double> const& t,
                                       std::vector<double> const& s, std::vector<double> const* m = nullptr)
{
  CurvePSpaceCurve* made = nullptr;
  // Without m the factory gets a null pointer, not an empty list: a list shorter than the samples
  // is refused, while null makes the factory work out the slopes itself.
  Array<double> const derivatives = m ? List(*m) : Array<double>();
  EXPECT_EQ(CurvePSpaceCurve::Create_Reparameterization(curve, List(t), List(s), m ? &derivatives : nullptr,
                                                        &made),
            Error::No_errors);
  return std::unique_ptr<CurvePSpaceCurve>(made);
}

// dt/ds at s, read through the unit-speed axis.
double Slope(CurvePSpaceCurve const& curve, double s)
{
  Vector3D point, derivative;
  curve.Evaluate_Derivative(s, point, derivative);
  return derivative.X();
}

// Reads t(s) itself, because on the axis the x coordinate equals the parameter. This holds for
// curves made over Axis() and for no other base.
double Mapped(CurvePSpaceCurve const& curve, double s)
{
  Vector3D point;
  curve.Evaluate(s, point);
  return point.X();
}

} // namespace

TEST(CurvePSpaceCurve, TwoSamplesGiveTheStraightMap)
{
  auto axis = Axis();
  auto curve = Make(axis.get(), {0, 10}, {0, 1});
  ASSERT_NE(curve, nullptr);
  Interval limits;
  EXPECT_EQ(curve->Inquire_Limits(limits), Error::No_errors);
  // The domain is that of the new parameter s, not the axis's -100 to 100.
  EXPECT_EQ(limits, Interval(0, 1));
  for (double s : {0.0, 0.3, 0.75, 1.0})
  {
    // Both end slopes equal the secant (10 - 0) / (1 - 0) = 10, so the cubic piece collapses to a
    // straight line: s = 0.3 gives t = 3.
    EXPECT_NEAR(Mapped(*curve, s), 10 * s, 1e-12) << s;
    // The secant 10 is within the limit 15 and stays.
    EXPECT_NEAR(Slope(*curve, s), 10.0, 1e-12) << s;
  }
}

TEST(CurvePSpaceCurve, GivenSlopesAreCutToOneAndAHalfTimesTheSecant)
{
  auto axis = Axis();
  struct Case
  {
    std::vector<double> given;
    // The expected dt/ds at s = 0 and at s = 1.
    double start, end;
  };
  // The secant of t 0 -> 2 over s 0 -> 1 is 2: slopes above 3 in magnitude become 3.
  Case const cases[] = {{{10, 10}, 3, 3}, {{1, -1}, 1, -1}, {{-4, 3}, 3, 3}};
  // Slopes within the limit stay as given, even against the direction of the map: -1 remains -1. A
  // slope beyond it is replaced, and -4 comes back as +3, with the sign of the secant and not its
  // own.
  for (Case const& c : cases)
  {
    auto curve = Make(axis.get(), {0, 2}, {0, 1}, &c.given);
    ASSERT_NE(curve, nullptr);
    EXPECT_NEAR(Slope(*curve, 0), c.start, 1e-12) << c.given[0];
    EXPECT_NEAR(Slope(*curve, 1), c.end, 1e-12) << c.given[1];
    // Cutting a slope changes the shape between the samples but not the samples: s = 1 still maps
    // to t = 2.
    EXPECT_NEAR(Mapped(*curve, 1), 2.0, 1e-12);
  }
  // Inside, the limit comes from the flatter neighbouring span: t 0, 1, 9 at s 0, 1, 2
  // has the central difference 4.5, cut to 1.5 times the first span's secant 1.
  auto inner = Make(axis.get(), {0, 1, 9}, {0, 1, 2});
  ASSERT_NE(inner, nullptr);
  // The central difference is (9 - 0) / (2 - 0) = 4.5 and the neighbouring secants are 1 and 8, so
  // the smaller one gives the limit 1.5 * 1 = 1.5.
  EXPECT_NEAR(Slope(*inner, 1), 1.5, 1e-12);
  // The end samples have one neighbouring span and take its secant: 1 / 1 = 1 at the start and (9
  // - 1) / 1 = 8 at the end.
  EXPECT_NEAR(Slope(*inner, 0), 1.0, 1e-12);
  EXPECT_NEAR(Slope(*inner, 2), 8.0, 1e-12);
}

TEST(CurvePSpaceCurve, ChainRuleScalesTheCurvesDerivative)
{
  // t = 2 s over a line of speed 5.
  auto line = RQTest::MakeLine(Vector3D(1, 1, 1), Vector3D(3, 4, 0), Interval(0, 10));
  // Both spans have the secant 2 and so has the central difference (4 - 0) / (2 - 0), which makes
  // the map exactly t = 2 s across the inner sample.
  auto curve = Make(line.get(), {0, 2, 4}, {0, 1, 2});
  ASSERT_NE(curve, nullptr);
  for (double s : {0.0, 0.5, 1.25, 2.0})
  {
    Vector3D point, derivative, expected;
    EXPECT_EQ(curve->Evaluate_Derivative(s, point, derivative), Error::No_errors);
    line->Evaluate(2 * s, expected);
    EXPECT_NEAR(point.Distance(expected), 0.0, 1e-12) << s;
    // The line's derivative (3, 4, 0) times dt/ds = 2 is (6, 8, 0), the same at each s because
    // both factors are constant.
    EXPECT_NEAR(derivative.Distance(Vector3D(6, 8, 0)), 0.0, 1e-12) << s;
  }
}

// The two lists follow different rules. The old parameters may stay constant or fall with repeats
// (5, 3, 3, 1), but a rising list with a repeat (0, 1, 1, 2) or a turn (0, 2, 1) is refused. The
// new parameters have to rise strictly, so 0, 1, 1 fails.
TEST(CurvePSpaceCurve, OldParametersRunOneWayAndNewOnesIncrease)
{
  auto axis = Axis();
  std::string const head = "CurvePSpaceCurve::Create_Reparameterization:  ";
  std::string const monotonic = head + "List of original Curve parameters must be monotonic!\n";
  std::string const increasing = head + "List of new Curve parameters must be monotonically increasing!\n";
  struct Case
  {
    std::vector<double> t, s;
    std::vector<double> const* derivatives;
    std::string message; // empty: accepted
  };
  // One entry against two samples, and below three entries against four: both lists are too short
  // by one.
  std::vector<double> const one{1.0};
  std::vector<double> const three{1.0, 1.0, 1.0};
  Case const cases[] = {
      {{0, 0, 0}, {0, 1, 2}, nullptr, ""},
      {{5, 3, 3, 1}, {0, 1, 2, 3}, nullptr, ""},
      {{10, 0}, {0, 1}, nullptr, ""}, // two samples: the direction is not tested
      {{0, 1, 1, 2}, {0, 1, 2, 3}, nullptr, monotonic},
      {{0, 2, 1}, {0, 1, 2}, nullptr, monotonic},
      {{0, 1, 2}, {0, 1, 1}, nullptr, increasing},
      {{0, 1, 2}, {0, 2, 1}, nullptr, increasing},
      {{0, 1, 2}, {0, 1}, nullptr, head + "Input parameter lists must have the same length!\n"},
      {{0}, {0}, nullptr, head + "Minimum of 2 parameters required!\n"},
      // A derivative list shorter than the samples is refused before any value is read,
      // even when the parameters are wrong too.
      {{0, 1}, {0, 1}, &one, head + "List of derivatives is shorter than the parameter lists!\n"},
      {{0, 1, 1, 2}, {0, 1, 1, 3}, &three, head + "List of derivatives is shorter than the parameter lists!\n"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.message.empty() ? "accepted" : c.message);
    // A fresh recorder for each case, in place before the call, so that messages of one case
    // cannot show up in the next.
    RQTest::RecordingErrorHandler log;
    // Starts as a non-null address, so the null check after a refusal shows that the call itself
    // cleared the pointer.
    CurvePSpaceCurve* made = reinterpret_cast<CurvePSpaceCurve*>(&log);
    Array<double> const derivatives = c.derivatives ? List(*c.derivatives) : Array<double>();
    Error const error = CurvePSpaceCurve::Create_Reparameterization(
        axis.get(), List(c.t), List(c.s), c.derivatives ? &derivatives : nullptr, &made);
    std::unique_ptr<CurvePSpaceCurve> owned(made);
    if (c.message.empty())
    {
      EXPECT_EQ(error, Error::No_errors);
      ASSERT_NE(made, nullptr);
      EXPECT_TRUE(log.Messages().empty());
      // The map runs through every sample.
      for (size_t i = 0; i < c.t.size(); ++i)
        EXPECT_NEAR(Mapped(*made, c.s[i]), c.t[i], 1e-12);
    }
    else
    {
      EXPECT_EQ(error, Error::Invalid_specification);
      EXPECT_EQ(made, nullptr);
      // The whole list is compared, so a refusal has to report exactly one error. In the last case
      // both parameter lists are wrong as well, yet the length message stands alone.
      EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.message});
    }
  }
}

// The reported deviation is the tolerance the fit worked with, not a measured error, hence the
// exact comparison. A tolerance of 0 selects the default.
TEST(CurvePSpaceCurve, BSplineFitKeepsTheToleranceAsItsDeviation)
{
  auto axis = Axis();
  // A curved map, t near s^2.
  auto curve = Make(axis.get(), {0, 1, 4}, {0, 1, 2});
  ASSERT_NE(curve, nullptr);
  // The part starts and ends between samples and contains the one at s = 1, so the fit has to
  // cross a joint of the map.
  Interval const part(0.25, 1.5);
  struct Case
  {
    Interval const* range;
    double tolerance, expected;
    Interval limits;
  };
  Case const cases[] = {{nullptr, 0.0, RQ::Tolerance::DefaultCurveFit_, Interval(0, 2)},
                        {&part, 1e-5, 1e-5, part}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.tolerance);
    RQ::BSplineCurve* made = nullptr;
    // Both outputs start at values the call must not leave behind, which shows that they are
    // written.
    bool reparameterized = true;
    double deviation = -1;
    ASSERT_EQ(curve->Create_BSpline(c.range, c.tolerance, &made, &reparameterized, &deviation),
              Error::No_errors);
    Owned<RQ::BSplineCurve> bspline(made);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(reparameterized);
    EXPECT_EQ(deviation, c.expected);
    EXPECT_EQ(bspline->bsplineData.degree[0], 3);
    Interval limits;
    bspline->Inquire_Limits(limits);
    // The fit runs over s like the curve it replaces. With a range given, its domain is that range
    // and not the whole 0 to 2.
    EXPECT_NEAR(limits.Min(), c.limits.Min(), 1e-12);
    EXPECT_NEAR(limits.Max(), c.limits.Max(), 1e-12);
    for (int i = 0; i <= 20; ++i)
    {
      double const s = c.limits.Interpolate(i / 20.0);
      Vector3D fitted, exact;
      bspline->Evaluate(s, fitted);
      curve->Evaluate(s, exact);
      // Both curves are evaluated at the same s. Since they lie on the x axis, a fit with the
      // right shape but a wrong speed would show up here as a distance along the axis. The factor
      // 1.01 leaves one percent of slack over the tolerance.
      EXPECT_LE(fitted.Distance(exact), c.expected * 1.01) << s;
    }
  }
}

TEST(CurvePSpaceCurve, ParameterSpaceCurvesAreFittedInParameterSpace)
{
  Owned<RQ::BSplineCurve> pspace(RQTest::NewCurve(1, {0, 1}, {0, 0, 2, 1}, 2, false, true, true));
  ASSERT_NE(pspace, nullptr);
  // The base is a straight 2-D segment from (0, 0) to (2, 1), and the map is t = s / 4.
  auto curve = Make(pspace.get(), {0, 1}, {0, 4});
  ASSERT_NE(curve, nullptr);
  RQ::BSplineCurve* made = nullptr;
  bool reparameterized = true;
  double deviation = -1;
  ASSERT_EQ(curve->Create_BSpline(nullptr, 1e-6, &made, &reparameterized, &deviation), Error::No_errors);
  Owned<RQ::BSplineCurve> bspline(made);
  ASSERT_NE(made, nullptr);
  // The fit carries over the base curve's parameter-space flag, and its points stay (u, v) pairs.
  EXPECT_TRUE(bspline->parameterSpace);
  Vector3D point;
  // s = 2 maps to t = 0.5, the middle of the segment: (1, 0.5).
  bspline->Evaluate(2, point);
  EXPECT_NEAR(point.X(), 1.0, 1e-6);
  EXPECT_NEAR(point.Y(), 0.5, 1e-6);
}

TEST(CurvePSpaceCurve, ApproximatedFunctionIsTheReparameterisedCurve)
{
  auto axis = Axis();
  auto curve = Make(axis.get(), {0, 1, 4}, {0, 1, 3});
  ASSERT_NE(curve, nullptr);
  RQ::BSplineApproximatedCurvePSpaceCurve const function(curve.get());
  EXPECT_EQ(function.Inquire_NumIndepVars(), 1);
  Interval limits[2];
  function.Inquire_Limits(limits);
  EXPECT_EQ(limits[0], Interval(0, 3));
  double const s = 2.0;
  // Filled with -1 so that the zeros expected for y and z prove that all three components were
  // written.
  double value[3] = {-1, -1, -1};
  EXPECT_EQ(function.Evaluate(&s, value), Error::No_errors);
  EXPECT_NEAR(value[0], Mapped(*curve, s), 1e-15);
  EXPECT_EQ(value[1], 0.0);
  EXPECT_EQ(value[2], 0.0);
  // The breaks are the map's, at the new parameters, not the line's.
  Array<double> params;
  Array<int> kinds;
  EXPECT_EQ(function.Inquire_Discontinuities(0, params, kinds), Error::No_errors);
  // The cubic pieces of the map meet at the samples, so the list holds the inner sample at s = 1
  // and both ends of the domain, with one kind for each.
  ASSERT_EQ(params.Size(), 3);
  EXPECT_EQ(params[0], 0.0);
  EXPECT_EQ(params[1], 1.0);
  EXPECT_EQ(params[2], 3.0);
  EXPECT_EQ(kinds.Size(), 3);
}

// The count is the larger control net, of the map or of the curve, scaled by the share of the
// domain that the range covers, and at least 2. A map over n samples has 3 (n - 1) + 1 control
// points: 4 for two samples and 13 for five.
TEST(CurvePSpaceCurve, InitialSamplesFollowTheLargerControlNet)
{
  auto axis = Axis();
  std::vector<double> knots, points;
  for (int i = 0; i < 20; ++i)
  {
    knots.push_back(i);
    points.insert(points.end(), {double(i), 0.0, 0.0});
  }
  // A 20-point B-spline curve (degree 1, 19 pieces) and a line.
  Owned<RQ::BSplineCurve> polyline(RQTest::NewCurve(1, knots, points, 3, false, true));
  ASSERT_NE(polyline, nullptr);
  // A parameter-space curve on a flat patch whose 2-D B-spline has 20 points too.
  RQ::BindingEntityReference<RQTest::TestPatch> patch(
      RQTest::TestPatch::Make(RQTest::Shape::Flat, RQ::IntervalVector2D(0, 20, -1, 1)).release());
  std::vector<double> uv;
  for (int i = 0; i < 20; ++i)
    uv.insert(uv.end(), {double(i), 0.0});
  // Kept as a raw pointer because the parameter-space curve made from it takes it over; a second
  // owner here would delete it twice.
  RQ::BSplineCurve* pspaceBSpline = RQTest::NewCurve(1, knots, uv, 2, false, true, true);
  ASSERT_NE(pspaceBSpline, nullptr);
  RQ::PSpaceCurve* made = nullptr;
  ASSERT_EQ(RQ::PSpaceCurve::Create(pspaceBSpline, patch.Get(), &made), Error::No_errors);
  Owned<RQ::PSpaceCurve> onPatch(made); // deletes its B-spline
  auto twoOnPSpace = Make(onPatch.get(), {0, 19}, {0, 4});        // parameter-space curve: 20
  auto twoOnLine = Make(axis.get(), {0, 1}, {0, 4});              // map: 4 control points
  auto fiveOnLine = Make(axis.get(), {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}); // map: 13
  auto twoOnPolyline = Make(polyline.get(), {0, 19}, {0, 4});     // curve: 20
  struct Case
  {
    char const* what;
    CurvePSpaceCurve const* curve;
    Interval range;
    int samples;
  };
  // Traced: a tenth of 4 is 0.4 and is raised to 2; a quarter of 13 is 3.25 and gives 3; half of
  // the polyline's 20 is 10, where the map's own 4 would have given 2.
  Case const cases[] = {
      {"line, whole domain: the map's 4", twoOnLine.get(), Interval(0, 4), 4},
      {"line, half: 2", twoOnLine.get(), Interval(0, 2), 2},
      {"line, a tenth: never below 2", twoOnLine.get(), Interval(0, 0.4), 2},
      {"finer map, a quarter of 13", fiveOnLine.get(), Interval(1, 2), 3},
      {"B-spline curve, half of its 20", twoOnPolyline.get(), Interval(2, 4), 10},
      {"parameter-space curve, a quarter of its B-spline's 20", twoOnPSpace.get(), Interval(3, 4), 5},
  };
  for (Case const& c : cases)
  {
    RQ::BSplineApproximatedCurvePSpaceCurve const function(c.curve);
    // Preset to -1 so that both entries are seen to be written, the second one with 1.
    int counts[2] = {-1, -1};
    EXPECT_EQ(function.Interval_Inquire_NumSamples(&c.range, counts), Error::No_errors) << c.what;
    EXPECT_EQ(counts[0], c.samples) << c.what;
    EXPECT_EQ(counts[1], 1) << c.what;
  }
}
