// The line Bernstein family, orders 0 to 4: function k of order P is
// C(P, k) (1 - s)^(P-k) s^k, indexed by the power of s, so the node-0 function comes first
// and the node-1 function last.
#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionLine_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

// Order 0: the constant function; its values report the length they were given.
template<>
void BasisFunctionLine<Bernstein, 0>::evalBasis(Real, Real* phi, int nphi) const
{
  VARN_ASSERT_MSG(nphi == 1, "nphi = %d", nphi);
  phi[0] = 1;
}

template<>
void BasisFunctionLine<Bernstein, 0>::evalBasisDerivative(Real, Real* phis, int nphi) const
{
  VARN_ASSERT(nphi == 1);
  phis[0] = 0;
}

template<>
void BasisFunctionLine<Bernstein, 0>::evalBasisHessianDerivative(Real, Real* phiss, int nphi) const
{
  VARN_ASSERT(nphi == 1);
  phiss[0] = 0;
}

// Order 1.
VARN_BASISFUNCTIONLINE_LINEAR_DEFINE(Bernstein, nphi == 2)

// Order 2.
template<>
void BasisFunctionLine<Bernstein, 2>::evalBasis(Real s, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi == 3);
  const Real a = 1 - s;
  phi[0] = a*a;
  phi[1] = 2*s*a;
  phi[2] = s*s;
}

template<>
void BasisFunctionLine<Bernstein, 2>::evalBasisDerivative(Real s, Real* phis, int nphi) const
{
  VARN_ASSERT(nphi == 3);
  const Real a = 1 - s;
  phis[0] = -2*a;
  phis[1] = 2 - 4*s;
  phis[2] = 2*s;
}

template<>
void BasisFunctionLine<Bernstein, 2>::evalBasisHessianDerivative(Real, Real* phiss, int nphi) const
{
  VARN_ASSERT(nphi == 3);
  phiss[0] = 2;
  phiss[1] = -4;
  phiss[2] = 2;
}

// Order 3.
template<>
void BasisFunctionLine<Bernstein, 3>::evalBasis(Real s, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi == 4);
  const Real a = 1 - s;
  phi[0] = a*a*a;
  phi[1] = 3*s*a*a;
  phi[2] = 3*s*s*a;
  phi[3] = s*s*s;
}

template<>
void BasisFunctionLine<Bernstein, 3>::evalBasisDerivative(Real s, Real* phis, int nphi) const
{
  VARN_ASSERT(nphi == 4);
  const Real a = 1 - s;
  phis[0] = -3*a*a;
  phis[1] = 3 - 12*s + 9*s*s;
  phis[2] = 6*s - 9*s*s;
  phis[3] = 3*s*s;
}

template<>
void BasisFunctionLine<Bernstein, 3>::evalBasisHessianDerivative(Real s, Real* phiss, int nphi) const
{
  VARN_ASSERT(nphi == 4);
  phiss[0] = 6*(1 - s);
  phiss[1] = 18*s - 12;
  phiss[2] = 6 - 18*s;
  phiss[3] = 6*s;
}

// Order 4.
template<>
void BasisFunctionLine<Bernstein, 4>::evalBasis(Real s, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi == 5);
  const Real a = 1 - s;
  phi[0] = a*a*a*a;
  phi[1] = 4*s*a*a*a;
  phi[2] = 6*s*s*a*a;
  phi[3] = 4*s*s*s*a;
  phi[4] = s*s*s*s;
}

template<>
void BasisFunctionLine<Bernstein, 4>::evalBasisDerivative(Real s, Real* phis, int nphi) const
{
  VARN_ASSERT(nphi == 5);
  const Real a = 1 - s;
  phis[0] = -4*a*a*a;
  phis[1] = 4*a*a*(1 - 4*s);
  phis[2] = 12*s*a*(1 - 2*s);
  phis[3] = 12*s*s - 16*s*s*s;
  phis[4] = 4*s*s*s;
}

template<>
void BasisFunctionLine<Bernstein, 4>::evalBasisHessianDerivative(Real s, Real* phiss, int nphi) const
{
  VARN_ASSERT(nphi == 5);
  const Real a = 1 - s;
  phiss[0] = 12*a*a;
  phiss[1] = -24*a*(1 - 2*s);
  phiss[2] = 12*(1 - 6*s + 6*s*s);
  phiss[3] = 24*s*(1 - 2*s);
  phiss[4] = 12*s*s;
}

template class BasisFunctionLine<Bernstein, 0>;
template class BasisFunctionLine<Bernstein, 1>;
template class BasisFunctionLine<Bernstein, 2>;
template class BasisFunctionLine<Bernstein, 3>;
template class BasisFunctionLine<Bernstein, 4>;

} // namespace VARN
