// The element batch of the compressed-row matrix: the values of element-by-element
// scatters bit for bit, and its checks.
#include <gtest/gtest.h>

#include <vector>

#include "LinearAlgebra/SparseLinAlg/ElementScatterBatch.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::SLA;

namespace
{

// Element e of a chain of 3 x 3 elements over 12 DOFs: rows and columns e, e + 3 and
// (5 e) mod 12, so that elements far apart in the list share rows; its entries mix
// magnitudes, so that a sum taken in another order than the elements' differs.
struct Chain
{
  static constexpr int nElem = 20, n = 12;
  std::vector<int> map(int e) const { return {e % n, (e + 3) % n, (5 * e) % n}; }
  std::vector<double> values(int e) const
  {
    std::vector<double> v(9);
    for (int k = 0; k < 9; k++)
      v[k] = (e % 3 == 0 ? 1e16 : e % 3 == 1 ? 1.0 : -1e16) * (k + 1) + 0.1 * e;
    return v;
  }
};

void chainPattern(const Chain& c, SparseNonZeroPattern<double>& P)
{
  P = SparseMatrixSize(Chain::n, Chain::n);
  for (int e = 0; e < Chain::nElem; e++)
  {
    const std::vector<int> m = c.map(e);
    P.scatterAdd(m.data(), 3, m.data(), 3);
  }
}

} // namespace

TEST(ElementScatterBatch, SameValuesAsElementScatters)
{
  const Chain c;
  SparseNonZeroPattern<double> P;
  chainPattern(c, P);
  SparseMatrix_CRS<double> direct(P), batched(P);
  ElementScatterBatch batch(3, 3);
  batch.reserve(Chain::nElem);
  for (int e = 0; e < Chain::nElem; e++)
  {
    std::vector<int> m = c.map(e);
    std::vector<double> v = c.values(e);
    const DLA::MatrixDView<double> M(v.data(), 3, 3);
    direct.scatterAdd(M, m.data(), 3, m.data(), 3);
    batch.add(M, m.data(), m.data());
  }
  EXPECT_EQ(batch.size(), int(Chain::nElem));
  batch.scatterInto(batched);
  ASSERT_EQ(batched.nnz(), direct.nnz());
  for (int k = 0; k < direct.nnz(); k++)
    EXPECT_EQ(batched.get_values()[k], direct.get_values()[k]) << k;

  // Scattered again, each entry is twice its terms; after clear() nothing is added.
  batch.scatterInto(batched);
  for (int e = 0; e < Chain::nElem; e++)
  {
    std::vector<int> m = c.map(e);
    std::vector<double> v = c.values(e);
    direct.scatterAdd(DLA::MatrixDView<double>(v.data(), 3, 3), m.data(), 3, m.data(), 3);
  }
  batch.clear();
  EXPECT_EQ(batch.size(), 0);
  batch.scatterInto(batched);
  for (int k = 0; k < direct.nnz(); k++)
    EXPECT_EQ(batched.get_values()[k], direct.get_values()[k]) << k;
}

TEST(ElementScatterBatch, UsesTheFirstRowsAndRectangularElements)
{
  // A 3 x 2 element matrix of which the batch takes the first 2 rows.
  SparseNonZeroPattern<double> P(6, 6);
  const int rows[2] = {5, 1}, cols[2] = {0, 4};
  P.scatterAdd(rows, 2, cols, 2);
  SparseMatrix_CRS<double> A(P);
  double e[6] = {1, 2, 3, 4, 5, 6};
  ElementScatterBatch batch(2, 2);
  batch.add(DLA::MatrixDView<double>(e, 3, 2), rows, cols);
  batch.scatterInto(A);
  EXPECT_EQ(A.slowAccess(5, 0), 1);
  EXPECT_EQ(A.slowAccess(5, 4), 2);
  EXPECT_EQ(A.slowAccess(1, 0), 3);
  EXPECT_EQ(A.slowAccess(1, 4), 4);
}

