// Sizing, release and lookup of the compressed-row sparse matrix, for every entry type.
#ifndef VARN_SLA_SPARSEMATRIX_CRS_IMPL_H
#define VARN_SLA_SPARSEMATRIX_CRS_IMPL_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"

namespace VARN
{
namespace SLA
{

template<class TM>
void SparseMatrix_CRS<TM>::deallocate()
{
  // Zero sizes make the row checks of scatterRow and slowAccess refuse every row of an emptied
  // matrix; null pointers let the destructor run after an earlier call.
  m_ = 0;
  n_ = 0;
  nnz_ = 0;
  delete [] val_;      val_ = nullptr;
  delete [] col_ind_;  col_ind_ = nullptr;
  delete [] row_ptr_;  row_ptr_ = nullptr;
  delete [] diag_ind_; diag_ind_ = nullptr;
}

template<class TM>
void SparseMatrix_CRS<TM>::resize(const SparseNonZeroPattern<TM>& nz)
{
  // The old arrays go first, so pointers taken from the accessors earlier dangle after this call,
  // even when the new count is refused.
  deallocate();
  m_ = nz.m();
  n_ = nz.n();
  if (m_ <= 0)
    return;

  // Counted wide, so that a total beyond an int is refused rather than wrapped.
  std::int64_t count = 0;
  for (int r = 0; r < m_; r++)
    count += (std::int64_t)nz.columns(r).size();
  // The arrays stay null here, which scatterRow and offsetInRow read as rows of length zero.
  if (count == 0)
    return;
  if (count > INT_MAX)
    VARN_THROW(AssertionException("nnz_ > 0", "with a non-zero count of %lld", (long long)count));
  const int nnz = (int)count;

  // The arrays are taken over only once all four exist, so that an allocation failure
  // leaves the matrix empty.
  std::unique_ptr<TM[]> val(new TM[nnz]);
  std::unique_ptr<int[]> col_ind(new int[nnz]);
  std::unique_ptr<int[]> row_ptr(new int[(std::size_t)m_ + 1]);
  std::unique_ptr<int[]> diag_ind(new int[m_]);
  for (int k = 0; k < nnz; k++)
    val[k] = 0;
  row_ptr[0] = 0;

  // Rows holding columns {0, 2} and {1} give row_ptr 0, 2, 3, col_ind 0, 2, 1 and diag_ind 0, 2:
  // diagonal positions count from the start of the arrays, not of the row.
  for (int r = 0; r < m_; r++)
  {
    const std::vector<int>& cols = nz.columns(r);
    row_ptr[r + 1] = row_ptr[r] + (int)cols.size();
    for (std::size_t p = 0; p < cols.size(); p++)
    {
      col_ind[row_ptr[r] + p] = cols[p];
      if (cols[p] == r)
        diag_ind[r] = row_ptr[r] + (int)p;
    }
  }

  nnz_ = nnz;
  val_ = val.release();
  col_ind_ = col_ind.release();
  row_ptr_ = row_ptr.release();
  diag_ind_ = diag_ind.release();
}

template<class TM>
int SparseMatrix_CRS<TM>::offsetInRow(int i, int col, int& rownnz) const
{
  if (row_ptr_ == nullptr)
  {
    rownnz = 0;
    return 0;
  }
  const int start = row_ptr_[i];
  rownnz = row_ptr_[i + 1] - start;
  int k = 0;
  // A miss runs to the row's end: with columns 1, 4, 7 stored, column 4 gives 1 and column 5 gives
  // 3, equal to rownnz.
  while (k < rownnz && col_ind_[start + k] != col)
    k++;
  return k;
}

template<class TM>
const TM& SparseMatrix_CRS<TM>::slowAccess(int i, int j) const
{
  VARN_ASSERT(i >= 0 && i < m_);
  VARN_ASSERT(j >= 0 && j < n_);
  int rownnz = 0;
  const int k = offsetInRow(i, j, rownnz);
  // This also guards row_ptr_ below: without arrays both k and rownnz are 0, so the check fails
  // before the null pointer is read.
  VARN_ASSERT(k < rownnz);
  return val_[row_ptr_[i] + k];
}

template<class TM>
TM& SparseMatrix_CRS<TM>::slowAccess(int i, int j)
{
  // Casting const away is valid because this overload runs only on a non-const matrix.
  return const_cast<TM&>(static_cast<const SparseMatrix_CRS&>(*this).slowAccess(i, j));
}

template<class TM>
bool SparseMatrix_CRS<TM>::isNonZero(int i, int j) const
{
  VARN_ASSERT(i >= 0 && i < m_);
  VARN_ASSERT(j >= 0 && j < n_);
  if (nnz_ == 0)
    return false;
  int rownnz = 0;
  return offsetInRow(i, j, rownnz) < rownnz;
}

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_SPARSEMATRIX_CRS_IMPL_H
