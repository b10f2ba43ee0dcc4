// DLA::VectorD: the owning dynamic column, m entries presented as an m by 1 view. A column
// of sparse block vectors is built from the block sizes, one block per size.
#ifndef VARN_DLA_VECTORD_H
#define VARN_DLA_VECTORD_H

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD.h"

namespace VARN
{
namespace DLA
{

template<class T>
class VectorD : public MatrixDView<T>
{
public:
  // Empty: no storage until the first assignment of a product sizes it.
  VectorD() { this->n_ = 1; this->stride_ = 1; }

  explicit VectorD(int m)
  {
    T* v = new T[m];
    bind(v, m);
  }

  template<class S, class U = T,
           class = typename std::enable_if<isSparseVectorEntry<U>::value && std::is_same<S, SLA::SparseVectorSize>::value>::type>
  explicit VectorD(const MatrixDView<S>& sizes)
  {
    const int M = sizes.m();
    T* v = new T[M];
    bind(v, M);
    for (int i = 0; i < M; i++)
      this->data_[i].resize(sizes(i, 0).m());
  }

  VectorD(const VectorD&) = delete;
  // Takes over v's storage, leaving v empty (so size queries can return a column).
  VectorD(VectorD&& v) noexcept : MatrixDView<T>(v)
  {
    v.data_ = nullptr;
    v.m_ = 0;
  }
  ~VectorD() { delete [] this->data_; }

  VectorD& operator=(const VectorD& Tree)
  {
    MatrixDView<T>::operator=(Tree);
    return *this;
  }
  using MatrixDView<T>::operator=;

  template<class TL, class TR>
  VectorD& operator=(const MatrixDType<OpMulD<MatrixDView<TL>, MatrixDView<TR>>, true>& Tree)
  {
    if (this->data_ == nullptr)
      bind(new T[Tree.cast().m()], Tree.cast().m());
    MatrixDView<T>::operator=(Tree);
    return *this;
  }

  T& operator[](int i) { return this->data_[i]; }
  const T& operator[](int i) const { return this->data_[i]; }
  T& operator()(int i) { return this->data_[i]; }
  const T& operator()(int i) const { return this->data_[i]; }
  using MatrixDView<T>::operator();

private:
  void bind(T* v, int m)
  {
    this->data_ = v;
    this->m_ = m;
    this->n_ = 1;
    this->stride_ = 1;
  }
};

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_VECTORD_H
