// The trace groups of the continuous-Galerkin cell constructor: every trace element
// refers to the DOFs of the cell on its left, put into its own node and edge order, with
// the source group's connectivity copied unchanged; the refused left cell groups.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "CGTestTools.h"
#include "Field/Field_CG_CellConstructor_Trace_impl.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef FieldAssociativity<FieldGroupVolumeTraits<Tet, double>> TetGroup;
typedef XField<PhysD3, TopoD3>::FieldTraceGroupType<Triangle> GridTriangles;

// What the cells of a numbering say: the DOF of each grid node, the DOF list of each
// edge run from its first to its second grid node, the DOFs of each canonical face.
struct CellDOFs
{
  std::map<int, int> node;
  std::map<std::pair<int, int>, std::vector<int>> edge;
  std::map<std::pair<int, int>, std::vector<int>> face; // (element, canonical face)
};

CellDOFs cellDOFsOf(const XField<PhysD3, TopoD3>& grid, const TetGroup& cells, int p)
{
  const int edgeTable[6][2] = {{2, 3}, {3, 1}, {1, 2}, {2, 0}, {0, 3}, {0, 1}};
  CellDOFs dofs;
  for (int e = 0; e < cells.nElem(); e++)
  {
    const std::vector<int> gridNodes = nodeDOFs(grid.getCellGroup<Tet>(0), e);
    const std::vector<int> nodes = nodeDOFs(cells, e), edges = edgeDOFs(cells, e), faces = faceDOFs(cells, e);
    for (int k = 0; k < 4; k++)
      dofs.node[gridNodes[k]] = nodes[k];
    for (int j = 0; j < 6; j++)
    {
      const int a = gridNodes[edgeTable[j][0]], b = gridNodes[edgeTable[j][1]];
      std::vector<int> list(edges.begin() + j*(p - 1), edges.begin() + (j + 1)*(p - 1));
      dofs.edge[{a, b}] = list;
      std::reverse(list.begin(), list.end());
      dofs.edge[{b, a}] = list;
    }
    const int nFace = static_cast<int>(faces.size())/4;
    for (int f = 0; f < 4; f++)
      dofs.face[{e, f}] = std::vector<int>(faces.begin() + f*nFace, faces.begin() + (f + 1)*nFace);
  }
  return dofs;
}

// Trace element e of built against the cells: its nodes, edges (table (1,2), (2,0),
// (0,1)) and interior are the left cell's, and its connectivity is the source's.
void expectMatchesCells(const GridTriangles& built, const GridTriangles& source, const CellDOFs& dofs, int p)
{
  const int edgeTable[3][2] = {{1, 2}, {2, 0}, {0, 1}};
  ASSERT_EQ(built.nElem(), source.nElem());
  EXPECT_EQ(built.getGroupLeft(), source.getGroupLeft());
  EXPECT_EQ(built.getGroupRight(), source.getGroupRight());
  for (int e = 0; e < source.nElem(); e++)
  {
    EXPECT_EQ(built.getElementLeft(e), source.getElementLeft(e));
    EXPECT_EQ(built.getCanonicalTraceLeft(e).trace, source.getCanonicalTraceLeft(e).trace);
    EXPECT_EQ(built.getCanonicalTraceLeft(e).orientation, source.getCanonicalTraceLeft(e).orientation);
    EXPECT_EQ(built.getElementRight(e), source.getElementRight(e));
    EXPECT_EQ(built.getCanonicalTraceRight(e).trace, source.getCanonicalTraceRight(e).trace);
    const std::vector<int> gridNodes = nodeDOFs(source, e), nodes = nodeDOFs(built, e), edges = edgeDOFs(built, e);
    for (int k = 0; k < 3; k++)
      EXPECT_EQ(nodes[k], dofs.node.at(gridNodes[k]));
    for (int j = 0; j < 3; j++)
      EXPECT_EQ(std::vector<int>(edges.begin() + j*(p - 1), edges.begin() + (j + 1)*(p - 1)),
                dofs.edge.at({gridNodes[edgeTable[j][0]], gridNodes[edgeTable[j][1]]}))
        << "edge " << j;
    EXPECT_EQ(cellDOFs(built, e),
              dofs.face.at({source.getElementLeft(e), source.getCanonicalTraceLeft(e).trace}));
    EXPECT_EQ(built.DOF(), nullptr);
  }
}

} // namespace

