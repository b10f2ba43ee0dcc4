// Non-zero patterns and block size records.
#include <gtest/gtest.h>

#include <set>
#include <vector>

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

// Pairs added after a read show at the next read; a row added to far more often than it
// has columns keeps each column once.
TEST(SparseNonZeroPattern, AddsAfterAReadAndLongRows)
{
  SparseNonZeroPattern<double> P(3, 2000);
  std::set<int> expected;
  for (int k = 0; k < 5000; k++)
  {
    P.add(1, (7 * k) % 2000);
    expected.insert((7 * k) % 2000);
  }
  P.add(0, 5);
  EXPECT_EQ(P.row(1), expected);
  EXPECT_EQ(P.row(0), std::set<int>{5});
  P.add(0, 3);
  P.add(0, 5);
  P.add(2, 1999);
  EXPECT_EQ(P.row(0), (std::set<int>{3, 5}));
  EXPECT_EQ(P.row(1).size(), 2000u);
  EXPECT_EQ(P.row(2), std::set<int>{1999});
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

TEST(SparseNonZeroPattern, RefusedSizeChangesNothing)
{
  // Each refused size leaves the pattern as it was, still usable.
  const SparseMatrixSize refused[] = {{-1, 2}, {2, -1}, {-3, -4}};
  const char* conditions[] = {"m_ >= 0", "n_ >= 0", "m_ >= 0"};
  for (int c = 0; c < 3; c++)
  {
    SparseNonZeroPattern<double> P(3, 6);
    P.add(2, 5);
    EXPECT_ASSERTION(P = refused[c], conditions[c]);
    EXPECT_EQ(P.m(), 3);
    EXPECT_EQ(P.n(), 6);
    EXPECT_EQ(P.row(2).count(5), 1u);
    P.add(0, 0);
    EXPECT_EQ(P.row(0).count(0), 1u);
  }

  SparseNonZeroPattern<double> empty;
  EXPECT_ASSERTION(empty = SparseMatrixSize(-1, 2), "m_ >= 0");
  EXPECT_ASSERTION(empty.add(0, 0), "row < (unsigned int)m_ && col < (unsigned int)n_");
}

TEST(SparseNonZeroPattern_Transpose, RecordsExchanged)
{
  SparseNonZeroPattern<double> P(4, 8);
  SparseNonZeroPattern_Transpose<double> T(P);
  const int rows[2] = {4, 7}, cols[3] = {1, 2, 3};
  T.scatterAdd(rows, 2, cols, 3);
  for (int r = 0; r < 4; r++)
  {
    const std::set<int> expected = r == 0 ? std::set<int>{} : std::set<int>{4, 7};
    EXPECT_EQ(P.row(r), expected) << "row " << r;
  }
  T.scatterAdd(rows, 2, cols, 0);
  T.scatterAdd(rows, -1, cols, 3);
  EXPECT_TRUE(P.row(0).empty());

  // The exchanged pair is range-checked as add checks it.
  const int wide[1] = {4};
  EXPECT_ASSERTION_DETAIL(T.scatterAdd(wide, 1, wide, 1), "row < (unsigned int)m_ && col < (unsigned int)n_",
                          "with m_=4, n_=8, row=4, col=4");
}

TEST(SparseNonZeroPattern_Transpose, RepeatedBlocksAndAFailingPair)
{
  SparseNonZeroPattern<double> P(3, 5);
  SparseNonZeroPattern_Transpose<double> T(P);
  const int first[2] = {4, 1}, second[2] = {0, 2};
  T.scatterAdd(first, 2, second, 2);
  T.scatterAdd(first, 2, second, 2);  // the same block again changes nothing
  EXPECT_EQ(P.row(0), (std::set<int>{1, 4}));
  EXPECT_TRUE(P.row(1).empty());
  EXPECT_EQ(P.row(2), (std::set<int>{1, 4}));

  // Pairs in order (second[j], first[i]), i outer: (1, 0) goes in, then (3, 0) fails and
  // (1, 3) after it is not recorded.
  const int cols[2] = {0, 3}, rows[2] = {1, 3};
  EXPECT_ASSERTION_DETAIL(T.scatterAdd(cols, 2, rows, 2), "row < (unsigned int)m_ && col < (unsigned int)n_",
                          "with m_=3, n_=5, row=3, col=0");
  EXPECT_EQ(P.row(1), (std::set<int>{0}));
}

// The columns the matrix reads: each once, ascending, whatever the order of the adds,
// the reads between them and the rows settled on the way (more than 1024 adds).
TEST(SparseNonZeroPattern, ColumnsAscendOnceThroughReadsAndLongRows)
{
  SparseNonZeroPattern<double> P(4, 3000);
  std::vector<std::set<int>> expected(4);
  unsigned int x = 12345;
  for (int k = 0; k < 9000; k++)
  {
    x = x * 1103515245u + 12345u;
    const int r = k % 7 == 0 ? 3 : (int)((x >> 8) % 3);
    const int c = r == 3 ? (k * 13) % 2500 : (int)((x >> 12) % 40) + 100 * r;
    P.add(r, c);
    expected[r].insert(c);
    if (k % 2000 == 1999)
    {
      for (int s = 0; s < 4; s++)
        ASSERT_EQ(std::vector<int>(expected[s].begin(), expected[s].end()), P.columns(s)) << k << ", row " << s;
    }
  }
  for (int s = 0; s < 4; s++)
  {
    EXPECT_EQ(std::vector<int>(expected[s].begin(), expected[s].end()), P.columns(s)) << "row " << s;
    EXPECT_EQ(P.row(s), expected[s]) << "row " << s;
  }
}

// Ascending columns given at once: an empty row takes them settled, a row with columns
// (read or not) merges them in, each column once; a later add to a taken row still shows.
// A column out of range or out of order records nothing of the call.
TEST(SparseNonZeroPattern, AddsAscendingRows)
{
  SparseNonZeroPattern<double> P(4, 10);
  const int a[] = {1, 4, 9}, b[] = {0, 4, 5, 8};
  P.add(1, 4);
  P.add(1, 7);
  EXPECT_EQ(P.row(1), (std::set<int>{4, 7}));
  P.add(2, 6);
  P.addAscending(0, a, 3);
  P.addAscending(1, b, 4);
  P.addAscending(2, a, 3);
  P.addAscending(3, b, 0);
  EXPECT_EQ(P.columns(0), (std::vector<int>{1, 4, 9}));
  EXPECT_EQ(P.columns(1), (std::vector<int>{0, 4, 5, 7, 8}));
  EXPECT_EQ(P.columns(2), (std::vector<int>{1, 4, 6, 9}));
  EXPECT_TRUE(P.columns(3).empty());
  P.add(0, 2);
  P.add(0, 9);
  EXPECT_EQ(P.columns(0), (std::vector<int>{1, 2, 4, 9}));

  const int late[] = {2, 10}, unordered[] = {3, 5, 5};
  EXPECT_ASSERTION_DETAIL(P.addAscending(3, late, 2), "row < (unsigned int)m_ && col < (unsigned int)n_",
                          "with m_=4, n_=10, row=3, col=10");
  EXPECT_ASSERTION_DETAIL(P.addAscending(4, a, 1), "row < (unsigned int)m_ && col < (unsigned int)n_",
                          "with m_=4, n_=10, row=4, col=1");
  EXPECT_ASSERTION(P.addAscending(3, unordered, 3), "cols[k - 1] < cols[k]");
  EXPECT_TRUE(P.columns(3).empty());
}
