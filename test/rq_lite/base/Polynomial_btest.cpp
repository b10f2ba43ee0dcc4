// Power-basis polynomials: evaluation, derivatives of several orders, sums, differences
// and products of unequal degrees, raising and trimming the degree, and the slopes of the
// three-point parabola.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/base/Polynomial.h"

using RQ::Polynomial;

namespace
{

// Entry i of c is the coefficient of x^i. Only entries 0 to degree are compared, so c may be a
// longer scratch buffer with leftovers past the degree.
void ExpectPolynomial(std::vector<double> const& c, int degree, std::vector<double> const& expected,
                      std::string const& what)
{
  // A wrong degree returns from this helper before the loop can index past the end of expected;
  // the calling test still carries on. The cast keeps the subtraction signed.
  ASSERT_EQ(degree, static_cast<int>(expected.size()) - 1) << what;
  for (int i = 0; i <= degree; i++)
    EXPECT_DOUBLE_EQ(c[i], expected[i]) << what << " [" << i << "]";
}

} // namespace

TEST(PolynomialTest, Evaluate)
{
  struct Case
  {
    std::vector<double> c;
    int degree;
    double x, expected;
  };
  // Worked by hand: 1 - 1.5 + 0.5 = 0, 1 - 6 + 8 = 3 and 1 - 2 + 4 - 8 = -5. With degree -1 the
  // stored 7 must not count.
  Case const cases[] = {
    {{5.0}, 0, 3.0, 5.0},
    {{1.0, -3.0, 2.0}, 2, 0.5, 0.0},
    {{1.0, -3.0, 2.0}, 2, 2.0, 3.0},
    {{1.0, 1.0, 1.0, 1.0}, 3, -2.0, -5.0},
    {{7.0}, -1, 3.0, 0.0}, // the zero polynomial
  };
  for (Case const& c : cases)
    EXPECT_DOUBLE_EQ(Polynomial::Evaluate(c.c.data(), c.degree, c.x), c.expected) << c.degree << " " << c.x;
}

TEST(PolynomialTest, Derivative)
{
  // 1 - 3x + 2x^2 + x^3.
  std::vector<double> const c = {1.0, -3.0, 2.0, 1.0};
  struct Case
  {
    int order;
    std::vector<double> expected;
  };
  // Order 0 is expected to give the first derivative, the same as order 1, and not the polynomial
  // itself.
  Case const cases[] = {
    {0, {-3.0, 4.0, 3.0}}, {1, {-3.0, 4.0, 3.0}}, {2, {4.0, 6.0}}, {3, {6.0}}};
  for (Case const& k : cases)
  {
    // The fill value and the odd starting degree make any output that is left unwritten show up as
    // a mismatch.
    std::vector<double> out(4, -99.0);
    int degree = -7;
    Polynomial::Derivative(out.data(), &degree, c.data(), 3, k.order);
    ExpectPolynomial(out, degree, k.expected, "order " + std::to_string(k.order));
  }
}

TEST(PolynomialTest, SumsDifferencesAndProducts)
{
  std::vector<double> const a = {1.0, 2.0};            // 1 + 2x
  std::vector<double> const b = {3.0, 0.0, 1.0};       // 3 + x^2
  // Four slots fit the largest result here, the product of degrees 1 + 2 = 3. The buffer is reused
  // without being reset.
  std::vector<double> out(4, -99.0);
  int degree = -7;
  Polynomial::Add(out.data(), &degree, a.data(), 1, b.data(), 2);
  ExpectPolynomial(out, degree, {4.0, 2.0, 1.0}, "a + b");
  Polynomial::Add(out.data(), &degree, b.data(), 2, a.data(), 1);
  ExpectPolynomial(out, degree, {4.0, 2.0, 1.0}, "b + a");
  // The longer operand is the one subtracted, so its unmatched x^2 term must come out negated.
  Polynomial::Subtract(out.data(), &degree, a.data(), 1, b.data(), 2);
  ExpectPolynomial(out, degree, {-2.0, 2.0, -1.0}, "a - b");
  Polynomial::Subtract(out.data(), &degree, b.data(), 2, a.data(), 1);
  ExpectPolynomial(out, degree, {2.0, -2.0, 1.0}, "b - a");

  std::vector<double> const plus = {1.0, 1.0}, minus = {1.0, -1.0};
  Polynomial::Multiply(out.data(), &degree, plus.data(), 1, minus.data(), 1);
  ExpectPolynomial(out, degree, {1.0, 0.0, -1.0}, "(1 + x)(1 - x)");
  Polynomial::Multiply(out.data(), &degree, a.data(), 1, b.data(), 2);
  ExpectPolynomial(out, degree, {3.0, 6.0, 1.0, 2.0}, "(1 + 2x)(3 + x^2)");
}

