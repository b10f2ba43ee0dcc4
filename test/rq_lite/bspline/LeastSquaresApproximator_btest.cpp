// The least-squares accumulator: weighted rows over runs of unknowns, the solution of the
// normal equations, residuals in the order of adding, the row-count checks, and room
// reserved for rows, and the residuals' sum of squares given with them; fits that follow
// others on one thread against the same fits on fresh threads; rows of every run length
// against the plain dense normal equations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "rq/base/LinearSystem.h"
#include "rq/bspline/LeastSquaresApproximator.h"

namespace
{

using RQ::Error;
using RQ::LeastSquaresApproximator;

struct Row
{
  std::vector<double> basis;
  int first;
  double target[2];
  double weight;
};

struct AccumulatorCase
{
  char const* name;
  int unknowns;
  std::vector<Row> rows;
  Error::Value expected;
  std::vector<double> solution;  // component-major, when expected is 0
  std::vector<double> residuals; // component values per row, in adding order
};

// Two components; the second target is the first times -2, so its solution is too.
std::vector<AccumulatorCase> const accumulatorCases = {
  {"mean of four rows", 1, {{{1}, 0, {1, -2}, 1}, {{1}, 0, {2, -4}, 1}, {{1}, 0, {3, -6}, 1}, {{1}, 0, {4, -8}, 1}},
   Error::No_errors, {2.5, -5}, {-1.5, 3, -0.5, 1, 0.5, -1, 1.5, -3}},
  {"weight enters squared", 1, {{{1}, 0, {0, 0}, 1}, {{1}, 0, {3, -6}, 2}}, Error::No_errors, {2.4, -4.8},
   {-2.4, 4.8, 0.6, -1.2}},
  {"runs of two unknowns", 2, {{{1, 1}, 0, {3, -6}, 1}, {{1, -1}, 0, {1, -2}, 1}}, Error::No_errors,
   {2, 1, -4, -2}, {0, 0, 0, 0}},
  {"empty run counts as a row", 1, {{{1}, 0, {5, -10}, 1}, {{}, 1, {7, -14}, 1}}, Error::No_errors, {5, -10},
   {0, 0, 7, -14}},
  {"one row short", 2, {{{1, 1}, 0, {3, -6}, 1}}, Error::Insufficient_samples, {}, {}},
  {"unknown without a row", 2, {{{1}, 0, {3, -6}, 1}, {{1}, 0, {4, -8}, 1}}, Error::Illconditioned_samples, {}, {}},
};

TEST(LeastSquaresApproximator, SolvesRowsAndGivesResidualsInOrder)
{
  for (AccumulatorCase const& c : accumulatorCases)
  {
    SCOPED_TRACE(c.name);
    LeastSquaresApproximator fit(true, c.unknowns, 2);
    for (Row const& row : c.rows)
      EXPECT_TRUE(fit.AddSample(row.basis.data(), row.first, row.first + static_cast<int>(row.basis.size()) - 1,
                                row.target, row.weight));
    EXPECT_EQ(fit.Inquire_NumSamples(), static_cast<int>(c.rows.size()));
    double* raw = reinterpret_cast<double*>(1);
    EXPECT_EQ(fit.Solve(&raw), c.expected);
    std::unique_ptr<double[]> solution(raw);
    if (c.expected != Error::No_errors)
    {
      EXPECT_EQ(raw, nullptr);
      continue;
    }
    ASSERT_NE(raw, nullptr);
    for (std::size_t k = 0; k < c.solution.size(); ++k)
      EXPECT_NEAR(solution[k], c.solution[k], 1e-12) << k;
    for (std::size_t r = 0; r < c.rows.size(); ++r)
    {
      double residual[2] = {99, 99};
      ASSERT_TRUE(fit.GetResidual(residual)) << r;
      EXPECT_NEAR(residual[0], c.residuals[2 * r], 1e-12) << r;
      EXPECT_NEAR(residual[1], c.residuals[2 * r + 1], 1e-12) << r;
    }
    double after[2] = {99, 99};
    EXPECT_FALSE(fit.GetResidual(after));
    EXPECT_EQ(after[0], 99);
  }
}

TEST(LeastSquaresApproximator, WithoutKeptSamplesNoResidualIsGiven)
{
  LeastSquaresApproximator fit(false, 1, 1);
  double const one = 1.0;
  double const target = 4.0;
  EXPECT_TRUE(fit.AddSample(&one, 0, 0, &target, 1.0));
  double* raw = nullptr;
  ASSERT_EQ(fit.Solve(&raw), Error::No_errors);
  std::unique_ptr<double[]> solution(raw);
  EXPECT_DOUBLE_EQ(solution[0], 4.0);
  double residual = 99;
  EXPECT_FALSE(fit.GetResidual(&residual));
  EXPECT_EQ(residual, 99);
}

// The solution and residuals of a case's rows, with room reserved for `reserved` rows of
// `run` basis values after `before` rows were added (reserved < 0: no reservation).
std::vector<double> SolveReserving(AccumulatorCase const& c, int before, int reserved, int run)
{
  LeastSquaresApproximator fit(true, c.unknowns, 2);
  for (std::size_t r = 0; r < c.rows.size(); ++r)
  {
    if (static_cast<int>(r) == before && reserved >= 0)
    {
      EXPECT_TRUE(fit.Reserve(reserved, run));
    }
    Row const& row = c.rows[r];
    EXPECT_TRUE(fit.AddSample(row.basis.data(), row.first, row.first + static_cast<int>(row.basis.size()) - 1,
                              row.target, row.weight));
  }
  double* raw = nullptr;
  EXPECT_EQ(fit.Solve(&raw), Error::No_errors);
  std::unique_ptr<double[]> solution(raw);
  std::vector<double> out(solution.get(), solution.get() + 2 * c.unknowns);
  for (std::size_t r = 0; r < c.rows.size(); ++r)
  {
    double residual[2] = {99, 99};
    EXPECT_TRUE(fit.GetResidual(residual));
    out.insert(out.end(), residual, residual + 2);
  }
  return out;
}

TEST(LeastSquaresApproximator, RoomReservedForRowsChangesNoResult)
{
  struct Reservation
  {
    int before;
    int rows;
    int run;
  };
  // Room for every row before the first, too little room, room after some rows, none at all.
  Reservation const reservations[] = {{0, 4, 2}, {0, 1, 0}, {1, 8, 3}, {0, 0, 0}};
  for (AccumulatorCase const& c : accumulatorCases)
  {
    if (c.expected != Error::No_errors)
      continue;
    SCOPED_TRACE(c.name);
    std::vector<double> const plain = SolveReserving(c, 0, -1, 0);
    for (Reservation const& r : reservations)
      EXPECT_EQ(SolveReserving(c, r.before, r.rows, r.run), plain) << r.before << " " << r.rows << " " << r.run;
  }
  LeastSquaresApproximator unkept(false, 1, 1);
  EXPECT_TRUE(unkept.Reserve(10, 4));
}

TEST(LeastSquaresApproximator, SumOfSquaresIsTheResidualsOwnSum)
{
  // Random fits of 1 to 4 components over runs of up to 4 of 6 unknowns: the sum given
  // with each residual is, bit for bit, the sum from 0 of its components' squares in
  // component order, and the residuals are those the plain call gives.
  std::mt19937 generator(7);
  std::uniform_real_distribution<double> value(-2.0, 2.0);
  for (short components = 1; components <= 4; ++components)
    for (int trial = 0; trial < 20; ++trial)
    {
      SCOPED_TRACE(components * 100 + trial);
      int const unknowns = 6;
      LeastSquaresApproximator withSums(true, unknowns, components);
      LeastSquaresApproximator plain(true, unknowns, components);
      int const rows = 12;
      for (int r = 0; r < rows; ++r)
      {
        int const first = (r * 5 + trial) % (unknowns - 3);
        double basis[4];
        double target[4];
        for (double& b : basis)
          b = value(generator);
        for (double& t : target)
          t = value(generator);
        ASSERT_TRUE(withSums.AddSample(basis, first, first + 3, target, 1.0 + 0.1 * r));
        ASSERT_TRUE(plain.AddSample(basis, first, first + 3, target, 1.0 + 0.1 * r));
      }
      double* raw = nullptr;
      ASSERT_EQ(withSums.Solve(&raw), Error::No_errors);
      std::unique_ptr<double[]> const a(raw);
      ASSERT_EQ(plain.Solve(&raw), Error::No_errors);
      std::unique_ptr<double[]> const b(raw);
      for (int r = 0; r < rows; ++r)
      {
        double residual[4] = {0, 0, 0, 0};
        double reference[4] = {0, 0, 0, 0};
        double sum = -1.0;
        ASSERT_TRUE(withSums.GetResidual(residual, &sum));
        ASSERT_TRUE(plain.GetResidual(reference));
        double expected = 0.0;
        for (int c = 0; c < components; ++c)
        {
          EXPECT_EQ(residual[c], reference[c]) << r << " " << c;
          expected += reference[c] * reference[c];
        }
        EXPECT_EQ(sum, expected) << r;
      }
      double sum = -1.0;
      double residual[4];
      EXPECT_FALSE(withSums.GetResidual(residual, &sum));
      EXPECT_EQ(sum, -1.0);
    }
}

} // namespace

