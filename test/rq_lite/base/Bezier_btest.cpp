// Scalar Bezier functions: the basis and its derivatives (closed forms and the general
// triangle against the derivative recursion), degree elevation, the power-basis matrices
// and conversions, value and derivative bounds (rational ones included), subdivision in
// and out of place, sums and products (closed-form degree pairs and the general table)
// against pointwise products, the explicit derivative, the text form and re-limiting.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ModelSizeGuard.h"
#include "RecordingHandler.h"
#include "rq/base/Bezier.h"
#include "rq_lite/bspline/ReferenceKernels.h"

using RQ::Bezier;
using RQ::Interval;

namespace
{

// Adds nothing to ModelSizeGuard; the TEST_F cases run on top of that base, while the bit
// comparison at the end uses plain TEST and runs without it.
class BezierTest : public RQTest::ModelSizeGuard
{
};

// Builds the coefficient as a running product. After step i the value is itself a binomial, C(n -
// k + i, i), so each division comes out whole: for n = 4, k = 2 it goes 1, 3, 6.
double Binomial(int n, int k)
{
  // Indices outside 0..n count as zero, the usual convention.
  if (k < 0 || k > n)
    return 0.0;
  double b = 1.0;
  for (int i = 1; i <= k; i++)
    b = b * (n - k + i) / i;
  return b;
}

// The d-th derivative of B_i^n on an interval of width h at local s, by the recursion
// d/dt B_i^n = n/h (B_(i-1)^(n-1) - B_i^(n-1)).
double Basis(int n, int i, int d, double s, double h)
{
  // This zero ends the recursion at both edges: for i = 0 the term with i - 1 drops out, and for i
  // = n the term of degree n - 1 does.
  if (i < 0 || i > n)
    return 0.0;
  // std::pow(0, 0) is 1, so the end values come out right: at s = 0 only i = 0 gives 1, and at s =
  // 1 only i = n does.
  if (d == 0)
    return Binomial(n, i) * std::pow(s, i) * std::pow(1.0 - s, n - i);
  // A constant has no slope. Orders above the degree end up here and give zero.
  if (n == 0)
    return 0.0;
  // Each step lowers both degree and order by one and brings in one factor n / h. For n = 3, i =
  // 0, d = 1, s = 0.5, h = 2 it gives 1.5 * (0 - 0.25) = -0.375.
  return n / h * (Basis(n - 1, i - 1, d - 1, s, h) - Basis(n - 1, i, d - 1, s, h));
}

// The value at local s of coefficients at a stride.
double Value(double const* c, int n, int stride, double s)
{
  // Sums the basis directly, independently of the functions under test. The width passed is 1.0
  // but has no effect at order 0. An s outside [0, 1] is fine and is used below for extrapolation.
  double v = 0.0;
  for (int i = 0; i <= n; i++)
    v += c[i * stride] * Basis(n, i, 0, s, 1.0);
  return v;
}

void ExpectCoefficients(std::vector<double> const& actual, std::vector<double> const& expected, double tol,
                        std::string const& what)
{
  // The size check comes first because the loop indexes both vectors. A failed ASSERT leaves only
  // this helper; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  // With tol 0.0 the values must compare equal, which several callers ask for.
  for (std::size_t i = 0; i < expected.size(); i++)
    EXPECT_NEAR(actual[i], expected[i], tol) << what << " [" << i << "]";
}

} // namespace

