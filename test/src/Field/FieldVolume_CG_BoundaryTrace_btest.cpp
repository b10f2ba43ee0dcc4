// The continuous-Galerkin boundary-trace field on two tetrahedra: its numbering through
// the trace constructor (one and two macro groups), its groups, maps and element maps,
// the empty field, and the refused choices, orders and categories.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "CGTestTools.h"
#include "Field/FieldVolume_CG_BoundaryTrace.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef Field_CG_BoundaryTrace<PhysD3, TopoD3, double> TraceField;
typedef FieldAssociativity<FieldGroupAreaTraits<Triangle, double>> TriangleGroup;

// The grid nodes of element e of grid boundary group g.
std::vector<int> gridNodes(const XField<PhysD3, TopoD3>& grid, int g, int e)
{
  return nodeDOFs(grid.getBoundaryTraceGroup<Triangle>(g), e);
}

} // namespace

// Boundary faces (0, 1, 3) and (4, 3, 1) share the edge 1-3: in one macro group the edges
// (0,1), (0,3), (1,3), (1,4), (3,4) get 0 to 4 and the nodes 0, 1, 3, 4 get 5 to 8; in two
// macro groups each face numbers its three edges and then, after all edges, its nodes.
TEST(FieldCGBoundaryTrace, TwoTrianglesInOneAndInTwoMacroGroups)
{
  const auto grid = tetPair();
  const TraceField one(*grid, 2, BasisFunctionCategory_Lagrange, {0, 1});
  ASSERT_EQ(one.nDOF(), 9);
  EXPECT_EQ(one.nElem(), 2);
  EXPECT_EQ(one.nDOFpossessed(), 9);
  EXPECT_EQ(one.nDOFghost(), 0);
  EXPECT_EQ(one.nCellGroups(), 0);
  EXPECT_EQ(one.nInteriorTraceGroups(), 0);
  ASSERT_EQ(one.nBoundaryTraceGroups(), 2);
  const std::map<std::pair<int, int>, int> edgeDOF = {{{0, 1}, 0}, {{0, 3}, 1}, {{1, 3}, 2}, {{1, 4}, 3}, {{3, 4}, 4}};
  const std::map<int, int> nodeDOF = {{0, 5}, {1, 6}, {3, 7}, {4, 8}};
  const int edgeTable[3][2] = {{1, 2}, {2, 0}, {0, 1}};
  for (int g = 0; g < 2; g++)
  {
    const TriangleGroup& traces = one.getBoundaryTraceGroup<Triangle>(g);
    EXPECT_EQ(traces.DOF(), &one.DOF(0));
    EXPECT_EQ(traces.nDOF(), 9);
    EXPECT_EQ(traces.order(), 2);
    const std::vector<int> nodes = gridNodes(*grid, g, 0);
    const std::vector<int> edges = edgeDOFs(traces, 0);
    for (int k = 0; k < 3; k++)
    {
      EXPECT_EQ(nodeDOFs(traces, 0)[k], nodeDOF.at(nodes[k]));
      const int a = nodes[edgeTable[k][0]], b = nodes[edgeTable[k][1]];
      EXPECT_EQ(edges[k], edgeDOF.at({std::min(a, b), std::max(a, b)}));
    }
    EXPECT_EQ(traces.associativity(0).edgeSign(), (std::array<int, 3>{1, 1, 1}));
  }
  for (int k = 0; k < 9; k++)
    EXPECT_EQ(one.local2nativeDOFmap(k), k);

  const TraceField two({{0}, {1}}, *grid, 2, BasisFunctionCategory_Lagrange);
  ASSERT_EQ(two.nDOF(), 12);
  std::vector<int> first = edgeDOFs(two.getBoundaryTraceGroup<Triangle>(0), 0);
  std::vector<int> second = edgeDOFs(two.getBoundaryTraceGroup<Triangle>(1), 0);
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(first, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(second, (std::vector<int>{3, 4, 5}));
  first = nodeDOFs(two.getBoundaryTraceGroup<Triangle>(0), 0);
  second = nodeDOFs(two.getBoundaryTraceGroup<Triangle>(1), 0);
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(first, (std::vector<int>{6, 7, 8}));
  EXPECT_EQ(second, (std::vector<int>{9, 10, 11}));
}

// Lagrange order 3: each face has one interior DOF (first of all), the shared edge 1-3
// is run in opposite directions by the two faces and listed in opposite orders.
TEST(FieldCGBoundaryTrace, ASharedEdgeOfOrderThreeRunsBothWays)
{
  const auto grid = tetPair();
  const TraceField fld(*grid, 3, BasisFunctionCategory_Lagrange, {0, 1});
  EXPECT_EQ(fld.nDOF(), 2 + 2*5 + 4);
  const int edgeTable[3][2] = {{1, 2}, {2, 0}, {0, 1}};
  std::vector<std::vector<int>> shared;
  for (int g = 0; g < 2; g++)
  {
    const TriangleGroup& traces = fld.getBoundaryTraceGroup<Triangle>(g);
    EXPECT_EQ(cellDOFs(traces, 0), (std::vector<int>{g}));
    const std::vector<int> nodes = gridNodes(*grid, g, 0), edges = edgeDOFs(traces, 0);
    for (int k = 0; k < 3; k++)
    {
      const int a = nodes[edgeTable[k][0]], b = nodes[edgeTable[k][1]];
      if (std::min(a, b) == 1 && std::max(a, b) == 3)
        shared.push_back({a, edges[2*k], edges[2*k + 1]});
    }
  }
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_NE(shared[0][0], shared[1][0]);
  EXPECT_EQ(shared[0][1], shared[1][2]);
  EXPECT_EQ(shared[0][2], shared[1][1]);
}

// The chosen groups in the chosen order; groups 0 and 2 are not in the field.
TEST(FieldCGBoundaryTrace, GroupsFollowTheListAndAnEmptyListGivesAnEmptyField)
{
  const auto grid = tetPair();
  const TraceField fld(*grid, 1, BasisFunctionCategory_Hierarchical, {3, 1});
  EXPECT_EQ(fld.getLocalBoundaryTraceGroups(), (std::vector<int>{-1, 1, -1, 0}));
  EXPECT_EQ(fld.getGlobalBoundaryTraceGroups(), (std::vector<int>{3, 1}));
  EXPECT_EQ(fld.nElem(), 3);
  EXPECT_EQ(fld.nDOF(), 4); // the nodes of tetrahedron 1
  EXPECT_EQ(fld.getBoundaryTraceGroup<Triangle>(0).nElem(), 2);
  EXPECT_EQ(fld.getBoundaryTraceGroup<Triangle>(1).nElem(), 1);
  EXPECT_EQ(fld.fieldKind(), 0);
  EXPECT_VARN_TEXT(fld.nDOFCellGroup(0), DeveloperException,
                   developerError("Field<PhysDim, TopoDim, T>::nDOFCellGroup - Function not implemented in derived "
                                  "class."));

  const TraceField all(*grid, 1, BasisFunctionCategory_Lagrange);
  EXPECT_EQ(all.nBoundaryTraceGroups(), 4);
  EXPECT_EQ(all.nDOF(), 5);
  EXPECT_EQ(all.getLocalBoundaryTraceGroups(), (std::vector<int>{0, 1, 2, 3}));

  const TraceField copy(all);
  EXPECT_EQ(copy.nDOF(), 5);
  EXPECT_EQ(copy.getBoundaryTraceGroup<Triangle>(2).DOF(), &copy.DOF(0));
  EXPECT_EQ(nodeDOFs(copy.getBoundaryTraceGroup<Triangle>(2), 1), nodeDOFs(all.getBoundaryTraceGroup<Triangle>(2), 1));

  // The empty field of the solver's wake: no groups, no DOFs, no ghosts.
  for (const TraceField& empty : {TraceField(*grid, 1, BasisFunctionCategory_Hierarchical, std::vector<int>{}),
                                  TraceField({}, *grid, 1, BasisFunctionCategory_Hierarchical),
                                  TraceField({{}}, *grid, 1, BasisFunctionCategory_Hierarchical)})
  {
    EXPECT_EQ(empty.nElem(), 0);
    EXPECT_EQ(empty.nDOF(), 0);
    EXPECT_EQ(empty.nDOFghost(), 0);
    EXPECT_EQ(empty.nBoundaryTraceGroups(), 0);
    EXPECT_EQ(empty.getLocalBoundaryTraceGroups(), (std::vector<int>{-1, -1, -1, -1}));
  }
}

TEST(FieldCGBoundaryTrace, RefusedChoicesOrdersAndCategories)
{
  const auto grid = tetPair();
  EXPECT_VARN_TEXT((TraceField({{0, 1}, {1, 2}}, *grid, 1, BasisFunctionCategory_Lagrange)), AssertionException,
                   assertionText("std::find_first_of(it->begin(),it->end(),it2->begin(),it2->end())== it->end()",
                                 "Boundary groups can only be in one macro group"));
  EXPECT_VARN_TEXT((TraceField(*grid, 1, BasisFunctionCategory_Lagrange, {0, 4})), AssertionException,
                   assertionText("BoundaryGroups[i] >=0 && BoundaryGroups[i] < xfld_.nBoundaryTraceGroups()"));
  EXPECT_VARN_TEXT((TraceField(*grid, 0, BasisFunctionCategory_Hierarchical)), AssertionException,
                   assertionText("order >= 1", "CG boundary face requires order >= 1"));
  const std::string category =
    "(category == BasisFunctionCategory_Hierarchical && order <= 2) || (category == BasisFunctionCategory_Lagrange)";
  EXPECT_VARN_TEXT((TraceField(*grid, 3, BasisFunctionCategory_Hierarchical)), AssertionException,
                   assertionText(category, "CG must use Hierarchical or Lagrange Basis, order = 3, category = 4"));
  EXPECT_VARN_TEXT((TraceField(*grid, 1, BasisFunctionCategory_Legendre)), AssertionException,
                   assertionText(category, "CG must use Hierarchical or Lagrange Basis, order = 1, category = 0"));

  // Disjoint macro groups are accepted and share no DOF along their common edge 1-3.
  const TraceField split({{0, 2}, {1}}, *grid, 1, BasisFunctionCategory_Lagrange);
  EXPECT_EQ(split.nDOF(), 4 + 3);
}

// The six quadrilateral faces of a hexahedron at order 2: one interior DOF per face
// (numbered first), one per edge, one per node.
TEST(FieldCGBoundaryTrace, QuadrilateralFacesOfOrderTwo)
{
  const auto grid = oneHex();
  const Field_CG_BoundaryTrace<PhysD3, TopoD3, DLA::VectorS<2, double>> fld(*grid, 2, BasisFunctionCategory_Lagrange);
  ASSERT_EQ(fld.nDOF(), 6 + 12 + 8);
  const auto& faces = fld.getBoundaryTraceGroup<Quad>(0);
  ASSERT_EQ(faces.nElem(), 6);
  std::vector<int> interior;
  for (int e = 0; e < 6; e++)
  {
    interior.push_back(cellDOFs(faces, e).at(0));
    for (int dof : edgeDOFs(faces, e))
      EXPECT_TRUE(dof >= 6 && dof < 18);
  }
  std::sort(interior.begin(), interior.end());
  EXPECT_EQ(interior, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(fld.DOF(25)[1], 0.0);
}

// The constant assignment of Field on the multiplier field, and on the empty one.
TEST(FieldCGBoundaryTrace, ConstantAssignment)
{
  const auto grid = tetPair();
  TraceField fld(*grid, 2, BasisFunctionCategory_Lagrange, {0, 1});
  EXPECT_EQ(&(fld = -2.0), &fld);
  for (int k = 0; k < fld.nDOF(); k++)
    EXPECT_NEAR(fld.DOF(k), -2.0, 1e-12) << k;
  TraceField empty(*grid, 1, BasisFunctionCategory_Hierarchical, std::vector<int>{});
  empty = 0.0;
  EXPECT_EQ(empty.nDOF(), 0);
}
