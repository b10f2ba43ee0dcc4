// A field's constant assignment: every group set to the projection of the constant onto
// its basis (exact zeros, the constant at every Lagrange DOF), the trace passes in the
// order hub, interior, boundary before the cell pass, and the refused topologies.
#include <gtest/gtest.h>

#include <vector>

#include "FieldProjectionTestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

template<class Topology> using AreaOf = FieldGroupAreaTraits<Topology, double>;
template<class Topology> using VolumeOf = FieldGroupVolumeTraits<Topology, double>;
typedef BasisFunctionAreaBase<Triangle> TriangleBasis;
typedef BasisFunctionVolumeBase<Tet> TetBasis;

// DOF numbers 0 .. 18. Shared: 0 by the hub (Lagrange node) and the interior group
// (Hierarchical edge), 6 by the interior (edge) and boundary group (node), 8 by the
// boundary (node) and cell group (edge). A Hierarchical edge DOF of a constant is 0, a
// Lagrange DOF the constant, so each shared DOF shows which pass wrote last.
struct SharedField : ::testing::Test
{
  SharedField() : grid(1), field(grid, 19)
  {
    field.storeHub(0, groupWith<AreaOf<Triangle>>(TriangleBasis::LagrangeP1, {{0, 1, 2}}));
    field.storeInterior(0, groupWith<AreaOf<Triangle>>(TriangleBasis::HierarchicalP2, {{3, 4, 5, 0, 6, 7}}));
    field.storeBoundary(0, groupWith<AreaOf<Triangle>>(TriangleBasis::LagrangeP1, {{6, 8, 9}}));
    field.storeCell(0, groupWith<VolumeOf<Tet>>(TetBasis::HierarchicalP2, {{10, 11, 12, 13, 8, 14, 15, 16, 17, 18}}));
  }
  CountGrid grid;
  BuiltField<> field;
};

TEST_F(SharedField, ZeroLeavesExactZerosAndTheLastPassWinsAtSharedDOFs)
{
  EXPECT_EQ(&(field = 0.0), &field);
  for (int k = 0; k < field.nDOF(); k++)
    EXPECT_EQ(field.DOF(k), 0.0) << k;

  const double q = 2.5;
  field = q;
  EXPECT_NEAR(field.DOF(0), 0.0, 1e-12); // interior after hub
  EXPECT_NEAR(field.DOF(6), q, 1e-12);   // boundary after interior
  EXPECT_NEAR(field.DOF(8), 0.0, 1e-12); // cell after boundary
  for (int k : {1, 2, 3, 4, 5, 9, 10, 11, 12, 13})
    EXPECT_NEAR(field.DOF(k), q, 1e-12) << k; // nodes
  for (int k : {7, 14, 15, 16, 17, 18})
    EXPECT_NEAR(field.DOF(k), 0.0, 1e-12) << k; // edges
}

TEST(FieldConstantAssignment, EveryLagrangeDOFTakesTheConstant)
{
  const CountGrid grid(2);
  BuiltField<DLA::VectorS<3, double>> field(grid, 40);
  field.storeCell(0, groupWith<FieldGroupVolumeTraits<Hex, DLA::VectorS<3, double>>>(
                       BasisFunctionVolumeBase<Hex>::LagrangeP2, {numbering(1, 27, 0)[0]}));
  field.storeCell(1, groupWith<FieldGroupVolumeTraits<Tet, DLA::VectorS<3, double>>>(TetBasis::LagrangeP1,
                                                                                     {{27, 28, 29, 30}, {27, 31, 32, 33}}));
  field.storeBoundary(0, groupWith<FieldGroupAreaTraits<Quad, DLA::VectorS<3, double>>>(
                           BasisFunctionAreaBase<Quad>::LagrangeP1, {{34, 35, 36, 37}}));
  field.storeBoundary(1, groupWith<FieldGroupAreaTraits<Triangle, DLA::VectorS<3, double>>>(TriangleBasis::LagrangeP3,
                                                                                          {{34, 35, 38, 0, 1, 2, 3, 4, 5, 6}}));
  const DLA::VectorS<3, double> q = {1.5, -2.0, 0.125};
  field = q;
  for (int k = 0; k < 39; k++)
    for (int c = 0; c < 3; c++)
      EXPECT_NEAR(field.DOF(k)[c], q[c], 1e-12) << k;
  EXPECT_EQ(field.DOF(39)[0], 7); // mapped by no element: kept
}

