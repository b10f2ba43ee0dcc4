// DLA::MatMul_BLAS<double>: the product of views of numbers through CBLAS, the views'
// storage and strides handed over as they are (dgemv for a single right column, dgemm
// otherwise).
#ifndef VARN_DLA_MATMUL_BLAS_H
#define VARN_DLA_MATMUL_BLAS_H

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixDView.h"

namespace VARN
{
namespace DLA
{

template<class T>
class MatMul_BLAS
{
public:
  MatMul_BLAS() = delete;
  // res = s*ML*MR
  static void value(const MatrixDView<T>& ML, const MatrixDView<T>& MR, T s, MatrixDView<T>& res);
  // res += s*ML*MR
  static void plus(const MatrixDView<T>& ML, const MatrixDView<T>& MR, T s, MatrixDView<T>& res);

private:
  static void gemm(const MatrixDView<T>& ML, const MatrixDView<T>& MR, T s, T beta, MatrixDView<T>& res);
};

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATMUL_BLAS_H
