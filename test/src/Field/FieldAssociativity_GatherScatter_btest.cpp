// Gather and scatter of element values through a group: a gather copies the values at
// the element's DOF numbers, its rank and its signs into the element, a scatter writes
// the values alone back, so a scatter right after a gather leaves the field as it was;
// shared DOFs keep the value scattered last; derivative numbers are gathered with zero
// derivatives; grid geometry elements are filled the same way; the refusals touch
// nothing, and a prefetch hint where a gather would be refused is ignored.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Field/Element/ElementXFieldArea.h"
#include "FieldAssociativityTestTools.h"
#include "Surreal/SurrealS.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Three elements overlapping by two DOFs in a field with spare entries: every element
// gathers its values, rank and signs; scattering it back changes nothing; scattering
// new values changes the element's entries only.
template<class Traits>
void checkRoundTrip(const typename FieldAssociativity<Traits>::BasisType* basis)
{
  typedef typename Traits::TopologyType Topology;
  typedef typename Traits::T T;
  const int n = basis->nBasis();
  const std::string where = std::string(typeid(Topology).name()) + " order " + std::to_string(basis->order()) +
                            " category " + std::to_string(basis->category());
  BuilderOf<Topology> builder(basis, 0);
  const std::vector<std::vector<int>> globals = numbering(3, n, n - 2 > 0 ? n - 2 : 1);
  fill<Topology>(builder, globals);
  FieldAssociativity<Traits> group(builder);
  // A prefetch hint where a gather would be refused (no DOF array, elements outside the
  // group) is ignored.
  group.prefetchElement(0);
  const int nDOF = globals[2][0] + 3;
  std::vector<T> dof = valuesOf<T>(nDOF, 1000);
  group.setDOF(dof.data(), nDOF);
  const std::vector<T> original = dof;
  for (int e : {-1, 0, 2, 3, 1 << 30})
    group.prefetchElement(e);
  for (int i = 0; i < nDOF; i++)
    EXPECT_TRUE(same(dof[i], original[i])) << where << " entry " << i;

  ElementOf<T, Topology> elem(basis);
  for (int e = 0; e < 3; e++)
  {
    group.getElement(elem, e);
    for (int k = 0; k < n; k++)
      EXPECT_TRUE(same(elem.DOF(k), original[globals[e][k]])) << where << " element " << e << " local " << k;
    EXPECT_EQ(handedOf(elem), handedOf<Topology>(e)) << where << " element " << e;
    group.setElement(elem, e);
    for (int i = 0; i < nDOF; i++)
      EXPECT_TRUE(same(dof[i], original[i])) << where << " element " << e << " entry " << i;
  }

  // New values of element 1, with another rank and signs the scatter does not read.
  for (int k = 0; k < n; k++)
    setValue(elem.DOF(k), -k);
  elem.setRank(99);
  group.setElement(elem, 1);
  std::vector<int> local(nDOF, -1);
  for (int k = 0; k < n; k++)
    local[globals[1][k]] = k;
  for (int i = 0; i < nDOF; i++)
    EXPECT_TRUE(same(dof[i], local[i] < 0 ? original[i] : elem.DOF(local[i]))) << where << " entry " << i;
  EXPECT_EQ(elem.rank(), 99);
}

// The builder of the refusals' quadrilateral group: two elements of the Lagrange P2
// basis, element 1 on DOFs 3 to 11.
BuilderOf<Quad>& quadBuilder(BuilderOf<Quad>& b)
{
  fill<Quad>(b, numbering(2, 9, 3));
  return b;
}

} // namespace

TEST(FieldAssociativityGatherScatter, ScatterAfterGatherLeavesTheFieldAsItWas)
{
  checkRoundTrip<NodeGroupTraits>(BasisFunctionNodeBase::singleton());
  checkRoundTrip<XFieldGroupLineTraits<PhysD1, TopoD1>>(BasisFunctionLineBase::LagrangeP3);
  checkRoundTrip<FieldGroupAreaTraits<Triangle, DLA::MatrixSymS<3, double>>>(BasisFunctionAreaBase<Triangle>::HierarchicalP2);
  checkRoundTrip<FieldGroupAreaTraits<Quad, DLA::VectorS<7, double>>>(BasisFunctionAreaBase<Quad>::LagrangeP2);
  checkRoundTrip<XFieldGroupAreaTraits<PhysD3, TopoD2, Triangle>>(BasisFunctionAreaBase<Triangle>::LagrangeP3);
  checkRoundTrip<FieldGroupVolumeTraits<Tet, DLA::VectorS<1, double>>>(BasisFunctionVolumeBase<Tet>::HierarchicalP2);
  checkRoundTrip<FieldGroupVolumeTraits<Hex, double>>(BasisFunctionVolumeBase<Hex>::LagrangeP2);
  checkRoundTrip<XFieldGroupVolumeTraits<PhysD3, TopoD3, Tet>>(BasisFunctionVolumeBase<Tet>::LagrangeP1);
  checkRoundTrip<XFieldGroupSpacetimeTraits<PhysD4, TopoD4, Pentatope>>(BasisFunctionSpacetimeBase<Pentatope>::LagrangeP2);
}