TEST_F(BezierTest, DocumentedCases)
{
  double const third = 1.0 / 3.0;
  {
    // t = 1 is the middle of [0, 2]. The quadratic basis there is 0.25, 0.5, 0.25, and the factor
    // 3 / 2 turns its differences into -0.375, -0.375, 0.375, 0.375.
    double const interval[2] = {0.0, 2.0};
    std::vector<double> v(4);
    Bezier::Compute_Coefficients(interval, 3, 1, 1.0, v.data());
    ExpectCoefficients(v, {-0.375, -0.375, 0.375, 0.375}, 1e-15, "basis n 3 d 1");
    // The fourth derivative of a cubic is zero. v still holds the first derivatives, so the zeros
    // must really be written.
    Bezier::Compute_Coefficients(interval, 3, 4, 1.0, v.data());
    ExpectCoefficients(v, {0.0, 0.0, 0.0, 0.0}, 0.0, "basis n 3 d 4");
  }
  {
    // Elevation works in place, so the array already has room for degree 3 and only its first two
    // entries are input. A line from 0 to 1 becomes evenly spaced coefficients.
    std::vector<double> c = {0.0, 1.0, 0.0, 0.0};
    Bezier::DegreeElevate(c.data(), 1, 3, 1);
    ExpectCoefficients(c, {0.0, third, 2.0 * third, 1.0}, 1e-15, "elevate");
    // The -9 entries lie between the strided values and must come through unchanged.
    std::vector<double> strided = {0.0, -9.0, 1.0, -9.0, 0.0, -9.0, 0.0, -9.0};
    Bezier::DegreeElevate(strided.data(), 1, 3, 2);
    ExpectCoefficients(strided, {0.0, -9.0, third, -9.0, 2.0 * third, -9.0, 1.0, -9.0}, 1e-15, "elevate strided");
  }
  {
    std::vector<double> m(16);
    // Row i holds the weights that give the coefficient of x^i; row 2 reads 3 c0 - 6 c1 + 3 c2.
    Bezier::BezierToPolynomial_Matrix(3, m.data());
    ExpectCoefficients(m, {1, 0, 0, 0, -3, 3, 0, 0, 3, -6, 3, 0, -1, 3, -3, 1}, 0.0, "to polynomial");
  }
  {
    Interval out;
    // Without weights the bound is simply the smallest and largest coefficient.
    double const c[3] = {2.0, -1.0, 4.0};
    Bezier::Extents(c, nullptr, 2, 1, out);
    EXPECT_EQ(out, Interval(-1.0, 4.0));
    // The middle weight is zero, so 3 / 0 cannot be formed. The usable ratios are 2 and -4; the
    // coefficient 3 over the smallest usable weight 1 raises the upper end to 2 + 3 = 5.
    double const wc[3] = {2.0, 3.0, -4.0}, w[3] = {1.0, 0.0, 1.0};
    Bezier::Extents(wc, w, 2, 1, out);
    EXPECT_EQ(out, Interval(-4.0, 5.0));
    // With a zero weight no finite estimate is attempted: the result is the fixed wide interval of
    // plus and minus 1e11.
    Bezier::Derivative_Extents(wc, w, 2, 1, 1.0, out);
    EXPECT_EQ(out, Interval(-1e11, 1e11));
  }
  {
    // Repeated midpoints of 0, 1, 0 are 0.5, 0.5 and then 0.5. Both halves hold that last value,
    // the point where they meet.
    double const c[3] = {0.0, 1.0, 0.0};
    std::vector<double> left(3), right(3);
    Bezier::Split(c, 2, 1, 0.5, left.data(), right.data());
    ExpectCoefficients(left, {0.0, 0.5, 0.5}, 1e-15, "split left");
    ExpectCoefficients(right, {0.5, 0.5, 0.0}, 1e-15, "split right");
  }
  {
    // The constant 2 is first raised to degree 1 as (2, 2), and adding (0, 1) gives (2, 3). The
    // degree starts at -7 so that a result that was never stored shows.
    double const a[1] = {2.0}, b[2] = {0.0, 1.0};
    std::vector<double> out(2);
    int degree = -7;
    Bezier::Add(a, 0, 1, b, 1, 1, out.data(), &degree, 1);
    EXPECT_EQ(degree, 1);
    ExpectCoefficients(out, {2.0, 3.0}, 0.0, "add");
  }
  {
    // a is the constant 1 written in degree 2, so the product is b itself raised to degree 3.
    double const a[3] = {1.0, 1.0, 1.0}, b[2] = {0.0, 1.0};
    std::vector<double> out(4);
    int degree = -7;
    Bezier::Multiply(a, 2, 1, b, 1, 1, out.data(), &degree, 1);
    EXPECT_EQ(degree, 3);
    ExpectCoefficients(out, {0.0, third, 2.0 * third, 1.0}, 1e-15, "multiply");
  }
  {
    double const c[2] = {1.0, 2.5};
    EXPECT_STREQ(Bezier::ToCharString(c, 1, 1).ConstData(), "B = (1, 2.5)\n");
  }
  {
    // The function is x, so the new coefficients are just the ends of the target interval, whether
    // that reaches past the source or lies inside it.
    double const c[2] = {0.0, 1.0};
    std::vector<double> out(2);
    Bezier::Relimit(c, 1, Interval(0.0, 1.0), Interval(0.0, 2.0), out.data());
    ExpectCoefficients(out, {0.0, 2.0}, 1e-15, "relimit extend");
    Bezier::Relimit(c, 1, Interval(0.0, 1.0), Interval(0.5, 1.0), out.data());
    ExpectCoefficients(out, {0.5, 1.0}, 1e-15, "relimit shrink");
  }
}

