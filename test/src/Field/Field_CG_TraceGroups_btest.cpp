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
