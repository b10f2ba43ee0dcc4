// The static-size product kernel: res = s*ml*mr (value) and res += s*ml*mr (plus), for
// entries that are numbers, derivative numbers or blocks. The kernel is a header template,
// compiled and inlined where a product is used; no instances are compiled ahead.
//
// Contract:
// - Each result entry receives its terms one at a time in increasing inner index k, term k
//   being s*ml(i,k)*mr(k,j) with the fixed grouping of matMulEntry below; value starts the
//   entry from zero. Results are reproducible to the bit and do not depend on inlining.
// - A result that is an operand is refused with an AssertionException ("res.ID() !=
//   ml.ID()" or "res.ID() != mr.ID()") before anything is written.
// - Entries whose copies are trivial (numbers, SurrealS, static blocks of them) are summed
//   in local accumulators and the result is written once, after every term is formed, so
//   no store into the result can change an operand under the compiler's feet. Other
//   entries (SurrealD) are summed in place.
#ifndef VARN_DLA_MATRIXS_MATMUL_NATIVE_H
#define VARN_DLA_MATRIXS_MATMUL_NATIVE_H

#include <type_traits>

#include "tools/VARNException.h"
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
                   MatrixS<ML, NR, T>& res)
  {
    static_assert(NL == MR, "inner sizes of a product differ");
    if (res.ID() == ml.ID() || res.ID() == mr.ID())
      refuse(ml, mr, res);
    accumulate<false>(ml, mr, s, res);
  }

  template<int ML, int NL, int MR, int NR>
  static void value(const MatrixS<ML, NL, TL>& ml, const MatrixS<MR, NR, TR>& mr, const S& s,
                    MatrixS<ML, NR, T>& res)
  {
    static_assert(NL == MR, "inner sizes of a product differ");
    if (res.ID() == ml.ID() || res.ID() == mr.ID())
      refuse(ml, mr, res);
    accumulate<true>(ml, mr, s, res);
  }

private:
  // The refusal of a result that is an operand, kept out of line so that the check costs
  // two comparisons where the kernel is inlined.
  template<class ML_, class MR_, class R_>
  __attribute__((noinline, cold)) static void refuse(const ML_& ml, const MR_& mr, const R_& res)
  {
    VARN_ASSERT(res.ID() != ml.ID());
    VARN_ASSERT(res.ID() != mr.ID());
  }

  template<bool assign, int ML, int NL, int MR, int NR>
  static void accumulate(const MatrixS<ML, NL, TL>& ml, const MatrixS<MR, NR, TR>& mr, const S& s,
                         MatrixS<ML, NR, T>& res);
};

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
template<bool assign, int ML, int NL, int MR, int NR>
inline void MatrixS_MatMul_Native<TL, TR, S, T>::accumulate(const MatrixS<ML, NL, TL>& ml,
                                                            const MatrixS<MR, NR, TR>& mr, const S& s,
                                                            MatrixS<ML, NR, T>& res)
{
  if constexpr (std::is_trivially_copyable<T>::value)
  {
    T out[ML*NR];
    for (int i = 0; i < ML; i++)
      for (int j = 0; j < NR; j++)
      {
        T acc;
        if constexpr (assign)
          detail::setZero(acc);
        else
          acc = res(i, j);
        for (int k = 0; k < NL; k++)
          detail::matMulEntry(ml(i, k), mr(k, j), s, acc);
        out[i*NR + j] = acc;
      }
    for (int e = 0; e < ML*NR; e++)
      res.data()[e] = out[e];
  }
  else
  {
    if constexpr (assign)
      for (int e = 0; e < ML*NR; e++)
        detail::setZero(res.data()[e]);
    for (int i = 0; i < ML; i++)
      for (int k = 0; k < NL; k++)
        for (int j = 0; j < NR; j++)
          detail::matMulEntry(ml(i, k), mr(k, j), s, res(i, j));
  }
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXS_MATMUL_NATIVE_H
