// The reference checks of the measures at CI size, and the kept cases of the faults they
// found: polynomial roots with their multiplicities, the one-variable integrator and the
// lengths of curves.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "MeasuresCampaign.h"
#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/Ellipse.h"

namespace
{

varn_test::CampaignOptions Options(std::uint64_t seed, std::size_t count)
{
  varn_test::CampaignOptions options;
  options.seed = seed;
  options.count = count;
  return options;
}

void Expect_NoFailure(MeasuresCampaign::Outcome (*campaign)(varn_test::CampaignOptions const&, std::ostream&),
                      std::uint64_t seed, std::size_t count)
{
  std::ostringstream failures;
  MeasuresCampaign::Outcome const outcome = campaign(Options(seed, count), failures);
  EXPECT_GT(outcome.cases, count / 2);
  EXPECT_EQ(outcome.failures, 0u) << failures.str();
}

} // namespace

TEST(MeasuresReference, PolynomialRootsAgreeWithTheKnownRoots)
{
  Expect_NoFailure(MeasuresCampaign::PolynomialRoots, 175, 20000);
}

TEST(MeasuresReference, CurveLengthsAgreeWithDenseQuadrature)
{
  Expect_NoFailure(MeasuresCampaign::CurveLengths, 175, 3000);
}

// Kept cases of faults the checks found, each with the closed form it misses.
TEST(MeasuresReference, KeptPolynomialRoots)
{
  struct Case
  {
    char const* name;
    double k;
    std::vector<double> roots;
  } const cases[] = {
    // A triple root's cluster took in the simple root: one root 0.7 of multiplicity 4.
    {"triple and simple", 1.0, {0.2, 0.7, 0.7, 0.7}},
    // A tiny leading coefficient: one double root at 0.5 (the function tolerance was
    // absolute).
    {"tiny quadratic 1e-5", 1e-5, {0.2, 0.8}},
    {"tiny quadratic 1e-8", -1e-8, {0.2, 0.8}},
    {"tiny quartic 1e-12", 4.2189544379788451e-12, {0.49616143114484124, 0.42425736983219503, 0.15052046464354488}},
    // Copies of the double root filled the degree's room before the simple root came.
    {"huge double and simple", 29986.301749673508, {0.62552673898088851, 0.8096783203549448, 0.62552673898088851}},
    {"double, triple and simple", 0.35545479119928453, {0.15040039866760871, 0.6, 0.6, 0.85, 0.85, 0.85}},
  };
  for (Case const& c : cases)
  {
    double ratio = 0.0;
    EXPECT_EQ(MeasuresCampaign::Check_Roots(c.k, c.roots, {}, &ratio), "") << c.name;
  }
}

TEST(MeasuresReference, KeptIntegration1DSingularitiesAnswer2054)
{
  struct Case
  {
    char const* name;
    int kind;
    double p, s, a, b, tolerance;
    bool relative;
  } const cases[] = {
    // Relative mode reported success far from the tolerance at an end singularity.
    {"1/sqrt(x)", 0, -0.5, 0.0, 0.0, 1.0, 1e-10, true},
    {"x^-0.9", 0, -0.9, 0.0, 0.0, 1.0, 1e-8, true},
    {"|x - 0.3|^-0.5", 3, -0.5, 0.3, 0.0, 1.0, 1e-12, true},
  };
  for (Case const& c : cases)
  {
    double result = 0.0, exact = 0.0;
    RQ::Error const code =
      MeasuresCampaign::Integrate_Closed(c.kind, 1.0, c.p, c.s, 1.0, c.a, c.b, c.tolerance, c.relative, &result, &exact);
    double const allowed = c.relative ? c.tolerance * std::fabs(exact) : c.tolerance;
    if (std::fabs(result - exact) > allowed)
      EXPECT_EQ(code, RQ::Error::Not_converging) << c.name << ": " << result << " against " << exact;
    else
      EXPECT_EQ(code, RQ::Error::No_errors) << c.name;
  }
  // A smooth integrand still meets a tight tolerance with success.
  double result = 0.0, exact = 0.0;
  EXPECT_EQ(MeasuresCampaign::Integrate_Closed(1, 3.0, 0.0, 0.0, 2.5, -1.0, 2.0, 1e-13, true, &result, &exact),
            RQ::Error::No_errors);
  EXPECT_NEAR(result, exact, 1e-12 * exact);
}

TEST(MeasuresReference, KeptEllipseLengthsBeyondTheLimits)
{
  RQ::BSplineServices::Install();
  struct Case
  {
    double major, minor, low, high;
  } const cases[] = {
    {2.0, 1.0, 300.0, 400.0},   // past the end of [0, 360]: was measured on the wrong arc
    {2.0, 1.0, -60.0, 40.0},    // the same arc, a period earlier
    {1.5, 0.25, 10.0, 800.0},   // over two periods and more
    {1.0, 1.0, 0.0, 720.0},     // two whole turns of a circle
  };
  for (Case const& c : cases)
  {
    RQ::Ellipse* ellipse = nullptr;
    ASSERT_EQ(RQ::Ellipse::Create(RQ::Frame(), c.major, c.minor, &ellipse), RQ::Error::No_errors);
    double length = 0.0;
    RQ::Interval const range(c.low, c.high);
    RQ::Error const code = ellipse->Compute_Length(&range, 1e-10, &length);
    ellipse->Delete();
    EXPECT_EQ(code, RQ::Error::No_errors);
    EXPECT_NEAR(length, MeasuresCampaign::Ellipse_Length(c.major, c.minor, c.low, c.high), 1e-9)
      << c.low << " " << c.high;
  }
}

TEST(MeasuresReference, KeptIntegration1DJumpsInTheEndGaps)
{
  // A step that lies between an end of an interval and its outermost node, where neither
  // rule looks, was accepted with status 0 at 1.5e-6 relative off (tolerance 1.8e-9).
  struct Case
  {
    double scale, s, a, b, tolerance;
    bool relative;
  } const cases[] = {
    {109825.62205265532, 0.90020290649631229, 0.76051691765147211, 1.3407900397311543, 1.8325391246904062e-09, true},
    {-2.3604793698808861, 21.987614668946325, 15.918797452173136, 25.635502165014628, 2.4593309142488838e-08, false},
    {-0.00019958705361925434, -0.09064371205342521, -0.10220597540929061, -0.024308569416001624,
     4.9489753891467443e-11, false},
  };
  for (Case const& c : cases)
  {
    double result = 0.0, exact = 0.0;
    RQ::Error const code =
      MeasuresCampaign::Integrate_Closed(4, c.scale, 0.0, c.s, 1.0, c.a, c.b, c.tolerance, c.relative, &result, &exact);
    double const allowed = (c.relative ? c.tolerance * std::fabs(exact) : c.tolerance) + 1e-13 * std::fabs(exact);
    if (code == RQ::Error::No_errors)
    {
      EXPECT_LE(std::fabs(result - exact), allowed) << result << " against " << exact;
    }
  }
}
