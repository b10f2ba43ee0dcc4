// Body of the static-size product kernel res += s*ml*mr. Terms are formed one at a time
// and added to the result entry in increasing inner index; each entry step has a fixed
// grouping of its multiplications, so results are reproducible to the bit.
#ifndef VARN_DLA_MATRIXS_MATMUL_NATIVE_IMPL_H
#define VARN_DLA_MATRIXS_MATMUL_NATIVE_IMPL_H

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"

namespace VARN
{
namespace DLA
{
namespace detail
{

// r += s*a*b for one pair of entries.
template<class A, class B, class S, class R>
inline void matMulEntry(const A& a, const B& b, const S& s, R& r)
{
  if constexpr (isStaticBlock<A>::value && isStaticBlock<B>::value)
  {
    MatrixS_MatMul_Native<typename A::Ttype, typename B::Ttype, S, typename R::Ttype>::plus(a, b, s, r);
  }
  else if constexpr (isStaticBlock<A>::value)
  {
    const typename PromoteNumber<B, S>::type c = b*s;
    for (int e = 0; e < A::SIZE; e++)
      addScaled(r.data()[e], a.data()[e], c);
  }
  else if constexpr (isStaticBlock<B>::value)
  {
    const typename PromoteNumber<A, S>::type c = a*s;
    for (int e = 0; e < B::SIZE; e++)
      addScaled(r.data()[e], b.data()[e], c);
  }
  else
  {
    // With derivative numbers the lazy arithmetic fixes the grouping: two plain numbers
    // are multiplied first, a derivative number is scaled once, and two derivative
    // numbers go through the product rule before a plain scale is applied.
    r += (a*b)*s;
  }
}

} // namespace detail

template<class TL, class TR, class S, class T>
template<int ML, int NL, int MR, int NR>
void MatrixS_MatMul_Native<TL, TR, S, T>::plus(const MatrixS<ML, NL, TL>& ml, const MatrixS<MR, NR, TR>& mr,
                                               const S& s, MatrixS<ML, NR, T>& res)
{
  static_assert(NL == MR, "inner sizes of a product differ");
  VARN_ASSERT(res.ID() != ml.ID());
  VARN_ASSERT(res.ID() != mr.ID());

  for (int i = 0; i < ML; i++)
    for (int k = 0; k < NL; k++)
      for (int j = 0; j < NR; j++)
        detail::matMulEntry(ml(i, k), mr(k, j), s, res(i, j));
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXS_MATMUL_NATIVE_IMPL_H
