// Tests of the adaptive Gauss-Kronrod integrator: exactness for polynomials on the first
// quarters, the level limits of the two modes, the rounding floor of a zero integral, the
// level and iteration limits met by a jump, the counters that persist across calls, the
// report texts, seeded random integrands against their closed forms, and the same sums,
// codes, counters and messages as the plain run that evaluates every record at once, and
// the points of a rule asked for at once.
#include "rq/base/Integration1D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <functional>
#include <string>
#include <vector>

#include "ModelSizeGuard.h"
#include "RecordingHandler.h"
#include "rq/base/Tolerance.h"

using RQ::Error;
using RQ::Integration1D;
using RQ::Interval;

namespace
{

class Integrand : public Integration1D
{
public:
  explicit Integrand(std::function<double(double)> f) : f_(std::move(f)) {}
  double Evaluate(double x) override
  {
    calls++;
    return f_(x);
  }
  int calls = 0;

private:
  std::function<double(double)> f_;
};

class Integration1DTest : public RQTest::ModelSizeGuard
{
};

TEST_F(Integration1DTest, QuadraticIsExactOnTheFirstQuarters)
{
  Integrand q([](double x) { return 3 * x * x - 2 * x + 1; });
  double result = -1.0;
  EXPECT_EQ(q.Integrate(Interval(0.0, 2.0), 1e-6, true, &result), Error::No_errors);
  EXPECT_NEAR(result, 8.0 - 4.0 + 2.0, 1e-14);
  // The range and its halves are split whatever their estimates; the quarters are accepted.
  EXPECT_EQ(q.Inquire_Statistics().passes, 7u);
  EXPECT_EQ(q.Inquire_Statistics().intervals, 4u);
  EXPECT_EQ(q.Inquire_Statistics().maxLevel, 2u);
  // Fifteen values per quarter and its two ends (no parent rule gave them): the rules of
  // the range and its halves, which are split whatever they give, are never evaluated.
  EXPECT_EQ(q.calls, 4 * 15 + 8);
}

TEST_F(Integration1DTest, SmoothIntegrandConverges)
{
  Integrand e([](double x) { return std::exp(x); });
  double result = 0.0;
  EXPECT_EQ(e.Integrate(Interval(0.0, 1.0), 1e-10, true, &result), Error::No_errors);
  EXPECT_NEAR(result, std::exp(1.0) - 1.0, 1e-9);
  EXPECT_GT(e.Inquire_Statistics().passes, 1u);
  // Thirty values per split (a pass that accepts nothing), but none for the range and the
  // halves: 15 + 30 x (passes - intervals) less 45, and the ends of the quarters (deeper
  // intervals have theirs from their parents).
  Integration1D::Statistics const& stats = e.Inquire_Statistics();
  EXPECT_EQ(e.calls, 30 * static_cast<int>(stats.passes - stats.intervals) - 30 + 8);
  EXPECT_EQ(e.Integrate(Interval(0.0, 1.0), 1e-8, false, &result), Error::No_errors);
  EXPECT_NEAR(result, std::exp(1.0) - 1.0, 1e-8);
}

TEST_F(Integration1DTest, MaximumLevels)
{
  struct Case
  {
    double tolerance;
    bool relative;
    unsigned level;
  } const cases[] = {{1e-6, true, 19u}, {0.5, true, 4u}, {2.0, true, 4u}, {1e-12, true, 32u},
                     {1e-20, true, 32u}, {1e-6, false, 32u}, {0.5, false, 32u}};
  for (Case const& c : cases)
  {
    Integrand one([](double) { return 1.0; });
    double result = 0.0;
    one.Integrate(Interval(0.0, 1.0), c.tolerance, c.relative, &result);
    EXPECT_EQ(one.Inquire_MaximumLevel(), c.level) << c.tolerance << (c.relative ? " rel" : " abs");
  }
}

TEST_F(Integration1DTest, ZeroIntegralStopsAtTheRounding)
{
  // cos(pi x) and sin(2 pi x) over [0, 1] are 0, and so is 0: the pieces meet their own
  // targets or their rounding at once, whatever the model size.
  struct Case
  {
    std::function<double(double)> f;
    double tolerance;
  } const cases[] = {{[](double x) { return std::cos(M_PI * x); }, 1e-6},
                     {[](double x) { return std::sin(2.0 * M_PI * x); }, 1e-20},
                     {[](double) { return 0.0; }, 1e-6}};
  for (Case const& c : cases)
  {
    unsigned passes[2] = {0, 0};
    for (double modelSize : {1000.0, 1e-15})
    {
      RQ::Tolerance::SetModelSize(modelSize);
      Integrand f(c.f);
      double result = 1.0;
      EXPECT_EQ(f.Integrate(Interval(0.0, 1.0), c.tolerance, true, &result), Error::No_errors) << modelSize;
      EXPECT_NEAR(result, 0.0, 1e-12) << modelSize;
      passes[modelSize < 1.0] = f.Inquire_Statistics().passes;
    }
    EXPECT_EQ(passes[0], passes[1]);
    EXPECT_LT(passes[0], 1000u);
  }
}

TEST_F(Integration1DTest, JumpMeetsTheLevelOrTheIterationLimit)
{
  auto step = [](double x) { return x < 0.3 ? 0.0 : 1.0; };
  RQTest::RecordingHandler log;
  Integrand level(step);
  double result = 0.0;
  EXPECT_EQ(level.Integrate(Interval(0.0, 1.0), 1e-6, true, &result), Error::No_errors);
  EXPECT_EQ(level.Inquire_Statistics().maxLevel, 19u);
  EXPECT_NEAR(result, 0.7, 1e-5);
  EXPECT_TRUE(log.Messages().empty());

  // Absolute mode goes to level 32, where the piece that holds the jump is accepted far
  // above 1e-30: each call reports Not_converging without a message and costs about 64
  // passes, and the passes of earlier calls count, so the same object meets the limit of
  // 1000 within 20 calls.
  Integrand iterations(step);
  Error code = Error::No_errors;
  int callsMade = 0;
  unsigned before = 0;
  while (log.Texts("warning").empty() && callsMade < 40)
  {
    before = iterations.Inquire_Statistics().passes;
    code = iterations.Integrate(Interval(0.0, 1.0), 1e-30, false, &result);
    EXPECT_EQ(code, Error::Not_converging);
    EXPECT_EQ(iterations.Inquire_Statistics().maxLevel, 32u);
    callsMade++;
  }
  EXPECT_GT(callsMade, 1);
  EXPECT_LE(before, 1000u);
  EXPECT_GT(iterations.Inquire_Statistics().passes, 1000u - 64u);
  EXPECT_NEAR(result, 0.7, 0.1); // complete, if less accurate
  std::vector<std::string> const warnings = log.Texts("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Integration1D::Integrate:  Exceeded maximum iterations (max = 1000)!\n");
  // Once reached the limit stays reached; each call warns once.
  EXPECT_EQ(iterations.Integrate(Interval(0.0, 1.0), 1e-30, false, &result), Error::Not_converging);
  EXPECT_EQ(log.Texts("warning").size(), 2u);
}

TEST_F(Integration1DTest, ReportTexts)
{
  Integrand one([](double) { return 2.0; });
  double result = 0.0;
  Interval const range(0.0, 1.0);
  one.Integrate(range, 0.001, true, &result);
  std::string const expected = std::string("====> Integration1D Statistics <====\n") + "  Limits - " +
                               range.ToCharString().ConstData() +
                               "\n"
                               "  Max level (specified)\t= 9\n"
                               "  Area tol (rel)\t= 0.001000\n"
                               "  Area\t\t\t= 2\n"
                               "  # passes\t\t= 7\n"
                               "  # intervals\t\t= 4\n"
                               "  Max stack depth\t= 3\n"
                               "  Max level\t\t= 2\n" +
                               std::string(36, '=') + "\n";
  EXPECT_EQ(std::string(one.Statistics_ToCharString().ConstData()), expected);

  Integration1D::Statistics stats;
  stats.calls = 3;
  stats.maxPasses = 4;
  stats.maxIntervals = 5;
  stats.passes = 6;
  EXPECT_EQ(std::string(stats.ToCharString(true).ConstData()),
            "  # calls\t\t= 3\n  Max # passes\t\t= 4\n  Max # intervals\t= 5\n  # passes\t\t= 6\n"
            "  # intervals\t\t= 0\n  Max stack depth\t= 0\n  Max level\t\t= 0\n");

  testing::internal::CaptureStdout();
  Integration1D::Print_Stats_Global();
  std::string const printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, std::string("====> Global Integration1D Statistics <====\n") +
                         Integration1D::globalStats_.ToCharString(true).ConstData() + std::string(43, '=') + "\n");
  EXPECT_NE(printed.find("  # calls\t\t= 0\n"), std::string::npos);
}

} // namespace

