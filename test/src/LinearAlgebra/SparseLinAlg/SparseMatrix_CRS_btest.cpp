// Compressed-row storage sized from a pattern: layout, lookups, element scatters (direct
// and transposed) and the checks that keep a scatter inside the stored entries.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::SLA;

namespace
{

// The values of A as (row, column) -> value over every stored entry.
std::vector<std::pair<std::pair<int, int>, double>> storedValues(const SparseMatrix_CRS<double>& A)
{
  std::vector<std::pair<std::pair<int, int>, double>> out;
  const int* rp = A.get_row_ptr();
  const int* ci = A.get_col_ind();
  for (int r = 0; r < A.m(); r++)
    for (int k = rp[r]; k < rp[r + 1]; k++)
      out.push_back({{r, ci[k]}, A.get_values()[k]});
  return out;
}

// The element maps of the examples: rows (4, 7) and columns (1, 2, 3) of an 8 by 8 matrix.
const int mapRow[2] = {4, 7};
const int mapCol[3] = {1, 2, 3};

} // namespace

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

TEST(SparseMatrix_CRS, BlockEntriesResizedToZero)
{
  typedef DLA::MatrixS<2, 3, double> Block;
  SparseNonZeroPattern<Block> P(2, 2);
  P.add(1, 1); P.add(1, 0); P.add(0, 1);
  SparseMatrix_CRS<Block> A(P);
  EXPECT_EQ(A.nnz(), 3);
  EXPECT_EQ(A.get_row_ptr()[1], 1);
  EXPECT_EQ(A.get_col_ind()[1], 0);
  EXPECT_EQ(A.get_diag_ind()[1], 2);
  for (int k = 0; k < 3; k++)
    for (int l = 0; l < 2; l++)
      for (int c = 0; c < 3; c++)
        EXPECT_EQ(A.get_values()[k](l, c), 0.0);

  // A second pattern replaces the shape.
  SparseNonZeroPattern<Block> Q(1, 4);
  Q.add(0, 3);
  A.resize(Q);
  EXPECT_EQ(A.m(), 1); EXPECT_EQ(A.n(), 4); EXPECT_EQ(A.nnz(), 1);
  EXPECT_EQ(A.get_col_ind()[0], 3);
}

TEST(SparseMatrix_CRS, LookupOfStoredEntries)
{
  SparseNonZeroPattern<double> P(3, 6);
  P.add(0, 1);
  P.add(2, 5); P.add(2, 0); P.add(2, 2);
  SparseMatrix_CRS<double> A(P);
  for (int k = 0; k < A.nnz(); k++)
    A.get_values()[k] = 10 + k;

  struct Case { int i, j; bool stored; double value; };
  const Case cases[] = {
    {0, 1, true, 10}, {2, 0, true, 11}, {2, 2, true, 12}, {2, 5, true, 13},
    {0, 0, false, 0}, {1, 1, false, 0}, {1, 5, false, 0}, {2, 1, false, 0}, {2, 4, false, 0},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(A.isNonZero(c.i, c.j), c.stored) << c.i << "," << c.j;
    if (c.stored)
      EXPECT_EQ(A.slowAccess(c.i, c.j), c.value) << c.i << "," << c.j;
    else
      EXPECT_ASSERTION(A.slowAccess(c.i, c.j), "k < rownnz");
  }
  A.slowAccess(2, 2) = -1;
  EXPECT_EQ(A.get_values()[2], -1);

  const std::pair<int, int> outside[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 6}};
  for (const auto& o : outside)
  {
    const char* condition = (o.first < 0 || o.first >= 3) ? "i >= 0 && i < m_" : "j >= 0 && j < n_";
    EXPECT_ASSERTION(A.slowAccess(o.first, o.second), condition);
    EXPECT_ASSERTION(A.isNonZero(o.first, o.second), condition);
  }

  // Without stored entries nothing is found, and nothing is read.
  SparseNonZeroPattern<double> none(2, 2);
  SparseMatrix_CRS<double> Z(none);
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++)
    {
      EXPECT_FALSE(Z.isNonZero(i, j));
      EXPECT_ASSERTION(Z.slowAccess(i, j), "k < rownnz");
    }
}

