// The defaults of the approximated-function interface: sample counts in proportion to the
// sub-range (and the approximator's own minimum), central-difference derivatives with the
// singular cases, the third coordinate of a 2-coordinate function, no discontinuities.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "ApproximationTestTools.h"
#include "rq/bspline/BSplineApproximator.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQTest::LambdaFunction;
using RQTest::RecordingErrorHandler;

// The default count is 10 times the share of the limits, cut to a whole number and never below 2:
// 0.35 gives 3.5 and so 3, while 0.05 gives 0.5 and so 2. Each direction is counted by its own
// share; the ranges are chosen so that both shares agree.
TEST(BSplineApproximatedFunction, SampleCountsFollowTheShareOfTheLimits)
{
  struct Case
  {
    double share;
    int asked;    // by the interface's default
    // Stays at 10 for each share, so for this bicubic set-up the approximator raises the smaller
    // requests.
    int approved; // after the approximator's minimum and snapping
  };
  Case const cases[] = {{1.0, 10, 10}, {0.5, 5, 10}, {0.35, 3, 10}, {0.1, 2, 10}, {0.05, 2, 10}};
  LambdaFunction f(2, Interval(0.0, 4.0), Interval(-1.0, 1.0), [](double const* p, double* x) {
    x[0] = p[0];
    x[1] = p[1];
    x[2] = 0.0;
  });
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.share);
    // Only the widths matter for the share. With a share of 1 the first range is [1, 5], which
    // runs past the limits [0, 4] and still counts as the whole.
    Interval const range[2] = {Interval(1.0, 1.0 + 4.0 * c.share), Interval(0.0, 2.0 * c.share)};
    int counts[2] = {0, 0};
    ASSERT_EQ(f.Interval_Inquire_NumSamples(range, counts), Error::No_errors);
    EXPECT_EQ(counts[0], c.asked);
    EXPECT_EQ(counts[1], c.asked);

    // The approximator asks for the whole of a one-piece B-spline over the sub-range.
    int const degrees[2] = {3, 3};
    RQ::BSplineApproximator approximator(&f, degrees, f.Limits(), 1e-3, RQ::BSplineApproximator::Options());
    ASSERT_EQ(approximator.CreateInitBSpline(3, 3, false, range), Error::No_errors);
    int used[2] = {0, 0};
    ASSERT_EQ(approximator.Interval_Inquire_NumSamples(approximator.Inquire_RootInterval(), used), Error::No_errors);
    EXPECT_EQ(used[0], c.approved);
    EXPECT_EQ(used[1], c.approved);
    // Release_BSpline hands the B-spline to the test, which deletes it through its owner, the
    // surface.
    approximator.Release_BSpline()->owner->Delete();
  }
  // Half of one full turn gives 10 * 0.5 = 5 samples, and the direction that a curve lacks gets 1.
  LambdaFunction curve = RQTest::Helix(1.0);
  Interval const half(0.0, M_PI);
  int counts[2] = {0, 0};
  ASSERT_EQ(curve.Interval_Inquire_NumSamples(&half, counts), Error::No_errors);
  EXPECT_EQ(counts[0], 5);
  EXPECT_EQ(counts[1], 1);
}

