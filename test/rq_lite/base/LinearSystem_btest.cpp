// Dense linear algebra: products with strides, closed-form 2x2 and 3x3 systems and their
// thresholds, LU factors with pivoting and the 1e-20 pivot, determinants and inverses,
// the tridiagonal solve and its zero pivots, the Jacobi eigen-solver and the sort.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ModelSizeGuard.h"
#include "RecordingHandler.h"
#include "rq/base/LinearSystem.h"

using RQ::LinearSystem;

namespace
{

// Adds nothing to its base. It gives the tests below one common fixture, which matters because the
// singularity thresholds depend on the model size.
class LinearSystemTest : public RQTest::ModelSizeGuard
{
};

// An n x n matrix by columns from its rows.
std::vector<double> ByColumns(std::vector<std::vector<double>> const& rows)
{
  // Entry (i, j) goes to i + j * n, so {{1, 2}, {3, 4}} becomes 1, 3, 2, 4. The size comes from
  // the number of rows, and each row must hold at least that many entries.
  int const n = static_cast<int>(rows.size());
  std::vector<double> a(n * n);
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      a[i + j * n] = rows[i][j];
  return a;
}

// max |A B - I| for n x n matrices by columns.
double DistanceFromIdentity(std::vector<double> const& a, std::vector<double> const& b, int n)
{
  // The order of the arguments matters, as a is the left factor. Passing a matrix and its inverse
  // checks the inverse; passing a transpose and the matrix itself checks that the columns are
  // orthonormal.
  double worst = 0.0;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
    {
      double sum = 0.0;
      for (int k = 0; k < n; k++)
        sum += a[i + k * n] * b[k + j * n];
      worst = std::fmax(worst, std::fabs(sum - (i == j ? 1.0 : 0.0)));
    }
  return worst;
}

} // namespace

