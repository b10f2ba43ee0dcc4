// The reference checks of the measures at CI size, and the kept cases of the faults they
// found: polynomial roots with their multiplicities, the one-variable integrator, the
// lengths of curves, the mass properties of solids, sheets and imported solids, and the
// two-variable integrator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "MeasuresCampaign.h"
#include "rq/base/Frame.h"
#include "rq/base/Interval.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/curves/IsectProjPoint.h"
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

// The integral of scale |x - s|^p over [a, b] (kind 3 of the closed forms) at the
// tolerance, in relative or absolute mode.
struct WeakSingularity
{
  double scale, p, s, a, b, tolerance;
  bool relative;
};

// Each integral either meets its tolerance (plus 1e-13 of it for rounding) with success or
// answers 2054.
void Expect_MetOrNotConverging(std::vector<WeakSingularity> const& cases)
{
  for (WeakSingularity const& c : cases)
  {
    double result = 0.0, exact = 0.0;
    RQ::Error const code =
      MeasuresCampaign::Integrate_Closed(3, c.scale, c.p, c.s, 1.0, c.a, c.b, c.tolerance, c.relative, &result, &exact);
    double const allowed = (c.relative ? c.tolerance * std::fabs(exact) : c.tolerance) + 1e-13 * std::fabs(exact);
    if (code == RQ::Error::No_errors)
    {
      EXPECT_LE(std::fabs(result - exact), allowed) << "p " << c.p << ": " << result << " against " << exact;
    }
    else
      EXPECT_EQ(code, RQ::Error::Not_converging);
  }
}

} // namespace

TEST(MeasuresReference, PolynomialRootsAgreeWithTheKnownRoots)
{
  Expect_NoFailure(MeasuresCampaign::PolynomialRoots, 175, 20000);
}

TEST(MeasuresReference, Integration1DAgreesWithClosedForms)
{
  Expect_NoFailure(MeasuresCampaign::Integration1D, 175, 20000);
}

TEST(MeasuresReference, CurveLengthsAgreeWithDenseQuadrature)
{
  Expect_NoFailure(MeasuresCampaign::CurveLengths, 175, 3000);
}

TEST(MeasuresReference, SplineLengthsAgreeWithDenseQuadratureOfOpenCascadesCurves)
{
  Expect_NoFailure(MeasuresCampaign::SplineLengths, 175, 3000);
}

TEST(MeasuresReference, ParametersFromLengthReachTheirLengths)
{
  Expect_NoFailure(MeasuresCampaign::ParametersFromLength, 175, 3000);
}

// The two-variable integrator meets the tolerance asked or answers 2054 (see the README).
TEST(MeasuresReference, Integration2DMeetsItsToleranceOnPolygonsAndDiscs)
{
  Expect_NoFailure(MeasuresCampaign::Integration2DFamily, 175, 300);
}

// Small discs whose integrals answered success far beyond the tolerance (1.15e4, 21 and
// 25 times the allowance): every triangle's target had an absolute floor of
// DivideByZero_, which decides an integral of 1e-2 or less. Each now meets the tolerance
// or answers 2054.
TEST(MeasuresReference, KeptIntegration2DSmallIntegrals)
{
  for (std::size_t index : {0u, 1u, 10u})
  {
    varn_test::CampaignOptions options = Options(20261751, 1);
    options.first = index;
    std::ostringstream failures;
    MeasuresCampaign::Outcome const outcome = MeasuresCampaign::Integration2DFamily(options, failures);
    EXPECT_EQ(outcome.cases, 1u) << "case " << index;
    EXPECT_EQ(outcome.failures, 0u) << "case " << index << ": " << failures.str();
  }
}

