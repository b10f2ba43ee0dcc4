// Flattening of sparse block matrices into one scalar compressed-row matrix: sizing,
// the row fill shared by every constructor, the arrangements and the Matrix Market text.
#ifndef VARN_SLA_SCALARMATRIX_CRS_IMPL_H
#define VARN_SLA_SCALARMATRIX_CRS_IMPL_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/VectorD.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"
#include "LinearAlgebra/SparseLinAlg/ScalarMatrix_CRS.h"

namespace VARN
{
namespace SLA
{

// The shape of one stored entry, and its number in entry row l and entry column c.
template<class MatrixQ>
struct ScalarBlock
{
  // Every entry type without a specialisation lands here, so a block of another number type stops
  // the build instead of being treated as a 1 by 1 entry.
  static_assert(std::is_same<MatrixQ, double>::value, "entries are numbers or DLA::MatrixS of numbers");
  static const int M = 1;
  static const int N = 1;
  // The indices are ignored: with M and N equal to 1, the fill loops only ask for entry (0, 0).
  static double value(const double& q, int, int) { return q; }
};

// Supplies the block's own shape, so that the sizing and fill code is written once for numbers and
// blocks.
template<int M_, int N_>
struct ScalarBlock<DLA::MatrixS<M_, N_, double>>
{
  static const int M = M_;
  static const int N = N_;
  static double value(const DLA::MatrixS<M_, N_, double>& q, int l, int c) { return q(l, c); }
};

// A count in the index type; refuses one that does not fit.
template<class INT>
INT scalarCount(std::int64_t count, const char* what)
{
  // The comparison is made in 64 bits, before the cast could lose anything: for a 32-bit int
  // 2147483647 passes and 2147483648 is refused.
  if (count > (std::int64_t)std::numeric_limits<INT>::max())
    VARN_THROW(AssertionException("count <= std::numeric_limits<INT>::max()",
                                  "with the scalar %s count %lld", what, (long long)count));
  return (INT)count;
}

// The number of scalar entries of a grid of sparse blocks.
template<class MatrixQ>
std::int64_t scalarEntries(const DLA::MatrixDView<SparseMatrix_CRS<MatrixQ>>& A)
{
  std::int64_t count = 0;
  // The cast comes before the products, so they are formed in 64 bits. Ten million stored 16 by 16
  // blocks make 2560000000 scalar entries, more than a 32-bit int holds; scalarCount can then
  // refuse the true number.
  for (int i = 0; i < A.m(); i++)
    for (int j = 0; j < A.n(); j++)
      count += (std::int64_t)A(i, j).nnz() * ScalarBlock<MatrixQ>::M * ScalarBlock<MatrixQ>::N;
  return count;
}

// Calls f(index, view) for each view in order.
template<class F, class... View>
void forEachView(F&& f, const View&... views)
{
  // A fold over the comma operator runs strictly from left to right, so index matches the
  // argument's place. fromArrangement relies on this to turn index into an arrangement row (index
  // / N) and column (index % N).
  int index = 0;
  (f(index++, views), ...);
}

// Of an N by N arrangement whose grids have vm[p N + q] block rows and vn[p N + q] block
// columns: block rows must agree along each arrangement row, block columns along each
// arrangement column; the first mismatch fails with the members it compares.
inline void checkArrangement(int N, const std::vector<int>& vm, const std::vector<int>& vn)
{
  const auto member = [](int p, int q) { return "A.m" + std::to_string(p) + std::to_string(q); };
  // With N = 2 and vm = {3, 3, 2, 4} the first row agrees, then 2 differs from 4 and the failure
  // reads "A.m10.m() == A.m11.m()". Rows are tested before columns, so a row mismatch is the one
  // reported when both exist.
  for (int p = 0; p < N; p++)
    for (int q = 1; q < N; q++)
      if (vm[p * N] != vm[p * N + q])
        VARN_THROW(AssertionException(member(p, 0) + ".m() == " + member(p, q) + ".m()"));
  for (int q = 0; q < N; q++)
    for (int p = 1; p < N; p++)
      if (vn[q] != vn[p * N + q])
        VARN_THROW(AssertionException(member(0, q) + ".n() == " + member(p, q) + ".n()"));
}

template<class INT, class T>
void ScalarMatrix_CRS<INT, T>::allocate()
{
  // m_ and nnz_ must be final by now. Apart from the leading 0 the arrays hold no defined values:
  // the fill loops set each row end before counting in it. The cast precedes the + 1 so that the
  // sum is not formed in INT.
  row_ptr_.reset(new INT[(std::size_t)m_ + 1]);
  col_ind_.reset(new INT[(std::size_t)nnz_]);
  val_.reset(new T[(std::size_t)nnz_]);
  row_ptr_[0] = 0;
}

template<class INT, class T>
ScalarMatrix_CRS<INT, T>::~ScalarMatrix_CRS() = default;

template<class INT, class T>
template<class MatrixQ>
ScalarMatrix_CRS<INT, T>::ScalarMatrix_CRS(const DLA::MatrixDView<SparseMatrix_CRS<MatrixQ>>& A)
  : ScalarMatrix_CRS()
{
  const int M = ScalarBlock<MatrixQ>::M;
  const int N = ScalarBlock<MatrixQ>::N;
  VARN_ASSERT(A.m() > 0);
  nnz_ = scalarCount<INT>(scalarEntries(A), "entry");

  // Sparse rows of each block row and sparse columns of each block column.
  std::vector<int> rows(A.m(), 0), cols(A.n(), 0);
  // With blocks of 2 and 3 sparse rows in one block row and 2 by 2 entries, rows[i] is 3 and the
  // block row spans 6 scalar rows. The shorter block passes only when it stores nothing, since
  // fillScalarRow skips it then; with entries it fails the row check at its missing third row.
  std::int64_t m = 0, n = 0;
  for (int i = 0; i < A.m(); i++)
  {
    for (int j = 0; j < A.n(); j++)
    {
      rows[i] = std::max(rows[i], A(i, j).m());
      cols[j] = std::max(cols[j], A(i, j).n());
    }
    m += (std::int64_t)rows[i] * M;
  }
  for (int j = 0; j < A.n(); j++)
    n += (std::int64_t)cols[j] * N;
  m_ = scalarCount<INT>(m, "row");
  n_ = scalarCount<INT>(n, "column");

  allocate();
  // nz runs on through all rows by reference and is the next free place in col_ind_ and val_; r is
  // the scalar row being filled.
  int nz = 0;
  int r = 0;
  for (int i = 0; i < A.m(); i++)
    for (int k = 0; k < rows[i]; k++)
      for (int l = 0; l < M; l++, r++)
      {
        // Row r + 1 of the starts begins as the end of the previous row, and the fill adds one per
        // entry. With 2 by 2 blocks and one stored block per sparse row, the starts become 0, 2, 4
        // and so on. Without this line the increments would work on an unset value.
        row_ptr_[r + 1] = row_ptr_[r];
        fillScalarRow(A, i, k, l, r + 1, 0, nz);
      }
}

template<class INT, class T>
template<class MatrixQ>
ScalarMatrix_CRS<INT, T>::ScalarMatrix_CRS(const SparseMatrix_CRS<MatrixQ>& A)
  : ScalarMatrix_CRS()
{
  const int M = ScalarBlock<MatrixQ>::M;
  const int N = ScalarBlock<MatrixQ>::N;
  m_ = scalarCount<INT>((std::int64_t)A.m() * M, "row");
  n_ = scalarCount<INT>((std::int64_t)A.n() * N, "column");
  nnz_ = scalarCount<INT>((std::int64_t)A.nnz() * M * N, "entry");
  // Leaving before allocate keeps the array pointers null, unlike the grid constructor, which
  // makes arrays even with no entries.
  if (nnz_ == 0)
    return;

  allocate();
  int nz = 0;
  int r = 0;
  for (int i = 0; i < A.m(); i++)
    for (int l = 0; l < M; l++, r++)
    {
      row_ptr_[r + 1] = row_ptr_[r];
      fillScalarRowBlock(A, i, l, r + 1, 0, nz);
    }
}

template<class INT, class T>
template<class MatrixQ>
void ScalarMatrix_CRS<INT, T>::getScalarRows(const DLA::MatrixDView<SparseMatrix_CRS<MatrixQ>>& A,
                                             DLA::VectorD<int>& row_m)
{
  VARN_ASSERT(A.m() == row_m.m());
  // The sum starts from the present m_, so that fromArrangement can call this once per arrangement
  // row and add them up. A repeated call counts the same grid again. m_ is written only after the
  // loop, so a refused count leaves it as it was.
  std::int64_t m = m_;
  for (int i = 0; i < A.m(); i++)
  {
    // Only the first block column is looked at; a grid without one spans no rows.
    const std::int64_t rows = A.n() > 0 ? (std::int64_t)A(i, 0).m() * ScalarBlock<MatrixQ>::M : 0;
    row_m[i] = scalarCount<int>(rows, "row");
    m += rows;
  }
  m_ = scalarCount<INT>(m, "row");
}

template<class INT, class T>
template<class MatrixQ>
void ScalarMatrix_CRS<INT, T>::getScalarCols(const DLA::MatrixDView<SparseMatrix_CRS<MatrixQ>>& A,
                                             DLA::VectorD<int>& col_n)
{
  VARN_ASSERT(A.n() == col_n.m());
  // Adds to n_ in the same way, once per arrangement column; the widths left in col_n later become
  // the column offsets.
  std::int64_t n = n_;
  for (int j = 0; j < A.n(); j++)
  {
    // Only the first block row is looked at; a grid without one spans no columns.
    const std::int64_t cols = A.m() > 0 ? (std::int64_t)A(0, j).n() * ScalarBlock<MatrixQ>::N : 0;
    col_n[j] = scalarCount<int>(cols, "column");
    n += cols;
  }
  n_ = scalarCount<INT>(n, "column");
}

template<class INT, class T>
template<class MatrixQ>
void ScalarMatrix_CRS<INT, T>::fillScalarRow(const DLA::MatrixDView<SparseMatrix_CRS<MatrixQ>>& A, int i, int k,
                                             int l, int row, int colOffset, int& nz)
{
  std::int64_t offset = colOffset;
  for (int j = 0; j < A.n(); j++)
  {
    // A block without entries is passed over before its row count is checked, so it may have fewer
    // rows than its neighbours.
    if (A(i, j).nnz() != 0)
      fillScalarRowBlock(A(i, j), k, l, row, (int)offset, nz);
    // The offset moves on for empty blocks too. After a block of 3 sparse columns with entries 2
    // wide, the next block starts at scalar column 6.
    offset += (std::int64_t)A(i, j).n() * ScalarBlock<MatrixQ>::N;
  }
}

template<class INT, class T>
template<class MatrixQ>
void ScalarMatrix_CRS<INT, T>::fillScalarRowBlock(const SparseMatrix_CRS<MatrixQ>& B, int k, int l, int row,
                                                  int colOffset, int& nz)
{
  const int M = ScalarBlock<MatrixQ>::M;
  const int N = ScalarBlock<MatrixQ>::N;
  const int* col = B.get_col_ind();
  const int* start = B.get_row_ptr();
  // The row asked for must exist in B, and its entries must fit the arrays.
  VARN_ASSERT_MSG(k >= 0 && k < B.m() && l >= 0 && l < M, "with k=%d, l=%d, B.m()=%d", k, l, B.m());
  // row is the scalar row's number plus one, because row_ptr_[row] holds that row's end. Row 0 is
  // refused since it would change the fixed leading 0; m_ is the last valid place in the m_ + 1
  // starts.
  VARN_ASSERT(row > 0 && row <= m_);
  // Tested once for the whole scalar row, before anything is written: 4 stored blocks of width 3
  // need 12 free places. It reads start[k + 1], so it has to follow the check of k.
  VARN_ASSERT((std::int64_t)nz + (std::int64_t)(start[k + 1] - start[k]) * N <= nnz_);

  const MatrixQ* values = B.get_values();
  // The same stored entries are walked again for each entry row l; each call copies only row l of
  // every block.
  for (int e = start[k]; e < start[k + 1]; e++)
  {
    // With colOffset 6, sparse column 2 and N = 3, first is 12 and the entry fills scalar columns
    // 12, 13 and 14.
    const std::int64_t first = (std::int64_t)colOffset + (std::int64_t)col[e] * N;
    for (int c = 0; c < N; c++, nz++)
    {
      col_ind_[nz] = (INT)(first + c);
      val_[nz] = ScalarBlock<MatrixQ>::value(values[e], l, c);
      // Counts on top of the previous row's end, which the caller has to put here before the first
      // block of the row.
      row_ptr_[row]++;
    }
  }
}

// ---------------------------------------------------------------------------
// Arrangements

template<class INT, class T>
template<int N, class... MatrixQ>
void ScalarMatrix_CRS<INT, T>::fromArrangement(const SparseBlockMatrix<MatrixQ>&... A)
{
  static_assert(sizeof...(MatrixQ) == N * N, "an arrangement of N by N grids");

  std::int64_t count = 0;
  forEachView([&](int, const auto& V) { count += scalarEntries(V); }, A...);
  // Returns before the shapes are compared, so an arrangement without entries is accepted even if
  // its grids disagree, and it stays 0 by 0.
  if (count == 0)
    return;

  std::vector<int> vm, vn;
  forEachView([&](int, const auto& V) { vm.push_back(V.m()); vn.push_back(V.n()); }, A...);
  checkArrangement(N, vm, vn);
  nnz_ = scalarCount<INT>(count, "entry");

  // Scalar rows of each block row of the first grid of each arrangement row, scalar
  // columns of each block column of the first grid of each arrangement column.
  std::vector<std::unique_ptr<DLA::VectorD<int>>> rowCounts, colCounts;
  // checkArrangement has passed, so the first grid's block row count holds for its whole
  // arrangement row, and the size check in getScalarRows is met.
  for (int p = 0; p < N; p++)
    rowCounts.emplace_back(new DLA::VectorD<int>(vm[p * N]));
  for (int q = 0; q < N; q++)
    colCounts.emplace_back(new DLA::VectorD<int>(vn[q]));
  std::vector<int> entryRows(N);
  forEachView([&](int index, const auto& V)
  {
    // The entry type Q differs from grid to grid, so the body is compiled for each of them, but it
    // acts only on the first grid of each arrangement row: index 0, 3 and 6 for N = 3.
    typedef typename std::decay_t<decltype(V)>::Ttype::Ttype Q;
    if (index % N == 0)
    {
      getScalarRows(V, *rowCounts[index / N]);
      entryRows[index / N] = ScalarBlock<Q>::M;
    }
  }, A...);
  // The first N grids form the top arrangement row, which supplies the column widths.
  forEachView([&](int index, const auto& V) { if (index < N) getScalarCols(V, *colCounts[index]); }, A...);

  // Each arrangement column starts where the one to its left ends: widths 6, 3 and 2 give the
  // offsets 0, 6 and 9. The last width enters n_ only.
  std::vector<int> offset(N, 0);
  for (int q = 1; q < N; q++)
  {
    std::int64_t width = 0;
    for (int j = 0; j < colCounts[q - 1]->m(); j++)
      width += (*colCounts[q - 1])[j];
    offset[q] = (int)(offset[q - 1] + width);
  }

  // Has to wait for the getScalarRows calls above, which build up m_ from the 0 set by the private
  // constructor.
  allocate();
  int nz = 0;
  int t = 0;
  for (int p = 0; p < N; p++)
  {
    const DLA::VectorD<int>& rows = *rowCounts[p];
    const int s = entryRows[p];
    // rows[i] counts scalar rows, and dividing by s gives the sparse rows back without remainder,
    // as getScalarRows multiplied by the same number: 6 scalar rows of 2-row entries are 3 sparse
    // rows.
    for (int i = 0; i < rows.m(); i++)
      for (int k = 0; k < rows[i] / s; k++)
        for (int l = 0; l < s; l++, t++)
        {
          row_ptr_[t + 1] = row_ptr_[t];
          // Every grid of arrangement row p adds its part to the same scalar row t, from left to
          // right. They are all asked for the same k and l, so a grid with entries but fewer
          // sparse rows, or with shorter entries, fails in fillScalarRowBlock.
          forEachView([&](int index, const auto& V)
          {
            if (index / N == p)
              fillScalarRow(V, i, k, l, t + 1, offset[index % N], nz);
          }, A...);
        }
  }
  // Entries in sparse rows beyond those of the arrangement row's first grid are left out.
  VARN_ASSERT(nz == nnz_);
}

template<class INT, class T>
template<class Q00, class Q01,
         class Q10, class Q11>
ScalarMatrix_CRS<INT, T>::ScalarMatrix_CRS(const BLA::MatrixBlock_2x2<SparseBlockMatrix<Q00>, SparseBlockMatrix<Q01>,
                                                                      SparseBlockMatrix<Q10>, SparseBlockMatrix<Q11>>& A)
  : ScalarMatrix_CRS()
{
  // The argument order is the layout: fromArrangement takes the grid's place in this list as its
  // arrangement row and column, so it must stay row by row.
  fromArrangement<2>(A.m00, A.m01,
                     A.m10, A.m11);
}

template<class INT, class T>
template<class Q00, class Q01, class Q02,
         class Q10, class Q11, class Q12,
         class Q20, class Q21, class Q22>
ScalarMatrix_CRS<INT, T>::ScalarMatrix_CRS(
  const BLA::MatrixBlock_3x3<SparseBlockMatrix<Q00>, SparseBlockMatrix<Q01>, SparseBlockMatrix<Q02>,
                             SparseBlockMatrix<Q10>, SparseBlockMatrix<Q11>, SparseBlockMatrix<Q12>,
                             SparseBlockMatrix<Q20>, SparseBlockMatrix<Q21>, SparseBlockMatrix<Q22>>& A)
  : ScalarMatrix_CRS()
{
  // For N = 3, index 5 is A.m12: arrangement row 5 / 3 = 1, column 5 % 3 = 2.
  fromArrangement<3>(A.m00, A.m01, A.m02,
                     A.m10, A.m11, A.m12,
                     A.m20, A.m21, A.m22);
}

template<class INT, class T>
template<class Q00, class Q01, class Q02, class Q03,
         class Q10, class Q11, class Q12, class Q13,
         class Q20, class Q21, class Q22, class Q23,
         class Q30, class Q31, class Q32, class Q33>
ScalarMatrix_CRS<INT, T>::ScalarMatrix_CRS(const BLA::MatrixBlock_4x4<
  SparseBlockMatrix<Q00>, SparseBlockMatrix<Q01>, SparseBlockMatrix<Q02>, SparseBlockMatrix<Q03>,
  SparseBlockMatrix<Q10>, SparseBlockMatrix<Q11>, SparseBlockMatrix<Q12>, SparseBlockMatrix<Q13>,
  SparseBlockMatrix<Q20>, SparseBlockMatrix<Q21>, SparseBlockMatrix<Q22>, SparseBlockMatrix<Q23>,
  SparseBlockMatrix<Q30>, SparseBlockMatrix<Q31>, SparseBlockMatrix<Q32>, SparseBlockMatrix<Q33>>& A)
  : ScalarMatrix_CRS()
{
  // The sixteen grids meet the N * N assertion; the entry types are deduced from the arguments.
  fromArrangement<4>(A.m00, A.m01, A.m02, A.m03,
                     A.m10, A.m11, A.m12, A.m13,
                     A.m20, A.m21, A.m22, A.m23,
                     A.m30, A.m31, A.m32, A.m33);
}

// ---------------------------------------------------------------------------
// Matrix Market text

template<class INT, class T>
void ScalarMatrix_CRS<INT, T>::writeMatrixMarket(std::ostream& os) const
{
  os << "%%MatrixMarket matrix coordinate real general" << std::endl;
  os << m_ << " " << n_ << " " << nnz_ << std::endl;
  // The size line is already out, so a matrix without arrays still gives a complete text with zero
  // entries.
  if (row_ptr_ == nullptr)
    return;
  for (INT i = 0; i < m_; i++)
    for (INT e = row_ptr_[i]; e < row_ptr_[i + 1]; e++)
    {
      // Sixteen digits after the point make 17 significant ones, enough to read the same double
      // back. The format settings stay on the caller's stream afterwards.
      os << std::scientific << std::setprecision(16);
      // A small value such as -3e-13 is written as 0 but not dropped, because the number of entry
      // lines has to match the nnz_ in the size line. A NaN fails the comparison and is written as
      // it is.
      const T value = std::fabs(val_[e]) < 1e-12 ? T(0) : val_[e];
      os << (std::int64_t)i + 1 << " " << (std::int64_t)col_ind_[e] + 1 << " " << value << std::endl;
    }
}

template<class INT, class T>
void ScalarMatrix_CRS<INT, T>::writeMatrixMarketFile(const std::string& filename) const
{
  std::ofstream file(filename, std::ios::out | std::ios::trunc);
  if (!file)
    VARN_RUNTIME_EXCEPTION("Cannot open the Matrix Market file \"%s\" for writing", filename.c_str());
  writeMatrixMarket(file);
  // Closing flushes what is still buffered, so a full disk may show only now. The stream is
  // therefore tested after the close; left to the destructor, such a failure would go unreported.
  file.close();
  if (!file)
    VARN_RUNTIME_EXCEPTION("Cannot write the Matrix Market file \"%s\"", filename.c_str());
}

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_SCALARMATRIX_CRS_IMPL_H
