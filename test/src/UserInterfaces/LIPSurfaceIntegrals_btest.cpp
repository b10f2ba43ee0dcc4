// The solver's six surface integrals in one pass against six passes of the single-output
// functor (on the linear solution, whose faces take the once-per-face path, and on a
// quadratic field), a quadrature kept while the field's values change, their one-pass
// derivatives with respect to the solution DOFs against six passes of the single-output
// derivative functor, on a wing solution at a general flight condition, and the refusal
// of a gradient of another size.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Discretization/Galerkin/JacobianFunctionalBoundaryTrace_Galerkin.h"
#include "Field/FieldVolume_CG_Cell.h"
#include "LIPSolverTestCases.h"
#include "UserInterfaces/LIPSolver.h"
#include "UserInterfaces/LIPSurfaceIntegrals.h"
#include "src/LinearAlgebra/SparseLinAlg/PETSc/PETScTestEnvironment.h"

using namespace VARN;
using namespace VARN::Kelvane;
using liptest::LIPSolverTest;

namespace
{
// The one-pass functions and the single-output functors are both given this one PDE type, so a
// difference between them can only come from the integration and not from the equations.
typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<double>> PDE;
typedef IntegrandBoundaryTrace<PDE, NDVectorCategory<NDOutputLIP3DVector<PDE>, OutputCategory::Functional>, Galerkin>
  SingleIntegrand;
typedef DLA::VectorS<3, double> V3;

// Integral k of the six (forces, then moments, along the axes) by the single-output
// functor.
double singleOutputIntegral(const PDE& pde, const XField3D_Wake& xfld, const Field<PhysD3, TopoD3, double>& qfld,
                            const std::vector<int>& groups, int k)
{
  // The integrator is handed the count of all boundary trace groups, so there is an order for each
  // of them; which groups are integrated is decided by the list given to the integrand.
  const std::vector<int> orders(xfld.nBoundaryTraceGroups(), 4);
  // The unit vector of axis k % 3: k = 4 gives (0, 1, 0) and, as k is not below 3, the moment
  // about y.
  const double d[3] = {k % 3 == 0 ? 1.0 : 0.0, k % 3 == 1 ? 1.0 : 0.0, k % 3 == 2 ? 1.0 : 0.0};
  double single = 0;
  // The force and the moment output are different types that both convert to SingleIntegrand, so
  // the integration is written once; its result arrives in single through the functor.
  const auto pass = [&](const SingleIntegrand& fcn) {
    IntegrateBoundaryTraceGroups<TopoD3>::integrate(FunctionalBoundaryTrace_Galerkin_impl<SingleIntegrand, double>(fcn, single),
                                                    xfld, qfld, orders.data(), xfld.nBoundaryTraceGroups());
  };
  if (k < 3)
    pass(SingleIntegrand(OutputNDConvertSpace<PhysD3, OutputLIP3D_Force<PDE>>(pde, d[0], d[1], d[2]), groups));
  else
    pass(SingleIntegrand(OutputNDConvertSpace<PhysD3, OutputLIP3D_Moment<PDE>>(pde, d[0], d[1], d[2]), groups));
  return single;
}
} // namespace