// Lengths that answered success beyond their tolerance, each replayed alone from its
// campaign: a cubic B-spline's whose speed nearly vanishes (27 times the tolerance off)
// and flat ellipses' (axes 1.1e-3 and 3.8e-5: 1.1 times; 2.8e-3 and 3.4e-5: 3.4 times),
// where the speed has a rounded kink that the integrator's two rules met by chance.
TEST(MeasuresReference, KeptLengthsAcrossRoundedKinks)
{
  struct Case
  {
    char const* name;
    MeasuresCampaign::Outcome (*campaign)(varn_test::CampaignOptions const&, std::ostream&);
    std::uint64_t seed;
    std::size_t index;
  } const cases[] = {
    {"cubic B-spline", MeasuresCampaign::SplineLengths, 20261232, 54758},
    {"ellipse 1.1e-3 by 3.8e-5", MeasuresCampaign::CurveLengths, 20261232, 44311},
    {"ellipse 2.8e-3 by 3.4e-5", MeasuresCampaign::CurveLengths, 20261751, 60376},
  };
  for (Case const& c : cases)
  {
    varn_test::CampaignOptions options = Options(c.seed, 1);
    options.first = c.index;
    std::ostringstream failures;
    MeasuresCampaign::Outcome const outcome = c.campaign(options, failures);
    EXPECT_EQ(outcome.cases, 1u) << c.name;
    EXPECT_EQ(outcome.failures, 0u) << c.name << ": " << failures.str();
  }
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
    // Multiplicities up to the depth of the nested checks (5).
    {"quadruple and simple", -2.0, {0.3, 0.3, 0.3, 0.3, 0.8}},
    {"quintuple", 1.0, {0.55, 0.55, 0.55, 0.55, 0.55}},
  };
  for (Case const& c : cases)
  {
    double ratio = 0.0;
    EXPECT_EQ(MeasuresCampaign::Check_Roots(c.k, c.roots, {}, &ratio), "") << c.name;
  }
  // The search's iteration with a slope fixed over its box stopped 6.7e-4 short of a
  // simple root beside a pair of complex roots (|f| there 1.3e-5).
  double ratio = 0.0;
  EXPECT_EQ(MeasuresCampaign::Check_Roots(-22.370243246207458,
                                          {0.65266513333249843, 0.2959082633968439, 0.064692018362005679},
                                          {{0.57785374454844485, 0.379710312585265},
                                           {0.70479075337461627, 0.15399627562540613}},
                                          &ratio),
            "");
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

