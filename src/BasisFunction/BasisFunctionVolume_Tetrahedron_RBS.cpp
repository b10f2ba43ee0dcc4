// The tetrahedron RBS class of order 0: the constant function 1 on the cell.
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"

#include "BasisFunction/BasisFunctionVolume_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

template<>
void BasisFunctionVolume<Tet, RBS, 0>::evalBasis(
  const Real&, const Real&, const Real&, const IntNface&, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi == 1);
  phi[0] = 1;
}

template<>
void BasisFunctionVolume<Tet, RBS, 0>::evalBasisDerivative(
  const Real&, const Real&, const Real&, const IntNface&,
  Real* phis, Real* phit, Real* phiu, int nphi) const
{
  VARN_ASSERT(nphi == 1);
  phis[0] = 0;
  phit[0] = 0;
  phiu[0] = 0;
}

template<>
void BasisFunctionVolume<Tet, RBS, 0>::evalBasisHessianDerivative(
  const Real&, const Real&, const Real&, const IntNface&,
  Real* phiss, Real* phist, Real* phitt, Real* phisu, Real* phitu, Real* phiuu, int nphi) const
{
  VARN_ASSERT(nphi == 1);
  phiss[0] = 0;
  phist[0] = 0;
  phitt[0] = 0;
  phisu[0] = 0;
  phitu[0] = 0;
  phiuu[0] = 0;
}

template class BasisFunctionVolume<Tet, RBS, 0>;

} // namespace VARN
