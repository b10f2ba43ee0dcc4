// Tensor-product evaluation of the hexahedron families built on a line family: function n
// is L_i(s) L_j(t) L_k(u) with the n-th index triple (i, j, k) of the class, L the line
// basis of the same family and order; and the trilinear vertex functions of the unit cube.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_HEXAHEDRON_TENSOR_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_HEXAHEDRON_TENSOR_H

#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionVolume.h"
#include "BasisFunction/BasisFunctionVolume_Tools.h"

namespace VARN
{
namespace VolumeBasisTools
{

// Line values (level 0), first (1) or second derivatives (2) at s, t and u.
template<int N>
inline void lineFactors(const BasisFunctionLineBase* line, int level, const Real& s, const Real& t,
                        const Real& u, Real* Ls, Real* Lt, Real* Lu)
{
  const Real* x[3] = {&s, &t, &u};
  Real* L[3] = {Ls, Lt, Lu};
  for (int k = 0; k < 3; k++)
  {
    if (level == 0)
      line->evalBasis(*x[k], L[k], N);
    else if (level == 1)
      line->evalBasisDerivative(*x[k], L[k], N);
    else
      line->evalBasisHessianDerivative(*x[k], L[k], N);
  }
}

template<int N>
inline void tensorValues(const BasisFunctionLineBase* line, const Real& s, const Real& t,
                         const Real& u, const int (*ijk)[3], Real* phi)
{
  Real Ls[N], Lt[N], Lu[N];
  lineFactors<N>(line, 0, s, t, u, Ls, Lt, Lu);
  tensorProduct(ijk, N*N*N, Ls, Lt, Lu, phi);
}

template<int N>
inline void tensorDerivatives(const BasisFunctionLineBase* line, const Real& s, const Real& t,
                              const Real& u, const int (*ijk)[3],
                              Real* phis, Real* phit, Real* phiu)
{
  Real Ls[N], Lt[N], Lu[N], dLs[N], dLt[N], dLu[N];
  lineFactors<N>(line, 0, s, t, u, Ls, Lt, Lu);
  lineFactors<N>(line, 1, s, t, u, dLs, dLt, dLu);
  tensorProduct(ijk, N*N*N, dLs, Lt, Lu, phis);
  tensorProduct(ijk, N*N*N, Ls, dLt, Lu, phit);
  tensorProduct(ijk, N*N*N, Ls, Lt, dLu, phiu);
}

template<int N>
inline void tensorHessian(const BasisFunctionLineBase* line, const Real& s, const Real& t,
                          const Real& u, const int (*ijk)[3],
                          Real* phiss, Real* phist, Real* phitt,
                          Real* phisu, Real* phitu, Real* phiuu)
{
  Real Ls[N], Lt[N], Lu[N], dLs[N], dLt[N], dLu[N], d2Ls[N], d2Lt[N], d2Lu[N];
  lineFactors<N>(line, 0, s, t, u, Ls, Lt, Lu);
  lineFactors<N>(line, 1, s, t, u, dLs, dLt, dLu);
  lineFactors<N>(line, 2, s, t, u, d2Ls, d2Lt, d2Lu);
  tensorProduct(ijk, N*N*N, d2Ls, Lt, Lu, phiss);
  tensorProduct(ijk, N*N*N, dLs, dLt, Lu, phist);
  tensorProduct(ijk, N*N*N, Ls, d2Lt, Lu, phitt);
  tensorProduct(ijk, N*N*N, dLs, Lt, dLu, phisu);
  tensorProduct(ijk, N*N*N, Ls, dLt, dLu, phitu);
  tensorProduct(ijk, N*N*N, Ls, Lt, d2Lu, phiuu);
}

// The eight vertex functions, in vertex order.
inline void trilinearValues(const Real& s, const Real& t, const Real& u, Real* phi)
{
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

inline void trilinearDerivatives(const Real& s, const Real& t, const Real& u,
                                 Real* phis, Real* phit, Real* phiu)
{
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

} // namespace VolumeBasisTools
} // namespace VARN

// The values and first derivatives of BasisFunctionVolume<Hex, CATEGORY, ORDER> from the
// line class BasisFunctionLine<CATEGORY, ORDER> and the index triples IJK; CONDITION is the
// length check as the class reports it.
#define VARN_BASISFUNCTIONVOLUME_HEX_TENSOR_DEFINE_FIRST(CATEGORY, ORDER, CONDITION, IJK)  \
  template<>                                                                               \
  void BasisFunctionVolume<Hex, CATEGORY, ORDER>::evalBasis(                               \
    const Real& s, const Real& t, const Real& u, const IntNface&, Real* phi, int nphi) const \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    VolumeBasisTools::tensorValues<ORDER + 1>(BasisFunctionLine<CATEGORY, ORDER>::singleton(), \
                                              s, t, u, IJK, phi);                          \
  }                                                                                        \
  template<>                                                                               \
  void BasisFunctionVolume<Hex, CATEGORY, ORDER>::evalBasisDerivative(                     \
    const Real& s, const Real& t, const Real& u, const IntNface&,                          \
    Real* phis, Real* phit, Real* phiu, int nphi) const                                    \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    VolumeBasisTools::tensorDerivatives<ORDER + 1>(BasisFunctionLine<CATEGORY, ORDER>::singleton(), \
                                                   s, t, u, IJK, phis, phit, phiu);        \
  }

// The same with the second derivatives, and the instantiation of the class.
#define VARN_BASISFUNCTIONVOLUME_HEX_TENSOR_DEFINE(CATEGORY, ORDER, CONDITION, IJK)        \
  VARN_BASISFUNCTIONVOLUME_HEX_TENSOR_DEFINE_FIRST(CATEGORY, ORDER, CONDITION, IJK)       \
  template<>                                                                               \
  void BasisFunctionVolume<Hex, CATEGORY, ORDER>::evalBasisHessianDerivative(              \
    const Real& s, const Real& t, const Real& u, const IntNface&,                          \
    Real* phiss, Real* phist, Real* phitt, Real* phisu, Real* phitu, Real* phiuu,          \
    int nphi) const                                                                        \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    VolumeBasisTools::tensorHessian<ORDER + 1>(BasisFunctionLine<CATEGORY, ORDER>::singleton(), \
                                               s, t, u, IJK,                               \
                                               phiss, phist, phitt, phisu, phitu, phiuu);  \
  }                                                                                        \
  template class BasisFunctionVolume<Hex, CATEGORY, ORDER>;

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_HEXAHEDRON_TENSOR_H
