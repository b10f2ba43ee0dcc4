// The B-spline least-squares fitter on a cubic curve of six control points: fits that
// reproduce a known curve from value and derivative rows, a box of control points with
// frozen ones kept on the right-hand side, rows that touch no unknown, and the failures
// for too few rows and for an unknown that no row reaches; the knot span found from the
// previous row's against the search; a curve's rows against the rows built over the whole
// box, bit for bit, on random curves, boxes and frozen points; a surface's solve against
// the reference rows, every control point of the net bit for bit; fits that follow
// others on one thread against the same fits on fresh threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "BSplineCurveTestTools.h"
#include "BSplineTestTools.h"
#include "rq/base/Array.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineLeastSquaresApproximator.h"
#include "rq/bspline/KnotVector.h"
#include "rq/bspline/LeastSquaresApproximator.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace
{

using RQ::Error;
using RQTest::Owned;

std::vector<double> const knots = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};

// Control point i of the curve that the fits recover.
RQ::Vector3D TruePoint(int i)
{
  return RQ::Vector3D(i, 0.5 * i * i - 1.0, std::sin(i));
}

struct Row
{
  double t;
  int order;        // 0 value, 1 first derivative
  double offset[3] = {0, 0, 0}; // added to the true target
};

struct FitCase
{
  char const* name;
  int range[2];              // control-point box, {-1, -1} for the whole net
  std::vector<int> frozen;   // indices of frozen control points
  std::vector<Row> rows;
  Error::Value expected;
  bool recovers;             // after solving, every control point is the true one
};

std::vector<FitCase> const fitCases = {
  {"all frozen", {-1, -1}, {0, 1, 2, 3, 4, 5}, {{0.5, 0, {1, 2, 3}}, {2.5, 0, {0, 0, 0}}}, Error::No_errors, true},
  {"as many rows as unknowns", {-1, -1}, {}, {{0, 0}, {0.6, 0}, {1.2, 0}, {1.8, 0}, {2.4, 0}, {3, 0}},
   Error::No_errors, true},
  {"one row short", {-1, -1}, {}, {{0, 0}, {0.6, 0}, {1.2, 0}, {1.8, 0}, {3, 0}}, Error::Insufficient_samples, false},
  {"derivative rows count", {-1, -1}, {}, {{0, 0}, {0, 1}, {1.5, 0}, {1.5, 1}, {3, 0}, {3, 1}}, Error::No_errors,
   true},
  {"unknown that no row reaches", {-1, -1}, {}, {{0.1, 0}, {0.3, 0}, {0.5, 0}, {0.7, 0}, {0.8, 0}, {0.9, 0}},
   Error::Illconditioned_samples, false},
  {"box with a frozen point", {1, 4}, {2}, {{0.5, 0}, {1.5, 0}, {2.5, 0}}, Error::No_errors, true},
  {"row wholly outside the box", {0, 1}, {}, {{0.2, 0}, {0.6, 0}, {2.5, 0, {1, -2, 4}}}, Error::No_errors,
   true},
};

