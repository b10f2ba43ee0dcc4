// Tensor-product evaluation of the quadrilateral families built on a line family: function
// k is L_i(s) L_j(t) with the k-th index pair (i, j) of the class, L the line basis of the
// same family and order, evaluated through its one instance into local arrays.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_TENSOR_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_TENSOR_H

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionLine.h"

namespace VARN
{
namespace AreaBasisTools
{

struct LinePair { int i, j; };

template<int N>
inline void tensorValues(const BasisFunctionLineBase* line, const Real& s, const Real& t,
                         const LinePair* pair, Real* phi)
{
  Real ls[N], lt[N];
  line->evalBasis(s, ls, N);
  line->evalBasis(t, lt, N);
  for (int k = 0; k < N*N; k++)
    phi[k] = ls[pair[k].i]*lt[pair[k].j];
}

template<int N>
inline void tensorDerivatives(const BasisFunctionLineBase* line, const Real& s, const Real& t,
                              const LinePair* pair, Real* phis, Real* phit)
{
  Real ls[N], lt[N], dls[N], dlt[N];
  line->evalBasis(s, ls, N);
  line->evalBasis(t, lt, N);
  line->evalBasisDerivative(s, dls, N);
  line->evalBasisDerivative(t, dlt, N);
  for (int k = 0; k < N*N; k++)
  {
    const int i = pair[k].i, j = pair[k].j;
    phis[k] = dls[i]*lt[j];
    phit[k] = ls[i]*dlt[j];
  }
}

template<int N>
inline void tensorHessian(const BasisFunctionLineBase* line, const Real& s, const Real& t,
                          const LinePair* pair, Real* phiss, Real* phist, Real* phitt)
{
  Real ls[N], lt[N], dls[N], dlt[N], d2ls[N], d2lt[N];
  line->evalBasis(s, ls, N);
  line->evalBasis(t, lt, N);
  line->evalBasisDerivative(s, dls, N);
  line->evalBasisDerivative(t, dlt, N);
  line->evalBasisHessianDerivative(s, d2ls, N);
  line->evalBasisHessianDerivative(t, d2lt, N);
  for (int k = 0; k < N*N; k++)
  {
    const int i = pair[k].i, j = pair[k].j;
    phiss[k] = d2ls[i]*lt[j];
    phist[k] = dls[i]*dlt[j];
    phitt[k] = ls[i]*d2lt[j];
  }
}

} // namespace AreaBasisTools
} // namespace VARN

// The three evaluations of BasisFunctionArea<Quad, CATEGORY, ORDER> from the line class
// BasisFunctionLine<CATEGORY, ORDER> and the index pairs PAIRS; CONDITION is the length
// check as the class reports it.
#define VARN_BASISFUNCTIONAREA_QUAD_TENSOR_DEFINE(CATEGORY, ORDER, CONDITION, PAIRS)       \
  template<>                                                                               \
  void BasisFunctionArea<Quad, CATEGORY, ORDER>::evalBasis(                                \
    const Real& s, const Real& t, const IntNedge&, Real* phi, int nphi) const              \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    AreaBasisTools::tensorValues<ORDER + 1>(BasisFunctionLine<CATEGORY, ORDER>::singleton(), \
                                            s, t, PAIRS, phi);                             \
  }                                                                                        \
  template<>                                                                               \
  void BasisFunctionArea<Quad, CATEGORY, ORDER>::evalBasisDerivative(                      \
    const Real& s, const Real& t, const IntNedge&, Real* phis, Real* phit, int nphi) const \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    AreaBasisTools::tensorDerivatives<ORDER + 1>(BasisFunctionLine<CATEGORY, ORDER>::singleton(), \
                                                 s, t, PAIRS, phis, phit);                 \
  }                                                                                        \
  template<>                                                                               \
  void BasisFunctionArea<Quad, CATEGORY, ORDER>::evalBasisHessianDerivative(               \
    const Real& s, const Real& t, const IntNedge&, Real* phiss, Real* phist, Real* phitt,  \
    int nphi) const                                                                        \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    AreaBasisTools::tensorHessian<ORDER + 1>(BasisFunctionLine<CATEGORY, ORDER>::singleton(), \
                                             s, t, PAIRS, phiss, phist, phitt);            \
  }                                                                                        \
  template class BasisFunctionArea<Quad, CATEGORY, ORDER>;

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_TENSOR_H
