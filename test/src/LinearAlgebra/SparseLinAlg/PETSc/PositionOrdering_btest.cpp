// The position sense of an ordering: the inverse of PETSc's sets for its own orderings and
// for a registered one, through PETSc's MatGetOrdering; the names and sets it refuses,
// whose exceptions come back after the call.
#include <gtest/gtest.h>

#include <petscmat.h>

#include <string>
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

// The five-point matrix of an nx by ny grid.
Mat gridMatrix(int nx, int ny)
{
  const int n = nx * ny;
  Mat A = nullptr;
  // Room for five entries a row: the diagonal and at most four neighbours.
  EXPECT_EQ(MatCreateSeqAIJ(PETSC_COMM_SELF, n, n, 5, nullptr, &A), 0);
  for (int j = 0; j < ny; j++)
    for (int i = 0; i < nx; i++)
    {
      // Numbers run along i first: in a 9 by 7 grid, (i, j) = (2, 1) is row 11, with neighbours
      // 10, 12, 2 and 20.
      const int k = i + nx * j;
      EXPECT_EQ(MatSetValue(A, k, k, 4.0, INSERT_VALUES), 0);
      // -1 marks a neighbour outside the grid. Without the tests on i, row 9 of a 9 by 7 grid
      // would be coupled to row 8, the end of the grid line before.
      for (int other : {i > 0 ? k - 1 : -1, i < nx - 1 ? k + 1 : -1, j > 0 ? k - nx : -1, j < ny - 1 ? k + nx : -1})
      {
        if (other >= 0)
        {
          EXPECT_EQ(MatSetValue(A, k, other, -1.0, INSERT_VALUES), 0);
        }
      }
    }
  EXPECT_EQ(MatAssemblyBegin(A, MAT_FINAL_ASSEMBLY), 0);
  EXPECT_EQ(MatAssemblyEnd(A, MAT_FINAL_ASSEMBLY), 0);
  return A;
}

// Both sets of an ordering of A.
std::vector<std::vector<int>> ordering(Mat A, const std::string& name)
{
  IS rows = nullptr, cols = nullptr;
  VARN_PETSC_CHECK(MatGetOrdering(A, name.c_str(), &rows, &cols));
  // indices copies the entries out, so the sets can be destroyed before the vectors are returned.
  std::vector<std::vector<int>> sets{indices(rows), indices(cols)};
  ISDestroy(&rows);
  ISDestroy(&cols);
  return sets;
}

// Row 0 twice: not a permutation.
PetscErrorCode MatGetOrdering_Twice(Mat, MatOrderingType, IS* rperm, IS* cperm)
{
  // Index 1 is missing, so the set has no inverse. PETSC_COPY_VALUES is needed because this array
  // ends with the call while the sets live on.
  const PetscInt twice[2] = {0, 0};
  ISCreateGeneral(PETSC_COMM_SELF, 2, twice, PETSC_COPY_VALUES, rperm);
  ISCreateGeneral(PETSC_COMM_SELF, 2, twice, PETSC_COPY_VALUES, cperm);
  return 0;
}

} // namespace

TEST(PositionOrdering, TheInverseOfEachOrdering)
{
  Mat A = gridMatrix(9, 7);
  ASSERT_EQ(MatOrderingRegister("metis", MatGetOrdering_METIS), 0);
  for (const std::string base : {"nd", "qmd", "rcm", "natural", "metis"})
  {
    // One function serves all five names: it is given the name it was called by, and the part
    // before the suffix selects the ordering to invert.
    ASSERT_EQ(MatOrderingRegister((base + "_positions").c_str(), MatGetOrdering_Positions), 0);
    const std::vector<std::vector<int>> elimination = ordering(A, base), positions = ordering(A, base + "_positions");
    ASSERT_EQ(positions.size(), 2u);
    for (int set = 0; set < 2; set++)
    {
      // Fatal on a mismatch, as the loop below indexes positions by the entries of elimination.
      ASSERT_EQ(positions[set].size(), elimination[set].size()) << base;
      // For example, the elimination set {2, 0, 1} has the positions {1, 2, 0}: step 0 takes row
      // 2, so entry 2 holds 0.
      for (std::size_t s = 0; s < elimination[set].size(); s++)
        EXPECT_EQ(positions[set][elimination[set][s]], (int)s) << base << " set " << set << " step " << s;
    }
  }
  // Nested dissection is not its own inverse: the sense shows.
  EXPECT_NE(ordering(A, "nd")[0], ordering(A, "nd_positions")[0]);
  MatDestroy(&A);
}

TEST(PositionOrdering, RefusedNamesAndSetsRaiseAfterTheCall)
{
  Mat A = gridMatrix(2, 1);
  ASSERT_EQ(MatOrderingRegister("twice", MatGetOrdering_Twice), 0);
  struct Case { const char* type; const char* condition; const char* detail; };
  // "natural" lacks the suffix. "_positions" has nothing before it, so the strict size comparison
  // fails (10 > 10). "twice_positions" passes the name check and fails on its set.
  const Case cases[] = {
    {"natural", "name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0",
     "type ends in _positions"},
    {"_positions", "name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0",
     "type ends in _positions"},
    {"twice_positions", "permutation", "each index once"},
  };
  for (const Case& c : cases)
  {
    IS rperm = nullptr, cperm = nullptr;
    PetscErrorCode code = 0;
    // The failure must leave the call as a nonzero code, not as an exception; VARN_PETSC_CHECK
    // then raises it from that code, with condition and detail intact.
    EXPECT_NO_THROW(code = MatGetOrdering_Positions(A, c.type, &rperm, &cperm)) << c.type;
    EXPECT_NE(code, 0) << c.type;
    EXPECT_ASSERTION_DETAIL(VARN_PETSC_CHECK(code), c.condition, c.detail);
    EXPECT_EQ(rperm, nullptr) << c.type;
    EXPECT_EQ(cperm, nullptr) << c.type;
  }
  // An ordering PETSc does not have: PETSc's own error.
  IS rperm = nullptr, cperm = nullptr;
  // The suffix is right, so the name check passes and the lookup of "nosuch" fails instead: a
  // PETScSolverException, not an assertion.
  const PetscErrorCode code = MatGetOrdering_Positions(A, "nosuch_positions", &rperm, &cperm);
  EXPECT_NE(code, 0);
  EXPECT_THROW(VARN_PETSC_CHECK(code), PETScSolverException);
  EXPECT_EQ(rperm, nullptr);
  MatDestroy(&A);
}
