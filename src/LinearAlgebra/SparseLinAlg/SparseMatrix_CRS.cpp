// Element scatters of the compressed-row matrix of numbers, directly and transposed: the
// innermost step of every Jacobian assembly.
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS_impl.h"

namespace VARN
{
namespace SLA
{

template<>
void SparseMatrix_CRS<double>::scatterAdd(const DLA::MatrixDView<double>& M, const int* mapRow, int nrow,
                                          const int* mapCol, int ncol)
{
  VARN_ASSERT(nrow <= M.m());
  VARN_ASSERT(ncol == M.n());
  if (nrow <= 0 || ncol <= 0)
    return;

  for (int i = 0; i < nrow; i++)
  {
    const int r = mapRow[i];
    int start = 0, rownnz = 0;
    scatterRow(r, start, rownnz);
    for (int j = 0; j < ncol; j++)
      val_[scatterColumn(r, start, rownnz, mapCol[j])] += M(i, j);
  }
}

template<>
void SparseMatrix_CRS_Transpose<double>::scatterAdd(const DLA::MatrixDView<double>& M, const int* mapRow, int nrow,
                                                    const int* mapCol, int ncol)
{
  A_.get_row_ptr();
  A_.get_col_ind();
  if (ncol <= 0 || nrow <= 0)
    return;

  for (int i = 0; i < ncol; i++)
  {
    const int r = mapCol[i];
    int start = 0, rownnz = 0;
    A_.scatterRow(r, start, rownnz);
    for (int j = 0; j < nrow; j++)
      A_.val_[A_.scatterColumn(r, start, rownnz, mapRow[j])] += M(j, i);
  }
}

} // namespace SLA
} // namespace VARN
