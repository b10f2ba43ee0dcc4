// Uniform cubic and quartic B-splines: the span bases and their derivatives, the stored
// 29-point Gauss rule, arc-length breakpoints, span location with its clamping, the
// dispatchers, and the closed-form curvature integrals against numerical integration.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "vanex/GaussRule29.h"
#include "vanex/UniformBSpline.h"

using namespace vanex;

namespace
{

using SpanRoutine = double (*)(ConstDoubles, double);

// One degree's span routines of orders 0 .. d + 1 (the last one vanishes).
struct Degree
{
  int d;
  // The index is the order of the derivative: orders[0] gives the value and orders[1] the first
  // derivative, both with respect to the local parameter t of one span.
  std::vector<SpanRoutine> orders;
};

const std::vector<Degree> degrees = {
  {3, {cubic_basis_eval, cubic_basis_d1, cubic_basis_d2, cubic_basis_d3}},
  {4, {quartic_basis_eval, quartic_basis_d1, quartic_basis_d2, quartic_basis_d3, quartic_basis_d4}},
};

const std::vector<double> local_parameters = {0.0, 0.1, 0.37, 0.5, 0.81, 1.0};

// Control values that are zero except for a one at k, counted from 0. A span routine is linear in
// its control values, so with this vector it returns the weight of basis k alone.
std::vector<double> unit(int d, int k)
{
  std::vector<double> e(static_cast<std::size_t>(d + 1), 0.0);
  e[static_cast<std::size_t>(k)] = 1.0;
  return e;
}

TEST(UniformBSpline, BasesSumToOneAndTheirDerivativesToZero)
{
  for (const Degree& g : degrees)
  {
    // With every control value equal to one, a span routine returns the plain sum of its basis
    // weights, or of their derivatives.
    std::vector<double> ones(static_cast<std::size_t>(g.d + 1), 1.0);
    for (double t : local_parameters)
    {
      EXPECT_NEAR(g.orders[0](ones, t), 1.0, 1e-15) << "degree " << g.d << " t " << t;
      for (std::size_t order = 1; order < g.orders.size(); order++)
        EXPECT_NEAR(g.orders[order](ones, t), 0.0, 1e-14) << "degree " << g.d << " order " << order << " t " << t;
    }
  }
}

TEST(UniformBSpline, EndWeights)
{
  // Weights at t = 0, in control point order. At t = 1 the same numbers appear in reverse, hence
  // the index d - k below. The last control point has no weight at the start and the first has
  // none at the end, so the end of one span has the same value as the start of the next.
  const std::vector<std::vector<double>> at0 = {{1.0 / 6, 4.0 / 6, 1.0 / 6, 0},
                                                {1.0 / 24, 11.0 / 24, 11.0 / 24, 1.0 / 24, 0}};
  for (std::size_t g = 0; g < degrees.size(); g++)
  {
    int d = degrees[g].d;
    SpanRoutine value = degrees[g].orders[0];
    for (int k = 0; k <= d; k++)
    {
      EXPECT_NEAR(value(unit(d, k), 0.0), at0[g][static_cast<std::size_t>(k)], 1e-16) << d << " " << k;
      EXPECT_NEAR(value(unit(d, k), 1.0), at0[g][static_cast<std::size_t>(d - k)], 1e-16) << d << " " << k;
    }
  }
}

// Each routine of order k + 1 is the t-derivative of the one of order k, per basis value.
TEST(UniformBSpline, EachOrderIsTheDerivativeOfThePrevious)
{
  // Step of the central difference. Its truncation error is of the order of h squared, 1e-10, and
  // rounding adds about 1e-16 / 1e-5 = 1e-11, both well below the tolerance of 1e-8.
  const double h = 1e-5;
  for (const Degree& g : degrees)
    for (std::size_t order = 0; order + 1 < g.orders.size(); order++)
      for (int k = 0; k <= g.d; k++)
        for (double t : {0.2, 0.5, 0.73})
        {
          std::vector<double> e = unit(g.d, k);
          double difference = (g.orders[order](e, t + h) - g.orders[order](e, t - h)) / (2 * h);
          EXPECT_NEAR(g.orders[order + 1](e, t), difference, 1e-8)
            << "degree " << g.d << " order " << order + 1 << " basis " << k << " t " << t;
        }
}

TEST(UniformBSpline, SinglePrecisionQuarticBasesMatchTheSpanRoutines)
{
  using Sp = void (*)(float, Reals);
  const std::vector<std::pair<Sp, SpanRoutine>> pairs = {
    {quartic_basis_sp, quartic_basis_eval},
    {quartic_basis_d1_sp, quartic_basis_d1},
    {quartic_basis_d2_sp, quartic_basis_d2}};
  for (std::size_t order = 0; order < pairs.size(); order++)
    for (double t : local_parameters)
    {
      // The start value -9 is far from the expected weights, so an entry the routine fails to
      // write shows up. The routine fills all five weights in one call, while the span routine
      // gives them one unit vector at a time.
      std::vector<float> w(5, -9.0f);
      pairs[order].first(static_cast<float>(t), w);
      for (int k = 0; k < 5; k++)
        EXPECT_NEAR(w[static_cast<std::size_t>(k)], pairs[order].second(unit(4, k), t), 2e-6)
          << "order " << order << " basis " << k << " t " << t;
    }
}

TEST(UniformBSpline, StoredGaussRule)
{
  using gauss29::abscissa;
  using gauss29::weight;
  // The middle abscissa is stored as a tiny positive number instead of zero. It is its own mirror
  // image, so the antisymmetry check below has to skip it.
  EXPECT_EQ(abscissa[14], 2e-16f);
  for (int i = 0; i < gauss29::points; i++)
  {
    if (i != 14)
    {
      EXPECT_EQ(abscissa[i], -abscissa[28 - i]) << i;
    }
    EXPECT_EQ(weight[i], weight[28 - i]) << i;
    if (i > 0)
    {
      EXPECT_LT(abscissa[i - 1], abscissa[i]) << i;
    }
  }
  // Exact for polynomials up to degree 57, up to the rounding of the stored values.
  for (int k = 0; k <= 57; k++)
  {
    double sum = 0.0;
    for (int i = 0; i < gauss29::points; i++)
      sum += static_cast<double>(weight[i]) * std::pow(static_cast<double>(abscissa[i]), k);
    // The integral of x^k over -1..1 is zero for odd k and 2 / (k + 1) for even k. For k = 0 this
    // checks that the weights sum to 2.
    EXPECT_NEAR(sum, k % 2 == 1 ? 0.0 : 2.0 / (k + 1), 3e-7) << "x^" << k;
  }
}

std::vector<double> breakpoints(const std::vector<double>& x, const std::vector<double>& y, int d)
{
  int n = static_cast<int>(x.size());
  // n control points of degree d form n - d spans, which have n - d + 1 ends: 7 points give 5
  // breakpoints for a cubic and 4 for a quartic.
  std::vector<double> bp(static_cast<std::size_t>(n - d + 1), -1.0);
  bspline_breakpoints(bp, x, y, n, d);
  return bp;
}

TEST(UniformBSpline, EquallySpacedControlValuesGiveEquallySpacedBreakpoints)
{
  for (int d : {3, 4})
  {
    std::vector<double> x, y;
    for (int i = 0; i < 9; i++)
    {
      x.push_back(0.5 + 0.25 * i);
      y.push_back(-2.0 - 0.75 * i);
    }
    std::vector<double> bp = breakpoints(x, y, d);
    // Evenly spaced control values make a straight line traversed at constant speed, so all spans
    // are equally long. Nine points give 6 cubic or 5 quartic spans, and breakpoint i is i / m.
    int m = 9 - d;
    for (int i = 0; i <= m; i++)
      EXPECT_NEAR(bp[static_cast<std::size_t>(i)], static_cast<double>(i) / m, 1e-15) << "degree " << d << " bp " << i;
  }
}

// The arc length of each span by a fine midpoint sum.
std::vector<double> arc_fractions(const std::vector<double>& x, const std::vector<double>& y, int d)
{
  int m = static_cast<int>(x.size()) - d;
  SpanRoutine slope = d == 3 ? cubic_basis_d1 : quartic_basis_d1;
  std::vector<double> s = {0.0};
  const int steps = 20000;
  for (int i = 1; i <= m; i++)
  {
    double sum = 0.0;
    for (int k = 0; k < steps; k++)
    {
      double t = (k + 0.5) / steps;
      // Spans count from 1, and span i reads the d + 1 control values that start at value i.
      double xt = slope(ConstDoubles(x).from(i), t), yt = slope(ConstDoubles(y).from(i), t);
      sum += std::sqrt(xt * xt + yt * yt) / steps;
    }
    s.push_back(s.back() + sum);
  }
  // Dividing by the total length turns the running sums into fractions that end at 1.
  for (double& v : s)
    v /= s.back();
  return s;
}

TEST(UniformBSpline, BreakpointsAreArcLengthFractions)
{
  const std::vector<double> x = {0.0, 0.1, 0.5, 1.4, 1.6, 3.0, 3.1}, y = {0.0, 0.4, 0.2, 0.9, -0.5, 0.3, 0.35};
  for (int d : {3, 4})
  {
    std::vector<double> bp = breakpoints(x, y, d), expected = arc_fractions(x, y, d);
    ASSERT_EQ(bp.size(), expected.size());
    EXPECT_EQ(bp.front(), 0.0);
    EXPECT_EQ(bp.back(), 1.0);
    for (std::size_t i = 0; i < bp.size(); i++)
      EXPECT_NEAR(bp[i], expected[i], 2e-7) << "degree " << d << " bp " << i;
  }
}

TEST(UniformBSpline, ACurveOfNoLengthSharesTheParameterEqually)
{
  // All control points coincide, so the total length is zero and cannot serve as a divisor. The
  // three cubic spans then get equal shares of the parameter.
  std::vector<double> x(6, 0.3), y(6, -1.0);
  EXPECT_EQ(breakpoints(x, y, 3), (std::vector<double>{0.0, 1.0 / 3, 2.0 / 3, 1.0}));
  // This line does have length, but six points of degree 5 form a single span, so only the ends 0
  // and 1 remain.
  std::vector<double> line = {0, 1, 2, 3, 4, 5};
  EXPECT_EQ(breakpoints(line, line, 5), (std::vector<double>{0.0, 1.0}));
}

TEST(UniformBSpline, SpanLocation)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case
  {
    std::vector<double> bp;
    double u;
    int span;
    double t;
  };
  // A value on an inner breakpoint belongs to the span that ends there: 0.2 gives span 1 with t =
  // 1, not span 2 with t = 0. Inside a span t is the fraction covered, as in (0.35 - 0.2) / 0.3 =
  // 0.5. Values below the range and NaN give the start of span 1, values above it the end of the
  // last span.
  const std::vector<double> bp = {0.0, 0.2, 0.5, 1.0};
  const std::vector<Case> cases = {
    {bp, -1.0, 1, 0.0},  {bp, 0.0, 1, 0.0}, {bp, nan, 1, 0.0},  {bp, 0.1, 1, 0.5},   {bp, 0.2, 1, 1.0},
    {bp, 0.35, 2, 0.5},  {bp, 0.5, 2, 1.0}, {bp, 0.875, 3, 0.75}, {bp, 1.0, 3, 1.0}, {bp, 7.0, 3, 1.0},
    {{0.0, 0.2, 0.1, 0.15}, 0.5, 3, 1.0}, // breakpoints that do not ascend: no span holds u
  };
  for (const Case& c : cases)
  {
    // Both results start at values outside their valid ranges, so a case that leaves them unset
    // fails.
    int span = -1;
    double t = -1.0;
    bspline_find_span(span, t, c.bp, 6, 3, c.u);
    EXPECT_EQ(span, c.span) << c.u;
    EXPECT_NEAR(t, c.t, 1e-15) << c.u;
  }
}

