// Body of the BLAS-backed product of views of numbers.
#ifndef VARN_DLA_MATMUL_BLAS_IMPL_H
#define VARN_DLA_MATMUL_BLAS_IMPL_H

#include <cblas.h>

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_BLAS.h"

namespace VARN
{
namespace DLA
{

// Runs both product forms through one private routine that checks the shapes and then calls CBLAS;
// the forms differ only in beta, where 0 overwrites the result and 1 adds to it. With beta 0 BLAS
// does not read the old result, so it may be uninitialised.
template<class T>
void MatMul_BLAS<T>::value(const MatrixDView<T>& ML, const MatrixDView<T>& MR, T s, MatrixDView<T>& res)
{
  gemm(ML, MR, s, 0.0, res);
}

template<class T>
void MatMul_BLAS<T>::plus(const MatrixDView<T>& ML, const MatrixDView<T>& MR, T s, MatrixDView<T>& res)
{
  gemm(ML, MR, s, 1.0, res);
}

template<class T>
void MatMul_BLAS<T>::gemm(const MatrixDView<T>& ML, const MatrixDView<T>& MR, T s, T beta, MatrixDView<T>& res)
{
  VARN_ASSERT(ML.n() == MR.m());
  // BLAS writes ML.m() rows of MR.n() entries through the result's stride.
  VARN_ASSERT(res.m() == ML.m());
  VARN_ASSERT(res.n() == MR.n());

  const T* A = ML.ID();
  const T* B = MR.ID();
  T* C = const_cast<T*>(res.ID());
  // BLAS requires an output that does not overlap its inputs, since it may write entries before it
  // has finished reading.
  VARN_ASSERT_MSG(C != A && C != B, "The LHS MatrixD may not also be used in a matrix multiplication on the RHS.");

  // Storage is row-major, so neighbours in a single column lie one row stride apart, and the
  // stride serves as the vector increment.
  if (MR.n() == 1)
    cblas_dgemv(CblasRowMajor, CblasNoTrans, ML.m(), MR.m(), s, A, ML.stride(),
                B, MR.stride(), beta, C, res.stride());
  else
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, ML.m(), MR.n(), MR.m(), s,
                A, ML.stride(), B, MR.stride(), beta, C, res.stride());
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATMUL_BLAS_IMPL_H
