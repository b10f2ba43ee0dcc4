// The node basis: the single constant function of the zero-dimensional topology, its
// factory and its one static instance.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONNODE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONNODE_H

#include <iostream>

#include "BasisFunction/BasisFunctionBase.h"

namespace VARN
{

class BasisFunctionNodeBase : public BasisFunctionBase
{
public:
  // Legendre and RBS accept order 0; Lagrange, Bernstein and Hierarchical accept order 1.
  static const BasisFunctionNodeBase* getBasisFunction(int order, const BasisFunctionCategory& category);
  static const BasisFunctionNodeBase* singleton() { return LegendreP0; }

  // The one node basis, fixed at load.
  static const BasisFunctionNodeBase* const LegendreP0;

  ~BasisFunctionNodeBase() override {}

  int order() const override { return 0; }
  int nBasis() const override { return 1; }
  BasisFunctionCategory category() const override { return BasisFunctionCategory_Legendre; }

  void evalBasis(Real* phi, int nphi) const;

  void dump(int indent, std::ostream& out = std::cout) const;

private:
  BasisFunctionNodeBase() {}

  static const BasisFunctionNodeBase instance_;
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONNODE_H
