// Compressed-row storage sized from a pattern.
#include <gtest/gtest.h>

#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::SLA;

TEST(SparseMatrix_CRS, ShapeFromPattern)
{
  SparseNonZeroPattern<double> P(3, 6);
  P.add(0, 1);
  P.add(2, 5); P.add(2, 0); P.add(2, 2);
  SparseMatrix_CRS<double> A(P);
  EXPECT_EQ(A.m(), 3); EXPECT_EQ(A.n(), 6); EXPECT_EQ(A.nnz(), 4);
  const int* rp = A.get_row_ptr();
  const int* ci = A.get_col_ind();
  EXPECT_EQ(rp[0], 0); EXPECT_EQ(rp[1], 1); EXPECT_EQ(rp[2], 1); EXPECT_EQ(rp[3], 4);
  EXPECT_EQ(ci[0], 1); EXPECT_EQ(ci[1], 0); EXPECT_EQ(ci[2], 2); EXPECT_EQ(ci[3], 5);
  EXPECT_EQ(A.get_diag_ind()[2], rp[2] + 1);
  for (int k = 0; k < 4; k++)
    EXPECT_EQ(A.get_values()[k], 0.0);

  A.deallocate();
  EXPECT_EQ(A.m(), 0); EXPECT_EQ(A.nnz(), 0);
  EXPECT_ASSERTION(A.get_row_ptr(), "row_ptr_ != __null");
}

TEST(SparseMatrix_CRS, PatternWithoutPairs)
{
  SparseNonZeroPattern<double> P(2, 3);
  SparseMatrix_CRS<double> A;
  A.resize(P);
  EXPECT_EQ(A.m(), 2); EXPECT_EQ(A.n(), 3); EXPECT_EQ(A.nnz(), 0);
  EXPECT_ASSERTION(A.get_row_ptr(), "row_ptr_ != __null");
  EXPECT_ASSERTION(A.get_col_ind(), "col_ind_ != __null");
  EXPECT_EQ(A.get_values(), nullptr);
}
