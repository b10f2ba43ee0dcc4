// Non-zero patterns and block size records.
#include <gtest/gtest.h>

#include "LinearAlgebra/SparseLinAlg/SparseNonZeroPattern.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::SLA;

TEST(SparseMatrixSize, FromAList)
{
  SparseMatrixSize s;
  EXPECT_EQ(s.m(), 0); EXPECT_EQ(s.n(), 0);
  s = {3, 5};
  EXPECT_EQ(s.m(), 3); EXPECT_EQ(s.n(), 5);
  EXPECT_ASSERTION((s = {1, 2, 3}), "s.size() == 2");
  EXPECT_ASSERTION((s = {1}), "s.size() == 2");
}

TEST(SparseNonZeroPattern, RecordsOrderedColumnsOnce)
{
  SparseNonZeroPattern<double> P;
  EXPECT_EQ(P.m(), 0); EXPECT_EQ(P.n(), 0);
  P = SparseMatrixSize(3, 6);
  P.add(2, 5); P.add(2, 0); P.add(2, 2); P.add(2, 5);
  ASSERT_EQ(P.row(2).size(), 3u);
  EXPECT_EQ(*P.row(2).begin(), 0);
  EXPECT_EQ(*P.row(2).rbegin(), 5);

  // a new size drops what was recorded
  P = SparseMatrixSize(2, 2);
  EXPECT_EQ(P.m(), 2);
  EXPECT_TRUE(P.row(1).empty());
  EXPECT_ASSERTION(P = SparseMatrixSize(-1, 2), "m_ >= 0");
}

TEST(SparseNonZeroPattern, ScatterAndRangeCheck)
{
  SparseNonZeroPattern<double> P(8, 4);
  const int rows[2] = {4, 7}, cols[3] = {1, 2, 3};
  P.scatterAdd(rows, 2, cols, 3);
  EXPECT_EQ(P.row(4).size(), 3u);
  EXPECT_EQ(P.row(7).count(2), 1u);
  P.scatterAdd(rows, 0, cols, 3);
  EXPECT_TRUE(P.row(0).empty());

  EXPECT_ASSERTION_DETAIL(P.add(-1, 0), "row < (unsigned int)m_ && col < (unsigned int)n_",
                          "with m_=8, n_=4, row=-1, col=0");
  EXPECT_ASSERTION(P.add(0, 4), "row < (unsigned int)m_ && col < (unsigned int)n_");
}
