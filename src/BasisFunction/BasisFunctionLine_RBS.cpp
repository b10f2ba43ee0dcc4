// The line RBS class of order 1: the linear node functions 1 - s and s.
#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionLine_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

template<>
void BasisFunctionLine<RBS, 1>::evalBasis(Real s, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi == 2);
  phi[0] = 1 - s;
  phi[1] = s;
}

template<>
void BasisFunctionLine<RBS, 1>::evalBasisDerivative(Real, Real* phis, int nphi) const
{
  VARN_ASSERT(nphi == 2);
  phis[0] = -1;
  phis[1] = 1;
}

template<>
void BasisFunctionLine<RBS, 1>::evalBasisHessianDerivative(Real, Real* phiss, int nphi) const
{
  VARN_ASSERT(nphi == 2);
  phiss[0] = 0;
  phiss[1] = 0;
}

template class BasisFunctionLine<RBS, 1>;

} // namespace VARN
