// SLA::SparseVector: one block of a block vector, a length and an owned array of that
// many values; SLA::SparseVectorSize: the length of one such block.
#ifndef VARN_SLA_SPARSEVECTOR_H
#define VARN_SLA_SPARSEVECTOR_H

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD_Type.h"

namespace VARN
{
namespace SLA
{

class SparseVectorSize
{
public:
  SparseVectorSize() : m_(0) {}
  SparseVectorSize(int m) : m_(m) {}
  SparseVectorSize& operator=(int m) { m_ = m; return *this; }

  int m() const { return m_; }

private:
  int m_;
};

template<class T>
class SparseVector
{
public:
  typedef T Ttype;

  SparseVector() : m_(0), v_(nullptr) {}
  explicit SparseVector(int m) : m_(0), v_(nullptr) { resize(m); }
  SparseVector(const SparseVector& v) : m_(0), v_(nullptr)
  {
    resize(v.m_);
    for (int i = 0; i < m_; i++)
      v_[i] = v.v_[i];
  }
  ~SparseVector() { delete [] v_; }

  // Drops the values and takes a fresh, unset array of m values.
  void resize(int m)
  {
    delete [] v_;
    v_ = nullptr;
    m_ = m;
    if (m > 0)
      v_ = new T[m];
  }

  SparseVector& operator=(const SparseVector& Tree)
  {
    VARN_ASSERT(m_ == Tree.m());
    for (int i = 0; i < m_; i++)
      v_[i] = Tree.v_[i];
    return *this;
  }

  SparseVector& operator-=(const SparseVector& Tree)
  {
    VARN_ASSERT(m_ == Tree.m());
    for (int i = 0; i < m_; i++)
      v_[i] -= Tree.v_[i];
    return *this;
  }

  SparseVector& operator=(const T& x)
  {
    for (int i = 0; i < m_; i++)
      v_[i] = x;
    return *this;
  }

  int m() const { return m_; }
  T& operator[](int i) { return v_[i]; }
  const T& operator[](int i) const { return v_[i]; }
  T* data() { return v_; }
  const T* data() const { return v_; }

private:
  int m_;
  T* v_;
};

} // namespace SLA

namespace DLA
{
template<class T> struct isSparseVectorEntry<SLA::SparseVector<T>> : std::true_type {};
}

} // namespace VARN

#endif // VARN_SLA_SPARSEVECTOR_H