TEST(SparseMatrix_CRS, ScatterAddsTheUsedRows)
{
  SparseNonZeroPattern<double> P(8, 8);
  P.scatterAdd(mapRow, 2, mapCol, 3);
  P.add(5, 5);
  SparseMatrix_CRS<double> A(P);

  // A 3 by 3 element matrix of which only the first two rows are used.
  double e[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  DLA::MatrixDView<double> M(e, 3, 3);
  A.scatterAdd(M, mapRow, 2, mapCol, 3);
  A.scatterAdd(M, mapRow, 2, mapCol, 3);
  A.scatterAdd(M, mapRow, 0, mapCol, 3);

  const std::vector<std::pair<std::pair<int, int>, double>> expected = {
    {{4, 1}, 2}, {{4, 2}, 4}, {{4, 3}, 6}, {{5, 5}, 0}, {{7, 1}, 8}, {{7, 2}, 10}, {{7, 3}, 12}};
  EXPECT_EQ(storedValues(A), expected);
}

TEST(SparseMatrix_CRS, ScatterChecksTheElementSizesFirst)
{
  SparseNonZeroPattern<double> P(8, 8);
  P.scatterAdd(mapRow, 2, mapCol, 3);
  SparseMatrix_CRS<double> A(P);
  double e[6] = {};
  DLA::MatrixDView<double> M(e, 2, 3);

  struct Case { int nrow, ncol; const char* condition; };
  const Case cases[] = {{3, 3, "nrow <= M.m()"}, {2, 2, "ncol == M.n()"}, {0, 4, "ncol == M.n()"}};
  for (const Case& c : cases)
    EXPECT_ASSERTION(A.scatterAdd(M, mapRow, c.nrow, mapCol, c.ncol), c.condition);

  // The transposed scatter does not look at the element's size, only at the arrays.
  SparseNonZeroPattern<double> none(8, 8);
  SparseMatrix_CRS<double> Z(none);
  SparseMatrix_CRS_Transpose<double> TZ(Z);
  EXPECT_ASSERTION(TZ.scatterAdd(M, mapRow, 0, mapCol, 0), "row_ptr_ != __null");
}

TEST(SparseMatrix_CRS_Transpose, PlacesEntryIJAtColumnMapRowMap)
{
  // The transposed pass fills the transposed pattern and then the values, as assembly does.
  SparseNonZeroPattern<double> P(8, 8);
  SparseNonZeroPattern_Transpose<double>(P).scatterAdd(mapRow, 2, mapCol, 3);
  SparseMatrix_CRS<double> A(P);
  SparseMatrix_CRS_Transpose<double> T(A);
  EXPECT_EQ(T.m(), 8); EXPECT_EQ(T.n(), 8);

  // Entry (i, j) is 10 i + j + 1.
  double e[6] = {1, 2, 3, 11, 12, 13};
  DLA::MatrixDView<double> M(e, 2, 3);
  T.scatterAdd(M, mapRow, 2, mapCol, 3);

  const std::vector<std::pair<std::pair<int, int>, double>> expected = {
    {{1, 4}, 1}, {{1, 7}, 11}, {{2, 4}, 2}, {{2, 7}, 12}, {{3, 4}, 3}, {{3, 7}, 13}};
  EXPECT_EQ(storedValues(A), expected);
}

TEST(SparseMatrix_CRS, ScatterOutsideTheStoredEntriesFails)
{
  // Row 0 stores column 0 and row 1 column 1: an unbounded scan for (0, 1) would run into
  // row 1 and add there.
  SparseNonZeroPattern<double> P(3, 3);
  P.add(0, 0); P.add(1, 1);
  SparseMatrix_CRS<double> A(P);
  SparseMatrix_CRS_Transpose<double> T(A);
  double one = 1;
  DLA::MatrixDView<double> M(&one, 1, 1);

  struct Case { int row, col; const char* condition; const char* detail; };
  const Case cases[] = {
    {0, 1, "k < rownnz", "(row=0, col=1) is not a stored entry"},
    {2, 2, "k < rownnz", "(row=2, col=2) is not a stored entry"},
    {1, -1, "k < rownnz", "(row=1, col=-1) is not a stored entry"},
    {3, 0, "row >= 0 && row < m_", "with m_=3, row=3"},
    {-1, 0, "row >= 0 && row < m_", "with m_=3, row=-1"},
  };
  for (const Case& c : cases)
  {
    EXPECT_ASSERTION_DETAIL(A.scatterAdd(M, &c.row, 1, &c.col, 1), c.condition, c.detail);
    // The transposed view targets (mapCol, mapRow).
    EXPECT_ASSERTION_DETAIL(T.scatterAdd(M, &c.col, 1, &c.row, 1), c.condition, c.detail);
  }
  EXPECT_EQ(A.get_values()[0], 0.0);
  EXPECT_EQ(A.get_values()[1], 0.0);

  // A matrix without stored entries refuses every target.
  SparseNonZeroPattern<double> none(2, 2);
  SparseMatrix_CRS<double> Z(none);
  const int zero = 0;
  EXPECT_ASSERTION_DETAIL(Z.scatterAdd(M, &zero, 1, &zero, 1), "k < rownnz", "(row=0, col=0) is not a stored entry");
}

TEST(SparseMatrix_CRS, ScatterOfManyColumnsFindsEachOneOrStopsAtTheMissingOne)
{
  // Row 0 is short (columns 0, 2, 4, ..., 18), row 1 long (every column of 40), row 2
  // short with a gap at column 6.
  SparseNonZeroPattern<double> P(3, 40);
  for (int c = 0; c < 20; c += 2)
    P.add(0, c);
  for (int c = 0; c < 40; c++)
    P.add(1, c);
  for (int c : {1, 3, 5, 9})
    P.add(2, c);
  SparseMatrix_CRS<double> A(P);

  // Element columns out of order, one of them twice: each entry takes every term.
  const int rows[2] = {0, 1};
  const int cols[5] = {18, 0, 6, 0, 12};
  double e[10] = {1, 2, 3, 4, 5, 10, 20, 30, 40, 50};
  A.scatterAdd(DLA::MatrixDView<double>(e, 2, 5), rows, 2, cols, 5);
  EXPECT_EQ(A.slowAccess(0, 18), 1);
  EXPECT_EQ(A.slowAccess(0, 0), 2 + 4);
  EXPECT_EQ(A.slowAccess(0, 6), 3);
  EXPECT_EQ(A.slowAccess(0, 12), 5);
  EXPECT_EQ(A.slowAccess(1, 18), 10);
  EXPECT_EQ(A.slowAccess(1, 0), 20 + 40);
  EXPECT_EQ(A.slowAccess(1, 6), 30);
  EXPECT_EQ(A.slowAccess(1, 12), 50);
  EXPECT_EQ(A.slowAccess(0, 2), 0);
  EXPECT_EQ(A.slowAccess(1, 1), 0);

  // Row 2 lacks column 6: the columns before it are added, the later ones are not.
  const int row = 2;
  const int gap[4] = {5, 1, 6, 9};
  double g[4] = {7, 8, 9, 11};
  EXPECT_ASSERTION_DETAIL(A.scatterAdd(DLA::MatrixDView<double>(g, 1, 4), &row, 1, gap, 4), "k < rownnz",
                          "(row=2, col=6) is not a stored entry");
  EXPECT_EQ(A.slowAccess(2, 5), 7);
  EXPECT_EQ(A.slowAccess(2, 1), 8);
  EXPECT_EQ(A.slowAccess(2, 3), 0);
  EXPECT_EQ(A.slowAccess(2, 9), 0);
}