TEST(BSplineLeastSquaresApproximator, FitsTheBoxAndKeepsTheRest)
{
  std::vector<double> truePoints;
  for (int i = 0; i < 6; ++i)
    truePoints.insert(truePoints.end(), {TruePoint(i).X(), TruePoint(i).Y(), TruePoint(i).Z()});
  Owned<RQ::BSplineCurve> truth(RQTest::NewCurve(3, knots, truePoints, 3, false, false));
  ASSERT_TRUE(truth);
  for (FitCase const& c : fitCases)
  {
    SCOPED_TRACE(c.name);
    RQ::Array<bool> frozen(6);
    for (int i : c.frozen)
      frozen[i] = true;
    int const first = c.range[0] < 0 ? 0 : c.range[0];
    int const last = c.range[0] < 0 ? 5 : c.range[1];
    // Unknown control points start away from the truth; the others hold it.
    std::vector<double> start = truePoints;
    for (int i = first; i <= last; ++i)
      if (!frozen[i])
        for (int k = 0; k < 3; ++k)
          start[3 * i + k] += 5.0 - k;
    Owned<RQ::BSplineCurve> curve(RQTest::NewCurve(3, knots, start, 3, false, false));
    ASSERT_TRUE(curve);
    int const box[2][2] = {{first, last}, {0, 0}};
    RQ::BSplineLeastSquaresApproximator* raw = nullptr;
    ASSERT_EQ(RQ::BSplineLeastSquaresApproximator::Create(true, &curve->bsplineData, c.range[0] < 0 ? nullptr : box,
                                                          &frozen, &raw),
              Error::No_errors);
    std::unique_ptr<RQ::BSplineLeastSquaresApproximator> fit(raw);
    std::vector<RQ::Vector3D> targets;
    for (Row const& row : c.rows)
    {
      RQ::Vector3D point, derivative;
      truth->Evaluate_Derivative(row.t, point, derivative);
      RQ::Vector3D target = row.order == 0 ? point : derivative;
      target += RQ::Vector3D(row.offset[0], row.offset[1], row.offset[2]);
      targets.push_back(target);
      int const orders[2] = {row.order, 0};
      EXPECT_EQ(fit->AddSample(&row.t, &target[0], orders, 1.0), Error::No_errors);
    }
    EXPECT_EQ(fit->Inquire_NumSamples(), static_cast<int>(c.rows.size()));
    EXPECT_EQ(fit->Solve(), c.expected);
    for (int i = 0; i < 6; ++i)
    {
      double p[3];
      curve->bsplineData.Inquire_ControlPoint(i, 0, p);
      for (int k = 0; k < 3; ++k)
      {
        if (c.recovers)
        {
          EXPECT_NEAR(p[k], truePoints[3 * i + k], 1e-9) << i;
        }
        else
        {
          EXPECT_EQ(p[k], start[3 * i + k]) << i;
        }
      }
    }
    if (c.expected != Error::No_errors)
      continue;
    // With the truth recovered, each residual is the row's offset.
    for (Row const& row : c.rows)
    {
      double residual[3] = {0, 0, 0};
      ASSERT_TRUE(fit->GetResidual(residual));
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(residual[k], row.offset[k], 1e-9) << row.t;
    }
    double extra[3];
    EXPECT_FALSE(fit->GetResidual(extra));
  }
}

// One fit of a case from control points away from the truth: the error, then the net
// after the solve, then every residual.
std::vector<double> RunFit(FitCase const& c, RQ::BSplineCurve const& truth)
{
  RQ::Array<bool> frozen(6);
  for (int i : c.frozen)
    frozen[i] = true;
  std::vector<double> start;
  for (int i = 0; i < 6; ++i)
    start.insert(start.end(), {TruePoint(i).X() + 0.5, TruePoint(i).Y() - 1.0, TruePoint(i).Z()});
  Owned<RQ::BSplineCurve> curve(RQTest::NewCurve(3, knots, start, 3, false, false));
  int const first = c.range[0] < 0 ? 0 : c.range[0];
  int const last = c.range[0] < 0 ? 5 : c.range[1];
  int const box[2][2] = {{first, last}, {0, 0}};
  RQ::BSplineLeastSquaresApproximator* raw = nullptr;
  RQ::BSplineLeastSquaresApproximator::Create(true, &curve->bsplineData, c.range[0] < 0 ? nullptr : box, &frozen,
                                              &raw);
  std::unique_ptr<RQ::BSplineLeastSquaresApproximator> fit(raw);
  for (Row const& row : c.rows)
  {
    RQ::Vector3D point, derivative;
    truth.Evaluate_Derivative(row.t, point, derivative);
    RQ::Vector3D target = row.order == 0 ? point : derivative;
    target += RQ::Vector3D(row.offset[0], row.offset[1], row.offset[2]);
    int const orders[2] = {row.order, 0};
    fit->AddSample(&row.t, &target[0], orders, 0.75);
  }
  std::vector<double> out = {fit->Solve() == Error::No_errors ? 0.0 : 1.0};
  for (int i = 0; i < 6; ++i)
  {
    double p[3];
    curve->bsplineData.Inquire_ControlPoint(i, 0, p);
    out.insert(out.end(), p, p + 3);
  }
  double residual[3];
  while (fit->GetResidual(residual))
    out.insert(out.end(), residual, residual + 3);
  return out;
}

