// BSplineApproximatedCurve: the curve function handed to the B-spline approximator (its
// domain, values and derivatives in the curve's parameter and by arc length, the mapping
// codes it accepts, the parameter-space values, the initial sample counts and the
// discontinuities), and Curve::Create_BSplineApproximation checked against the curve.
#include "rq/bspline/BSplineApproximatedCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "BSplineCurveTestTools.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq_lite/curves/TestCurves.h"

namespace
{

using RQ::BSplineApproximatedCurve;
using RQ::BSplineCurve;
using RQ::Error;
using RQ::Interval;
using RQ::Vector3D;
using RQTest::ArcShape;
using RQTest::Owned;
using RQTest::TestArcCurve;

// Shape members other than the limits and the radius keep the defaults of ArcShape.
Owned<TestArcCurve> Arc(Interval limits, double radius = 1.0)
{
  ArcShape shape;
  shape.limits = limits;
  shape.radius = radius;
  return TestArcCurve::Make(shape);
}

// A clamped cubic of four polynomial pieces on [0, 4] (knots 0 to 4).
Owned<BSplineCurve> FourPieceCubic()
{
  // Seven poles of three coordinates with degree 3 need 7 + 3 + 1 = 11 knots, so the knot and pole
  // lists must change together. The inner knots 1, 2 and 3 are simple; they separate the four
  // pieces that the sample counts and the discontinuity test rely on.
  return Owned<BSplineCurve>(RQTest::NewCurve(3, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4},
                                              {0, 0, 0, 1, 1, 0, 2, 0, 1, 3, 1, 0, 4, 0, 1, 5, 1, 0, 6, 0, 0},
                                              3, false, false));
}

// With the default tolerance of 0 the ends must match exactly. Pass a tolerance where the limits
// come from a computed length.
void ExpectInterval(Interval const& got, double lo, double hi, double tolerance = 0.0)
{
  EXPECT_NEAR(got.Min(), lo, tolerance);
  EXPECT_NEAR(got.Max(), hi, tolerance);
}

// The interval starts out invalid, so a function that fails to write its limits cannot pass for
// one with a proper domain.
Interval Domain(BSplineApproximatedCurve const& f)
{
  Interval domain = Interval::Invalid();
  f.Inquire_Limits(&domain);
  return domain;
}

// In the curve's own parameter the count is m(k - 1) + 1 for an interval that meets m stretches,
// because neighbouring stretches share the sample at their common knot. For the cubic, [0.5, 1.5]
// meets two pieces and gives 2 * 3 + 1 = 7, and [0, 4] gives 4 * 3 + 1 = 13. How much of a stretch
// is covered does not matter: [1.25, 1.75] still gets the full 4.
TEST(BSplineApproximatedCurve, InitialSampleCountsFollowTheCurvesStretches)
{
  auto arc = Arc(Interval(0.0, 6.0));
  auto cubic = FourPieceCubic();
  struct Case
  {
    char const* name;
    RQ::Curve const* curve;
    bool arcLength;
    Interval interval; // in the function's domain
    // By arc length D is the number of reported discontinuities, ends included. The arc has D = 2,
    // so its whole domain gets 1 * 2 + 1 = 3; a tenth of it would get 0.3, and the expected 2
    // shows the lower bound. The cubic has D = 5 and gets 4 * 3 + 1 = 13.
    int samples;
  };
  // The arc reports only its ends: one stretch, k = 3; the cubic has k = 4 and five knots.
  // By arc length: ((D - 1)(k - 1) + 1) times the interval's share of the domain.
  std::vector<Case> const cases = {
    {"plain curve, part", arc.get(), false, Interval(1.0, 2.0), 3},
    {"plain curve, whole", arc.get(), false, Interval(0.0, 6.0), 3},
    {"cubic inside one piece", cubic.get(), false, Interval(1.25, 1.75), 4},
    {"cubic over two pieces", cubic.get(), false, Interval(0.5, 1.5), 7},
    {"cubic over all four pieces", cubic.get(), false, Interval(0.0, 4.0), 13},
    {"arc length, a tenth", arc.get(), true, Interval(0.0, 0.6), 2},
    {"arc length, the whole", arc.get(), true, Interval(0.0, 6.0), 3},
    {"cubic by arc length, the whole", cubic.get(), true, Interval::Invalid(), 13},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    BSplineApproximatedCurve const f(c.curve, nullptr, 1e-6, c.arcLength, nullptr);
    // An invalid interval in the table stands for the whole domain. The cubic's length is not
    // known as a literal, so it is asked of the function here.
    Interval const interval = c.interval.Min() <= c.interval.Max() ? c.interval : Domain(f);
    // Both counts start at -1, so the test sees that the second one is written too: a function of
    // one parameter has to report 1 for the missing direction.
    int counts[2] = {-1, -1};
    EXPECT_EQ(f.Interval_Inquire_NumSamples(&interval, counts), Error::No_errors);
    EXPECT_EQ(counts[0], c.samples);
    EXPECT_EQ(counts[1], 1);
  }
  // The k of the counts above, read directly: 3 for the arc and 4 for the cubic.
  EXPECT_EQ(BSplineApproximatedCurve(arc.get(), nullptr, 1e-6, false, nullptr).Inquire_SamplesPerStretch(), 3);
  EXPECT_EQ(BSplineApproximatedCurve(cubic.get(), nullptr, 1e-6, false, nullptr).Inquire_SamplesPerStretch(), 4);
}

