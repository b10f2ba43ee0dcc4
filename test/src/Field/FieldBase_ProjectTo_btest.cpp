// Projection of a field onto a field of another basis order over the same elements:
// linear values carried from order 1 to the order-2 Lagrange nodes, the target cleared
// first, the count checks before anything is written, and the refused topology pairs.
#include <gtest/gtest.h>

#include <vector>

#include "BasisFunction/BasisFunctionArea_Triangle_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Tetrahedron_Lagrange.h"
#include "BasisFunction/BasisFunctionNode.h"
#include "FieldProjectionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

template<class Topology> using AreaOf = FieldGroupAreaTraits<Topology, double>;
template<class Topology> using VolumeOf = FieldGroupVolumeTraits<Topology, double>;
typedef BasisFunctionAreaBase<Triangle> TriangleBasis;
typedef BasisFunctionVolumeBase<Tet> TetBasis;

double linear(double s, double t, double u) { return 1.5 + 2*s - 3*t + 0.5*u; }

// The order-2 Tet DOF at each order-2 node of the Triangle on the Tet's face u = 0.
std::vector<int> faceDOFs()
{
  std::vector<DLA::VectorS<3, Real>> tet;
  std::vector<DLA::VectorS<2, Real>> triangle;
  getLagrangeNodes_Tet(2, tet);
  getLagrangeNodes_Triangle(2, triangle);
  std::vector<int> dofs;
  for (const auto& st : triangle)
    for (int k = 0; k < static_cast<int>(tet.size()); k++)
      if (tet[k][0] == st[0] && tet[k][1] == st[1] && tet[k][2] == 0)
        dofs.push_back(k);
  return dofs;
}

// One Tet cell and, on its face u = 0, one boundary Triangle: order 1 (DOFs 0-3) and
// order 2 (DOFs 0-9 in the Tet's order, DOF 10 mapped by no element).
struct OrderPair : ::testing::Test
{
  OrderPair() : grid(1), face(faceDOFs()), p1(grid, 4), p2(grid, 11)
  {
    getLagrangeNodes_Tet(2, nodes);
    p1.storeCell(0, groupWith<VolumeOf<Tet>>(TetBasis::LagrangeP1, {{0, 1, 2, 3}}));
    p1.storeBoundary(0, groupWith<AreaOf<Triangle>>(TriangleBasis::LagrangeP1, {{0, 1, 2}}));
    p2.storeCell(0, groupWith<VolumeOf<Tet>>(TetBasis::LagrangeP2, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}));
    p2.storeBoundary(0, groupWith<AreaOf<Triangle>>(TriangleBasis::LagrangeP2, {face}));
    const double vertices[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 4; k++)
      p1.DOF(k) = linear(vertices[k][0], vertices[k][1], vertices[k][2]);
  }
  double at(int k) const { return linear(nodes[k][0], nodes[k][1], nodes[k][2]); }
  CountGrid grid;
  std::vector<int> face;
  std::vector<DLA::VectorS<3, Real>> nodes;
  BuiltField<> p1;
  BuiltField<> p2;
};

TEST_F(OrderPair, ALinearFunctionIsReproducedAtTheOrderTwoNodes)
{
  ASSERT_EQ(face.size(), 6u);
  p1.projectTo(p2);
  for (int k = 0; k < 10; k++)
    EXPECT_NEAR(p2.DOF(k), at(k), 1e-13) << k;
  EXPECT_EQ(p2.DOF(10), 0.0); // mapped by no element: cleared
  for (int k = 0; k < 4; k++)
    EXPECT_EQ(p1.DOF(k), linear(k == 1, k == 2, k == 3)); // the source is only read

  // Back to order 1: the vertex values again.
  p1.projectTo(p1); // onto itself: nothing
  BuiltField<> back(grid, 4);
  back.storeCell(0, groupWith<VolumeOf<Tet>>(TetBasis::LagrangeP1, {{0, 1, 2, 3}}));
  back.storeBoundary(0, groupWith<AreaOf<Triangle>>(TriangleBasis::LagrangeP1, {{0, 1, 2}}));
  p2.projectTo(back);
  for (int k = 0; k < 4; k++)
    EXPECT_NEAR(back.DOF(k), p1.DOF(k), 1e-13) << k;
}

TEST_F(OrderPair, CountsAreCheckedBeforeAnythingIsWritten)
{
  BuiltField<> fewer(grid, 11);
  fewer.storeCell(0, groupWith<VolumeOf<Tet>>(TetBasis::LagrangeP2, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}));
  EXPECT_VARN_TEXT(p1.projectTo(fewer), AssertionException,
                   assertionText("fldFrom.nBoundaryTraceGroups() <= fldTo.nBoundaryTraceGroups()"));
  fewer.resizeInteriorTraceGroups(std::vector<int>{});
  p1.resizeInteriorTraceGroups(std::vector<int>{0});
  EXPECT_VARN_TEXT(p1.projectTo(fewer), AssertionException,
                   assertionText("fldFrom.nInteriorTraceGroups() <= fldTo.nInteriorTraceGroups()"));
  p1.resizeInteriorTraceGroups(std::vector<int>{});
  p1.resizeBoundaryTraceGroups(std::vector<int>{});
  fewer.resizeCellGroups(std::vector<int>{});
  EXPECT_VARN_TEXT(p1.projectTo(fewer), AssertionException,
                   assertionText("fldFrom.nCellGroups() == fldTo.nCellGroups()"));
  for (int k = 0; k < 11; k++)
    EXPECT_EQ(fewer.DOF(k), 7) << k;

  // More hub groups in the source than in the target: only the common ones count.
  p1.storeHub(0, groupWith<AreaOf<Quad>>(BasisFunctionAreaBase<Quad>::LagrangeP1, {{0, 1, 2, 3}}));
  p1.projectTo(p2);
  EXPECT_NEAR(p2.DOF(9), at(9), 1e-13);
}

