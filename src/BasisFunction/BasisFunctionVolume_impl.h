// The one-instance getter of the volume classes, the volume dump and the evaluations of
// the constant classes, for the units that instantiate them.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_IMPL_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_IMPL_H

#include <string>

#include "BasisFunction/BasisFunctionVolume.h"

namespace VARN
{

template<class Topology, class Category, int Order>
const BasisFunctionVolume<Topology, Category, Order>*
BasisFunctionVolume<Topology, Category, Order>::singleton()
{
  static const BasisFunctionVolume instance;
  return &instance;
}

template<class Topology>
void BasisFunctionVolumeBase<Topology>::dump(int indent, std::ostream& out) const
{
  out << std::string(indent > 0 ? indent : 0, ' ')
      << "BasisFunctionVolume<...>: order = " << this->order()
      << "  nBasis = " << this->nBasis()
      << "  nBasisNode = " << nBasisNode()
      << "  nBasisEdge = " << nBasisEdge()
      << "  nBasisCell = " << nBasisCell() << std::endl;
}

} // namespace VARN

// The three evaluations of a class holding the single constant function 1, and the
// instantiation of the class; HESSIAN_CONDITION is the length check of the second
// derivatives, written as the class reports it.
#define VARN_BASISFUNCTIONVOLUME_CONSTANT_DEFINE(TOPOLOGY, CATEGORY, ORDER, HESSIAN_CONDITION) \
  template<>                                                                               \
  void BasisFunctionVolume<TOPOLOGY, CATEGORY, ORDER>::evalBasis(                          \
    const Real&, const Real&, const Real&, const IntNface&, Real* phi, int nphi) const     \
  {                                                                                        \
    VARN_ASSERT(nphi == 1);                                                                \
    phi[0] = 1;                                                                            \
  }                                                                                        \
  template<>                                                                               \
  void BasisFunctionVolume<TOPOLOGY, CATEGORY, ORDER>::evalBasisDerivative(                \
    const Real&, const Real&, const Real&, const IntNface&,                                \
    Real* phis, Real* phit, Real* phiu, int nphi) const                                    \
  {                                                                                        \
    VARN_ASSERT(nphi == 1);                                                                \
    phis[0] = 0;                                                                           \
    phit[0] = 0;                                                                           \
    phiu[0] = 0;                                                                           \
  }                                                                                        \
  template<>                                                                               \
  void BasisFunctionVolume<TOPOLOGY, CATEGORY, ORDER>::evalBasisHessianDerivative(         \
    const Real&, const Real&, const Real&, const IntNface&,                                \
    Real* phiss, Real* phist, Real* phitt, Real* phisu, Real* phitu, Real* phiuu,          \
    int nphi) const                                                                        \
  {                                                                                        \
    VARN_ASSERT(HESSIAN_CONDITION);                                                        \
    phiss[0] = 0;                                                                          \
    phist[0] = 0;                                                                          \
    phitt[0] = 0;                                                                          \
    phisu[0] = 0;                                                                          \
    phitu[0] = 0;                                                                          \
    phiuu[0] = 0;                                                                          \
  }                                                                                        \
  template class BasisFunctionVolume<TOPOLOGY, CATEGORY, ORDER>;


#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_IMPL_H