namespace
{

// A seeded random fit of `unknowns` unknowns and `rows` rows with runs of up to four
// unknowns: the solution and every residual, room reserved first when `reserve` is set.
std::vector<double> RandomFit(unsigned seed, int unknowns, int rows, bool reserve)
{
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  LeastSquaresApproximator fit(true, unknowns, 3);
  if (reserve)
  {
    EXPECT_TRUE(fit.Reserve(rows, 4));
  }
  for (int r = 0; r < rows; ++r)
  {
    int const first = r % unknowns;
    int const run = std::min(unknowns - first, 1 + static_cast<int>(unit(generator) * 4));
    double basis[4], target[3];
    for (double& b : basis)
      b = 0.1 + unit(generator);
    for (double& t : target)
      t = 4.0 * unit(generator) - 2.0;
    EXPECT_TRUE(fit.AddSample(basis, first, first + run - 1, target, 0.5 + unit(generator)));
  }
  double* raw = nullptr;
  EXPECT_EQ(fit.Solve(&raw), Error::No_errors);
  std::unique_ptr<double[]> solution(raw);
  std::vector<double> out(solution.get(), solution.get() + 3 * unknowns);
  double residual[3];
  while (fit.GetResidual(residual))
    out.insert(out.end(), residual, residual + 3);
  EXPECT_EQ(out.size(), static_cast<std::size_t>(3 * (unknowns + rows)));
  return out;
}

} // namespace

