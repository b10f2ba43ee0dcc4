// The transpose of a static-size matrix as an expression: MatrixSTranspose and Transpose().
#ifndef VARN_DLA_MATRIXS_TRANSPOSE_H
#define VARN_DLA_MATRIXS_TRANSPOSE_H

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Type.h"

namespace VARN
{
namespace DLA
{

// Presents a matrix with rows and columns exchanged, without moving entries until value or plus
// writes them to a destination. Both first compare storage identities and read from a copy when
// source and destination coincide, then hand over to the loop that assigns or adds. The matrix is
// held by reference and must outlive the node.
template<int M_, int N_, class T>
class MatrixSTranspose : public MatrixSType<MatrixSTranspose<M_, N_, T>>
{
public:
  static const int M = N_;
  static const int N = M_;
  typedef T Ttype;

  explicit MatrixSTranspose(const MatrixS<M_, N_, T>& m) : m_(m) {}

  // A target that is the matrix itself receives its transpose: the matrix is copied first.
  template<class Scalar, class Tres>
  void value(const Scalar& s, MatrixS<M, N, Tres>& res) const
  {
    if (m_.ID() == res.ID())
    {
      // Without the copy, rows (1, 2) and (3, 4) would lose the 2: entry (0, 1) becomes 3 first,
      // and entry (1, 0) would then read that 3 back.
      const MatrixS<M_, N_, T> copy(m_);
      assign(copy, s, res);
    }
    else
      assign(m_, s, res);
  }

  template<class Scalar, class Tres>
  void plus(const Scalar& s, MatrixS<M, N, Tres>& res) const
  {
    if (m_.ID() == res.ID())
    {
      // Accumulating needs the copy too: the same matrix plus its transpose has 5 in both
      // off-diagonal places, but reading the updated 5 would give 3 + 5 = 8 in the second.
      const MatrixS<M_, N_, T> copy(m_);
      add(copy, s, res);
    }
    else
      add(m_, s, res);
  }

  const MatrixS<M_, N_, T>& matrix() const { return m_; }

private:
  template<class Scalar, class Tres>
  static void assign(const MatrixS<M_, N_, T>& m, const Scalar& s, MatrixS<M, N, Tres>& res)
  {
    for (int i = 0; i < M; i++)
      for (int j = 0; j < N; j++)
        detail::assignScaled(res(i, j), m(j, i), s);
  }

  template<class Scalar, class Tres>
  static void add(const MatrixS<M_, N_, T>& m, const Scalar& s, MatrixS<M, N, Tres>& res)
  {
    for (int i = 0; i < M; i++)
      for (int j = 0; j < N; j++)
        detail::addScaled(res(i, j), m(j, i), s);
  }

  const MatrixS<M_, N_, T>& m_;
};

template<int M_, int N_, class T>
inline MatrixSTranspose<M_, N_, T> Transpose(const MatrixS<M_, N_, T>& m)
{
  return MatrixSTranspose<M_, N_, T>(m);
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXS_TRANSPOSE_H
