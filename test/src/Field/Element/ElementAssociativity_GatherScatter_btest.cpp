// Gather and scatter of element values through the DOF maps of every topology: a gather
// reads every local DOF from the entry its map names and hands over rank and signs; a
// scatter right after it leaves the array as it was, writes the listed entries only and
// keeps the value scattered last where entries are shared; both refuse a missing array
// and an element of another size before they touch anything; a hierarchical triangle
// reads its tables by the signs it is handed.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ElementAssociativityTestTools.h"
#include "ElementTestCases.h"
#include "Field/Element/ElementAssociativityArea.h"
#include "Field/Element/ElementAssociativityLine.h"
#include "Field/Element/ElementAssociativitySpacetime.h"
#include "Field/Element/ElementAssociativityVolume.h"
#include "LinearAlgebra/DenseLinAlg/StaticSize/MatrixSymS.h"
#include "Surreal/SurrealS.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

template<class Topology>
using MapOf = ElementAssociativity<typename Topology::TopoDim, Topology>;
template<class Topology>
using BuilderOf = ElementAssociativityConstructor<typename Topology::TopoDim, Topology>;
template<class T, class Topology>
using ElementOf = Element<T, typename Topology::TopoDim, Topology>;
template<class Topology>
using BasisOf = typename ElementOf<double, Topology>::BasisType;

struct BasisChoice { int order; BasisFunctionCategory category; };

template<class Topology>
const BasisOf<Topology>* basisOf(const BasisChoice& choice)
{
  return BasisOf<Topology>::getBasisFunction(choice.order, choice.category);
}

// Distinct values of every value type moved: v in the first component, then v + 0.01,
// v + 0.02, ...
inline void fill(double& x, double v) { x = v; }
template<int N, class T>
void fill(DLA::VectorS<N, T>& x, double v)
{
  for (int i = 0; i < N; i++)
    fill(x[i], v + 0.01*i*(std::is_same<T, double>::value ? 1 : 10));
}
inline void fill(DLA::MatrixSymS<3, double>& x, double v)
{
  for (int i = 0; i < 3; i++)
    for (int j = 0; j <= i; j++)
      x(i, j) = v + 0.01*(3*i + j);
}

inline bool same(const double& a, const double& b) { return a == b; }
template<int N, class T>
bool same(const DLA::VectorS<N, T>& a, const DLA::VectorS<N, T>& b)
{
  for (int i = 0; i < N; i++)
    if (!same(a[i], b[i])) return false;
  return true;
}
inline bool same(const DLA::MatrixSymS<3, double>& a, const DLA::MatrixSymS<3, double>& b)
{
  for (int i = 0; i < 3; i++)
    for (int j = 0; j <= i; j++)
      if (a(i, j) != b(i, j)) return false;
  return true;
}

// +1, -1, +1, ... over the edges or faces of the topology.
template<class Topology, class Signs>
Signs alternating()
{
  Signs signs;
  for (int k = 0; k < static_cast<int>(signs.size()); k++)
    signs[k] = k % 2 ? -1 : 1;
  return signs;
}

// The map of a basis with the given global numbers and rank, and alternating signs.
template<class Topology>
MapOf<Topology> mapOf(const BasisOf<Topology>* basis, const std::vector<int>& globals, int rank)
{
  BuilderOf<Topology> b;
  b.resize(basis);
  b.setRank(rank);
  b.setGlobalMapping(globals);
  constexpr int D = Topology::TopoDim::D;
  if constexpr (D == 2)
    b.edgeSign() = alternating<Topology, typename BuilderOf<Topology>::IntNEdge>();
  else if constexpr (D >= 3)
    b.faceSign() = alternating<Topology, typename BuilderOf<Topology>::IntNFace>();
  MapOf<Topology> map;
  map = b;
  return map;
}

// The element's rank and signs as text.
template<class T, class TopoDim, class Topology>
std::string handedOf(const Element<T, TopoDim, Topology>& elem)
{
  std::string text = "rank " + std::to_string(elem.rank()) + " signs";
  if constexpr (TopoDim::D == 2)
    for (int s : elem.edgeSign()) text += " " + std::to_string(s);
  else if constexpr (TopoDim::D >= 3)
    for (int s : elem.faceSign()) text += " " + std::to_string(s);
  return text;
}