TEST(FieldConstantAssignment, AnUnexpectedTopologyStopsThePassesWhereItIsMet)
{
  const CountGrid grid(1);
  {
    BuiltField<> field(grid, 8);
    field.storeHub(0, groupWith<VolumeOf<Tet>>(TetBasis::LagrangeP1, {{0, 1, 2, 3}}));
    field.storeBoundary(0, groupWith<AreaOf<Triangle>>(TriangleBasis::LagrangeP1, {{4, 5, 6}}));
    field.storeCell(0, groupWith<VolumeOf<Tet>>(TetBasis::LagrangeP1, {{4, 5, 6, 7}}));
    field.storeInterior(0, groupWith<AreaOf<Triangle>>(TriangleBasis::LagrangeP1, {{4, 5, 6}}));
    EXPECT_VARN_TEXT(field = 1.0, DeveloperException, developerMessage("unknown hub trace topology\n"));
    for (int k = 0; k < 8; k++)
      EXPECT_EQ(field.DOF(k), 7) << k; // nothing after the hub pass ran
  }
  {
    BuiltField<> field(grid, 8);
    field.storeHub(0, groupWith<AreaOf<Quad>>(BasisFunctionAreaBase<Quad>::LagrangeP1, {{0, 1, 2, 3}}));
    field.storeInterior(0, groupWith<AreaOf<Triangle>>(TriangleBasis::LagrangeP1, {{4, 5, 6}}));
    field.storeBoundary(0, groupWith<VolumeOf<Hex>>(BasisFunctionVolumeBase<Hex>::LagrangeP1, {numbering(1, 8, 0)[0]}));
    field.storeCell(0, groupWith<VolumeOf<Tet>>(TetBasis::LagrangeP1, {{4, 5, 6, 7}}));
    EXPECT_VARN_TEXT(field = 1.0, DeveloperException, developerMessage("unknown boundary trace topology\n"));
    EXPECT_NEAR(field.DOF(0), 1.0, 1e-12); // the hub and interior passes ran
    EXPECT_NEAR(field.DOF(4), 1.0, 1e-12);
    EXPECT_EQ(field.DOF(7), 7);            // the cell pass did not
  }
  {
    BuiltField<> field(grid, 8);
    field.storeHub(0, groupWith<AreaOf<Triangle>>(TriangleBasis::LagrangeP1, {{0, 1, 2}}));
    field.storeInterior(0, groupWith<AreaOf<Triangle>>(TriangleBasis::LagrangeP1, {{0, 1, 2}}));
    field.storeBoundary(0, groupWith<AreaOf<Triangle>>(TriangleBasis::LagrangeP1, {{3, 4, 5}}));
    field.storeCell(0, groupWith<AreaOf<Triangle>>(TriangleBasis::LagrangeP1, {{5, 6, 7}}));
    EXPECT_VARN_TEXT(field = 1.0, DeveloperException, developerMessage("unknown cell topology\n"));
    EXPECT_NEAR(field.DOF(3), 1.0, 1e-12);
    EXPECT_EQ(field.DOF(6), 7);
  }
}

TEST(FieldConstantAssignment, AFieldWithoutGroupsIsLeftAsItIs)
{
  const CountGrid grid(0);
  Field<PhysD3, TopoD3, double> empty(grid);
  EXPECT_EQ(&(empty = 3.0), &empty);
  EXPECT_EQ(empty.nDOF(), 0);

  // A selected group not built yet: the accessor's refusal.
  const CountGrid one(1);
  BuiltField<> field(one, 3);
  field.resizeHubTraceGroups(std::vector<int>{0});
  EXPECT_VARN_TEXT(field = 1.0, AssertionException, assertionText("hubTraceGroups_[group] != __null", "group = 0"));
}

} // namespace