TEST_F(BezierTest, BasisDerivativesMatchTheRecursion)
{
  // Degrees 1 to 3 use closed forms, 0 and 4 on the general triangle.
  double const interval[2] = {-1.0, 2.0};
  // d runs one past the degree, so the vanishing derivative is covered for each n; t includes both
  // ends of the interval.
  for (int n = 0; n <= 6; n++)
    for (int d = 0; d <= n + 1; d++)
      for (double t : {-1.0, -0.25, 0.5, 1.75, 2.0})
      {
        // The -99 filler makes an entry that is left unwritten fail the comparison.
        std::vector<double> v(n + 1, -99.0);
        Bezier::Compute_Coefficients(interval, n, d, t, v.data());
        // The interval is 3 wide. Passing that width on to Basis supplies the factor 1 / 3 for
        // each order of differentiation.
        double const s = (t - interval[0]) / 3.0;
        for (int i = 0; i <= n; i++)
        {
          double const expected = Basis(n, i, d, s, 3.0);
          // The tolerance grows with the expected size, since higher derivatives of higher degrees
          // get large.
          EXPECT_NEAR(v[i], expected, 1e-12 * (1.0 + std::fabs(expected)))
            << "n " << n << " d " << d << " t " << t << " i " << i;
        }
      }
}

TEST_F(BezierTest, PowerBasisConversionsAreInverse)
{
  // 1 - 3x + 2x^2 + 0.5x^3 - x^4: Bezier coefficients at stride 2, then back.
  std::vector<double> const power = {1.0, -3.0, 2.0, 0.5, -1.0};
  // Five coefficients at stride 2 take ten slots; the odd ones are gaps that must keep their -99.
  std::vector<double> bezier(10, -99.0), back(5);
  Bezier::Create_FromPolynomial(4, 2, power.data(), bezier.data());
  for (int i = 0; i < 5; i++)
    EXPECT_EQ(bezier[2 * i + 1], -99.0);
  for (double x : {0.0, 0.3, 0.8, 1.0})
  {
    double const expected = 1.0 - 3.0 * x + 2.0 * x * x + 0.5 * x * x * x - x * x * x * x;
    EXPECT_NEAR(Value(bezier.data(), 4, 2, x), expected, 1e-14) << x;
  }
  // Reads the strided coefficients and writes the power form packed, so it compares directly with
  // the input.
  Bezier::Create_Polynomial(4, 2, bezier.data(), back.data());
  ExpectCoefficients(back, power, 1e-13, "round trip");

  std::vector<double> toBezier(25), toPower(25);
  Bezier::PolynomialToBezier_Matrix(4, toBezier.data());
  Bezier::BezierToPolynomial_Matrix(4, toPower.data());
  for (int i = 0; i < 5; i++)
    for (int j = 0; j < 5; j++)
    {
      // Entry (i, j) of the product of the two row-major 5 by 5 matrices, which must be the
      // identity.
      double sum = 0.0;
      for (int k = 0; k < 5; k++)
        sum += toPower[i * 5 + k] * toBezier[k * 5 + j];
      EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-13) << i << " " << j;
    }
}

