// The polynomial root finder: roots of power-basis and Bezier polynomials over the unit
// interval and over other intervals, end roots, near-duplicate results, polynomials
// without roots in the interval, degrees below 1, the zero cubic without a missed-root
// warning, the rule by which results join the roots, the boxes' values against the
// Bernstein basis summed term by term, and the kept results of repeated searches (under
// one model size and after a change of it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ModelSizeGuard.h"
#include "RecordingHandler.h"
#include "../../../rq_lite/src/base/PolynomialSystemInterval.h"
#include "rq/base/Bezier.h"
#include "rq/base/LinearSystem.h"
#include "rq/base/Polynomial.h"
#include "rq/base/PolynomialSystem.h"

using RQ::Interval;
using RQ::Polynomial;
using RQ::PolynomialSystem;

namespace
{

class PolynomialSystemTest : public RQTest::ModelSizeGuard
{
};

// The power-basis coefficients of the product of (x - r) over the roots.
std::vector<double> FromRoots(std::vector<double> const& roots)
{
  std::vector<double> c = {1.0};
  for (double r : roots)
  {
    std::vector<double> next(c.size() + 1, 0.0);
    for (std::size_t i = 0; i < c.size(); i++)
    {
      next[i] -= r * c[i];
      next[i + 1] += c[i];
    }
    c = next;
  }
  return c;
}

// The roots array gets a sentinel after room for degree roots.
constexpr double Sentinel = -12345.0;

} // namespace

TEST_F(PolynomialSystemTest, RootsOfPowerBasisPolynomials)
{
  struct Case
  {
    char const* what;
    std::vector<double> c;
    Interval range;
    std::vector<double> expected;
  };
  std::vector<Case> const cases = {
    {"x^2 - 0.25 (the root -0.5 lies outside)", {-0.25, 0.0, 1.0}, Interval(0.0, 1.0), {0.5}},
    {"x: a root at the end", {0.0, 1.0}, Interval(0.0, 1.0), {0.0}},
    {"1 - x: a root at the other end", {1.0, -1.0}, Interval(0.0, 1.0), {1.0}},
    {"three roots", FromRoots({0.2, 0.5, 0.9}), Interval(0.0, 1.0), {0.2, 0.5, 0.9}},
    {"six roots", FromRoots({1 / 7.0, 2 / 7.0, 3 / 7.0, 4 / 7.0, 5 / 7.0, 6 / 7.0}), Interval(0.0, 1.0),
     {1 / 7.0, 2 / 7.0, 3 / 7.0, 4 / 7.0, 5 / 7.0, 6 / 7.0}},
    // Roots closer than the radius tolerance are reported once.
    {"near duplicates", FromRoots({0.3, 0.3 + 1e-10}), Interval(0.0, 1.0), {0.3}},
    {"x^2 - 1 over [-2, 3]", {-1.0, 0.0, 1.0}, Interval(-2.0, 3.0), {-1.0, 1.0}},
    {"(x - 2)(x - 3) over [1, 4]", FromRoots({2.0, 3.0}), Interval(1.0, 4.0), {2.0, 3.0}},
    {"one of three roots over [0.4, 0.6]", FromRoots({0.2, 0.5, 0.9}), Interval(0.4, 0.6), {0.5}},
    {"x^2 + 1", {1.0, 0.0, 1.0}, Interval(0.0, 1.0), {}},
    {"(x - 0.5)^2 + 0.01: no root, no quick exclusion", {0.26, -1.0, 1.0}, Interval(0.0, 1.0), {}},
    {"(x - 2)(x - 3) over [0, 1]", FromRoots({2.0, 3.0}), Interval(0.0, 1.0), {}},
  };
  for (Case const& c : cases)
  {
    int const degree = static_cast<int>(c.c.size()) - 1;
    std::vector<double> roots(degree + 1, Sentinel);
    int count = -1;
    RQTest::RecordingHandler handler;
    bool const found = Polynomial::FindRoots(c.c.data(), degree, c.range, roots.data(), &count);
    EXPECT_EQ(found, !c.expected.empty()) << c.what;
    ASSERT_EQ(count, static_cast<int>(c.expected.size())) << c.what;
    for (int i = 0; i < count; i++)
      EXPECT_NEAR(roots[i], c.expected[i], 1e-8) << c.what << " [" << i << "]";
    EXPECT_EQ(roots[degree], Sentinel) << c.what;
    EXPECT_TRUE(handler.Messages().empty()) << c.what;
  }
}

