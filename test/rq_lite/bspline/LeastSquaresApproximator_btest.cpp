// The least-squares accumulator: weighted rows over runs of unknowns, the solution of the
// normal equations, residuals in the order of adding, the row-count checks, and room
// reserved for rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

} // namespace
