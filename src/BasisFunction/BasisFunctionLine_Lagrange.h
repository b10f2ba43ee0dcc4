// The line Lagrange classes of orders 1 to 5 and their reference nodes: node 0 at s = 0,
// node 1 at s = 1, then k/P for k = 1 to P-1. Function i is 1 at node i and 0 at the
// other nodes, so this node order is the degree-of-freedom order of Lagrange lines.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONLINE_LAGRANGE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONLINE_LAGRANGE_H

#include <vector>

#include "BasisFunction/BasisFunctionLine.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"

namespace VARN
{

template<int Order>
class BasisFunctionLine<Lagrange, Order> : public BasisFunctionLineBase
{
public:
  static const BasisFunctionLine* singleton();

  int order() const override { return Order; }
  int nBasis() const override { return Order + 1; }
  BasisFunctionCategory category() const override { return BasisFunctionCategory_Lagrange; }
  int nBasisNode() const override { return 2; }
  int nBasisCell() const override { return Order - 1; }

  void evalBasis(Real s, Real* phi, int nphi) const override;
  void evalBasisDerivative(Real s, Real* phis, int nphi) const override;
  void evalBasisHessianDerivative(Real s, Real* phiss, int nphi) const override;

  // Replaces the content of s with the reference nodes, in function order.
  void coordinates(std::vector<Real>& s) const { s.assign(sNode_, sNode_ + Order + 1); }

private:
  BasisFunctionLine() {}
  ~BasisFunctionLine() override {}

  // Constant tables: readable from any static initialiser.
  static const Real sNode_[Order + 1];
};

// Replace the content of s (or of the points) with the nodes of that order, 1 to 5;
// any other order raises DeveloperException and leaves the argument as it was.
void getLagrangeNodes_Line(int order, std::vector<double>& s);
void getLagrangeNodes_Line(int order, std::vector<DLA::VectorS<1, Real>>& s);

#define VARN_BASISFUNCTIONLINE_LAGRANGE_DECLARE(ORDER)                                     \
  template<> const Real BasisFunctionLine<Lagrange, ORDER>::sNode_[ORDER + 1];             \
  VARN_BASISFUNCTIONLINE_DECLARE(Lagrange, ORDER)

VARN_BASISFUNCTIONLINE_LAGRANGE_DECLARE(1)
VARN_BASISFUNCTIONLINE_LAGRANGE_DECLARE(2)
VARN_BASISFUNCTIONLINE_LAGRANGE_DECLARE(3)
VARN_BASISFUNCTIONLINE_LAGRANGE_DECLARE(4)
VARN_BASISFUNCTIONLINE_LAGRANGE_DECLARE(5)

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONLINE_LAGRANGE_H