TEST_F(BezierTest, BoundsOfValuesAndDerivatives)
{
  // One row of the table below. An empty w means a function without weights, and order selects
  // which of the three bound functions is called.
  struct Case
  {
    char const* what;
    std::vector<double> c, w;
    int order; // 0 values, 1 first, 2 second derivative
    // Width of the parameter interval; it scales the derivatives and is not passed on for order 0.
    double length;
    Interval expected;
  };
  // Small weights: the usable ratios 2 and 0.5 are widened by -2 / 0.5 = -4 and 3 / 0.5 = 6,
  // giving [-3.5, 8]. With no usable weight the raw coefficients are the bound. Second derivative:
  // the second differences of 0, 1, 3, 7 are 1 and 2, and the factor 3 * 2 / 2^2 = 1.5 makes them
  // 1.5 and 3.
  std::vector<Case> const cases = {
    {"constant", {3.0}, {}, 0, 1.0, Interval(3.0, 3.0)},
    {"rational constant", {3.0}, {2.0}, 0, 1.0, Interval(1.5, 1.5)},
    {"rational, all weights usable", {2.0, 3.0, -4.0}, {2.0, 1.0, 4.0}, 0, 1.0, Interval(-1.0, 3.0)},
    // Small weights bound through the smallest usable weight m = 0.5.
    {"small weights", {1.0, -2.0, 3.0, 0.5}, {0.5, 0.0, 1e-10, 1.0}, 0, 1.0, Interval(-3.5, 8.0)},
    {"no usable weight", {1.0, -2.0}, {0.0, 0.0}, 0, 1.0, Interval(-2.0, 1.0)},
    {"first derivative", {0.0, 1.0, 3.0}, {}, 1, 2.0, Interval(1.0, 2.0)},
    {"derivative of a constant", {5.0}, {}, 1, 1.0, Interval(0.0, 0.0)},
    // Projected differences 1 and 2, widened by (wmax/wmin)^2 = 4 and its inverse.
    {"rational derivative", {0.0, 2.0, 6.0}, {1.0, 2.0, 2.0}, 1, 1.0, Interval(0.5, 16.0)},
    {"second derivative", {0.0, 1.0, 3.0, 7.0}, {}, 2, 2.0, Interval(1.5, 3.0)},
    {"second derivative of a line", {0.0, 1.0}, {}, 2, 1.0, Interval(0.0, 0.0)},
    {"rational second derivative, zero weight", {0.0, 1.0, 3.0}, {1.0, 0.0, 1.0}, 2, 1.0,
     Interval(-1e11, 1e11)},
  };
  for (Case const& c : cases)
  {
    int const n = static_cast<int>(c.c.size()) - 1;
    double const* w = c.w.empty() ? nullptr : c.w.data();
    Interval out(-99.0, -99.0);
    if (c.order == 0)
      Bezier::Extents(c.c.data(), w, n, 1, out);
    else if (c.order == 1)
      Bezier::Derivative_Extents(c.c.data(), w, n, 1, c.length, out);
    else
      Bezier::SecondDerivative_Extents(c.c.data(), w, n, 1, c.length, out);
    EXPECT_NEAR(out.Min(), c.expected.Min(), 1e-12) << c.what;
    EXPECT_NEAR(out.Max(), c.expected.Max(), 1e-12) << c.what;
  }
  // A stride of 2 reads every other value.
  double const strided[5] = {2.0, 100.0, -1.0, -100.0, 4.0};
  Interval out;
  Bezier::Extents(strided, nullptr, 2, 2, out);
  EXPECT_EQ(out, Interval(-1.0, 4.0));
}

