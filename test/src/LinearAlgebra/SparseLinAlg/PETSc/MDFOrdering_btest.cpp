// The minimum-discarded-fill ordering: permutations of small matrices whose scores are
// worked by hand, the same permutations from PETSc's MatGetOrdering with the routine
// registered as "mdf" (with the rows scaled by their diagonals), and the matrices the
// routine refuses, whose exceptions come back after the PETSc call.
#include <gtest/gtest.h>

#include <petscmat.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "LinearAlgebra/SparseLinAlg/PETSc/MDFOrdering.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"
#include "PETScTestEnvironment.h"
#include "PETScTestIndexSets.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::SLA;

using slatest::indices;

namespace
{

typedef std::vector<std::tuple<int, int, double>> Entries;

struct OrderingCase
{
  const char* name;
  int n;
  Entries entries;
  std::vector<int> perm;
};

void PrintTo(const OrderingCase& c, std::ostream* out) { *out << c.name; }

// The 4-cycle 0-1-2-3-0 with a unit diagonal, row 0's two neighbours at `hub`.
Entries cycle(double hub, double diagonal0 = 1, bool storeDiagonal0 = true)
{
  Entries e = {{0, 1, hub}, {0, 3, hub}, {1, 0, 1}, {1, 1, 1}, {1, 2, 1},
               {2, 1, 1}, {2, 2, 1}, {2, 3, 1}, {3, 0, 1}, {3, 2, 1}, {3, 3, 1}};
  if (storeDiagonal0)
    e.push_back({0, 0, diagonal0});
  return e;
}

// Unit diagonals and positive off-diagonals: the scaled copy PETSc's routine orders is
// then the matrix itself.
const OrderingCase orderingCases[] = {
  {"Diagonal", 4, {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}}, {0, 1, 2, 3}},
  {"OneByOne", 1, {{0, 0, 5}}, {0}},
  // Node 1 scores sqrt((4 2)^2 + (3 5)^2) = 17, nodes 0 and 2 score 0; once 0 is gone
  // node 1 has a single remaining neighbour and scores 0.
  {"ThreeByThree", 3, {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 1}, {1, 2, 4}, {2, 1, 5}, {2, 2, 1}},
   {0, 1, 2}},
  // The hub 0 scores sqrt(2); 1 and 2 score 0 and 1 goes first, then the rescored hub.
  {"Arrow", 3, {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {1, 0, 1}, {1, 1, 1}, {2, 0, 1}, {2, 2, 1}}, {1, 0, 2}},
  // Row 0's pair (u, w) = (1, 2) counts only when (w, u) = (2, 1) is not stored, and u = 2
  // never, (2, 0) not being stored: every node scores 0.
  {"Unsymmetric", 3, {{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {1, 0, 1}, {1, 1, 1}, {2, 1, 1}, {2, 2, 1}}, {0, 1, 2}},
  // All score sqrt(2): 0 first, then its neighbours rescore to 0.
  {"UniformCycle", 4, cycle(1), {0, 1, 2, 3}},
  // Scores sqrt(200), sqrt(101), sqrt(2), sqrt(101): 2 first, then 1 and 3 rescore to 0.
  {"HeavyCycleNode", 4, cycle(10), {2, 1, 0, 3}},
};

class MDFOrdering : public ::testing::TestWithParam<OrderingCase> {};

SparseMatrix_CRS<double>* crs(int nrow, int ncol, const Entries& entries)
{
  SparseNonZeroPattern<double> P(nrow, ncol);
  for (const auto& e : entries)
    P.add(std::get<0>(e), std::get<1>(e));
  SparseMatrix_CRS<double>* C = new SparseMatrix_CRS<double>(P);
  for (const auto& e : entries)
    C->slowAccess(std::get<0>(e), std::get<1>(e)) = std::get<2>(e);
  return C;
}

Mat aij(int nrow, int ncol, const Entries& entries)
{
  Mat A = nullptr;
  EXPECT_EQ(MatCreateSeqAIJ(PETSC_COMM_SELF, nrow, ncol, ncol, nullptr, &A), 0);
  for (const auto& e : entries)
    EXPECT_EQ(MatSetValue(A, std::get<0>(e), std::get<1>(e), std::get<2>(e), INSERT_VALUES), 0);
  EXPECT_EQ(MatAssemblyBegin(A, MAT_FINAL_ASSEMBLY), 0);
  EXPECT_EQ(MatAssemblyEnd(A, MAT_FINAL_ASSEMBLY), 0);
  return A;
}

// The permutation PETSc's MatGetOrdering gives with "mdf", both index sets compared.
std::vector<int> petscOrdering(Mat A)
{
  VARN_PETSC_CHECK(MatOrderingRegister("mdf", MatGetOrdering_MDF));
  IS rperm = nullptr, cperm = nullptr;
  VARN_PETSC_CHECK(MatGetOrdering(A, "mdf", &rperm, &cperm));
  const std::vector<int> rows = indices(rperm);
  EXPECT_EQ(indices(cperm), rows);
  ISDestroy(&rperm);
  ISDestroy(&cperm);
  return rows;
}

