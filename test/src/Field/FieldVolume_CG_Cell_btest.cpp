// The continuous-Galerkin cell field on two tetrahedra in two cell groups: its DOFs,
// cell and boundary-trace groups and maps for all, listed and macro-grouped cell groups,
// the copy, and the refused choices, orders and categories.
#include <gtest/gtest.h>

#include <vector>

#include "CGTestTools.h"
#include "Field/FieldVolume_CG_Cell.h"

using namespace VARN;
using namespace VARNTest;

namespace
{
typedef Field_CG_Cell<PhysD3, TopoD3, double> CellField;
} // namespace

// Order 1 over both cell groups: one DOF per node, all zero; both cell groups and every
// boundary group; a trace element's nodes carry the DOFs its left cell gives them.
TEST(FieldCGCell, OrderOneHasOneZeroDOFPerNode)
{
  const auto grid = tetPair(0, 1);
  const CellField fld(*grid, 1, BasisFunctionCategory_Hierarchical);
  ASSERT_EQ(fld.nDOF(), 5);
  EXPECT_EQ(fld.nElem(), 2);
  EXPECT_EQ(fld.nDOFpossessed(), 5);
  EXPECT_EQ(fld.nDOFghost(), 0);
  EXPECT_EQ(fld.fieldKind(), 0);
  for (int k = 0; k < 5; k++)
  {
    EXPECT_EQ(fld.DOF(k), 0.0);
    EXPECT_EQ(fld.local2nativeDOFmap(k), k);
  }
  ASSERT_EQ(fld.nCellGroups(), 2);
  EXPECT_EQ(fld.nInteriorTraceGroups(), 0);
  EXPECT_EQ(fld.nHubTraceGroups(), 0);
  ASSERT_EQ(fld.nBoundaryTraceGroups(), 4);
  EXPECT_EQ(fld.getLocalBoundaryTraceGroups(), (std::vector<int>{0, 1, 2, 3}));

  std::map<int, int> dofOfNode;
  for (int g = 0; g < 2; g++)
  {
    const auto& cells = fld.getCellGroup<Tet>(g);
    EXPECT_EQ(cells.DOF(), &fld.DOF(0));
    EXPECT_EQ(cells.nDOF(), 5);
    const std::vector<int> gridNodes = nodeDOFs(grid->getCellGroup<Tet>(g), 0), nodes = nodeDOFs(cells, 0);
    for (int k = 0; k < 4; k++)
    {
      EXPECT_EQ(nodes[k], gridNodes[k]); // native nodes 0 to 4 are numbered 0 to 4
      dofOfNode[gridNodes[k]] = nodes[k];
    }
  }
  for (int g = 0; g < 4; g++)
  {
    const auto& traces = fld.getBoundaryTraceGroup<Triangle>(g);
    EXPECT_EQ(traces.DOF(), &fld.DOF(0));
    for (int e = 0; e < traces.nElem(); e++)
    {
      const std::vector<int> gridNodes = nodeDOFs(grid->getBoundaryTraceGroup<Triangle>(g), e);
      const std::vector<int> nodes = nodeDOFs(traces, e);
      for (int k = 0; k < 3; k++)
        EXPECT_EQ(nodes[k], dofOfNode.at(gridNodes[k]));
    }
  }
}

// Order 1 over both cell groups: each cell's map carries its grid cell's rank and face
// signs (the second tet sees the shared face reversed), with the order and DOF count of
// the basis.
TEST(FieldCGCell, OrderOneMapsCarryTheGridCellsRankAndFaceSigns)
{
  const auto grid = tetPair(0, 1);
  const CellField fld(*grid, 1, BasisFunctionCategory_Hierarchical);
  bool reversed = false;
  for (int g = 0; g < 2; g++)
  {
    const auto& cells = fld.getCellGroup<Tet>(g);
    const auto& gridCells = grid->getCellGroup<Tet>(g);
    ASSERT_EQ(cells.nElem(), gridCells.nElem());
    for (int e = 0; e < cells.nElem(); e++)
    {
      const auto& map = cells.associativity(e);
      const auto& gridMap = gridCells.associativity(e);
      EXPECT_EQ(map.rank(), gridMap.rank());
      EXPECT_EQ(map.order(), 1);
      EXPECT_EQ(map.nDOF(), 4);
      EXPECT_EQ(map.nEdge(), 0);
      EXPECT_EQ(map.faceSign(), gridMap.faceSign());
      for (int sign : gridMap.faceSign())
        reversed = reversed || sign != 1;
    }
  }
  EXPECT_TRUE(reversed);
}

