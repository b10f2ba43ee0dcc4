// The interpolating-spline routines: chord length, slopes with every end condition
// (exact on the polynomials each condition holds for), the tridiagonal solve, doubled
// knots, evaluation at and between knots and beyond the ends, inversion and the
// intersection of two curves, with the console lines and stops they give.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "vanex/SplineToolkit.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::expect_stop;

namespace
{

using Fn = std::function<float(float)>;

struct SplineData
{
  // Knot parameters, values at the knots and slopes dx/ds at the knots, index for index;
  // evaluation needs all three.
  std::vector<float> s, x, xs;
};

// start and end are each either an end-condition code (999 or -999) or the slope to impose at that
// end. The slope array gets its full size here because SPL_SLOPES fills it in place.
SplineData spline_of(const std::vector<float>& s, const Fn& f, float start, float end)
{
  SplineData d{s, {}, std::vector<float>(s.size())};
  for (float v : s)
    d.x.push_back(f(v));
  SPL_SLOPES(d.x, d.xs, d.s, static_cast<int>(s.size()), start, end);
  return d;
}

TEST(SplineToolkit, ArcLengthRunsAlongThePolyline)
{
  // Two sides of length 5 (a 3-4-5 triangle) with a repeated point between them: the repeat adds
  // nothing, so its length stays 5 and the way back ends at 10. The -1 fill shows that the leading
  // 0 is written too.
  std::vector<float> x = {0, 3, 3, 0}, y = {0, 4, 4, 0}, s(4, -1.0f);
  arclength(x, y, s, 4);
  EXPECT_EQ(s, (std::vector<float>{0, 5, 5, 10}));
}

TEST(SplineToolkit, TwoPointsGiveTheChordSlopeWhateverTheCodes)
{
  // The last pair holds plain slopes, 7 and -3, not codes. With a single interval even these are
  // overridden by the chord slope, (12 - 4) / (3 - 1) = 4.
  const std::vector<std::pair<float, float>> codes = {{999, 999}, {-999, -999}, {999, -999}, {7.0f, -3.0f}};
  for (const auto& c : codes)
  {
    SplineData d = spline_of({1, 3}, [](float s) { return 4 * s; }, c.first, c.second);
    EXPECT_EQ(d.xs, (std::vector<float>{4, 4})) << c.first << " " << c.second;
  }
}

// Each end condition holds exactly for some polynomials; the spline reproduces them.
TEST(SplineToolkit, SlopesReproduceThePolynomialsOfTheirEndConditions)
{
  struct Case
  {
    const char* name;
    Fn f, slope;
    // 999 asks for a zero second derivative, which a straight line has but a quadratic does not;
    // -999 asks for a zero third derivative, which suits a quadratic. NaN is a marker of this
    // table and is replaced before the spline is made.
    float start, end; // codes, or NaN for the exact end slopes
  };
  // The spacing is uneven on purpose of the check: weights that held for equal intervals alone
  // would miss these slopes.
  const std::vector<float> knots = {0.0f, 0.3f, 1.1f, 1.5f, 2.6f, 3.0f};
  const std::vector<Case> cases = {
    {"linear, natural", [](float s) { return 2 * s - 1; }, [](float) { return 2.0f; }, 999, 999},
    {"quadratic, zero third derivative", [](float s) { return s * s - s; }, [](float s) { return 2 * s - 1; }, -999,
     -999},
    {"cubic, given slopes", [](float s) { return s * s * s - 2 * s; }, [](float s) { return 3 * s * s - 2; }, NAN,
     NAN},
    {"quadratic, given slope and zero third derivative", [](float s) { return 0.5f * s * s; },
     [](float s) { return s; }, NAN, -999},
  };
  for (const Case& c : cases)
  {
    // For the cubic, 3 s * s - 2 gives the imposed slopes -2 at s = 0 and 25 at s = 3.
    float start = std::isnan(c.start) ? c.slope(knots.front()) : c.start;
    float end = std::isnan(c.end) ? c.slope(knots.back()) : c.end;
    SplineData d = spline_of(knots, c.f, start, end);
    for (std::size_t i = 0; i < knots.size(); i++)
      EXPECT_NEAR(d.xs[i], c.slope(knots[i]), 2e-5f) << c.name << " knot " << i + 1;
    for (float ss : {0.1f, 0.77f, 1.3f, 2.0f, 2.95f, 3.4f})
    {
      int n = static_cast<int>(knots.size());
      EXPECT_NEAR(SPL_EVAL(ss, d.x, d.xs, d.s, n), c.f(ss), 2e-5f) << c.name << " at " << ss;
      EXPECT_NEAR(DSPL_EVAL(ss, d.x, d.xs, d.s, n), c.slope(ss), 5e-5f) << c.name << " at " << ss;
    }
  }
}

TEST(SplineToolkit, EvaluationAtKnotsIsExact)
{
  std::vector<float> s = {0.0f, 0.25f, 0.9f, 1.7f, 2.0f};
  // A sine is not reproduced between knots by a cubic spline, but at a knot the stored value and
  // slope must come back without rounding, hence the exact comparisons.
  SplineData d = spline_of(s, [](float v) { return std::sin(3 * v) + 0.1f; }, 999, 999);
  for (int i = 1; i <= 5; i++)
  {
    EXPECT_EQ(SPL_EVAL(s[static_cast<std::size_t>(i - 1)], d.x, d.xs, d.s, 5), d.x[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(DSPL_EVAL(s[static_cast<std::size_t>(i - 1)], d.x, d.xs, d.s, 5), d.xs[static_cast<std::size_t>(i - 1)]);
  }
}

TEST(SplineToolkit, IntervalSearch)
{
  std::vector<float> s = {0, 1, 2, 3, 4, 5};
  // Intervals count from 1. A parameter on an inner knot belongs to the interval that starts there
  // (1 gives 2), while the last knot and anything outside fall to the nearest end interval, 1 or
  // 5.
  const std::vector<std::pair<float, int>> cases = {{-1, 1}, {0, 1}, {0.5f, 1}, {1, 2}, {2.5f, 3},
                                                    {4.99f, 5}, {5, 5}, {9, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(SPL_INTERVAL(c.first, s, 6), c.second) << c.first;
  // The count, not the vector's size, sets the range: with two knots there is one interval,
  // whatever follows in s.
  EXPECT_EQ(SPL_INTERVAL(7, s, 2), 1);
}

TEST(SplineToolkit, TridiagonalSolve)
{
  // a is the diagonal, b the part below it, c the part above and d the right-hand side, which the
  // solution overwrites. The rows sum to 2 + 1, 1 + 2 + 1 and 1 + 2, so the solution is all ones;
  // b[0] and c[2] lie outside the matrix.
  std::vector<float> a = {2, 2, 2}, b = {0, 1, 1}, c = {1, 1, 0}, d = {3, 4, 3};
  TRIDIAG_SOLVE(a, b, c, d, 3);
  EXPECT_EQ(d, (std::vector<float>{1, 1, 1}));
  // The matrix [0 1; 1 1] has an inverse, but rows are not exchanged, so a zero in the first
  // diagonal place stops the solve.
  std::vector<float> z = {0, 1}, lower = {0, 1}, upper = {1, 0}, rhs = {1, 1};
  expect_stop([&] { TRIDIAG_SOLVE(z, lower, upper, rhs, 2); }, " TRIDIAG_SOLVE FAILED: Zero diagonal element\n",
              "TRIDIAG_SOLVE FAILED: Zero diagonal element");
  // Here the zero appears during elimination: the second diagonal becomes 1 - 1 * 1 = 0.
  std::vector<float> singular = {1, 1}, l2 = {0, 1}, u2 = {1, 0}, r2 = {1, 1};
  expect_stop([&] { TRIDIAG_SOLVE(singular, l2, u2, r2, 2); }, " TRIDIAG_SOLVE FAILED: Zero diagonal element\n",
              "TRIDIAG_SOLVE FAILED: Zero diagonal element");
}

TEST(SplineToolkit, DoubledKnotSplitsTheSpline)
{
  // x = s up to the doubled knot at 2, then slope 3.
  std::vector<float> s = {0, 1, 2, 2, 3, 4}, x = {0, 1, 2, 2, 5, 8}, xs(6);
  // The runs 0 to 2 and 2 to 4 are solved apart, so the doubled knot holds two slopes, 1 for the
  // left run and 3 for the right. One spline through all six points would have to divide by the
  // zero interval.
  SPL_DISCJOINT(x, xs, s, 6);
  const std::vector<float> slopes = {1, 1, 1, 3, 3, 3};
  for (std::size_t i = 0; i < 6; i++)
    EXPECT_NEAR(xs[i], slopes[i], 1e-6f) << i + 1;
  EXPECT_NEAR(SPL_EVAL(1.5f, x, xs, s, 6), 1.5f, 1e-6f);
  // Half a unit into the right run: 2 + 3 * 0.5 = 3.5.
  EXPECT_NEAR(SPL_EVAL(2.5f, x, xs, s, 6), 3.5f, 1e-6f);

  // A doubled knot at either end would cut off a run of one point there, and this is refused,
  // unlike the one-point run inside a tripled knot.
  std::vector<float> begin = {0, 0, 1, 2}, end = {0, 1, 2, 2}, v = {0, 1, 2, 3}, vs(4);
  expect_stop([&] { SPL_DISCJOINT(v, vs, begin, 4); },
              " SPL_DISCJOINT FAILED: Identical knot locations at spline begin\n",
              "SPL_DISCJOINT FAILED: Identical knot locations at spline begin");
  expect_stop([&] { SPL_DISCJOINT(v, vs, end, 4); }, " SPL_DISCJOINT FAILED: Identical knot locations at spline end\n",
              "SPL_DISCJOINT FAILED: Identical knot locations at spline end");
}

TEST(SplineToolkit, TripledKnotGivesARunOfOnePoint)
{
  // The runs are {0, 1}, {1} and {1, 2}, with chord slopes 1 and 2 on the outer two. The lone
  // middle point has no chord and gets slope 0, not the -1 it was filled with.
  std::vector<float> s = {0, 1, 1, 1, 2}, x = {0, 1, 1, 1, 3}, xs(5, -1.0f);
  SPL_DISCJOINT(x, xs, s, 5);
  EXPECT_EQ(xs, (std::vector<float>{1, 1, 0, 2, 2}));
}

TEST(SplineToolkit, EvaluationInAnIntervalOfZeroWidthStops)
{
  // The slopes are set by hand, so the stop comes from evaluation alone. The parameter 1 is looked
  // up between the two equal knots, where there is no width to divide by.
  std::vector<float> s = {0, 1, 1, 2}, x = {0, 1, 1, 2}, xs = {1, 1, 1, 1};
  expect_stop([&] { SPL_EVAL(1, x, xs, s, 4); }, " SPL_EVAL FAILED: Identical knot locations\n",
              "SPL_EVAL FAILED: Identical knot locations");
  expect_stop([&] { DSPL_EVAL(1, x, xs, s, 4); }, " DSPL_EVAL FAILED: Identical knot locations\n",
              "DSPL_EVAL FAILED: Identical knot locations");
}

TEST(SplineToolkit, InversionWarnsForAGuessOutsideTheRange)
{
  // s * s * s + s rises throughout, so a value has one parameter and each starting guess must lead
  // to the same answer.
  SplineData d = spline_of({0, 0.5f, 1, 1.5f, 2}, [](float s) { return s * s * s + s; }, 999, 999);
  const std::vector<std::pair<float, std::string>> cases = {
    {-5, " SPL_INV WARNING: Bad initial guess provided. Using minimum value.\n"},
    {NAN, " SPL_INV WARNING: Bad initial guess provided. Using minimum value.\n"},
    {9, " SPL_INV WARNING: Bad initial guess provided. Using maximum value.\n"},
    {1, ""},
  };
  // The target is read from the spline, not from the cubic: natural ends do not reproduce a cubic,
  // so the function's value at 1.2 would belong to a slightly different parameter.
  float target = SPL_EVAL(1.2f, d.x, d.xs, d.s, 5);
  for (const auto& c : cases)
  {
    CapturedConsole console;
    // SPL_INV takes its guess from this variable and returns the result in it, so each case starts
    // from a fresh copy.
    float si = c.first;
    SPL_INV(si, target, d.x, d.xs, d.s, 5);
    EXPECT_NEAR(si, 1.2f, 1e-4f) << c.first;
    EXPECT_EQ(console.str().substr(0, c.second.size()), c.second) << c.first;
  }
}

TEST(SplineToolkit, InversionOfAnUnreachableValueClipsAndReportsFailure)
{
  // The line ends at x = 2, so the target 5 would need s = 5: the parameter is held at the last
  // knot and left there when the iterations run out.
  SplineData d = spline_of({0, 1, 2}, [](float s) { return s; }, 999, 999);
  CapturedConsole console;
  float si = 1;
  SPL_INV(si, 5, d.x, d.xs, d.s, 3);
  EXPECT_EQ(si, 2.0f);
  std::string text = console.str();
  EXPECT_NE(text.find(" SPL_INV WARNING: Spline parameter clipped at spline end.\n"), std::string::npos);
  // The failure line must be the last output; clip warnings may come before it in whatever number.
  std::string last = " SPL_INV FAILED: Spline parameter not determined. Maximum iteration reached.\n";
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

struct Curve
{
  // Both coordinates are splines over the same knots, which is why intersect can pass the knots of
  // x for the pair.
  SplineData x, y;
};

// The parameter runs from 0 to 1 whatever the length of the line, and natural ends reproduce a
// straight line.
Curve straight(float x0, float y0, float x1, float y1)
{
  std::vector<float> s = {0, 0.5f, 1};
  return Curve{spline_of(s, [=](float t) { return x0 + t * (x1 - x0); }, 999, 999),
               spline_of(s, [=](float t) { return y0 + t * (y1 - y0); }, 999, 999)};
}

void intersect(float& t1, float& t2, const Curve& a, const Curve& b)
{
  // t1 and t2 carry the guesses in and the results out. The knot counts of 3 must match the knots
  // made in straight().
  SPL_INTERSECT(t1, t2, a.x.x, a.x.xs, a.y.x, a.y.xs, a.x.s, 3, b.x.x, b.x.xs, b.y.x, b.y.xs, b.x.s, 3);
}

TEST(SplineToolkit, IntersectionOfCrossingCurves)
{
  // The curves are (t, t) and (2 t, 1 - 2 t). They meet where 2 t = 1 - 2 t, at t2 = 0.25, which
  // is the point (0.5, 0.5) and so t1 = 0.5.
  Curve a = straight(0, 0, 1, 1), b = straight(0, 1, 2, -1);
  CapturedConsole console;
  float t1 = 0.1f, t2 = 0.9f;
  intersect(t1, t2, a, b);
  EXPECT_NEAR(t1, 0.5f, 1e-6f);
  EXPECT_NEAR(t2, 0.25f, 1e-6f);
  EXPECT_EQ(console.str().find("FAILED"), std::string::npos) << console.str();
}

TEST(SplineToolkit, IntersectionClampsFirstGuesses)
{
  Curve a = straight(0, 0, 1, 1), b = straight(0, 1, 2, -1);
  CapturedConsole console;
  // Both guesses lie outside 0 to 1 and are moved to the nearest end, t1 to 0 and t2 to 1, before
  // the iteration starts.
  float t1 = -1, t2 = 4;
  intersect(t1, t2, a, b);
  EXPECT_NEAR(t1, 0.5f, 1e-6f);
  std::string warnings = " SPL_INTERSECT WARNING: Bad initial guess provided for spline 1. Using minimum value.\n"
                         " SPL_INTERSECT WARNING: Bad initial guess provided for spline 2. Using maximum value.\n";
  // The whole console is compared, so the two warnings must appear once each and nothing may
  // follow them.
  EXPECT_EQ(console.str(), warnings);
}

// Curve 2 would meet curve 1 only before its own first knot: after 100 iterations the
// failure line and the clip warnings of the last evaluation, and no stop.
TEST(SplineToolkit, IntersectionOfCurvesThatDoNotMeet)
{
  // Curve 1 lies on y = 0 and curve 2 is (0.5, 1 + t), so they would meet at t2 = -1. Held at t2 =
  // 0, the curves stay a distance of 1 apart in y and agree in x at t1 = 0.5.
  Curve a = straight(0, 0, 1, 0), b = straight(0.5f, 1, 0.5f, 2);
  CapturedConsole console;
  float t1 = 0.5f, t2 = 0.5f;
  intersect(t1, t2, a, b);
  EXPECT_NEAR(t1, 0.5f, 1e-6f);
  EXPECT_EQ(t2, 0.0f);
  std::string text = console.str();
  std::string head = " SPL_INTERSECT FAILED: Convergence failed. Residuals normalized to arclength: ";
  ASSERT_EQ(text.substr(0, head.size()), head) << text;
  // Everything after the failure line must be this single warning, so clipping in the earlier
  // iterations prints nothing.
  std::string tail = text.substr(text.find('\n') + 1);
  EXPECT_EQ(tail, " SPL_INTERSECT WARNING: Splines may not intersect. \tKnot 1 of spline 2 is closest possible to spline 1.\n");
  std::string residuals = text.substr(head.size(), text.find('\n') - head.size());
  // The x gap is 0 and the y gap 1; both curves have length 1, so the normalising leaves the
  // figures as they are.
  EXPECT_EQ(residuals, "0.0 1.0");
}

} // namespace