TEST_F(BezierTest, SplitInAndOutOfPlace)
{
  // The parameters 1.5 and -0.5 lie outside [0, 1], so the split also has to extrapolate.
  for (int n : {1, 2, 3, 5})
    for (double t : {0.3, 1.5, -0.5})
    {
      std::vector<double> c(n + 1);
      for (int i = 0; i <= n; i++)
        c[i] = std::sin(1.0 + 2.0 * i);
      std::vector<double> left(n + 1), right(n + 1);
      Bezier::Split(c.data(), n, 1, t, left.data(), right.data());
      for (double s : {0.0, 0.4, 1.0})
      {
        // The left part runs from 0 to t and the right from t to 1, each over its own 0..1. For t
        // = 0.3 and s = 0.4 they are compared with the original at 0.12 and 0.58. For t = 1.5 the
        // right part runs backwards from 1.5 to 1.
        EXPECT_NEAR(Value(left.data(), n, 1, s), Value(c.data(), n, 1, s * t), 1e-12) << n << " " << t;
        EXPECT_NEAR(Value(right.data(), n, 1, s), Value(c.data(), n, 1, t + s * (1.0 - t)), 1e-12)
          << n << " " << t;
      }
      // Either output may share storage with the input. Each call overwrites its input, so each
      // gets its own copy of c.
      std::vector<double> inRight = c, inLeft = c, otherLeft(n + 1), otherRight(n + 1);
      Bezier::Split(inRight.data(), n, 1, t, otherLeft.data(), inRight.data());
      ExpectCoefficients(otherLeft, left, 1e-15, "left, input as right");
      ExpectCoefficients(inRight, right, 1e-15, "right, input as right");
      Bezier::Split(inLeft.data(), n, 1, t, inLeft.data(), otherRight.data());
      ExpectCoefficients(inLeft, left, 1e-15, "left, input as left");
      ExpectCoefficients(otherRight, right, 1e-15, "right, input as left");
    }
  // Strided control points: only every third value is read and written.
  std::vector<double> c = {0.0, 7.0, 7.0, 1.0, 7.0, 7.0, 0.0};
  // The outputs start out as 7 so that their gaps can be compared too.
  std::vector<double> left(7, 7.0), right(7, 7.0);
  Bezier::Split(c.data(), 2, 3, 0.5, left.data(), right.data());
  ExpectCoefficients(left, {0.0, 7.0, 7.0, 0.5, 7.0, 7.0, 0.5}, 1e-15, "strided left");
  ExpectCoefficients(right, {0.5, 7.0, 7.0, 0.5, 7.0, 7.0, 0.0}, 1e-15, "strided right");
}

TEST_F(BezierTest, SumsAndProductsMatchPointwiseValues)
{
  struct Pair
  {
    int na, nb;
  };
  // (2, 1), (2, 3) and (3, 2) have closed forms; the others use the general table.
  Pair const pairs[] = {{2, 1}, {1, 2}, {2, 3}, {3, 2}, {3, 3}, {0, 3}, {3, 0}, {4, 2}, {1, 1}};
  for (Pair const& p : pairs)
  {
    // a, b and the product use strides 2, 3 and 2, so mixing up two strides reads or writes the
    // zero gaps.
    std::vector<double> a(2 * (p.na + 1)), b(3 * (p.nb + 1));
    for (int i = 0; i <= p.na; i++)
      a[2 * i] = std::cos(0.7 * i + 0.2);
    for (int i = 0; i <= p.nb; i++)
      b[3 * i] = std::sin(1.3 * i - 0.4);
    // A sum takes the larger degree and a product adds them: degrees 2 and 3 give 3 and 5.
    int const sum = std::max(p.na, p.nb), product = p.na + p.nb;
    std::vector<double> added(sum + 1), subtracted(sum + 1), multiplied(2 * (product + 1));
    int addDegree = -1, subtractDegree = -1, multiplyDegree = -1;
    Bezier::Add(a.data(), p.na, 2, b.data(), p.nb, 3, added.data(), &addDegree, 1);
    Bezier::Subtract(a.data(), p.na, 2, b.data(), p.nb, 3, subtracted.data(), &subtractDegree, 1);
    Bezier::Multiply(a.data(), p.na, 2, b.data(), p.nb, 3, multiplied.data(), &multiplyDegree, 2);
    EXPECT_EQ(addDegree, sum);
    EXPECT_EQ(subtractDegree, sum);
    EXPECT_EQ(multiplyDegree, product);
    for (double s : {0.0, 0.25, 0.6, 1.0})
    {
      // The reference is plain arithmetic on the two values at s, so closed forms and general
      // table face the same check.
      double const va = Value(a.data(), p.na, 2, s), vb = Value(b.data(), p.nb, 3, s);
      EXPECT_NEAR(Value(added.data(), sum, 1, s), va + vb, 1e-13) << p.na << " " << p.nb;
      EXPECT_NEAR(Value(subtracted.data(), sum, 1, s), va - vb, 1e-13) << p.na << " " << p.nb;
      EXPECT_NEAR(Value(multiplied.data(), product, 2, s), va * vb, 1e-13) << p.na << " " << p.nb;
    }
  }
}

