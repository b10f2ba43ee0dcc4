// A grid remade at another order from a linear grid: the geometry stays straight (every
// edge DOF at its edge's midpoint), the groups keep their indices, elements, neighbours
// and IDs, the result passes the grid check; the refused orders and categories.
#include <gtest/gtest.h>

#include <vector>

#include "CGTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{
typedef XField<PhysD3, TopoD3> Grid;
} // namespace

TEST(XFieldBuildFromGrid, ALinearGridRaisedToOrderTwoStaysStraight)
{
  // The two tetrahedra share a face and lie in separate cell groups, 0 and 1, so the trace between
  // them joins different groups.
  const auto linear = tetPair(0, 1);
  // With category None the new grid takes the source's basis, which is Lagrange, so both passes
  // expect the same result.
  for (BasisFunctionCategory category : {BasisFunctionCategory_Lagrange, BasisFunctionCategory_None})
  {
    const Grid grid(*linear, 2, category); // runs checkGrid
    // The source has 5 nodes. Each tetrahedron has 6 edges and 3 of them are shared, so order 2
    // adds 12 - 3 = 9 edge DOFs.
    ASSERT_EQ(grid.nDOF(), 5 + 9);
    EXPECT_EQ(grid.nElem(), 2);
    EXPECT_EQ(grid.cellIDs(), linear->cellIDs());
    EXPECT_EQ(grid.boundaryTraceIDs(), linear->boundaryTraceIDs());
    ASSERT_EQ(grid.nCellGroups(), 2);
    ASSERT_EQ(grid.nInteriorTraceGroups(), linear->nInteriorTraceGroups());
    ASSERT_EQ(grid.nBoundaryTraceGroups(), linear->nBoundaryTraceGroups());
    EXPECT_EQ(grid.nHubTraceGroups(), 0);

    // Row j holds the local end nodes of a tetrahedron's edge j in canonical order; edge 0 joins
    // nodes 2 and 3.
    const int edgeTable[6][2] = {{2, 3}, {3, 1}, {1, 2}, {2, 0}, {0, 3}, {0, 1}};
    for (int g = 0; g < 2; g++)
    {
      const auto& cells = grid.getCellGroup<Tet>(g);
      EXPECT_EQ(cells.order(), 2);
      EXPECT_EQ(cells.basisCategory(), BasisFunctionCategory_Lagrange);
      // Face signs are kept, since the neighbours still see each shared face in the same
      // orientation.
      EXPECT_EQ(cells.associativity(0).faceSign(), linear->getCellGroup<Tet>(g).associativity(0).faceSign());
      // DOF numbers may change between the grids, so nodes are matched by their local position in
      // the cell and compared by coordinates.
      const std::vector<int> oldNodes = nodeDOFs(linear->getCellGroup<Tet>(g), 0);
      const std::vector<int> nodes = nodeDOFs(cells, 0), edges = edgeDOFs(cells, 0);
      for (int k = 0; k < 4; k++)
        for (int d = 0; d < 3; d++)
          EXPECT_DOUBLE_EQ(grid.DOF(nodes[k])[d], linear->DOF(oldNodes[k])[d]);
      // A straight edge has its DOF at the mean of its end nodes. For j = 5 that is halfway
      // between local nodes 0 and 1 of the linear cell.
      for (int j = 0; j < 6; j++)
        for (int d = 0; d < 3; d++)
          EXPECT_DOUBLE_EQ(grid.DOF(edges[j])[d], 0.5*(linear->DOF(oldNodes[edgeTable[j][0]])[d] +
                                                        linear->DOF(oldNodes[edgeTable[j][1]])[d]));
    }

    for (int g = 0; g < grid.nBoundaryTraceGroups(); g++)
    {
      const auto& traces = grid.getBoundaryTraceGroup<Triangle>(g);
      const auto& old = linear->getBoundaryTraceGroup<Triangle>(g);
      ASSERT_EQ(traces.nElem(), old.nElem());
      EXPECT_EQ(traces.getGroupLeft(), old.getGroupLeft());
      EXPECT_EQ(traces.order(), 2);
      for (int e = 0; e < old.nElem(); e++)
      {
        // Elements keep their order within a group, so the same index e names the same trace in
        // both grids.
        EXPECT_EQ(traces.getElementLeft(e), old.getElementLeft(e));
        EXPECT_EQ(traces.getCanonicalTraceLeft(e).orientation, old.getCanonicalTraceLeft(e).orientation);
      }
    }
    const auto& interior = grid.getInteriorTraceGroup<Triangle>(0);
    const auto& oldInterior = linear->getInteriorTraceGroup<Triangle>(0);
    EXPECT_EQ(interior.getGroupRight(), oldInterior.getGroupRight());
    EXPECT_EQ(interior.getElementRight(0), oldInterior.getElementRight(0));
    EXPECT_EQ(interior.getCanonicalTraceRight(0).trace, oldInterior.getCanonicalTraceRight(0).trace);
    // The rebuilt traces view the new grid's coordinates, not those of the source.
    EXPECT_EQ(interior.DOF(), &grid.DOF(0));
  }
}