namespace
{

// Seeded random smooth integrands with closed forms (exp(a x), x^p, 2 + sin(w x) with w
// half a whole number, which the first samples do not alias) at relative tolerances 1e-6 to
// 1e-12: the error stays within the accuracy the contract states, the larger of the
// tolerance times the integral and the number of accepted intervals times
// Tolerance::DivideByZero_ (the floor of their targets).
TEST_F(Integration1DTest, ReachesTheStatedAccuracyOnRandomIntegrands)
{
  std::mt19937 random(161);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 100; trial++)
  {
    double const a = 6.0 * unit(random) - 3.0;
    double const w = std::floor(1.0 + 9.0 * unit(random)) + 0.5;
    double const p = 0.5 + 2.0 * unit(random);
    struct Case
    {
      std::function<double(double)> f;
      Interval range;
      double integral;
    } const cases[] = {
      {[a](double x) { return std::exp(a * x); }, Interval(0.0, 1.0), (std::exp(a) - 1.0) / a},
      {[w](double x) { return 2.0 + std::sin(w * x); }, Interval(0.0, M_PI), 2.0 * M_PI + (1.0 - std::cos(w * M_PI)) / w},
      {[p](double x) { return std::pow(x, p); }, Interval(0.0, 1.0), 1.0 / (p + 1.0)},
    };
    for (Case const& c : cases)
      for (double tolerance : {1e-6, 1e-8, 1e-10, 1e-12})
      {
        SCOPED_TRACE(std::to_string(trial) + " at " + std::to_string(tolerance));
        Integrand f(c.f);
        double result = 0.0;
        EXPECT_EQ(f.Integrate(c.range, tolerance, true, &result), Error::No_errors);
        EXPECT_LE(std::fabs(result - c.integral), std::max(tolerance * std::fabs(c.integral),
                                                           f.Inquire_Statistics().intervals *
                                                             RQ::Tolerance::DivideByZero_));
      }
  }
}

} // namespace