TEST_F(LinearSystemTest, ProductsWithStrides)
{
  // A (2 x 3) read by rows, B (3 x 2) read by columns, C written by columns.
  double const a[6] = {1, 2, 3, 4, 5, 6};
  double const b[6] = {7, 9, 11, 8, 10, 12};
  double c[4] = {0, 0, 0, 0};
  // Each matrix is followed by its step between rows and its step between columns: 3 and 1 read a
  // by rows, 1 and 3 read b by columns. The sizes come last. The first entry is 1 * 7 + 2 * 9 + 3
  // * 11 = 58.
  LinearSystem::MatrixMatrix_Multiply(c, 1, 2, a, 3, 1, b, 1, 3, 2, 3, 2);
  EXPECT_EQ(c[0], 58.0);  // row 0, column 0
  EXPECT_EQ(c[1], 139.0); // row 1, column 0
  EXPECT_EQ(c[2], 64.0);
  EXPECT_EQ(c[3], 154.0);

  // y = A x with x taken from every second entry, y written to every third.
  double const x[5] = {1, -1, 2, -1, 3};
  double y[6] = {0, 0, 0, 0, 0, 0};
  // Reads x as 1, 2, 3 and skips the -1 entries. The results 14 and 32 go to y[0] and y[3], and
  // the entries between must stay untouched.
  LinearSystem::MatrixVector_Multiply(y, 3, a, x, 2, 3, 2);
  EXPECT_EQ(y[0], 14.0);
  EXPECT_EQ(y[3], 32.0);
  EXPECT_EQ(y[1], 0.0);

  // Dot products of every length, the straight-line ones and the loop.
  double const u[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // With a step of 2 the factors are 1, 3, 5, 7, 9 and 11, so entry n is the sum of the first n
  // odd squares.
  double const expected[7] = {0, 1 * 1, 1 + 9, 1 + 9 + 25, 1 + 9 + 25 + 49, 1 + 9 + 25 + 49 + 81,
                              1 + 9 + 25 + 49 + 81 + 121};
  for (int n = 0; n <= 6; n++)
  {
    // Starts at -1 so that length 0 passes only if the call writes a zero.
    double s = -1.0;
    LinearSystem::VectorVector_Multiply(&s, u, u, n, 2, 2);
    EXPECT_EQ(s, expected[n]) << n;
  }
  double s = -1.0;
  // A negative length counts as empty and also writes 0.
  LinearSystem::VectorVector_Multiply(&s, u, u, -3, 1, 1);
  EXPECT_EQ(s, 0.0);

  std::vector<double> t = ByColumns({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  LinearSystem::Transpose(t.data(), 3);
  EXPECT_EQ(t, ByColumns({{1, 4, 7}, {2, 5, 8}, {3, 6, 9}}));
}

TEST_F(LinearSystemTest, ClosedFormTwoByTwo)
{
  struct Case
  {
    // The rows are three wide while only the left 2 x 2 block belongs to the matrix. The 99
    // entries would spoil the result if they were read.
    double m[2][3];
    bool ok;
    double d;
    double out[2][2];
  };
  // On success out is the adjugate and d the reciprocal of the determinant, so the inverse is out
  // times d: {{2, 0}, {0, 4}} has determinant 8, d = 0.125 and 4 * 0.125 = 0.5 as the first entry.
  // On failure d receives the determinant itself, 0 or 1e-17, and out keeps its 7s.
  Case const cases[] = {
      {{{2, 0, 99}, {0, 4, 99}}, true, 0.125, {{4, 0}, {0, 2}}},
      {{{1, 2, 99}, {3, 4, 99}}, true, -0.5, {{4, -2}, {-3, 1}}},
      {{{1, 2, 99}, {2, 4, 99}}, false, 0.0, {{7, 7}, {7, 7}}},
      // det 1e-17 is below eps^2 = 1e-16 at the default model size.
      {{{1e-8, 0, 99}, {0, 1e-9, 99}}, false, 1e-17, {{7, 7}, {7, 7}}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.m[0][1]);
    double out[2][3] = {{7, 7, 7}, {7, 7, 7}};
    double d = -1.0;
    EXPECT_EQ(LinearSystem::Invert_2x2(c.m, out, &d), c.ok);
    EXPECT_DOUBLE_EQ(d, c.d);
    for (int i = 0; i < 2; i++)
      for (int j = 0; j < 2; j++)
        EXPECT_EQ(out[i][j], c.out[i][j]);
  }
}

TEST_F(LinearSystemTest, TwoByTwoSolveAcceptsWhatTheInverseRejects)
{
  // det = 1e-24 = eps^3: above eps^4 for the solve, below eps^2 for the inverse.
  double const m[2][2] = {{1e-12, 0}, {0, 1e-12}};
  double const b[2] = {1e-12, 2e-12};
  double x[2] = {0, 0};
  ASSERT_TRUE(LinearSystem::Solve_2x2(m, b, x));
  EXPECT_DOUBLE_EQ(x[0], 1.0);
  EXPECT_DOUBLE_EQ(x[1], 2.0);
  // The same matrix in the three-wide form that Invert_2x2 takes.
  double const block[2][3] = {{1e-12, 0, 0}, {0, 1e-12, 0}};
  double out[2][3];
  double d;
  EXPECT_FALSE(LinearSystem::Invert_2x2(block, out, &d));

  // The determinant is 5, so x is (3 * 3 - 1 * 5) / 5 = 0.8 and (2 * 5 - 1 * 3) / 5 = 1.4.
  double const general[2][2] = {{2, 1}, {1, 3}};
  double const rhs[2] = {3, 5};
  ASSERT_TRUE(LinearSystem::Solve_2x2(general, rhs, x));
  EXPECT_DOUBLE_EQ(x[0], 0.8);
  EXPECT_DOUBLE_EQ(x[1], 1.4);

  // Singular and below eps^4: x is left untouched.
  double const singular[2][2] = {{1, 2}, {2, 4}};
  // The determinant is 1e-34, below eps^4 = 1e-32.
  double const tiny[2][2] = {{1e-17, 0}, {0, 1e-17}};
  for (auto const* s : {singular, tiny})
  {
    double kept[2] = {5, 6};
    EXPECT_FALSE(LinearSystem::Solve_2x2(s, rhs, kept));
    EXPECT_EQ(kept[0], 5.0);
    EXPECT_EQ(kept[1], 6.0);
  }
}

TEST_F(LinearSystemTest, ClosedFormThreeByThree)
{
  double const cases[][3][3] = {
      {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}},
      {{0, 1, 2}, {3, -1, 1}, {2, 2, -5}},
      {{1e-3, 5, 0.5}, {7, 0, -2}, {0.25, 1, 1}},
  };
  for (auto const& m : cases)
  {
    double out[3][3];
    double d = 0.0;
    ASSERT_TRUE(LinearSystem::Invert_3x3(m, out, &d));
    // out is the adjugate: m . out . d is the identity.
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++)
      {
        double sum = 0.0;
        for (int k = 0; k < 3; k++)
          sum += m[i][k] * out[k][j];
        // The adjugate must be scaled by d before it can match the identity. Callers that want the
        // true inverse have to do the same multiplication.
        EXPECT_NEAR(sum * d, i == j ? 1.0 : 0.0, 1e-13);
      }
  }
  // The second row is twice the first, so the determinant is exactly 0 and d receives it.
  double const singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 1, 1}};
  double out[3][3];
  double d = -1.0;
  EXPECT_FALSE(LinearSystem::Invert_3x3(singular, out, &d));
  EXPECT_EQ(d, 0.0);
}

