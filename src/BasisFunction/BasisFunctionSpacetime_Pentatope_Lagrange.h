// The pentatope Lagrange classes of orders 1 to 5. Each builds its nodes in its
// constructor from the lattice multi-indices (i_s, i_t, i_u, i_v, i_w) of sum P: the five
// vertices first, then every other index in decreasing lexicographic order. Function i is
// the product over the barycentric coordinates of (P*lambda - m)/(m + 1), m < its index,
// so it is 1 at node i and 0 at the others; the node order is the degree-of-freedom order
// of pentatope Lagrange elements. Only orders 1 to 4 have a one-instance getter.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_PENTATOPE_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_PENTATOPE_LAGRANGE_H

#include <vector>

#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"

namespace VARN
{

template<int Order>
class BasisFunctionSpacetime<Pentatope, Lagrange, Order> : public BasisFunctionSpacetimeBase<Pentatope>
{
  static_assert(Order >= 1 && Order <= 5, "pentatope Lagrange orders are 1 to 5");

public:
  // Entries of a multi-index: one per barycentric coordinate.
  static const int N_ = 5;
  static const int NBasis = (Order + 1)*(Order + 2)*(Order + 3)*(Order + 4)/24;

  // Orders 1 to 4; the order-5 class has no instance of its own.
  static const BasisFunctionSpacetime* singleton();

  BasisFunctionSpacetime();
  ~BasisFunctionSpacetime() override {}

  int order() const override { return Order; }
  int nBasis() const override { return NBasis; }
  BasisFunctionCategory category() const override { return BasisFunctionCategory_Lagrange; }

  int nBasisNode() const override { return 5; }
  int nBasisEdge() const override { return 10*(Order - 1); }
  int nBasisArea() const override { return 10*(Order - 1)*(Order - 2)/2; }
  int nBasisFace() const override { return 5*(Order - 1)*(Order - 2)*(Order - 3)/6; }
  int nBasisCell() const override { return (Order - 1)*(Order - 2)*(Order - 3)*(Order - 4)/24; }

  void evalBasis(const Real& s, const Real& t, const Real& u, const Real& v,
                 const Int5& faceSign, Real* phi, int nphi) const override;
  void evalBasisDerivative(const Real& s, const Real& t, const Real& u, const Real& v,
                           const Int5& faceSign,
                           Real* phis, Real* phit, Real* phiu, Real* phiv, int nphi) const override;
  void evalBasisHessianDerivative(const Real& s, const Real& t, const Real& u, const Real& v,
                                  const Int5& faceSign,
                                  Real* phiss, Real* phist, Real* phitt,
                                  Real* phisu, Real* phitu, Real* phiuu,
                                  Real* phisv, Real* phitv, Real* phiuv, Real* phivv) const override;

  void coordinates(std::vector<double>& s, std::vector<double>& t,
                   std::vector<double>& u, std::vector<double>& v) const override;

  // One step of the enumeration of the multi-indices of sum Order, in decreasing
  // lexicographic order from (Order, 0, 0, 0, 0) to (0, 0, 0, 0, Order); more false
  // starts it, and the step that reaches the last index clears it.
  void next(bool& more, std::vector<int>& x) const;

  // The function with multi-index alpha (five entries) at x = (s, t, u, v), for plain
  // and derivative numbers.
  template<class T>
  T lagrangeProduct(const int* alpha, const T* x) const;

  // Function i, its four first derivatives and its ten second derivatives (ss, st, tt,
  // su, tu, uu, sv, tv, uv, vv) at x = (s, t, u, v).
  void evalBasisFunction(int i, const std::vector<double>& x, Real& phi) const;
  void evalBasisFunctionGradient(int i, const std::vector<double>& x, Real* gradient) const;
  void evalBasisFunctionHessian(int i, const std::vector<double>& x, Real* hessian) const;

  const int* multiIndex(int i) const { return &multiIndex_[N_*i]; }

private:
  void valueAt(int i, const Real* x, Real& phi) const;
  void gradientAt(int i, const Real* x, Real* gradient) const;
  void hessianAt(int i, const Real* x, Real* hessian) const;

  std::vector<int> multiIndex_;
  std::vector<double> sNode_;
  std::vector<double> tNode_;
  std::vector<double> uNode_;
  std::vector<double> vNode_;
};

template<> const BasisFunctionSpacetime<Pentatope, Lagrange, 1>* BasisFunctionSpacetime<Pentatope, Lagrange, 1>::singleton();
template<> const BasisFunctionSpacetime<Pentatope, Lagrange, 2>* BasisFunctionSpacetime<Pentatope, Lagrange, 2>::singleton();
template<> const BasisFunctionSpacetime<Pentatope, Lagrange, 3>* BasisFunctionSpacetime<Pentatope, Lagrange, 3>::singleton();
template<> const BasisFunctionSpacetime<Pentatope, Lagrange, 4>* BasisFunctionSpacetime<Pentatope, Lagrange, 4>::singleton();

extern template class BasisFunctionSpacetime<Pentatope, Lagrange, 1>;
extern template class BasisFunctionSpacetime<Pentatope, Lagrange, 2>;
extern template class BasisFunctionSpacetime<Pentatope, Lagrange, 3>;
extern template class BasisFunctionSpacetime<Pentatope, Lagrange, 4>;
extern template class BasisFunctionSpacetime<Pentatope, Lagrange, 5>;

// Replace the content of the vectors (or of the points) with the nodes of that order,
// 1 to 4; any other order raises DeveloperException and leaves the arguments as they were.
void getLagrangeNodes_Pentatope(int order, std::vector<double>& s, std::vector<double>& t,
                                std::vector<double>& u, std::vector<double>& v);
void getLagrangeNodes_Pentatope(int order, std::vector<DLA::VectorS<4, Real>>& nodes);

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_PENTATOPE_LAGRANGE_H