TEST_F(LIPSolverTest, TheOnePassIntegralsAreThoseOfTheSixOutputs)
{
  const std::unique_ptr<LIPSolver> solved = solvedWingInBox();
  LIPSolver& solver = *solved;

  const XField3D_Wake& xfld = solver.grid();
  // No component is zero, so no term drops out of the comparison. The field need not be a solution
  // for this PDE, since both sides only integrate the field they are given.
  const PDE pde(V3{0.99, -0.03, 0.05}, V3{0.02, -0.01, 0.015}, V3{1.4, 2.1, 1.9});
  Field_CG_Cell<PhysD3, TopoD3, double> quadratic(xfld, 2, BasisFunctionCategory_Hierarchical);
  // Reproducible values of size at most 0.3 that vary from DOF to DOF; they satisfy no equation.
  for (int i = 0; i < quadratic.nDOF(); i++)
    quadratic.DOF(i) = 0.3*std::sin(0.37*i);
  const Field<PhysD3, TopoD3, double>* const fields[2] = {&solver.solution(), &quadratic};
  for (const Field<PhysD3, TopoD3, double>* qfld : fields)
  {
    const std::array<double, 6> onePass = lipSurfaceIntegrals<double>(pde, xfld, *qfld, solver.forceGroups());
    for (int k = 0; k < 6; k++)
    {
      const double single = singleOutputIntegral(pde, xfld, *qfld, solver.forceGroups(), k);
      // The tolerance below is relative, so an integral near zero would compare mere rounding; the
      // test stops here instead. For a value of 0.02 the allowed difference is 2e-14.
      ASSERT_GT(std::fabs(single), 1e-6) << k;
      EXPECT_NEAR(onePass[k], single, 1e-12 * std::fabs(single)) << k << " field " << (qfld == fields[0] ? "linear" : "quadratic");
    }
  }
}

// A quadrature made once reads the field's values at each evaluation: on the linear and
// the quadratic field, values changed after it was made give the integrals of the new
// values, and the same values give the same integrals.
TEST_F(LIPSolverTest, AKeptQuadratureIntegratesTheFieldsPresentValues)
{
  const std::vector<KVBody<3>> bodies = namedWingInBox();
  testing::internal::CaptureStdout();
  LIPSolver solver(bodies, caseDict());
  testing::internal::GetCapturedStdout();

  const XField3D_Wake& xfld = solver.grid();
  const PDE pde(V3{0.99, -0.03, 0.05}, V3{0.02, -0.01, 0.015}, V3{1.4, 2.1, 1.9});
  for (const int order : {1, 2})
  {
    Field_CG_Cell<PhysD3, TopoD3, double> qfld(xfld, order, BasisFunctionCategory_Hierarchical);
    // The quadrature is made on a zero field, so any value of the field it kept from here would
    // show up as a wrong integral below.
    qfld = 0;
    const LIPSurfaceQuadrature quadrature(xfld, qfld, solver.forceGroups());
    ASSERT_GT(quadrature.nFace(), 0);
    std::vector<std::array<double, 6>> kept;
    // The third scale repeats the first: DOF 1 goes from about 0.108 to -0.253 and back to 0.108.
    for (const double scale : {0.3, -0.7, 0.3})
    {
      for (int i = 0; i < qfld.nDOF(); i++)
        qfld.DOF(i) = scale*std::sin(0.37*i);
      kept.push_back(quadrature.integrals<double>(pde));
      for (int k = 0; k < 6; k++)
      {
        const double single = singleOutputIntegral(pde, xfld, qfld, solver.forceGroups(), k);
        ASSERT_GT(std::fabs(single), 1e-6) << k;
        EXPECT_NEAR(kept.back()[k], single, 1e-12 * std::fabs(single)) << k << " order " << order << " scale " << scale;
      }
    }
    // Exact equality, as the same values go through the same arithmetic; a trace of the pass at
    // -0.7 would break it.
    EXPECT_EQ(kept[2], kept[0]) << "order " << order;
  }
}

