// The solver's three Trefftz-plane integrals in one walk against three passes of the
// single-integrand functional, bit for bit, on a wing solution and on a made-up
// potential, and the refusal of a PDE without undisturbed velocity.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Field/FieldVolume_CG_Cell.h"
#include "LIPSolverTestCases.h"
#include "UserInterfaces/LIPSolver.h"
#include "UserInterfaces/LIPTrefftzIntegrals.h"
#include "src/LinearAlgebra/SparseLinAlg/PETSc/PETScTestEnvironment.h"

using namespace VARN;
using namespace VARN::Kelvane;
using liptest::LIPSolverTest;

namespace
{
typedef PDELinearizedIncompressiblePotential3D<double> PDE;
typedef DLA::VectorS<3, double> V3;
} // namespace

TEST_F(LIPSolverTest, TheOneWalkTrefftzIntegralsAreThoseOfTheThreePasses)
{
  const std::unique_ptr<LIPSolver> solved = solvedWingInBox();
  LIPSolver& solver = *solved;
  const XField3D_Wake& xfld = solver.grid();
  const std::vector<int>& groups = solver.TrefftzGroups();
  ASSERT_FALSE(groups.empty());

  Field_CG_Cell<PhysD3, TopoD3, double> madeUp(xfld, 1, BasisFunctionCategory_Hierarchical);
  for (int i = 0; i < madeUp.nDOF(); i++)
    madeUp.DOF(i) = 0.3*std::sin(0.37*i);
  struct Case
  {
    const Field<PhysD3, TopoD3, double>* qfld;
    PDE pde;
    V3 lift;
  };
  const Case cases[] = {
    {&solver.solution(), PDE(V3{0.99, -0.03, 0.05}, V3{0.02, -0.01, 0.015}, V3{1.4, 2.1, 1.9}), V3{-0.05, 0, 0.99}},
    {&madeUp, PDE(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0}), V3{0, 0, 1}},
    {&madeUp, PDE(V3{0.9, 0.1, -0.2}, V3{0.1, 0.05, 0}, V3{2, 2, 2}), V3{0.3, 0.1, 0.9}},
  };
  const std::vector<int> orders(xfld.nBoundaryFrameGroups(), 4);
  for (const Case& c : cases)
  {
    const std::array<double, 3> walk = lipTrefftzIntegrals(c.pde, c.lift, xfld, *c.qfld, groups);
    std::array<double, 3> passes{};
    const IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzPlaneForce, Real> lift(c.pde, c.lift, groups),
      side(c.pde, V3{0, 1, 0}, groups);
    const IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzInducedDrag, Real> drag(groups, c.pde);
    FunctionalTrefftz::integrate(lift, xfld, *c.qfld, orders.data(), (int)orders.size(), passes[0]);
    FunctionalTrefftz::integrate(side, xfld, *c.qfld, orders.data(), (int)orders.size(), passes[1]);
    FunctionalTrefftz::integrate(drag, xfld, *c.qfld, orders.data(), (int)orders.size(), passes[2]);
    // The frames run along y, across which no side force acts: only its equality counts.
    EXPECT_GT(std::fabs(passes[0]), 1e-8) << "case " << (&c - cases);
    EXPECT_GT(std::fabs(passes[2]), 1e-8) << "case " << (&c - cases);
    for (int k = 0; k < 3; k++)
      EXPECT_EQ(walk[k], passes[k]) << k << " case " << (&c - cases);
  }

  // No undisturbed velocity: the integrands' refusal leaves the walk.
  const PDE still(V3{0, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  try
  {
    lipTrefftzIntegrals(still, V3{0, 0, 1}, xfld, solver.solution(), groups);
    FAIL() << "no exception";
  }
  catch (const RuntimeException& e)
  {
    EXPECT_NE(e.message().find("the undisturbed velocity is zero at"), std::string::npos) << e.message();
  }
}