// Gather, then scatter at once, then scatter changed values.
template<class Topology, class T>
void checkRoundTrip(const BasisChoice& choice)
{
  const BasisOf<Topology>* basis = basisOf<Topology>(choice);
  const int n = basis->nBasis();
  const int N = 2*n + 3;
  std::vector<T> dof(N);
  for (int i = 0; i < N; i++)
    fill(dof[i], 1000 + i);
  std::vector<int> globals(n);
  for (int k = 0; k < n; k++)
    globals[k] = N - 1 - 2*k;
  const MapOf<Topology> map = mapOf<Topology>(basis, globals, 4);
  const std::string where = "order " + std::to_string(choice.order) + " category " + std::to_string(choice.category);

  ElementOf<T, Topology> elem(basis);
  map.getElement(elem, dof.data(), N);
  for (int k = 0; k < n; k++)
    EXPECT_TRUE(same(elem.DOF(k), dof[globals[k]])) << where << " local " << k;
  std::string handed = "rank 4 signs";
  if constexpr (Topology::TopoDim::D == 2)
    for (int s : map.edgeSign()) handed += " " + std::to_string(s);
  else if constexpr (Topology::TopoDim::D >= 3)
    for (int s : map.faceSign()) handed += " " + std::to_string(s);
  EXPECT_EQ(handedOf(elem), handed) << where;

  const std::vector<T> original = dof;
  map.setElement(elem, dof.data(), N);
  for (int i = 0; i < N; i++)
    EXPECT_TRUE(same(dof[i], original[i])) << where << " entry " << i;

  // Changed values go to the listed entries only; the element keeps its rank and signs.
  for (int k = 0; k < n; k++)
    fill(elem.DOF(k), -k);
  elem.setRank(9);
  const std::string before = handedOf(elem);
  map.setElement(elem, dof.data(), N);
  EXPECT_EQ(handedOf(elem), before) << where;
  std::vector<int> local(N, -1);
  for (int k = 0; k < n; k++)
    local[globals[k]] = k;
  for (int i = 0; i < N; i++)
    EXPECT_TRUE(same(dof[i], local[i] < 0 ? original[i] : elem.DOF(local[i]))) << where << " entry " << i;
}

// Two elements sharing their first m DOFs, the second also listing one of its own
// entries twice: the shared entries keep the second element's values, the entry listed
// twice the value of its later local DOF, every other entry its own element's value.
template<class Topology>
void checkLastScatterStays(const BasisChoice& choice, int m)
{
  const BasisOf<Topology>* basis = basisOf<Topology>(choice);
  const int n = basis->nBasis();
  std::vector<int> first = numbers(n, 0), second(n);
  for (int k = 0; k < n; k++)
    second[k] = k < m ? first[k] : n + k;
  second[n - 1] = second[m];
  const MapOf<Topology> a = mapOf<Topology>(basis, first, 0), b = mapOf<Topology>(basis, second, 1);
  std::vector<double> dof(2*n, -1);
  ElementOf<double, Topology> ea(basis), eb(basis);
  for (int k = 0; k < n; k++)
  {
    ea.DOF(k) = 100 + k;
    eb.DOF(k) = 200 + k;
  }
  a.setElement(ea, dof.data(), 2*n);
  b.setElement(eb, dof.data(), 2*n);
  std::vector<double> expected(2*n, -1);
  for (int k = 0; k < n; k++)
    expected[first[k]] = 100 + k;
  for (int k = 0; k < n; k++)
    expected[second[k]] = 200 + k;
  EXPECT_EQ(expected[second[m]], 200 + n - 1);
  EXPECT_EQ(dof, expected) << "order " << choice.order;
}