TEST_P(MDFOrdering, Permutation)
{
  const OrderingCase& t = GetParam();
  std::unique_ptr<SparseMatrix_CRS<double>> C(crs(t.n, t.n, t.entries));
  EXPECT_EQ(computeOrdering_MDF(*C), t.perm);

  Mat A = aij(t.n, t.n, t.entries);
  EXPECT_EQ(petscOrdering(A), t.perm);
  MatDestroy(&A);
}

INSTANTIATE_TEST_SUITE_P(Cases, MDFOrdering, ::testing::ValuesIn(orderingCases),
                         [](const ::testing::TestParamInfo<OrderingCase>& i) { return std::string(i.param.name); });

} // namespace

TEST(MDFOrdering, RowsScaledByTheirDiagonal)
{
  // Row 0 of the uniform cycle becomes as heavy as in HeavyCycleNode: scaled by a
  // diagonal of 0.1, or made the largest double by a zero or missing diagonal.
  struct Case { const char* name; Entries entries; };
  const Case cases[] = {
    {"SmallDiagonal", cycle(-1, 0.1)},
    {"ZeroDiagonal", cycle(1, 0)},
    {"MissingDiagonal", cycle(1, 0, false)},
  };
  for (const Case& c : cases)
  {
    Mat A = aij(4, 4, c.entries);
    EXPECT_EQ(petscOrdering(A), (std::vector<int>{2, 1, 0, 3})) << c.name;
    MatDestroy(&A);
  }
}

TEST(MDFOrdering, SquareMatricesOnly)
{
  std::unique_ptr<SparseMatrix_CRS<double>> C(crs(2, 3, {{0, 0, 1}}));
  EXPECT_ASSERTION(computeOrdering_MDF(*C), "C.m() == C.n()");
  std::unique_ptr<SparseMatrix_CRS<double>> E(crs(0, 0, {}));
  EXPECT_TRUE(computeOrdering_MDF(*E).empty());
  std::unique_ptr<SparseMatrix_CRS<double>> Z(crs(3, 3, {}));
  EXPECT_EQ(computeOrdering_MDF(*Z), (std::vector<int>{0, 1, 2}));
}

TEST(MDFOrdering, RefusedMatricesRaiseAfterTheCall)
{
  Mat dense = nullptr;
  ASSERT_EQ(MatCreateSeqDense(PETSC_COMM_SELF, 2, 2, nullptr, &dense), 0);
  ASSERT_EQ(MatAssemblyBegin(dense, MAT_FINAL_ASSEMBLY), 0);
  ASSERT_EQ(MatAssemblyEnd(dense, MAT_FINAL_ASSEMBLY), 0);
  Mat square = aij(2, 2, {{0, 0, 1}, {1, 1, 1}});
  Mat wide = aij(2, 3, {{0, 0, 1}, {1, 2, 1}});
  Mat empty = aij(0, 0, {});

  struct Case { const char* type; Mat mat; const char* condition; };
  const Case cases[] = {
    {"natural", square, "strcmp(type, \"mdf\") == 0"},
    {"mdf", dense, "strcmp(mattype, \"seqaij\") == 0"},
    {"mdf", wide, "nrow == ncol"},
    {"mdf", empty, "nrow > 0"},
  };
  for (const Case& c : cases)
  {
    IS rperm = nullptr, cperm = nullptr;
    EXPECT_ASSERTION(VARN_PETSC_CHECK(MatGetOrdering_MDF(c.mat, c.type, &rperm, &cperm)), c.condition);
    EXPECT_EQ(rperm, nullptr);
    EXPECT_EQ(cperm, nullptr);
  }
  for (Mat* m : {&dense, &square, &wide, &empty})
    MatDestroy(m);
}

TEST(MDFOrdering, INodeCompressedMatrixIsRefusedThroughPETSc)
{
  // Rows 0, 1 and rows 2, 3 share their columns: PETSc keeps them as two i-nodes.
  Mat A = aij(4, 4, {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 4}, {2, 2, 5}, {2, 3, 6}, {3, 2, 7}, {3, 3, 8}});
  ASSERT_EQ(MatOrderingRegister("mdf", MatGetOrdering_MDF), 0);
  IS rperm = nullptr, cperm = nullptr;

  // The exception does not leave PETSc's frames: MatGetOrdering returns an error code ...
  PetscErrorCode code = 0;
  EXPECT_NO_THROW(code = MatGetOrdering(A, "mdf", &rperm, &cperm));
  EXPECT_NE(code, 0);
  // ... and the check after the call raises it.
  try
  {
    VARN_PETSC_CHECK(code);
    ADD_FAILURE() << "no exception";
  }
  catch (const DeveloperException& e)
  {
    const std::string text = "Developer Error!!!\nMDF ordering is not implemented for a symbolic factorization "
                             "\"compressed\" due to i-nodes or block storage";
    EXPECT_EQ(e.message().substr(e.message().size() - text.size()), text);
  }

  // The matrix's rows can still be read.
  PetscInt n = 0;
  const PetscInt* cols = nullptr;
  EXPECT_EQ(MatGetRow(A, 0, &n, &cols, nullptr), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(MatRestoreRow(A, 0, &n, &cols, nullptr), 0);
  MatDestroy(&A);
}
