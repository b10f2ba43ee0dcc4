// A grid built from a Lagrange description: line, triangle and tetrahedron grids keep the
// description's IDs and coordinates, take their edge and face signs from the trace
// orientations and pass the grid check; the topology errors; the refused ghost group with
// a right side and the periodic group without a node map.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "Field/XField.h"
#include "src/Field/Partition/BuilderTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

const mpi::communicator world;

// The grid with its protected builders in reach.
template<class PhysDim, class TopoDim>
struct GridProbe : public XField<PhysDim, TopoDim>
{
  typedef XField<PhysDim, TopoDim> Base;
  typedef typename Base::OrientationTable OrientationTable;
  using Base::addCellGroupType;
  using Base::addInteriorGroupType;
  using Base::addBoundaryGroupType;
  using Base::boundaryTraceIDs_;
  using Base::ghostBoundaryTraceGroups_;
};

template<class Topology, class Grid>
std::vector<std::vector<int>> cellNodes(const Grid& grid, int group)
{
  const auto& cells = grid.template getCellGroup<Topology>(group);
  std::vector<std::vector<int>> nodes(cells.nElem(), std::vector<int>(Topology::NNode));
  for (int e = 0; e < cells.nElem(); e++)
    cells.associativity(e).getNodeGlobalMapping(nodes[e].data(), Topology::NNode);
  return nodes;
}

} // namespace

// Two triangles sharing the edge 1-2 inside the unit square. The matching makes the
// second triangle the left cell of that edge (its canonical edge 1, from 2 to 1); the
// first triangle's canonical edge 0 runs from 1 to 2, against the trace, and gets -1.
TEST(XFieldBuildFrom, TwoTrianglesKeepIDsAndTakeEdgeSignsFromTheTraces)
{
  XField_Lagrange<PhysD2> lagrange(world, NodeBalance);
  feed(lagrange, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, eTriangle, 1, {0, 1, 2}}, {0, eTriangle, 1, {1, 3, 2}}},
       {{0, eLine, 1, {0, 1}}, {0, eLine, 1, {1, 3}}, {1, eLine, 1, {3, 2}}, {1, eLine, 1, {2, 0}}});

  XField<PhysD2, TopoD2> grid;
  grid.buildFrom(lagrange);

  EXPECT_EQ(grid.comm(), lagrange.comm());
  ASSERT_EQ(grid.nDOF(), 4);
  EXPECT_EQ(grid.DOF(3)[0], 1.0);
  EXPECT_EQ(grid.DOF(3)[1], 1.0);
  EXPECT_EQ(grid.nElem(), 2);
  EXPECT_EQ(grid.cellIDs(), (std::vector<std::vector<int>>{{0, 1}}));
  EXPECT_EQ(grid.boundaryTraceIDs(), (std::vector<std::vector<int>>{{0, 1}, {2, 3}}));
  ASSERT_EQ(grid.nInteriorTraceGroups(), 1);
  ASSERT_EQ(grid.nBoundaryTraceGroups(), 2);
  EXPECT_EQ(grid.nGhostBoundaryTraceGroups(), 0);

  EXPECT_EQ(cellNodes<Triangle>(grid, 0), (std::vector<std::vector<int>>{{0, 1, 2}, {1, 3, 2}}));
  const auto& cells = grid.getCellGroup<Triangle>(0);
  EXPECT_EQ(cells.associativity(0).edgeSign(), (std::array<int, 3>{-1, 1, 1}));
  EXPECT_EQ(cells.associativity(1).edgeSign(), (std::array<int, 3>{1, 1, 1}));

  const auto& interior = grid.getInteriorTraceGroup<Line>(0);
  ASSERT_EQ(interior.nElem(), 1);
  EXPECT_EQ(interior.getElementLeft(0), 1);
  EXPECT_EQ(interior.getElementRight(0), 0);
  EXPECT_EQ(interior.getCanonicalTraceLeft(0).trace, 1);
  EXPECT_EQ(interior.getCanonicalTraceRight(0).trace, 0);
  EXPECT_EQ(interior.getCanonicalTraceRight(0).orientation, -1);
}

// A line grid numbered against its positions: the builder's node numbers are kept as
// the native numbers, and the node traces get canonical trace 1 at a cell's first vertex.
TEST(XFieldBuildFrom, ALineGridWithNodeTraces)
{
  XField_Lagrange<PhysD1> lagrange(world, NodeBalance);
  feed(lagrange, {{0.0}, {0.5}, {1.0}}, {{0, eLine, 1, {0, 1}}, {0, eLine, 1, {1, 2}}},
       {{0, eNode, 1, {0}}, {1, eNode, 1, {2}}});

  XField<PhysD1, TopoD1> grid;
  grid.buildFrom(lagrange);

  EXPECT_EQ(grid.nElem(), 2);
  EXPECT_EQ(grid.cellIDs(), (std::vector<std::vector<int>>{{0, 1}}));
  EXPECT_EQ(grid.boundaryTraceIDs(), (std::vector<std::vector<int>>{{0}, {1}}));
  for (int n = 0; n < 3; n++)
    EXPECT_EQ(grid.DOF(n)[0], 0.5*n);
  const auto& left = grid.getBoundaryTraceGroup<Node>(0);
  EXPECT_EQ(left.getCanonicalTraceLeft(0).trace, 1);
  const auto& right = grid.getBoundaryTraceGroup<Node>(1);
  EXPECT_EQ(right.getCanonicalTraceLeft(0).trace, 0);
  const auto& interior = grid.getInteriorTraceGroup<Node>(0);
  EXPECT_EQ(interior.getCanonicalTraceLeft(0).trace + interior.getCanonicalTraceRight(0).trace, 1);
}

