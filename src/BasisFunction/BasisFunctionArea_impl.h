// The members of the area classes, written once for every topology, family and order, for
// the family units that instantiate the classes.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_IMPL_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_IMPL_H

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionArea_Tools.h"
#include "BasisFunction/BasisFunctionClasses_impl.h"

namespace VARN
{

// The routine of one family on one topology, defined in the family's unit:
// jets<D, P>(s, t, edgeSign, f) forms the functions of order P at (s, t) with their
// derivatives up to D; raise(e) throws e, so that the errors of a class are raised by its
// family's unit.
template<class Topology, class Category> struct BasisFunctionAreaFamily;

namespace AreaBasisTools
{

// The functions of the class with their derivatives up to D, into f, after the length
// check of the class's row; second derivatives the row refuses raise its refusal.
template<class Topology, class Category, int Order, int D>
void evaluate(const Real& s, const Real& t, const typename BasisFunctionAreaEdgeSign<Topology>::type& edgeSign,
              int nphi, Jet<D>* f)
{
  typedef BasisFunctionAreaFamily<Topology, Category> Family;
  constexpr const BasisFunctionClass& row =
    BasisFunctionClasses::rowOf<BasisFunctionAreaClasses<Topology>, Category, Order>();
  constexpr int n = BasisFunctionAreaCounts<Topology, Category, Order>::nBasis;
  BasisFunctionClasses::checkEvaluation<Family, D>(row, n, nphi);
  if constexpr (D < 2 || row.hessianRefusal == nullptr)
    Family::template jets<D, Order>(s, t, edgeSign, f);
}

} // namespace AreaBasisTools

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
  AreaBasisTools::evaluate<Topology, Category, Order>(s, t, edgeSign, nphi, f);
  AreaBasisTools::store(f, Counts::nBasis, phi);
}

template<class Topology, class Category, int Order>
void BasisFunctionArea<Topology, Category, Order>::evalBasisDerivative(
  const Real& s, const Real& t, const IntNedge& edgeSign, Real* phis, Real* phit, int nphi) const
{
  AreaBasisTools::Jet<1> f[Counts::nBasis];
  AreaBasisTools::evaluate<Topology, Category, Order>(s, t, edgeSign, nphi, f);
  AreaBasisTools::store(f, Counts::nBasis, phis, phit);
}

template<class Topology, class Category, int Order>
void BasisFunctionArea<Topology, Category, Order>::evalBasisHessianDerivative(
  const Real& s, const Real& t, const IntNedge& edgeSign, Real* phiss, Real* phist, Real* phitt, int nphi) const
{
  AreaBasisTools::Jet<2> f[Counts::nBasis];
  AreaBasisTools::evaluate<Topology, Category, Order>(s, t, edgeSign, nphi, f);
  AreaBasisTools::store(f, Counts::nBasis, phiss, phist, phitt);
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_IMPL_H