// Listed cell groups in the given order; only the boundary groups on covered cells.
TEST(FieldCGCell, ListedAndMacroGroupedCellGroups)
{
  const auto grid = tetPair(0, 1);
  const CellField second(*grid, 2, BasisFunctionCategory_Lagrange, {1});
  EXPECT_EQ(second.nDOF(), 4 + 6);
  EXPECT_EQ(second.nElem(), 1);
  EXPECT_EQ(second.getLocalCellGroups(), (std::vector<int>{-1, 0}));
  // Boundary groups 1 and 3 lie on cell group 1.
  EXPECT_EQ(second.getLocalBoundaryTraceGroups(), (std::vector<int>{-1, 0, -1, 1}));
  EXPECT_EQ(second.getBoundaryTraceGroup<Triangle>(1).nElem(), 2);

  const CellField reversed(*grid, 1, BasisFunctionCategory_Lagrange, {1, 0});
  EXPECT_EQ(reversed.getLocalCellGroups(), (std::vector<int>{1, 0}));

  const CellField apart({{0}, {1}}, *grid, 1, BasisFunctionCategory_Lagrange);
  EXPECT_EQ(apart.nDOF(), 8);
  EXPECT_EQ(apart.getLocalCellGroups(), (std::vector<int>{0, 1}));
  EXPECT_EQ(apart.getLocalBoundaryTraceGroups(), (std::vector<int>{0, 1, 2, 3}));

  const CellField copy(apart);
  EXPECT_EQ(copy.nDOF(), 8);
  EXPECT_EQ(copy.getCellGroup<Tet>(1).DOF(), &copy.DOF(0));
  EXPECT_EQ(nodeDOFs(copy.getCellGroup<Tet>(1), 0), nodeDOFs(apart.getCellGroup<Tet>(1), 0));

  const CellField empty({}, *grid, 1, BasisFunctionCategory_Lagrange);
  EXPECT_EQ(empty.nDOF(), 0);
  EXPECT_EQ(empty.nElem(), 0);
  EXPECT_EQ(empty.nCellGroups(), 0);
  EXPECT_EQ(empty.nBoundaryTraceGroups(), 0);

  const CellField cubic(*grid, 3, BasisFunctionCategory_Lagrange);
  EXPECT_EQ(cubic.nDOF(), 7 + 2*9 + 5);
}

TEST(FieldCGCell, RefusedChoicesOrdersAndCategories)
{
  const auto grid = tetPair(0, 1);
  EXPECT_VARN_TEXT((CellField({{0, 1}, {1}}, *grid, 1, BasisFunctionCategory_Lagrange)), AssertionException,
                   assertionText("std::find_first_of(it->begin(),it->end(),it2->begin(),it2->end())== it->end()",
                                 "Cell groups can only be in one macro group"));
  EXPECT_VARN_TEXT((CellField(*grid, 1, BasisFunctionCategory_Lagrange, {2})), AssertionException,
                   assertionText("CellGroups[i] >=0 && CellGroups[i] < xfld_.nCellGroups()"));
  EXPECT_VARN_TEXT((CellField(*grid, 0, BasisFunctionCategory_Lagrange)), AssertionException,
                   assertionText("order >= 1", "CG volume requires order >= 1"));
  const std::string category =
    "(category == BasisFunctionCategory_Hierarchical && order <= 2) || category == BasisFunctionCategory_Lagrange";
  for (const auto& c : std::vector<std::pair<int, BasisFunctionCategory>>{{3, BasisFunctionCategory_Hierarchical},
                                                                          {1, BasisFunctionCategory_Legendre}})
    EXPECT_VARN_TEXT((CellField(*grid, c.first, c.second)), AssertionException,
                     assertionText(category, "CG volume must use Hierarchical or Lagrange Basis"));
}

// The constant assignment of Field: a Lagrange field holds the constant at every DOF, a
// hierarchical one of order 1 at its node DOFs; the same field is returned.
TEST(FieldCGCell, ConstantAssignment)
{
  const auto grid = tetPair(0, 1);
  for (BasisFunctionCategory category : {BasisFunctionCategory_Lagrange, BasisFunctionCategory_Hierarchical})
  {
    CellField fld(*grid, category == BasisFunctionCategory_Lagrange ? 2 : 1, category);
    EXPECT_EQ(&(fld = 1.5), &fld);
    for (int k = 0; k < fld.nDOF(); k++)
      EXPECT_NEAR(fld.DOF(k), 1.5, 1e-12) << k;
  }
}