// A missing array, and an element of another size: refused before anything is touched.
template<class Topology>
void checkRefusals(const BasisChoice& choice, const BasisChoice& other, const std::string& gatherText,
                   const std::string& scatterText)
{
  const BasisOf<Topology>* basis = basisOf<Topology>(choice);
  const int n = basis->nBasis();
  const MapOf<Topology> map = mapOf<Topology>(basis, numbers(n, 0), 3);
  ElementOf<double, Topology> elem(basisOf<Topology>(other));
  ASSERT_NE(elem.nDOF(), n);
  for (int k = 0; k < elem.nDOF(); k++)
    elem.DOF(k) = 50 + k;
  std::vector<double> dof(n + elem.nDOF(), 7.0);
  const std::string handed = handedOf(elem);
  const ElementOf<double, Topology> copy(elem);

  EXPECT_VARN_TEXT(map.getElement(elem, static_cast<const double*>(nullptr), 0), AssertionException,
                   assertionText("(DOF != __null)"));
  EXPECT_VARN_TEXT(map.setElement(elem, static_cast<double*>(nullptr), 0), AssertionException,
                   assertionText("(DOF != __null)"));
  EXPECT_VARN_TEXT(map.getElement(elem, dof.data(), static_cast<int>(dof.size())), AssertionException,
                   assertionText(gatherText));
  EXPECT_VARN_TEXT(map.setElement(elem, dof.data(), static_cast<int>(dof.size())), AssertionException,
                   assertionText(scatterText));
  EXPECT_EQ(handedOf(elem), handed);
  for (int k = 0; k < elem.nDOF(); k++)
    EXPECT_EQ(elem.DOF(k), copy.DOF(k));
  EXPECT_EQ(dof, std::vector<double>(dof.size(), 7.0));
}

const BasisFunctionCategory Legendre_ = BasisFunctionCategory_Legendre;
const BasisFunctionCategory Lagrange_ = BasisFunctionCategory_Lagrange;
const BasisFunctionCategory Hierarchical_ = BasisFunctionCategory_Hierarchical;

} // namespace

TEST(ElementAssociativityGatherScatter, ScatterAfterGatherLeavesTheArrayAsItWas)
{
  for (const BasisChoice& c : {BasisChoice{1, Lagrange_}, BasisChoice{3, Lagrange_}, BasisChoice{2, Legendre_},
                               BasisChoice{4, Hierarchical_}})
  {
    checkRoundTrip<Line, double>(c);
    checkRoundTrip<Line, DLA::VectorS<3, double>>(c);
  }
  for (const BasisChoice& c : {BasisChoice{1, Lagrange_}, BasisChoice{3, Lagrange_}, BasisChoice{3, Hierarchical_}})
  {
    checkRoundTrip<Triangle, double>(c);
    checkRoundTrip<Triangle, DLA::MatrixSymS<3, double>>(c);
    checkRoundTrip<Triangle, DLA::VectorS<2, DLA::VectorS<3, double>>>(c);
  }
  for (const BasisChoice& c : {BasisChoice{2, Lagrange_}, BasisChoice{1, Hierarchical_}})
  {
    checkRoundTrip<Quad, double>(c);
    checkRoundTrip<Quad, DLA::VectorS<7, double>>(c);
  }
  for (const BasisChoice& c : {BasisChoice{1, Lagrange_}, BasisChoice{4, Lagrange_}, BasisChoice{1, Hierarchical_},
                               BasisChoice{2, Hierarchical_}})
  {
    checkRoundTrip<Tet, double>(c);
    checkRoundTrip<Tet, DLA::VectorS<3, double>>(c);
    checkRoundTrip<Tet, DLA::MatrixSymS<3, double>>(c);
  }
  for (const BasisChoice& c : {BasisChoice{2, Lagrange_}, BasisChoice{1, Hierarchical_}})
    checkRoundTrip<Hex, double>(c);
  for (int order = 1; order <= 4; order++)
    checkRoundTrip<Pentatope, DLA::VectorS<4, double>>({order, Lagrange_});
}

TEST(ElementAssociativityGatherScatter, ASharedEntryKeepsTheValueScatteredLast)
{
  checkLastScatterStays<Line>({3, Lagrange_}, 1);
  checkLastScatterStays<Triangle>({1, Lagrange_}, 1);
  checkLastScatterStays<Triangle>({2, Lagrange_}, 2);
  checkLastScatterStays<Quad>({2, Lagrange_}, 2);
  checkLastScatterStays<Tet>({3, Lagrange_}, 3);
  checkLastScatterStays<Hex>({2, Lagrange_}, 4);
  checkLastScatterStays<Pentatope>({2, Lagrange_}, 4);
}

