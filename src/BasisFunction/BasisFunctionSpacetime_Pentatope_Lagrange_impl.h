// The pentatope Lagrange classes: node enumeration and evaluation of the products of
// shifted barycentric coordinates. Derivatives come from evaluating the same product in
// derivative numbers, first (SurrealS<4>) and second (SurrealS<4, SurrealS<4>>) order.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_PENTATOPE_LAGRANGE_IMPL_H
#define VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_PENTATOPE_LAGRANGE_IMPL_H

#include "BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange.h"

#include "Surreal/SurrealS.h"
#include "tools/VARNException.h"

namespace VARN
{

// Builds the node tables once and evaluates the basis functions from them. The constructor drives
// next() to list the multi-indices, reorders them with the vertices first into multiIndex_, and
// derives the coordinate arrays from that same order, so row i, node i and function i belong
// together. Evaluation then reads only multiIndex_: valueAt, gradientAt and hessianAt hand row i
// to lagrangeProduct with plain, single or nested derivative numbers, and the array methods loop
// over these. No method alters the tables after construction, which lets one instance be shared.
template<int Order>
BasisFunctionSpacetime<Pentatope, Lagrange, Order>::BasisFunctionSpacetime()
{
  std::vector<int> enumerated;
  enumerated.reserve(N_*NBasis);
  std::vector<int> x(N_, 0);
  bool more = false;
  do
  {
    next(more, x);
    // The insertion follows next() and precedes the loop test, so the last index is stored too,
    // although the step that produces it clears more.
    enumerated.insert(enumerated.end(), x.begin(), x.end());
  }
  while (more);

  // Must come out equal to NBasis, since the evaluation loops run to NBasis and read one row each;
  // order 2 gives 15.
  const int nIndex = static_cast<int>(enumerated.size())/N_;

  // Vertex k has its first four entries all zero (k = 0) or Order in entry k - 1.
  std::vector<int> position(nIndex, -1);
  // Four entries are enough to recognise a vertex because the fifth follows from the sum. For
  // order 2, vertex 0 is (0,0,0,0,2), enumerated last, while vertex 1 is (2,0,0,0,0), enumerated
  // first.
  for (int k = 0; k < 5; k++)
  {
    for (int i = 0; i < nIndex; i++)
    {
      bool match = true;
      for (int j = 0; j < 4; j++)
        match = match && enumerated[N_*i + j] == (j == k - 1 ? Order : 0);
      if (match)
      {
        position[i] = k;
        break;
      }
    }
  }
  // The remaining indices take positions from 5 on in enumeration order; for order 2, (1,1,0,0,0)
  // becomes function 5. Order 1 has none left.
  int free = 5;
  for (int i = 0; i < nIndex; i++)
    if (position[i] < 0)
      position[i] = free++;

  multiIndex_.assign(N_*nIndex, 0);
  for (int i = 0; i < nIndex; i++)
    for (int j = 0; j < N_; j++)
      multiIndex_[N_*position[i] + j] = enumerated[N_*i + j];

  sNode_.resize(nIndex);
  tNode_.resize(nIndex);
  uNode_.resize(nIndex);
  vNode_.resize(nIndex);
  for (int i = 0; i < nIndex; i++)
  {
    // The cast prevents integer division, which would turn 1/2 into 0. For order 2, (1,1,0,0,0)
    // gives the edge midpoint (0.5, 0.5, 0, 0).
    sNode_[i] = static_cast<Real>(multiIndex_[N_*i + 0])/Order;
    tNode_[i] = static_cast<Real>(multiIndex_[N_*i + 1])/Order;
    uNode_[i] = static_cast<Real>(multiIndex_[N_*i + 2])/Order;
    vNode_[i] = static_cast<Real>(multiIndex_[N_*i + 3])/Order;
  }
}

template<int Order>
void
BasisFunctionSpacetime<Pentatope, Lagrange, Order>::next(bool& more, std::vector<int>& x) const
{
  VARN_ASSERT(x.size()==N_);

  if (!more)
  {
    more = true;
    x[0] = Order;
    x[1] = x[2] = x[3] = x[4] = 0;
  }
  else
  {
    // Finds the last nonzero entry before the fifth, takes one from it and gives all that remains
    // to its right-hand neighbour, which keeps the sum at Order. For order 2, (1,0,0,0,1) has k =
    // 0 and becomes (0,2,0,0,0). While more is true, such an entry exists, so x[k] cannot go
    // negative.
    int k = 3;
    while (k > 0 && x[k] <= 0)
      k--;
    x[k]--;
    int sum = 0;
    for (int j = 0; j <= k; j++)
      sum += x[j];
    x[k + 1] = Order - sum;
    for (int j = k + 2; j < N_; j++)
      x[j] = 0;
  }

  if (x[4] == Order)
    more = false;
}

template<int Order>
template<class T>
T
BasisFunctionSpacetime<Pentatope, Lagrange, Order>::lagrangeProduct(const int* alpha, const T* x) const
{
  // The sum of alpha is the order, so f is an integer at every node. At another node some
  // coordinate has a smaller index than alpha, and one factor f - j vanishes there; at the
  // function's own node N equals D, the product of the factorials. For (2,0,0,0,0) the result is
  // 2s(2s - 1)/2, which is 1 at s = 1 and 0 at s = 0.5.
  const Real p = static_cast<Real>(alpha[0] + alpha[1] + alpha[2] + alpha[3] + alpha[4]);

  T N = 1;
  T D = 1;
  for (int k = 0; k < 4; k++)
  {
    if (alpha[k] == 0)
      continue;
    const T f = p*x[k];
    for (int j = 0; j < alpha[k]; j++)
    {
      N = N*(f - static_cast<Real>(j));
      D = D*static_cast<Real>(alpha[k] - j);
    }
  }
  if (alpha[4] > 0)
  {
    T sum = 0;
    sum = sum + x[0];
    sum = sum + x[1];
    sum = sum + x[2];
    sum = sum + x[3];
    // The fifth barycentric coordinate is formed from the other four, so its derivatives reach the
    // result through sum.
    const T f = (1 - sum)*p;
    for (int j = 0; j < alpha[4]; j++)
    {
      N = N*(f - static_cast<Real>(j));
      D = D*static_cast<Real>(alpha[4] - j);
    }
  }
  return N/D;
}

template<int Order>
void
BasisFunctionSpacetime<Pentatope, Lagrange, Order>::valueAt(int i, const Real* x, Real& phi) const
{
  phi = lagrangeProduct<Real>(multiIndex(i), x);
}

template<int Order>
void
BasisFunctionSpacetime<Pentatope, Lagrange, Order>::gradientAt(int i, const Real* x, Real* gradient) const
{
  typedef SurrealS<4> S;
  S xs[4];
  for (int k = 0; k < 4; k++)
  {
    xs[k] = x[k];
    // Unit seed in slot k: phi.deriv(k) is then the partial derivative in coordinate k.
    xs[k].deriv(k) = 1;
  }
  const S phi = lagrangeProduct<S>(multiIndex(i), xs);
  for (int k = 0; k < 4; k++)
    gradient[k] = phi.deriv(k);
}

template<int Order>
void
BasisFunctionSpacetime<Pentatope, Lagrange, Order>::hessianAt(int i, const Real* x, Real* hessian) const
{
  typedef SurrealS<4> S;
  typedef SurrealS<4, S> SS;
  SS xs[4];
  for (int k = 0; k < 4; k++)
  {
    // Both levels need a seed. The inner one, in value, differentiates once, and the outer one
    // differentiates that result again; with either missing, the mixed entries read below would
    // all be zero.
    S value = x[k];
    value.deriv(k) = 1;
    xs[k] = 0.0;
    xs[k].value() = value;
    xs[k].deriv(k) = 1.0;
  }
  const SS phi = lagrangeProduct<SS>(multiIndex(i), xs);
  // Only b <= a is stored, since the matrix is symmetric. The pairs run (0,0), (1,0), (1,1), (2,0)
  // and so on, giving the order ss, st, tt, su that evalBasisHessianDerivative unpacks by
  // position.
  int n = 0;
  for (int a = 0; a < 4; a++)
    for (int b = 0; b <= a; b++)
      hessian[n++] = phi.deriv(a).deriv(b);
}

template<int Order>
void
BasisFunctionSpacetime<Pentatope, Lagrange, Order>::evalBasisFunction(
    int i, const std::vector<double>& x, Real& phi) const
{
  // x must hold at least four entries and i must lie in 0 to NBasis - 1; neither is checked here
  // or in the two derivative versions.
  valueAt(i, x.data(), phi);
}

template<int Order>
void
BasisFunctionSpacetime<Pentatope, Lagrange, Order>::evalBasisFunctionGradient(
    int i, const std::vector<double>& x, Real* gradient) const
{
  gradientAt(i, x.data(), gradient);
}

template<int Order>
void
BasisFunctionSpacetime<Pentatope, Lagrange, Order>::evalBasisFunctionHessian(
    int i, const std::vector<double>& x, Real* hessian) const
{
  hessianAt(i, x.data(), hessian);
}

template<int Order>
void
BasisFunctionSpacetime<Pentatope, Lagrange, Order>::evalBasis(
    const Real& s, const Real& t, const Real& u, const Real& v,
    const Int5&, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi==nBasis());
  const Real x[4] = {s, t, u, v};
  for (int i = 0; i < NBasis; i++)
    valueAt(i, x, phi[i]);
}