TEST(BSplineLeastSquaresApproximator, FitsThatFollowOthersOnAThreadAreFitsAlone)
{
  // A thread's fitter hands its scratch arrays to the next: a run of fits of larger and
  // smaller boxes (and one without unknowns) gives exactly what each gives on a new thread.
  std::vector<double> truePoints;
  for (int i = 0; i < 6; ++i)
    truePoints.insert(truePoints.end(), {TruePoint(i).X(), TruePoint(i).Y(), TruePoint(i).Z()});
  Owned<RQ::BSplineCurve> truth(RQTest::NewCurve(3, knots, truePoints, 3, false, false));
  ASSERT_TRUE(truth);
  std::vector<std::vector<double>> inTurn, alone;
  std::thread([&] {
    for (int round = 0; round < 2; ++round)
      for (FitCase const& c : fitCases)
        inTurn.push_back(RunFit(c, *truth));
  }).join();
  for (int round = 0; round < 2; ++round)
    for (FitCase const& c : fitCases)
      std::thread([&] { alone.push_back(RunFit(c, *truth)); }).join();
  ASSERT_EQ(inTurn.size(), alone.size());
  for (std::size_t k = 0; k < inTurn.size(); ++k)
  {
    SCOPED_TRACE(fitCases[k % fitCases.size()].name);
    EXPECT_EQ(inTurn[k], alone[k]);
  }
}

TEST(BSplineLeastSquaresApproximator, WithoutKeptSamplesGivesNoResidual)
{
  std::vector<double> points(18, 0.0);
  Owned<RQ::BSplineCurve> curve(RQTest::NewCurve(3, knots, points, 3, false, false));
  RQ::BSplineLeastSquaresApproximator fit(false, &curve->bsplineData, nullptr, nullptr);
  double const target[3] = {1, 2, 3};
  int const orders[2] = {0, 0};
  for (double t : {0.0, 0.6, 1.2, 1.8, 2.4, 3.0})
    EXPECT_EQ(fit.AddSample(&t, target, orders, 1.0), Error::No_errors);
  ASSERT_EQ(fit.Solve(), Error::No_errors);
  double p[3];
  curve->bsplineData.Inquire_ControlPoint(3, 0, p);
  EXPECT_NEAR(p[1], 2.0, 1e-9); // the constant is fitted by a constant net
  double residual[3] = {99, 99, 99};
  EXPECT_FALSE(fit.GetResidual(residual));
  EXPECT_EQ(residual[0], 99);
}