TEST(ElementScatterBatch, Checks)
{
  SparseNonZeroPattern<double> P(4, 4);
  P.add(0, 0); P.add(1, 1); P.add(3, 3);
  SparseMatrix_CRS<double> A(P);
  double e[4] = {1, 1, 1, 1};

  ElementScatterBatch batch(1, 1);
  EXPECT_ASSERTION(batch.add(DLA::MatrixDView<double>(e, 0, 1), nullptr, nullptr), "nrow_ <= M.m()");
  EXPECT_ASSERTION(batch.add(DLA::MatrixDView<double>(e, 1, 2), nullptr, nullptr), "ncol_ == M.n()");
  EXPECT_EQ(batch.size(), 0);
  EXPECT_ASSERTION(ElementScatterBatch(0, 1), "nrow_ > 0");

  // A row outside the matrix is refused before anything is added.
  struct Case { int row, col; const char* condition; const char* detail; };
  const Case cases[] = {{4, 3, "row >= 0 && row < m_", "with m_=4, row=4"},
                        {-1, 0, "row >= 0 && row < m_", "with m_=4, row=-1"},
                        {2, 2, "k < rownnz", "(row=2, col=2) is not a stored entry"},
                        {0, 1, "k < rownnz", "(row=0, col=1) is not a stored entry"},
                        {1, 7, "k < rownnz", "(row=1, col=7) is not a stored entry"},
                        {1, -1, "k < rownnz", "(row=1, col=-1) is not a stored entry"}};
  for (const Case& c : cases)
  {
    ElementScatterBatch b(1, 1);
    const int good = 3;
    b.add(DLA::MatrixDView<double>(e, 1, 1), &good, &good);
    b.add(DLA::MatrixDView<double>(e, 1, 1), &c.row, &c.col);
    EXPECT_ASSERTION_DETAIL(b.scatterInto(A), c.condition, c.detail);
  }
  // Rows are added in ascending order and every failing one comes before row 3: nothing
  // was added.
  EXPECT_EQ(A.slowAccess(0, 0), 0);
  EXPECT_EQ(A.slowAccess(3, 3), 0);
}

TEST(ElementScatterBatch, RecordsThePositionsInAPattern)
{
  const Chain c;
  SparseNonZeroPattern<double> direct;
  chainPattern(c, direct);
  SparseNonZeroPattern<double> batched(Chain::n, Chain::n);
  ElementScatterBatch batch(3, 3);
  for (int e = 0; e < Chain::nElem; e++)
  {
    const std::vector<int> m = c.map(e);
    batch.addPositions(m.data(), m.data());
  }
  batch.scatterInto(batched);
  for (int r = 0; r < Chain::n; r++)
    EXPECT_EQ(batched.columns(r), direct.columns(r)) << "row " << r;

  // A batch of positions has no values for a matrix; rows and columns are checked.
  SparseMatrix_CRS<double> A(direct);
  EXPECT_ASSERTION(batch.scatterInto(A), "values_.size() == rows_.size() * ncol_");
  const int row = 12, col = 12, good = 0;
  ElementScatterBatch wide(1, 1);
  wide.addPositions(&row, &good);
  EXPECT_ASSERTION_DETAIL(wide.scatterInto(batched), "row >= 0 && row < m_", "with m_=12, row=12");
  ElementScatterBatch tall(1, 1);
  tall.addPositions(&good, &col);
  EXPECT_ASSERTION_DETAIL(tall.scatterInto(batched), "row < (unsigned int)m_ && col < (unsigned int)n_",
                          "with m_=12, n_=12, row=0, col=12");
}

// Into a pattern that already has columns in some rows (read, and added since), the batch
// adds what element-by-element scatters add: for elements whose columns are their rows,
// repeats within an element included, and for elements whose columns differ.
TEST(ElementScatterBatch, RecordsPositionsBesideEarlierOnes)
{
  struct Case
  {
    const char* name;
    std::vector<int> (*rows)(int);
    std::vector<int> (*cols)(int);
  };
  const Case cases[] = {
    {"columns are the rows", [](int e) { return std::vector<int>{e % 12, (e + 3) % 12, (5 * e) % 12}; },
     [](int e) { return std::vector<int>{e % 12, (e + 3) % 12, (5 * e) % 12}; }},
    {"columns differ", [](int e) { return std::vector<int>{e % 12, (e + 3) % 12, (5 * e) % 12}; },
     [](int e) { return std::vector<int>{(e + 3) % 12, e % 12, (7 * e + 1) % 12}; }},
  };
  for (const Case& c : cases)
  {
    SparseNonZeroPattern<double> direct(Chain::n, Chain::n), batched(Chain::n, Chain::n);
    for (SparseNonZeroPattern<double>* P : {&direct, &batched})
    {
      P->add(2, 11);
      P->add(5, 0);
      P->columns(0);
      P->add(5, 7);
      P->add(11, 11);
    }
    ElementScatterBatch batch(3, 3);
    batch.reservePositions(Chain::nElem);
    for (int e = 0; e < Chain::nElem; e++)
    {
      const std::vector<int> r = c.rows(e), g = c.cols(e);
      direct.scatterAdd(r.data(), 3, g.data(), 3);
      batch.addPositions(r.data(), g.data());
    }
    batch.scatterInto(batched);
    for (int r = 0; r < Chain::n; r++)
      EXPECT_EQ(batched.columns(r), direct.columns(r)) << c.name << ", row " << r;
    // Later pairs still reach a row the batch settled.
    direct.add(3, 10);
    batched.add(3, 10);
    EXPECT_EQ(batched.columns(3), direct.columns(3)) << c.name;
  }
}