TEST_F(LIPSolverTest, TheOnePassGradientsAreThoseOfTheSixOutputs)
{
  const std::unique_ptr<LIPSolver> solved = solvedWingInBox();
  LIPSolver& solver = *solved;

  const XField3D_Wake& xfld = solver.grid();
  const Field<PhysD3, TopoD3, double>& qfld = solver.solution();
  const PDE pde(V3{0.99, -0.03, 0.05}, V3{0.02, -0.01, 0.015}, V3{1.4, 2.1, 1.9});
  const int m = qfld.nDOFpossessed();
  std::vector<SLA::SparseVector<double>> onePass(6, SLA::SparseVector<double>(m)), single(6, SLA::SparseVector<double>(m));
  // Every entry is compared below, also those of DOFs that no force face reaches, so both sets
  // must start from zero.
  for (int k = 0; k < 6; k++)
  {
    onePass[k] = 0.0;
    single[k] = 0.0;
  }
  // The order of the pointers fixes the meaning of k: three forces, then three moments, as in the
  // single passes.
  lipSurfaceIntegralGradients(pde, xfld, qfld, solver.forceGroups(),
                              {&onePass[0], &onePass[1], &onePass[2], &onePass[3], &onePass[4], &onePass[5]});

  const std::vector<int> orders(xfld.nBoundaryTraceGroups(), 4);
  for (int k = 0; k < 6; k++)
  {
    const double d[3] = {k % 3 == 0 ? 1.0 : 0.0, k % 3 == 1 ? 1.0 : 0.0, k % 3 == 2 ? 1.0 : 0.0};
    const auto pass = [&](const SingleIntegrand& fcn) {
      // SurrealS<1> carries a derivative along with the value, so the reference has no step error
      // and the tolerance can be close to rounding.
      IntegrateBoundaryTraceGroups<TopoD3>::integrate(
        JacobianFunctionalBoundaryTrace_Galerkin_impl<SurrealS<1>, SingleIntegrand, SLA::SparseVector>(fcn, single[k]),
        xfld, qfld, orders.data(), xfld.nBoundaryTraceGroups());
    };
    if (k < 3)
      pass(SingleIntegrand(OutputNDConvertSpace<PhysD3, OutputLIP3D_Force<PDE>>(pde, d[0], d[1], d[2]),
                           solver.forceGroups()));
    else
      pass(SingleIntegrand(OutputNDConvertSpace<PhysD3, OutputLIP3D_Moment<PDE>>(pde, d[0], d[1], d[2]),
                           solver.forceGroups()));

    // The largest entry sets the scale for all, because a tolerance relative to each entry would
    // demand exact zeros wherever the reference is zero.
    double largest = 0;
    int nonZero = 0;
    for (int i = 0; i < m; i++)
    {
      largest = std::max(largest, std::fabs(single[k][i]));
      nonZero += single[k][i] != 0;
    }
    // Guards against two nearly empty gradients agreeing trivially.
    ASSERT_GT(nonZero, 20) << k;
    for (int i = 0; i < m; i++)
      EXPECT_NEAR(onePass[k][i], single[k][i], 1e-13 * largest) << k << " " << i;
  }
}

TEST_F(LIPSolverTest, TheOnePassGradientsRefuseAGradientOfAnotherSize)
{
  const std::vector<KVBody<3>> bodies = namedWingInBox();
  testing::internal::CaptureStdout();
  LIPSolver solver(bodies, caseDict());
  testing::internal::GetCapturedStdout();
  const PDE pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  const int m = solver.solution().nDOFpossessed();
  std::vector<SLA::SparseVector<double>> g(6, SLA::SparseVector<double>(m));
  // Only the fifth gradient is one entry short, so checking the first alone would not be enough.
  // The zeroing comes after the resize, so that the shortened vector starts from zero too.
  g[4].resize(m - 1);
  for (int k = 0; k < 6; k++)
    g[k] = 0.0;
  try
  {
    lipSurfaceIntegralGradients(pde, solver.grid(), solver.solution(), solver.forceGroups(),
                                {&g[0], &g[1], &g[2], &g[3], &g[4], &g[5]});
    FAIL() << "no exception";
  }
  catch (const AssertionException& e)
  {
    // The message quotes the asserted condition, so renaming a variable in it changes what this
    // search must look for.
    EXPECT_NE(e.message().find("qfld.nDOFpossessed() == gradients_[k]->m()"), std::string::npos) << e.message();
  }
  // The four gradients ahead of the short one must be untouched as well: the sizes are checked
  // before anything is added. The bound is g[i]'s own size, m - 1 for the fifth.
  for (int k = 0; k < 6; k++)
    for (int i = 0; i < g[k].m(); i++)
      EXPECT_EQ(g[k][i], 0.0);
}
