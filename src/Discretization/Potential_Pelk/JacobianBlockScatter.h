// scatterJacobianBlock: adds a dense element block M (nrow x ncol) at rows rowMap and
// columns colMap of a Jacobian block, or records those positions in a non-zero pattern;
// the transposed views place entry (i, j) at (colMap[j], rowMap[i]) of the block they
// wrap; setJacobianBlockZero clears an element block; recordsPositionsOnly tells the
// targets that take positions only (a pattern or a pattern view), for which the element
// blocks need no integration. One overload per target, so the wake-cut, trailing-edge
// and boundary-condition Jacobians are written once for all four targets.
//
// Contract: the matrix forms need every position in the matrix's sparsity (a missing one
// fails in the matrix's own scatter); the pattern forms record any position inside the
// block and refuse one outside ("row < (unsigned int)m_ && col < (unsigned int)n_").
#ifndef VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANBLOCKSCATTER_H
#define VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANBLOCKSCATTER_H

#include <type_traits>

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"
#include "LinearAlgebra/SparseLinAlg/SparseNonZeroPattern.h"

namespace VARN
{

template <class Target>
struct recordsPositionsOnly : std::false_type {};
template <>
struct recordsPositionsOnly<SLA::SparseNonZeroPattern<double>> : std::true_type {};
template <>
struct recordsPositionsOnly<SLA::SparseNonZeroPattern_Transpose<double>> : std::true_type {};

inline void setJacobianBlockZero(DLA::MatrixD<double>& M)
{
  for (int i = 0; i < M.m(); i++)
    for (int j = 0; j < M.n(); j++)
      M(i, j) = 0;
}

inline void scatterJacobianBlock(SLA::SparseMatrix_CRS<double>& mtx, const DLA::MatrixD<double>& M,
                                 const int* rowMap, int nrow, const int* colMap, int ncol)
{
  mtx.scatterAdd(M, rowMap, nrow, colMap, ncol);
}

inline void scatterJacobianBlock(SLA::SparseMatrix_CRS_Transpose<double>& mtx, const DLA::MatrixD<double>& M,
                                 const int* rowMap, int nrow, const int* colMap, int ncol)
{
  mtx.scatterAdd(M, rowMap, nrow, colMap, ncol);
}

inline void scatterJacobianBlock(SLA::SparseNonZeroPattern<double>& nz, const DLA::MatrixD<double>&,
                                 const int* rowMap, int nrow, const int* colMap, int ncol)
{
  nz.scatterAdd(rowMap, nrow, colMap, ncol);
}

inline void scatterJacobianBlock(SLA::SparseNonZeroPattern_Transpose<double>& nz, const DLA::MatrixD<double>&,
                                 const int* rowMap, int nrow, const int* colMap, int ncol)
{
  nz.scatterAdd(rowMap, nrow, colMap, ncol);
}

} // namespace VARN

#endif // VARN_DISCRETIZATION_POTENTIAL_PELK_JACOBIANBLOCKSCATTER_H