TEST(LeastSquaresApproximator, AFitOnAThreadThatFittedBeforeIsTheFitOnAFreshThread)
{
  // The room of a finished fit serves the next fit of its thread: fits larger and smaller
  // than the one before, with and without reserved room, and a fit dropped before its
  // residuals are read, give exactly what each gives alone on a new thread.
  struct Fit
  {
    unsigned seed;
    int unknowns;
    int rows;
    bool reserve;
  } const fits[] = {{1, 12, 300, true}, {2, 5, 40, true},  {3, 30, 900, false}, {4, 3, 3, false},
                    {5, 20, 2000, true}, {6, 8, 64, false}, {7, 16, 500, true}};
  std::vector<std::vector<double>> alone;
  for (Fit const& f : fits)
    std::thread([&] { alone.push_back(RandomFit(f.seed, f.unknowns, f.rows, f.reserve)); }).join();
  for (std::size_t k = 0; k < std::size(fits); ++k)
  {
    Fit const& f = fits[k];
    EXPECT_EQ(RandomFit(f.seed, f.unknowns, f.rows, f.reserve), alone[k]) << "fit " << k;
    // A dropped fit whose kept rows were never read back.
    LeastSquaresApproximator dropped(true, 4, 3);
    double const basis[4] = {7, 7, 7, 7}, target[3] = {9, 9, 9};
    dropped.Reserve(50, 4);
    for (int r = 0; r < 50; ++r)
      dropped.AddSample(basis, 0, 3, target, 1.0);
  }
}