TEST(BSplineApproximatedCurve, InItsOwnParameterTheDomainIsTheRange)
{
  auto arc = Arc(Interval(0.0, 6.0), 2.0);
  // Starts as a failure code, so No_errors below proves that the constructor reports its success
  // through the pointer.
  Error error = Error::Invalid_entity;
  Interval const range(2.0, 5.0);
  BSplineApproximatedCurve const f(arc.get(), &range, 1e-6, false, &error);
  EXPECT_EQ(error, Error::No_errors);
  ExpectInterval(Domain(f), 2.0, 5.0);
  EXPECT_EQ(f.Inquire_NumIndepVars(), 1);
  EXPECT_FALSE(f.Inquire_ParameterSpace());
  // All three coordinates of the point at the same parameter.
  double const t = 3.0;
  double value[3] = {-9.0, -9.0, -9.0};
  ASSERT_EQ(f.Evaluate(&t, value), Error::No_errors);
  Vector3D expected;
  arc->Evaluate(3.0, expected);
  // Compared without a tolerance: in its own parameter the function has to hand on the curve's
  // point at the very same parameter.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(value[k], expected[k]) << k;
  // Without a range: the curve's limits.
  ExpectInterval(Domain(BSplineApproximatedCurve(arc.get(), nullptr, 1e-6, false, nullptr)), 0.0, 6.0);
  // The derivative is the curve's (speed 2 on the circle of radius 2).
  double first[3] = {0, 0, 0}, second[3] = {-9.0, -9.0, -9.0};
  ASSERT_EQ(f.Evaluate_Derivatives(&t, value, first, second), Error::No_errors);
  EXPECT_NEAR(std::sqrt(first[0] * first[0] + first[1] * first[1] + first[2] * first[2]), 2.0, 1e-12);
  // The buffer for the second derivative was passed in but must come back unwritten, although the
  // call reports No_errors. A caller cannot take second derivatives from this function.
  EXPECT_EQ(second[0], -9.0);
}

TEST(BSplineApproximatedCurve, ByArcLengthTheDomainIsTheLengthOfTheRange)
{
  auto arc = Arc(Interval(0.0, 6.0), 2.0);
  Interval const range(2.0, 5.0);
  BSplineApproximatedCurve const f(arc.get(), &range, 1e-6, true, nullptr);
  ExpectInterval(Domain(f), 0.0, 6.0, 1e-9); // radius 2 times 3 radians
  struct Case
  {
    // On a circle of radius 2 that starts at t = 2, length s lies at t = 2 + s / 2: length 3 gives
    // 3.5 and length 6 gives 5. Lengths -1 and 7.5 fall outside [0, 6] and are expected at the
    // ends 2 and 5.
    double length;
    double parameter;
  };
  // Lengths outside the curve map to its ends (the mapping's 2051 is accepted).
  std::vector<Case> const cases = {{0.0, 2.0}, {3.0, 3.5}, {6.0, 5.0}, {-1.0, 2.0}, {7.5, 5.0}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.length);
    // Made anew for each case, so the warning count below belongs to a single evaluation.
    RQTest::RecordingErrorHandler handler;
    double value[3] = {-9.0, -9.0, -9.0};
    ASSERT_EQ(f.Evaluate(&c.length, value), Error::No_errors);
    Vector3D expected;
    arc->Evaluate(c.parameter, expected);
    EXPECT_LE(Vector3D(value[0], value[1], value[2]).Distance(expected), 1e-6);
    bool const outside = c.length < 0.0 || c.length > 6.0;
    // A length outside the domain is still evaluated with No_errors, but it leaves exactly one
    // warning; a length inside or on an end leaves none.
    EXPECT_EQ(handler.Texts("warning").size(), outside ? 1u : 0u);
  }
  // The derivative with respect to arc length has unit length.
  double const s = 1.0;
  double value[3], first[3] = {0, 0, 0};
  ASSERT_EQ(f.Evaluate_Derivatives(&s, value, first, nullptr), Error::No_errors);
  // The speed in the curve's parameter is 2 here, so a derivative handed on without normalising
  // would give 2 instead of 1.
  EXPECT_NEAR(std::sqrt(first[0] * first[0] + first[1] * first[1] + first[2] * first[2]), 1.0, 1e-12);
}

