// The METIS nested-dissection ordering: a permutation of the rows that depends only on
// the graph of A + A^T, the same on every call; the natural order of a graph without
// edges; the PETSc routine (the elimination order) and its inverse under
// "metis_positions" through PETSc's MatGetOrdering; and the inputs they refuse, whose
// exceptions come back after the call.
#include <gtest/gtest.h>

#include <petscmat.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "LinearAlgebra/SparseLinAlg/PETSc/METISOrdering.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PositionOrdering.h"
#include "PETScTestEnvironment.h"
#include "PETScTestIndexSets.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::SLA;

using slatest::indices;

namespace
{

typedef PetscErrorCode (*OrderingRoutine)(Mat, MatOrderingType, IS*, IS*);

// A compressed-row pattern.
struct Pattern
{
  int n = 0;
  std::vector<int> start{0};
  std::vector<int> columns;

  void row(const std::vector<int>& cols)
  {
    columns.insert(columns.end(), cols.begin(), cols.end());
    start.push_back((int)columns.size());
    n++;
  }
  std::vector<int> order() const { return computeOrdering_METIS(n, start.data(), columns.data()); }
};

// The five-point pattern of an nx by ny grid, node i + nx j; upperOnly keeps the diagonal
// and the columns above it.
Pattern grid(int nx, int ny, bool upperOnly = false)
{
  Pattern p;
  for (int j = 0; j < ny; j++)
    for (int i = 0; i < nx; i++)
    {
      const int k = i + nx * j;
      std::vector<int> cols;
      if (!upperOnly && j > 0) cols.push_back(k - nx);
      if (!upperOnly && i > 0) cols.push_back(k - 1);
      cols.push_back(k);
      if (i < nx - 1) cols.push_back(k + 1);
      if (j < ny - 1) cols.push_back(k + nx);
      p.row(cols);
    }
  return p;
}

bool isPermutation(std::vector<int> perm, int n)
{
  if ((int)perm.size() != n)
    return false;
  std::sort(perm.begin(), perm.end());
  for (int k = 0; k < n; k++)
    if (perm[k] != k)
      return false;
  return true;
}

Mat aij(const Pattern& p, int ncol)
{
  Mat A = nullptr;
  EXPECT_EQ(MatCreateSeqAIJ(PETSC_COMM_SELF, p.n, ncol, ncol, nullptr, &A), 0);
  for (int i = 0; i < p.n; i++)
    for (int k = p.start[i]; k < p.start[i + 1]; k++)
      EXPECT_EQ(MatSetValue(A, i, p.columns[k], 1.0 + i + 0.5 * k, INSERT_VALUES), 0);
  EXPECT_EQ(MatAssemblyBegin(A, MAT_FINAL_ASSEMBLY), 0);
  EXPECT_EQ(MatAssemblyEnd(A, MAT_FINAL_ASSEMBLY), 0);
  return A;
}

// The row set PETSc's MatGetOrdering gives with a registered ordering; the column set
// must be the same.
std::vector<int> petscOrdering(Mat A, const char* name, OrderingRoutine routine)
{
  VARN_PETSC_CHECK(MatOrderingRegister(name, routine));
  IS rperm = nullptr, cperm = nullptr;
  VARN_PETSC_CHECK(MatGetOrdering(A, name, &rperm, &cperm));
  const std::vector<int> rows = indices(rperm);
  EXPECT_EQ(indices(cperm), rows) << name;
  ISDestroy(&rperm);
  ISDestroy(&cperm);
  return rows;
}

} // namespace

TEST(METISOrdering, APermutationOfTheGraphOfAPlusItsTranspose)
{
  const Pattern full = grid(17, 13);
  const std::vector<int> perm = full.order();
  ASSERT_TRUE(isPermutation(perm, full.n));
  EXPECT_EQ(full.order(), perm);

  // The same graph from the upper triangle alone, or with rows shuffled and repeated
  // columns: the same order.
  EXPECT_EQ(grid(17, 13, true).order(), perm);
  Pattern noisy;
  for (int i = 0; i < full.n; i++)
  {
    std::vector<int> cols(full.columns.begin() + full.start[i], full.columns.begin() + full.start[i + 1]);
    std::reverse(cols.begin(), cols.end());
    cols.push_back(cols.front());
    noisy.row(cols);
  }
  EXPECT_EQ(noisy.order(), perm);

  // Nested dissection is not the natural order, nor the order of any other grid.
  std::vector<int> natural(full.n);
  std::iota(natural.begin(), natural.end(), 0);
  EXPECT_NE(perm, natural);
  EXPECT_NE(grid(13, 17).order(), perm);
}

