// Body of the dynamic-size LU factorisation: Crout form, in place, no pivoting. Each step
// inverts its pivot through the guard, scales the pivot row right of the diagonal and
// updates the trailing block row by row.
#ifndef VARN_DLA_MATRIXD_DECOMPOSE_LU_IMPL_H
#define VARN_DLA_MATRIXD_DECOMPOSE_LU_IMPL_H

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/InverseLU.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD_InverseLU.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/DLA_BLAS.h"

namespace VARN
{
namespace DLA
{

template<class T>
void MatrixDLU<T>::Decompose(MatrixDView<T>& Matrix)
{
  VARN_ASSERT(Matrix.m() == Matrix.n());
  const int n = Matrix.m();
  if (n <= 1)
    return;

  for (int i = 0; i < n - 1; i++)
  {
    const T q = InverseLU::Inverse(Matrix(i, i));
    const int w = n - 1 - i;
    BLAS_scal(&Matrix(i, i + 1), q, w);
    for (int j = i + 1; j < n; j++)
    {
      const T t = -Matrix(j, i);
      BLAS_axpy(&Matrix(i, i + 1), &Matrix(j, i + 1), t, w);
    }
  }
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXD_DECOMPOSE_LU_IMPL_H