TEST_F(BezierTest, DotProductOfVectorFunctions)
{
  int const degrees[][2] = {{2, 1}, {2, 3}, {3, 2}, {1, 4}};
  for (auto const& nd : degrees)
    for (int dimension : {2, 3})
    {
      int const na = nd[0], nb = nd[1];
      // Three components are always filled, even for dimension 2, where the third is non-zero and
      // would spoil the sum if it were used.
      std::vector<std::vector<double>> a(3, std::vector<double>(na + 1)), b(3, std::vector<double>(nb + 1));
      for (int k = 0; k < 3; k++)
      {
        for (int i = 0; i <= na; i++)
          a[k][i] = std::cos(0.9 * i + k);
        for (int i = 0; i <= nb; i++)
          b[k][i] = std::sin(0.5 * i - 2.0 * k);
      }
      // Each component is an array of its own, handed over through a table of pointers.
      double const* pa[3] = {a[0].data(), a[1].data(), a[2].data()};
      double const* pb[3] = {b[0].data(), b[1].data(), b[2].data()};
      std::vector<double> out(na + nb + 1);
      int degree = -1;
      Bezier::DotProduct(pa, na, 1, pb, nb, 1, static_cast<std::uint8_t>(dimension), out.data(), &degree, 1);
      EXPECT_EQ(degree, na + nb);
      for (double s : {0.0, 0.5, 0.9})
      {
        double expected = 0.0;
        for (int k = 0; k < dimension; k++)
          expected += Value(a[k].data(), na, 1, s) * Value(b[k].data(), nb, 1, s);
        EXPECT_NEAR(Value(out.data(), na + nb, 1, s), expected, 1e-13) << na << " " << nb << " " << dimension;
      }
    }
}

TEST_F(BezierTest, DerivativeCopyTranslateAndScale)
{
  // Degree 2 over a width of 2 gives the factor 1, so the derivative's coefficients are the plain
  // differences 1 and 2.
  double const c[3] = {0.0, 1.0, 3.0};
  double const interval[2] = {1.0, 3.0};
  std::vector<double> d(2);
  int degree = -7;
  Bezier::ExplicitDerivative(c, 2, 1, interval, d.data(), &degree, 1);
  EXPECT_EQ(degree, 1);
  ExpectCoefficients(d, {1.0, 2.0}, 1e-15, "derivative");

  std::vector<double> copy(6, 9.0);
  Bezier::Copy(c, 2, 1, copy.data(), 2);
  ExpectCoefficients(copy, {0.0, 9.0, 1.0, 9.0, 3.0, 9.0}, 0.0, "copy");
  // The order shows in the result: 0, 1, 3 become 1, 2, 4 and then -2, -4, -8. Scaling first would
  // give 1, -1, -5.
  Bezier::Translate(copy.data(), 2, 2, 1.0);
  Bezier::Scale(copy.data(), 2, 2, -2.0);
  ExpectCoefficients(copy, {-2.0, 9.0, -4.0, 9.0, -8.0, 9.0}, 0.0, "translate and scale");
}

