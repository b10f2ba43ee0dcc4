// Sizing and release of the compressed-row sparse matrix.
#ifndef VARN_SLA_SPARSEMATRIX_CRS_IMPL_H
#define VARN_SLA_SPARSEMATRIX_CRS_IMPL_H

#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"

namespace VARN
{
namespace SLA
{

template<class TM>
void SparseMatrix_CRS<TM>::deallocate()
{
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
  deallocate();
  m_ = nz.m();
  n_ = nz.n();
  if (m_ <= 0)
    return;

  int count = 0;
  for (int r = 0; r < m_; r++)
    count += (int)nz.row(r).size();
  nnz_ = count;
  if (nnz_ == 0)
    return;
  VARN_ASSERT(nnz_ > 0);

  val_ = new TM[nnz_];
  col_ind_ = new int[nnz_];
  row_ptr_ = new int[m_ + 1];
  diag_ind_ = new int[m_];
  for (int k = 0; k < nnz_; k++)
    val_[k] = 0;
  row_ptr_[0] = 0;

  for (int r = 0; r < m_; r++)
  {
    const std::set<int>& cols = nz.row(r);
    row_ptr_[r + 1] = row_ptr_[r] + (int)cols.size();
    int p = 0;
    for (std::set<int>::const_iterator c = cols.begin(); c != cols.end(); ++c, ++p)
    {
      col_ind_[row_ptr_[r] + p] = *c;
      if (*c == r)
        diag_ind_[r] = row_ptr_[r] + p;
    }
  }
}

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_SPARSEMATRIX_CRS_IMPL_H