TEST_F(PolynomialSystemTest, RootsOfBezierFunctions)
{
  // (x - 1.25)(x - 1.75) over [1, 2] in Bernstein form, and a cubic made from a power
  // polynomial over [0, 1] and re-limited to [0.5, 1].
  double const quadratic[3] = {0.1875, -0.3125, 0.1875};
  double roots[3] = {Sentinel, Sentinel, Sentinel};
  int count = -1;
  EXPECT_TRUE(PolynomialSystem::Bezier_FindRoots(quadratic, 2, Interval(1.0, 2.0), roots, &count));
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(roots[0], 1.25, 1e-8);
  EXPECT_NEAR(roots[1], 1.75, 1e-8);
  EXPECT_EQ(roots[2], Sentinel);

  std::vector<double> const power = FromRoots({0.2, 0.6, 0.8});
  double cubic[4];
  RQ::Bezier::Create_FromPolynomial(3, 1, power.data(), cubic);
  RQ::Bezier::Relimit(cubic, 3, Interval(0.0, 1.0), Interval(0.5, 1.0), cubic);
  EXPECT_TRUE(RQ::Bezier::FindRoots(cubic, 3, Interval(0.5, 1.0), roots, &count));
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(roots[0], 0.6, 1e-8);
  EXPECT_NEAR(roots[1], 0.8, 1e-8);
}

TEST_F(PolynomialSystemTest, DegreeBelowOneFindsNothingAndRunsNothing)
{
  // The roots array of a degree d has room for d values: none here.
  struct Case
  {
    int degree;
    double c0;
  };
  Case const cases[] = {{0, 0.0}, {0, 1.0}, {-1, 0.0}};
  for (Case const& c : cases)
  {
    double const coefficients[1] = {c.c0};
    double root = Sentinel;
    int count = 5;
    RQTest::RecordingHandler handler;
    EXPECT_FALSE(PolynomialSystem::Bezier_FindRoots(coefficients, c.degree, Interval(0.0, 1.0), &root, &count));
    EXPECT_EQ(count, 0);
    count = 5;
    EXPECT_FALSE(RQ::Bezier::FindRoots(coefficients, c.degree, Interval(0.0, 1.0), &root, &count));
    EXPECT_EQ(count, 0);
    count = 5;
    EXPECT_FALSE(Polynomial::FindRoots(coefficients, c.degree, Interval(0.0, 1.0), &root, &count));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(root, Sentinel);
    EXPECT_TRUE(handler.Messages().empty()) << c.degree << " " << c.c0;
  }
}

TEST_F(PolynomialSystemTest, ZeroCubicKeepsToTheBufferWithoutAMissedRootWarning)
{
  double const zero[4] = {0.0, 0.0, 0.0, 0.0};
  double roots[4] = {Sentinel, Sentinel, Sentinel, Sentinel};
  int count = -1;
  RQTest::RecordingHandler handler;
  bool const found = PolynomialSystem::Bezier_FindRoots(zero, 3, Interval(0.0, 1.0), roots, &count);
  EXPECT_LE(count, 3);
  EXPECT_EQ(found, count > 0);
  EXPECT_EQ(roots[3], Sentinel);
  // Every midpoint derivative is 0: the solver gives up without a root, and a polynomial
  // within the function tolerance everywhere has no root to miss (no warning).
  EXPECT_FALSE(found);
  EXPECT_TRUE(handler.Messages().empty());
}