TEST(XFieldBuildFromGrid, RefusedOrdersAndCategories)
{
  const auto linear = oneTet();
  EXPECT_VARN_TEXT(Grid(*linear, 0, BasisFunctionCategory_Lagrange), AssertionException,
                   assertionText("order >= 1", "CG volume requires order >= 1"));
  // Volume grids take a hierarchical basis only up to order 2, so order 3 fails although the
  // category itself is allowed.
  EXPECT_VARN_TEXT(Grid(*linear, 3, BasisFunctionCategory_Hierarchical), AssertionException,
                   assertionText("(category == BasisFunctionCategory_Hierarchical && order <= 2) || "
                                 "category == BasisFunctionCategory_Lagrange || "
                                 "category == BasisFunctionCategory_None",
                                 "XField must use Hierarchical or Lagrange Basis"));
  // A linear Lagrange source taken at order 3 by category None.
  const Grid cubic(*linear, 3, BasisFunctionCategory_None);
  // A cubic tetrahedron has 4 nodes, 2 DOFs on each of 6 edges and 1 on each of 4 faces: 4 + 12 +
  // 4 = 20.
  EXPECT_EQ(cubic.nDOF(), 20);
  EXPECT_EQ(cubic.getCellGroup<Tet>(0).basisCategory(), BasisFunctionCategory_Lagrange);
}

// Two triangles raised to Lagrange order 2: each edge DOF at its edge's midpoint, the
// line traces with their own DOF maps and their source connectivity.
TEST(XFieldBuildFromGrid, TrianglesRaisedToOrderTwo)
{
  typedef XField<PhysD2, TopoD2> AreaGrid;
  // The unit square is cut along the edge from node 1 to node 2, and its four sides are split
  // between two boundary groups.
  const auto linear = lagrangeGrid<PhysD2, TopoD2>(
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, eTriangle, 1, {0, 1, 2}}, {0, eTriangle, 1, {1, 3, 2}}},
    {{0, eLine, 1, {0, 1}}, {0, eLine, 1, {1, 3}}, {1, eLine, 1, {3, 2}}, {1, eLine, 1, {2, 0}}});
  const AreaGrid grid(*linear, 2, BasisFunctionCategory_Lagrange);
  // The 4 nodes are joined by 5 edge DOFs: 3 + 3 edges less the shared one.
  ASSERT_EQ(grid.nDOF(), 4 + 5);
  for (int g = 0; g < grid.nBoundaryTraceGroups(); g++)
  {
    const auto& lines = grid.getBoundaryTraceGroup<Line>(g);
    const auto& old = linear->getBoundaryTraceGroup<Line>(g);
    ASSERT_EQ(lines.nElem(), old.nElem());
    for (int e = 0; e < old.nElem(); e++)
    {
      // End nodes come from the source trace and the edge DOF from the new trace, so the midpoint
      // test ties the two grids together.
      const std::vector<int> oldNodes = nodeDOFs(old, e), edge = edgeDOFs(lines, e);
      // A line of order 2 has exactly one DOF besides its two end nodes.
      ASSERT_EQ(edge.size(), 1u);
      for (int d = 0; d < 2; d++)
        EXPECT_DOUBLE_EQ(grid.DOF(edge[0])[d], 0.5*(linear->DOF(oldNodes[0])[d] + linear->DOF(oldNodes[1])[d]));
      EXPECT_EQ(lines.getElementLeft(e), old.getElementLeft(e));
      EXPECT_EQ(lines.getCanonicalTraceLeft(e).trace, old.getCanonicalTraceLeft(e).trace);
    }
  }
  EXPECT_VARN_TEXT(AreaGrid(*linear, 0, BasisFunctionCategory_Lagrange), AssertionException,
                   assertionText("order >= 1", "XField requires order >= 1"));
  // The condition for area grids sets no order limit on the hierarchical basis, unlike the volume
  // one; a Legendre basis is refused by its category.
  EXPECT_VARN_TEXT(AreaGrid(*linear, 2, BasisFunctionCategory_Legendre), AssertionException,
                   assertionText("category == BasisFunctionCategory_Hierarchical || "
                                 "category == BasisFunctionCategory_Lagrange || "
                                 "category == BasisFunctionCategory_None",
                                 "XField must use Hierarchical or Lagrange Basis"));
}

