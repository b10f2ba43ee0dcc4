// DLA::MatrixSymS: a symmetric M by M matrix of numbers stored as its lower triangle,
// row by row; entries above the diagonal are read from their mirror.
#ifndef VARN_DLA_MATRIXSYMS_H
#define VARN_DLA_MATRIXSYMS_H

#include <cstddef>
#include <initializer_list>
#include <ostream>

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixS_Type.h"

namespace VARN
{
namespace DLA
{

template<int M_, class T>
class MatrixSymS
{
public:
  static_assert(M_ > 0, "a symmetric matrix has at least one row");
  static const int M = M_;
  static const int N = M_;
  static const int SIZE = M_*(M_ + 1)/2;
  typedef T Ttype;

  // Number entries are left unset.
  MatrixSymS() = default;
  MatrixSymS(const MatrixSymS&) = default;
  MatrixSymS(const T& v) { *this = v; }
  MatrixSymS(const std::initializer_list<const std::initializer_list<T> >& s) { *this = s; }

  MatrixSymS& operator=(const MatrixSymS&) = default;

  MatrixSymS& operator=(const T& v)
  {
    for (int e = 0; e < SIZE; e++)
      data_[e] = v;
    return *this;
  }

  // The lower triangle row by row: row i holds the entries (i,0) to (i,i).
  MatrixSymS& operator=(const std::initializer_list<const std::initializer_list<T> >& s)
  {
    VARN_ASSERT(s.size() == M);
    int i = 0;
    for (auto row = s.begin(); row != s.end(); ++row, ++i)
    {
      VARN_ASSERT(row->size() == (std::size_t)(i + 1));
      int j = 0;
      for (auto v = row->begin(); v != row->end(); ++v, ++j)
        data_[i*(i + 1)/2 + j] = *v;
    }
    return *this;
  }

  T& operator()(int i, int j) { return i >= j ? data_[i*(i + 1)/2 + j] : data_[j*(j + 1)/2 + i]; }
  const T& operator()(int i, int j) const { return i >= j ? data_[i*(i + 1)/2 + j] : data_[j*(j + 1)/2 + i]; }

  T* data() { return data_; }
  const T* data() const { return data_; }

  // Arithmetic acts on the stored entries one by one.
  MatrixSymS& operator+=(const MatrixSymS& m)
  {
    for (int e = 0; e < SIZE; e++)
      data_[e] += m.data_[e];
    return *this;
  }

  MatrixSymS& operator-=(const MatrixSymS& m)
  {
    for (int e = 0; e < SIZE; e++)
      data_[e] -= m.data_[e];
    return *this;
  }

  template<class S>
  typename std::enable_if<isScaleNumber<S>::value, MatrixSymS&>::type
  operator*=(const S& s)
  {
    for (int e = 0; e < SIZE; e++)
      data_[e] *= s;
    return *this;
  }

private:
  T data_[SIZE];
};

template<int M, class T>
inline MatrixSymS<M, T> operator+(const MatrixSymS<M, T>& a, const MatrixSymS<M, T>& b)
{
  MatrixSymS<M, T> r(a);
  r += b;
  return r;
}

template<int M, class T>
inline MatrixSymS<M, T> operator-(const MatrixSymS<M, T>& a, const MatrixSymS<M, T>& b)
{
  MatrixSymS<M, T> r(a);
  r -= b;
  return r;
}

template<int M, class T, class S>
inline typename std::enable_if<isScaleNumber<S>::value, MatrixSymS<M, T> >::type
operator*(const S& s, const MatrixSymS<M, T>& m)
{
  MatrixSymS<M, T> r;
  for (int e = 0; e < MatrixSymS<M, T>::SIZE; e++)
    r.data()[e] = s*m.data()[e];
  return r;
}

template<int M, class T, class S>
inline typename std::enable_if<isScaleNumber<S>::value, MatrixSymS<M, T> >::type
operator*(const MatrixSymS<M, T>& m, const S& s)
{
  MatrixSymS<M, T> r;
  for (int e = 0; e < MatrixSymS<M, T>::SIZE; e++)
    r.data()[e] = m.data()[e]*s;
  return r;
}

// The full matrix, one row a line, every entry followed by ", "; each line end flushes.
template<int M, class T>
inline std::ostream& operator<<(std::ostream& out, const MatrixSymS<M, T>& m)
{
  for (int i = 0; i < M; i++)
  {
    for (int j = 0; j < M; j++)
      out << m(i, j) << ", ";
    out << std::endl;
  }
  return out;
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXSYMS_H