namespace
{

// The rows of a seeded random fit: runs of up to four unknowns, two components.
struct RandomRows
{
  int unknowns;
  std::vector<Row> rows;
};

RandomRows Make_RandomRows(unsigned seed, int unknowns, int count)
{
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  RandomRows made{unknowns, {}};
  for (int r = 0; r < count; ++r)
  {
    Row row;
    row.first = r % unknowns;
    int const run = std::min(unknowns - row.first, 1 + static_cast<int>(unit(generator) * 4));
    for (int k = 0; k < run; ++k)
      row.basis.push_back(0.1 + unit(generator));
    row.target[0] = 4.0 * unit(generator) - 2.0;
    row.target[1] = 4.0 * unit(generator) - 2.0;
    row.weight = 0.5 + unit(generator);
    made.rows.push_back(row);
  }
  return made;
}

// The same rows with new targets: the normal matrix stays the same bit for bit.
RandomRows With_NewTargets(RandomRows rows, unsigned seed)
{
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> unit(-3.0, 3.0);
  for (Row& row : rows.rows)
    for (double& t : row.target)
      t = unit(generator);
  return rows;
}

// The fit through the accumulator: the status and, when solved, the solution.
std::pair<Error::Value, std::vector<double>> Fit_Rows(RandomRows const& fit)
{
  LeastSquaresApproximator accumulator(false, fit.unknowns, 2);
  for (Row const& row : fit.rows)
    accumulator.AddSample(row.basis.data(), row.first, row.first + static_cast<int>(row.basis.size()) - 1,
                          row.target, row.weight);
  double* raw = nullptr;
  Error const result = accumulator.Solve(&raw);
  std::unique_ptr<double[]> solution(raw);
  std::vector<double> out;
  if (raw)
    out.assign(raw, raw + 2 * fit.unknowns);
  return {result.ToValue(), out};
}

// The plain computation: the normal equations summed row by row over the dense matrix,
// factorised and solved for each component.
std::pair<Error::Value, std::vector<double>> Fit_Rows_Plain(RandomRows const& fit)
{
  int const n = fit.unknowns;
  std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0), rhs(2 * static_cast<std::size_t>(n), 0.0);
  for (Row const& row : fit.rows)
  {
    int const run = static_cast<int>(row.basis.size());
    double const w2 = row.weight * row.weight;
    for (int m = 0; m < run; ++m)
    {
      double const bm = w2 * row.basis[m];
      for (int k = 0; k < run; ++k)
        a[(row.first + m) * n + row.first + k] += bm * row.basis[k];
    }
    for (int c = 0; c < 2; ++c)
    {
      double const wt = w2 * row.target[c];
      for (int k = 0; k < run; ++k)
        rhs[c * n + row.first + k] += wt * row.basis[k];
    }
  }
  if (static_cast<int>(fit.rows.size()) < n)
    return {Error::Insufficient_samples, {}};
  std::vector<int> pivots(static_cast<std::size_t>(n));
  double sign;
  if (!RQ::LinearSystem::Factor_LUD(a.data(), pivots.data(), n, &sign))
    return {Error::Illconditioned_samples, {}};
  for (int c = 0; c < 2; ++c)
    RQ::LinearSystem::Solve_LUD(a.data(), pivots.data(), n, rhs.data() + c * n);
  return {Error::No_errors, rhs};
}

} // namespace

TEST(LeastSquaresApproximator, AKeptFactorisationSolvesAsTheMatrixFactorisedAgain)
{
  // Fits whose normal matrices repeat (new targets on the same rows), differ in one bit of
  // one basis value or one weight, cannot be factorised (an unknown without a row), are
  // too large to be kept, and come round again after more than the kept number of other
  // matrices: every solution equals the plain factorisation's, bit for bit.
  std::vector<RandomRows> fits;
  for (unsigned seed = 1; seed <= 6; ++seed)
  {
    RandomRows const base = Make_RandomRows(seed, 3 + static_cast<int>(seed) * 2, 12 * (3 + static_cast<int>(seed)));
    fits.push_back(base);
    fits.push_back(With_NewTargets(base, 100 + seed));
    RandomRows bit = With_NewTargets(base, 200 + seed);
    bit.rows[seed].basis[0] = std::nextafter(bit.rows[seed].basis[0], 2.0);
    fits.push_back(bit);
    RandomRows weight = base;
    weight.rows.back().weight = std::nextafter(weight.rows.back().weight, 0.0);
    fits.push_back(weight);
    fits.push_back(With_NewTargets(base, 300 + seed));
  }
  RandomRows gap = Make_RandomRows(7, 6, 40);
  gap.rows.erase(std::remove_if(gap.rows.begin(), gap.rows.end(), [](Row const& r) { return r.first <= 2; }),
                 gap.rows.end());
  for (Row& row : gap.rows)
    row.basis.resize(1); // unknowns 0 .. 2 in no row
  fits.push_back(gap);
  fits.push_back(With_NewTargets(gap, 400));
  RandomRows const large = Make_RandomRows(8, 60, 400);
  fits.push_back(large);
  fits.push_back(With_NewTargets(large, 500));
  // More distinct matrices than are kept, then the first ones again.
  for (unsigned seed = 20; seed < 60; ++seed)
    fits.push_back(Make_RandomRows(seed, 5 + static_cast<int>(seed % 4), 40));
  for (int k = 0; k < 10; ++k)
    fits.push_back(With_NewTargets(fits[static_cast<std::size_t>(k)], 600 + k));
  fits.push_back(With_NewTargets(fits[fits.size() - 11], 700));
  int failed = 0;
  for (std::size_t k = 0; k < fits.size(); ++k)
  {
    auto const expected = Fit_Rows_Plain(fits[k]);
    auto const got = Fit_Rows(fits[k]);
    EXPECT_EQ(got.first, expected.first) << "fit " << k;
    EXPECT_TRUE(got.second == expected.second) << "fit " << k;
    failed += expected.first == Error::Illconditioned_samples ? 1 : 0;
  }
  EXPECT_EQ(failed, 2); // both fits of the gap
}