TEST(METISOrdering, WithoutEdgesTheRowsKeepTheirOrder)
{
  Pattern diagonal;
  for (int i = 0; i < 5; i++)
    diagonal.row({i});
  EXPECT_EQ(diagonal.order(), (std::vector<int>{0, 1, 2, 3, 4}));
  Pattern empty;
  for (int i = 0; i < 3; i++)
    empty.row({});
  EXPECT_EQ(empty.order(), (std::vector<int>{0, 1, 2}));
  Pattern pair;
  pair.row({1});
  pair.row({});
  EXPECT_TRUE(isPermutation(pair.order(), 2));
}

TEST(METISOrdering, RefusedPatterns)
{
  const Pattern none;
  EXPECT_ASSERTION(computeOrdering_METIS(0, none.start.data(), none.columns.data()), "n > 0");
  Pattern outside;
  outside.row({0, 1});
  outside.row({1, 2});
  EXPECT_ASSERTION_DETAIL(outside.order(), "j >= 0 && j < n", "column 2 of row 1 is outside the 2 columns");
  Pattern negative;
  negative.row({-1});
  EXPECT_ASSERTION_DETAIL(negative.order(), "j >= 0 && j < n", "column -1 of row 0 is outside the 1 columns");
}

TEST(METISOrdering, PETScRoutinesGiveTheOrderAndItsInverse)
{
  const Pattern p = grid(9, 7);
  Mat A = aij(p, p.n);
  const std::vector<int> order = petscOrdering(A, "metis", MatGetOrdering_METIS);
  EXPECT_EQ(order, p.order());
  const std::vector<int> positions = petscOrdering(A, "metis_positions", MatGetOrdering_Positions);
  ASSERT_TRUE(isPermutation(positions, p.n));
  for (int s = 0; s < p.n; s++)
    EXPECT_EQ(positions[order[s]], s);
  MatDestroy(&A);
}

TEST(METISOrdering, RefusedMatricesRaiseAfterTheCall)
{
  Mat dense = nullptr;
  ASSERT_EQ(MatCreateSeqDense(PETSC_COMM_SELF, 2, 2, nullptr, &dense), 0);
  ASSERT_EQ(MatAssemblyBegin(dense, MAT_FINAL_ASSEMBLY), 0);
  ASSERT_EQ(MatAssemblyEnd(dense, MAT_FINAL_ASSEMBLY), 0);
  Pattern two;
  two.row({0});
  two.row({1});
  Mat square = aij(two, 2);
  Mat wide = aij(two, 3);
  Mat empty = aij(Pattern(), 0);

  struct Case { OrderingRoutine routine; const char* type; Mat mat; const char* condition; };
  const Case cases[] = {
    {MatGetOrdering_METIS, "natural", square, "strcmp(type, name) == 0"},
    {MatGetOrdering_Positions, "metis", square,
     "name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0"},
    {MatGetOrdering_METIS, "metis", dense, "strcmp(mattype, \"seqaij\") == 0"},
    {MatGetOrdering_Positions, "metis_positions", wide, "nrow == ncol"},
    {MatGetOrdering_METIS, "metis", empty, "n > 0"},
  };
  for (const Case& c : cases)
  {
    IS rperm = nullptr, cperm = nullptr;
    PetscErrorCode code = 0;
    // The exception does not leave PETSc's frames ...
    EXPECT_NO_THROW(code = c.routine(c.mat, c.type, &rperm, &cperm));
    EXPECT_NE(code, 0);
    // ... and the check after the call raises it.
    EXPECT_ASSERTION(VARN_PETSC_CHECK(code), c.condition);
    EXPECT_EQ(rperm, nullptr);
    EXPECT_EQ(cperm, nullptr);
  }
  // The pattern was given back: the rows can still be read.
  PetscInt n = 0;
  const PetscInt* cols = nullptr;
  EXPECT_EQ(MatGetRow(square, 1, &n, &cols, nullptr), 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(MatRestoreRow(square, 1, &n, &cols, nullptr), 0);
  for (Mat* m : {&dense, &square, &wide, &empty})
    MatDestroy(m);
}