TEST(MeasuresReference, KeptIntegration1DWeakSingularityInAQuarter)
{
  // |x - s|^-0.0455 with s 0.2 into a range 97 wide: the quarter holding it claimed an
  // error just below its target, seven times below its error, and no parent's rule was
  // there to show the change (status 0 at 1.85 times the tolerance, --seed 20261810 case
  // 66038).
  double result = 0.0, exact = 0.0;
  RQ::Error const code = MeasuresCampaign::Integrate_Closed(
    3, 0.00010317700947211379, -0.045514098582438156, 119.09754218946053, 1.0, 118.87508751546494,
    215.64737929351963, 8.4041268029250088e-07, false, &result, &exact);
  if (code == RQ::Error::No_errors)
  {
    EXPECT_LE(std::fabs(result - exact), 8.4041268029250088e-07 + 1e-13 * std::fabs(exact))
      << result << " against " << exact;
  }
  else
    EXPECT_EQ(code, RQ::Error::Not_converging);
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

// The closest points on short cubic curves rest on the root finder: seeded cubics 0.01
// and 0.003 long and points near them, each answer against the best of a dense sampling refined by
// golden sections (7 of 4,000 were wrong when the multiple-root check merged distinct
// roots).
TEST(MeasuresReference, ClosestPointsOnShortCubicsAgreeWithDenseSampling)
{
  std::mt19937_64 random(4000);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int wrong = 0;
  for (int trial = 0; trial < 4000; trial++)
  {
    double const size = trial % 2 ? 0.01 : 0.003;
    RQ::BSplineCurve* curve = nullptr;
    ASSERT_EQ(RQ::BSplineCurve::Create_Bezier(&curve, 2, 3, 3, false, false), RQ::Error::No_errors);
    curve->bsplineData.Assign_Knot(0, 0, 0.0);
    curve->bsplineData.Assign_Knot(1, 0, 1.0);
    double points[4][3];
    for (int i = 0; i < 4; i++)
    {
      for (int k = 0; k < 3; k++)
        points[i][k] = (i / 3.0) * size * (k == 0 ? 1.0 : 0.0) + 0.4 * size * unit(random);
      curve->bsplineData.Assign_ControlPoint(i, 0, points[i]);
    }
    // Near the curve: at the scale of its own size, and much nearer.
    double const reach = trial % 4 < 2 ? size : 0.01 * size;
    RQ::Vector3D const q(0.5 * size + reach * unit(random), reach * unit(random), reach * unit(random));
    auto distance = [&](double t) {
      double b[4] = {(1 - t) * (1 - t) * (1 - t), 3 * t * (1 - t) * (1 - t), 3 * t * t * (1 - t), t * t * t};
      double p[3] = {0, 0, 0};
      for (int i = 0; i < 4; i++)
        for (int k = 0; k < 3; k++)
          p[k] += b[i] * points[i][k];
      return std::hypot(p[0] - q.X(), p[1] - q.Y(), p[2] - q.Z());
    };
    int const samples = 2000;
    int best = 0;
    for (int i = 1; i <= samples; i++)
      if (distance(static_cast<double>(i) / samples) < distance(static_cast<double>(best) / samples))
        best = i;
    double lo = std::max(0.0, (best - 1.0) / samples), hi = std::min(1.0, (best + 1.0) / samples);
    for (int step = 0; step < 100; step++)
    {
      double const a = lo + 0.381966 * (hi - lo), b = hi - 0.381966 * (hi - lo);
      (distance(a) < distance(b) ? hi : lo) = distance(a) < distance(b) ? b : a;
    }
    double const reference = std::min({distance(0.5 * (lo + hi)), distance(0.0), distance(1.0)});
    RQ::IsectProjPoint result;
    RQ::Error const code = curve->Compute_CoordMinimumDistance(q, nullptr, nullptr, &result);
    curve->Delete();
    ASSERT_EQ(code, RQ::Error::No_errors);
    double const got = result.end1.P.Distance(q);
    if (got > reference + 1e-9)
    {
      wrong++;
      ADD_FAILURE() << "trial " << trial << ": " << got << " against " << reference;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The mass properties of solids and sheets on the analytic surfaces and on B-spline and
// Bezier surfaces, at every level and for every request kind.
TEST(MeasuresReference, MassPropertiesAgreeWithClosedFormsAndDenseQuadrature)
{
  Expect_NoFailure(MeasuresCampaign::MassPropertiesFamily, 175, 800);
}

// Imported boxes, spheres and tori (every face the import's exact B-spline form of its
// surface) at every level and for every request kind, against their closed forms.
TEST(MeasuresReference, ImportedSolidsAgreeWithTheirClosedForms)
{
  Expect_NoFailure(MeasuresCampaign::ImportedMassFamily, 175, 300);
}

// Kept cases of the imported solids: spheres whose area and volume at an absolute
// tolerance stopped at about 1.4e-12 relative whatever the tolerance (up to 6 times beyond
// the allowance with status 0), met since the face's triangles are shaped for the relative
// tolerance the absolute one amounts to and each coedge is integrated in pieces; a torus
// 3000 from the origin whose seam's small circle was read 2.4e-14 longer than one period
// and lost the import, kept since the recognition of the seam takes such an excess as one
// period.
TEST(MeasuresReference, KeptImportedMass)
{
  struct Case
  {
    std::uint64_t seed;
    std::size_t index;
  } const cases[] = {{20261751, 4315}, {20261751, 4582}, {20261930, 27344}};
  for (Case const& c : cases)
  {
    std::size_t const index = c.index;
    varn_test::CampaignOptions options = Options(c.seed, 1);
    options.first = index;
    std::ostringstream failures;
    MeasuresCampaign::Outcome const outcome = MeasuresCampaign::ImportedMassFamily(options, failures);
    EXPECT_EQ(outcome.cases, 1u) << "case " << index;
    EXPECT_EQ(outcome.failures, 0u) << "case " << index << ": " << failures.str();
    EXPECT_EQ(outcome.refused, 0u) << "case " << index;
  }
}

// Kept cases of the mass properties, replayed alone from the campaign (its draws per case
// stay as they are): each answers success within the allowance.
TEST(MeasuresReference, KeptMassProperties)
{
  struct Case
  {
    char const* name;
    std::uint64_t seed;
    std::size_t index;
  } const cases[] = {
    // B-spline sheets (knots inside both directions) answered success with the area
    // beyond the tolerance asked: pieces across the knot lines, where the integrand has a
    // kink, and their parts agreed by chance (1.9 times at 7.8e-9, a face 29.6 times at
    // 6.3e-12, 13.1 times at 2.2e-8).
    {"bspline sheet at 7.8e-9", 3, 158},
    {"bspline face at 6.3e-12", 3, 1351},
    {"bspline face at 2.2e-8", 4, 15},
    // A sheet in volume mode about a point 16 sizes away: its area was refined to the
    // volume's bound (the area's times the reach / 3) and missed its tolerance.
    {"area in volume mode about a distant point", 5, 94},
    // Sheets in volume mode at an absolute tolerance, 2.2 to 18 times the allowance off:
    // the area was met to the tolerance times 3 / reach, not to the tolerance, and a
    // quadrature triangle over a whole coedge could agree with its four parts by chance
    // (each coedge is now integrated in four pieces).
    {"area in volume mode at an absolute tolerance", 20261231, 41062},
    {"area in volume mode at an absolute tolerance", 20261231, 41191},
    {"area in volume mode at an absolute tolerance", 20261231, 41247},
    {"area in volume mode at an absolute tolerance", 20261751, 38926},
    {"area in volume mode at an absolute tolerance", 20261751, 41007},
    // B-spline sheets at tight relative tolerances (1.2e-12 and 1.3e-10), 2 and 1.02 times
    // the allowance: mended with the coedges integrated in pieces.
    {"a B-spline sheet's area at a tight relative tolerance", 20261751, 16191},
    {"a B-spline face's area at a tight relative tolerance", 20261751, 68014},
    // B-spline sheets and faces at tolerances of 5e-9 and below that each coedge cut in
    // eight pieces made miss (1.2 to 3.2 times the allowance): four pieces hold them.
    {"a B-spline face's area at an absolute tolerance", 20261751, 7350},
    {"a B-spline face's area at a tight relative tolerance", 20261751, 12094},
    {"a B-spline model's area at a relative tolerance", 20261751, 35854},
    {"a B-spline model's area at a tight relative tolerance", 20261751, 44687},
    {"a B-spline model's mass properties at a tight relative tolerance", 20261751, 61519},
    // B-spline sheets' areas at tight relative tolerances (2.4e-12: 3 times the
    // allowance; a bilinear-by-quadratic sheet in volume mode at 1.5e-12: 16 times) with
    // status 0: a straight triangle across a knot line and its four quarters agreed
    // while one quarter was 2.6e-7 off (the quarters' errors cancelled). A triangle
    // across a knot line is now taken only once its quarters agree with their own.
    {"a B-spline sheet's area at a tight relative tolerance", 20261751, 93831},
    {"a B-spline sheet's area in volume mode at a tight relative tolerance", 20261231, 71391},
    // Horn tori (the tube touching the axis at the centre), whole, answered 2089 with no
    // model: the tube circle's extreme distance to the axis was found 2.4e-6 degrees
    // inside its end, 1.2e-6 from it (over the same-point tolerance), so the circle was
    // taken to cross the axis, the surface's B-spline form was refused with it, and the
    // finish, which could not sign the shell, deleted the model.
    {"a solid horn torus", 20261933, 1673},
    {"a small solid horn torus far from the origin", 20261931, 793},
    {"the closed sheet of a horn torus", 20261933, 3997},
    // A bilinear-by-quadratic sheet 0.3 across, 1,280 from the origin, in volume mode at an
    // absolute tolerance of 1.2e-14: its area came within 2.5e-14 (3.4e-13 of it), the
    // rounding of its coordinates there, which the check allowed at a relative tolerance
    // and not at an absolute one.
    {"a far sheet's area in volume mode at a tiny absolute tolerance", 20270119, 20247},
  };
  for (Case const& c : cases)
  {
    varn_test::CampaignOptions options = Options(c.seed, 1);
    options.first = c.index;
    std::ostringstream failures;
    MeasuresCampaign::Outcome const outcome = MeasuresCampaign::MassPropertiesFamily(options, failures);
    EXPECT_EQ(outcome.cases, 1u) << c.name;
    EXPECT_EQ(outcome.failures, 0u) << c.name << ": " << failures.str();
    EXPECT_EQ(outcome.refused, 0u) << c.name;
  }
}

// |x - s|^p with non-integer p: the two rules of a piece across the singularity or the
// weak kink agreed by chance and the call answered success beyond the tolerance (2.2 and 5
// times it). Each now meets the tolerance or answers 2054.
TEST(MeasuresReference, KeptIntegration1DWeakSingularities)
{
  std::vector<WeakSingularity> const cases = {
    {-8.0395001671325996, -0.27192702510950872, -0.28063832868801197, -0.31489871782332157, 0.22118902100470683,
     3.8322616606107561e-07, true},
    {-9149.2642294086145, 0.92583306104877872, -1.7297122946395476e-05, -0.00011851849993685993,
     5.5514569489007205e-05, 2.8162337920554732e-14, false},
  };
  Expect_MetOrNotConverging(cases);
}

// Integrals that answered success beyond the tolerance asked: kinks and singularities
// |x - s|^p whose rules agreed by chance on a piece across s (up to 143 times the
// allowance), singular pieces at the deepest level whose rules missed the peak (1.8
// times), and tiny integrals of one sign in relative mode, met only to the tolerance times
// DivideByZero_ absolute (69 to 527 times). Each now meets the tolerance or answers 2054.
TEST(MeasuresReference, KeptIntegration1DKinksSingularitiesAndTinyIntegrals)
{
  struct Case
  {
    char const* name;
    int kind;
    double scale, p, s, a, b, tolerance;
    bool relative;
  } const cases[] = {
    {"kink p 0.195", 3, -41288.311684259439, 0.19516983078521466, 0.27250079524817283, 0.19222966399978206,
     0.57584394026557384, 7.3169423419432309e-06, true},
    {"singularity p -0.23 near a node", 3, 0.019990444135055262, -0.23467678535979863, 14.089288489106337,
     7.6905388175748204, 17.908863870659175, 0.00086955769723543288, true},
    {"singularity p -0.37", 3, -17.196818353377306, -0.36583512852545463, 0.00077479284123447211,
     0.00053515710302441915, 0.0011531945889098894, 0.00018020390868718567, true},
    {"singularity p -0.74 at the deepest level", 3, 6.5605334595543742e-06, -0.73922314048672255,
     -0.99065864829612083, -1.8276845166471452, -0.70538462208818942, 2.7547557224461313e-08, false},
    {"singularity p -0.16 at 7.5e-11", 3, -0.0058275977839564478, -0.16005823839891842, 0.19770244015992555,
     0.10855464356201776, 0.2003852448483362, 7.4744001309565489e-11, true},
    {"singularity p -0.10 at 1.4e-11", 3, -2.2031688339788868e-05, -0.099672154792806222, 14.971190044639485,
     8.218777892664404, 26.704561184372686, 1.4203512882623041e-11, true},
    {"tiny integral of x^0.74", 0, -3.2102336183357194e-06, 0.73926003368149407, 0.0, 0.0,
     0.00010877965447005212, 3.8778645016099997e-10, true},
    {"tiny integral of |x - s|^1.27", 3, 3.3967966686338902e-06, 1.2711127056661362, 0.00032029272220575501,
     0.00028708271601441001, 0.00047450692092650761, 9.2909225959606244e-08, true},
  };
  for (Case const& c : cases)
  {
    double result = 0.0, exact = 0.0;
    RQ::Error const code = MeasuresCampaign::Integrate_Closed(c.kind, c.scale, c.p, c.s, 1.0, c.a, c.b, c.tolerance,
                                                              c.relative, &result, &exact);
    double const allowed = (c.relative ? c.tolerance * std::fabs(exact) : c.tolerance) + 1e-13 * std::fabs(exact);
    if (code == RQ::Error::No_errors)
    {
      EXPECT_LE(std::fabs(result - exact), allowed) << c.name << ": " << result << " against " << exact;
    }
    else
      EXPECT_EQ(code, RQ::Error::Not_converging) << c.name;
  }
  // A tiny integral of a smooth integrand in relative mode is met to its own tolerance with
  // success: e^x over [0, 1e-4] scaled by 1e-9 (about 1e-13) at 1e-10.
  double result = 0.0, exact = 0.0;
  EXPECT_EQ(MeasuresCampaign::Integrate_Closed(1, 1e-9, 0.0, 0.0, 1.0, 0.0, 1e-4, 1e-10, true, &result, &exact),
            RQ::Error::No_errors);
  EXPECT_NEAR(result, exact, 1e-10 * exact);
}

// Weak singularities |x - s|^p (|p| below 0.05) beside the middle of the range's second
// half, a twenty-fourth of a quarter from it: the quarter's two rules missed it alike, the
// tail of its coefficients was damped by their ratio and the half's rule erred as much as
// the quarter's (status 0 at 1.49, 1.49, 1.34 and 1.33 times the tolerance; drawn as the
// family draws kind 3 but p uniform in [-0.05, 0.05], --seed 20261810 case 126576,
// 20261815 132802, 20261814 373680, 20261813 124292). Each now meets the tolerance or
// answers 2054.
TEST(MeasuresReference, KeptIntegration1DWeakSingularitiesMissedAlikeByAQuarterAndItsHalf)
{
  std::vector<WeakSingularity> const cases = {
    {-0.027574070188308101, 0.042081437838657726, 10.165587692321727, 1.727520220758058, 12.825268611677322,
     0.00016238656213115848, true},
    {-124.80871560759685, 0.03773808269127181, 0.038227062485351279, 0.026680721680626948, 0.042290810603873609,
     0.00014846765036317222, true},
    {34790.165005991381, 0.048778312805124541, 302.29344171314608, 186.62154282937868, 338.76142304735396,
     1264.2220638002052, false},
    {-0.00042357624631858575, 0.011135621849993158, 0.032152972061750239, 0.023132783753557651,
     0.034996273535695538, 5.6289336300182678e-05, true},
  };
  Expect_MetOrNotConverging(cases);
}

// |x - s|^-0.08 whose deepest pieces put a node exactly on s: the integrand was infinite
// there, the sum, its error and its target with it, and the call answered success with an
// infinite result (--seed 20261811 case 8368). It answers 2054 now.
TEST(MeasuresReference, KeptIntegration1DSingularityMetExactlyByANode)
{
  double result = 0.0, exact = 0.0;
  RQ::Error const code = MeasuresCampaign::Integrate_Closed(
    3, -108.34769368626188, -0.079996889433920693, 0.0098879760437338374, 1.0, 0.0074459571153918189,
    0.014014235138751944, 1.3134797224600753e-10, true, &result, &exact);
  if (code == RQ::Error::No_errors)
  {
    EXPECT_LE(std::fabs(result - exact), 1.3134797224600753e-10 * std::fabs(exact) + 1e-13 * std::fabs(exact))
      << result << " against " << exact;
  }
  else
    EXPECT_EQ(code, RQ::Error::Not_converging);
}
