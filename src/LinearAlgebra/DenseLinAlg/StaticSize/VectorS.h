// DLA::VectorS: a column of M numbers or blocks stored in place; it is an M by 1
// DLA::MatrixS and takes part in every matrix expression as one. Also dot and cross products
// and stream output.
#ifndef VARN_DLA_VECTORS_H
#define VARN_DLA_VECTORS_H

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS.h"

namespace VARN
{
namespace DLA
{

template<int M_, class T>
class VectorS : public MatrixS<M_, 1, T>
{
public:
  typedef MatrixS<M_, 1, T> Base;
  static const int M = M_;
  static const int N = 1;
  using Base::operator();

  // Number entries are left unset.
  VectorS() = default;
  VectorS(const VectorS&) = default;
  VectorS(const Base& m) : Base(m) {}
  VectorS(const T& v) : Base(v) {}
  template<class C, class = typename std::enable_if<std::is_arithmetic<C>::value>::type>
  VectorS(const C& c) : Base(c) {}
  VectorS(const std::initializer_list<T>& s) { *this = s; }
  template<class Expr, class = typename std::enable_if<Expr::M == M_ && Expr::N == 1>::type>
  VectorS(const MatrixSType<Expr>& e) { e.cast().value(1.0, *this); }

  VectorS& operator=(const VectorS&) = default;

  VectorS& operator=(const T& v)
  {
    Base::operator=(v);
    return *this;
  }

  template<class C>
  typename std::enable_if<std::is_arithmetic<C>::value && !std::is_same<C, T>::value, VectorS&>::type
  operator=(const C& c)
  {
    Base::operator=(c);
    return *this;
  }

  VectorS& operator=(const std::initializer_list<T>& s)
  {
    VARN_ASSERT_MSG(s.size() == (std::size_t)M, "s.size() = %d, M = %d", (int)s.size(), M);
    int i = 0;
    for (auto v = s.begin(); v != s.end(); ++v, ++i)
      this->data_[i] = *v;
    return *this;
  }

  VectorS& operator=(const std::vector<T>& s)
  {
    VARN_ASSERT_MSG(s.size() == (std::size_t)M, "s.size() = %d, M = %d", (int)s.size(), M);
    for (int i = 0; i < M_; i++)
      this->data_[i] = s[i];
    return *this;
  }

  template<class Expr>
  typename std::enable_if<Expr::M == M_ && Expr::N == 1, VectorS&>::type
  operator=(const MatrixSType<Expr>& e)
  {
    e.cast().value(1.0, *this);
    return *this;
  }

  // A row of n entries times a column of n entries, written into the single entry of
  // the product when that entry is this vector.
  template<int n, class TL, class TR>
  typename std::enable_if<std::is_same<TL, VectorS>::value || std::is_same<TR, VectorS>::value, VectorS&>::type
  operator=(const OpMulS<MatrixS<1, n, TL>, MatrixS<n, 1, TR> >& e)
  {
    e.valueEntry(1.0, *this);
    return *this;
  }

  template<int n, class TL, class TR>
  typename std::enable_if<std::is_same<TL, VectorS>::value || std::is_same<TR, VectorS>::value, VectorS&>::type
  operator+=(const OpMulS<MatrixS<1, n, TL>, MatrixS<n, 1, TR> >& e)
  {
    e.plusEntry(1.0, *this);
    return *this;
  }

  using Base::operator+=;

  T& operator[](int i) { return this->data_[i]; }
  const T& operator[](int i) const { return this->data_[i]; }
  T& operator()(int i) { return this->data_[i]; }
  const T& operator()(int i) const { return this->data_[i]; }
};

// Starts from zero and adds a(k)*b(k) for k = 0, 1, ... in turn.
template<int M, class TA, class TB>
inline typename PromoteNumber<TA, TB>::type dot(const VectorS<M, TA>& a, const VectorS<M, TB>& b)
{
  typename PromoteNumber<TA, TB>::type r = 0;
  for (int k = 0; k < M; k++)
    r += a[k]*b[k];
  return r;
}

// r0 = a1*b2 - a2*b1, r1 = a2*b0 - a0*b2, r2 = a0*b1 - a1*b0.
template<class TA, class TB>
inline VectorS<3, typename PromoteNumber<TA, TB>::type> cross(const VectorS<3, TA>& a, const VectorS<3, TB>& b)
{
  VectorS<3, typename PromoteNumber<TA, TB>::type> r;
  r[0] = a[1]*b[2] - a[2]*b[1];
  r[1] = a[2]*b[0] - a[0]*b[2];
  r[2] = a[0]*b[1] - a[1]*b[0];
  return r;
}

// The entries with ", " between them; no line end.
template<int M, class T>
inline std::ostream& operator<<(std::ostream& out, const VectorS<M, T>& v)
{
  for (int i = 0; i < M; i++)
  {
    if (i > 0) out << ", ";
    out << v[i];
  }
  return out;
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_VECTORS_H