TEST(UniformBSpline, DispatchersEvaluateTheLocatedSpan)
{
  const std::vector<double> P = {1.0, 2.0, 5.0, 3.0, 7.0, -1.0};
  const std::vector<double> bp3 = {0.0, 0.2, 0.5, 1.0}, bp4 = {0.0, 0.4, 1.0};
  using Dispatcher = double (*)(ConstDoubles, ConstBreakpoints, int, int, double);
  const std::vector<Dispatcher> dispatchers = {bspline_eval, bspline_eval_d1, bspline_eval_d2, bspline_eval_d3,
                                               bspline_eval_d4};
  struct Case
  {
    double u;
    int span3;
    double t3;
    int span4;
    double t4;
  };
  // The same u falls in different spans for the two degrees. For 0.65 the cubic has t = (0.65 -
  // 0.5) / 0.5 = 0.3 on span 3, the quartic t = (0.65 - 0.4) / 0.6 = 0.41667 on span 2.
  const std::vector<Case> cases = {{-2.0, 1, 0.0, 1, 0.0}, {0.2, 1, 1.0, 1, 0.5}, {0.65, 3, 0.3, 2, 0.4166666666666667},
                                   {0.5, 2, 1.0, 2, 1.0 / 6}, {3.0, 3, 1.0, 2, 1.0}};
  // The dispatchers' derivatives are compared with the span routines directly, without dividing by
  // the span's width in u. They are therefore derivatives with respect to the local t, and a
  // caller who needs d/du has to scale them.
  for (std::size_t order = 0; order < dispatchers.size(); order++)
    for (const Case& c : cases)
    {
      // A cubic has no fourth-order routine in the table, and its fourth derivative is zero.
      double cubic = order < 4 ? degrees[0].orders[order](ConstDoubles(P).from(c.span3), c.t3) : 0.0;
      double quartic = degrees[1].orders[order](ConstDoubles(P).from(c.span4), c.t4);
      EXPECT_NEAR(dispatchers[order](P, bp3, 6, 3, c.u), cubic, 1e-13) << "order " << order << " u " << c.u;
      EXPECT_NEAR(dispatchers[order](P, bp4, 6, 4, c.u), quartic, 1e-13) << "order " << order << " u " << c.u;
      // Degrees other than 3 and 4 are not an error for the dispatchers: the result is exactly
      // zero at every order.
      for (int d : {2, 5})
        EXPECT_EQ(dispatchers[order](P, bp4, 6, d, c.u), 0.0) << "degree " << d;
    }
}