TEST(FieldAssociativityGatherScatter, RefusedInOrderBeforeAnythingIsTouched)
{
  typedef FieldAssociativity<FieldGroupAreaTraits<Quad, double>> Group;
  const BasisFunctionAreaBase<Quad>* p2 = BasisFunctionAreaBase<Quad>::LagrangeP2;
  BuilderOf<Quad> b(p2, 0);
  std::vector<double> dof(12, 7.0);
  Group group(quadBuilder(b));
  group.setDOF(dof.data(), 12);
  const Group unattached(b);
  const Group none(BuilderOf<Quad>(p2, 0));

  // An element of the group's basis, one of another basis of as many functions, and a
  // group whose element 1 was sized for a smaller basis.
  const BasisFunctionAreaBase<Quad>* legendre = BasisFunctionAreaBase<Quad>::LegendreP2;
  ASSERT_EQ(legendre->nBasis(), 9);
  RecordOf<Quad>& small = b.setAssociativity(1);
  small.resize(BasisFunctionAreaBase<Quad>::LagrangeP1);
  small.setRank(1);
  small.setGlobalMapping(numbers(4, 0));
  Group mixed(b);
  mixed.setDOF(dof.data(), 12);

  ElementOf<double, Quad> elem(BasisFunctionAreaBase<Quad>::LagrangeP2), foreign(legendre);
  for (int k = 0; k < 9; k++)
    elem.DOF(k) = foreign.DOF(k) = 50 + k;
  const std::string range = "(elem >= 0) && (elem < nElem_)", noDOF = "(DOF_ != __null)";
  const std::string basis = "basis_ == fldElem.basis()", count = "fldElem.nDOF() == nNode_ + nEdge_ + nCell_";
  const struct
  {
    std::string what;
    std::function<void()> call;
    std::string text;
  } cases[] = {
    {"gather -1", [&] { group.getElement(elem, -1); }, range},
    {"scatter nElem", [&] { group.setElement(elem, 2); }, range},
    {"gather without elements or DOFs", [&] { none.getElement(elem, 0); }, range},
    {"gather out of range without DOFs", [&] { unattached.getElement(elem, 2); }, range},
    {"gather without DOFs", [&] { unattached.getElement(elem, 0); }, noDOF},
    {"gather another basis", [&] { group.getElement(foreign, 0); }, basis},
    {"scatter another basis", [&] { group.setElement(foreign, 1); }, basis},
    {"gather a map of another count", [&] { mixed.getElement(elem, 1); }, count},
    {"scatter a map of another count", [&] { mixed.setElement(elem, 1); }, count},
  };
  for (const auto& c : cases)
  {
    try
    {
      c.call();
      ADD_FAILURE() << c.what << ": nothing raised";
    }
    catch (const AssertionException& e)
    {
      EXPECT_EQ(developerText(e), assertionText(c.text)) << c.what;
      const std::string file = throwFile(e);
      if (c.text != count)
      {
        EXPECT_EQ(file.substr(file.rfind("Field/")), "Field/FieldAssociativity.h") << c.what;
      }
    }
    for (int k = 0; k < 9; k++)
      EXPECT_EQ(elem.DOF(k), 50 + k) << c.what;
    EXPECT_EQ(handedOf(elem), "rank -1 signs 1 1 1 1") << c.what;
    EXPECT_EQ(dof, std::vector<double>(12, 7.0)) << c.what;
  }
}

