// Tensor-product evaluation of the quadrilateral families built on a line family: function
// k is L_i(s) L_j(t) with the k-th index pair (i, j) of the class, L the line basis of the
// same family and order, evaluated through its one instance into local arrays.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_TENSOR_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_TENSOR_H

#include "BasisFunction/BasisFunctionArea_Tools.h"
#include "BasisFunction/BasisFunctionLine.h"

namespace VARN
{
namespace AreaBasisTools
{

struct LinePair { int i, j; };

// The N*N products of the N functions of line, with their derivatives up to D, into f.
template<int D, int N>
void tensorJets(const BasisFunctionLineBase* line, const Real& s, const Real& t, const LinePair* pair, Jet<D>* f)
{
  Real ls[N], lt[N], dls[N], dlt[N], d2ls[N], d2lt[N];
  line->evalBasis(s, ls, N);
  line->evalBasis(t, lt, N);
  if constexpr (D >= 1)
  {
    line->evalBasisDerivative(s, dls, N);
    line->evalBasisDerivative(t, dlt, N);
  }
  if constexpr (D >= 2)
  {
    line->evalBasisHessianDerivative(s, d2ls, N);
    line->evalBasisHessianDerivative(t, d2lt, N);
  }
  for (int k = 0; k < N*N; k++)
  {
    const int i = pair[k].i, j = pair[k].j;
    f[k].v = ls[i]*lt[j];
    if constexpr (D >= 1)
    {
      f[k].s = dls[i]*lt[j];
      f[k].t = ls[i]*dlt[j];
    }
    if constexpr (D >= 2)
    {
      f[k].ss = d2ls[i]*lt[j];
      f[k].st = dls[i]*dlt[j];
      f[k].tt = ls[i]*d2lt[j];
    }
  }
}

} // namespace AreaBasisTools
} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_QUAD_TENSOR_H