TEST_F(PolynomialSystemTest, ResultsJoinTheRootsInAscendingOrderUpToTheDegree)
{
  struct Step
  {
    double x;
    bool recorded;
  };
  struct Case
  {
    char const* what;
    int degree;
    std::vector<Step> steps;
    std::vector<double> roots;
    int degreeWarnings;
  };
  double const tol = 1e-8;
  std::vector<Case> const cases = {
    {"the first is always kept", 1, {{0.7, true}}, {0.7}, 0},
    {"ascending beyond the tolerance", 3, {{0.1, true}, {0.2, true}, {0.9, true}}, {0.1, 0.2, 0.9}, 0},
    {"a duplicate within the tolerance", 2, {{0.5, true}, {0.5 + 0.5 * tol, false}, {0.5 + tol, false}},
     {0.5}, 0},
    {"out of order", 2, {{0.5, true}, {0.25, false}}, {0.5}, 0},
    {"beyond the degree", 2, {{0.1, true}, {0.2, true}, {0.3, false}, {0.4, false}}, {0.1, 0.2}, 2},
    {"a duplicate beyond the degree", 1, {{0.1, true}, {0.1, false}}, {0.1}, 0},
  };
  for (Case const& c : cases)
  {
    std::vector<double> roots(c.degree + 1, Sentinel);
    int count = 0;
    RQTest::RecordingHandler handler;
    for (Step const& s : c.steps)
      EXPECT_EQ(PolynomialSystem::Record_Root(s.x, tol, c.degree, roots.data(), &count), s.recorded)
        << c.what << " " << s.x;
    ASSERT_EQ(count, static_cast<int>(c.roots.size())) << c.what;
    for (int i = 0; i < count; i++)
      EXPECT_EQ(roots[i], c.roots[i]) << c.what;
    EXPECT_EQ(roots[c.degree], Sentinel) << c.what;
    std::vector<std::string> const expected(c.degreeWarnings,
                                            "PolynomialSystem::Bezier_FindRoots: Degree roots exceeded\n");
    EXPECT_EQ(handler.Texts("warning"), expected) << c.what;
  }
}