TEST_F(BezierTest, RelimitShrinksAndExtendsExactly)
{
  std::vector<double> const c = {1.0, -2.0, 0.5, 3.0}; // over [1, 3]
  Interval const from(1.0, 3.0);
  // Evaluates a cubic at a global x through the local parameter of the range its coefficients
  // belong to, so that coefficient sets over different ranges can be compared.
  auto valueAt = [&](std::vector<double> const& k, Interval const& range, double x) {
    return Value(k.data(), 3, 1, range.RelativeParameter(x));
  };
  // Targets inside the source, sharing one end, reaching past one or both ends, and equal to it.
  Interval const targets[] = {Interval(1.5, 2.5), Interval(1.0, 2.0), Interval(2.0, 3.0),  Interval(0.0, 4.0),
                              Interval(2.0, 5.0), Interval(-1.0, 2.0), Interval(1.0, 3.0), Interval(1.0, 6.0)};
  for (Interval const& to : targets)
  {
    std::vector<double> out(4), inPlace = c;
    Bezier::Relimit(c.data(), 3, from, to, out.data());
    Bezier::Relimit(inPlace.data(), 3, from, to, inPlace.data());
    // 2.2 lies outside some targets, such as [1, 2]. It must still agree, because both sets
    // describe the same polynomial everywhere.
    for (double x : {to.Min(), to.Midpoint(), to.Max(), 2.2})
    {
      EXPECT_NEAR(valueAt(out, to, x), valueAt(c, from, x), 1e-12) << to.Min() << " " << to.Max();
      EXPECT_NEAR(valueAt(inPlace, to, x), valueAt(c, from, x), 1e-12) << to.Min() << " " << to.Max();
    }
  }
}

TEST_F(BezierTest, FindRootsForwardsToTheRootFinder)
{
  // (x - 0.25)(x - 0.75) over [0, 1]: Bezier coefficients 0.1875, -0.3125, 0.1875.
  double const c[3] = {0.1875, -0.3125, 0.1875};
  // Both roots start outside the interval and the count at -1, so values that are not stored are
  // noticed.
  double roots[2] = {-1.0, -1.0};
  int count = -1;
  RQTest::RecordingHandler handler;
  EXPECT_TRUE(Bezier::FindRoots(c, 2, Interval(0.0, 1.0), roots, &count));
  // Stops here on a wrong count, before the roots are compared in ascending order.
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(roots[0], 0.25, 1e-9);
  EXPECT_NEAR(roots[1], 0.75, 1e-9);
  EXPECT_TRUE(handler.Messages().empty());
}

TEST(Bezier, EveryOrderAtOnceGivesTheBitsOfOneOrderAtATime)
{
  // The closed forms (degrees 1 to 3) and the triangle (0 and above 3), at both ends,
  // outside and inside the interval, orders up to 3 (above the degree too), rows packed
  // tight and apart.
  std::mt19937 rng(4409);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int n : {0, 1, 2, 3, 4, 5, 9, 15})
    for (int interval = 0; interval < 10; ++interval)
    {
      double const a = 4.0 * unit(rng) - 2.0;
      // The added 0.01 keeps the interval from having zero width.
      double const range[2] = {a, a + 0.01 + 3.0 * unit(rng)};
      for (double t : RQTest::Reference::Parameters(rng, range[0], range[1]))
        for (int dMax = 0; dMax <= 3; ++dMax)
          for (int stride : {n + 1, n + 2})
          {
            // One row per order, each stride apart, filled with -7 to reveal writes outside the n
            // + 1 values.
            std::vector<double> all((dMax + 1) * stride, -7.0);
            Bezier::Compute_CoefficientsUpTo(range, n, dMax, t, all.data(), stride);
            for (int d = 0; d <= dMax; ++d)
            {
              // Three results are compared: the row from the combined call, the single-order call
              // and the reference kernel.
              std::vector<double> expected(n + 1), one(n + 1);
              RQTest::Reference::BezierCoefficients(range, n, d, t, expected.data());
              Bezier::Compute_Coefficients(range, n, d, t, one.data());
              for (int i = 0; i <= n; ++i)
              {
                // Bits are compared, not nearness, so a mere reordering of the arithmetic that
                // changes the rounding fails here.
                EXPECT_TRUE(RQTest::Reference::SameBits(all[d * stride + i], expected[i]))
                  << "n " << n << " d " << d << " of " << dMax << " t " << t << " i " << i;
                EXPECT_TRUE(RQTest::Reference::SameBits(one[i], expected[i])) << "n " << n << " d " << d;
              }
              // Only stride n + 2 leaves a gap, one value per row; for n = 2 that is index 3. The
              // gap after the last row is not examined.
              for (int i = n + 1; i < stride && d < dMax; ++i)
                EXPECT_EQ(all[d * stride + i], -7.0) << "a row is written past its n + 1 values";
            }
          }
    }
}
