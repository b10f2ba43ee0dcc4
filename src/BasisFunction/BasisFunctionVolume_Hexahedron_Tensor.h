// Tensor-product evaluation of the hexahedron families built on a line family: function n
// is L_i(s) L_j(t) L_k(u) with the n-th index triple (i, j, k) of the class, L the line
// basis of the same family and order; and the trilinear vertex functions of the unit cube.
// Both as routines of the families, into derivative jets.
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

// The N*N*N products of the N functions of line, with their derivatives up to D, into f.
template<int D, int N>
void tensorJets(const BasisFunctionLineBase* line, const Real& s, const Real& t, const Real& u,
                const int (*ijk)[3], Jet<D>* f)
{
  // L[level][direction][function]: the line functions or their derivatives at s, t, u.
  Real L[D + 1][3][N];
  for (int level = 0; level <= D; level++)
    lineFactors<N>(line, level, s, t, u, L[level][0], L[level][1], L[level][2]);

  for (int m = 0; m < N*N*N; m++)
  {
    // The product of the factors of derivative levels a, b, c in s, t, u.
    auto product = [&](int a, int b, int c) { return L[a][0][ijk[m][0]]*L[b][1][ijk[m][1]]*L[c][2][ijk[m][2]]; };
    f[m].v = product(0, 0, 0);
    if constexpr (D >= 1)
    {
      f[m].s = product(1, 0, 0);
      f[m].t = product(0, 1, 0);
      f[m].u = product(0, 0, 1);
    }
    if constexpr (D >= 2)
    {
      f[m].ss = product(2, 0, 0);
      f[m].st = product(1, 1, 0);
      f[m].tt = product(0, 2, 0);
      f[m].su = product(1, 0, 1);
      f[m].tu = product(0, 1, 1);
      f[m].uu = product(0, 0, 2);
    }
  }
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

// The trilinear vertex functions with their first derivatives, as the routine of a family
// of any order.
struct Trilinear
{
  template<int D, int P>
  static void jets(const Real& s, const Real& t, const Real& u, Jet<D>* f)
  {
    static_assert(D <= 1, "the trilinear functions are given with their first derivatives only");
    Real phi[8], phis[8], phit[8], phiu[8];
    trilinearValues(s, t, u, phi);
    if constexpr (D == 1)
      trilinearDerivatives(s, t, u, phis, phit, phiu);
    for (int k = 0; k < 8; k++)
    {
      f[k].v = phi[k];
      if constexpr (D == 1)
      {
        f[k].s = phis[k];
        f[k].t = phit[k];
        f[k].u = phiu[k];
      }
    }
  }
};

} // namespace VolumeBasisTools
} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_HEXAHEDRON_TENSOR_H
