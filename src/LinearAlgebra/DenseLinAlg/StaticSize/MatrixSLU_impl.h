// Bodies of the static-size LU factorisation and solve. Pivots are inverted once through
// the guard and multiplied; with block entries each pivot block is inverted afresh by
// factorising a copy and solving it against the identity.
#ifndef VARN_DLA_MATRIXSLU_IMPL_H
#define VARN_DLA_MATRIXSLU_IMPL_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSLU.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatMul/MatrixS_MatMul_Native.h"

namespace VARN
{
namespace DLA
{
namespace detail
{

// Factorises a square matrix in place and solves with the stored factor, with one branch for real
// entries and one for square blocks. Decompose and Solve must agree on the layout: the diagonal
// holds the pivots themselves, not their inverses, so Solve inverts each one again. In the block
// branch both go through invertPivotBlock, which calls the real branch at block size, and all
// block products go through the kernel's accumulating plus.
template<class T>
inline void setIdentity(T& x)
{
  if constexpr (isStaticBlock<T>::value)
  {
    for (int i = 0; i < T::M; i++)
      for (int j = 0; j < T::N; j++)
        x(i, j) = (i == j) ? 1.0 : 0.0;
  }
  else
    x = 1.0;
}

// P = F^-1 for a K by K block: its copy is factorised and solved against the identity.
template<int K>
inline void invertPivotBlock(const MatrixS<K, K, double>& F, MatrixS<K, K, double>& P)
{
  // Decompose overwrites its argument, while the caller's pivot block has to stay unfactored on
  // the diagonal for a later Solve.
  MatrixS<K, K, double> copy = F;
  MatrixSLU<K, double>::Decompose(copy);
  setIdentity(P);
  MatrixSLUSolver<K, double, MatrixS<K, K, double> >::Solve(copy, 1.0, P);
}

} // namespace detail

template<int M, class T>
MatrixSLU<M, T>::MatrixSLU()
{
  for (int i = 0; i < M; i++)
    for (int j = 0; j < M; j++)
    {
      if (i == j)
        detail::setIdentity((*this)(i, j));
      else
        detail::setZero((*this)(i, j));
    }
}

template<int M, class T>
void MatrixSLU<M, T>::Decompose(MatrixS<M, M, T>& A)
{
  if constexpr (!isStaticBlock<T>::value)
  {
    // For M = 1 the loop does not run and the matrix is its own factor. With rows (2, 4) and (3,
    // 10), r = 0.5 turns the 4 into 2, then t = -3 turns the 10 into 10 - 3*2 = 4; the 3 stays as
    // the entry of L.
    for (int k = 0; k < M - 1; k++)
    {
      const Real r = InverseLU::Inverse(A(k, k));
      for (int j = k + 1; j < M; j++)
        A(k, j) = r*A(k, j);
      for (int i = k + 1; i < M; i++)
      {
        const Real t = -A(i, k);
        for (int j = k + 1; j < M; j++)
          A(i, j) = A(i, j) + t*A(k, j);
      }
    }
  }
  else
  {
    static const int K = T::M;
    typedef MatrixS_MatMul_Native<double, double, double, double> MatMul;
    for (int k = 0; k < M - 1; k++)
    {
      T R;
      detail::invertPivotBlock<K>(A(k, k), R);
      for (int j = k + 1; j < M; j++)
      {
        // The product is built in a separate zeroed block because plus adds to its target and
        // asserts that the target is not an operand, and A(k, j) is the right operand here.
        T P = 0.0;
        MatMul::plus(R, A(k, j), 1.0, P);
        A(k, j) = P;
      }
      for (int i = k + 1; i < M; i++)
      {
        const T Nik = -A(i, k);
        for (int j = k + 1; j < M; j++)
          MatMul::plus(Nik, A(k, j), 1.0, A(i, j));
      }
    }
  }
}

template<int M, class T, class MatrixType>
void MatrixSLUSolver<M, T, MatrixType>::Solve(const MatrixS<M, M, T>& F, Real s, MatrixType& R)
{
  static const int N = MatrixType::N;
  if constexpr (!isStaticBlock<T>::value)
  {
    // Forward substitution: when row i is divided by its pivot, the terms of all earlier rows have
    // already been subtracted from it. With the factor rows (2, 2) and (3, 4) and the right side
    // (2, 7), R becomes 1, then (7 - 3*1)/4 = 1.
    for (int i = 0; i < M; i++)
    {
      const Real r = InverseLU::Inverse(F(i, i));
      for (int c = 0; c < N; c++)
        R(i, c) = R(i, c)*r;
      if (i < M - 1)
        for (int k = 0; k <= i; k++)
          for (int c = 0; c < N; c++)
            R(i + 1, c) = R(i + 1, c) - F(i + 1, k)*R(k, c);
    }
    // Back substitution needs no division, since the diagonal of U is one and is not stored. The
    // example ends with 1 - 2*1 = -1 in the first row.
    for (int i = M - 2; i >= 0; i--)
      for (int k = M - 1; k >= i + 1; k--)
        for (int c = 0; c < N; c++)
          R(i, c) = R(i, c) - F(i, k)*R(k, c);
    if (s != 1.0)
      for (int i = 0; i < M; i++)
        for (int c = 0; c < N; c++)
          R(i, c) = R(i, c)*s;
  }
  else
  {
    static const int K = T::M;
    typedef MatrixS_MatMul_Native<double, double, double, double> MatMul;
    for (int i = 0; i < M; i++)
    {
      T P;
      detail::invertPivotBlock<K>(F(i, i), P);
      for (int j = 0; j < N; j++)
      {
        T tmp = 0.0;
        MatMul::plus(P, R(i, j), 1.0, tmp);
        R(i, j) = tmp;
      }
      // The last row has no successor to update, so i + 1 stays inside the matrix.
      if (i < M - 1)
        for (int k = 0; k <= i; k++)
        {
          const T Nik = -F(i + 1, k);
          for (int j = 0; j < N; j++)
            MatMul::plus(Nik, R(k, j), 1.0, R(i + 1, j));
        }
    }
    for (int i = M - 2; i >= 0; i--)
      for (int k = M - 1; k >= i + 1; k--)
      {
        const T Nik = -F(i, k);
        for (int j = 0; j < N; j++)
          MatMul::plus(Nik, R(k, j), 1.0, R(i, j));
      }
    if (s != 1.0)
      for (int i = 0; i < M; i++)
        for (int j = 0; j < N; j++)
          R(i, j) *= s;
  }
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXSLU_IMPL_H
