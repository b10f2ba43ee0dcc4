// The hexahedron hierarchical class of order 1: the eight trilinear vertex functions of
// the unit cube, in vertex order. Second derivatives are not provided.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"

#include "BasisFunction/BasisFunctionVolume_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

template<>
void BasisFunctionVolume<Hex, Hierarchical, 1>::evalBasis(
  const Real& s, const Real& t, const Real& u, const IntNface&, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi == 8);
  const Real s0 = 1 - s, t0 = 1 - t, u0 = 1 - u;
  phi[0] = s0*t0*u0;
  phi[1] = s*t0*u0;
  phi[2] = s*t*u0;
  phi[3] = s0*t*u0;
  phi[4] = s0*t0*u;
  phi[5] = s*t0*u;
  phi[6] = s*t*u;
  phi[7] = s0*t*u;
}

template<>
void BasisFunctionVolume<Hex, Hierarchical, 1>::evalBasisDerivative(
  const Real& s, const Real& t, const Real& u, const IntNface&,
  Real* phis, Real* phit, Real* phiu, int nphi) const
{
  VARN_ASSERT(nphi == 8);
  const Real s0 = 1 - s, t0 = 1 - t, u0 = 1 - u;

  phis[0] = -t0*u0;
  phis[1] =  t0*u0;
  phis[2] =  t*u0;
  phis[3] = -t*u0;
  phis[4] = -t0*u;
  phis[5] =  t0*u;
  phis[6] =  t*u;
  phis[7] = -t*u;

  phit[0] = -s0*u0;
  phit[1] = -s*u0;
  phit[2] =  s*u0;
  phit[3] =  s0*u0;
  phit[4] = -s0*u;
  phit[5] = -s*u;
  phit[6] =  s*u;
  phit[7] =  s0*u;

  phiu[0] = -s0*t0;
  phiu[1] = -s*t0;
  phiu[2] = -s*t;
  phiu[3] = -s0*t;
  phiu[4] =  s0*t0;
  phiu[5] =  s*t0;
  phiu[6] =  s*t;
  phiu[7] =  s0*t;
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
