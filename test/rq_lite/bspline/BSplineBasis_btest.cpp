// The B-spline basis on one span: values and derivatives against the Bernstein case and
// against the recursive definition on a non-uniform knot vector, the span's Bezier
// coefficients, Greville knot insertion, and the per-thread coefficient buffer with its
// degree message.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../object/RecordingErrorHandler.h"
#include "ReferenceKernels.h"
#include "rq/bspline/BSpline.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;

namespace
{

// The recursive definition of the d-th derivative of basis function i of degree p on the
// whole knot vector t, with 0/0 taken as 0 and half-open spans [t[i], t[i + 1]).
double ReferenceBasis(std::vector<double> const& t, int i, int p, int d, double x)
{
  // This test must come first: at degree 0 the recursion would otherwise return the step
  // function's 1 for a derivative order above 0, where the result has to be 0.
  if (d > p)
    return 0.0;
  // Because the spans are half-open, the last knot of the vector belongs to none of them and all
  // functions are 0 there, so callers compare at points inside a span.
  if (p == 0)
    return (t[i] <= x && x < t[i + 1]) ? 1.0 : 0.0;
  double left = 0.0, right = 0.0;
  // The widths of the supports of the two lower-degree functions. A width is 0 when repeated knots
  // collapse the support, and the guards below then drop that term instead of dividing by 0.
  double const a = t[i + p] - t[i], b = t[i + p + 1] - t[i + 1];
  if (d == 0)
  {
    if (a > 0.0)
      left = (x - t[i]) / a * ReferenceBasis(t, i, p - 1, 0, x);
    if (b > 0.0)
      right = (t[i + p + 1] - x) / b * ReferenceBasis(t, i + 1, p - 1, 0, x);
    return left + right;
  }
  // Differentiating lowers degree and order together, and the two terms are subtracted. After d
  // such steps the value branch above takes over with degree p - d.
  if (a > 0.0)
    left = p / a * ReferenceBasis(t, i, p - 1, d - 1, x);
  if (b > 0.0)
    right = p / b * ReferenceBasis(t, i + 1, p - 1, d - 1, x);
  return left - right;
}

// The loop builds the binomial factor step by step: for n = 3, i = 2 it goes 1, 2, 3. At u = 0 or
// 1 the end functions still come out as 1, because std::pow(0.0, 0) is 1.
double Bernstein(int n, int i, double u)
{
  double c = 1.0;
  for (int k = 1; k <= i; ++k)
    c = c * (n - i + k) / k;
  return c * std::pow(u, i) * std::pow(1.0 - u, n - i);
}

// Value at x of the span window's curve with control values P (one coordinate).
double SpanValue(double const* U, int p, double x, double const* P)
{
  // A window U holds the 2p knots around the span [U[p - 1], U[p]], and exactly p + 1 basis
  // functions are nonzero there, so P must supply p + 1 values.
  std::vector<double> values(p + 1);
  BSpline::Compute_BSplineCoefficients(U, p, 0, x, values.data());
  double sum = 0.0;
  for (int j = 0; j <= p; ++j)
    sum += values[j] * P[j];
  return sum;
}

} // namespace

TEST(BSplineBasis, CubicBernsteinValuesAndDerivativesAtTheMiddle)
{
  double const U[] = {0, 0, 0, 1, 1, 1};
  struct Case
  {
    int d;
    // For instance, the first function is (1 - u)^3, whose derivatives at 0.5 are -0.75, 3 and -6.
    // Each derivative row sums to 0, since the values sum to 1 for every u. Order 4 exceeds the
    // degree, so its row is zeros.
    double values[4];
  } const cases[] = {{0, {0.125, 0.375, 0.375, 0.125}},
                     {1, {-0.75, -0.75, 0.75, 0.75}},
                     {2, {3.0, -3.0, -3.0, 3.0}},
                     {3, {-6.0, 18.0, -18.0, 6.0}},
                     {4, {0.0, 0.0, 0.0, 0.0}}};
  for (Case const& c : cases)
  {
    // The 7s are no expected value in the table, so an entry left unwritten fails the comparison,
    // also in the all-zero row of order 4.
    double values[4] = {7, 7, 7, 7};
    BSpline::Compute_BSplineCoefficients(U, 3, c.d, 0.5, values);
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(values[j], c.values[j], 1e-14) << "d = " << c.d << ", j = " << j;
  }
}

