// The hexahedron hierarchical class of order 1: the eight trilinear vertex functions of
// the unit cube, in vertex order. Second derivatives are not provided.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"

#include "BasisFunction/BasisFunctionVolume_Hexahedron_Tensor.h"
#include "BasisFunction/BasisFunctionVolume_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

template<>
void BasisFunctionVolume<Hex, Hierarchical, 1>::evalBasis(
  const Real& s, const Real& t, const Real& u, const IntNface&, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi == 8);
  VolumeBasisTools::trilinearValues(s, t, u, phi);
}

template<>
void BasisFunctionVolume<Hex, Hierarchical, 1>::evalBasisDerivative(
  const Real& s, const Real& t, const Real& u, const IntNface&,
  Real* phis, Real* phit, Real* phiu, int nphi) const
{
  VARN_ASSERT(nphi == 8);
  VolumeBasisTools::trilinearDerivatives(s, t, u, phis, phit, phiu);
}

template<>
void BasisFunctionVolume<Hex, Hierarchical, 1>::evalBasisHessianDerivative(
  const Real&, const Real&, const Real&, const IntNface&,
  Real*, Real*, Real*, Real*, Real*, Real*, int) const
{
  VARN_DEVELOPER_EXCEPTION("Hessian Not implemented for Hex Yet");
}

template class BasisFunctionVolume<Hex, Hierarchical, 1>;

} // namespace VARN