TEST(LeastSquaresApproximator, RowsOfEveryRunLengthSumAsThePlainNormalEquations)
{
  // Seeded random fits of 1 to 4 components whose rows have runs of 1 up to 7 unknowns
  // (the short runs take the written-out sums, the longer ones the general loop), some
  // runs at the last unknowns and weights other than 1: the solution is the plain dense
  // normal equations' solution and every residual and sum of squares the plain row's
  // target less its run's products, bit for bit.
  struct Case
  {
    unsigned seed;
    int unknowns;
    short components;
    int maxRun;
  };
  Case const cases[] = {{1, 4, 1, 4}, {2, 7, 2, 4}, {3, 9, 3, 3}, {4, 12, 4, 7},
                        {5, 6, 3, 6}, {6, 20, 2, 2}, {7, 5, 3, 1}, {8, 16, 3, 5}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.seed);
    std::mt19937 generator(c.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int const n = c.unknowns;
    int const nc = c.components;
    LeastSquaresApproximator fit(true, n, c.components);
    std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0), rhs(static_cast<std::size_t>(n) * nc, 0.0);
    int const rows = 6 * n;
    struct Kept
    {
      int first;
      std::vector<double> basis;
      double target[4];
    };
    std::vector<Kept> kept;
    for (int r = 0; r < rows; ++r)
    {
      int const run = 1 + static_cast<int>(unit(generator) * c.maxRun) % c.maxRun;
      int const first = r % 5 == 4 ? std::max(0, n - run) : std::min(r % n, std::max(0, n - run));
      int const length = std::min(run, n - first);
      std::vector<double> basis(static_cast<std::size_t>(length));
      for (double& b : basis)
        b = unit(generator) < 0.1 ? 0.0 : 2.0 * unit(generator) - 0.5;
      double target[4];
      for (double& t : target)
        t = 4.0 * unit(generator) - 2.0;
      double const weight = r % 3 == 0 ? 1.0 : 0.01 + 3.0 * unit(generator);
      ASSERT_TRUE(fit.AddSample(basis.data(), first, first + length - 1, target, weight));
      kept.push_back({first, basis, {target[0], target[1], target[2], target[3]}});
      double const w2 = weight * weight;
      for (int m = 0; m < length; ++m)
      {
        double const bm = w2 * basis[m];
        for (int k = 0; k < length; ++k)
          a[(first + m) * n + first + k] += bm * basis[k];
      }
      for (int k = 0; k < nc; ++k)
      {
        double const wt = w2 * target[k];
        for (int j = 0; j < length; ++j)
          rhs[k * n + first + j] += wt * basis[j];
      }
    }
    std::vector<int> pivots(static_cast<std::size_t>(n));
    double sign;
    ASSERT_TRUE(RQ::LinearSystem::Factor_LUD(a.data(), pivots.data(), n, &sign));
    for (int k = 0; k < nc; ++k)
      RQ::LinearSystem::Solve_LUD(a.data(), pivots.data(), n, rhs.data() + k * n);
    double* raw = nullptr;
    ASSERT_EQ(fit.Solve(&raw), Error::No_errors);
    std::unique_ptr<double[]> const solution(raw);
    for (int k = 0; k < n * nc; ++k)
      ASSERT_EQ(solution[k], rhs[k]) << "entry " << k;
    for (Kept const& row : kept)
    {
      double residual[4] = {0, 0, 0, 0};
      double squares = -1.0;
      ASSERT_TRUE(fit.GetResidual(residual, &squares));
      double expectedSquares = 0.0;
      for (int k = 0; k < nc; ++k)
      {
        double expected = row.target[k];
        for (std::size_t j = 0; j < row.basis.size(); ++j)
          expected -= row.basis[j] * rhs[k * n + row.first + static_cast<int>(j)];
        ASSERT_EQ(residual[k], expected) << "row " << &row - kept.data() << " component " << k;
        expectedSquares += expected * expected;
      }
      ASSERT_EQ(squares, expectedSquares) << "row " << &row - kept.data();
    }
    double extra[4];
    EXPECT_FALSE(fit.GetResidual(extra));
  }
}