// Lagrange order 3 on two tetrahedra: edges shared by a trace and its cell are listed in
// the trace's direction, the face's interior DOF is the cell's.
TEST(FieldCGTraceGroups, TraceElementsReferToTheirLeftCellsDOFs)
{
  const auto grid = tetPair();
  for (BasisFunctionCategory category : {BasisFunctionCategory_Lagrange, BasisFunctionCategory_Hierarchical})
  {
    const int p = category == BasisFunctionCategory_Lagrange ? 3 : 2;
    SCOPED_TRACE(p);
    const Field_CG_CellConstructorBase<PhysD3, TopoD3> cg(*grid, p, category, {{0}});
    std::vector<int> map(cg.nDOF());
    const auto cells = cg.createCellGroup<TetGroup>(0, map.data());
    const CellDOFs dofs = cellDOFsOf(*grid, *cells, p);

    const auto interior = cg.buildInteriorTraceConnectivity<Triangle>(0);
    expectMatchesCells(*interior, grid->getInteriorTraceGroup<Triangle>(0), dofs, p);
    for (int g = 0; g < grid->nBoundaryTraceGroups(); g++)
    {
      const auto boundary = cg.buildBoundaryTraceConnectivity<Triangle>(g);
      expectMatchesCells(*boundary, grid->getBoundaryTraceGroup<Triangle>(g), dofs, p);
      EXPECT_EQ(boundary->getGroupRight(), -1);
      EXPECT_EQ(boundary->order(), p);
      EXPECT_EQ(boundary->basisCategory(), category);
    }
  }
}

TEST(FieldCGTraceGroups, TracesOfCellGroupsOutsideTheMacroGroupsAreRefused)
{
  const auto grid = tetPair(0, 1);
  const Field_CG_CellConstructorBase<PhysD3, TopoD3> cg(*grid, 1, BasisFunctionCategory_Lagrange, {{1}});
  // Boundary group 0 lies on cell group 0; group 1 on cell group 1.
  EXPECT_VARN_TEXT(cg.buildBoundaryTraceConnectivity<Triangle>(0), DeveloperException,
                   developerError("Count not find left cell group!!"));
  EXPECT_EQ(cg.buildBoundaryTraceConnectivity<Triangle>(1)->nElem(), 1);
  typedef FieldAssociativity<FieldGroupAreaTraits<Triangle, double>> FieldTriangles;
  const auto traces = cg.buildBoundaryTraceGroup<FieldTriangles>(1);
  EXPECT_EQ(traces->nElem(), 1);
  EXPECT_EQ(traces->DOF(), nullptr);
  EXPECT_EQ(traces->nDOF(), 0);
  // The interior face's left cell group decides, whatever group lies on its right.
  const int left = grid->getInteriorTraceGroup<Triangle>(0).getGroupLeft();
  if (left == 1)
    EXPECT_EQ(cg.buildInteriorTraceConnectivity<Triangle>(0)->nElem(), 1);
  else
    EXPECT_VARN_TEXT(cg.buildInteriorTraceConnectivity<Triangle>(0), DeveloperException,
                     developerError("Count not find left cell group!!"));
}

