// The wake-cut residual and Jacobian on quadrilateral sheet faces between hexahedra. The
// block [0, Lx] x [0, b] x [-h, h] is cut by a wake sheet in z = 0 and split along y into
// two slabs, each a pair of hexahedra (one below the sheet, one above it on the doubled
// sheet nodes). Its sheet is the sheet of the tetrahedral wake grid of one slab on the same
// block, whose two triangles have the area of one quadrilateral, so both give each face
// the same streamline weight. For a potential linear on either side the two grids must
// agree on every moment sum_n R_n f(X_n) over the doubled rows with f linear on the sheet
// (both bases reproduce f there); the Jacobian must be the exact difference of residuals.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Discretization/Potential_Pelk/JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk.h"
#include "Discretization/Potential_Pelk/ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "src/Discretization/DiscretizationCellTools.h"
#include "src/Discretization/WakeTestGrid.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef NDVectorCategory<boost::mpl::vector1<BC_WakeCut_Potential_Pelk>, BCCategory::WakeCut_Potential_Pelk>
  WakeCutCategory;
typedef IntegrandBoundaryTrace<PDEND, WakeCutCategory, Galerkin> WakeCut;
typedef HandFieldOf<Hex> HexField;

const V3 zero = {0, 0, 0};
const V3 aL = {0.1, 0.2, 0.3}, aR = {0.6, -0.1, 0.9};

// The hexahedral wake grid: lattice node (i, j, k) at x = i Lx, y = j b/ny, z = (k - 1) h,
// the doubled sheet nodes (k = 1) after the lattice. Cell group 0 lies below the sheet,
// group 1 above it; boundary-trace group 0 is the sheet seen from below (its right cells
// above), group 1 its emptied upper copy, groups 2 and 3 the outer faces of either layer.
struct HexWakeGrid : XField3D_Wake
{
  HexWakeGrid(double Lx, double b, double h, int ny) : ny_(ny)
  {
    std::vector<std::vector<double>> X;
    for (int k = 0; k < 3; k++)
      for (int j = 0; j <= ny; j++)
        for (int i = 0; i < 2; i++)
          X.push_back({i*Lx, j*b/ny, (k - 1)*h});
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i < 2; i++)
        X.push_back(X[lattice(i, j, 1)]);

    std::vector<Item> cells, traces;
    for (int layer = 0; layer < 2; layer++)
      for (int j = 0; j < ny; j++)
        addHex(layer, j, cells, traces);

    PeriodicBCNodeMap sheet;
    sheet.bndGroupL = 0;
    sheet.bndGroupR = 1;
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i < 2; i++)
        sheet.mapL2R[lattice(i, j, 1)] = nLattice() + i + 2*j;

    const mpi::communicator world;
    XField_Lagrange<PhysD3> lagrange(world, NodeBalance);
    feed(lagrange, X, cells, traces);
    lagrange.addBoundaryPeriodicity({sheet});
    buildFrom(lagrange);
    resizeBoundaryFrameGroups(0);
    dupPointOffset_ = nLattice();
    for (int j = 0; j <= ny; j++)
      for (int i = 0; i < 2; i++)
        dupPointOrigins_.push_back(lattice(i, j, 1));
  }

  int lattice(int i, int j, int k) const { return i + 2*j + 2*(ny_ + 1)*k; }
  int nLattice() const { return 6*(ny_ + 1); }