TEST_F(OrderPair, GroupsOfOtherTopologiesAreRefusedAfterTheEarlierGroups)
{
  BuiltField<> quads(grid, 11);
  quads.storeBoundary(0, groupWith<AreaOf<Quad>>(BasisFunctionAreaBase<Quad>::LagrangeP1, {{0, 1, 2, 3}}));
  quads.storeCell(0, groupWith<VolumeOf<Tet>>(TetBasis::LagrangeP2, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}));
  EXPECT_VARN_TEXT(p1.projectTo(quads), DeveloperException,
                   developerMessage("Error in FieldBase<FieldTraits>::projectTo: mixed or unknown topology.\n"));
  for (int k = 0; k < 11; k++)
    EXPECT_EQ(quads.DOF(k), 0.0) << k; // cleared, the cell pass not reached

  // The boundary pair projects, then the cell pair fails: its element counts differ.
  BuiltField<> twoCells(grid, 11);
  twoCells.storeBoundary(0, groupWith<AreaOf<Triangle>>(TriangleBasis::LagrangeP2, {face}));
  twoCells.storeCell(0, groupWith<VolumeOf<Tet>>(TetBasis::LagrangeP2, {numbering(2, 10, 0)[0], numbering(2, 10, 0)[0]}));
  EXPECT_VARN_TEXT(p1.projectTo(twoCells), AssertionException, assertionText("nElem_ == fldTo.nElem_"));
  for (int k : face)
    EXPECT_NEAR(twoCells.DOF(k), at(k), 1e-13) << k;
  EXPECT_EQ(twoCells.DOF(3), 0.0);
}

} // namespace

namespace
{

typedef XField<PhysD2, TopoD1> LineGrid;
typedef XFieldGroupNodeTraits<PhysD2, TopoD1> NodeTraits;

// A boundary group of node traces whose element e has DOF globals[e] and left cell e.
std::unique_ptr<ElementConnectivity<NodeTraits>> nodeTraces(const std::vector<std::vector<int>>& globals)
{
  typedef ElementConnectivity<NodeTraits>::FieldAssociativityConstructorType Builder;
  const int nElem = static_cast<int>(globals.size());
  Builder builder(BasisFunctionNodeBase::LegendreP0, nElem);
  fillMaps(builder, globals);
  builder.setGroupLeft(0);
  for (int e = 0; e < nElem; e++)
  {
    builder.setElementLeft(e, e);
    builder.setCanonicalTraceLeft(CanonicalTraceToCell(e, 0), e);
  }
  return std::make_unique<ElementConnectivity<NodeTraits>>(builder);
}

TEST(GridProjection, NodeTracesCopyTheirCoordinateAndLinesAreInterpolated)
{
  LineGrid p1;
  p1.resizeDOF(3);
  p1.DOF(0) = {0, 0};
  p1.DOF(1) = {1, 0};
  p1.DOF(2) = {3, 1};
  p1.resizeCellGroups(1);
  p1.resizeBoundaryTraceGroups(1);
  p1.setCellGroup(0, groupWith<XFieldGroupLineTraits<PhysD2, TopoD1>>(BasisFunctionLineBase::LagrangeP1, {{0, 1}, {1, 2}}));
  p1.setBoundaryTraceGroup(0, nodeTraces({{0}, {2}}));

  // Order 2; the node traces name DOFs 5 and 6, which no cell maps.
  LineGrid p2;
  p2.resizeDOF(7);
  p2.resizeCellGroups(1);
  p2.resizeBoundaryTraceGroups(1);
  p2.setCellGroup(0, groupWith<XFieldGroupLineTraits<PhysD2, TopoD1>>(BasisFunctionLineBase::LagrangeP2,
                                                                     {{0, 1, 3}, {1, 2, 4}}));
  p2.setBoundaryTraceGroup(0, nodeTraces({{5}, {6}}));
  p1.projectTo(p2);
  EXPECT_EQ(p2.DOF(5)[0], 0.0);
  EXPECT_EQ(p2.DOF(6)[0], 3.0);
  EXPECT_EQ(p2.DOF(6)[1], 1.0);
  EXPECT_NEAR(p2.DOF(3)[0], 0.5, 1e-14); // edge midpoints
  EXPECT_NEAR(p2.DOF(4)[0], 2.0, 1e-14);
  EXPECT_NEAR(p2.DOF(4)[1], 0.5, 1e-14);
  EXPECT_EQ(p2.DOF(2)[0], 3.0);
}

} // namespace