TEST_F(LinearSystemTest, LUFactors)
{
  struct Case
  {
    char const* name;
    std::vector<std::vector<double>> rows;
    bool ok;
    double d;
    std::vector<int> pivot;
  };
  // pivot[k] is the row exchanged with row k at step k, and d flips its sign with each exchange.
  // Candidates are compared after division by the largest entry of their row: {1, 1} and {2, 2}
  // both give 1, and the tie goes to the later row. In "no exchange" 4 / 4 beats 1 / 3.
  std::vector<Case> const cases = {
      {"exchange", {{0, 1}, {1, 0}}, true, -1.0, {1, 1}},
      {"equal scaled candidates: the later row wins", {{1, 1}, {2, 2}}, true, -1.0, {1, 1}},
      {"no exchange", {{4, 1}, {1, 3}}, true, 1.0, {0, 1}},
      {"zero row", {{1, 2}, {0, 0}}, false, 1.0, {}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<double> a = ByColumns(c.rows);
    std::vector<double> const original = a;
    std::vector<int> pivot(2, -1);
    double d = 0.0;
    EXPECT_EQ(LinearSystem::Factor_LUD(a.data(), pivot.data(), 2, &d), c.ok);
    if (!c.ok)
    {
      // A zero row is found before anything is written, so the matrix is unchanged. Its pivot and
      // d are not compared.
      EXPECT_EQ(a, original);
      continue;
    }
    EXPECT_EQ(d, c.d);
    EXPECT_EQ(pivot, c.pivot);
  }

  // A singular matrix without a zero row gets the 1e-20 pivot.
  std::vector<double> ones = ByColumns({{1, 1}, {1, 1}});
  int pivot[2];
  double d = 0.0;
  // Succeeds although the matrix is singular. Eliminating the second row leaves 1 - 1 = 0, which
  // is replaced by the tiny pivot, so a true result does not prove that the matrix is regular.
  ASSERT_TRUE(LinearSystem::Factor_LUD(ones.data(), pivot, 2, &d));
  EXPECT_EQ(ones[1 + 1 * 2], 1e-20);
  EXPECT_EQ(ones[1 + 0 * 2], 1.0); // the unit lower factor
}

TEST_F(LinearSystemTest, LUSolve)
{
  // The zero in the top left corner forces a row exchange, so the solve also has to apply the
  // pivots to the right-hand side.
  std::vector<double> const a0 = ByColumns({{0, 2, 1}, {1, -1, 0}, {3, 0, -2}});
  // Right-hand sides with and without leading zeros (the forward pass starts its sums
  // at the first non-zero entry).
  std::vector<std::vector<double>> const rhs = {{1, -2, 0.5}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}};
  for (auto const& b0 : rhs)
  {
    // Factoring overwrites its input, so each right-hand side starts from a fresh copy and a0
    // stays available for the check.
    std::vector<double> a = a0;
    int pivot[3];
    double d;
    ASSERT_TRUE(LinearSystem::Factor_LUD(a.data(), pivot, 3, &d));
    // x holds the right-hand side on entry and the solution on return.
    std::vector<double> x = b0;
    LinearSystem::Solve_LUD(a.data(), pivot, 3, x.data());
    for (int i = 0; i < 3; i++)
      EXPECT_NEAR(a0[i] * x[0] + a0[i + 3] * x[1] + a0[i + 6] * x[2], b0[i], 1e-14);
  }
}

