// DLA::MatrixDTranspose: the transposed counterpart of a view of blocks. It holds a
// reference to the view (which must outlive it) and answers element (i, j) with the
// transposed object of the view's block (j, i), so that one assembly routine written for
// a view also fills the transposed (adjoint) system. A block type takes part by
// specialising DLA::TransposeOf with the non-owning transposed type it builds from a
// reference to one block (the sparse matrices and patterns do).
#ifndef VARN_DLA_MATRIXDTRANSPOSE_H
#define VARN_DLA_MATRIXDTRANSPOSE_H

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixDView.h"

namespace VARN
{
namespace DLA
{

// The transposed type of a block type T: `type`, constructible from a T&.
template<class T> struct TransposeOf;

template<class T>
class MatrixDTranspose
{
public:
  typedef typename TransposeOf<T>::type Ttype;

  explicit MatrixDTranspose(MatrixDView<T>& view) : m_(view.n()), n_(view.m()), kind_(1), view_(view) {}

  int m() const { return m_; }
  int n() const { return n_; }

  // The transposed block (i, j): a view of the underlying block (j, i).
  Ttype operator()(int i, int j) const { return Ttype(view_(j, i)); }

private:
  int m_;
  int n_;
  int kind_;
  MatrixDView<T>& view_;
};

} // namespace DLA
} // namespace VARN

#endif