TEST(BSplineBasis, ValuesAndDerivativesMatchTheRecursiveDefinitionOnANonUniformVector)
{
  std::vector<double> const t = {0, 0, 0, 0, 0.3, 0.35, 1.2, 1.2, 2.0, 4.5, 4.5, 4.5, 4.5};
  int const p = 3, n = static_cast<int>(t.size());
  std::vector<double> values(p + 1);
  for (int s = p; s < n - p - 1; ++s)
  {
    // The doubled knot 1.2 makes span 6 empty; it has no interior point to sample.
    if (!(t[s] < t[s + 1]))
      continue;
    // Shifts the window so that U[p - 1] is t[s] and U[p] is t[s + 1]. For s = 3 it starts at t[1]
    // and covers t[1] to t[6].
    double const* U = t.data() + (s - p + 1);
    for (int step = 0; step < 7; ++step)
    {
      // Samples run from 3% to 97% of the span, clear of the knots, where high derivatives may
      // jump and the two sides could pick different spans.
      double const x = t[s] + (t[s + 1] - t[s]) * (0.03 + 0.94 * step / 6.0);
      for (int d = 0; d <= p + 1; ++d)
      {
        BSpline::Compute_BSplineCoefficients(U, p, d, x, values.data());
        for (int j = 0; j <= p; ++j)
        {
          // Local index j stands for global function s - p + j, as functions s - p to s are the
          // ones that overlap span s.
          double const expected = ReferenceBasis(t, s - p + j, p, d, x);
          // The bound is absolute near 0 and relative for large values, which derivatives reach on
          // the narrow span from 0.3 to 0.35.
          EXPECT_NEAR(values[j], expected, 1e-9 * (1.0 + std::fabs(expected)))
            << "span " << s << ", x = " << x << ", d = " << d << ", j = " << j;
        }
      }
    }
  }
}

TEST(BSplineBasis, BezierControlPointCoefficientsGiveTheSpanInBernsteinForm)
{
  // At the span ends of a clamped window each Bezier point is the control point itself.
  double const clamped[] = {2, 2, 2, 5, 5, 5};
  for (int i = 0; i <= 3; ++i)
  {
    double values[4];
    BSpline::Compute_BezierControlPointCoefficients(clamped, 3, i, values);
    for (int j = 0; j <= 3; ++j)
      EXPECT_NEAR(values[j], i == j ? 1.0 : 0.0, 1e-15) << "i = " << i << ", j = " << j;
  }

  // On a non-uniform window the Bezier points reproduce the span's curve.
  double const U[] = {-1.0, 0.2, 0.5, 1.7, 2.0, 4.0};
  double const P[] = {1.0, -2.0, 0.5, 3.0};
  int const p = 3;
  double bezier[4];
  for (int i = 0; i <= p; ++i)
  {
    double values[4];
    BSpline::Compute_BezierControlPointCoefficients(U, p, i, values);
    bezier[i] = 0.0;
    double sum = 0.0;
    for (int j = 0; j <= p; ++j)
    {
      bezier[i] += values[j] * P[j];
      sum += values[j];
    }
    // Each Bezier point must be an affine combination of the control points, otherwise shifting
    // all of P would not shift the curve equally.
    EXPECT_NEAR(sum, 1.0, 1e-14) << "i = " << i;
  }
  for (int step = 0; step <= 10; ++step)
  {
    // Maps local u in [0, 1] onto the span [0.5, 1.7]; u = 0.5 gives x = 1.1.
    double const u = step / 10.0, x = U[p - 1] + u * (U[p] - U[p - 1]);
    double bernsteinSum = 0.0;
    for (int i = 0; i <= p; ++i)
      bernsteinSum += Bernstein(p, i, u) * bezier[i];
    EXPECT_NEAR(bernsteinSum, SpanValue(U, p, x, P), 1e-13) << "u = " << u;
  }
}

