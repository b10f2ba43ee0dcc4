// DLA::MatrixDView: the non-owning view of a dense m by n array of entries stored row by
// row with a row stride, over storage that its owner allocates and frees. Its assignments
// from product and inverse expressions are defined in MatrixD.h.
#ifndef VARN_DLA_MATRIXDVIEW_H
#define VARN_DLA_MATRIXDVIEW_H

#include <cstddef>
#include <limits>

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD_Type.h"

namespace VARN
{
namespace DLA
{

// The number of entries of an m by n array, for the owners' allocations. The product is
// formed in a wide type, so it never wraps; a count that an int cannot hold (the type of
// every size and index of the dense algebra) is refused. A negative count is returned as
// it is, for the array allocation to refuse.
inline std::ptrdiff_t entryCount(int m, int n)
{
  const long long entries = static_cast<long long>(m) * n;
  VARN_ASSERT_MSG(entries <= std::numeric_limits<int>::max(),
                  "A %d by %d dense matrix has more entries than an int can count", m, n);
  return static_cast<std::ptrdiff_t>(entries);
}

template<class T>
class MatrixDView : public MatrixDType<MatrixDView<T>, !std::is_arithmetic<T>::value>
{
public:
  typedef T Ttype;

  MatrixDView(T* v, int m, int n) : m_(m), n_(n), reserved_(0), data_(v), stride_(n)
  {
    VARN_ASSERT(m_ >= 0);
    VARN_ASSERT(n_ >= 0);
  }

  // A view over part of a larger array: rows lie stride entries apart.
  MatrixDView(T* v, int m, int n, int stride) : m_(m), n_(n), reserved_(0), data_(v), stride_(stride)
  {
    VARN_ASSERT(m_ >= 0);
  }

  MatrixDView(const MatrixDView&) = default;

  int m() const { return m_; }
  int n() const { return n_; }
  int stride() const { return stride_; }
  const T* ID() const { return data_; }

  // The offset is formed in a wide type, so a view over a larger array never wraps.
  T& operator()(int i, int j) { return data_[static_cast<std::ptrdiff_t>(i)*stride_ + j]; }
  const T& operator()(int i, int j) const { return data_[static_cast<std::ptrdiff_t>(i)*stride_ + j]; }

  // Entry-by-entry copy, row by row through both strides.
  MatrixDView& operator=(const MatrixDView& Tree)
  {
    if constexpr (isSparseVectorEntry<T>::value)
    {
      VARN_ASSERT(m_ == Tree.m());
      VARN_ASSERT(n_ == Tree.n());
    }
    else
    {
      VARN_ASSERT_MSG(m_ == Tree.m() && n_ == Tree.n(),
                      "m_ = %d, n_ = %d, Tree.m() = %d, Tree.n() = %d", m_, n_, Tree.m(), Tree.n());
    }
    for (int i = 0; i < m_; i++)
    {
      T* row = data_ + static_cast<std::ptrdiff_t>(i)*stride_;
      const T* src = Tree.data_ + static_cast<std::ptrdiff_t>(i)*Tree.stride_;
      for (int j = 0; j < n_; j++)
        row[j] = src[j];
    }
    return *this;
  }

  // Entry-by-entry subtraction.
  MatrixDView& operator-=(const MatrixDView& Tree)
  {
    VARN_ASSERT(m_ == Tree.m());
    VARN_ASSERT(n_ == Tree.n());
    for (int i = 0; i < m_; i++)
      for (int j = 0; j < n_; j++)
        (*this)(i, j) -= Tree(i, j);
    return *this;
  }

  // Every stored value of every block vector becomes x.
  template<class X, class U = T>
  typename std::enable_if<isSparseVectorEntry<U>::value && std::is_arithmetic<X>::value, MatrixDView&>::type
  operator=(const X& x)
  {
    if (m_ == 0 || n_ == 0)
      return *this;
    for (int i = 0; i < m_; i++)
      for (int j = 0; j < n_; j++)
      {
        T& e = (*this)(i, j);
        for (int k = 0; k < e.m(); k++)
          e[k] = x;
      }
    return *this;
  }

  template<class TL, class TR>
  MatrixDView& operator=(const MatrixDType<OpMulD<MatrixDView<TL>, MatrixDView<TR>>, true>& Tree);

  MatrixDView& operator=(const MatrixDType<MatrixInverse<MatrixDLUSolver, MatrixDView<double>>, true>& Tree);

protected:
  // Storage is bound by the owners.
  MatrixDView() : m_(0), n_(0), reserved_(0), data_(nullptr), stride_(0) {}

  int m_;
  int n_;
  int reserved_;
  T* data_;
  int stride_;
};

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXDVIEW_H