// Two tetrahedra sharing a face: the right one sees the shared face with an orientation
// other than 1, and keeps it as that face's sign.
TEST(XFieldBuildFrom, TwoTetrahedraTakeFaceSignsFromTheTraces)
{
  XField_Lagrange<PhysD3> lagrange(world, NodeBalance);
  feed(lagrange, tetPairX(), tetPairCells(), tetPairTraces());

  XField<PhysD3, TopoD3> grid;
  grid.buildFrom(lagrange);

  EXPECT_EQ(grid.nElem(), 2);
  EXPECT_EQ(grid.cellIDs(), (std::vector<std::vector<int>>{{0, 1}}));
  ASSERT_EQ(grid.nInteriorTraceGroups(), 1);
  const auto& interior = grid.getInteriorTraceGroup<Triangle>(0);
  const CanonicalTraceToCell left = interior.getCanonicalTraceLeft(0);
  const CanonicalTraceToCell right = interior.getCanonicalTraceRight(0);
  const auto& cells = grid.getCellGroup<Tet>(0);
  EXPECT_EQ(cells.associativity(interior.getElementLeft(0)).faceSign()[left.trace], left.orientation);
  EXPECT_EQ(cells.associativity(interior.getElementRight(0)).faceSign()[right.trace], right.orientation);
  EXPECT_NE(right.orientation, 1);
}

TEST(XFieldBuildFrom, TopologiesTheGridDoesNotHoldAreRefused)
{
  const std::map<int, int> nodeMap;
  const std::vector<std::vector<int>> noOrientations;
  std::vector<LagrangeElementGroup_ptr> cellGroups;
  GridProbe<PhysD2, TopoD2>::OrientationTable table;
  const LagrangeElementGroup_ptr tets = std::make_shared<LagrangeElementGroup>(eTet, 1);
  const LagrangeConnectedGroup faces(eTriangle);

  GridProbe<PhysD2, TopoD2> area;
  EXPECT_VARN_TEXT(area.addCellGroupType(0, nodeMap, tets, noOrientations), DeveloperException,
                   developerError("Unknown cell topology = 4"));
  EXPECT_VARN_TEXT(area.addInteriorGroupType(0, nodeMap, faces, cellGroups, table), DeveloperException,
                   developerError("Unknown trace topology = 2"));

  GridProbe<PhysD1, TopoD1> line;
  EXPECT_VARN_TEXT(line.addCellGroupType(3, nodeMap, tets, noOrientations), DeveloperException,
                   developerError("Unknown cell topology = 4, group = 3"));
  EXPECT_VARN_TEXT(line.addBoundaryGroupType(2, nodeMap, faces, cellGroups, line.ghostBoundaryTraceGroups_, {},
                                             false, table),
                   DeveloperException, developerError("Unknown trace topology = 2, group = 2"));
}

// A boundary group of one edge of a triangle that names the triangle as its right cell
// too: as a ghost group it has no right side to take; as a boundary group no periodic
// map names it, so its right canonical trace is never found. Both are refused when the
// group is frozen, after the left orientation (and the trace ID) have been written.
TEST(XFieldBuildFrom, RightSidedGroupsWithoutTheirRightDataAreRefused)
{
  const std::map<int, int> nodeMap = {{0, 0}, {1, 1}, {2, 2}};
  const LagrangeElementGroup_ptr triangle = std::make_shared<LagrangeElementGroup>(eTriangle, 1);
  triangle->addElement(0, 0, {0, 1, 2});
  const std::vector<LagrangeElementGroup_ptr> cellGroups = {triangle};
  LagrangeConnectedGroup edges(eLine, 1, 0, 0);
  edges.addElement(ConnectedTrace{0, 7, eLine, {1, 2}, 1, 0, 0, 0, 0, 0, 1});

  struct Case { bool boundary; std::vector<PeriodicBCNodeMap> periodicity; const char* condition; };
  PeriodicBCNodeMap other;
  other.bndGroupL = 1;
  other.bndGroupR = 0;
  const std::vector<Case> cases = {
    {false, {}, "(elem >= 0) && (elem < nElem_) && isSetElemR_[elem]"},
    {true, {other}, "(GroupRType_ == eCellGroup) && (elem >= 0) && (elem < nElem_) && isSetCanonicalR_[elem]"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.condition);
    GridProbe<PhysD2, TopoD2> grid;
    grid.resizeBoundaryTraceGroups(1);
    grid.resizeGhostBoundaryTraceGroups(1);
    grid.boundaryTraceIDs_.resize(1);
    GridProbe<PhysD2, TopoD2>::OrientationTable table = {{{0, 0, 0}}};
    EXPECT_VARN_TEXT(grid.addBoundaryGroupType(0, nodeMap, edges, cellGroups, grid.ghostBoundaryTraceGroups_,
                                               c.periodicity, c.boundary, table),
                     AssertionException, assertionText(c.condition));
    EXPECT_EQ(table[0][0], (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(grid.boundaryTraceIDs_[0], c.boundary ? std::vector<int>{7} : std::vector<int>{});
  }
}