TEST(FieldAssociativityGatherScatter, SharedDOFsGatherAlikeAndKeepTheValueScatteredLast)
{
  // Two P2 triangles sharing the edge from node 1 to node 2: nodes 1 and 2 and the
  // edge's DOF, listed by the second element with that edge reversed.
  BuilderOf<Triangle> builder(BasisFunctionAreaBase<Triangle>::LagrangeP2, 0);
  fill<Triangle>(builder, {{0, 1, 2, 4, 5, 6}, {3, 2, 1, 4, 7, 8}});
  builder.setAssociativity(1).edgeSign() = {-1, 1, 1};
  FieldAssociativity<FieldGroupAreaTraits<Triangle, DLA::VectorS<2, double>>> group(builder);
  std::vector<DLA::VectorS<2, double>> dof = valuesOf<DLA::VectorS<2, double>>(9, 1);
  group.setDOF(dof.data(), 9);

  typedef ElementOf<DLA::VectorS<2, double>, Triangle> Elem;
  Elem a(BasisFunctionAreaBase<Triangle>::LagrangeP2), b(BasisFunctionAreaBase<Triangle>::LagrangeP2);
  group.getElement(a, 0);
  group.getElement(b, 1);
  EXPECT_TRUE(same(a.DOF(1), b.DOF(2)) && same(a.DOF(2), b.DOF(1)) && same(a.DOF(3), b.DOF(3)));
  EXPECT_TRUE(same(b.DOF(3), dof[4]));
  EXPECT_EQ(handedOf(a), "rank 10 signs 1 -1 1");
  EXPECT_EQ(handedOf(b), "rank 11 signs -1 1 1");

  for (int k = 0; k < 6; k++)
  {
    setValue(a.DOF(k), 100 + k);
    setValue(b.DOF(k), 200 + k);
  }
  group.setElement(a, 0);
  group.setElement(b, 1);
  const int fromA[] = {0, -1, -1, -1, 5, 6}, fromB[] = {3, 2, 1, 4, 7, 8};
  for (int k = 0; k < 6; k++)
  {
    if (fromA[k] >= 0)
    {
      EXPECT_TRUE(same(dof[fromA[k]], a.DOF(k))) << "local " << k;
    }
    EXPECT_TRUE(same(dof[fromB[k]], b.DOF(k))) << "local " << k;
  }
}

TEST(FieldAssociativityGatherScatter, DerivativeNumbersAreGatheredWithZeroDerivatives)
{
  BuilderOf<Tet> builder(BasisFunctionVolumeBase<Tet>::HierarchicalP2, 0);
  fill<Tet>(builder, numbering(2, 10, 4));
  FieldAssociativity<FieldGroupVolumeTraits<Tet, double>> group(builder);
  std::vector<double> dof = valuesOf<double>(14, 0.5);
  group.setDOF(dof.data(), 14);
  ElementOf<SurrealS<1>, Tet> elem(BasisFunctionVolumeBase<Tet>::HierarchicalP2);
  for (int k = 0; k < 10; k++)
  {
    elem.DOF(k).value() = -1;
    elem.DOF(k).deriv(0) = 5;
  }
  group.getElement(elem, 1);
  for (int k = 0; k < 10; k++)
  {
    EXPECT_EQ(elem.DOF(k).value(), dof[13 - k]);
    EXPECT_EQ(elem.DOF(k).deriv(0), 0.0);
  }
  EXPECT_EQ(handedOf(elem), "rank 11 signs -1 1 -1 1");
}

TEST(FieldAssociativityGatherScatter, AGridGroupFillsItsGeometryElements)
{
  BuilderOf<Triangle> builder(BasisFunctionAreaBase<Triangle>::LagrangeP1, 0);
  fill<Triangle>(builder, {{0, 1, 2}, {1, 3, 2}});
  FieldAssociativity<XFieldGroupAreaTraits<PhysD2, TopoD2, Triangle>> grid(builder);
  std::vector<DLA::VectorS<2, double>> nodes = {{0, 0}, {2, 0}, {0, 3}, {2, 3}};
  grid.setDOF(nodes.data(), 4);
  ElementXField<PhysD2, TopoD2, Triangle> xfldElem(BasisFunctionAreaBase<Triangle>::LagrangeP1);
  grid.getElement(xfldElem, 0);
  EXPECT_DOUBLE_EQ(xfldElem.jacobianDeterminant(), 3);
  grid.getElement(xfldElem, 1);
  EXPECT_DOUBLE_EQ(xfldElem.jacobianDeterminant(), 3);
  EXPECT_EQ(xfldElem.rank(), 11);
}

TEST(FieldAssociativityGatherScatter, AHierarchicalQuadRefusesSignsWithoutTablesAfterTakingThem)
{
  BuilderOf<Quad> builder(BasisFunctionAreaBase<Quad>::HierarchicalP1, 0);
  fill<Quad>(builder, numbering(1, 4, 0));
  builder.setAssociativity(0).edgeSign() = {1, 7, 1, 1};
  FieldAssociativity<FieldGroupAreaTraits<Quad, double>> group(builder);
  std::vector<double> dof = {1, 2, 3, 4};
  group.setDOF(dof.data(), 4);
  ElementOf<double, Quad> elem(BasisFunctionAreaBase<Quad>::HierarchicalP1);
  EXPECT_THROW(group.getElement(elem, 0), std::out_of_range);
  EXPECT_EQ(handedOf(elem), "rank 10 signs 1 7 1 1");
  for (int k = 0; k < 4; k++)
    EXPECT_EQ(elem.DOF(k), dof[3 - k]);
}
