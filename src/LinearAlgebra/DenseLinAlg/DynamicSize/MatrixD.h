// DLA::MatrixD: the owning dynamic matrix, one contiguous row-major array of m*n entries
// presented as a DLA::MatrixDView; and the views' assignment from product expressions.
// Number and static-block entries are left unset at construction. A size whose entry
// count an int cannot hold raises AssertionException before anything is allocated.
#ifndef VARN_DLA_MATRIXD_H
#define VARN_DLA_MATRIXD_H

#include <initializer_list>

#include "tools/VARNException.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixDView.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD_Mul.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul.h"
#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatMul/MatMul_Native.h"

namespace VARN
{
namespace DLA
{

template<class T>
class MatrixD : public MatrixDView<T>
{
public:
  // Empty: no storage until the first assignment of an expression sizes it.
  MatrixD() {}

  // Refuses a size whose entry count an int cannot hold (see entryCount).
  MatrixD(int m, int n)
  {
    T* v = new T[entryCount(m, n)];
    bind(v, m, n);
  }

  // Rows of entries, each entry given by the list its type is assigned from.
  MatrixD(const std::initializer_list<std::initializer_list<std::initializer_list<int>>>& s)
  {
    const int m = (int)s.size();
    const int n = m > 0 ? (int)s.begin()->size() : 0;
    T* v = new T[entryCount(m, n)];
    bind(v, m, n);
    try
    {
      int r = 0;
      for (auto i = s.begin(); i != s.end(); ++i, ++r)
      {
        VARN_ASSERT((int)(*i).size() == n_);
        int j = 0;
        for (auto e = (*i).begin(); e != (*i).end(); ++e, ++j)
          this->data_[r*n_ + j] = *e;
      }
    }
    catch (...)
    {
      delete [] this->data_;
      throw;
    }
  }

  MatrixD(const MatrixD&) = delete;
  ~MatrixD() { delete [] this->data_; }

  // Entry-by-entry copy between matrices of one size.
  MatrixD& operator=(const MatrixD& Tree)
  {
    MatrixDView<T>::operator=(Tree);
    return *this;
  }
  using MatrixDView<T>::operator=;

  template<class TL, class TR>
  MatrixD& operator=(const MatrixDType<OpMulD<MatrixDView<TL>, MatrixDView<TR>>, true>& Tree)
  {
    if (this->data_ == nullptr)
      bind(new T[entryCount(Tree.cast().m(), Tree.cast().n())], Tree.cast().m(), Tree.cast().n());
    MatrixDView<T>::operator=(Tree);
    return *this;
  }

  // Defined in MatrixD_InverseLU.h.
  MatrixD& operator=(const MatrixDType<MatrixInverse<MatrixDLUSolver, MatrixDView<double>>, true>& Tree);

protected:
  using MatrixDView<T>::n_;

  // Takes v as this matrix's storage; frees it when the sizes are refused.
  void bind(T* v, int m, int n)
  {
    this->data_ = v;
    this->m_ = m;
    this->n_ = n;
    this->stride_ = n;
    if (m < 0 || n < 0)
    {
      delete [] v;
      this->data_ = nullptr;
      VARN_ASSERT(m_ >= 0);
      VARN_ASSERT(n_ >= 0);
    }
  }

  using MatrixDView<T>::m_;
};

template<class T>
template<class TL, class TR>
MatrixDView<T>& MatrixDView<T>::operator=(const MatrixDType<OpMulD<MatrixDView<TL>, MatrixDView<TR>>, true>& e)
{
  const OpMulD<MatrixDView<TL>, MatrixDView<TR>>& Tree = e.cast();
  VARN_ASSERT(m_ == Tree.m());
  VARN_ASSERT(n_ == Tree.n());
  if constexpr (std::is_same<T, double>::value && std::is_same<TL, double>::value && std::is_same<TR, double>::value)
    MatMul<double>::value(Tree.ML, Tree.MR, 1.0, *this);
  else
    MatMul_Native<TL, TR, T>::value(Tree.ML, Tree.MR, 1.0, *this);
  return *this;
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXD_H
