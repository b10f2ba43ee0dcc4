// The members of the area classes, written once for every topology, family and order, for
// the family units that instantiate the classes.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_IMPL_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_IMPL_H

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionArea_Tools.h"
#include "BasisFunction/BasisFunctionClasses_impl.h"

namespace VARN
{

// Evaluates area basis functions by filling a local array of jets and then copying the requested
// parts into the caller's arrays. The Jet level of that array, 0, 1 or 2, is what evaluate deduces
// D from, so it selects values, first or second derivatives. The instance is a function-local
// static, built on the first call and returned by address each time.
template<class Topology, class Category, int Order>
const BasisFunctionArea<Topology, Category, Order>*
BasisFunctionArea<Topology, Category, Order>::singleton()
{
  static const BasisFunctionArea instance;
  return &instance;
}

template<class Topology, class Category, int Order>
void BasisFunctionArea<Topology, Category, Order>::evalBasis(
  const Real& s, const Real& t, const IntNedge& edgeSign, Real* phi, int nphi) const
{
  AreaBasisTools::Jet<0> f[Counts::nBasis];
  BasisFunctionClasses::evaluate<Family, Table, Category, Order>(Counts::nBasis, nphi, f, s, t, edgeSign);
  // Reached only if evaluate has not thrown, so a rejected length leaves phi untouched.
  AreaBasisTools::store(f, Counts::nBasis, phi);
}

template<class Topology, class Category, int Order>
void BasisFunctionArea<Topology, Category, Order>::evalBasisDerivative(
  const Real& s, const Real& t, const IntNedge& edgeSign, Real* phis, Real* phit, int nphi) const
{
  AreaBasisTools::Jet<1> f[Counts::nBasis];
  BasisFunctionClasses::evaluate<Family, Table, Category, Order>(Counts::nBasis, nphi, f, s, t, edgeSign);
  AreaBasisTools::store(f, Counts::nBasis, phis, phit);
}

template<class Topology, class Category, int Order>
void BasisFunctionArea<Topology, Category, Order>::evalBasisHessianDerivative(
  const Real& s, const Real& t, const IntNedge& edgeSign, Real* phiss, Real* phist, Real* phitt, int nphi) const
{
  AreaBasisTools::Jet<2> f[Counts::nBasis];
  // For D = 2 a row with a hessianRefusal raises it here, after its length check if it has one,
  // and the family's jets<2, Order> is then not instantiated.
  BasisFunctionClasses::evaluate<Family, Table, Category, Order>(Counts::nBasis, nphi, f, s, t, edgeSign);
  AreaBasisTools::store(f, Counts::nBasis, phiss, phist, phitt);
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_IMPL_H