namespace
{

// k (x - a)^2 (x - b) for 3,000 seeded random double roots a and simple roots b in [0, 1]
// at least 0.05 apart, k of either sign: the roots found over [0, 1] are a once, with
// multiplicity 2, and b, each within 1e-6, and without warnings; the double root is never
// lost nor reported twice. And k (x - a)^3 gives a once with multiplicity 3.
TEST_F(PolynomialSystemTest, ADoubleRootOfACubicIsFoundOnce)
{
  std::mt19937 random(2938);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int lost = 0, twice = 0;
  for (int trial = 0; trial < 3000; trial++)
  {
    double const a = unit(random);
    double b = unit(random);
    while (std::fabs(b - a) < 0.05)
      b = unit(random);
    double const k = (unit(random) < 0.5 ? -1.0 : 1.0) * (0.5 + 1.5 * unit(random));
    std::vector<double> c = FromRoots({a, a, b});
    for (double& value : c)
      value *= k;
    double roots[3] = {Sentinel, Sentinel, Sentinel};
    int count = -1;
    RQTest::RecordingHandler handler;
    int multiplicities[3] = {0, 0, 0};
    EXPECT_TRUE(PolynomialSystem::Polynomial_FindRoots(c.data(), 3, Interval(0.0, 1.0), roots, &count, multiplicities));
    std::vector<double> const want = a < b ? std::vector<double>{a, b} : std::vector<double>{b, a};
    int nearA = 0;
    for (int i = 0; i < count; i++)
      nearA += std::fabs(roots[i] - a) < 1e-3 ? 1 : 0;
    lost += nearA == 0 ? 1 : 0;
    twice += nearA > 1 ? 1 : 0;
    EXPECT_EQ(count, 2) << "a " << a << " b " << b << " k " << k;
    for (int i = 0; i < std::min(count, 2); i++)
    {
      EXPECT_NEAR(roots[i], want[i], 1e-6) << "a " << a << " b " << b << " k " << k;
      EXPECT_EQ(multiplicities[i], want[i] == a ? 2 : 1) << "a " << a << " b " << b << " k " << k;
    }
    std::vector<double> triple = FromRoots({a, a, a});
    for (double& value : triple)
      value *= k;
    EXPECT_TRUE(PolynomialSystem::Polynomial_FindRoots(triple.data(), 3, Interval(0.0, 1.0), roots, &count,
                                                       multiplicities));
    ASSERT_EQ(count, 1) << "a " << a << " k " << k;
    EXPECT_NEAR(roots[0], a, 1e-6) << "a " << a << " k " << k;
    EXPECT_EQ(multiplicities[0], 3) << "a " << a << " k " << k;
    EXPECT_TRUE(handler.Messages().empty());
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(twice, 0);
}

} // namespace

namespace
{

// The calling thread's shortcut of the multiple-root check set for a scope.
class MergeShortcut
{
public:
  explicit MergeShortcut(bool enabled) : previous_(PolynomialSystem::Set_MergeShortcut(enabled)) {}
  ~MergeShortcut() { PolynomialSystem::Set_MergeShortcut(previous_); }

private:
  bool previous_;
};

struct Found
{
  bool found = false;
  int count = -1;
  std::vector<double> roots;
  std::vector<int> multiplicities;
};

// The Bezier function c over the interval searched with the shortcut on or off.
Found Search(std::vector<double> const& c, Interval const& range, bool shortcut)
{
  MergeShortcut const setting(shortcut);
  int const degree = static_cast<int>(c.size()) - 1;
  Found out;
  out.roots.assign(degree, Sentinel);
  out.multiplicities.assign(degree, 0);
  RQTest::RecordingHandler handler;
  out.found = PolynomialSystem::Bezier_FindRoots(c.data(), degree, range, out.roots.data(), &out.count,
                                                 out.multiplicities.data());
  return out;
}

// The Bezier coefficients over the range of the power-basis polynomial p over [0, 1].
std::vector<double> BezierOver(std::vector<double> const& p, Interval const& range)
{
  int const degree = static_cast<int>(p.size()) - 1;
  std::vector<double> c(p.size());
  RQ::Bezier::Create_FromPolynomial(degree, 1, p.data(), c.data());
  RQ::Bezier::Relimit(c.data(), degree, Interval(0.0, 1.0), range, c.data());
  return c;
}

} // namespace

// k f has the roots of f, however small k: a midpoint derivative below the absolute
// singular bound (DivideByZero_ squared, 1e-16 at the default model size) is not singular
// when the coefficients themselves are that small. Cases in closed form (simple roots, a
// double and a triple root, over the unit interval and over others) at unit size and at
// power-of-two scales from 1e-18 to 1e-30 give the same roots and multiplicities, and no
// warning; and a degree-5 distance function of about 1e-20 (that of a point from the
// circle of radius 1e-18 that the cusp of a small torus with no hole rounds to), whose
// root was lost with the warning of a missed root, has it.
TEST_F(PolynomialSystemTest, APolynomialFarBelowUnitSizeHasTheRootsOfItsUnitMultiple)
{
  struct Case
  {
    char const* what;
    std::vector<double> roots;  // with repeats for multiple roots
    Interval range;
    std::vector<double> expected;
    std::vector<int> multiplicities;
  };
  std::vector<Case> const cases = {
    {"three simple roots", {0.2, 0.5, 0.9}, Interval(0.0, 1.0), {0.2, 0.5, 0.9}, {1, 1, 1}},
    {"two of three over [0.4, 1.5]", {0.2, 0.6, 1.3}, Interval(0.4, 1.5), {0.6, 1.3}, {1, 1}},
    {"a double root and a simple one", {0.3, 0.3, 0.7}, Interval(0.0, 1.0), {0.3, 0.7}, {2, 1}},
    {"a triple root over [-1, 1]", {0.25, 0.25, 0.25}, Interval(-1.0, 1.0), {0.25}, {3}},
  };
  for (Case const& c : cases)
  {
    std::vector<double> const unit = BezierOver(FromRoots(c.roots), c.range);
    for (double const scale : {1.0, std::ldexp(1.0, -60), std::ldexp(1.0, -80), std::ldexp(1.0, -100)})
    {
      std::vector<double> scaled = unit;
      for (double& v : scaled)
        v *= scale;
      int const degree = static_cast<int>(scaled.size()) - 1;
      std::vector<double> roots(degree, Sentinel);
      std::vector<int> multiplicities(degree, 0);
      int count = -1;
      RQTest::RecordingHandler handler;
      EXPECT_TRUE(PolynomialSystem::Bezier_FindRoots(scaled.data(), degree, c.range, roots.data(), &count,
                                                     multiplicities.data()))
        << c.what << " scale " << scale;
      ASSERT_EQ(count, static_cast<int>(c.expected.size())) << c.what << " scale " << scale;
      for (int i = 0; i < count; i++)
      {
        EXPECT_NEAR(roots[i], c.expected[i], 1e-6) << c.what << " scale " << scale << " [" << i << "]";
        EXPECT_EQ(multiplicities[i], c.multiplicities[i]) << c.what << " scale " << scale << " [" << i << "]";
      }
      EXPECT_TRUE(handler.Messages().empty()) << c.what << " scale " << scale;
    }
  }

  double const distance[6] = {-1.38398e-20, -7.32841e-21, -1.72907e-21, 2.71429e-21, 8.36734e-21, 1.49535e-20};
  double roots[5] = {Sentinel, Sentinel, Sentinel, Sentinel, Sentinel};
  int count = -1;
  RQTest::RecordingHandler handler;
  EXPECT_TRUE(PolynomialSystem::Bezier_FindRoots(distance, 5, Interval(0.75, 1.0), roots, &count));
  ASSERT_EQ(count, 1);
  // The root by bisection of the Bernstein form.
  EXPECT_NEAR(roots[0], 0.87023375456, 1e-9);
  EXPECT_TRUE(handler.Messages().empty());
}

// The multiple-root check is skipped only where it cannot change a result: 8,000 seeded
// random functions give the same roots, bit for bit, the same multiplicities, counts and
// results with the shortcut as without it. The families reach both sides of the shortcut:
// random coefficients of degrees 2 to 9 (some of one sign, some tiny), products with double,
// near-double and triple roots in or just outside the range, and the derivatives of the
// squared distance from a point to a cubic space curve (degree 5, near-tangent where the
// point lies near the curve's centre of curvature).
TEST_F(PolynomialSystemTest, TheMergeShortcutChangesNoResult)
{
  std::mt19937 random(61166);
  std::uniform_real_distribution<double> unit(0.0, 1.0), symmetric(-1.0, 1.0);
  int const trials = 8000;
  int shortcuts = 0, multiple = 0;
  for (int trial = 0; trial < trials; trial++)
  {
    std::vector<double> c;
    double const low = symmetric(random);
    Interval const range(low, low + (unit(random) < 0.2 ? 1e-6 + 1e-3 * unit(random) : 0.1 + 2.0 * unit(random)));
    switch (trial % 4)
    {
    case 0: {
      int const degree = 2 + trial / 4 % 8;
      double const shift = unit(random) < 0.3 ? 1.2 * symmetric(random) : 0.0;
      double const scale = unit(random) < 0.2 ? 1e-7 : 1.0;
      for (int i = 0; i <= degree; i++)
        c.push_back(scale * (symmetric(random) + shift));
      break;
    }
    case 1: {
      // Roots in units of the range, some just outside it.
      double const a = -0.1 + 1.2 * unit(random);
      double const gap = unit(random) < 0.5 ? 1e-9 * unit(random) : 1e-4 * unit(random);
      std::vector<double> roots = {a, a + gap, unit(random)};
      if (unit(random) < 0.3)
        roots.push_back(a);
      if (unit(random) < 0.3)
        roots.push_back(-0.1 + 1.2 * unit(random));
      std::vector<double> p = FromRoots(roots);
      double const k = (unit(random) < 0.5 ? -1.0 : 1.0) * std::pow(10.0, -3.0 + 4.0 * unit(random));
      for (double& value : p)
        value *= k;
      c = BezierOver(p, Interval(0.0, 1.0));
      break;
    }
    default: {
      // F = sum over coordinates of (x - P) x' for a cubic x, as a power polynomial in u.
      std::vector<double> p(6, 0.0);
      for (int k = 0; k < 3; k++)
      {
        double const x[4] = {symmetric(random), symmetric(random), symmetric(random), 0.3 * symmetric(random)};
        double const P = x[0] + (unit(random) < 0.5 ? 1e-3 : 0.5) * symmetric(random);
        double const offset[4] = {x[0] - P, x[1], x[2], x[3]};
        double const slope[3] = {x[1], 2.0 * x[2], 3.0 * x[3]};
        for (int i = 0; i < 4; i++)
          for (int j = 0; j < 3; j++)
            p[i + j] += offset[i] * slope[j];
      }
      c = BezierOver(p, Interval(0.0, 1.0));
      break;
    }
    }
    Found const full = Search(c, range, false);
    long const before = PolynomialSystem::Inquire_MergeShortcuts();
    Found const fast = Search(c, range, true);
    shortcuts += PolynomialSystem::Inquire_MergeShortcuts() > before ? 1 : 0;
    multiple += std::any_of(full.multiplicities.begin(), full.multiplicities.begin() + std::max(full.count, 0),
                            [](int m) { return m > 1; }) ? 1 : 0;
    ASSERT_EQ(fast.found, full.found) << "trial " << trial;
    ASSERT_EQ(fast.count, full.count) << "trial " << trial;
    for (int i = 0; i < full.count; i++)
    {
      EXPECT_EQ(fast.roots[i], full.roots[i]) << "trial " << trial << " [" << i << "]";
      EXPECT_EQ(fast.multiplicities[i], full.multiplicities[i]) << "trial " << trial << " [" << i << "]";
    }
  }
  // Both sides are reached: the shortcut is taken in many trials, and many trials merge roots.
  EXPECT_GT(shortcuts, trials / 4);
  EXPECT_GT(multiple, trials / 20);
}

namespace
{

std::uint64_t Bits(double value)
{
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// The value as the solver's boxes computed it before their fixed-degree forms: the basis
// at t into storage, then summed with the coefficients.
double Reference_Value(std::vector<double> const& c, Interval const& range, double t)
{
  int const degree = static_cast<int>(c.size()) - 1;
  std::vector<double> basis(c.size());
  double value = 0.0;
  RQ::Bezier::Compute_Coefficients(range.Data(), degree, 0, t, basis.data());
  RQ::LinearSystem::VectorVector_Multiply(&value, basis.data(), c.data(), degree + 1, 1, 1);
  return value;
}

} // namespace

// A box's value is the basis summed term by term, bit for bit (signed zeros included), for
// every degree from 0 to 11 (the fixed-degree forms and the general path on both sides of
// them): 24,000 seeded random functions over wide, narrow and offset ranges, at points
// inside, at the ends of and beyond the range, with coefficients of mixed scales, some
// zeros of either sign (one function in eight all zeros). A box loaded with the function
// gives the same value, and so does the box's direct function of degrees 1 to 8.
TEST_F(PolynomialSystemTest, BoxValuesMatchTheBasisSummedTermByTerm)
{
  std::mt19937 random(80808);
  std::uniform_real_distribution<double> unit(0.0, 1.0), symmetric(-1.0, 1.0);
  // A search of degree 11 gives the thread's system basis storage for every degree tried.
  std::vector<double> const grow = {1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0};
  std::vector<double> roots(11);
  int count = 0;
  PolynomialSystem::Bezier_FindRoots(grow.data(), 11, Interval(0.0, 1.0), roots.data(), &count);
  PolynomialSystem* const system = PolynomialSystem::CreateOrDestroyInstance(false);
  ASSERT_NE(system, nullptr);
  ASSERT_GE(system->Inquire_AllocatedDegree(), 11);
  RQ::PolynomialSystemInterval box(system, 12);
  std::vector<double> scratch(12);
  int const trials = 24000;
  for (int trial = 0; trial < trials; trial++)
  {
    int const degree = trial % 12;
    double const low = 10.0 * symmetric(random);
    double const width = unit(random) < 0.2 ? 1e-9 + 1e-5 * unit(random) : 0.01 + 5.0 * unit(random);
    Interval const range(low, low + width);
    double const scale = std::pow(10.0, -8.0 + 10.0 * unit(random));
    // One function in eight is zero, in zeros of either sign.
    bool const zeros = trial / 48 % 8 == 0;
    std::vector<double> c(degree + 1);
    for (double& value : c)
    {
      double const kind = zeros ? 0.5 * unit(random) : unit(random);
      value = kind < 0.05 ? 0.0 : kind < (zeros ? 0.25 : 0.1) ? -0.0 : zeros ? 0.0 : scale * symmetric(random);
    }
    double t = 0.0;
    switch (trial / 12 % 4)
    {
    case 0:
      t = range.Min();
      break;
    case 1:
      t = range.Max();
      break;
    case 2:
      t = range.Min() + width * unit(random);
      break;
    default:
      t = range.Min() + width * (-1.0 + 3.0 * unit(random));
      break;
    }
    double const expected = Reference_Value(c, range, t);
    double const value = RQ::PolynomialSystemInterval::Evaluate(c.data(), degree, range, t, scratch.data());
    ASSERT_EQ(Bits(value), Bits(expected)) << "trial " << trial << ", degree " << degree << ": " << value
                                           << " against " << expected;
    box.Load(c.data(), degree, range);
    double f = 1.0;
    box.EvaluateF(&t, &f);
    ASSERT_EQ(Bits(f), Bits(expected)) << "trial " << trial << ", degree " << degree << " (box)";
    // The Newton steps' direct form of the box's function, for degrees 1 to 8.
    RQ::NonLinearSystem::ScalarFunction const direct = RQ::PolynomialSystemInterval::Scalar_Function(degree);
    ASSERT_EQ(direct != nullptr, degree >= 1 && degree <= 8) << "degree " << degree;
    if (direct)
    {
      ASSERT_EQ(Bits(direct(&box, t)), Bits(expected)) << "trial " << trial << ", degree " << degree << " (direct)";
    }
  }
}

namespace
{

// The calling thread's reuse of repeated searches set for a scope.
class ResultReuse
{
public:
  explicit ResultReuse(bool enabled) : previous_(PolynomialSystem::Set_ResultReuse(enabled)) {}
  ~ResultReuse() { PolynomialSystem::Set_ResultReuse(previous_); }

private:
  bool previous_;
};

struct Problem
{
  std::vector<double> c;
  Interval range;
};

struct Answer
{
  bool found = false;
  int count = -1;
  std::vector<double> roots;
  std::vector<int> multiplicities;
  std::vector<std::string> warnings;
};

// One search of the problem with reuse on or off, with or without multiplicities.
Answer Answer_Of(Problem const& problem, bool reuse, bool withMultiplicities)
{
  ResultReuse const setting(reuse);
  int const degree = static_cast<int>(problem.c.size()) - 1;
  Answer out;
  out.roots.assign(degree, Sentinel);
  out.multiplicities.assign(degree, 0);
  RQTest::RecordingHandler handler;
  out.found = PolynomialSystem::Bezier_FindRoots(problem.c.data(), degree, problem.range, out.roots.data(),
                                                 &out.count, withMultiplicities ? out.multiplicities.data() : nullptr);
  out.warnings = handler.Texts("warning");
  return out;
}

} // namespace

// Kept results change no search: a seeded table of 1,600 problems (more than the thread
// keeps), searched 9,000 times in a random order that repeats some soon and some late,
// gives the same result, count, roots in order (bit for bit), multiplicities and warnings
// with reuse as without it, whether the multiplicities are asked for or not. The table
// holds random functions of degrees 1 to 10 (beyond the kept degrees too), functions with
// double and near-double roots, the zero cubic (which warns every time), and neighbours
// of other problems that differ from them in one bit of a coefficient or an end of the
// range, or only in the sign of a zero coefficient. Reuse is taken often.
TEST_F(PolynomialSystemTest, KeptResultsChangeNoSearch)
{
  std::mt19937 random(90411);
  std::uniform_real_distribution<double> unit(0.0, 1.0), symmetric(-1.0, 1.0);
  std::vector<Problem> problems;
  while (problems.size() < 1600)
  {
    int const kind = static_cast<int>(problems.size() % 8);
    double const low = symmetric(random);
    Problem problem{{}, Interval(low, low + 0.1 + 2.0 * unit(random))};
    if (kind == 7 && !problems.empty())
    {
      // A neighbour of an earlier problem.
      problem = problems[random() % problems.size()];
      int const degree = static_cast<int>(problem.c.size()) - 1;
      int const k = static_cast<int>(random() % (degree + 1));
      switch (random() % 4)
      {
      case 0:
        problem.c[k] = std::nextafter(problem.c[k], 2.0);
        break;
      case 1:
        problem.range = Interval(problem.range.Min(), std::nextafter(problem.range.Max(), 10.0));
        break;
      case 2:
        problem.range = Interval(std::nextafter(problem.range.Min(), -10.0), problem.range.Max());
        break;
      default:
        problem.c[k] = problem.c[k] == 0.0 ? -problem.c[k] : 0.0;
        break;
      }
    }
    else if (kind == 6)
      problem = {{0.0, 0.0, 0.0, 0.0}, Interval(0.0, 1.0)};
    else if (kind == 5)
    {
      double const a = unit(random), gap = unit(random) < 0.5 ? 0.0 : 1e-6 * unit(random);
      std::vector<double> p = FromRoots({a, a + gap, unit(random)});
      problem.c = BezierOver(p, Interval(0.0, 1.0));
      problem.range = Interval(0.0, 1.0);
    }
    else
    {
      int const degree = 1 + static_cast<int>(random() % 10);
      double const shift = unit(random) < 0.3 ? 1.2 * symmetric(random) : 0.0;
      for (int i = 0; i <= degree; i++)
        problem.c.push_back(unit(random) < 0.1 ? 0.0 : symmetric(random) + shift);
    }
    problems.push_back(problem);
  }

  long const before = PolynomialSystem::Inquire_ResultReuses();
  int multiple = 0;
  for (int trial = 0; trial < 9000; trial++)
  {
    // Mostly a problem near the last one (soon repeated), else any.
    std::size_t const which = unit(random) < 0.7 ? (trial / 3 + random() % 40) % problems.size()
                                                : random() % problems.size();
    Problem const& problem = problems[which];
    bool const withMultiplicities = random() % 2 == 0;
    Answer const kept = Answer_Of(problem, true, withMultiplicities);
    Answer const searched = Answer_Of(problem, false, withMultiplicities);
    SCOPED_TRACE(testing::Message() << "trial " << trial << " problem " << which);
    ASSERT_EQ(kept.found, searched.found);
    ASSERT_EQ(kept.count, searched.count);
    for (std::size_t i = 0; i < kept.roots.size(); i++)
    {
      EXPECT_EQ(Bits(kept.roots[i]), Bits(searched.roots[i])) << "[" << i << "]";
      EXPECT_EQ(kept.multiplicities[i], searched.multiplicities[i]) << "[" << i << "]";
    }
    EXPECT_EQ(kept.warnings, searched.warnings);
    multiple += std::any_of(searched.multiplicities.begin(), searched.multiplicities.end(),
                            [](int m) { return m > 1; }) ? 1 : 0;
  }
  EXPECT_GT(multiple, 50);
  EXPECT_GT(PolynomialSystem::Inquire_ResultReuses() - before, 3000);
}

namespace
{

bool Same_Answer(Answer const& a, Answer const& b)
{
  if (a.found != b.found || a.count != b.count || a.warnings != b.warnings || a.multiplicities != b.multiplicities)
    return false;
  for (std::size_t i = 0; i < a.roots.size(); i++)
    if (Bits(a.roots[i]) != Bits(b.roots[i]))
      return false;
  return true;
}

} // namespace

// Kept results follow the model size: the function and radius tolerances of a search come
// from it, so a problem searched under one size and again under another gives, the second
// time, what a fresh search under the second size gives (and so back under the first).
// The table holds double, near-double and tangent roots, whose results the sizes change.
TEST_F(PolynomialSystemTest, KeptResultsFollowTheModelSize)
{
  std::vector<Problem> problems;
  for (double lift : {0.0, 1e-10, 3e-9, 1e-8, 1e-7, 5e-7, 2e-6, 1e-5})
    for (double gap : {0.0, 1e-9, 1e-7, 1e-5})
    {
      std::vector<double> p = FromRoots({0.3, 0.3 + gap, 0.8});
      p[0] += lift;
      problems.push_back({BezierOver(p, Interval(0.0, 1.0)), Interval(0.0, 1.0)});
      std::vector<double> q = FromRoots({0.45, 0.45 + gap});
      q[0] += lift;
      problems.push_back({BezierOver(q, Interval(0.0, 1.0)), Interval(0.0, 1.0)});
    }
  struct Sizes
  {
    double first, second;
  };
  int differing = 0;
  for (Sizes const sizes : {Sizes{1000.0, 1.0}, Sizes{1.0, 1000.0}, Sizes{1000.0, 1e5}, Sizes{0.01, 1000.0}})
    for (std::size_t k = 0; k < problems.size(); k++)
    {
      SCOPED_TRACE(testing::Message() << "sizes " << sizes.first << ", " << sizes.second << ", problem " << k);
      RQ::Tolerance::SetModelSize(sizes.first);
      Answer const first = Answer_Of(problems[k], false, true);
      Answer const firstKept = Answer_Of(problems[k], true, true);
      EXPECT_TRUE(Same_Answer(firstKept, first));
      RQ::Tolerance::SetModelSize(sizes.second);
      Answer const second = Answer_Of(problems[k], false, true);
      Answer const secondKept = Answer_Of(problems[k], true, true);
      EXPECT_TRUE(Same_Answer(secondKept, second));
      differing += Same_Answer(first, second) ? 0 : 1;
      RQ::Tolerance::SetModelSize(1000.0);
    }
  // The sizes change many of the results (those whose tolerance is the same-point one).
  EXPECT_GT(differing, 8);
}