private:
  // The hexahedron of slab j in layer 0 (below) or 1 (above), and its faces on the sheet
  // or on the outside, each turning about its outward normal.
  void addHex(int layer, int j, std::vector<Item>& cells, std::vector<Item>& traces) const
  {
    // Corner c = bx + 2 by + 4 bz of the box.
    auto corner = [&](int c) {
      const int bx = c & 1, by = (c >> 1) & 1, bz = (c >> 2) & 1;
      if (layer == 1 && bz == 0)
        return nLattice() + bx + 2*(j + by);
      return lattice(bx, j + by, layer + bz);
    };
    std::vector<int> nodes;
    for (const int c : {0, 1, 3, 2, 4, 5, 7, 6})
      nodes.push_back(corner(c));
    cells.push_back({layer, eHex, 1, nodes});

    for (int axis = 0; axis < 3; axis++)
      for (int side = 0; side < 2; side++)
      {
        int group = -1;
        if (axis == 2 && side == 1 - layer)
          group = layer; // the sheet: 0 from below, 1 from above
        else if (axis != 1 || (side == 0 && j == 0) || (side == 1 && j == ny_ - 1))
          group = 2 + layer;
        if (group < 0)
          continue;
        const int p = (axis + 1) % 3, q = (axis + 2) % 3;
        std::vector<int> face;
        for (const auto& pq : {std::make_pair(0, 0), std::make_pair(1, 0), std::make_pair(1, 1), std::make_pair(0, 1)})
          face.push_back(corner((side << axis) | (pq.first << p) | (pq.second << q)));
        // The cycle turns about +axis; reversed on the side where the outward normal is -axis.
        if (side == 0)
          std::swap(face[1], face[3]);
        traces.push_back({group, eQuad, 1, face});
      }
  }

  int ny_;
};

// The sums over the doubled rows of R_n, R_n x_n and R_n y_n.
std::vector<double> moments(const std::vector<double>& R, const Grid& grid, int dupPointOffset)
{
  std::vector<double> m(3, 0.0);
  for (int n = dupPointOffset; n < (int)R.size(); n++)
  {
    m[0] += R[n];
    m[1] += R[n]*grid.DOF(n)[0];
    m[2] += R[n]*grid.DOF(n)[1];
  }
  return m;
}

struct HexWakeCut : ::testing::Test
{
  HexWakeCut()
    : qhex(hex), qtet(tet), hexOrders(hex.nBoundaryTraceGroups(), 2), tetOrders(tet.nBoundaryTraceGroups(), 2)
  {
    setLinearOn<Hex>(qhex, hex, 0, aL, 0.5);
    setLinearOn<Hex>(qhex, hex, 1, aR, 1.5);
    setLinearOn<Tet>(qtet, tet, 0, aL, 0.5);
    setLinearOn<Tet>(qtet, tet, 1, aR, 1.5);
  }

  static WakeGridShape tetShape()
  {
    WakeGridShape shape;
    shape.Lx = 2.0;
    shape.b = 4.0;
    shape.h = 1.0;
    shape.ny = 1;
    return shape;
  }

  template <class QField>
  static std::vector<double> residual(const WakeCut& fcn, const QField& qfld, const std::vector<int>& orders,
                                      double start)
  {
    SLA::SparseVector<double> rsd(qfld.nDOF());
    rsd = start;
    ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::integrate(fcn, qfld, orders.data(), (int)orders.size(),
                                                                      rsd);
    return std::vector<double>(rsd.data(), rsd.data() + rsd.m());
  }

  HexWakeGrid hex{2.0, 4.0, 1.0, 2};
  WakeTestGrid tet{tetShape()};
  HexField qhex;
  HandField qtet;
  std::vector<int> hexOrders, tetOrders;
};

