// Helpers of the area basis tests: evaluation of a triangle or quadrilateral basis through
// one interface (values, first or second derivatives as arrays of vectors), and finite
// differences of those evaluations.
#ifndef VARN_TEST_BASISFUNCTION_AREATESTTOOLS_H
#define VARN_TEST_BASISFUNCTION_AREATESTTOOLS_H

#include <array>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"

namespace VARNTest
{

using VARN::Real;

enum AreaEval { Values = 0, First = 1, Second = 2 };

// The number of output arrays of each evaluation.
inline int nArrays(AreaEval which) { return which == Values ? 1 : (which == First ? 2 : 3); }

// Calls the evaluation with the given arrays and length; signs holds one entry per edge.
template<class Topology>
void evalRaw(const VARN::BasisFunctionAreaBase<Topology>* basis, AreaEval which, Real s, Real t,
             const std::array<int, 4>& signs, Real* const* out, int nphi)
{
  typename VARN::BasisFunctionAreaBase<Topology>::IntNedge edgeSign;
  for (std::size_t e = 0; e < edgeSign.size(); e++)
    edgeSign[e] = signs[e];
  switch (which)
  {
  case Values: basis->evalBasis(s, t, edgeSign, out[0], nphi); break;
  case First: basis->evalBasisDerivative(s, t, edgeSign, out[0], out[1], nphi); break;
  case Second: basis->evalBasisHessianDerivative(s, t, edgeSign, out[0], out[1], out[2], nphi); break;
  }
}

// The arrays of one evaluation with the basis's own length.
template<class Topology>
std::vector<std::vector<Real>> eval(const VARN::BasisFunctionAreaBase<Topology>* basis, AreaEval which,
                                    Real s, Real t, const std::array<int, 4>& signs = {{1, 1, 1, 1}})
{
  std::vector<std::vector<Real>> out(nArrays(which), std::vector<Real>(basis->nBasis()));
  Real* ptr[3] = { nullptr, nullptr, nullptr };
  for (std::size_t a = 0; a < out.size(); a++)
    ptr[a] = out[a].data();
  evalRaw(basis, which, s, t, signs, ptr, basis->nBasis());
  return out;
}

// Fourth-order central differences, with step h, of the evaluation one level below
// which: for First the s and t derivatives of the values; for Second the s derivative
// of phis and phit's s and t derivatives (phiss, phist, phitt).
template<class Topology>
std::vector<std::vector<Real>> differences(const VARN::BasisFunctionAreaBase<Topology>* basis,
                                           AreaEval which, Real s, Real t,
                                           const std::array<int, 4>& signs, Real h = 1e-4)
{
  const AreaEval below = which == First ? Values : First;
  auto stencil = [&](Real ds, Real dt, int array)
  {
    std::vector<Real> d(basis->nBasis());
    const std::vector<Real> m2 = eval(basis, below, s - 2*ds, t - 2*dt, signs)[array];
    const std::vector<Real> m1 = eval(basis, below, s - ds, t - dt, signs)[array];
    const std::vector<Real> p1 = eval(basis, below, s + ds, t + dt, signs)[array];
    const std::vector<Real> p2 = eval(basis, below, s + 2*ds, t + 2*dt, signs)[array];
    for (std::size_t i = 0; i < d.size(); i++)
      d[i] = (m2[i] - 8*m1[i] + 8*p1[i] - p2[i])/(12*h);
    return d;
  };
  if (which == First)
    return { stencil(h, 0, 0), stencil(0, h, 0) };
  return { stencil(h, 0, 0), stencil(h, 0, 1), stencil(0, h, 1) };
}

} // namespace VARNTest

#endif // VARN_TEST_BASISFUNCTION_AREATESTTOOLS_H
