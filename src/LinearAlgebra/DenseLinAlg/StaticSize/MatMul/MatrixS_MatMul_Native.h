// The static-size product kernel: res += s*ml*mr. Only the declaration lives here; the
// body is in MatrixS_MatMul_Native_impl.h and the instances the framework uses are
// compiled in the MatrixS_MatMul_Native_*_Instantiate units. A unit that needs a shape or
// entry combination not compiled there includes the _impl header itself.
#ifndef VARN_DLA_MATRIXS_MATMUL_NATIVE_H
#define VARN_DLA_MATRIXS_MATMUL_NATIVE_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Type.h"

namespace VARN
{
namespace DLA
{

template<class TL, class TR, class S, class T>
class MatrixS_MatMul_Native
{
public:
  MatrixS_MatMul_Native() = delete;

  template<int ML, int NL, int MR, int NR>
  static void plus(const MatrixS<ML, NL, TL>& ml, const MatrixS<MR, NR, TR>& mr, const S& s,
                   MatrixS<ML, NR, T>& res);
};

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXS_MATMUL_NATIVE_H