// Two triangles sharing the edge 1-2 at Lagrange order 3: one interior DOF per cell
// (first), two per edge, one per node; the two cells run the shared edge in opposite
// directions and list its DOFs in opposite orders; a boundary line runs its edge as its
// own nodes say; the cells keep the grid's edge signs.
TEST(FieldCGTraceGroups, TrianglesAndTheirLineTraces)
{
  typedef XField<PhysD2, TopoD2> AreaGrid;
  const auto grid = lagrangeGrid<PhysD2, TopoD2>(
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{0, eTriangle, 1, {0, 1, 2}}, {0, eTriangle, 1, {1, 3, 2}}},
    {{0, eLine, 1, {0, 1}}, {0, eLine, 1, {1, 3}}, {1, eLine, 1, {3, 2}}, {1, eLine, 1, {2, 0}}});
  const Field_CG_CellConstructorBase<PhysD2, TopoD2> cg(*grid, 3, BasisFunctionCategory_Lagrange, {{0}});
  ASSERT_EQ(cg.nDOF(), 2 + 2*5 + 4);
  std::vector<int> map(cg.nDOF());
  const auto cells = cg.createCellGroup<AreaGrid::FieldCellGroupType<Triangle>>(0, map.data());
  EXPECT_EQ(cellDOFs(*cells, 0), (std::vector<int>{0}));
  EXPECT_EQ(cellDOFs(*cells, 1), (std::vector<int>{1}));
  // Element 0 = (0, 1, 2) runs (1, 2) as its edge 0; element 1 = (1, 3, 2) runs (2, 1) as
  // its edge 1.
  const std::vector<int> first = edgeDOFs(*cells, 0), second = edgeDOFs(*cells, 1);
  EXPECT_EQ(first[0], second[3]);
  EXPECT_EQ(first[1], second[2]);
  for (int e = 0; e < 2; e++)
    EXPECT_EQ(cells->associativity(e).edgeSign(), grid->getCellGroup<Triangle>(0).associativity(e).edgeSign());

  std::map<std::pair<int, int>, std::vector<int>> run;
  const int edgeTable[3][2] = {{1, 2}, {2, 0}, {0, 1}};
  for (int e = 0; e < 2; e++)
  {
    const std::vector<int> nodes = nodeDOFs(grid->getCellGroup<Triangle>(0), e), edges = edgeDOFs(*cells, e);
    for (int j = 0; j < 3; j++)
    {
      run[{nodes[edgeTable[j][0]], nodes[edgeTable[j][1]]}] = {edges[2*j], edges[2*j + 1]};
      run[{nodes[edgeTable[j][1]], nodes[edgeTable[j][0]]}] = {edges[2*j + 1], edges[2*j]};
    }
  }
  for (int g = 0; g < 2; g++)
  {
    const auto lines = cg.buildBoundaryTraceConnectivity<Line>(g);
    const auto& source = grid->getBoundaryTraceGroup<Line>(g);
    for (int e = 0; e < source.nElem(); e++)
    {
      const std::vector<int> nodes = nodeDOFs(source, e);
      EXPECT_EQ(edgeDOFs(*lines, e), run.at({nodes[0], nodes[1]}));
      EXPECT_EQ(lines->getElementLeft(e), source.getElementLeft(e));
    }
  }
}

// A line grid at Lagrange order 3: the lines' interior DOFs first, then the nodes; node
// traces keep their grid element's normal signs and take the order-1 node basis.
TEST(FieldCGTraceGroups, LinesAndTheirNodeTraces)
{
  typedef XField<PhysD1, TopoD1> LineGrid;
  const auto grid = lagrangeGrid<PhysD1, TopoD1>({{0.0}, {0.5}, {1.0}}, {{0, eLine, 1, {0, 1}}, {0, eLine, 1, {1, 2}}},
                                                 {{0, eNode, 1, {0}}, {1, eNode, 1, {2}}});
  const Field_CG_CellConstructorBase<PhysD1, TopoD1> cg(*grid, 3, BasisFunctionCategory_Lagrange, {{0}});
  ASSERT_EQ(cg.nDOF(), 2*2 + 3);
  std::vector<int> map(cg.nDOF());
  const auto cells = cg.createCellGroup<LineGrid::FieldCellGroupType<Line>>(0, map.data());
  EXPECT_EQ(edgeDOFs(*cells, 0), (std::vector<int>{0, 1}));
  EXPECT_EQ(edgeDOFs(*cells, 1), (std::vector<int>{2, 3}));
  EXPECT_EQ(nodeDOFs(*cells, 1), (std::vector<int>{5, 6}));
  for (int g = 0; g < 2; g++)
  {
    const auto nodes = cg.buildBoundaryTraceConnectivity<Node>(g);
    const auto& source = grid->getBoundaryTraceGroup<Node>(g);
    EXPECT_EQ(nodes->nBasis(), 1);
    EXPECT_EQ(nodes->associativity(0).normalSignL(), source.associativity(0).normalSignL());
    EXPECT_EQ(nodes->associativity(0).normalSignR(), source.associativity(0).normalSignR());
    int node = -1;
    nodes->associativity(0).getNodeGlobalMapping(&node, 1);
    EXPECT_EQ(node, g == 0 ? 4 : 6);
    EXPECT_EQ(nodes->getCanonicalTraceLeft(0).trace, source.getCanonicalTraceLeft(0).trace);
  }
}