TEST(ElementAssociativityGatherScatter, RefusedBeforeAnythingIsTouched)
{
  checkRefusals<Line>({2, Lagrange_}, {3, Lagrange_}, "fldElem.nDOF() == nNode_ + nEdge_", "fldElem.nDOF() == nNode_ + nEdge_");
  const std::string area = "fldElem.nDOF() == nNode_ + nEdge_ + nCell_";
  checkRefusals<Triangle>({1, Lagrange_}, {2, Lagrange_}, area, area);
  checkRefusals<Quad>({2, Lagrange_}, {1, Lagrange_}, area, area);
  const std::string volume = "fldElem.nDOF() == nNode_ + nEdge_ + nFace_ + nCell_";
  checkRefusals<Tet>({2, Lagrange_}, {3, Lagrange_}, volume, volume);
  checkRefusals<Hex>({1, Lagrange_}, {2, Lagrange_}, volume, volume);
  checkRefusals<Pentatope>({2, Lagrange_}, {3, Lagrange_}, "fldElem.nDOF() == nNode_ + nEdge_ + nArea_ + nFace_ + nCell_",
                           "fldElem.nDOF() == nNode_ + nEdge_ + nFace_ + nArea_ + nCell_");
}

TEST(ElementAssociativityGatherScatter, AHierarchicalTriangleReadsItsTablesByTheSignsItIsHanded)
{
  // With an edge reversed the edge functions change sign: the cached values at the rule
  // points must still equal the basis evaluated there with the element's signs.
  const BasisOf<Triangle>* basis = BasisOf<Triangle>::HierarchicalP3;
  BuilderOf<Triangle> b(basis);
  b.setRank(0);
  b.setGlobalMapping(numbers(10, 0));
  b.setEdgeSign(-1, 1);
  b.setEdgeSign(-1, 2);
  const MapOf<Triangle> map(b);
  std::vector<double> dof(10);
  for (int i = 0; i < 10; i++)
    dof[i] = 1 + 0.5*i;
  ElementOf<double, Triangle> elem(basis);
  map.getElement(elem, dof.data(), 10);
  EXPECT_EQ(elem.edgeSign(), (Int3{1, -1, -1}));
  for (int i = 0; i < 3; i++)
    for (QuadraturePoint<TopoD2> point : cellPoints<ElementCase<Triangle>>(i))
    {
      double cached, free;
      elem.eval(point, cached);
      point.kind = 1;
      elem.eval(point, free);
      EXPECT_NEAR(cached, free, 1e-12) << "rule " << i << " point " << point.n;
    }

  // Signs the cache keeps no tables for: the element refuses with the values, rank and
  // signs already stored.
  b.setRank(8);
  b.setEdgeSign(7, 0);
  const MapOf<Triangle> odd(b);
  ElementOf<double, Triangle> other(basis);
  EXPECT_THROW(odd.getElement(other, dof.data(), 10), std::out_of_range);
  EXPECT_EQ(handedOf(other), "rank 8 signs 7 -1 -1");
  for (int k = 0; k < 10; k++)
    EXPECT_EQ(other.DOF(k), dof[k]);
}

TEST(ElementAssociativityGatherScatter, DerivativeNumbersGatheredFromValues)
{
  // One derivative, zero after the gather; the value the array's.
  for (const BasisChoice& c : {BasisChoice{2, Lagrange_}, BasisChoice{2, Hierarchical_}})
  {
    const BasisOf<Tet>* basis = basisOf<Tet>(c);
    const int n = basis->nBasis();
    const MapOf<Tet> map = mapOf<Tet>(basis, numbers(n, 1), 2);
    std::vector<double> dof(n + 1);
    for (int i = 0; i <= n; i++)
      dof[i] = 0.25*i;
    ElementOf<SurrealS<1>, Tet> elem(basis);
    for (int k = 0; k < n; k++)
    {
      elem.DOF(k).value() = -1;
      elem.DOF(k).deriv(0) = 5;
    }
    map.getElement(elem, dof.data(), n + 1);
    for (int k = 0; k < n; k++)
    {
      EXPECT_EQ(elem.DOF(k).value(), dof[k + 1]);
      EXPECT_EQ(elem.DOF(k).deriv(0), 0.0);
    }
    EXPECT_EQ(handedOf(elem), "rank 2 signs 1 -1 1 -1");
  }
  const BasisOf<Hex>* hex = BasisOf<Hex>::HierarchicalP1;
  const MapOf<Hex> map = mapOf<Hex>(hex, numbers(8, 0), 1);
  std::vector<double> dof(8, 3.0);
  ElementOf<SurrealS<1>, Hex> elem(hex);
  map.getElement(elem, dof.data(), 8);
  EXPECT_EQ(elem.DOF(7).value(), 3.0);
  EXPECT_EQ(handedOf(elem), "rank 1 signs 1 -1 1 -1 1 -1");
}
