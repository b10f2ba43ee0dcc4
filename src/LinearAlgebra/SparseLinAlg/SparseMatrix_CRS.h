// SLA::SparseMatrix_CRS: a compressed-row sparse matrix whose shape is set once from a
// non-zero pattern; afterwards only its values change. SLA::SparseMatrix_CRS_Transpose: a
// view that adds element matrices into a matrix transposed.
//
// Contract:
// - The matrix owns its four arrays; copies are forbidden. The transposed view refers to
//   its matrix, which must outlive it.
// - Entries are numbers (double) or small dense blocks (DLA::MatrixS<M,N,double>). Every
//   entry type has the layout, sizing and read accessors; element scatters are defined
//   for numbers only.
// - Within a row the stored columns ascend strictly. A scatter or lookup of a position
//   that is not stored, or of a row outside the matrix, fails a check instead of reading
//   past the arrays.
// - Failed checks raise AssertionException and stay on in release builds. Not locked: one
//   thread fills or reads a matrix at a time.
#ifndef VARN_SLA_SPARSEMATRIX_CRS_H
#define VARN_SLA_SPARSEMATRIX_CRS_H

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixDView.h"
#include "LinearAlgebra/SparseLinAlg/SparseNonZeroPattern.h"

namespace VARN
{
namespace SLA
{

template<class TM> class SparseMatrix_CRS_Transpose;

template<class TM>
class SparseMatrix_CRS
{
public:
  typedef TM Ttype;

  SparseMatrix_CRS()
    : m_(0), n_(0), kind_(3), val_(nullptr), col_ind_(nullptr), row_ptr_(nullptr), nnz_(0), diag_ind_(nullptr) {}
  explicit SparseMatrix_CRS(const SparseNonZeroPattern<TM>& nz) : SparseMatrix_CRS() { resize(nz); }
  SparseMatrix_CRS(const SparseMatrix_CRS&) = delete;
  SparseMatrix_CRS& operator=(const SparseMatrix_CRS&) = delete;
  ~SparseMatrix_CRS() { deallocate(); }

  // Takes the shape of the pattern; every value becomes zero. A pattern without pairs
  // leaves the sizes set and no arrays. A non-zero count that does not fit an int fails
  // "nnz_ > 0" and leaves the matrix empty.
  void resize(const SparseNonZeroPattern<TM>& nz);
  void deallocate();

  int m() const { return m_; }
  int n() const { return n_; }
  int nnz() const { return nnz_; }

  int* get_row_ptr() const { VARN_ASSERT(row_ptr_ != __null); return row_ptr_; }
  int* get_col_ind() const { VARN_ASSERT(col_ind_ != __null); return col_ind_; }
  TM* get_values() { return val_; }
  const TM* get_values() const { return val_; }
  // Position of the diagonal entry of a row that stores one.
  const int* get_diag_ind() const { return diag_ind_; }

  // Adds element matrix entry (i, j) at (mapRow[i], mapCol[j]) for i < nrow, j < ncol.
  // M may have more rows than are used; its column count must be ncol. Numbers only.
  void scatterAdd(const DLA::MatrixDView<double>& M, const int* mapRow, int nrow, const int* mapCol, int ncol);

  // The stored entry at (i, j); fails "k < rownnz" when (i, j) is not stored.
  TM& slowAccess(int i, int j);
  const TM& slowAccess(int i, int j) const;
  // Whether (i, j) is a stored entry.
  bool isNonZero(int i, int j) const;

private:
  friend class SparseMatrix_CRS_Transpose<TM>;

  // Start and length in col_ind_/val_ of the stored columns of a row that a scatter
  // targets; fails when the row lies outside the matrix.
  void scatterRow(int row, int& start, int& rownnz) const
  {
    VARN_ASSERT_MSG(row >= 0 && row < m_, "with m_=%d, row=%d", m_, row);
    start = 0;
    rownnz = 0;
    if (row_ptr_ != nullptr)
    {
      start = row_ptr_[row];
      rownnz = row_ptr_[row + 1] - start;
    }
  }
  // Position in col_ind_/val_ of column col of a scattered row; fails when the column is
  // not stored there.
  int scatterColumn(int row, int start, int rownnz, int col) const;
  // Offset of column col within row i's stored columns, or the row's length when the
  // column is not stored there.
  int offsetInRow(int i, int col, int& rownnz) const;

  int m_;
  int n_;
  int kind_;
  TM* val_;
  int* col_ind_;
  int* row_ptr_;
  int nnz_;
  int* diag_ind_;
};

template<>
void SparseMatrix_CRS<double>::scatterAdd(const DLA::MatrixDView<double>& M, const int* mapRow, int nrow,
                                          const int* mapCol, int ncol);

template<class TM>
class SparseMatrix_CRS_Transpose
{
public:
  explicit SparseMatrix_CRS_Transpose(SparseMatrix_CRS<TM>& A) : m_(A.n()), n_(A.m()), kind_(4), A_(A) {}

  int m() const { return m_; }
  int n() const { return n_; }

  // Adds element matrix entry (i, j) at (mapCol[j], mapRow[i]) of the matrix, for
  // i < nrow, j < ncol. The matrix's arrays must exist. Numbers only.
  void scatterAdd(const DLA::MatrixDView<double>& M, const int* mapRow, int nrow, const int* mapCol, int ncol);

private:
  int m_;
  int n_;
  int kind_;
  SparseMatrix_CRS<TM>& A_;
};

template<>
void SparseMatrix_CRS_Transpose<double>::scatterAdd(const DLA::MatrixDView<double>& M, const int* mapRow, int nrow,
                                                    const int* mapCol, int ncol);

} // namespace SLA

// A transposed view of matrix blocks scatters into the transposed view of each block.
template<class TM>
struct DLA::TransposeOf<SLA::SparseMatrix_CRS<TM>> { typedef SLA::SparseMatrix_CRS_Transpose<TM> type; };

} // namespace VARN

#endif // VARN_SLA_SPARSEMATRIX_CRS_H
