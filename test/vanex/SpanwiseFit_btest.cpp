// The spanwise fit: knot vectors and ranges of the kernel curves it makes, the even
// placement of too few points, a periodic section fit, the curve at the end of its range,
// the first guess kept when the first pass does not move it, the refused inputs, and the
// sparse solver's zero diagonal and solution.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kelvane/kelvane.h"
#include "vanex/SpanwiseFit.h"

using namespace vanex;

namespace
{

const double pi = std::acos(-1.0);

class SpanwiseFit : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_EQ(KV_SUCCESS, KV_open(&context));
    KV_setOutLevel(context, 0);
  }
  void TearDown() override { EXPECT_EQ(KV_SUCCESS, KV_close(context)); }

  // The curve's integer header and real data.
  void data(kvo curve, std::vector<int>& ints, std::vector<double>& reals)
  {
    int *iv = nullptr, oclass = 0, mtype = 0;
    double* rv = nullptr;
    kvo ref = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_getGeometry(curve, &oclass, &mtype, &ref, &iv, &rv));
    EXPECT_EQ(KV_CURVE, oclass);
    EXPECT_EQ(KV_BSPLINE, mtype);
    ints.assign(iv, iv + 4);
    reals.assign(rv, rv + ints[3] + 3 * ints[2]);
    KV_free(iv);
    KV_free(rv);
  }

  kvo context = nullptr;
};

// m points of a closed blade-like section (first and last equal), lying on x = 0.1 z.
std::vector<double> closedSection(int m)
{
  std::vector<double> p;
  for (int k = 0; k < m; k++)
  {
    double s = 2 * pi * k / (m - 1), z = 0.3 * std::sin(s) + 0.05 * std::sin(2 * s);
    p.insert(p.end(), {0.1 * z, 2.0 + std::cos(s), z});
  }
  return p;
}

