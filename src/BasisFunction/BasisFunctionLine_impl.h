// The members of the line classes, written once for every family and order, and the
// linear node functions, for the family units that instantiate the classes.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONLINE_IMPL_H
#define VARN_BASISFUNCTION_BASISFUNCTIONLINE_IMPL_H

#include "BasisFunction/BasisFunctionLine.h"
#include "tools/VARNException.h"

namespace VARN
{

// The routines of one family, defined in the family's unit: values<P>(s, phi),
// first<P>(s, phis) and second<P>(s, phiss) write the P + 1 functions of order P or their
// first or second derivatives at s; raise(e) throws e, so that the errors of a class are
// raised by its family's unit.
template<class Category> struct BasisFunctionLineFamily;

namespace LineBasisTools
{

// Raises the length check of the class's row unless nphi is its function count; the
// values of the order-0 classes add the length they were given.
template<class Category, int Order>
void checkLength(int nphi, bool values)
{
  typedef BasisFunctionLineFamily<Category> Family;
  constexpr const BasisFunctionClass& row = BasisFunctionClasses::rowOf<BasisFunctionLineClasses, Category, Order>();
  if (nphi == Order + 1)
    return;
  if (values && Order == 0)
    Family::raise(AssertionException(row.condition, "nphi = %d", nphi));
  Family::raise(AssertionException(row.condition));
}

// The node functions 1 - s and s.
inline void linearValues(Real s, Real* phi) { phi[0] = 1 - s; phi[1] = s; }
inline void linearFirst(Real* phis) { phis[0] = -1; phis[1] = 1; }
inline void linearSecond(Real* phiss) { phiss[0] = 0; phiss[1] = 0; }

} // namespace LineBasisTools

template<class Category, int Order>
const BasisFunctionLine<Category, Order>*
BasisFunctionLine<Category, Order>::singleton()
{
  static const BasisFunctionLine instance;
  return &instance;
}

template<class Category, int Order>
void BasisFunctionLine<Category, Order>::evalBasis(Real s, Real* phi, int nphi) const
{
  LineBasisTools::checkLength<Category, Order>(nphi, true);
  BasisFunctionLineFamily<Category>::template values<Order>(s, phi);
}

template<class Category, int Order>
void BasisFunctionLine<Category, Order>::evalBasisDerivative(Real s, Real* phis, int nphi) const
{
  LineBasisTools::checkLength<Category, Order>(nphi, false);
  BasisFunctionLineFamily<Category>::template first<Order>(s, phis);
}

template<class Category, int Order>
void BasisFunctionLine<Category, Order>::evalBasisHessianDerivative(Real s, Real* phiss, int nphi) const
{
  LineBasisTools::checkLength<Category, Order>(nphi, false);
  BasisFunctionLineFamily<Category>::template second<Order>(s, phiss);
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONLINE_IMPL_H