// The cubic span of control values P in closed form at t, for the integrals' references.
double kappa_xprime(const std::vector<double>& K, const std::vector<double>& X, double t)
{
  // The integrand of the slope integral, curvature times dx/dt. Curvature and x are cubic spans
  // over the same local parameter.
  return cubic_basis_eval(K, t) * cubic_basis_d1(X, t);
}

// int_0^t f by composite Simpson.
double simpson(const std::function<double(double)>& f, double t)
{
  // Simpson's rule needs an even number of steps. The ends weigh 1 and the inner points alternate
  // between 4 and 2; for t = 0 the step is zero and so is the result.
  const int steps = 400;
  double h = t / steps, sum = f(0.0) + f(t);
  for (int k = 1; k < steps; k++)
    sum += (k % 2 == 1 ? 4.0 : 2.0) * f(k * h);
  return sum * h / 3.0;
}

TEST(CurvatureIntegrals, ZeroAndConstantCurvature)
{
  // The control values in line give x(t) = t with dx/dt = 1, so constant curvature k has a simple
  // closed form. At t = 0.6 the slope is 0.35 - 1.75 * 0.6 = -0.7 and the camber -0.2 + 0.21 -
  // 0.315 = -0.305. The uneven X serves the case of zero curvature, where the camber rises by s0
  // times the change in x.
  const std::vector<double> X = {0.1, 0.3, 0.8, 1.7}, line = {-1.0, 0.0, 1.0, 2.0}, zero(4, 0.0);
  const double s0 = 0.35, y0 = -0.2, k = 1.75;
  const std::vector<double> constant(4, k);
  for (double t : {0.0, 0.25, 0.6, 1.0})
  {
    EXPECT_EQ(curvature_slope_integral(zero, X, s0, t), s0);
    double rise = cubic_basis_eval(X, t) - cubic_basis_eval(X, 0.0);
    EXPECT_NEAR(curvature_camber_integral(zero, X, s0, y0, t), y0 + s0 * rise, 1e-15) << t;
    EXPECT_NEAR(curvature_slope_integral(constant, line, s0, t), s0 - k * t, 1e-15) << t;
    EXPECT_NEAR(curvature_camber_integral(constant, line, s0, y0, t), y0 + s0 * t - k * t * t / 2, 1e-15) << t;
  }
}

