// Body of the dynamic-size LU solve, res = s*A^-1*res: forward substitution with L (each
// pivot inverted afresh through the guard), backward substitution with the unit upper
// triangle U, then the scale. Right-hand sides are changed a row at a time: rows of
// numbers through BLAS, rows of blocks number by number, tuples part by part.
#ifndef VARN_DLA_MATRIXD_INVERSELU_IMPL_H
#define VARN_DLA_MATRIXD_INVERSELU_IMPL_H

#include <algorithm>

#include "tools/VARNException.h"
#include "Surreal/SurrealS.h"
#include "LinearAlgebra/DenseLinAlg/InverseLU.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD_InverseLU.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/DLA_BLAS.h"

namespace VARN
{
namespace DLA
{
namespace luD
{

template<class T, bool = isStaticBlock<T>::value> struct isBlockOfBlocks : std::false_type {};
template<class T> struct isBlockOfBlocks<T, true> : isStaticBlock<typename T::Ttype> {};

// every number of x becomes x*q
template<class E>
inline void scaleNumbers(E& x, const Real& q)
{
  if constexpr (isStaticBlock<E>::value)
  {
    for (int e = 0; e < E::SIZE; e++)
      scaleNumbers(x.data()[e], q);
  }
  else if constexpr (isSurrealS<E>::value)
  {
    for (int d = 0; d < E::N; d++)
      x.deriv(d) *= q;
    x.value() *= q;
  }
  else
    x *= q;
}

// every number of y becomes y + a*x
template<class E>
inline void addNumbers(E& y, const E& x, const Real& a)
{
  if constexpr (isStaticBlock<E>::value)
  {
    for (int e = 0; e < E::SIZE; e++)
      addNumbers(y.data()[e], x.data()[e], a);
  }
  else if constexpr (isSurrealS<E>::value)
  {
    for (int d = 0; d < E::N; d++)
      y.deriv(d) += a*x.deriv(d);
    y.value() += a*x.value();
  }
  else
    y += a*x;
}

// Row operations over the first w columns.
inline void rowScale(MatrixDView<double>& R, int i, const Real& q, int w)
{
  BLAS_scal(&R(i, 0), q, w);
}

inline void rowAdd(MatrixDView<double>& R, int k, int i, const Real& a, int w)
{
  BLAS_axpy(&R(k, 0), &R(i, 0), a, w);
}

template<class E>
inline void rowScale(MatrixDView<E>& R, int i, const Real& q, int w)
{
  for (int c = 0; c < w; c++)
    scaleNumbers(R(i, c), q);
}

template<class E>
inline void rowAdd(MatrixDView<E>& R, int k, int i, const Real& a, int w)
{
  for (int c = 0; c < w; c++)
  {
    if constexpr (isBlockOfBlocks<E>::value)
      R(k, c).plus(a, R(i, c));
    else
      addNumbers(R(i, c), R(k, c), a);
  }
}

template<class E>
inline void scaleAll(MatrixDView<E>& R, const Real& s)
{
  for (int i = 0; i < R.m(); i++)
    for (int c = 0; c < R.n(); c++)
      scaleNumbers(R(i, c), s);
}

template<class L>
inline void rowScale(MatrixDTuple<L>& R, int i, const Real& q, int w)
{
  const int h = R.split();
  rowScale(R.left(), i, q, std::min(h, w));
  if (w > h)
    rowScale(R.right(), i, q, w - h);
}

template<class L>
inline void rowAdd(MatrixDTuple<L>& R, int k, int i, const Real& a, int w)
{
  const int h = R.split();
  rowAdd(R.left(), k, i, a, std::min(h, w));
  if (w > h)
    rowAdd(R.right(), k, i, a, w - h);
}

template<class L>
inline void scaleAll(MatrixDTuple<L>& R, const Real& s)
{
  scaleAll(R.left(), s);
  scaleAll(R.right(), s);
}

} // namespace luD

template<class T, class MatrixType>
void MatrixDLUSolver<T, MatrixType>::Solve(const FactorType& AFac, Real s, MatrixType& res)
{
  VARN_ASSERT(AFac.m() == AFac.n());
  VARN_ASSERT(AFac.n() == res.m());
  const int n = AFac.n();
  const int r = res.n();

  for (int i = 0; i < n; i++)
  {
    const T q = InverseLU::Inverse(AFac(i, i));
    luD::rowScale(res, i, q, r);
    if (i < n - 1)
      for (int k = 0; k <= i; k++)
        luD::rowAdd(res, k, i + 1, -AFac(i + 1, k), r);
  }

  for (int i = n - 2; i >= 0; i--)
    for (int k = n - 1; k > i; k--)
      luD::rowAdd(res, k, i, -AFac(i, k), r);

  if (!(s == 1))
    luD::scaleAll(res, s);
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXD_INVERSELU_IMPL_H