TEST(BSplineBasis, GrevilleInsertionIntoOneCubicSpan)
{
  // The insertion works in place, so the array needs a seventh slot for the knot pushed off the
  // end; -99 marks it as not yet filled.
  double U[7] = {0, 0, 0, 1, 1, 1, -99};
  double oldAbscissae[4], newAbscissae[3];
  BSpline::Insert_Knot(U, 0.5, 3, oldAbscissae, newAbscissae);
  double const expectedKnots[] = {0, 0, 0, 0.5, 1, 1, 1};
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(U[k], expectedKnots[k]) << "knot " << k;
  // These abscissae are means of p successive knots: (0 + 0 + 1) / 3 is 1/3 before the insertion,
  // (0 + 0 + 0.5) / 3 is 1/6 after it. The first and last means do not change, so just three new
  // ones are needed.
  double const expectedOld[] = {0.0, 1.0 / 3, 2.0 / 3, 1.0};
  double const expectedNew[] = {1.0 / 6, 0.5, 5.0 / 6};
  for (int j = 0; j < 4; ++j)
    EXPECT_NEAR(oldAbscissae[j], expectedOld[j], 1e-15);
  for (int j = 0; j < 3; ++j)
    EXPECT_NEAR(newAbscissae[j], expectedNew[j], 1e-15);

  // Two coordinates interleaved (stride 2): each is refined on its own.
  double P[10] = {1, 10, 3, 30, 7, 70, 15, 150, -1, -1};
  // The new values lie on the old control polygon at the new abscissae: 1/6 is halfway between 0
  // and 1/3, so 1 and 3 give 2. Four points become five, which is why P ends in a spare pair.
  BSpline::Greville_Evaluate(P, 3, 2, oldAbscissae, newAbscissae);
  BSpline::Greville_Evaluate(P + 1, 3, 2, oldAbscissae, newAbscissae);
  double const expected[] = {1, 10, 2, 20, 5, 50, 11, 110, 15, 150};
  for (int k = 0; k < 10; ++k)
    EXPECT_NEAR(P[k], expected[k], 1e-13) << "value " << k;
}

TEST(BSplineBasis, GrevilleInsertionLeavesANonUniformCurveUnchanged)
{
  int const p = 3;
  double const before[6] = {-1.0, 0.2, 0.5, 1.7, 2.0, 4.0};
  double const x = 1.1;
  double U[7] = {before[0], before[1], before[2], before[3], before[4], before[5], 0.0};
  double P[5] = {1.0, -2.0, 0.5, 3.0, 0.0};
  double const oldP[4] = {P[0], P[1], P[2], P[3]};
  double oldAbscissae[4], newAbscissae[3];
  BSpline::Insert_Knot(U, x, p, oldAbscissae, newAbscissae);
  BSpline::Greville_Evaluate(P, p, 1, oldAbscissae, newAbscissae);
  for (int step = 0; step <= 12; ++step)
  {
    // Step 6 lands on the inserted knot 1.1, up to rounding; the curve is continuous there, so
    // either refined span serves.
    double const at = before[p - 1] + (before[p] - before[p - 1]) * step / 12.0;
    double const expected = SpanValue(before, p, at, oldP);
    // The refined curve: span [U[2], U[3]] with window U, span [U[3], U[4]] with U + 1.
    double const refined = at <= x ? SpanValue(U, p, at, P) : SpanValue(U + 1, p, at, P + 1);
    EXPECT_NEAR(refined, expected, 1e-12) << "at " << at;
  }
}

TEST(BSplineBasis, CoefficientBufferIsPerThreadAndPerDirection)
{
  BSpline spline(BSpline::TwoIndepVars, nullptr);
  spline.degree[0] = 3;
  // 25 is the highest degree that passes without a message, which the last check of this test
  // relies on.
  spline.degree[1] = 25;
  RecordingErrorHandler handler;
  double* u = spline.Inquire_CPCoefficients(0);
  double* v = spline.Inquire_CPCoefficients(1);
  EXPECT_NE(u, v);
  EXPECT_EQ(spline.Inquire_CPCoefficients(0), u);
  double* other = nullptr;
  // The join must precede the comparison because the lambda writes the local by reference. The
  // pointer is compared and not dereferenced, as its thread has ended.
  std::thread([&] { other = spline.Inquire_CPCoefficients(0); }).join();
  EXPECT_NE(other, u);
  EXPECT_TRUE(handler.Messages().empty());
}

TEST(BSplineBasis, CoefficientBufferAboveDegree25LogsAndHoldsTheWholeBasis)
{
  int const p = 26;
  BSpline spline(BSpline::OneIndepVar, nullptr);
  spline.degree[0] = p;
  RecordingErrorHandler handler;
  double* values = spline.Inquire_CPCoefficients(0);
  ASSERT_EQ(handler.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  BSpline::Inquire_CPCoefficients:  Request for "
                                     "degree 26 exceeds max degree 25!\n"});

  // A clamped single span of degree 26: the basis is Bernstein's, written in full.
  std::vector<double> U(2 * p);
  // 26 zeros and 26 ones put the span [U[25], U[26]] at [0, 1], so x equals the Bernstein
  // parameter.
  for (int k = 0; k < 2 * p; ++k)
    U[k] = k < p ? 0.0 : 1.0;
  BSpline::Compute_BSplineCoefficients(U.data(), p, 0, 0.25, values);
  double sum = 0.0;
  for (int j = 0; j <= p; ++j)
  {
    EXPECT_NEAR(values[j], Bernstein(p, j, 0.25), 1e-12) << "j = " << j;
    sum += values[j];
  }
  EXPECT_NEAR(sum, 1.0, 1e-12);

  // A larger degree later on the same thread grows the buffer again.
  spline.degree[0] = 40;
  // The earlier pointer is not used after this request, since growing a buffer may move it.
  double* larger = spline.Inquire_CPCoefficients(0);
  // Index 40 is the last of the 41 values that degree 40 needs.
  larger[40] = 1.0;
  EXPECT_EQ(handler.Texts("error").size(), 2u);
}

