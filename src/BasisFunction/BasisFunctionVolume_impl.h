// The members of the volume classes, written once for every topology, family and order,
// for the family units that instantiate the classes.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_IMPL_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_IMPL_H

#include "BasisFunction/BasisFunctionVolume.h"
#include "BasisFunction/BasisFunctionVolume_Tools.h"
#include "BasisFunction/BasisFunctionClasses_impl.h"

namespace VARN
{

// The function-local static is built on the first call and lives until the program ends, so each
// combination of topology, family and order has one shared object, and callers must not delete the
// pointer.
template<class Topology, class Category, int Order>
const BasisFunctionVolume<Topology, Category, Order>*
BasisFunctionVolume<Topology, Category, Order>::singleton()
{
  static const BasisFunctionVolume instance;
  return &instance;
}

// Evaluates into a stack array of nBasis value-only jets, then copies them out. The store call
// writes nBasis entries whatever nphi says, so phi must have room for that many. The unnamed
// IntNface argument has no effect here.
template<class Topology, class Category, int Order>
void BasisFunctionVolume<Topology, Category, Order>::evalBasis(
  const Real& s, const Real& t, const Real& u, const IntNface&, Real* phi, int nphi) const
{
  VolumeBasisTools::Jet<0> f[Counts::nBasis];
  BasisFunctionClasses::evaluate<Family, Table, Category, Order>(Counts::nBasis, nphi, f, s, t, u);
  VolumeBasisTools::store(f, Counts::nBasis, phi);
}

template<class Topology, class Category, int Order>
void BasisFunctionVolume<Topology, Category, Order>::evalBasisDerivative(
  const Real& s, const Real& t, const Real& u, const IntNface&,
  Real* phis, Real* phit, Real* phiu, int nphi) const
{
  // A Jet<1> holds the value and the gradient; this store overload, chosen by its three output
  // arrays, copies only the gradient.
  VolumeBasisTools::Jet<1> f[Counts::nBasis];
  BasisFunctionClasses::evaluate<Family, Table, Category, Order>(Counts::nBasis, nphi, f, s, t, u);
  VolumeBasisTools::store(f, Counts::nBasis, phis, phit, phiu);
}

template<class Topology, class Category, int Order>
void BasisFunctionVolume<Topology, Category, Order>::evalBasisHessianDerivative(
  const Real& s, const Real& t, const Real& u, const IntNface&,
  Real* phiss, Real* phist, Real* phitt, Real* phisu, Real* phitu, Real* phiuu, int nphi) const
{
  // Level 2 is needed because lower levels leave the second derivatives at zero. The six arrays
  // follow the lower triangle of the symmetric Hessian row by row: ss, then st, tt, then su, tu,
  // uu.
  VolumeBasisTools::Jet<2> f[Counts::nBasis];
  BasisFunctionClasses::evaluate<Family, Table, Category, Order>(Counts::nBasis, nphi, f, s, t, u);
  VolumeBasisTools::store(f, Counts::nBasis, phiss, phist, phitt, phisu, phitu, phiuu);
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_IMPL_H