TEST_F(HexWakeCut, TheResidualMatchesTheTetrahedralSheetOfTheSameLinearPotential)
{
  ASSERT_EQ(hex.getBoundaryTraceGroup<Quad>(WakeTestGrid::sheetGroup).nElem(), 2);
  ASSERT_EQ(tet.getBoundaryTraceGroup<Triangle>(WakeTestGrid::sheetGroup).nElem(), 2);
  for (const V3& U : {V3{0.6, 0.8, -2}, V3{1, 0, 0.5}, V3{-0.3, 0.9, 0.2}})
  {
    const PDEND pde(U, zero, zero);
    const WakeCut hexCut(pde, {WakeTestGrid::sheetGroup}, hex.dupPointOffset_, {});
    const WakeCut tetCut(pde, {WakeTestGrid::sheetGroup}, tet.dupPointOffset_, {});
    const std::vector<double> Rhex = residual(hexCut, qhex, hexOrders, 7.0);
    const std::vector<double> Rtet = residual(tetCut, qtet, tetOrders, 7.0);
    ASSERT_EQ((int)Rhex.size(), hex.dupPointOffset_ + 6);

    // Only the doubled rows receive the term.
    std::vector<double> added(Rhex.size()), addedTet(Rtet.size());
    for (std::size_t n = 0; n < Rhex.size(); n++)
    {
      added[n] = Rhex[n] - 7.0;
      if ((int)n < hex.dupPointOffset_)
      {
        EXPECT_EQ(added[n], 0.0) << U << ", row " << n;
      }
    }
    for (std::size_t n = 0; n < Rtet.size(); n++)
      addedTet[n] = Rtet[n] - 7.0;

    const std::vector<double> mhex = moments(added, hex, hex.dupPointOffset_);
    const std::vector<double> mtet = moments(addedTet, tet, tet.dupPointOffset_);
    // The jump derivative D times the sheet's area: the total is not trivially zero.
    const double D = (aR[0] - aL[0])*U[0] + (aR[1] - aL[1])*U[1];
    EXPECT_NEAR(mtet[0], D*8.0, 1e-12) << U;
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(mhex[k], mtet[k], 1e-12) << U << ", moment " << k;
  }
}

// The problem is linear and the residual has no constant part: column j of the Jacobian
// is R(q + e_j) - R(q), and J q = R(q).
TEST_F(HexWakeCut, TheJacobianIsTheDifferenceOfResiduals)
{
  const V3 U = {0.6, 0.8, -2};
  const PDEND pde(U, zero, zero);
  const WakeCut fcn(pde, {WakeTestGrid::sheetGroup}, hex.dupPointOffset_, {});
  const int n = qhex.nDOF();

  SLA::SparseNonZeroPattern<double> nz(n, n);
  JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk<SurrealS<1>, TopoD3>::integrate(fcn, qhex, hexOrders.data(),
                                                                                  (int)hexOrders.size(), nz);
  SLA::SparseMatrix_CRS<double> A(nz);
  JacobianBoundaryTrace_WakeCut_CG_Potential_Pelk<SurrealS<1>, TopoD3>::integrate(fcn, qhex, hexOrders.data(),
                                                                                  (int)hexOrders.size(), A);
  const Dense J = dense(A);

  const std::vector<double> R = residual(fcn, qhex, hexOrders, 0.0);
  std::vector<double> q(n);
  for (int k = 0; k < n; k++)
    q[k] = qhex.DOF(k);
  int nonZeroLeft = 0, nonZeroRight = 0;
  for (int j = 0; j < n; j++)
  {
    qhex.DOF(j) = q[j] + 1.0;
    const std::vector<double> moved = residual(fcn, qhex, hexOrders, 0.0);
    qhex.DOF(j) = q[j];
    for (int i = 0; i < n; i++)
    {
      EXPECT_NEAR(J[i][j], moved[i] - R[i], 1e-12) << "row " << i << ", column " << j;
      if (J[i][j] != 0.0)
        (j < hex.dupPointOffset_ ? nonZeroLeft : nonZeroRight)++;
    }
  }
  // Both sides' columns enter the jump.
  EXPECT_GT(nonZeroLeft, 0);
  EXPECT_GT(nonZeroRight, 0);

  std::vector<double> Jq(n, 0.0);
  for (int i = 0; i < n; i++)
  {
    for (int j = 0; j < n; j++)
      Jq[i] += J[i][j]*q[j];
    EXPECT_NEAR(Jq[i], R[i], 1e-12) << "row " << i;
  }
  const WakeCut tetCut(pde, {WakeTestGrid::sheetGroup}, tet.dupPointOffset_, {});
  const std::vector<double> mJ = moments(Jq, hex, hex.dupPointOffset_);
  const std::vector<double> mtet = moments(residual(tetCut, qtet, tetOrders, 0.0), tet, tet.dupPointOffset_);
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(mJ[k], mtet[k], 1e-12) << "moment " << k;
}

} // namespace