template<int Order>
void
BasisFunctionSpacetime<Pentatope, Lagrange, Order>::evalBasisDerivative(
    const Real& s, const Real& t, const Real& u, const Real& v, const Int5&,
    Real* phis, Real* phit, Real* phiu, Real* phiv, int nphi) const
{
  VARN_ASSERT(nphi==nBasis());
  const Real x[4] = {s, t, u, v};
  for (int i = 0; i < NBasis; i++)
  {
    Real g[4];
    gradientAt(i, x, g);
    phis[i] = g[0];
    phit[i] = g[1];
    phiu[i] = g[2];
    phiv[i] = g[3];
  }
}

template<int Order>
void
BasisFunctionSpacetime<Pentatope, Lagrange, Order>::evalBasisHessianDerivative(
    const Real& s, const Real& t, const Real& u, const Real& v, const Int5&,
    Real* phiss, Real* phist, Real* phitt,
    Real* phisu, Real* phitu, Real* phiuu,
    Real* phisv, Real* phitv, Real* phiuv, Real* phivv) const
{
  // No length is passed, so each of the ten arrays must already have room for NBasis entries.
  const Real x[4] = {s, t, u, v};
  for (int i = 0; i < NBasis; i++)
  {
    Real h[10];
    hessianAt(i, x, h);
    phiss[i] = h[0];
    phist[i] = h[1];
    phitt[i] = h[2];
    phisu[i] = h[3];
    phitu[i] = h[4];
    phiuu[i] = h[5];
    phisv[i] = h[6];
    phitv[i] = h[7];
    phiuv[i] = h[8];
    phivv[i] = h[9];
  }
}

template<int Order>
void
BasisFunctionSpacetime<Pentatope, Lagrange, Order>::coordinates(
    std::vector<double>& s, std::vector<double>& t, std::vector<double>& u, std::vector<double>& v) const
{
  // Assignment copies the tables, so a caller may change its vectors without touching the shared
  // instance.
  s = sNode_;
  t = tNode_;
  u = uNode_;
  v = vNode_;
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONSPACETIME_PENTATOPE_LAGRANGE_IMPL_H