TEST(CurvatureIntegrals, MatchNumericalIntegration)
{
  const std::vector<double> K = {0.8, -1.3, 2.1, 0.4}, X = {0.05, 0.2, 0.6, 0.75};
  const double s0 = -0.4, y0 = 0.15;
  for (double t : {0.1, 0.45, 0.9, 1.0})
  {
    // The slope falls as curvature accumulates: it is s0 minus the integral of curvature times
    // dx/dt from 0 to tau.
    auto slope = [&](double tau) { return s0 - simpson([&](double v) { return kappa_xprime(K, X, v); }, tau); };
    EXPECT_NEAR(curvature_slope_integral(K, X, s0, t), slope(t), 1e-12) << t;
    // The camber reference integrates the closed-form slope, which the check above compares with
    // quadrature at the same t. This avoids nesting one numerical integral inside another.
    auto rise = [&](double v) { return curvature_slope_integral(K, X, s0, v) * cubic_basis_d1(X, v); };
    double camber = y0 + simpson(rise, t);
    EXPECT_NEAR(curvature_camber_integral(K, X, s0, y0, t), camber, 1e-12) << t;
  }
}

TEST(CurvatureIntegrals, BelowTheSmallestParameterTheStartValuesReturn)
{
  // The huge X makes dx/dt equal 1e20, so even t = 9e-17 would change the slope by 5 * 1e20 *
  // 9e-17 = 45000 if it were integrated. Exact equality with the start values therefore proves
  // that such a t, like zero or a negative one, returns early.
  const std::vector<double> K = {5, 5, 5, 5}, X = {-1e20, 0, 1e20, 2e20};
  for (double t : {-1.0, 0.0, 9e-17})
  {
    EXPECT_EQ(curvature_slope_integral(K, X, 0.5, t), 0.5) << t;
    EXPECT_EQ(curvature_camber_integral(K, X, 0.5, -3.0, t), -3.0) << t;
  }
}

} // namespace
