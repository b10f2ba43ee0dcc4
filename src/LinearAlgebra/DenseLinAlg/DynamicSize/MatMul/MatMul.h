// DLA::MatMul<double>: the product of dynamic views of numbers, res = s*ML*MR (value) or
// res += s*ML*MR (plus). An empty inner dimension clears (value) or leaves (plus) the
// result; a result of fewer than two entries runs the native loop; the rest goes to BLAS.
#ifndef VARN_DLA_MATMUL_H
#define VARN_DLA_MATMUL_H

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixDView.h"

namespace VARN
{
namespace DLA
{

template<class T>
class MatMul
{
public:
  MatMul() = delete;
  static void value(const MatrixDView<T>& ML, const MatrixDView<T>& MR, T s, MatrixDView<T>& res);
  static void plus(const MatrixDView<T>& ML, const MatrixDView<T>& MR, T s, MatrixDView<T>& res);
};

template<> void MatMul<double>::value(const MatrixDView<double>& ML, const MatrixDView<double>& MR, double s,
                                      MatrixDView<double>& res);
template<> void MatMul<double>::plus(const MatrixDView<double>& ML, const MatrixDView<double>& MR, double s,
                                     MatrixDView<double>& res);

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATMUL_H