namespace
{

// A tolerance as short text for the traces.
std::string Figure(double x)
{
  char text[32];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

// The integral of |x - s|^p over [0, 1], s within it.
double WeakSingularityIntegral(double p, double s)
{
  double const a = 0.0, b = 1.0;
  return (std::pow(s - a, p + 1.0) + std::pow(b - s, p + 1.0)) / (p + 1.0);
}

// Integrates |x - s|^p over [0, 1] at the tolerance: false where the call does not answer
// success; else true, with the result checked against the closed form exact (within the
// tolerance, times it in relative mode, plus the rounding of 1e-14 of it).
bool Expect_WeakSingularityMetIfAnswered(double p, double s, double exact, double tolerance, bool relative)
{
  Integrand f([p, s](double x) { return std::pow(std::fabs(x - s), p); });
  double result = 0.0;
  if (f.Integrate(Interval(0.0, 1.0), tolerance, relative, &result) != Error::No_errors)
    return false;
  double const allowed = (relative ? tolerance * exact : tolerance) + 1e-14 * exact;
  EXPECT_LE(std::fabs(result - exact), allowed) << result << " against " << exact;
  return true;
}

// Seeded random integrands with closed forms at relative and absolute tolerances 1e-4 to
// 1e-10: c sqrt(x) over [0, L] (an unbounded derivative at 0), 2 + sin(w x) over [0, pi]
// with w anywhere in [1, 10] (whose first samples may agree by chance), and positive
// polynomials of degree up to 12 over [0, L]. Each result is within the tolerance asked
// (times the integral in relative mode, plus the rounding of 1e-14 of the integral, which
// decides the large polynomial integrals in absolute mode) and reported as such.
TEST_F(Integration1DTest, ReachesTheToleranceAskedOnRandomIntegrands)
{
  std::mt19937 random(1610);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int worstCase = -1;
  double worstRatio = 0.0;
  for (int trial = 0; trial < 200; trial++)
  {
    double const c = 0.1 + 10.0 * unit(random);
    double const L = 0.05 + 4.0 * unit(random);
    double const w = 1.0 + 9.0 * unit(random);
    int const degree = static_cast<int>(13.0 * unit(random));
    std::vector<double> coefficients(degree + 1);
    for (double& k : coefficients)
      k = unit(random);
    auto polynomial = [coefficients](double x) {
      double v = 0.0;
      for (size_t k = coefficients.size(); k-- > 0;)
        v = v * x + coefficients[k];
      return v;
    };
    double polynomialIntegral = 0.0;
    for (int k = 0; k <= degree; k++)
      polynomialIntegral += coefficients[k] * std::pow(L, k + 1) / (k + 1);
    struct Case
    {
      char const* name;
      std::function<double(double)> f;
      Interval range;
      double integral;
    } const cases[] = {
      {"sqrt", [c](double x) { return c * std::sqrt(x); }, Interval(0.0, L), c * 2.0 / 3.0 * std::pow(L, 1.5)},
      {"sine", [w](double x) { return 2.0 + std::sin(w * x); }, Interval(0.0, M_PI),
       2.0 * M_PI + (1.0 - std::cos(w * M_PI)) / w},
      {"polynomial", polynomial, Interval(0.0, L), polynomialIntegral},
    };
    for (Case const& k : cases)
      for (bool relative : {true, false})
        for (double tolerance : {1e-4, 1e-6, 1e-8, 1e-10})
        {
          SCOPED_TRACE(std::string(k.name) + " trial " + std::to_string(trial) + (relative ? " rel " : " abs ") +
                       Figure(tolerance));
          Integrand f(k.f);
          double result = 0.0;
          EXPECT_EQ(f.Integrate(k.range, tolerance, relative, &result), Error::No_errors);
          // Plus the rounding the contract states, 1e-14 of the integral (of |f|).
          double const allowed = (relative ? tolerance * k.integral : tolerance) + 1e-14 * k.integral;
          double const ratio = std::fabs(result - k.integral) / allowed;
          EXPECT_LE(ratio, 1.0) << result << " against " << k.integral;
          if (ratio > worstRatio)
            worstRatio = ratio, worstCase = trial;
        }
  }
  RecordProperty("worstRatio", std::to_string(worstRatio) + " in trial " + std::to_string(worstCase));
}

// A weak singularity |x - s|^p between the outermost nodes of a quarter: the quarter's own
// estimates can lie several times below its error, and the change from its parent's rule
// is what shows it. Every answer with status 0 meets its tolerance, over tolerances that
// bring the quarter's estimate near its target.
TEST_F(Integration1DTest, AWeakSingularityNearTheEndOfAQuarterMeetsTheTolerance)
{
  int checked = 0;
  for (double p : {-0.1, -0.05, 0.05})
    for (double at : {0.0015, 0.0023, 0.0035, 0.005}) // of the range, in the first quarter
      for (bool relative : {true, false})
        for (int step = 0; step < 24; step++)
        {
          double const exact = WeakSingularityIntegral(p, at);
          double const tolerance = std::pow(10.0, -3.0 - 0.25 * step) * (relative ? 1.0 : exact);
          SCOPED_TRACE("p " + Figure(p) + " at " + Figure(at) + (relative ? " rel " : " abs ") + Figure(tolerance));
          if (Expect_WeakSingularityMetIfAnswered(p, at, exact, tolerance, relative))
            checked++;
        }
  EXPECT_GT(checked, 200);
}

// A weak singularity |x - s|^p between the second and third nodes from the inner end of a
// quarter, beside the middle of its half: both rules of the quarter miss it alike, the tail
// of its coefficients is damped by their ratio, and its half's rule errs by as much as the
// quarter's, so that every estimate lies up to 7 times below the error while the quarter
// holds a quarter of the tolerance. Every answer with status 0 meets its tolerance, over
// tolerances that bring the quarter's estimates about its target.
TEST_F(Integration1DTest, AWeakSingularityThatItsRulesAndItsHalfMissAlikeMeetsTheTolerance)
{
  int checked = 0;
  for (double p : {-0.045, -0.02, 0.02, 0.045})
    for (double t : {0.9165, 0.917, 0.9175, 0.918}) // from the quarter's centre, in half-widths
      for (bool last : {false, true})               // the last quarter or the first
        for (bool relative : {true, false})
          for (int step = 0; step < 40; step++)
          {
            double const s = last ? 0.875 - 0.125 * t : 0.125 + 0.125 * t;
            double const exact = WeakSingularityIntegral(p, s);
            double const tolerance = std::pow(10.0, -3.0 - 0.125 * step) * (relative ? 1.0 : exact);
            SCOPED_TRACE("p " + Figure(p) + " t " + Figure(t) + (last ? " last" : " first") +
                         (relative ? " rel " : " abs ") + Figure(tolerance));
            if (Expect_WeakSingularityMetIfAnswered(p, s, exact, tolerance, relative))
              checked++;
          }
  EXPECT_GT(checked, 1000);
}

// A singularity |x - s|^p that lies exactly on a node of a quarter (as a node of a deep
// piece may lie on it by chance): the integrand is infinite there, and the sum with it. The
// call never answers success with a result that is not finite; where the singularity lies
// on a node that only the Kronrod rule takes, the sum, its error and its target were all
// infinite and the call answered success.
TEST_F(Integration1DTest, AnIntegrandInfiniteAtANodeIsNotAnsweredAsSuccess)
{
  double const nodes[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                           0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                           0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                           0.207784955007898467600689403773245, 0.0};
  int infinite = 0;
  for (double p : {-0.9, -0.5, -0.05})
    for (int j = 0; j < 8; j++)
      for (double side : {-1.0, 1.0})
        for (bool relative : {true, false})
        {
          // The second quarter of [0, 1]: centre 0.375, half-width 0.125, as the rule forms
          // its points.
          double const s = side < 0.0 ? 0.375 - 0.125 * nodes[j] : 0.375 + 0.125 * nodes[j];
          SCOPED_TRACE("p " + Figure(p) + " node " + std::to_string(j) + (side < 0.0 ? " left" : " right") +
                       (relative ? " rel" : " abs"));
          Integrand f([p, s](double x) { return std::pow(std::fabs(x - s), p); });
          double result = 0.0;
          Error const code = f.Integrate(Interval(0.0, 1.0), 1e-6, relative, &result);
          if (std::isfinite(result))
            continue;
          infinite++;
          EXPECT_EQ(code, Error::Not_converging) << result;
        }
  EXPECT_GT(infinite, 20);
}

} // namespace

namespace
{

// The run of Integrate as a plain loop that evaluates the rules of every record as it is
// stacked, the range and its halves included; its stack and counters persist as those of
// the integrator do.
class PlainRun
{
public:
  explicit PlainRun(std::function<double(double)> f) : f_(std::move(f)) {}

