// Dynamic-size LU without pivoting: DLA::MatrixDLU (the factor, an owning matrix holding
// L with the pivots on its diagonal and the strict upper triangle of U), the solver
// DLA::MatrixDLUSolver, the row-wise concatenation of right-hand sides DLA::MatrixDTuple,
// and the lazy inverse expression DLA::MatrixInverse. The bodies are in
// MatrixD_Decompose_LU_impl.h and MatrixD_InverseLU_impl.h; the instances are compiled in
// MatrixD_InverseLU_Instantiate.cpp.
#ifndef VARN_DLA_MATRIXD_INVERSELU_H
#define VARN_DLA_MATRIXD_INVERSELU_H

#include "LinearAlgebra/DenseLinAlg/DynamicSize/MatrixD.h"

namespace VARN
{
namespace DLA
{

template<class T>
class MatrixDLU : public MatrixD<T>
{
public:
  MatrixDLU(int m, int n) : MatrixD<T>(m, n) {}
  using MatrixD<T>::operator=;

  // Replaces a square matrix by its factor, in place.
  static void Decompose(MatrixDView<T>& Matrix);
};

// Columns 0 to h-1 lie in the left part, column h + c is column c of the right part.
template<class L>
class MatrixDTuple
{
public:
  typedef typename L::Ttype Ttype;
  typedef MatrixDView<Ttype> RightType;

  MatrixDTuple(L& left, RightType& right, int h, int m, int n) : left_(left), right_(right), h_(h), m_(m), n_(n) {}

  int m() const { return m_; }
  int n() const { return n_; }
  int split() const { return h_; }
  L& left() const { return left_; }
  RightType& right() const { return right_; }

private:
  L& left_;
  RightType& right_;
  int h_;
  int m_;
  int n_;
};

template<class T, class MatrixType>
class MatrixDLUSolver
{
public:
  typedef MatrixDLU<T> FactorType;

  // res = s*A^-1*res, with AFac the factor of A.
  static void Solve(const FactorType& AFac, Real s, MatrixType& res);
};

template<>
class MatrixInverse<MatrixDLUSolver, MatrixDView<double>>
  : public MatrixDType<MatrixInverse<MatrixDLUSolver, MatrixDView<double>>, true>
{
public:
  explicit MatrixInverse(const MatrixDView<double>& A) : A(A) {}

  int m() const { return A.m(); }
  int n() const { return A.n(); }

  const MatrixDView<double>& A;
};

// An empty matrix takes the operand's size first.
template<class T>
MatrixD<T>& MatrixD<T>::operator=(const MatrixDType<MatrixInverse<MatrixDLUSolver, MatrixDView<double>>, true>& e)
{
  const MatrixInverse<MatrixDLUSolver, MatrixDView<double>>& Tree = e.cast();
  if (this->data_ == nullptr)
    bind(new T[entryCount(Tree.m(), Tree.n())], Tree.m(), Tree.n());
  MatrixDView<T>::operator=(e);
  return *this;
}

// The inverse of a square view of numbers: the operand is copied into a factor first, so
// a target that is the operand itself receives its own inverse.
template<class T>
MatrixDView<T>& MatrixDView<T>::operator=(const MatrixDType<MatrixInverse<MatrixDLUSolver, MatrixDView<double>>, true>& e)
{
  static_assert(std::is_same<T, double>::value, "only views of numbers are inverted");
  const MatrixInverse<MatrixDLUSolver, MatrixDView<double>>& Tree = e.cast();
  VARN_ASSERT(m_ == Tree.m());
  VARN_ASSERT(n_ == Tree.n());

  MatrixDLU<double> AFac(Tree.m(), Tree.n());
  AFac = Tree.A;
  MatrixDLU<double>::Decompose(AFac);

  for (int i = 0; i < m_; i++)
    for (int j = 0; j < n_; j++)
      (*this)(i, j) = 0;
  for (int i = 0; i < m_ && i < n_; i++)
    (*this)(i, i) = 1;

  MatrixDLUSolver<double, MatrixDView<double>>::Solve(AFac, 1.0, *this);
  return *this;
}

} // namespace DLA
} // namespace VARN

#endif // VARN_DLA_MATRIXD_INVERSELU_H
