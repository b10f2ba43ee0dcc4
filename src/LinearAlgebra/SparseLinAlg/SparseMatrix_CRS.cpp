// Element scatters of the compressed-row matrix of numbers, directly and transposed: the
// innermost step of every Jacobian assembly.
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS_impl.h"

#include <algorithm>

namespace VARN
{
namespace SLA
{

namespace
{
// The most element columns whose positions in a short row are counted together.
const int MaxCountedColumns = 8;
} // namespace

// The row's columns ascend: in a short row the position is the count of those below col,
// found without a branch on the values (so that the loads of consecutive rows overlap);
// in a long row a binary search.
template<>
int SparseMatrix_CRS<double>::scatterColumn(int row, int start, int rownnz, int col) const
{
  const int* cols = col_ind_ + start;
  int k = 0;
  if (rownnz <= 32)
    for (int t = 0; t < rownnz; t++)
      k += cols[t] < col ? 1 : 0;
  else
    k = (int)(std::lower_bound(cols, cols + rownnz, col) - cols);
  if (k < rownnz && cols[k] != col)
    k = rownnz;
  VARN_ASSERT_MSG(k < rownnz, "(row=%d, col=%d) is not a stored entry", row, col);
  return start + k;
}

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
    if (ncol <= MaxCountedColumns && rownnz <= 32 && rownnz > 0)
    {
      // Every element column's position counted in one pass over the short row; a row
      // that lacks one of them goes the column-by-column way below, which adds the
      // columns before the missing one and refuses that one.
      const int* cols = col_ind_ + start;
      int k[MaxCountedColumns] = {};
      for (int j = 0; j < ncol; j++)
      {
        const int col = mapCol[j];
        int below = 0;
        for (int t = 0; t < rownnz; t++)
          below += cols[t] < col ? 1 : 0;
        k[j] = below;
      }
      bool stored = true;
      for (int j = 0; j < ncol; j++)
        stored = stored && k[j] < rownnz && cols[k[j]] == mapCol[j];
      if (stored)
      {
        for (int j = 0; j < ncol; j++)
          val_[start + k[j]] += M(i, j);
        continue;
      }
    }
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