  Error Integrate(Interval const& range, double tolerance, bool relative, double* result,
                  std::vector<std::string>* warnings)
  {
    double const nodes[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                             0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                             0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                             0.207784955007898467600689403773245, 0.0};
    double const kw[8] = {0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
                          0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
                          0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
                          0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
    double const gw[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                          0.381830050505118944950369775488975, 0.417959183673469387755102040816327};
    double const roundingFactor = 50.0 * DBL_EPSILON;
    auto estimate = [&](double a, double b, double tol, unsigned level) {
      Piece p{a, b, 0.0, 0.0, 0.0, tol, 0.0, level};
      double const centre = 0.5 * (a + b), half = 0.5 * (b - a);
      double const fc = f_(centre);
      double k = kw[7] * fc, g = gw[3] * fc, m = kw[7] * std::fabs(fc);
      for (int j = 0; j < 7; j++)
      {
        double const dx = half * nodes[j];
        double const f1 = f_(centre - dx), f2 = f_(centre + dx);
        k += kw[j] * (f1 + f2);
        m += kw[j] * (std::fabs(f1) + std::fabs(f2));
        if (j % 2 == 1)
          g += gw[j / 2] * (f1 + f2);
      }
      // The gaps between the ends and the outermost nodes: the end value against the
      // quadratic through the three outermost nodes of its side.
      auto hidden = [&](double end, double sign, double c, double h) {
        double x[4], f[4];
        for (int i = 0; i < 4; i++)
        {
          x[i] = c + sign * h * nodes[i];
          f[i] = f_(x[i]);
        }
        double const fe = f_(end);
        double const d01 = (f[1] - f[0]) / (x[1] - x[0]), d12 = (f[2] - f[1]) / (x[2] - x[1]),
                     d23 = (f[3] - f[2]) / (x[3] - x[2]);
        double const d012 = (d12 - d01) / (x[2] - x[0]), d123 = (d23 - d12) / (x[3] - x[1]);
        double const d0123 = (d123 - d012) / (x[3] - x[0]);
        double const w0 = end - x[0], w1 = end - x[1], w2 = end - x[2];
        double const miss = std::fabs(fe - (f[0] + w0 * (d01 + w1 * d012)));
        double scale = std::fabs(fe);
        for (double v : f)
          scale = std::max(scale, std::fabs(v));
        return miss > 64.0 * std::fabs(d0123 * w0 * w1 * w2) + 1e-12 * scale ? miss * std::fabs(w0) : 0.0;
      };
      // The Legendre coefficients of degree 10 to 13 on the piece: the last pair times its
      // ratio to the pair before, times the half-width.
      double c[4];
      for (int d = 0; d < 4; d++)
      {
        auto legendre = [d](double t) {
          double previous = 1.0, current = t;
          for (int n = 2; n <= 10 + d; n++)
          {
            double const next = ((2.0 * n - 1.0) * t * current - (n - 1.0) * previous) / n;
            previous = current;
            current = next;
          }
          return current;
        };
        double const sign = d % 2 == 0 ? 1.0 : -1.0;
        double sum = kw[7] * legendre(nodes[7]) * fc;
        for (int j = 0; j < 7; j++)
          sum += kw[j] * legendre(nodes[j]) * (f_(centre + half * nodes[j]) + sign * f_(centre - half * nodes[j]));
        c[d] = std::fabs(sum) * (2.0 * (10 + d) + 1.0) / 2.0;
      }
      double const before = std::max(c[0], c[1]), last = std::max(c[2], c[3]);
      double const tail = last > 0.0 ? std::fabs(half) * last * std::min(1.0, last / before) : 0.0;
      // Where the last pair is a tenth of the pair before or more (as a singularity's are),
      // the last pair undamped, which a first piece meets too.
      p.slowTail = last > 0.0 && last >= 0.1 * before ? std::fabs(half) * last : 0.0;
      p.estimate = k * half;
      p.magnitude = m * std::fabs(half);
      p.error = std::max(std::fabs((k - g) * half), tail) + (hidden(a, -1.0, centre, half) + hidden(b, 1.0, centre, half));
      // A peak inside beyond both ends with rules that differ by more than 1e-3 of the
      // integral of |f|: twice that integral.
      if (p.error > 1e-3 * p.magnitude)
      {
        double peak = std::fabs(fc);
        for (int j = 0; j < 7; j++)
          peak = std::max({peak, std::fabs(f_(centre - half * nodes[j])), std::fabs(f_(centre + half * nodes[j]))});
        if (peak > 1.05 * std::max(std::fabs(f_(a)), std::fabs(f_(b))))
          p.error = std::max(p.error, 2.0 * p.magnitude);
      }
      return p;
    };
    unsigned const maxLevel = relative ? LevelLimit(tolerance) : 32;
    std::vector<Piece> stack{estimate(range.Min(), range.Max(), relative ? 0.0 : tolerance, 0)};
    double sum = 0.0, scale = 0.0, error = 0.0, rounding = 0.0;
    bool warned = false;
    Error code = Error::No_errors;
    while (!stack.empty())
    {
      Piece const r = stack.back();
      int const head = static_cast<int>(stack.size()) - 1;
      double const floor = roundingFactor * r.magnitude;
      double const target = std::max(relative ? std::fabs(r.estimate) * tolerance : r.tolerance, floor);
      stats.passes++;
      stats.maxStackDepth = std::max(stats.maxStackDepth, static_cast<unsigned>(head + 1));
      bool accept = (r.level >= 2 && r.error <= target && (r.level > 2 || r.slowTail <= target)) || r.level >= maxLevel;
      if (!accept && static_cast<long>(stats.passes) + head > 1000)
      {
        if (!warned)
          warnings->push_back("Integration1D::Integrate:  Exceeded maximum iterations (max = 1000)!\n");
        warned = true;
        code = Error::Not_converging;
        accept = true;
      }
      if (!accept)
      {
        double const m = 0.5 * (r.a + r.b), tol = relative ? 0.0 : r.tolerance / 2.0;
        stack.back() = estimate(r.a, m, tol, r.level + 1);
        stack.push_back(estimate(m, r.b, tol, r.level + 1));
        // The half whose errors are larger claims no less error than twice its parent's
        // change, both halves where neither comes near a quarter of it, where the run
        // estimates the parent (from the second level on, and for the quarters where the
        // error of either comes within a hundredth of its target).
        Piece& first = stack[stack.size() - 2];
        Piece& second = stack.back();
        auto near = [&](Piece const& q) {
          double const t = std::max(relative ? std::fabs(q.estimate) * tolerance : q.tolerance,
                                    roundingFactor * q.magnitude);
          return q.error > 1e-2 * t;
        };
        if (r.level >= 2 || (r.level == 1 && (near(first) || near(second))))
        {
          double const change = 2.0 * std::fabs(first.estimate + second.estimate - r.estimate);
          Piece& holder = first.error >= second.error ? first : second;
          if (holder.error < 0.25 * change)
          {
            first.error = std::max(first.error, change);
            second.error = std::max(second.error, change);
          }
          else
            holder.error = std::max(holder.error, change);
        }
        continue;
      }
      sum += r.estimate;
      scale += std::fabs(r.estimate);
      error += r.error;
      rounding += floor;
      stats.intervals++;
      stats.maxLevel = std::max(stats.maxLevel, r.level);
      stack.pop_back();
    }
    *result = sum;
    if (code != Error::No_errors)
      return code;
    if (!std::isfinite(sum) || !std::isfinite(error))
      return Error::Not_converging;
    double const allowed = relative ? tolerance * scale : tolerance;
    return error <= allowed + rounding ? Error::No_errors : Error::Not_converging;
  }

  Integration1D::Statistics stats;

private:
  struct Piece
  {
    double a, b, estimate, error, magnitude, tolerance, slowTail;
    unsigned level;
  };
  std::function<double(double)> f_;

  static unsigned LevelLimit(double tolerance)
  {
    if (!(tolerance > 0.0))
      return 32;
    double const level = std::floor(-std::log2(tolerance));
    return level <= 4.0 ? 4 : level >= 32.0 ? 32 : static_cast<unsigned>(level);
  }
};

// Seeded random integrands (polynomials of degree 5 as the swept areas of cubic pieces give,
// smooth ones, a jump, a kink and a weak singularity) over random ranges, in both modes at tolerances from 1e-3
// to 1e-30, each integrated by one object several times so that the later calls meet the
// limit of passes at the range itself: the sums, codes, counters and warnings are those of
// the plain run, exactly.
TEST_F(Integration1DTest, DeferredRulesGiveThePlainRunExactly)
{
  std::mt19937 random(2026);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int limited = 0;
  for (int trial = 0; trial < 60; trial++)
  {
    double c[6];
    for (double& k : c)
      k = 4.0 * unit(random) - 2.0;
    double const jump = unit(random), w = 1.0 + 20.0 * unit(random);
    double const lo = 2.0 * unit(random) - 1.0, hi = lo + (trial % 7 == 0 ? 0.0 : 3.0 * unit(random));
    struct Case
    {
      char const* name;
      std::function<double(double)> f;
    } const cases[] = {
      {"quintic", [c](double x) { return ((((c[5] * x + c[4]) * x + c[3]) * x + c[2]) * x + c[1]) * x + c[0]; }},
      {"smooth", [c, w](double x) { return c[0] + std::sin(w * x) * std::exp(c[1] * x); }},
      {"jump", [lo, hi, jump](double x) { return x < lo + jump * (hi - lo) ? -1.0 : 2.0; }},
      {"kink", [c, lo](double x) { return std::fabs(x - lo - 0.3) * c[2]; }},
      // A weak singularity beside the middle of the second half, where a quarter is held
      // to the tail of its slowly falling coefficients.
      {"weak singularity",
       [c, lo, hi](double x) { return c[3] * std::pow(std::fabs(x - lo - 0.7603 * (hi - lo)), 0.01 + 0.02 * std::fabs(c[4])); }},
    };
    for (Case const& k : cases)
      for (bool relative : {true, false})
        for (double tolerance : {1e-3, 1e-8, 1e-14, 1e-30})
        {
          SCOPED_TRACE(std::string(k.name) + " trial " + std::to_string(trial) + (relative ? " rel " : " abs ") +
                       Figure(tolerance));
          RQTest::RecordingHandler log;
          Integrand deferred(k.f);
          PlainRun plain(k.f);
          std::vector<std::string> expected;
          for (int call = 0; call < 20; call++)
          {
            double result = 1.0, reference = 2.0;
            Error const code = deferred.Integrate(Interval(lo, hi), tolerance, relative, &result);
            Error const referenceCode = plain.Integrate(Interval(lo, hi), tolerance, relative, &reference, &expected);
            EXPECT_EQ(result, reference) << "call " << call;
            EXPECT_EQ(code, referenceCode) << "call " << call;
            Integration1D::Statistics const& stats = deferred.Inquire_Statistics();
            EXPECT_EQ(stats.passes, plain.stats.passes);
            EXPECT_EQ(stats.intervals, plain.stats.intervals);
            EXPECT_EQ(stats.maxStackDepth, plain.stats.maxStackDepth);
            EXPECT_EQ(stats.maxLevel, plain.stats.maxLevel);
          }
          EXPECT_EQ(log.Texts("warning"), expected);
          EXPECT_TRUE(log.Texts("error").empty());
          limited += expected.empty() ? 0 : 1;
        }
  }
  // The jumps and kinks at the smallest tolerances reach the limit and pass it at the range.
  EXPECT_GT(limited, 100);
}

} // namespace

namespace
{

// An integrand that answers the rules' points at once, keeping them and the batch sizes.
class BatchIntegrand : public Integration1D
{
public:
  explicit BatchIntegrand(std::function<double(double)> f) : f_(std::move(f)) {}
  double Evaluate(double x) override
  {
    single.push_back(x);
    return f_(x);
  }
  void Evaluate_Points(double const* x, double* f, int n) override
  {
    batches.push_back(n);
    for (int i = 0; i < n; i++)
    {
      batched.push_back(x[i]);
      f[i] = f_(x[i]);
    }
  }
  std::vector<double> single, batched;
  std::vector<int> batches;

private:
  std::function<double(double)> f_;
};

// The points Evaluate is asked for, one by one.
class PointLog : public Integration1D
{
public:
  explicit PointLog(std::function<double(double)> f) : f_(std::move(f)) {}
  double Evaluate(double x) override
  {
    points.push_back(x);
    return f_(x);
  }
  std::vector<double> points;

private:
  std::function<double(double)> f_;
};

} // namespace

TEST_F(Integration1DTest, RulesAskForTheirPointsAtOnceInTheOrderOfSingleEvaluations)
{
  // Seeded smooth and kinked integrands: an integrand answering the points of a rule at
  // once gets the points that one answering them one by one gets, in the same order, in
  // batches of the points of a rule, and gives the same sums and codes bit for bit.
  std::mt19937 random(2611);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 40; trial++)
  {
    double const c = 4.0 * unit(random) - 2.0, w = 1.0 + 30.0 * unit(random);
    double const lo = 2.0 * unit(random) - 1.0, hi = lo + 3.0 * unit(random);
    std::function<double(double)> const f = trial % 2 ? std::function<double(double)>([c, w](double x) {
      return c + std::sin(w * x);
    })
                                                      : std::function<double(double)>([c, lo](double x) {
                                                          return std::fabs(x - lo - 0.3) * c;
                                                        });
    for (bool relative : {true, false})
    {
      SCOPED_TRACE(testing::Message() << "trial " << trial << (relative ? " rel" : " abs"));
      BatchIntegrand batch(f);
      PointLog plain(f);
      double a = 1.0, b = 2.0;
      Error const code = batch.Integrate(Interval(lo, hi), 1e-9, relative, &a);
      EXPECT_EQ(plain.Integrate(Interval(lo, hi), 1e-9, relative, &b), code);
      EXPECT_EQ(a, b);
      EXPECT_TRUE(batch.single.empty());
      EXPECT_EQ(batch.batched, plain.points);
      // A rule's 15 points and the ends its parent did not give, at once.
      std::size_t total = 0;
      for (int n : batch.batches)
      {
        EXPECT_GE(n, 15);
        EXPECT_LE(n, 17);
        total += static_cast<std::size_t>(n);
      }
      EXPECT_EQ(total, plain.points.size());
    }
  }
}
