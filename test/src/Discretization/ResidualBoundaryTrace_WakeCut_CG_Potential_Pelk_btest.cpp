// The wake-cut residual on the wake grid of a sheet in z = 0 below cells whose off-sheet
// nodes lie at z = h: the rows that receive the term, its total against the closed form
// (with Psi = h - z, which vanishes at every off-sheet node, the right entries of a face
// sum to h D times its area), the Kutta rows left alone, the flight derivatives, and the
// refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Discretization/Potential_Pelk/ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "src/Discretization/WakeTestGrid.h"
#include "src/pde/PDETestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Six derivative slots per number; the sensitivity test below seeds only slots 0 to 2, one for
// each component of U.
typedef SurrealS<6> S6;
typedef NDVectorCategory<boost::mpl::vector1<BC_WakeCut_Potential_Pelk>, BCCategory::WakeCut_Potential_Pelk>
  WakeCutCategory;
typedef IntegrandBoundaryTrace<PDEND, WakeCutCategory, Galerkin> WakeCut;
typedef IntegrandBoundaryTrace<PDEND6, WakeCutCategory, Galerkin> WakeCut6;

const V3 zero = {0, 0, 0};
// The z entry 0.6 must drop out of the result: for U = (0.6, 0.8, -2) the tangential part gives D
// = 0.3 - 0.24 = 0.06, while including z would add -1.2.
const V3 aL = {0.1, 0.2, 0.3}, aR = {0.6, -0.1, 0.9}; // jump gradient (0.5, -0.3, 0.6)

// GoogleTest builds a new fixture for each test, so a test may overwrite qfld without disturbing
// the others.
struct WakeResidual : ::testing::Test
{
  WakeResidual() : qfld(grid), orders(grid.nBoundaryTraceGroups(), 2)
  {
    // The two sides share no nodes on the sheet, so each takes its own linear potential. The
    // constants 0.5 and 1.5 make the potential itself jump as well, but only the gradients enter
    // the expected totals.
    setLinearOn<Tet>(qfld, grid, 0, aL, 0.5);
    setLinearOn<Tet>(qfld, grid, 1, aR, 1.5);
  }

  // T is deduced from start and has to suit the integrand: 7.0 gives double for WakeCut, and S6(0)
  // is spelled out for WakeCut6. The field stays double in both cases.
  template <class Integrand, class T>
  std::vector<T> residual(const Integrand& fcn, const T& start) const
  {
    SLA::SparseVector<T> rsd(qfld.nDOF());
    // A nonzero start tells adding from overwriting, and a row that is never touched keeps exactly
    // this value.
    for (int n = 0; n < rsd.m(); n++)
      rsd[n] = start;
    ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::integrate(fcn, qfld, orders.data(), (int)orders.size(),
                                                                      rsd);
    return std::vector<T>(rsd.data(), rsd.data() + rsd.m());
  }

  // Members are constructed in declaration order, so grid must stay ahead of qfld and orders,
  // which are built from it.
  WakeTestGrid grid;
  HandField qfld;
  std::vector<int> orders;
};

TEST_F(WakeResidual, TheDuplicatedRowsHoldTheJumpConditionAndNoOtherRowChanges)
{
  const PDEND pde(V3{0.6, 0.8, -2}, zero, zero);
  const WakeCut fcn(pde, {WakeTestGrid::sheetGroup}, grid.dupPointOffset_, {});
  const std::vector<double> rsd = residual(fcn, 7.0);
  // With the default ny = 2 this is 18 lattice rows plus 6 duplicates, 24 in all.
  ASSERT_EQ((int)rsd.size(), grid.dupPointOffset_ + (int)grid.dupPointOrigins_.size());

  // D = (0.5, -0.3) . (0.6, 0.8) on every face; Psi = h on the duplicates.
  const double D = 0.5*0.6 - 0.3*0.8, area = grid.shape_.Lx*grid.shape_.b;
  double total = 0;
  for (int n = 0; n < (int)rsd.size(); n++)
  {
    if (n < grid.dupPointOffset_)
      EXPECT_EQ(rsd[n], 7.0) << n;
    else
    {
      // The total alone could hide a row that was missed, so each duplicate must have moved by a
      // visible amount.
      EXPECT_GT(std::fabs(rsd[n] - 7.0), 1e-3) << n;
      total += rsd[n] - 7.0;
    }
  }
  // With Lx = 2 and b = 4 the area is 8, so the total is 0.06 * 8 = 0.48.
  EXPECT_NEAR(total, D*area, 1e-12);

  // A Kutta point keeps its row; the others are as before.
  const int kutta = grid.dupPointOffset_ + 3;
  // Row 18 + 3 = 21 is listed as Kutta. Exact equality on the other rows shows that leaving it out
  // does not redistribute its share.
  const std::vector<double> withKutta = residual(WakeCut(pde, {WakeTestGrid::sheetGroup}, grid.dupPointOffset_,
                                                         {kutta}), 7.0);
  for (int n = 0; n < (int)rsd.size(); n++)
    EXPECT_EQ(withKutta[n], n == kutta ? 7.0 : rsd[n]) << n;

  // No group, or a uniform jump: nothing added.
  EXPECT_TRUE(residual(WakeCut(pde, {}, grid.dupPointOffset_, {}), 7.0) == std::vector<double>(rsd.size(), 7.0));
  // Equal gradients with constants 0.5 and 3.0 leave a uniform jump of 2.5, whose gradient is
  // zero. This overwrites the field, so it has to follow the comparisons with rsd.
  setLinearOn<Tet>(qfld, grid, 1, aL, 3.0);
  for (const double r : residual(fcn, 0.0))
    EXPECT_NEAR(r, 0.0, 1e-14);
}

