// Bases of the reference line segment, s in [0, 1] with node 0 at s = 0 and node 1 at
// s = 1: the line base class with its factory and static basis pointers, and the class
// template BasisFunctionLine<Category, Order> of the hierarchical, Legendre, Bernstein and
// RBS families. The Lagrange classes are declared in BasisFunctionLine_Lagrange.h.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONLINE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONLINE_H

#include <iostream>
#include <type_traits>

#include "BasisFunction/BasisFunctionBase.h"

namespace VARN
{

class BasisFunctionLineBase : public BasisFunctionBase
{
public:
  ~BasisFunctionLineBase() override {}

  virtual int nBasisNode() const = 0;
  virtual int nBasisCell() const = 0;

  virtual void evalBasis(Real s, Real* phi, int nphi) const = 0;
  virtual void evalBasisDerivative(Real s, Real* phis, int nphi) const = 0;
  virtual void evalBasisHessianDerivative(Real s, Real* phiss, int nphi) const = 0;

  void dump(int indent, std::ostream& out = std::cout) const;

  // Hierarchical 1 to 7, Legendre 0 to 7, Lagrange 1 to 5, Bernstein 0 to 4, RBS 1.
  static const BasisFunctionLineBase* getBasisFunction(int order, const BasisFunctionCategory& category);

  static const BasisFunctionLineBase* const HierarchicalP1;
  static const BasisFunctionLineBase* const HierarchicalP2;
  static const BasisFunctionLineBase* const HierarchicalP3;
  static const BasisFunctionLineBase* const HierarchicalP4;
  static const BasisFunctionLineBase* const HierarchicalP5;
  static const BasisFunctionLineBase* const HierarchicalP6;
  static const BasisFunctionLineBase* const HierarchicalP7;

  static const BasisFunctionLineBase* const LegendreP0;
  static const BasisFunctionLineBase* const LegendreP1;
  static const BasisFunctionLineBase* const LegendreP2;
  static const BasisFunctionLineBase* const LegendreP3;
  static const BasisFunctionLineBase* const LegendreP4;
  static const BasisFunctionLineBase* const LegendreP5;
  static const BasisFunctionLineBase* const LegendreP6;
  static const BasisFunctionLineBase* const LegendreP7;

  static const BasisFunctionLineBase* const LagrangeP1;
  static const BasisFunctionLineBase* const LagrangeP2;
  static const BasisFunctionLineBase* const LagrangeP3;
  static const BasisFunctionLineBase* const LagrangeP4;
  static const BasisFunctionLineBase* const LagrangeP5;

  static const BasisFunctionLineBase* const BernsteinP0;
  static const BasisFunctionLineBase* const BernsteinP1;
  static const BasisFunctionLineBase* const BernsteinP2;
  static const BasisFunctionLineBase* const BernsteinP3;
  static const BasisFunctionLineBase* const BernsteinP4;

  static const BasisFunctionLineBase* const RBSP1;
};

// One class per family and order; its single instance is reached through singleton().
template<class Category, int Order>
class BasisFunctionLine : public BasisFunctionLineBase
{
public:
  static const BasisFunctionLine* singleton();

  int order() const override { return Order; }
  int nBasis() const override { return Order + 1; }
  BasisFunctionCategory category() const override { return BasisFunctionCategoryOf<Category>::value; }

  // Legendre and the order-0 classes attach every function to the interior.
  int nBasisNode() const override
  { return (Order == 0 || std::is_same<Category, Legendre>::value) ? 0 : 2; }
  int nBasisCell() const override { return Order + 1 - nBasisNode(); }

  void evalBasis(Real s, Real* phi, int nphi) const override;
  void evalBasisDerivative(Real s, Real* phis, int nphi) const override;
  void evalBasisHessianDerivative(Real s, Real* phiss, int nphi) const override;

private:
  BasisFunctionLine() {}
  ~BasisFunctionLine() override {}
};

// Defined in BasisFunctionLine_Lagrange.h.
template<int Order> class BasisFunctionLine<Lagrange, Order>;

// The evaluations of every class are written out per order in the family's unit, where
// the class is also instantiated.
#define VARN_BASISFUNCTIONLINE_DECLARE(CATEGORY, ORDER)                                    \
  template<> void BasisFunctionLine<CATEGORY, ORDER>::evalBasis(Real, Real*, int) const;   \
  template<> void BasisFunctionLine<CATEGORY, ORDER>::evalBasisDerivative(Real, Real*, int) const; \
  template<> void BasisFunctionLine<CATEGORY, ORDER>::evalBasisHessianDerivative(Real, Real*, int) const; \
  extern template class BasisFunctionLine<CATEGORY, ORDER>;

VARN_BASISFUNCTIONLINE_DECLARE(Hierarchical, 1)
VARN_BASISFUNCTIONLINE_DECLARE(Hierarchical, 2)
VARN_BASISFUNCTIONLINE_DECLARE(Hierarchical, 3)
VARN_BASISFUNCTIONLINE_DECLARE(Hierarchical, 4)
VARN_BASISFUNCTIONLINE_DECLARE(Hierarchical, 5)
VARN_BASISFUNCTIONLINE_DECLARE(Hierarchical, 6)
VARN_BASISFUNCTIONLINE_DECLARE(Hierarchical, 7)

VARN_BASISFUNCTIONLINE_DECLARE(Legendre, 0)
VARN_BASISFUNCTIONLINE_DECLARE(Legendre, 1)
VARN_BASISFUNCTIONLINE_DECLARE(Legendre, 2)
VARN_BASISFUNCTIONLINE_DECLARE(Legendre, 3)
VARN_BASISFUNCTIONLINE_DECLARE(Legendre, 4)
VARN_BASISFUNCTIONLINE_DECLARE(Legendre, 5)
VARN_BASISFUNCTIONLINE_DECLARE(Legendre, 6)
VARN_BASISFUNCTIONLINE_DECLARE(Legendre, 7)

VARN_BASISFUNCTIONLINE_DECLARE(Bernstein, 0)
VARN_BASISFUNCTIONLINE_DECLARE(Bernstein, 1)
VARN_BASISFUNCTIONLINE_DECLARE(Bernstein, 2)
VARN_BASISFUNCTIONLINE_DECLARE(Bernstein, 3)
VARN_BASISFUNCTIONLINE_DECLARE(Bernstein, 4)

VARN_BASISFUNCTIONLINE_DECLARE(RBS, 1)

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONLINE_H
