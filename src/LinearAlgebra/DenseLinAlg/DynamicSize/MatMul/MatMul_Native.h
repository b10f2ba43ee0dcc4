// DLA::MatMul_Native<TL, TR, T>: the native product of dynamic views whose entries are
// numbers or static-size blocks, res = s*ML*MR (value) or res += s*ML*MR (plus). Only the
// declaration lives here; the body is in MatMul_Native_impl.h and the instances are
// compiled in the MatMul_Native_*_Instantiate units.
#ifndef VARN_DLA_MATMUL_NATIVE_H
#define VARN_DLA_MATMUL_NATIVE_H

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixDView.h"

namespace VARN
{
namespace DLA
{

template<class TL, class TR, class T>
class MatMul_Native
{
public:
  MatMul_Native() = delete;
  static void value(const MatrixDView<TL>& ML, const MatrixDView<TR>& MR, Real s, MatrixDView<T>& res);
  static void plus(const MatrixDView<TL>& ML, const MatrixDView<TR>& MR, Real s, MatrixDView<T>& res);
};

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATMUL_NATIVE_H