double distance(const double* a, const double* b)
{
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST_F(SpanwiseFit, KnotVectorsAndRangesOfTheFittedCurves)
{
  const std::vector<double> pts = closedSection(60);
  struct Case
  {
    int n;
    std::vector<double> knots;
  };
  std::vector<double> k33 = {0, 0, 0, 0};
  for (int i = 1; i <= 29; i++) k33.push_back(i);
  k33.insert(k33.end(), {30, 30, 30, 30});
  for (const Case& c : {Case{4, {0, 0, 0, 0, 1, 1, 1, 1}}, Case{33, k33}})
  {
    SCOPED_TRACE(c.n);
    kvo curve = nullptr;
    double residual = -1;
    ASSERT_EQ(0, fitBsplineCurve(context, 60, fit_ordered | fit_periodic, pts.data(), c.n, &curve, &residual));
    ASSERT_NE(nullptr, curve);
    EXPECT_GT(residual, 0.0);
    std::vector<int> ints;
    std::vector<double> reals;
    ASSERT_NO_FATAL_FAILURE(data(curve, ints, reals));
    EXPECT_EQ((std::vector<int>{0, 3, c.n, c.n + 4}), ints);
    EXPECT_EQ(c.knots, std::vector<double>(reals.begin(), reals.begin() + c.n + 4));
    double range[2];
    int periodic = 0;
    ASSERT_EQ(KV_SUCCESS, KV_getRange(curve, range, &periodic));
    EXPECT_EQ(0.0, range[0]);
    EXPECT_EQ(c.n - 3.0, range[1]);
    // the ends are pinned to the first and last point, up to the normalisation's round trip
    const double* q = reals.data() + c.n + 4;
    EXPECT_LT(distance(q, pts.data()), 1e-14);
    EXPECT_LT(distance(q + 3 * (c.n - 1), pts.data() + 3 * 59), 1e-14);
    // the kernel's curve is the one the fit evaluates
    for (double u : {0.0, 0.37 * (c.n - 3), c.n - 3.0})
    {
      double mine[3], kernel[9];
      eval1dBspline(u, c.n, q, mine);
      ASSERT_EQ(KV_SUCCESS, KV_evaluate(curve, &u, kernel));
      EXPECT_LT(distance(mine, kernel), 1e-12);
    }
  }
  // the build's split parameter of a 33-point section
  kvo curve = nullptr;
  double residual;
  ASSERT_EQ(0, fitBsplineCurve(context, 60, 3, pts.data(), 33, &curve, &residual));
  double range[2];
  int periodic;
  ASSERT_EQ(KV_SUCCESS, KV_getRange(curve, range, &periodic));
  EXPECT_EQ(15.0, (range[0] + range[1]) * 0.5);
}

TEST_F(SpanwiseFit, FewerPointsThanControlPointsLieEvenlyOnTheChord)
{
  std::vector<double> pts;
  for (int k = 0; k < 20; k++) pts.insert(pts.end(), {std::cos(0.1 * k), std::sin(0.1 * k), 0.5 * k});
  kvo curve = nullptr;
  double residual = 0;
  ASSERT_EQ(0, fitBsplineCurve(context, 20, fit_ordered, pts.data(), 33, &curve, &residual));
  EXPECT_EQ(1e-12, residual);
  std::vector<int> ints;
  std::vector<double> reals;
  ASSERT_NO_FATAL_FAILURE(data(curve, ints, reals));
  const double* q = reals.data() + 37;
  const double* last = pts.data() + 3 * 19;
  for (int j = 0; j < 33; j++)
    for (int c = 0; c < 3; c++) EXPECT_NEAR(pts[c] + (last[c] - pts[c]) * j / 32.0, q[3 * j + c], 1e-14);
}

// A closed section fitted as periodic: Q0 is the midpoint of Q1 and Q(n - 2), so the curve
// turns smoothly through its first point, and the curve keeps close to every point.
TEST_F(SpanwiseFit, PeriodicFitKeepsTheFirstPointAtTheMidpoint)
{
  const int m = 200, n = 17;
  const std::vector<double> pts = closedSection(m);
  std::vector<double> q(3 * n, 0.0);
  for (int c = 0; c < 3; c++) q[c] = q[3 * (n - 1) + c] = pts[c];
  double residual = 0;
  ASSERT_EQ(0, fit1dCloud(m, fit_ordered | fit_periodic, pts.data(), n, q.data(), &residual));
  for (int c = 0; c < 3; c++) EXPECT_NEAR(q[c], 0.5 * (q[3 + c] + q[3 * (n - 2) + c]), 1e-12);
  EXPECT_GT(residual, 0.0);
  EXPECT_LT(residual, 1e-4);
  // every point lies near the curve (sampled finely)
  double worst = 0;
  for (int k = 0; k < m; k++)
  {
    double best = 1e300;
    for (int i = 0; i <= 4000; i++)
    {
      double c[3];
      eval1dBspline((n - 3) * i / 4000.0, n, q.data(), c);
      best = std::min(best, distance(c, &pts[3 * k]));
    }
    worst = std::max(worst, best);
  }
  EXPECT_LT(worst, 2e-3);
}

TEST(SpanwiseFitEval, EndOfTheRangeGivesTheLastControlPoint)
{
  const int n = 7;
  std::vector<double> q;
  for (int j = 0; j < n; j++) q.insert(q.end(), {double(j), double(j * j), 1.0 - j});
  double p[3], d[3], w[n];
  ASSERT_EQ(0, eval1dBspline(n - 3.0, n, q.data(), p, d, w));
  for (int c = 0; c < 3; c++) EXPECT_DOUBLE_EQ(q[3 * (n - 1) + c], p[c]);
  for (int j = 0; j < n; j++) EXPECT_DOUBLE_EQ(j == n - 1 ? 1.0 : 0.0, w[j]) << j;
  // the end tangent of a clamped cubic of unit knot spacing: 3 (Q(n-1) - Q(n-2))
  for (int c = 0; c < 3; c++) EXPECT_NEAR(3 * (q[3 * (n - 1) + c] - q[3 * (n - 2) + c]), d[c], 1e-12);
  // a span's four weights sum to 1 and their derivatives to 0
  double N[4], dN[4];
  ASSERT_EQ(0, cubicBsplineBases(n, 2.3, N, dN));
  EXPECT_NEAR(1.0, N[0] + N[1] + N[2] + N[3], 1e-15);
  EXPECT_NEAR(0.0, dN[0] + dN[1] + dN[2] + dN[3], 1e-15);
  // a span clear of the clamped ends (knots 1 .. 6 of ten control points): the uniform
  // cubic weights at t = 0.3
  ASSERT_EQ(0, cubicBsplineBases(10, 3.3, N, dN));
  const double t = 0.3, uniform[4] = {(1 - t) * (1 - t) * (1 - t) / 6, (3 * t * t * t - 6 * t * t + 4) / 6,
                                      (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6, t * t * t / 6};
  for (int i = 0; i < 4; i++) EXPECT_NEAR(uniform[i], N[i], 1e-15);
}

// Four points on the line through the cubic Bezier curve whose control points they are,
// at their chord-length parameters up to 1e-9 across: the first pass changes the
// unknowns by less than 1e-6, so the first guess (the points themselves) comes back with
// its residual.
TEST(SpanwiseFitCloud, ImmediateConvergenceReturnsTheFirstGuess)
{
  const std::vector<double> pts = {0, 0, 0, 1, 1e-9, 0, 2, 0, 0, 3, 0, 0};
  std::vector<double> q(12, 0.0);
  for (int c = 0; c < 3; c++)
  {
    q[c] = pts[c];
    q[9 + c] = pts[9 + c];
  }
  double residual = 0;
  ASSERT_EQ(0, fit1dCloud(4, fit_ordered, pts.data(), 4, q.data(), &residual));
  for (int i = 0; i < 12; i++) EXPECT_NEAR(pts[i], q[i], 1e-14) << i;
  // the residual of the guess: the Bezier curve at the chord-length parameters
  double T[4] = {0, 0, 0, 0}, sum = 0;
  for (int k = 1; k < 4; k++) T[k] = T[k - 1] + distance(&pts[3 * k], &pts[3 * k - 3]);
  for (int k = 0; k < 4; k++)
  {
    double t = T[k] / T[3], w[4] = {(1 - t) * (1 - t) * (1 - t), 3 * t * (1 - t) * (1 - t), 3 * t * t * (1 - t), t * t * t};
    for (int c = 0; c < 3; c++)
    {
      double r = pts[3 * k + c] - (w[0] * pts[c] + w[1] * pts[3 + c] + w[2] * pts[6 + c] + w[3] * pts[9 + c]);
      sum += r * r;
    }
  }
  EXPECT_NEAR(std::sqrt(sum) / 4, residual, 1e-4 * residual);
}

TEST_F(SpanwiseFit, RefusedInputs)
{
  const std::vector<double> pts = closedSection(10);
  const std::vector<double> same = {1, 2, 3, 1, 2, 3, 1, 2, 3};
  struct Case
  {
    const char* what;
    bool withContext;
    int m;
    const double* points;
    int n;
    int status;
  };
  const Case cases[] = {
      {"no context", false, 10, pts.data(), 5, -2},  {"one point", true, 1, pts.data(), 5, -7},
      {"no points", true, 10, nullptr, 5, -7},       {"three control points", true, 10, pts.data(), 3, -7},
      {"all points equal", true, 3, same.data(), 4, -7},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    kvObject placeholder{};
    kvo curve = &placeholder;
    double residual = 5;
    EXPECT_EQ(c.status, fitBsplineCurve(c.withContext ? context : nullptr, c.m, 1, c.points, c.n, &curve, &residual));
    EXPECT_EQ(nullptr, curve);
    EXPECT_EQ(0.0, residual);
  }
}

// A repeated first point leaves the curve without a tangent at its start: the solver finds
// the zero diagonal, and the fit reports it and passes its status on.
TEST_F(SpanwiseFit, ZeroTangentStopsTheFitWithTheSolversStatus)
{
  const std::vector<double> pts = {0, 0, 0, 0, 0, 0, 1, 1, 0, 2, 0, 0};
  kvo curve = nullptr;
  double residual = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(-24, fitBsplineCurve(context, 4, 1, pts.data(), 4, &curve, &residual));
  EXPECT_EQ(" solveSparse: cannot solve since SAv[0]= 0.0000e+00\n"
            "ERROR:: BAD STATUS = -24 from solveSparse (called from fit1dCloud:1)\n",
            testing::internal::GetCapturedStdout());
  EXPECT_EQ(nullptr, curve);
}

// A 3 x 3 system [4 1 0; 2 5 1; 0 1 3] in row-indexed form.
struct Sparse3
{
  std::vector<double> SAv = {4, 5, 3, 0, 1, 2, 1, 1};
  std::vector<int> SAi = {4, 5, 7, 8, 1, 0, 2, 1};
};

TEST(SpanwiseFitSolver, SolvesTheSystemAndReportsItsIterations)
{
  Sparse3 A;
  const double b[3] = {6, 15, 11};  // x = (1, 2, 3)
  double x[3] = {0, 0, 0}, tol = 1e-12;
  int limit = 6;
  ASSERT_EQ(0, solveSparse(A.SAv.data(), A.SAi.data(), b, x, 1, &tol, &limit));
  for (int i = 0; i < 3; i++) EXPECT_NEAR(i + 1.0, x[i], 1e-10);
  EXPECT_LE(tol, 1e-12);
  EXPECT_GE(limit, 1);
  EXPECT_LE(limit, 3);  // exact in at most N steps, up to rounding
  // a limit below 1 does nothing
  double y[3] = {0, 0, 0}, tol0 = 1e-12;
  int none = 0;
  ASSERT_EQ(0, solveSparse(A.SAv.data(), A.SAi.data(), b, y, 1, &tol0, &none));
  EXPECT_EQ(0.0, y[0]);
  EXPECT_EQ(0, none);
  // a zero right-hand side has the solution 0, also from another guess
  const double zero[3] = {0, 0, 0};
  double z[3] = {1, 1, 1}, tolz = 1e-12;
  int lz = 6;
  ASSERT_EQ(0, solveSparse(A.SAv.data(), A.SAi.data(), zero, z, 1, &tolz, &lz));
  for (double v : z) EXPECT_EQ(0.0, v);
}

TEST(SpanwiseFitSolver, ZeroDiagonalIsRefusedWithoutIterating)
{
  Sparse3 A;
  A.SAv[1] = 0;
  const double b[3] = {6, 15, 11};
  double x[3] = {7, 8, 9}, tol = 1e-12;
  int limit = 6;
  testing::internal::CaptureStdout();
  EXPECT_EQ(-24, solveSparse(A.SAv.data(), A.SAi.data(), b, x, 1, &tol, &limit));
  EXPECT_EQ(" solveSparse: cannot solve since SAv[1]= 0.0000e+00\n", testing::internal::GetCapturedStdout());
  EXPECT_EQ(6, limit);
  EXPECT_EQ(7.0, x[0]);
  EXPECT_EQ(1e-12, tol);
}

} // namespace