TEST_F(WakeResidual, TheSensitivityInstanceCarriesTheFreeStreamDerivatives)
{
  const V3 U = {0.6, 0.8, -2};
  DLA::VectorS<3, S6> U6, Omega6, X0;
  for (int i = 0; i < 3; i++)
  {
    U6[i] = U[i];
    U6[i].deriv(i) = 1;
    Omega6[i] = X0[i] = 0.0;
  }
  const PDEND6 pde6(U6, Omega6, X0);
  const PDEND pde(U, zero, zero);
  const std::vector<double> rsd = residual(WakeCut(pde, {0}, grid.dupPointOffset_, {}), 0.0);
  const std::vector<S6> rsd6 = residual(WakeCut6(pde6, {0}, grid.dupPointOffset_, {}), S6(0));
  S6 total = 0;
  for (int n = 0; n < (int)rsd.size(); n++)
  {
    EXPECT_NEAR(rsd6[n].value(), rsd[n], 1e-15) << n;
    // Only the duplicated rows are summed, as in the closed form; the loop still compares values
    // on every row.
    if (n >= grid.dupPointOffset_)
      total += rsd6[n];
  }
  // dD/dU = the tangential jump gradient (0.5, -0.3, 0).
  const double area = grid.shape_.Lx*grid.shape_.b;
  // With area 8 the expected derivatives are 4, -2.4 and 0.
  EXPECT_NEAR(total.deriv(0), 0.5*area, 1e-12);
  EXPECT_NEAR(total.deriv(1), -0.3*area, 1e-12);
  EXPECT_NEAR(total.deriv(2), 0.0, 1e-12);
}

TEST_F(WakeResidual, RefusalsAndTheirTexts)
{
  WakeGridShape shape;
  shape.quadGroup = true;
  const WakeTestGrid quadGrid(shape);
  const HandField quadField(quadGrid);
  const std::vector<int> quadOrders(quadGrid.nBoundaryTraceGroups(), 2);
  const PDEND pde(V3{1, 0, 0}, zero, zero);
  // One row too few for the first case; the full-size rsd serves the other two.
  SLA::SparseVector<double> rsd(qfld.nDOF()), shortRsd(qfld.nDOF() - 1);
  rsd = 0.0;
  struct Case { const char* what; std::function<void()> call; std::string text; };
  const std::vector<Case> cases = {
    {"short residual",
     [&] {
       ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::integrate(WakeCut(pde, {0}, grid.dupPointOffset_, {}),
                                                                         qfld, orders.data(), 4, shortRsd);
     },
     assertionText("rsdPDEGlobal.m() == qfld.nDOF()")},
    {"group count",
     [&] {
       ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::integrate(WakeCut(pde, {0}, grid.dupPointOffset_, {}),
                                                                         qfld, orders.data(), 3, rsd);
     },
     assertionText("ngroup == xfld.nBoundaryTraceGroups()")},
    {"left cells on duplicated nodes",
     [&] {
       // An offset of 1 makes every node but node 0 count as a duplicate, so the cells below the
       // sheet break the rule that their nodes lie under the offset.
       ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::integrate(WakeCut(pde, {0}, 1, {}), qfld,
                                                                         orders.data(), 4, rsd);
     },
     assertionText("nGlobal < fcn.dupPointOffset")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(developerText(messageOf<AssertionException>(c.call)), c.text) << c.what;
  // The refusals must come before anything is added, so rsd is still exactly zero.
  for (int n = 0; n < rsd.m(); n++)
    EXPECT_EQ(rsd[n], 0.0) << n;

  SLA::SparseVector<double> quadRsd(quadField.nDOF());
  EXPECT_EQ(developerText(messageOf<DeveloperException>([&] {
              // Group 4 is the quadrilateral on tetrahedra. Passing all 5 groups and a full-size
              // residual satisfies the size checks, so the call gets as far as the topology
              // choice.
              ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::integrate(
                WakeCut(pde, {4}, quadGrid.dupPointOffset_, {}), quadField, quadOrders.data(), 5, quadRsd);
            })),
            "Developer Error!!!\nError in ResidualBoundaryTrace_WakeCut_CG_Potential_Pelk<TopoD3>::LeftTopology: "
            "unknown cell topology\n");
}

} // namespace
