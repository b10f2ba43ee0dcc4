// The members of the volume classes, written once for every topology, family and order,
// for the family units that instantiate the classes.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_IMPL_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_IMPL_H

#include "BasisFunction/BasisFunctionVolume.h"
#include "BasisFunction/BasisFunctionVolume_Tools.h"
#include "BasisFunction/BasisFunctionClasses_impl.h"

namespace VARN
{

// The routine of one family on one topology, defined in the family's unit:
// jets<D, P>(s, t, u, f) forms the functions of order P at (s, t, u) with their
// derivatives up to D; raise(e) throws e, so that the errors of a class are raised by its
// family's unit. No volume family reads the face signs.
template<class Topology, class Category> struct BasisFunctionVolumeFamily;

namespace VolumeBasisTools
{

// The functions of the class with their derivatives up to D, into f, after the length
// check of the class's row; second derivatives the row refuses raise its refusal.
template<class Topology, class Category, int Order, int D>
void evaluate(const Real& s, const Real& t, const Real& u, int nphi, Jet<D>* f)
{
  typedef BasisFunctionVolumeFamily<Topology, Category> Family;
  constexpr const BasisFunctionClass& row =
    BasisFunctionClasses::rowOf<BasisFunctionVolumeClasses<Topology>, Category, Order>();
  constexpr int n = BasisFunctionVolumeCounts<Topology, Category, Order>::nBasis;
  BasisFunctionClasses::checkEvaluation<Family, D>(row, n, nphi);
  if constexpr (D < 2 || row.hessianRefusal == nullptr)
    Family::template jets<D, Order>(s, t, u, f);
}

} // namespace VolumeBasisTools

template<class Topology, class Category, int Order>
const BasisFunctionVolume<Topology, Category, Order>*
BasisFunctionVolume<Topology, Category, Order>::singleton()
{
  static const BasisFunctionVolume instance;
  return &instance;
}

template<class Topology, class Category, int Order>
void BasisFunctionVolume<Topology, Category, Order>::evalBasis(
  const Real& s, const Real& t, const Real& u, const IntNface&, Real* phi, int nphi) const
{
  VolumeBasisTools::Jet<0> f[Counts::nBasis];
  VolumeBasisTools::evaluate<Topology, Category, Order>(s, t, u, nphi, f);
  VolumeBasisTools::store(f, Counts::nBasis, phi);
}

template<class Topology, class Category, int Order>
void BasisFunctionVolume<Topology, Category, Order>::evalBasisDerivative(
  const Real& s, const Real& t, const Real& u, const IntNface&,
  Real* phis, Real* phit, Real* phiu, int nphi) const
{
  VolumeBasisTools::Jet<1> f[Counts::nBasis];
  VolumeBasisTools::evaluate<Topology, Category, Order>(s, t, u, nphi, f);
  VolumeBasisTools::store(f, Counts::nBasis, phis, phit, phiu);
}

template<class Topology, class Category, int Order>
void BasisFunctionVolume<Topology, Category, Order>::evalBasisHessianDerivative(
  const Real& s, const Real& t, const Real& u, const IntNface&,
  Real* phiss, Real* phist, Real* phitt, Real* phisu, Real* phitu, Real* phiuu, int nphi) const
{
  VolumeBasisTools::Jet<2> f[Counts::nBasis];
  VolumeBasisTools::evaluate<Topology, Category, Order>(s, t, u, nphi, f);
  VolumeBasisTools::store(f, Counts::nBasis, phiss, phist, phitt, phisu, phitu, phiuu);
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_IMPL_H