TEST(BSplineBasis, UniqueKnotsAndMultiplicitiesOfADirection)
{
  BSpline spline(BSpline::TwoIndepVars, nullptr);
  double const v[] = {0, 0, 0.5, 1, 1};
  spline.knots[1].Resize(5);
  for (int k = 0; k < 5; ++k)
    spline.knots[1][k] = v[k];
  // The knot count is a field of its own beside the array, so the test sets both.
  spline.numKnots[1] = 5;
  Array<double> unique;
  Array<int> multiplicities;
  EXPECT_EQ(spline.Inquire_UniqueKnotsAndMultiplicities(1, &unique, &multiplicities), Error::No_errors);
  ASSERT_EQ(unique.Size(), 3);
  EXPECT_EQ(unique[1], 0.5);
  EXPECT_EQ(multiplicities[0], 2);
  EXPECT_EQ(multiplicities[1], 1);
  EXPECT_EQ(multiplicities[2], 2);
}

TEST(BSplineBasis, EveryOrderAtOnceGivesTheBitsOfOneOrderAtATime)
{
  // Random windows (some with a doubled knot) of low and large degrees, at the span ends,
  // at every knot of the window, outside and inside the span, for orders up to 3 (above
  // the degree too), in rows packed tight and apart.
  std::mt19937 rng(7031);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int p : {0, 1, 2, 3, 4, 5, 8, 15, 25})
    for (int window = 0; window < 12; ++window)
    {
      // Degree 0 would give an empty vector, yet U[0] is written next, hence the minimum of two
      // knots.
      std::vector<double> U(std::max(2 * p, 2));
      U[0] = unit(rng);
      // Every third window may repeat knots. Indices p - 1 and p are exempt, so U[p - 1] < U[p]
      // holds and the span is never empty; for p = 3 only U[1], U[4] and U[5] can repeat their
      // predecessor.
      for (std::size_t k = 1; k < U.size(); ++k)
        U[k] = window % 3 == 0 && k + 1 != static_cast<std::size_t>(p) && k != static_cast<std::size_t>(p) &&
                   unit(rng) < 0.3
                 ? U[k - 1]
                 : U[k - 1] + 0.05 + unit(rng);
      // Degree 0 has no U[p - 1] to read, so [0, 1] stands in as the sampling range.
      double const lo = p > 0 ? U[p - 1] : 0.0, hi = p > 0 ? U[p] : 1.0;
      std::vector<double> xs = RQTest::Reference::Parameters(rng, lo, hi);
      xs.insert(xs.end(), U.begin(), U.end());
      for (double x : xs)
        for (int dMax = 0; dMax <= 3; ++dMax)
          for (int stride : {p + 1, p + 3})
          {
            std::vector<double> all((dMax + 1) * stride, -7.0);
            BSpline::Compute_BSplineCoefficientsUpTo(U.data(), p, dMax, x, all.data(), stride);
            for (int d = 0; d <= dMax; ++d)
            {
              std::vector<double> expected(p + 1), one(p + 1);
              RQTest::Reference::BSplineCoefficients(U.data(), p, d, x, expected.data());
              BSpline::Compute_BSplineCoefficients(U.data(), p, d, x, one.data());
              for (int j = 0; j <= p; ++j)
              {
                // No tolerance is allowed: the combined and the single-order results are both held
                // to the same reference, so they must also agree with each other.
                EXPECT_TRUE(RQTest::Reference::SameBits(all[d * stride + j], expected[j]))
                  << "p " << p << " d " << d << " of " << dMax << " x " << x << " j " << j;
                EXPECT_TRUE(RQTest::Reference::SameBits(one[j], expected[j])) << "p " << p << " d " << d;
              }
              // Checks the gaps between rows: with p = 3 and stride 6, entries 4 and 5 of each row
              // before the last must keep the fill value. With stride p + 1 the loop is empty.
              for (int j = p + 1; j < stride && d < dMax; ++j)
                EXPECT_EQ(all[d * stride + j], -7.0) << "a row is written past its p + 1 values";
            }
          }
    }
}
