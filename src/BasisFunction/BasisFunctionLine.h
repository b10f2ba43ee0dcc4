// Bases of the reference line segment, s in [0, 1] with node 0 at s = 0 and node 1 at
// s = 1: the line base class with its factory and static basis pointers, the class
// template BasisFunctionLine<Category, Order> of every family and the table of its
// classes. The reference nodes of the Lagrange classes are in BasisFunctionLine_Lagrange.h.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONLINE_H
#define VARN_BASISFUNCTION_BASISFUNCTIONLINE_H

#include <iostream>
#include <type_traits>

#include "BasisFunction/BasisFunctionBase.h"
#include "BasisFunction/BasisFunctionClasses.h"
#include "BasisFunction/BasisFunctionLine_Lagrange.h"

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

  // The instance of a class of BasisFunctionLineClasses (hierarchical 1 to 7, Legendre 0
  // to 7, Lagrange 1 to 5, Bernstein 0 to 4, RBS 1); other pairs raise DeveloperException.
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
// The evaluations are written once for all classes (BasisFunctionLine_impl.h) from the
// routines of each family's unit, which instantiates the family's classes.
template<class Category, int Order>
class BasisFunctionLine : public BasisFunctionLineBase, public BasisFunctionLineNodes<Category, Order>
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

// The line classes, one row per family and order, with the length check each reports;
// the order-0 values add the length they were given.
struct BasisFunctionLineClasses
{
  static constexpr BasisFunctionClass rows[] = {
    {BasisFunctionCategory_Hierarchical, 1, "nphi == 2"},
    {BasisFunctionCategory_Hierarchical, 2, "nphi == 3"},
    {BasisFunctionCategory_Hierarchical, 3, "nphi == 4"},
    {BasisFunctionCategory_Hierarchical, 4, "nphi == 5"},
    {BasisFunctionCategory_Hierarchical, 5, "nphi == 6"},
    {BasisFunctionCategory_Hierarchical, 6, "nphi == 7"},
    {BasisFunctionCategory_Hierarchical, 7, "nphi == 8"},
    {BasisFunctionCategory_Legendre, 0, "nphi == 1"},
    {BasisFunctionCategory_Legendre, 1, "nphi == 2"},
    {BasisFunctionCategory_Legendre, 2, "nphi == 3"},
    {BasisFunctionCategory_Legendre, 3, "nphi == 4"},
    {BasisFunctionCategory_Legendre, 4, "nphi == 5"},
    {BasisFunctionCategory_Legendre, 5, "nphi == 6"},
    {BasisFunctionCategory_Legendre, 6, "nphi == 7"},
    {BasisFunctionCategory_Legendre, 7, "nphi == 8"},
    {BasisFunctionCategory_Lagrange, 1, "nphi==2"},
    {BasisFunctionCategory_Lagrange, 2, "nphi==3"},
    {BasisFunctionCategory_Lagrange, 3, "nphi==4"},
    {BasisFunctionCategory_Lagrange, 4, "nphi==5"},
    {BasisFunctionCategory_Lagrange, 5, "nphi==6"},
    {BasisFunctionCategory_Bernstein, 0, "nphi == 1"},
    {BasisFunctionCategory_Bernstein, 1, "nphi == 2"},
    {BasisFunctionCategory_Bernstein, 2, "nphi == 3"},
    {BasisFunctionCategory_Bernstein, 3, "nphi == 4"},
    {BasisFunctionCategory_Bernstein, 4, "nphi == 5"},
    {BasisFunctionCategory_RBS, 1, "nphi == 2"},
  };
};

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONLINE_H