// The singular cases use squares at 0, where the samples on both sides are equal and their central
// difference vanishes exactly. One singular direction does not stop the other: its derivative is
// still delivered, and when both vanish both messages are logged, u before v.
TEST(BSplineApproximatedFunction, CentralDifferencesAndTheirSingularCases)
{
  std::string const prefix = "BSplineApproximatedFunction::Evaluate_Derivatives:  Approximated ";
  struct Case
  {
    char const* name;
    short parameters;
    LambdaFunction::Body body;
    // Curves use the first entry only.
    double at[2];
    Error::Value expected;
    std::vector<std::string> logged;
    double derivU[3];
    double derivV[3];
  };
  std::vector<Case> const cases = {
    {"smooth curve", 1, [](double const* p, double* x) { x[0] = std::sin(p[0]); x[1] = 2.0 * p[0]; x[2] = 1.0; },
     {0.3, 0}, Error::No_errors, {}, {std::cos(0.3), 2, 0}, {}},
    {"curve that stops", 1, [](double const* p, double* x) { x[0] = p[0] * p[0]; x[1] = 0; x[2] = 0; }, {0, 0},
     Error::Singular_curve, {prefix + "dS is singular!\n"}, {0, 0, 0}, {}},
    {"smooth surface", 2, [](double const* p, double* x) { x[0] = p[0]; x[1] = p[1] * p[0]; x[2] = std::exp(p[1]); },
     {0.5, 0.25}, Error::No_errors, {}, {1, 0.25, 0}, {0, 0.5, std::exp(0.25)}},
    {"surface stopping in u", 2, [](double const* p, double* x) { x[0] = p[0] * p[0]; x[1] = p[1]; x[2] = 0; },
     {0, 0.5}, Error::Singular_surface, {prefix + "dSdU is singular!\n"}, {0, 0, 0}, {0, 1, 0}},
    {"surface stopping in v", 2, [](double const* p, double* x) { x[0] = p[0]; x[1] = p[1] * p[1]; x[2] = 0; },
     {0.5, 0}, Error::Singular_surface, {prefix + "dSdV is singular!\n"}, {1, 0, 0}, {0, 0, 0}},
    {"surface stopping in both", 2, [](double const* p, double* x) { x[0] = p[0] * p[0]; x[1] = p[1] * p[1]; x[2] = 0; },
     {0, 0}, Error::Singular_surface, {prefix + "dSdU is singular!\n", prefix + "dSdV is singular!\n"}, {0, 0, 0},
     {0, 0, 0}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The limits reach to both sides of each tested point, 0 included, so there is room for a step
    // either way.
    LambdaFunction f(c.parameters, Interval(-1.0, 1.0), Interval(-1.0, 1.0), c.body);
    RecordingErrorHandler log;
    double value[4] = {9, 9, 9, 9};
    double du[4] = {9, 9, 9, 9};
    double dv[4] = {9, 9, 9, 9};
    // A curve passes null for the v derivative; the 9s in dv then have to remain, which the loop
    // below checks.
    EXPECT_EQ(f.Evaluate_Derivatives(c.at, value, du, c.parameters == 2 ? dv : nullptr), c.expected);
    EXPECT_EQ(log.Texts("error"), c.logged);
    for (int k = 0; k < 3; ++k)
    {
      // The tolerance leaves room for the error of a difference quotient, which is not exact for
      // the sine and the exponential.
      EXPECT_NEAR(du[k], c.derivU[k], 1e-7) << k;
      EXPECT_NEAR(dv[k], c.parameters == 2 ? c.derivV[k] : 9.0, 1e-7) << k;
    }
  }
}

TEST(BSplineApproximatedFunction, TwoCoordinatesLeaveTheThirdAtZero)
{
  // The function writes u and v only; the caller's buffers hold other values before.
  LambdaFunction f(1, Interval(0.0, 1.0), Interval(0.0, 0.0), [](double const* p, double* x) {
    x[0] = p[0];
    x[1] = 3.0 * p[0];
  });
  double const at = 0.5;
  double value[4] = {0, 0, 0, 0};
  // The 7s must be replaced, the third one by an exact 0: the body never writes x[2], so whatever
  // the sample buffers hold there must cancel or be cleared.
  double du[4] = {7, 7, 7, 7};
  ASSERT_EQ(f.Evaluate_Derivatives(&at, value, du, nullptr), Error::No_errors);
  // The body is linear, so central differences have rounding error only and the tolerance can be
  // tighter than in the test above.
  EXPECT_NEAR(du[0], 1.0, 1e-9);
  EXPECT_NEAR(du[1], 3.0, 1e-9);
  EXPECT_EQ(du[2], 0.0);
}

TEST(BSplineApproximatedFunction, ReportsNoDiscontinuitiesByDefault)
{
  // LambdaFunction overrides the discontinuity query, so the default has to be tested on a type
  // that leaves it alone.
  struct Plain : RQ::BSplineApproximatedFunction
  {
    Plain() : RQ::BSplineApproximatedFunction(1) {}
    RQ::Error Evaluate(double const*, double* value) const override
    {
      value[0] = 1.0;
      return RQ::Error::No_errors;
    }
    void Inquire_Limits(Interval* limits) const override { limits[0] = Interval(0.0, 1.0); }
  } const plain;
  RQ::Array<double> params;
  RQ::Array<int> kinds;
  // Filled beforehand to show that the default empties both arrays, unlike the curve function by
  // arc length, which leaves them as they are.
  params.Append(0.5);
  kinds.Append(0);
  EXPECT_EQ(plain.Inquire_Discontinuities(0, params, kinds), Error::No_errors);
  EXPECT_TRUE(params.IsEmpty());
  EXPECT_TRUE(kinds.IsEmpty());
}

} // namespace
