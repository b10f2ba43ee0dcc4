// SLA::SparseMatrix_CRS: a compressed-row sparse matrix whose shape is set once from a
// non-zero pattern; afterwards only its values change.
#ifndef VARN_SLA_SPARSEMATRIX_CRS_H
#define VARN_SLA_SPARSEMATRIX_CRS_H

#include "tools/VARNException.h"
#include "LinearAlgebra/SparseLinAlg/SparseNonZeroPattern.h"

namespace VARN
{
namespace SLA
{

template<class TM>
class SparseMatrix_CRS
{
public:
  SparseMatrix_CRS()
    : m_(0), n_(0), kind_(3), val_(nullptr), col_ind_(nullptr), row_ptr_(nullptr), nnz_(0), diag_ind_(nullptr) {}
  explicit SparseMatrix_CRS(const SparseNonZeroPattern<TM>& nz) : SparseMatrix_CRS() { resize(nz); }
  SparseMatrix_CRS(const SparseMatrix_CRS&) = delete;
  SparseMatrix_CRS& operator=(const SparseMatrix_CRS&) = delete;
  ~SparseMatrix_CRS() { deallocate(); }

  // Takes the shape of the pattern; every value becomes zero.
  void resize(const SparseNonZeroPattern<TM>& nz);
  void deallocate();

  int m() const { return m_; }
  int n() const { return n_; }
  int nnz() const { return nnz_; }

  int* get_row_ptr() const { VARN_ASSERT(row_ptr_ != __null); return row_ptr_; }
  int* get_col_ind() const { VARN_ASSERT(col_ind_ != __null); return col_ind_; }
  TM* get_values() { return val_; }
  // Position of the diagonal entry of a row that stores one.
  const int* get_diag_ind() const { return diag_ind_; }

private:
  int m_;
  int n_;
  int kind_;
  TM* val_;
  int* col_ind_;
  int* row_ptr_;
  int nnz_;
  int* diag_ind_;
};

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_SPARSEMATRIX_CRS_H
