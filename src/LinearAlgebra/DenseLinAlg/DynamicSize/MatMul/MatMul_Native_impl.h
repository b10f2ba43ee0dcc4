// Body of the native product of dynamic views. The terms (i, k, j) are visited in blocks
// of inner indices and columns sized to 64 bytes of operand entries, and every term is
// added straight into its result entry, so each result entry receives its terms in
// increasing k whatever the blocking. One term is the product of two entries, whose
// grouping of multiplications depends on the kinds of the entries (see entryTerm).
#ifndef VARN_DLA_MATMUL_NATIVE_IMPL_H
#define VARN_DLA_MATMUL_NATIVE_IMPL_H

#include "tools/VARNException.h"
#include "Surreal/SurrealS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_Native.h"

namespace VARN
{
namespace DLA
{
namespace nativeD
{

template<class T> struct isVectorS : std::false_type {};
template<int M, class T> struct isVectorS<VectorS<M, T>> : std::true_type {};

template<class T, bool = isStaticBlock<T>::value> struct isBlockOfBlocks : std::false_type {};
template<class T> struct isBlockOfBlocks<T, true> : isStaticBlock<typename T::Ttype> {};

// y = y + c*x for every number of x and the number in the same place of y; a holder of a
// single block on either side is looked through.
template<class Y, class X>
inline void addScaledNumbers(Y& y, const X& x, const double& c)
{
  if constexpr (isStaticBlock<Y>::value && isStaticBlock<X>::value)
  {
    if constexpr (Y::SIZE == X::SIZE && std::is_same<typename Y::Ttype, typename X::Ttype>::value)
    {
      for (int e = 0; e < Y::SIZE; e++)
        addScaledNumbers(y.data()[e], x.data()[e], c);
    }
    else if constexpr (Y::SIZE == 1)
      addScaledNumbers(y.data()[0], x, c);
    else
    {
      static_assert(X::SIZE == 1, "entries of different shapes");
      addScaledNumbers(y, x.data()[0], c);
    }
  }
  else if constexpr (isSurrealS<Y>::value)
  {
    for (int d = 0; d < Y::N; d++)
      y.deriv(d) += c*x.deriv(d);
    y.value() += c*x.value();
  }
  else
  {
    static_assert(!isStaticBlock<Y>::value && !isStaticBlock<X>::value, "a number against a block");
    y += c*x;
  }
}

// A single vector held by a one-entry vector result is where the block product lands.
template<class T, class Prod>
inline auto& productTarget(T& y)
{
  if constexpr (isVectorS<T>::value && T::M == 1 && isStaticBlock<typename T::Ttype>::value
                && !std::is_same<T, Prod>::value)
    return y.data()[0];
  else
    return y;
}

// One position of a row entry times the same position of a column entry, added to y.
template<class X, class Y, class T>
inline void rowPositionTerm(const X& a, const Y& b, const double& s, T& y)
{
  if constexpr (isStaticBlock<X>::value && isStaticBlock<Y>::value)
  {
    // block times block or block times vector: the static product, every pair of numbers
    // scaled on its own
    typedef typename std::conditional<Y::N == 1, VectorS<X::M, double>, MatrixS<X::M, Y::N, double>>::type Prod;
    MatrixS_MatMul_Native<typename X::Ttype, typename Y::Ttype, double, double>::plus(a, b, s, productTarget<T, Prod>(y));
  }
  else if constexpr (isStaticBlock<X>::value)
  {
    const double t = b*s;
    addScaledNumbers(y, a, t);
  }
  else if constexpr (isStaticBlock<Y>::value)
  {
    const double t = a*s;
    addScaledNumbers(y, b, t);
  }
  else
  {
    static_assert(isStaticBlock<T>::value && T::SIZE == 1, "a single number result");
    y.data()[0] += (a*b)*s;
  }
}

// y += s*a*b for one pair of entries.
template<class TL, class TR, class T>
inline void entryTerm(const TL& a, const TR& b, const double& s, T& y)
{
  if constexpr (!isStaticBlock<TL>::value)
  {
    if constexpr (!isStaticBlock<TR>::value && !isSurrealS<TR>::value)
      y += (a*b)*s;
    else
    {
      // a number scales a block: s meets the number first
      const double c = a*s;
      if constexpr (isBlockOfBlocks<TR>::value)
        b.plus(c, y);
      else
        addScaledNumbers(y, b, c);
    }
  }
  else if constexpr (isVectorS<TL>::value)
  {
    // a column of numbers or blocks times a one-entry holder
    if constexpr (TL::M == 1 && !isStaticBlock<typename TL::Ttype>::value)
      y.data()[0] += (a.data()[0]*b.data()[0])*s;
    else
      MatrixS_MatMul_Native<typename TL::Ttype, typename TR::Ttype, double, typename T::Ttype>::plus(a, b, s, y);
  }
  else if constexpr (TL::M == 1)
  {
    // a row of K positions times a column of K positions: one level of blocking goes
    constexpr int K = TL::N;
    if constexpr (!isStaticBlock<T>::value)
    {
      double u = 0;
      for (int kk = 0; kk < K; kk++)
        u += (a.data()[kk]*b.data()[kk])*s;
      y += u;
    }
    else
    {
      for (int kk = 0; kk < K; kk++)
        rowPositionTerm(a.data()[kk], b.data()[kk], s, y);
    }
  }
  else
  {
    // a matrix entry times a vector, matrix, row or column entry
    MatrixS_MatMul_Native<typename TL::Ttype, typename TR::Ttype, double, typename T::Ttype>::plus(a, b, s, y);
  }
}

template<class E>
constexpr int blockLength()
{
  return (64/(int)sizeof(E)) >= 2 ? 64/(int)sizeof(E) : 1;
}

} // namespace nativeD

template<class TL, class TR, class T>
void MatMul_Native<TL, TR, T>::plus(const MatrixDView<TL>& ML, const MatrixDView<TR>& MR, Real s, MatrixDView<T>& res)
{
  VARN_ASSERT(res.m() == ML.m());
  VARN_ASSERT(res.n() == MR.n());
  VARN_ASSERT(ML.n() == MR.m());
  if constexpr (std::is_same<TL, T>::value)
    VARN_ASSERT(res.ID() != ML.ID());
  if constexpr (std::is_same<TR, T>::value)
    VARN_ASSERT(res.ID() != MR.ID());

  const int m = res.m();
  if (m < 1)
    return;

  const int K = ML.n();
  const int N = MR.n();
  constexpr int BK = nativeD::blockLength<TL>();
  constexpr int BJ = nativeD::blockLength<TR>();
  const int Kb = K - K % BK;
  const int Nb = N - N % BJ;

  for (int i = 0; i < m; i++)
  {
    for (int k0 = 0; k0 < Kb; k0 += BK)
    {
      for (int j0 = 0; j0 < Nb; j0 += BJ)
        for (int k = k0; k < k0 + BK; k++)
        {
          const TL& a = ML(i, k);
          for (int j = j0; j < j0 + BJ; j++)
            nativeD::entryTerm(a, MR(k, j), s, res(i, j));
        }
      for (int k = k0; k < k0 + BK; k++)
      {
        const TL& a = ML(i, k);
        for (int j = Nb; j < N; j++)
          nativeD::entryTerm(a, MR(k, j), s, res(i, j));
      }
    }
    for (int k = Kb; k < K; k++)
    {
      const TL& a = ML(i, k);
      for (int j = 0; j < N; j++)
        nativeD::entryTerm(a, MR(k, j), s, res(i, j));
    }
  }
}

template<class TL, class TR, class T>
void MatMul_Native<TL, TR, T>::value(const MatrixDView<TL>& ML, const MatrixDView<TR>& MR, Real s, MatrixDView<T>& res)
{
  if (res.m() >= 1 && res.n() >= 1)
    for (int i = 0; i < res.m(); i++)
      for (int j = 0; j < res.n(); j++)
        detail::setZero(res(i, j));
  plus(ML, MR, s, res);
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATMUL_NATIVE_IMPL_H