TEST(PolynomialTest, ElevateAndReduce)
{
  std::vector<double> c = {1.0, 2.0, -99.0, -99.0};
  int degree = 1;
  Polynomial::Elevate(c.data(), &degree, 3);
  ExpectPolynomial(c, degree, {1.0, 2.0, 0.0, 0.0}, "elevate");
  // A target below the current degree leaves the degree at 3.
  Polynomial::Elevate(c.data(), &degree, 2);
  EXPECT_EQ(degree, 3);

  struct Case
  {
    std::vector<double> c;
    double tolerance;
    int expected;
  };
  // Trimming runs from the top and stops at the first coefficient whose magnitude reaches the
  // tolerance: in the first row 1e-12 and 0 go, 2 stays, giving degree 1. The last row keeps -2,
  // so the sign must not matter.
  Case const cases[] = {
    {{1.0, 2.0, 0.0, 1e-12}, 1e-9, 1},
    {{5.0}, 1e-9, 0},
    {{0.0, 0.0, 0.0}, 1e-9, 0}, // never below 0
    {{1.0, 2.0, 1e-9}, 1e-9, 2}, // not smaller than the tolerance
    {{1.0, -2.0, -1e-10}, 1e-9, 1},
  };
  for (Case const& k : cases)
  {
    int d = static_cast<int>(k.c.size()) - 1;
    Polynomial::Reduce(k.c.data(), &d, k.tolerance);
    EXPECT_EQ(d, k.expected) << k.c.size();
  }
}

TEST(PolynomialTest, QuadraticDerivative)
{
  // Through (0, 0), (1, 1), (2, 4): the parabola x^2.
  struct Case
  {
    short which;
    double expected;
  };
  // The selector picks the point where the slope 2x is taken; 7 gives the same result as 2.
  Case const cases[] = {{0, 0.0}, {1, 2.0}, {2, 4.0}, {7, 4.0}};
  for (Case const& c : cases)
    EXPECT_DOUBLE_EQ(Polynomial::QuadraticDerivative(0.0, 0.0, 1.0, 1.0, 2.0, 4.0, c.which), c.expected) << c.which;
  // Unequal spacing: y = 3 - x + 0.5x^2 through x = -1, 0.5, 3 has slopes -2, -0.5, 2.
  auto y = [](double x) { return 3.0 - x + 0.5 * x * x; };
  // The exact slope is x - 1. A small tolerance allows for rounding in the divisions by unequal
  // spacings.
  EXPECT_NEAR(Polynomial::QuadraticDerivative(-1.0, y(-1.0), 0.5, y(0.5), 3.0, y(3.0), 0), -2.0, 1e-14);
  EXPECT_NEAR(Polynomial::QuadraticDerivative(-1.0, y(-1.0), 0.5, y(0.5), 3.0, y(3.0), 1), -0.5, 1e-14);
  EXPECT_NEAR(Polynomial::QuadraticDerivative(-1.0, y(-1.0), 0.5, y(0.5), 3.0, y(3.0), 2), 2.0, 1e-14);
}
