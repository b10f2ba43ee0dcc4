// DLA::MatrixS: an M by N matrix of numbers or blocks stored in place, row-major, with
// lazy arithmetic. Its expressions (sums, scalings, products, transposes) are brought in
// at the end of this header.
#ifndef VARN_DLA_MATRIXS_H
#define VARN_DLA_MATRIXS_H

#include <initializer_list>
#include <type_traits>

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Type.h"

namespace VARN
{
namespace DLA
{

template<class ExprL, class ExprR> class OpMulS;

template<int M_, int N_, class T>
class MatrixS : public MatrixSType<MatrixS<M_, N_, T>>
{
public:
  static_assert(M_ > 0 && N_ > 0, "a static matrix has at least one row and one column");
  static const int M = M_;
  static const int N = N_;
  static const int SIZE = M_ * N_;
  typedef T Ttype;

  // Number entries are left unset.
  MatrixS() = default;
  MatrixS(const MatrixS&) = default;
  MatrixS(const T& v) { *this = v; }
  template<class C, class = typename std::enable_if<std::is_arithmetic<C>::value>::type>
  MatrixS(const C& c)
  {
    for (int e = 0; e < SIZE; e++)
      data_[e] = c;
  }
  MatrixS(const std::initializer_list<const std::initializer_list<T> >& s) { *this = s; }
  template<class Expr, class = typename std::enable_if<Expr::M == M_ && Expr::N == N_>::type>
  MatrixS(const MatrixSType<Expr>& e) { e.cast().value(1.0, *this); }

  MatrixS& operator=(const MatrixS&) = default;

  MatrixS& operator=(const T& v)
  {
    for (int e = 0; e < SIZE; e++)
      data_[e] = v;
    return *this;
  }

  template<class C>
  typename std::enable_if<std::is_arithmetic<C>::value && !std::is_same<C, T>::value, MatrixS&>::type
  operator=(const C& c)
  {
    for (int e = 0; e < SIZE; e++)
      data_[e] = c;
    return *this;
  }

  MatrixS& operator=(const std::initializer_list<const std::initializer_list<T> >& s)
  {
    VARN_ASSERT(s.size() == M);
    int i = 0;
    for (auto row = s.begin(); row != s.end(); ++row, ++i)
    {
      VARN_ASSERT(N == row->size());
      int j = 0;
      for (auto v = row->begin(); v != row->end(); ++v, ++j)
        data_[i*N_ + j] = *v;
    }
    return *this;
  }

  template<class Expr>
  typename std::enable_if<Expr::M == M_ && Expr::N == N_, MatrixS&>::type
  operator=(const MatrixSType<Expr>& e)
  {
    e.cast().value(1.0, *this);
    return *this;
  }

  template<class Expr>
  typename std::enable_if<Expr::M == M_ && Expr::N == N_, MatrixS&>::type
  operator+=(const MatrixSType<Expr>& e)
  {
    e.cast().plus(1.0, *this);
    return *this;
  }

  template<class Expr>
  typename std::enable_if<Expr::M == M_ && Expr::N == N_, MatrixS&>::type
  operator-=(const MatrixSType<Expr>& e)
  {
    e.cast().plus(-1.0, *this);
    return *this;
  }

  template<class S>
  typename std::enable_if<isScaleNumber<S>::value, MatrixS&>::type
  operator*=(const S& s)
  {
    for (int e = 0; e < SIZE; e++)
      detail::assignScaled(data_[e], data_[e], s);
    return *this;
  }

  // A row of n entries times a column of n entries, written into the single entry of
  // the product when that entry is this block.
  template<int n, class TL, class TR>
  typename std::enable_if<std::is_same<TL, MatrixS>::value || std::is_same<TR, MatrixS>::value, MatrixS&>::type
  operator=(const OpMulS<MatrixS<1, n, TL>, MatrixS<n, 1, TR> >& e)
  {
    e.valueEntry(1.0, *this);
    return *this;
  }

  template<int n, class TL, class TR>
  typename std::enable_if<std::is_same<TL, MatrixS>::value || std::is_same<TR, MatrixS>::value, MatrixS&>::type
  operator+=(const OpMulS<MatrixS<1, n, TL>, MatrixS<n, 1, TR> >& e)
  {
    e.plusEntry(1.0, *this);
    return *this;
  }

  T& operator()(int i, int j) { return data_[i*N_ + j]; }
  const T& operator()(int i, int j) const { return data_[i*N_ + j]; }

  T* data() { return data_; }
  const T* data() const { return data_; }

  // Identity of the storage: two operands alias exactly when their identities are equal.
  const void* ID() const { return static_cast<const void*>(data_); }

  // Leaf evaluation: res = this*s.
  template<class Scalar, class Tres>
  void value(const Scalar& s, MatrixS<M_, N_, Tres>& res) const
  {
    for (int e = 0; e < SIZE; e++)
      detail::assignScaled(res.data()[e], data_[e], s);
  }

  // Leaf accumulation: res = s*this + res, entry by entry in storage order.
  template<class Scalar, class Tres>
  void plus(const Scalar& s, MatrixS<M_, N_, Tres>& res) const
  {
    VARN_ASSERT(ID() != res.ID());
    for (int e = 0; e < SIZE; e++)
      detail::addScaled(res.data()[e], data_[e], s);
  }

protected:
  T data_[M_*N_];
};

} // namespace DLA
} // namespace VARN

#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Add.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Mul.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Transpose.h"

#endif // VARN_DLA_MATRIXS_H