// An arc whose length mapping answers a chosen code and parameter.
class MappedArc : public TestArcCurve
{
public:
  // With a stall the arc stands still (zero derivative) before t = stall.
  static Owned<MappedArc> Make(Error code, double parameter, double stall = -1e300)
  {
    // The default stall of -1e300 lies far below the limits [0, 3], so the arc moves everywhere
    // unless a test sets a stall.
    ArcShape shape;
    shape.limits = Interval(0.0, 3.0);
    shape.stall = stall;
    return Owned<MappedArc>(new MappedArc(shape, code, parameter));
  }
  // Ignores the range, the tolerance and the length. The parameter is written even when the code
  // is a failure, so a caller that used it regardless of the code would be noticed.
  Error Compute_ParameterFromLength(Interval const*, double, double, double* parameter) const override
  {
    *parameter = parameter_;
    return code_;
  }

private:
  MappedArc(ArcShape const& shape, Error code, double parameter)
    : TestArcCurve(shape), code_(code), parameter_(parameter)
  {
  }
  Error code_;
  double parameter_;
};

// Out-of-range and inaccurate-length answers count as usable: the function evaluates at the
// parameter it was given and reports No_errors. The other two failures are returned unchanged,
// before anything is written to the caller's buffers.
TEST(BSplineApproximatedCurve, MappingCodesAcceptedOrReturnedWithTheOutputUntouched)
{
  struct Case
  {
    Error mapping;
    Error result;
    bool written;
  };
  std::vector<Case> const cases = {
    {Error::No_errors, Error::No_errors, true},
    {Error::Parameter_outofrange, Error::No_errors, true},
    {Error::Inaccurate_length, Error::No_errors, true},
    {Error::Not_converging, Error::Not_converging, false},
    {Error::Interval_too_small, Error::Interval_too_small, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(static_cast<int>(c.mapping.ToValue()));
    auto arc = MappedArc::Make(c.mapping, 1.5);
    BSplineApproximatedCurve const f(arc.get(), nullptr, 1e-6, true, nullptr);
    // The length itself has no influence, since the mapping answers 1.5 for each one.
    double const s = 0.25;
    double value[3] = {-9.0, -8.0, -7.0};
    EXPECT_EQ(f.Evaluate(&s, value), c.result);
    double first[3] = {-6.0, -6.0, -6.0};
    double point[3] = {-9.0, -8.0, -7.0};
    EXPECT_EQ(f.Evaluate_Derivatives(&s, point, first, nullptr), c.result);
    if (c.written)
    {
      // The point at the parameter that the mapping wrote.
      Vector3D expected;
      arc->Evaluate(1.5, expected);
      // An exact match is possible because the mapping supplies the parameter 1.5 itself, so no
      // length computation adds an error.
      EXPECT_EQ(Vector3D(value[0], value[1], value[2]).Distance(expected), 0.0);
      EXPECT_EQ(Vector3D(point[0], point[1], point[2]).Distance(expected), 0.0);
    }
    else
    {
      // The values set before the call must survive a refused mapping.
      EXPECT_EQ(value[0], -9.0);
      EXPECT_EQ(value[1], -8.0);
      EXPECT_EQ(value[2], -7.0);
      EXPECT_EQ(first[0], -6.0);
    }
  }
}

TEST(BSplineApproximatedCurve, AVanishingDerivativeIsPassedOnUnnormalised)
{
  // The arc stands still at parameter 0.5: the length derivative stays the zero vector.
  auto arc = MappedArc::Make(Error::No_errors, 0.5, 1.0);
  // The mapping answers 0.5, which lies before the stall at 1.0, so the curve's derivative there
  // is zero.
  BSplineApproximatedCurve const f(arc.get(), nullptr, 1e-6, true, nullptr);
  double const s = 0.0;
  double value[3], first[3] = {-1.0, -1.0, -1.0};
  ASSERT_EQ(f.Evaluate_Derivatives(&s, value, first, nullptr), Error::No_errors);
  // Dividing a zero vector by its length would give NaN, which fails this comparison. The buffer
  // starts at -1, so the zeros must really have been written.
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(first[k], 0.0) << k;
  // Where it moves, the derivative is normalised.
  auto moving = MappedArc::Make(Error::No_errors, 2.0, 1.0);
  // Here the mapping answers 2.0, past the stall, so the derivative has a length to divide by.
  BSplineApproximatedCurve const g(moving.get(), nullptr, 1e-6, true, nullptr);
  ASSERT_EQ(g.Evaluate_Derivatives(&s, value, first, nullptr), Error::No_errors);
  EXPECT_NEAR(std::sqrt(first[0] * first[0] + first[1] * first[1] + first[2] * first[2]), 1.0, 1e-12);
}

TEST(BSplineApproximatedCurve, AParameterSpaceCurveGivesTwoValues)
{
  // The straight 2-D line from (0, 0) to (2, 4) on [0, 1].
  Owned<BSplineCurve> line(RQTest::NewCurve(1, {0, 0, 1, 1}, {0, 0, 2, 4}, 2, false, false, true));
  ASSERT_NE(line.get(), nullptr);
  BSplineApproximatedCurve const f(line.get(), nullptr, 1e-6, false, nullptr);
  EXPECT_TRUE(f.Inquire_ParameterSpace());
  double const t = 0.25;
  // The third entry is a marker. For a parameter-space curve the function writes two coordinates,
  // so 123 must still be there after both evaluations.
  double value[3] = {-9.0, -9.0, 123.0};
  ASSERT_EQ(f.Evaluate(&t, value), Error::No_errors);
  // A quarter of the way from (0, 0) to (2, 4) is (0.5, 1); the derivative below is the constant
  // (2, 4).
  EXPECT_DOUBLE_EQ(value[0], 0.5);
  EXPECT_DOUBLE_EQ(value[1], 1.0);
  EXPECT_EQ(value[2], 123.0);
  double first[3] = {0.0, 0.0, 77.0};
  ASSERT_EQ(f.Evaluate_Derivatives(&t, value, first, nullptr), Error::No_errors);
  EXPECT_DOUBLE_EQ(first[0], 2.0);
  EXPECT_DOUBLE_EQ(first[1], 4.0);
  EXPECT_EQ(first[2], 77.0);
  EXPECT_EQ(value[2], 123.0);
}

TEST(BSplineApproximatedCurve, DiscontinuitiesOnlyInTheCurvesOwnParameter)
{
  auto cubic = FourPieceCubic();
  RQ::Array<double> params;
  RQ::Array<int> kinds;
  BSplineApproximatedCurve const own(cubic.get(), nullptr, 1e-6, false, nullptr);
  EXPECT_EQ(own.Inquire_Discontinuities(0, params, kinds), Error::No_errors);
  // The two ends are reported along with the inner knots: 0, 1, 2, 3 and 4, with one kind for
  // each.
  ASSERT_EQ(params.Size(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(params[i], i);
  EXPECT_EQ(kinds.Size(), 5);

  // Knots are values of the curve's parameter, not lengths, so by arc length none are reported.
  // The arrays are left as they came instead of being emptied; a caller has to pass in empty ones
  // to read the result as "none".
  RQ::Array<double> untouched;
  untouched.Append(42.0);
  RQ::Array<int> untouchedKinds;
  BSplineApproximatedCurve const byLength(cubic.get(), nullptr, 1e-6, true, nullptr);
  EXPECT_EQ(byLength.Inquire_Discontinuities(0, untouched, untouchedKinds), Error::No_errors);
  ASSERT_EQ(untouched.Size(), 1);
  EXPECT_EQ(untouched[0], 42.0);
  EXPECT_EQ(untouchedKinds.Size(), 0);
}

// The largest distance between the fit at s and the curve at the parameter for s, over
// 400 uniform samples of the fit's limits.
template<class ParameterOf>
double DenseDeviation(BSplineCurve const* fit, RQ::Curve const* curve, ParameterOf parameterOf)
{
  Interval limits = Interval::Invalid();
  fit->Inquire_Limits(limits);
  double worst = 0.0;
  // Both ends of the limits are included, so the fit is also checked where it starts and stops.
  for (int i = 0; i <= 400; ++i)
  {
    double const s = limits.Min() + limits.Width() * i / 400.0;
    Vector3D a, b;
    EXPECT_EQ(fit->Evaluate(s, a), Error::No_errors);
    EXPECT_EQ(curve->Evaluate(parameterOf(s), b), Error::No_errors);
    // Points are compared at matching parameters, not by closest distance. A fit with the right
    // shape but a different parametrisation therefore counts as deviating.
    worst = std::max(worst, a.Distance(b));
  }
  return worst;
}

TEST(BSplineApproximatedCurve, ApproximationOfAnAnalyticCurveStaysWithinTheTolerance)
{
  RQ::BSplineServices::Install();
  ArcShape shape;
  shape.limits = Interval(0.0, 4.0);
  shape.radius = 2.0;
  shape.lift = 0.7; // a space curve: z = lift sin(t / 2)
  auto arc = TestArcCurve::Make(shape);
  double const tolerance = 1e-4;
  struct Case
  {
    char const* name;
    bool arcLength;
    int degree;
  };
  for (Case const& c : {Case{"own parameter, cubic", false, 3}, Case{"own parameter, quintic", false, 5},
                        Case{"arc length, cubic", true, 3}})
  {
    SCOPED_TRACE(c.name);
    // A part of the arc's limits [0, 4], so a fit that ignored the range would show wrong limits
    // below.
    Interval const range(0.5, 3.5);
    BSplineCurve* fit = nullptr;
    ASSERT_EQ(arc->Create_BSplineApproximation(&range, tolerance, c.degree, c.arcLength, &fit), Error::No_errors);
    ASSERT_NE(fit, nullptr);
    // Takes over the new curve, so that each pass of the loop frees its own fit.
    Owned<BSplineCurve> owned(fit);
    EXPECT_EQ(fit->bsplineData.degree[0], c.degree);
    EXPECT_FALSE(fit->parameterSpace);
    Interval limits = Interval::Invalid();
    fit->Inquire_Limits(limits);
    if (c.arcLength)
    {
      double length = 0.0;
      ASSERT_EQ(arc->Compute_Length(&range, 1e-9, &length), Error::No_errors);
      // By arc length the fit starts at 0, not at 0.5, and ends at the length of the range. That
      // length is computed to 1e-9, well below the 1e-6 allowed here.
      ExpectInterval(limits, 0.0, length, 1e-6);
      // The fit's parameter is a length measured from the start of the range, so the same range
      // must be passed when mapping it back: s = 0 belongs to t = 0.5.
      double const deviation = DenseDeviation(fit, arc.get(), [&](double s) {
        double t = 0.0;
        arc->Compute_ParameterFromLength(&range, 1e-9, s, &t);
        return t;
      });
      EXPECT_LE(deviation, tolerance);
    }
    else
    {
      // In the curve's own parameter the fit has to keep the range's ends exactly.
      ExpectInterval(limits, 0.5, 3.5);
      EXPECT_LE(DenseDeviation(fit, arc.get(), [](double t) { return t; }), tolerance);
    }
  }
}

TEST(BSplineApproximatedCurve, ApproximationOfAParameterSpaceCurveIsAParameterSpaceCurve)
{
  RQ::BSplineServices::Install();
  // A 2-D quadratic in a surface's parameter plane.
  Owned<BSplineCurve> curve(RQTest::NewCurve(2, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 2, 2, 0}, 2, false, false, true));
  ASSERT_NE(curve.get(), nullptr);
  BSplineCurve* fit = nullptr;
  // Without a range the whole curve is fitted. A cubic can represent this quadratic exactly, so
  // the tight tolerance of 1e-6 is within reach.
  ASSERT_EQ(curve->Create_BSplineApproximation(nullptr, 1e-6, 3, false, &fit), Error::No_errors);
  ASSERT_NE(fit, nullptr);
  Owned<BSplineCurve> owned(fit);
  // The flag has to carry over from the curve to the fit, whose points are then pairs in the
  // parameter plane.
  EXPECT_TRUE(fit->parameterSpace);
  EXPECT_LE(DenseDeviation(fit, curve.get(), [](double t) { return t; }), 1e-6);
}

} // namespace