TEST(BSplineLeastSquaresApproximator, SpanFromThePreviousRowIsTheSearchedSpan)
{
  // Random clamped knot vectors of degrees 1 to 5 with repeated inner knots; parameters at
  // random, on knots, at and beyond the ends and not a number; previous spans of every
  // index and none: the span is always the one the knot search gives.
  std::mt19937 generator(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int checked = 0;
  for (int p = 1; p <= 5; ++p)
    for (int trial = 0; trial < 30; ++trial)
    {
      std::vector<double> t(p + 1, 0.0);
      int const inner = trial % 7;
      double knot = 0.0;
      for (int i = 0; i < inner; ++i)
      {
        knot += 0.1 + unit(generator);
        int const multiplicity = 1 + static_cast<int>(unit(generator) * p);
        t.insert(t.end(), multiplicity, knot);
      }
      double const end = knot + 0.1 + unit(generator);
      t.insert(t.end(), p + 1, end);
      int const n = static_cast<int>(t.size());
      std::vector<double> xs = {0.0, end, -1.0, end + 1.0, std::nan("")};
      xs.insert(xs.end(), t.begin(), t.end());
      for (int i = 0; i < 20; ++i)
        xs.push_back(end * unit(generator));
      for (double x : xs)
      {
        int const searched = RQ::KnotVector::KnotInterval(t.data(), n, p, x);
        for (int previous = -1; previous <= n; ++previous)
        {
          ASSERT_EQ(RQ::BSplineLeastSquaresApproximator::Span_Of(t.data(), n, p, x, previous), searched)
            << "p " << p << " trial " << trial << " x " << x << " previous " << previous;
          ++checked;
        }
      }
    }
  EXPECT_GT(checked, 10000);
}

// The rows as the fitter built them for curves and surfaces alike: the basis values of the
// row's span placed by unknown number into a row over all unknowns, the known control
// points' terms taken off the target one by one, then handed to the accumulator.
void AddReferenceRow(RQ::BSpline const& spline, int const (*box)[2], std::vector<int> const& unknownOf,
                     RQ::LeastSquaresApproximator& sums, double t, double const* value, int order, double weight)
{
  int const p = spline.degree[0];
  int const k = RQ::KnotVector::KnotInterval(spline.knots[0].Data(), spline.numKnots[0], p, t);
  std::vector<double> basis(p + 1);
  RQ::BSpline::Compute_BSplineCoefficients(spline.knots[0].Data() + (k - p + 1), p, order, t, basis.data());
  int const nc = spline.numCoordinates;
  std::vector<double> target(value, value + nc);
  std::vector<double> row(unknownOf.size() + 1, 0.0);
  int lowest = static_cast<int>(unknownOf.size());
  int highest = -1;
  double const unit = 1.0;
  for (int a = 0; a <= p; ++a)
  {
    int const i = k - p + a;
    double const h = basis[a] * unit;
    int const unknown = i >= box[0][0] && i <= box[0][1] ? unknownOf[i - box[0][0]] : -1;
    if (unknown < 0)
    {
      std::vector<double> point(nc);
      spline.Inquire_ControlPoint(i, 0, point.data());
      for (int c = 0; c < nc; ++c)
        target[c] -= h * point[c];
      continue;
    }
    row[unknown] = h;
    lowest = std::min(lowest, unknown);
    highest = std::max(highest, unknown);
  }
  sums.AddSample(highest >= lowest ? row.data() + lowest : nullptr, lowest, highest, target.data(), weight);
}

TEST(BSplineLeastSquaresApproximator, CurveRowsAreTheRowsOverTheWholeBox)
{
  // Random clamped curves of degrees 1 to 5 with 2, 3 or 4 (rational) coordinates and
  // repeated inner knots, random boxes with random frozen points, value and derivative rows at random
  // parameters, on knots and beyond the ends, with random weights: the fitted control
  // points and every residual are those of the reference rows, bit for bit.
  std::mt19937 generator(23);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int fits = 0;
  for (int p = 1; p <= 5; ++p)
    for (int trial = 0; trial < 60; ++trial)
    {
      std::vector<double> t(p + 1, 0.0);
      int const inner = 1 + trial % 6;
      double knot = 0.0;
      for (int i = 0; i < inner; ++i)
      {
        knot += 0.1 + unit(generator);
        t.insert(t.end(), 1 + static_cast<int>(unit(generator) * p), knot);
      }
      double const end = knot + 0.1 + unit(generator);
      t.insert(t.end(), p + 1, end);
      int const nc = 2 + trial % 3;
      int const n = static_cast<int>(t.size()) - p - 1;
      std::vector<double> points(n * nc);
      for (double& x : points)
        x = 4.0 * unit(generator) - 2.0;
      Owned<RQ::BSplineCurve> fitted(RQTest::NewCurve(p, t, points, nc, nc == 4, false));
      Owned<RQ::BSplineCurve> reference(RQTest::NewCurve(p, t, points, nc, nc == 4, false));
      ASSERT_TRUE(fitted && reference);
      int const first = static_cast<int>(unit(generator) * n);
      int const last = std::min(n - 1, first + static_cast<int>(unit(generator) * n));
      int const box[2][2] = {{first, last}, {0, 0}};
      RQ::Array<bool> frozen(n);
      for (int i = 0; i < n; ++i)
        frozen[i] = unit(generator) < 0.25;
      std::vector<int> unknownOf(last - first + 1, -1);
      int unknowns = 0;
      for (int i = first; i <= last; ++i)
        if (!frozen[i])
          unknownOf[i - first] = unknowns++;
      RQ::BSplineLeastSquaresApproximator fit(true, &fitted->bsplineData, box, &frozen);
      RQ::LeastSquaresApproximator sums(true, unknowns, static_cast<short>(nc));
      std::vector<double> ts = {0.0, end, -0.5, end + 0.5};
      ts.insert(ts.end(), t.begin(), t.end());
      for (int i = 0; i < 6 * n; ++i)
        ts.push_back(end * unit(generator));
      std::sort(ts.begin() + 4, ts.end()); // rows in runs of one span, as the passes add them
      for (double x : ts)
      {
        double value[4];
        for (int c = 0; c < nc; ++c)
          value[c] = 4.0 * unit(generator) - 2.0;
        int const order = unit(generator) < 0.2 ? 1 : 0;
        int const orders[2] = {order, 0};
        double const weight = unit(generator) < 0.5 ? 1.0 : 0.001 + unit(generator);
        ASSERT_EQ(fit.AddSample(&x, value, orders, weight), Error::No_errors);
        AddReferenceRow(reference->bsplineData, box, unknownOf, sums, x, value, order, weight);
      }
      double* raw = nullptr;
      Error const solved = sums.Solve(&raw);
      std::unique_ptr<double[]> solution(raw);
      ASSERT_EQ(fit.Solve(), solved) << "p " << p << " trial " << trial;
      if (solved != Error::No_errors)
        continue;
      for (int i = first; i <= last; ++i)
      {
        if (unknownOf[i - first] < 0)
          continue;
        double point[4];
        fitted->bsplineData.Inquire_ControlPoint(i, 0, point);
        for (int c = 0; c < nc; ++c)
          ASSERT_EQ(point[c], solution[unknownOf[i - first] + c * unknowns]) << "p " << p << " trial " << trial;
      }
      for (std::size_t r = 0; r < ts.size(); ++r)
      {
        double residual[4], expected[4];
        double squares = -1.0, expectedSquares = -2.0;
        ASSERT_TRUE(fit.GetResidual(residual, &squares));
        ASSERT_TRUE(sums.GetResidual(expected, &expectedSquares));
        for (int c = 0; c < nc; ++c)
          ASSERT_EQ(residual[c], expected[c]) << "p " << p << " trial " << trial << " row " << r;
        ASSERT_EQ(squares, expectedSquares);
      }
      ++fits;
    }
  EXPECT_GT(fits, 100); // most random fits are solvable
}

// A surface's row as the reference builds it: the product of the two directions' basis
// values of the spans found by search, placed by unknown number into a row over all
// unknowns (v outer, u inner over the box), the known points' terms taken off the target.
void AddReferenceSurfaceRow(RQ::BSpline const& spline, int const (*box)[2], std::vector<int> const& unknownOf,
                            RQ::LeastSquaresApproximator& sums, double const* param, double const* value,
                            int const* order, double weight)
{
  int first[2];
  std::vector<double> basis[2];
  for (short d = 0; d < 2; ++d)
  {
    int const p = spline.degree[d];
    double const* t = spline.knots[d].Data();
    int const k = RQ::KnotVector::KnotInterval(t, spline.numKnots[d], p, param[d]);
    basis[d].resize(p + 1);
    RQ::BSpline::Compute_BSplineCoefficients(t + (k - p + 1), p, order[d], param[d], basis[d].data());
    first[d] = k - p;
  }
  int const nc = spline.numCoordinates;
  int const width = box[0][1] - box[0][0] + 1;
  std::vector<double> target(value, value + nc);
  std::vector<double> row(unknownOf.size() + 1, 0.0);
  int lowest = static_cast<int>(unknownOf.size());
  int highest = -1;
  for (int b = 0; b <= spline.degree[1]; ++b)
    for (int a = 0; a <= spline.degree[0]; ++a)
    {
      int const i = first[0] + a;
      int const j = first[1] + b;
      double const h = basis[0][a] * basis[1][b];
      bool const inside = i >= box[0][0] && i <= box[0][1] && j >= box[1][0] && j <= box[1][1];
      int const unknown = inside ? unknownOf[(i - box[0][0]) + (j - box[1][0]) * width] : -1;
      if (unknown < 0)
      {
        std::vector<double> const point = RQTest::ControlPoint(spline, i, j);
        for (int c = 0; c < nc; ++c)
          target[c] -= h * point[c];
        continue;
      }
      row[unknown] = h;
      lowest = std::min(lowest, unknown);
      highest = std::max(highest, unknown);
    }
  sums.AddSample(highest >= lowest ? row.data() + lowest : nullptr, lowest, highest, target.data(), weight);
}

TEST(BSplineLeastSquaresApproximator, SurfaceSolveWritesTheBoxsUnknownsOnly)
{
  // Random clamped surfaces of degrees 1 to 4 in each direction with 3 or 4 coordinates,
  // random boxes inside the net with random frozen points, value and partial rows: after
  // the solve every unknown's control point is the reference solution, bit for bit, every
  // other control point keeps its value, and the residuals are the reference's.
  std::mt19937 generator(41);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto knotVector = [&](int p, int inner) {
    std::vector<double> t(p + 1, 0.0);
    double knot = 0.0;
    for (int i = 0; i < inner; ++i)
    {
      knot += 0.1 + unit(generator);
      t.insert(t.end(), 1 + static_cast<int>(unit(generator) * p), knot);
    }
    t.insert(t.end(), p + 1, knot + 0.1 + unit(generator));
    return t;
  };
  int fits = 0;
  for (int trial = 0; trial < 120; ++trial)
  {
    int const p[2] = {1 + trial % 4, 1 + (trial / 4) % 4};
    std::vector<double> const t[2] = {knotVector(p[0], 1 + trial % 3), knotVector(p[1], 1 + trial % 2)};
    int const n[2] = {static_cast<int>(t[0].size()) - p[0] - 1, static_cast<int>(t[1].size()) - p[1] - 1};
    int const nc = 3 + trial % 2;
    std::vector<double> points(static_cast<std::size_t>(n[0]) * n[1] * nc);
    for (double& x : points)
      x = 4.0 * unit(generator) - 2.0;
    RQ::BSpline fitted(RQ::BSpline::TwoIndepVars, nullptr);
    RQ::BSpline reference(RQ::BSpline::TwoIndepVars, nullptr);
    RQTest::MakeSurface(fitted, p[0], p[1], t[0], t[1], points, nc, false);
    RQTest::MakeSurface(reference, p[0], p[1], t[0], t[1], points, nc, false);
    int box[2][2];
    for (int d = 0; d < 2; ++d)
    {
      box[d][0] = static_cast<int>(unit(generator) * n[d]);
      box[d][1] = std::min(n[d] - 1, box[d][0] + static_cast<int>(unit(generator) * n[d]));
    }
    RQ::Array<bool> frozen(n[0] * n[1]);
    for (int k = 0; k < n[0] * n[1]; ++k)
      frozen[k] = unit(generator) < 0.2;
    int const width = box[0][1] - box[0][0] + 1;
    std::vector<int> unknownOf(static_cast<std::size_t>(width) * (box[1][1] - box[1][0] + 1), -1);
    int unknowns = 0;
    for (int j = box[1][0]; j <= box[1][1]; ++j)
      for (int i = box[0][0]; i <= box[0][1]; ++i)
        if (!frozen[i + j * n[0]])
          unknownOf[(i - box[0][0]) + (j - box[1][0]) * width] = unknowns++;
    RQ::BSplineLeastSquaresApproximator fit(true, &fitted, box, &frozen);
    RQ::LeastSquaresApproximator sums(true, unknowns, static_cast<short>(nc));
    int const rows = 8 * n[0] * n[1];
    for (int r = 0; r < rows; ++r)
    {
      double const param[2] = {t[0].back() * unit(generator), t[1].back() * unit(generator)};
      double value[4];
      for (int c = 0; c < nc; ++c)
        value[c] = 4.0 * unit(generator) - 2.0;
      double const kind = unit(generator);
      int const orders[2] = {kind < 0.15 ? 1 : 0, kind > 0.85 ? 1 : 0};
      double const weight = unit(generator) < 0.5 ? 1.0 : 0.001 + unit(generator);
      ASSERT_EQ(fit.AddSample(param, value, orders, weight), Error::No_errors);
      AddReferenceSurfaceRow(reference, box, unknownOf, sums, param, value, orders, weight);
    }
    double* raw = nullptr;
    Error const solved = sums.Solve(&raw);
    std::unique_ptr<double[]> solution(raw);
    ASSERT_EQ(fit.Solve(), solved) << "trial " << trial;
    if (solved != Error::No_errors)
      continue;
    for (int j = 0; j < n[1]; ++j)
      for (int i = 0; i < n[0]; ++i)
      {
        bool const inside = i >= box[0][0] && i <= box[0][1] && j >= box[1][0] && j <= box[1][1];
        int const unknown = inside ? unknownOf[(i - box[0][0]) + (j - box[1][0]) * width] : -1;
        std::vector<double> expected = RQTest::ControlPoint(reference, i, j);
        for (int c = 0; c < nc && unknown >= 0; ++c)
          expected[c] = solution[unknown + c * unknowns];
        ASSERT_EQ(RQTest::ControlPoint(fitted, i, j), expected) << "trial " << trial << " point " << i << ", " << j;
      }
    for (int r = 0; r < rows; ++r)
    {
      double residual[4], expected[4];
      double squares = -1.0, expectedSquares = -2.0;
      ASSERT_TRUE(fit.GetResidual(residual, &squares));
      ASSERT_TRUE(sums.GetResidual(expected, &expectedSquares));
      for (int c = 0; c < nc; ++c)
        ASSERT_EQ(residual[c], expected[c]) << "trial " << trial << " row " << r;
      ASSERT_EQ(squares, expectedSquares);
    }
    ++fits;
  }
  EXPECT_GT(fits, 60); // most random fits are solvable
}

} // namespace
