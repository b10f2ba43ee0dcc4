// The one-instance getter of the line classes and the evaluations of the linear node
// functions and of the families written as routines of the order, for the units that
// instantiate them.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONLINE_IMPL_H
#define VARN_BASISFUNCTION_BASISFUNCTIONLINE_IMPL_H

#include "BasisFunction/BasisFunctionLine.h"

namespace VARN
{

template<class Category, int Order>
const BasisFunctionLine<Category, Order>*
BasisFunctionLine<Category, Order>::singleton()
{
  static const BasisFunctionLine instance;
  return &instance;
}

} // namespace VARN

// The three evaluations of a class holding the node functions 1 - s and s; CONDITION is
// the length check, written as the class reports it.
#define VARN_BASISFUNCTIONLINE_LINEAR_DEFINE(CATEGORY, CONDITION)                           \
  template<>                                                                               \
  void BasisFunctionLine<CATEGORY, 1>::evalBasis(Real s, Real* phi, int nphi) const        \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    phi[0] = 1 - s;                                                                        \
    phi[1] = s;                                                                            \
  }                                                                                        \
  template<>                                                                               \
  void BasisFunctionLine<CATEGORY, 1>::evalBasisDerivative(Real, Real* phis, int nphi) const \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    phis[0] = -1;                                                                          \
    phis[1] = 1;                                                                           \
  }                                                                                        \
  template<>                                                                               \
  void BasisFunctionLine<CATEGORY, 1>::evalBasisHessianDerivative(Real, Real* phiss, int nphi) const \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    phiss[0] = 0;                                                                          \
    phiss[1] = 0;                                                                          \
  }

// The first and second derivatives of BasisFunctionLine<CATEGORY, ORDER> from the family
// routines FAMILY##Derivatives<ORDER>(s, phis) and FAMILY##SecondDerivatives<ORDER>(s,
// phiss); CONDITION is the length check, written as the class reports it.
#define VARN_BASISFUNCTIONLINE_DERIVATIVES_DEFINE(CATEGORY, ORDER, CONDITION, FAMILY)      \
  template<>                                                                               \
  void BasisFunctionLine<CATEGORY, ORDER>::evalBasisDerivative(Real s, Real* phis, int nphi) const \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    FAMILY##Derivatives<ORDER>(s, phis);                                                   \
  }                                                                                        \
  template<>                                                                               \
  void BasisFunctionLine<CATEGORY, ORDER>::evalBasisHessianDerivative(Real s, Real* phiss, int nphi) const \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    FAMILY##SecondDerivatives<ORDER>(s, phiss);                                            \
  }

// The same with the values from FAMILY##Values<ORDER>(s, phi), and the instantiation of
// the class.
#define VARN_BASISFUNCTIONLINE_DEFINE(CATEGORY, ORDER, CONDITION, FAMILY)                 \
  template<>                                                                               \
  void BasisFunctionLine<CATEGORY, ORDER>::evalBasis(Real s, Real* phi, int nphi) const   \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    FAMILY##Values<ORDER>(s, phi);                                                         \
  }                                                                                        \
  VARN_BASISFUNCTIONLINE_DERIVATIVES_DEFINE(CATEGORY, ORDER, CONDITION, FAMILY)            \
  template class BasisFunctionLine<CATEGORY, ORDER>;

#endif // VARN_BASISFUNCTION_BASISFUNCTIONLINE_IMPL_H