// A space-time grid without interior traces is raised; its boundary groups are rebuilt.
TEST(XFieldBuildFromGrid, APentatopeRaisedToOrderTwo)
{
  typedef XField<PhysD4, TopoD4> SpacetimeGrid;
  // Each of the 5 boundary tetrahedra leaves out one node of the pentatope; the first, {1, 2, 4,
  // 3}, is the facet opposite node 0.
  const auto linear = lagrangeGrid<PhysD4, TopoD4>(
    {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, {{0, ePentatope, 1, {0, 1, 2, 3, 4}}},
    {{0, eTet, 1, {1, 2, 4, 3}}, {0, eTet, 1, {0, 2, 3, 4}}, {0, eTet, 1, {0, 1, 4, 3}}, {0, eTet, 1, {0, 1, 2, 4}},
     {0, eTet, 1, {0, 1, 3, 2}}});
  const SpacetimeGrid grid(*linear, 2, BasisFunctionCategory_Lagrange);
  // A pentatope has 5 nodes and an edge for each pair of them, 10 in all, which gives 15.
  ASSERT_EQ(grid.nDOF(), 15);
  EXPECT_EQ(grid.getBoundaryTraceGroup<Tet>(0).nElem(), 5);
  // Edge (0, 1) of the pentatope joins the origin and (1, 0, 0, 0).
  const int edge = edgeDOFs(grid.getCellGroup<Pentatope>(0), 0)[0];
  EXPECT_DOUBLE_EQ(grid.DOF(edge)[0], 0.5);
  EXPECT_DOUBLE_EQ(grid.DOF(edge)[3], 0.0);
}

// A line grid raised to order 2: its node traces keep their nodes' coordinates and the
// line's middle DOF sits at the midpoint; a grid is not remade from itself.
TEST(XFieldBuildFromGrid, LinesRaisedToOrderTwoAndNoGridFromItself)
{
  typedef XField<PhysD1, TopoD1> LineGrid;
  // Two lines meet at 0.5, and each end of the interval has its own boundary group of one node.
  const auto linear = lagrangeGrid<PhysD1, TopoD1>({{0.0}, {0.5}, {1.0}}, {{0, eLine, 1, {0, 1}}, {0, eLine, 1, {1, 2}}},
                                                   {{0, eNode, 1, {0}}, {1, eNode, 1, {2}}});
  const LineGrid grid(*linear, 2, BasisFunctionCategory_Lagrange);
  // One middle DOF for each of the 2 lines, plus the 3 nodes.
  ASSERT_EQ(grid.nDOF(), 2 + 3);
  EXPECT_EQ(grid.nInteriorTraceGroups(), 1);
  int node = -1;
  // The node's number is read from the new trace, because raising the order may renumber the
  // nodes.
  grid.getBoundaryTraceGroup<Node>(1).associativity(0).getNodeGlobalMapping(&node, 1);
  EXPECT_DOUBLE_EQ(grid.DOF(node)[0], 1.0);
  // Cell 1 runs from 0.5 to 1.0, and its end nodes must keep that direction.
  const std::vector<int> nodes = nodeDOFs(grid.getCellGroup<Line>(0), 1);
  EXPECT_DOUBLE_EQ(grid.DOF(nodes[0])[0], 0.5);
  EXPECT_DOUBLE_EQ(grid.DOF(nodes[1])[0], 1.0);
  EXPECT_VARN_TEXT(LineGrid(*linear, 0, BasisFunctionCategory_Lagrange), AssertionException,
                   assertionText("order >= 1", "CG area requires order >= 1"));

  // Order 1 is a valid target as well: the remade grid has the same 3 nodes and no middle DOFs.
  LineGrid self(*linear, 1, BasisFunctionCategory_Lagrange);
  // Rebuilding would overwrite the source while it is being read, so a grid is refused as its own
  // source. The refusal comes before any change, and the 3 DOFs are still there.
  EXPECT_VARN_TEXT(self.buildFrom(self, 2, BasisFunctionCategory_Lagrange), AssertionException,
                   assertionText("&xfld != this"));
  EXPECT_EQ(self.nDOF(), 3);
}
