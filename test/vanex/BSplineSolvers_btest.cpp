// Ordinates of uniform B-spline curves at given abscissas (span search, forced end spans,
// the start shortcut, decreasing curves, the inversion's stop), the Gauss-Jordan solve in
// both precisions, and the polynomial bisection with its flags.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GeneratorConsole.h"
#include "fortran_rt/ListDirected.h"
#include "vanex/BSplineSolvers.h"

using namespace vanex;
using vanex_test::CapturedConsole;
using vanex_test::expect_stop;

namespace
{

using SpanRoutine = double (*)(ConstDoubles, double);
using Solver = void (*)(Doubles, ConstDoubles, int, ConstDoubles, ConstDoubles, int, int);

SpanRoutine span_value(int d)
{
  return d == 3 ? cubic_basis_eval : quartic_basis_eval;
}

struct Curve
{
  std::vector<double> X, Y;
  int d;
  int n() const { return static_cast<int>(X.size()); }
  int spans() const { return n() - d; }
  double x(int span, double t) const { return span_value(d)(ConstDoubles(X).from(span), t); }
  double y(int span, double t) const { return span_value(d)(ConstDoubles(Y).from(span), t); }
};

std::vector<Curve> curves()
{
  const std::vector<double> X = {-0.3, 0.0, 0.1, 0.35, 0.5, 0.9, 1.2, 1.3};
  const std::vector<double> Y = {0.2, -0.1, 0.4, 0.3, 0.8, 0.5, 0.55, 0.1};
  std::vector<double> reversed;
  for (double v : X)
    reversed.push_back(-v);
  return {{X, Y, 3}, {X, Y, 4}, {reversed, Y, 3}, {reversed, Y, 4}};
}

// Every span's ends and three inner points, in increasing abscissa, with the ordinates
// of the curve there.
void samples(const Curve& c, std::vector<double>& x, std::vector<double>& y)
{
  std::vector<std::pair<double, double>> points;
  for (int j = 1; j <= c.spans(); j++)
    for (double t : {0.0, 0.2, 0.6, 0.95})
      points.emplace_back(c.x(j, t), c.y(j, t));
  points.emplace_back(c.x(c.spans(), 1.0), c.y(c.spans(), 1.0));
  std::sort(points.begin(), points.end());
  for (const auto& p : points)
  {
    x.push_back(p.first);
    y.push_back(p.second);
  }
}

TEST(BSplineSolvers, OrdinatesAlongIncreasingAndDecreasingCurves)
{
  for (Solver solve : {bspline_y_at_x, bspline_y_at_x2})
    for (const Curve& c : curves())
    {
      std::vector<double> x, expected;
      samples(c, x, expected);
      std::vector<double> y(x.size(), -99.0);
      solve(y, x, static_cast<int>(x.size()), c.X, c.Y, c.n(), c.d);
      for (std::size_t k = 0; k < x.size(); k++)
        EXPECT_NEAR(y[k], expected[k], 1e-13) << "degree " << c.d << " x " << x[k];
    }
}

// A span that starts flat (x(t) = t^3 / 6 on span 1): an abscissa 5e-17 past its start
// gets t = 0 exactly from bspline_y_at_x, while bspline_y_at_x2 inverts it to a small
// t > 0.
TEST(BSplineSolvers, AnAbscissaAtTheSpanStart)
{
  const std::vector<double> X = {0, 0, 0, 1, 2, 3}, Y = {1, 2, 4, 3, 5, 6};
  const std::vector<double> x = {5e-17, 0.5};
  std::vector<double> y(2, 0.0), y2(2, 0.0);
  bspline_y_at_x(y, x, 2, X, Y, 6, 3);
  bspline_y_at_x2(y2, x, 2, X, Y, 6, 3);
  EXPECT_EQ(y[0], cubic_basis_eval(Y, 0.0));
  EXPECT_NE(y2[0], y[0]);
  EXPECT_NEAR(y2[0], y[0], 1e-4);
  EXPECT_NEAR(y2[1], y[1], 1e-13);
}

// Abscissas beyond the curve (which runs from 0 to 18, y = 1 + x / 6): inner ones keep
// their ordinates;
// a first or last one forced into an end span drives the inversion to the span's end
// and stops the run.
TEST(BSplineSolvers, AbscissasOutsideTheCurve)
{
  const std::vector<double> X = {-6, 0, 6, 12, 18, 24}, Y = {0, 1, 2, 3, 4, 5};
  for (Solver solve : {bspline_y_at_x, bspline_y_at_x2})
  {
    const std::vector<double> x = {0.0, 27.0, 9.0, -9.0, 18.0};
    std::vector<double> y(5, -7.0);
    solve(y, x, 5, X, Y, 6, 3);
    EXPECT_EQ(y[1], -7.0);
    EXPECT_EQ(y[3], -7.0);
    EXPECT_NEAR(y[2], 2.5, 1e-13);
    EXPECT_NEAR(y[4], 4.0, 1e-13);
  }
  // The first abscissa is always taken in span 1, even one that lies in a later span.
  struct Case
  {
    Solver solve;
    std::vector<double> x;
    bool stops;
    double residual, t;
  };
  const std::vector<Case> cases = {{bspline_y_at_x, {3.0, 22.5}, true, 4.5, 1.0},
                                   {bspline_y_at_x2, {3.0, 22.5}, false, 0.0, 0.0},
                                   {bspline_y_at_x, {-4.5, 9.0}, true, 4.5, 0.0},
                                   {bspline_y_at_x2, {-4.5, 9.0}, true, 4.5, 0.0},
                                   {bspline_y_at_x2, {9.0, 12.0}, true, 3.0, 1.0}};
  for (const Case& c : cases)
  {
    std::vector<double> y(2, -7.0);
    if (!c.stops)
    {
      c.solve(y, c.x, 2, X, Y, 6, 3);
      EXPECT_EQ(y[1], -7.0);
      continue;
    }
    std::string record = fortran_rt::list_record({"FAILED to converge cubic abs(u-xs_0)", c.residual, c.t});
    expect_stop([&] { c.solve(y, c.x, 2, X, Y, 6, 3); }, record + "\n", record.substr(1));
  }
}

TEST(BSplineSolvers, SpanInversionFailures)
{
  struct Case
  {
    double (*invert)(ConstDoubles, double);
    std::vector<double> P;
    const char* message;
  };
  const std::vector<Case> cases = {{cubic_invert_x, {0, 1, 2, 3}, "FAILED to converge cubic abs(u-xs_0)"},
                                   {quartic_invert_x, {0, 1, 2, 3, 4}, "FAILED to converge Quartic abs(u-xs_0)"}};
  for (const Case& c : cases)
  {
    // The span runs from 1 to 2 (cubic) or from 1.5 to 2.5 (quartic); 5 lies beyond it.
    double end = c.P.size() == 4 ? cubic_basis_eval(c.P, 1.0) : quartic_basis_eval(c.P, 1.0);
    std::string record = fortran_rt::list_record({c.message, 5.0 - end, 1.0});
    expect_stop([&] { c.invert(c.P, 5.0); }, record + "\n", record.substr(1));
    EXPECT_NEAR(c.invert(c.P, end - 0.25), 0.75, 1e-14) << c.message;
  }
}

TEST(BSplineSolvers, DegreesOtherThanThreeOrFourLeaveTheOrdinates)
{
  const std::vector<double> X = {0, 1, 2, 3, 4, 5}, x = {0.5, 2.0};
  for (int d : {2, 5})
  {
    std::vector<double> y(2, -7.0);
    bspline_y_at_x(y, x, 2, X, X, 6, d);
    bspline_y_at_x2(y, x, 2, X, X, 6, d);
    EXPECT_EQ(y, (std::vector<double>{-7.0, -7.0})) << d;
  }
}

// A column-major system n x (n + m).
template<class T>
std::vector<T> system_of(const std::vector<std::vector<double>>& columns)
{
  std::vector<T> A;
  for (const auto& column : columns)
    for (double v : column)
      A.push_back(static_cast<T>(v));
  return A;
}

template<class T>
void check_solves(double tolerance)
{
  // The identity returns the right-hand sides unchanged.
  std::vector<T> A = system_of<T>({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3, -2, 7}, {1, 2, 3}});
  std::vector<T> expected(A.begin() + 9, A.end());
  int flag = 5;
  GAUSS_JORDAN(3, 2, fortran_rt::Array1<T>(A), flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(std::vector<T>(A.begin() + 9, A.end()), expected);
  // A zero first pivot needs a row exchange; solution (1, -1, 2) and (0, 1, 0).
  std::vector<T> B = system_of<T>({{0, 1, 2}, {2, 1, 1}, {1, 1, 0}, {0, 2, 1}, {2, 1, 1}});
  GAUSS_JORDAN(3, 2, fortran_rt::Array1<T>(B), flag);
  EXPECT_EQ(flag, 0);
  const std::vector<double> solution = {1, -1, 2, 0, 1, 0};
  for (std::size_t k = 0; k < 6; k++)
    EXPECT_NEAR(B[9 + k], solution[k], tolerance) << k;
  // A singular matrix fails at its second pivot.
  std::vector<T> S = system_of<T>({{1, 2}, {2, 4}, {1, 1}});
  CapturedConsole console;
  GAUSS_JORDAN(2, 1, fortran_rt::Array1<T>(S), flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(console.str(), " GAUSS_JORDAN FAILED: Zero pivot term\n");
}

TEST(BSplineSolvers, GaussJordanInSingleAndDoublePrecision)
{
  check_solves<float>(1e-6);
  check_solves<double>(1e-14);
}

TEST(BSplineSolvers, PolynomialValues)
{
  const std::vector<float> c = {1.0f, -2.0f, 0.5f, 3.0f};
  const std::vector<std::pair<int, float>> cases = {{-1, 1.0f}, {0, 1.0f}, {1, -3.0f}, {3, 23.0f}};
  for (const auto& k : cases)
    EXPECT_EQ(poly_eval(2.0f, c, k.first), k.second) << k.first;
}

TEST(BSplineSolvers, PolynomialBisection)
{
  struct Case
  {
    std::vector<float> c;
    float a, b;
    int flag;
    float root;
    float tolerance;
  };
  const std::vector<Case> cases = {
    {{-0.5f, 1.0f}, 0.0f, 1.0f, 0, 0.5f, 0.0f},                   // found at the first halving
    {{1.0f, 1.0f}, 0.0f, 1.0f, 1, 42.0f, 0.0f},                   // no sign change: root untouched
    {{0.0f, 0.0f, -1.0f, 0.0f, 1.0f}, 0.5f, 2.0f, 0, 1.0f, 1e-6f}, // x^4 - x^2 on [0.5, 2]
    {{1000.0f, -7000.0f}, 0.0f, 1.0f, 2, 1.0f / 7.0f, 1e-6f},     // too steep for the tolerance
  };
  for (const Case& c : cases)
  {
    int flag = 9;
    float root = 42.0f;
    poly_bisect(static_cast<int>(c.c.size()) - 1, c.c, c.a, c.b, flag, root);
    EXPECT_EQ(flag, c.flag) << c.c[0];
    EXPECT_NEAR(root, c.root, c.tolerance) << c.c[0];
  }
}

} // namespace