// A boundary group without elements is rebuilt without elements, keeping its groups.
TEST(FieldCGTraceGroups, AnEmptyTraceGroupStaysEmpty)
{
  auto grid = oneTet();
  typedef XField<PhysD3, TopoD3>::FieldTraceGroupType<Triangle> Group;
  Group::FieldAssociativityConstructorType builder(BasisFunctionAreaBase<Triangle>::LagrangeP1, 0);
  builder.setGroupLeft(0);
  grid->resizeBoundaryTraceGroups(2);
  grid->setBoundaryTraceGroup(1, std::make_unique<Group>(builder));
  const Field_CG_CellConstructorBase<PhysD3, TopoD3> cg(*grid, 2, BasisFunctionCategory_Lagrange, {{0}});
  const auto empty = cg.buildBoundaryTraceConnectivity<Triangle>(1);
  EXPECT_EQ(empty->nElem(), 0);
  EXPECT_EQ(empty->getGroupLeft(), 0);
  EXPECT_EQ(empty->getGroupRight(), -1);
  EXPECT_EQ(empty->order(), 2);
}

namespace
{
// The unit tetrahedron with a ghost boundary group that repeats its boundary group 0.
struct GhostGrid : public XField<PhysD3, TopoD3>
{
  GhostGrid()
  {
    XField_Lagrange<PhysD3> lagrange(cgWorld(), NodeBalance);
    feed(lagrange, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, eTet, 1, {0, 1, 2, 3}}},
         {{0, eTriangle, 1, {0, 2, 1}}, {0, eTriangle, 1, {0, 1, 3}}, {0, eTriangle, 1, {0, 3, 2}},
          {0, eTriangle, 1, {1, 2, 3}}});
    buildFrom(lagrange);
    ghostBoundaryTraceGroups_.resize(1);
    ghostBoundaryTraceGroups_[0] = getBoundaryTraceGroupBase(0).clone().release();
    ghostBoundaryTraceGroups_[0]->setDOF(DOF_.get(), nDOF_);
  }
};
} // namespace

// Ghost boundary groups are numbered from the cells on their left like boundary groups,
// and a remade grid rebuilds them under their index.
TEST(FieldCGTraceGroups, GhostBoundaryGroups)
{
  const GhostGrid grid;
  const Field_CG_CellConstructorBase<PhysD3, TopoD3> cg(grid, 3, BasisFunctionCategory_Lagrange, {{0}});
  const auto ghost = cg.buildGhostBoundaryTraceConnectivity<Triangle>(0);
  const auto boundary = cg.buildBoundaryTraceConnectivity<Triangle>(0);
  ASSERT_EQ(ghost->nElem(), 4);
  for (int e = 0; e < 4; e++)
  {
    EXPECT_EQ(nodeDOFs(*ghost, e), nodeDOFs(*boundary, e));
    EXPECT_EQ(edgeDOFs(*ghost, e), edgeDOFs(*boundary, e));
    EXPECT_EQ(cellDOFs(*ghost, e), cellDOFs(*boundary, e));
    EXPECT_EQ(ghost->getElementLeft(e), boundary->getElementLeft(e));
  }

  XField<PhysD3, TopoD3> raised;
  raised.buildFrom(grid, 2, BasisFunctionCategory_Lagrange);
  ASSERT_EQ(raised.nGhostBoundaryTraceGroups(), 1);
  const auto& ghosts = raised.getGhostBoundaryTraceGroup<Triangle>(0);
  EXPECT_EQ(ghosts.DOF(), &raised.DOF(0));
  EXPECT_EQ(edgeDOFs(ghosts, 3), edgeDOFs(raised.getBoundaryTraceGroup<Triangle>(0), 3));
}
