// Helpers of the area basis tests: evaluation of a triangle or quadrilateral basis through
// one interface (values, first or second derivatives as arrays of vectors), finite
// differences of those evaluations, array comparison, and the checks of the Lagrange node
// queries shared by both topologies.
#ifndef VARN_TEST_BASISFUNCTION_AREATESTTOOLS_H
#define VARN_TEST_BASISFUNCTION_AREATESTTOOLS_H

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "BasisFunction/BasisFunctionArea.h"
#include "BasisFunction/BasisFunctionArea_Lagrange.h"
#include "BasisFunctionTestTools.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/VectorS.h"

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

inline void expectArray(const std::vector<Real>& actual, const std::vector<Real>& expected, Real tol,
                        const std::string& what)
{
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); i++)
    EXPECT_NEAR(actual[i], expected[i], tol) << what << " entry " << i;
}

inline Real sum(const std::vector<Real>& v)
{
  Real r = 0;
  for (Real x : v) r += x;
  return r;
}

// The two forms of a topology's Lagrange node query.
typedef void (*NodeLists)(int order, std::vector<double>& s, std::vector<double>& t);
typedef void (*NodePoints)(int order, std::vector<VARN::DLA::VectorS<2, Real>>& nodes);

// Node lattices (P s, P t) by order, in node order.
typedef std::vector<std::vector<std::array<int, 2>>> NodeLattices;

// The lists of orders 1 to maxOrder are the lattices over P; s and t first hold 40 and
// tHeld other entries.
inline void expectLagrangeNodeLists(NodeLists lists, const NodeLattices& lattices, int maxOrder,
                                    std::size_t tHeld)
{
  for (int P = 1; P <= maxOrder; P++)
  {
    std::vector<double> s(40, 9.0), t(tHeld, 9.0);
    lists(P, s, t);
    const std::vector<std::array<int, 2>>& expected = lattices[P];
    ASSERT_EQ(s.size(), expected.size()) << "order " << P;
    ASSERT_EQ(t.size(), expected.size()) << "order " << P;
    for (std::size_t k = 0; k < expected.size(); k++)
    {
      EXPECT_EQ(s[k], double(expected[k][0])/P) << "order " << P << " node " << k;
      EXPECT_EQ(t[k], double(expected[k][1])/P) << "order " << P << " node " << k;
    }
  }
}

// The member coordinates of the Lagrange class of order P, 1 to Order.
template<class Topology, int Order>
void lagrangeCoordinates(int P, std::vector<double>& s, std::vector<double>& t)
{
  if (P == Order)
    VARN::BasisFunctionArea<Topology, VARN::Lagrange, Order>::singleton()->coordinates(s, t);
  else if constexpr (Order > 1)
    lagrangeCoordinates<Topology, Order - 1>(P, s, t);
}

// For orders 1 to MaxOrder the lists, the class members and the points agree.
template<class Topology, int MaxOrder>
void expectLagrangeNodeFormsAgree(NodeLists lists, NodePoints points)
{
  for (int P = 1; P <= MaxOrder; P++)
  {
    std::vector<double> s, t, cs, ct;
    lists(P, s, t);
    lagrangeCoordinates<Topology, MaxOrder>(P, cs, ct);
    EXPECT_EQ(cs, s);
    EXPECT_EQ(ct, t);

    std::vector<VARN::DLA::VectorS<2, Real>> nodes(30);
    points(P, nodes);
    ASSERT_EQ(nodes.size(), s.size());
    for (std::size_t k = 0; k < s.size(); k++)
    {
      EXPECT_EQ(nodes[k][0], s[k]);
      EXPECT_EQ(nodes[k][1], t[k]);
    }
  }
}

// An unsupported order raises the query's text, name included, and leaves the lists and
// the points (entry held set to (5, 6)) as they were.
inline void expectUnsupportedLagrangeOrder(NodeLists lists, NodePoints points, const std::string& name,
                                           int order, std::size_t held)
{
  std::vector<double> s = {1, 2}, t = {3};
  const std::string text = "Developer Error!!!\n" + name + " - Unsupported order = "
                         + std::to_string(order) + ".";
  EXPECT_VARN_TEXT(lists(order, s, t), VARN::DeveloperException, text);
  EXPECT_EQ(s, std::vector<double>({1, 2}));
  EXPECT_EQ(t, std::vector<double>({3}));

  std::vector<VARN::DLA::VectorS<2, Real>> nodes(2);
  nodes[held][0] = 5; nodes[held][1] = 6;
  EXPECT_VARN_TEXT(points(order, nodes), VARN::DeveloperException, text);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[held][0], 5);
  EXPECT_EQ(nodes[held][1], 6);
}

} // namespace VARNTest

#endif // VARN_TEST_BASISFUNCTION_AREATESTTOOLS_H