TEST_F(LinearSystemTest, Determinants)
{
  struct Case
  {
    char const* name;
    std::vector<std::vector<double>> rows;
    bool ok;
    double d;
  };
  // The sign of the exchanges enters the result: one exchange gives -1, while the cyclic matrix is
  // an even permutation and gives +2 * 3 * 5 = 30. The tridiagonal one is 2 * (12 - 1) - 1 * 4 =
  // 18. For a zero row the call fails but still sets d to 0.
  std::vector<Case> const cases = {
      {"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, true, 1.0},
      {"one exchange", {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, true, -1.0},
      {"zero row", {{1, 2, 3}, {0, 0, 0}, {4, 5, 6}}, false, 0.0},
      {"tridiagonal", {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}, true, 18.0},
      {"cyclic", {{0, 0, 2}, {3, 0, 0}, {0, 5, 0}}, true, 30.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<double> a = ByColumns(c.rows);
    double d = -7.0;
    EXPECT_EQ(LinearSystem::Determinant(a.data(), 3, &d), c.ok);
    EXPECT_NEAR(d, c.d, 1e-13);
  }
}

TEST_F(LinearSystemTest, Inverses)
{
  std::vector<double> diagonal = ByColumns({{2, 0, 0}, {0, 4, 0}, {0, 0, -5}});
  std::vector<double> out(9, 7.0);
  // The diagonal case is compared exactly, and each entry is the reciprocal of the one in the
  // input.
  ASSERT_TRUE(LinearSystem::Invert(diagonal.data(), 3, out.data()));
  EXPECT_EQ(out, ByColumns({{0.5, 0, 0}, {0, 0.25, 0}, {0, 0, -0.2}}));

  std::vector<double> const general = ByColumns({{0, 2, 1, 4}, {1, -1, 0, 2}, {3, 0, -2, 1}, {1, 1, 1, 0}});
  std::vector<double> a = general;
  std::vector<double> inverse(16);
  ASSERT_TRUE(LinearSystem::Invert(a.data(), 4, inverse.data()));
  EXPECT_NE(a, general); // the input holds its factors now
  // Needs the untouched copy, because the array a was overwritten by the call.
  EXPECT_LT(DistanceFromIdentity(general, inverse, 4), 1e-14);

  std::vector<double> zeroRow = ByColumns({{1, 2}, {0, 0}});
  std::vector<double> kept(4, 7.0);
  EXPECT_FALSE(LinearSystem::Invert(zeroRow.data(), 2, kept.data()));
}

TEST_F(LinearSystemTest, TriDiagonalSolve)
{
  // Row i: a[i] u[i-1] + b[i] u[i] + c[i] u[i+1] = r[i].
  struct Case
  {
    char const* name;
    // The order is upper diagonal, main diagonal, lower diagonal, then the known solution. All
    // have n entries; a[0] and c[n-1] lie outside the matrix and are 0.
    std::vector<double> c, b, a, u;
    bool ok;
  };
  // After the first row the pivot is b[i] - a[i] * c[i-1] / (previous pivot). "Two rows" has 1 and
  // 5 - 1 * 2 / 1 = 3. "Zero middle pivot" has 1 - 1 * 1 / 1 = 0 in its second row. A zero pivot
  // ends the solve even when the matrix is regular, as in "zero leading diagonal", whose
  // determinant is -2.
  std::vector<Case> const cases = {
      {"spline system", {1, 1, 1, 0}, {4, 4, 4, 4}, {0, 1, 1, 1}, {1, -2, 3, 0.5}, true},
      {"two rows", {2, 0}, {1, 5}, {0, 1}, {3, -1}, true},
      {"zero leading diagonal", {1, 1, 0}, {0, 2, 2}, {0, 1, 1}, {1, 1, 1}, false},
      {"zero middle pivot", {1, 1, 0}, {1, 1, 2}, {0, 1, 1}, {1, 1, 1}, false},
      {"zero last pivot", {1, 0}, {1, 1}, {0, 1}, {1, 1}, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    int const n = static_cast<int>(c.b.size());
    std::vector<double> r(n);
    for (int i = 0; i < n; i++)
      r[i] = c.b[i] * c.u[i] + (i > 0 ? c.a[i] * c.u[i - 1] : 0.0) + (i < n - 1 ? c.c[i] * c.u[i + 1] : 0.0);
    std::vector<double> u(n, 0.0);
    EXPECT_EQ(LinearSystem::Solve_TriDiagonal(c.c.data(), c.b.data(), c.a.data(), r.data(), n, u.data()), c.ok);
    if (!c.ok)
      continue;
    for (int i = 0; i < n; i++)
      EXPECT_NEAR(u[i], c.u[i], 1e-14);
  }
}

TEST_F(LinearSystemTest, EigenvaluesOfSymmetricMatrices)
{
  // Diagonal: converged at once, no rotation.
  std::vector<double> diagonal = ByColumns({{3, 0, 0}, {0, -1, 0}, {0, 0, 2}});
  double lambda[3];
  std::vector<double> v(9);
  int rotations = -1;
  ASSERT_TRUE(LinearSystem::Symmetric_Compute_EigenVectors(diagonal.data(), 3, lambda, v.data(), &rotations));
  EXPECT_EQ(rotations, 0);
  // The values stay in the order of the diagonal, since the solver does not sort them.
  EXPECT_EQ(lambda[0], 3.0);
  EXPECT_EQ(lambda[1], -1.0);
  EXPECT_EQ(lambda[2], 2.0);
  EXPECT_EQ(v, ByColumns({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));

  // [[2, 1], [1, 2]]: eigenvalues 1 and 3 after one rotation; the sort puts 3 first and
  // exchanges the columns.
  std::vector<double> pair = ByColumns({{2, 1}, {1, 2}});
  double l2[2];
  double v2[4];
  ASSERT_TRUE(LinearSystem::Symmetric_Compute_EigenVectors(pair.data(), 2, l2, v2, &rotations));
  EXPECT_EQ(rotations, 1);
  EXPECT_NEAR(l2[0], 1.0, 1e-15);
  EXPECT_NEAR(l2[1], 3.0, 1e-15);
  double const h = std::sqrt(0.5);
  // Column 0 is (h, -h) for eigenvalue 1 and column 1 is (h, h) for 3. An eigenvector is fixed
  // only up to its sign, so these checks also pin the sign that the solver chooses.
  EXPECT_NEAR(v2[0], h, 1e-15);
  EXPECT_NEAR(v2[1], -h, 1e-15);
  EXPECT_NEAR(v2[2], h, 1e-15);
  EXPECT_NEAR(v2[3], h, 1e-15);
  // Exchanges whole columns together with their values, so each vector stays with its eigenvalue.
  LinearSystem::Sort_EigenVectors(l2, v2, 2);
  EXPECT_NEAR(l2[0], 3.0, 1e-15);
  EXPECT_NEAR(l2[1], 1.0, 1e-15);
  EXPECT_NEAR(v2[0], h, 1e-15);
  EXPECT_NEAR(v2[1], h, 1e-15);
  EXPECT_NEAR(v2[2], h, 1e-15);
  EXPECT_NEAR(v2[3], -h, 1e-15);
}

TEST_F(LinearSystemTest, EigenvectorsOfAGeneralSymmetricMatrixReadTheUpperTriangleOnly)
{
  // The solver overwrites its input, and the copy below gets spoiled on purpose, so the residuals
  // are checked against this one.
  std::vector<double> const full = ByColumns({{4, 1, -2, 0.5}, {1, 2, 0, 1}, {-2, 0, 3, -1}, {0.5, 1, -1, 1}});
  std::vector<double> a = full;
  // Garbage below the diagonal must not matter.
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < i; j++)
      a[i + j * 4] = 1e6 * (i + 1);
  double lambda[4];
  std::vector<double> v(16);
  int rotations = 0;
  ASSERT_TRUE(LinearSystem::Symmetric_Compute_EigenVectors(a.data(), 4, lambda, v.data(), &rotations));
  EXPECT_GT(rotations, 0);
  for (int k = 0; k < 4; k++)
    for (int i = 0; i < 4; i++)
    {
      // Entry i of A times column k, which must equal the eigenvalue times that column.
      double av = 0.0;
      for (int j = 0; j < 4; j++)
        av += full[i + j * 4] * v[j + k * 4];
      EXPECT_NEAR(av, lambda[k] * v[i + k * 4], 1e-13);
    }
  std::vector<double> vt(16);
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      vt[i + j * 4] = v[j + i * 4];
  // The transpose times the matrix is the identity only if the columns have unit length and are
  // orthogonal.
  EXPECT_LT(DistanceFromIdentity(vt, v, 4), 1e-14);
  double trace = 0.0;
  for (double l : lambda)
    trace += l;
  // The eigenvalues add up to the sum of the diagonal, 4 + 2 + 3 + 1.
  EXPECT_NEAR(trace, 10.0, 1e-13);

  LinearSystem::Sort_EigenVectors(lambda, v.data(), 4);
  for (int k = 0; k < 3; k++)
    EXPECT_GE(lambda[k], lambda[k + 1]);
}

TEST_F(LinearSystemTest, EigenSolverThatCannotConvergeLogsAndFails)
{
  // Has to exist before the solver runs, so that it can record the error.
  RQTest::RecordingHandler recorder;
  double const nan = std::numeric_limits<double>::quiet_NaN();
  // The NaN sits off the diagonal, so the sum that should shrink to zero stays NaN and the
  // convergence test cannot succeed.
  std::vector<double> a = ByColumns({{1, nan}, {nan, 2}});
  double lambda[2];
  double v[4];
  int rotations = -1;
  EXPECT_FALSE(LinearSystem::Symmetric_Compute_EigenVectors(a.data(), 2, lambda, v, &rotations));
  // The count started at -1, so the solver writes it on failure too.
  EXPECT_EQ(rotations, 0);
  std::vector<std::string> const errors = recorder.Texts("error");
  // Stops the test here if the count is wrong, as the next line reads errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "LinearSystem::Symmetric_Compute_EigenVectors:  Too many iterations!\n");
}

TEST_F(LinearSystemTest, SortMovesTheLaterOfEqualValuesToTheFront)
{
  struct Case
  {
    std::vector<double> lambda;
    std::vector<double> sorted;
    std::vector<int> columnFrom; // the old column that ends up at each position
  };
  // Each position takes the largest value left, the last one among equals, by exchanging two
  // columns. For {-1, 5, 5, 0} column 2 changes places with column 0, column 1 stays, and then the
  // 0 from column 3 is exchanged with the -1, which gives 2, 1, 3, 0. The order of equal values is
  // therefore not kept.
  std::vector<Case> const cases = {
      {{2.0, 2.0}, {2.0, 2.0}, {1, 0}},
      {{1.0, 3.0, 2.0}, {3.0, 2.0, 1.0}, {1, 2, 0}},
      {{-1.0, 5.0, 5.0, 0.0}, {5.0, 5.0, 0.0, -1.0}, {2, 1, 3, 0}},
  };
  for (Case const& c : cases)
  {
    int const n = static_cast<int>(c.lambda.size());
    std::vector<double> lambda = c.lambda;
    std::vector<double> v(n * n);
    for (int k = 0; k < n; k++)
      for (int i = 0; i < n; i++)
        v[i + k * n] = 10.0 * k + i; // column k is marked by its tens
    LinearSystem::Sort_EigenVectors(lambda.data(), v.data(), n);
    EXPECT_EQ(lambda, c.sorted);
    for (int k = 0; k < n; k++)
      for (int i = 0; i < n; i++)
        EXPECT_EQ(v[i + k * n], 10.0 * c.columnFrom[k] + i);
  }
}
