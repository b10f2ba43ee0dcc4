// On the two-tetrahedron wake grid: the sensitivity residual (value parts the primal
// residual, derivative parts central differences in the free stream and the rotation
// rates), the force derivative with respect to the potential DOFs (doubled DOFs at their
// own numbers) against differences of the force, and the convergence and debug layer of
// the equation set (its tables, the NaN norm, the printed lines, the line-search records
// and file, the round-off test, dumpSolution).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Discretization/Galerkin/FunctionalBoundaryTrace_Galerkin.h"
#include "Discretization/Galerkin/IntegrandBoundaryTrace_Functional_Galerkin.h"
#include "Discretization/Galerkin/JacobianFunctionalBoundaryTrace_Galerkin.h"
#include "pde/FullPotential/OutputLIP3D.h"
#include "src/Discretization/PotentialEquationSetTestFixture.h"
#include "src/tools/ScratchFolder.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// Six derivative slots follow the numbering of sensitivityPDE: 0 to 2 are the components of the
// free stream, 3 to 5 those of the rotation rates.
typedef SurrealS<6> S6;
typedef LIPSensitivitySet SensitivitySet;
typedef IntegrandBoundaryTrace<PDEND, NDVectorCategory<NDOutputLIP3DVector<PDEND>, OutputCategory::Functional>,
                               Galerkin>
  IntegrandOutput;
typedef OutputNDConvertSpace<PhysD3, OutputLIP3D_Force<PDEND>> Force;

// The gradients differ, so the potential jump varies along the sheet and the wake terms do not
// vanish. With U = (0.8, 0.3, 0.4) and no rotation, the in-plane product is 0.8*(-0.6) + 0.3*0.8 =
// -0.24.
const Side lower = {{0.4, -0.3, 0.7}, 1.5}, upper = {{-0.2, 0.5, 0.1}, 0.5};

// A wall below, a Neumann condition above: the wall's datum depends on the flight.
PyDict conditions()
{
  PyDict d = neumann(0.25);
  d["Bottom"] = bcEntry("Wall");
  return d;
}
// Each key of the condition dictionary must have an entry here, since a key without groups is
// refused when the equation set is built.
const GroupMap conditionGroups = {{"Top", {3}}, {"Bottom", {2}}};

// Values and derivatives are checked separately: the primal equation set supplies the values, and
// pairs of equation sets built at shifted flights supply the differences. The potential stays the
// same throughout, so only the flight changes.
TEST_F(PotentialEquationSet, TheSensitivityResidualCarriesTheFlightDerivatives)
{
  const V3 U = {0.8, 0.3, 0.4}, Omega = {0.1, -0.2, 0.05};
  set(lower, upper);
  PyDict d = conditions();
  EqSet eqset = make(U, d, conditionGroups, Omega);
  const PDEND6 pde6 = sensitivityPDE(U, Omega);
  PyDict d6 = conditions();
  SensitivitySet sensitivity(grid, qfld, lgfld, pde6, 2, {0, 1}, {0}, d6, conditionGroups);
  // The layout is the primal one, 8 rows in block 0 and none in block 1. The terms are summed into
  // the rows, so the vector has to start at zero.
  DLA::VectorD<SLA::SparseVector<S6>> rsd6(eqset.equationVectorSize());
  rsd6 = 0.0;
  sensitivity.residual(rsd6);

  const std::vector<double> R = residual(eqset);
  for (int k = 0; k < 8; k++)
    EXPECT_NEAR(rsd6[0][k].value(), R[k], 1e-14) << k;

  // The step balances two errors: truncation goes with h^2 = 1e-12 and rounding with about 1e-16/h
  // = 1e-10, both below the 1e-8 allowed.
  const double h = 1e-6;
  for (int p = 0; p < 6; p++)
  {
    // Parameter p has to shift the quantity that carries derivative p. For p = 4 that is Omega[1],
    // which goes from -0.2 to -0.2 + h in one set and -0.2 - h in the other, while both keep U.
    V3 Up = U, Um = U, Op = Omega, Om = Omega;
    (p < 3 ? Up[p] : Op[p - 3]) += h;
    (p < 3 ? Um[p] : Om[p - 3]) -= h;
    // The wall's datum changes with the flight, so both shifted sets get their own conditions;
    // reusing one datum would drop the wall's part of the derivative.
    PyDict dp = conditions(), dm = conditions();
    EqSet plus = make(Up, dp, conditionGroups, Op), minus = make(Um, dm, conditionGroups, Om);
    const std::vector<double> Rp = residual(plus), Rm = residual(minus);
    for (int k = 0; k < 8; k++)
      EXPECT_NEAR(rsd6[0][k].deriv(p), (Rp[k] - Rm[k])/(2*h), 1e-8) << p << " " << k;
  }
}

// At a zero potential the residual without its cell terms is the whole residual, bit
// for bit; a potential that is not zero is refused before anything is added.
TEST_F(PotentialEquationSet, TheZeroStateResidualIsTheResidualAtZero)
{
  const V3 U = {0.8, 0.3, 0.4}, Omega = {0.1, -0.2, 0.05};
  // zeroStateResidual requires every potential DOF to be exactly zero.
  for (int n = 0; n < 8; n++)
    qfld.DOF(n) = 0;
  const PDEND6 pde6 = sensitivityPDE(U, Omega);
  PyDict d6 = conditions();
  SensitivitySet sensitivity(grid, qfld, lgfld, pde6, 2, {0, 1}, {0}, d6, conditionGroups);
  PyDict d = conditions();
  EqSet eqset = make(U, d, conditionGroups, Omega);
  DLA::VectorD<SLA::SparseVector<S6>> whole(eqset.equationVectorSize()), zero(eqset.equationVectorSize());
  whole = 0.0;
  zero = 0.0;
  sensitivity.residual(whole);
  sensitivity.zeroStateResidual(zero);
  // Guards against an empty comparison: two vectors that were never filled would also agree bit
  // for bit.
  bool nonZero = false;
  for (int k = 0; k < 8; k++)
  {
    nonZero = nonZero || zero[0][k].value() != 0;
    // Comparison with == takes -0.0 and 0.0 as equal, so the sign bit needs its own check for the
    // match to be bitwise.
    EXPECT_EQ(std::signbit(zero[0][k].value()), std::signbit(whole[0][k].value())) << k;
    EXPECT_EQ(zero[0][k].value(), whole[0][k].value()) << k;
    for (int p = 0; p < 6; p++)
      EXPECT_EQ(zero[0][k].deriv(p), whole[0][k].deriv(p)) << k << " " << p;
  }
  EXPECT_TRUE(nonZero);

  // Also where a condition of datum 0, which vanishes there, is left out.
  {
    // A Neumann face adds -g*area/3 per vertex, which is zero for g = 0, so leaving the condition
    // out must not change a single bit. The wall stays in and still contributes through the
    // flight.
    PyDict dz6 = neumann(0);
    dz6["Bottom"] = bcEntry("Wall");
    SensitivitySet withZero(grid, qfld, lgfld, pde6, 2, {0, 1}, {0}, dz6, conditionGroups);
    DLA::VectorD<SLA::SparseVector<S6>> all(eqset.equationVectorSize()), skipped(eqset.equationVectorSize());
    all = 0.0;
    skipped = 0.0;
    withZero.residual(all);
    withZero.zeroStateResidual(skipped);
    for (int k = 0; k < 8; k++)
    {
      EXPECT_EQ(std::signbit(skipped[0][k].value()), std::signbit(all[0][k].value())) << k;
      EXPECT_EQ(skipped[0][k].value(), all[0][k].value()) << k;
      for (int p = 0; p < 6; p++)
        EXPECT_EQ(skipped[0][k].deriv(p), all[0][k].deriv(p)) << k << " " << p;
    }
  }

  // One nonzero DOF is enough for the refusal, and the message names its value and number. The
  // vector is cleared first so that the loop below would show any term added before the check.
  qfld.DOF(3) = 0.5;
  zero = 0.0;
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { sensitivity.zeroStateResidual(zero); })),
            assertionText("qfld_.DOF(k) == 0", "the potential is 0.5 at DOF 3, not zero"));
  for (int k = 0; k < 8; k++)
    EXPECT_EQ(zero[0][k].value(), 0.0) << k;
}

// The force is quadratic in the potential: central differences give its derivative to
// rounding; the doubled DOFs 5, 6, 7 keep their own entries.
TEST_F(PotentialEquationSet, TheForceDerivativeIsTheChangeOfTheForce)
{
  const PDEND& pde = flight({1.0, 0.1, -0.2});
  // The values differ from DOF to DOF, and a doubled DOF differs from its original: DOF 0 holds 1
  // while DOF 5 holds cos(3.5), about -0.94. An entry scattered to the original instead of the
  // doubled number would therefore show up.
  for (int n = 0; n < 8; n++)
    qfld.DOF(n) = std::cos(0.7*n);
  const Force force(pde, 0.3, -0.2, 0.9);
  // Groups 2 and 3 are the ones conditionGroups calls Bottom and Top.
  const IntegrandOutput fcn(force, {2, 3});
  const std::vector<int> orders(grid.nBoundaryTraceGroups(), 4);
  // The lambda reads qfld by reference, so each call sees the DOF just perturbed. J restarts at
  // zero because the integration accumulates into it.
  const auto functional = [&]() {
    double J = 0;
    IntegrateBoundaryTraceGroups<TopoD3>::integrate(FunctionalBoundaryTrace_Galerkin_impl<IntegrandOutput, double>(fcn, J),
                                                    grid, qfld, orders.data(), grid.nBoundaryTraceGroups());
    return J;
  };
  SLA::SparseVector<double> dJdq(8);
  dJdq = 0.0;
  // Unlike the cell residual, this functor takes no offset or origin map, so nothing redirects the
  // entries of doubled DOFs.
  IntegrateBoundaryTraceGroups<TopoD3>::integrate(
    JacobianFunctionalBoundaryTrace_Galerkin_impl<SurrealS<1>, IntegrandOutput, SLA::SparseVector>(fcn, dJdq), grid,
    qfld, orders.data(), grid.nBoundaryTraceGroups());
  // For a quadratic, ((q+h)^2 - (q-h)^2)/(2h) = 2q holds for any h, so there is no truncation
  // error. A step as large as 1e-3 then keeps the rounding error small enough for the 1e-10 bound.
  const double h = 1e-3;
  for (int n = 0; n < 8; n++)
  {
    const double q = qfld.DOF(n);
    qfld.DOF(n) = q + h;
    const double Jp = functional();
    qfld.DOF(n) = q - h;
    const double Jm = functional();
    // Restoring the saved value avoids the rounding that adding h back could leave for the next
    // DOF.
    qfld.DOF(n) = q;
    EXPECT_NEAR(dJdq[n], (Jp - Jm)/(2*h), 1e-10) << n;
  }
  EXPECT_NE(dJdq[5], 0.0);
}

TEST_F(PotentialEquationSet, ConvergenceAndDecreaseTables)
{
  PyDict empty;
  EqSet eqset = make({1, 0, 0}, empty, {});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  typedef std::vector<std::vector<double>> Norms;
  struct Case
  {
    Norms norms;
    bool converged;
  };
  // The tolerance is 1e-12 in both blocks and is inclusive: 1e-12 converges, 2e-12 does not. A NaN
  // in either block prevents convergence, and blocks without norms count as converged.
  const std::vector<Case> converged = {{{{1e-12}, {0}}, true}, {{{2e-12}, {0}}, false}, {{{nan}, {0}}, false},
                                       {{{0}, {nan}}, false}, {{{}, {}}, true}};
  for (const Case& c : converged)
    EXPECT_EQ(eqset.convergedResidual(c.norms), c.converged) << c.norms[0].size();
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { eqset.convergedResidual({{0}, {0}, {0}}); })),
            assertionText("tol_.size() == rsdNorm.size()"));

  struct Decrease
  {
    Norms oldNorms, newNorms;
    bool decreased;
  };
  // Equal norms count as decreased. Growth from 1e-13 to 1e-12 also passes, since both lie within
  // the tolerance, whereas growth from 1e-3 to 2e-3 fails.
  const std::vector<Decrease> decreases = {{{{1e-3}, {0}}, {{2e-3}, {0}}, false},
                                           {{{1e-13}, {0}}, {{1e-12}, {0}}, true},
                                           {{{1e-3}, {0}}, {{1e-3}, {0}}, true},
                                           {{{1e-3}, {0}}, {{1e-4}, {0}}, true},
                                           // a NaN norm is no decrease, whatever the old one was
                                           {{{1e-3}, {0}}, {{std::nan("")}, {0}}, false},
                                           {{{1e-13}, {0}}, {{std::nan("")}, {0}}, false},
                                           {{{1e-3}, {0}}, {{1e-4}, {std::nan("")}}, false}};
  for (const Decrease& c : decreases)
    EXPECT_EQ(eqset.decreasedResidual(c.oldNorms, c.newNorms), c.decreased) << c.newNorms[0][0];
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { eqset.decreasedResidual({{0}, {0}}, {{0}}); })),
            assertionText("tol_.size() == rsdNormNew.size()"));

  std::ostringstream os;
  // Both blocks are printed, including the BC line whose norm of 0 is not above its tolerance.
  eqset.printDecreaseResidualFailure({{2.5e-3}, {0}}, os);
  EXPECT_EQ(os.str(), "PDE : 2.500000000000e-03 > 1.000e-12\nBC  : 0.000000000000e+00 > 1.000e-12\n");
  // The formatting stays on the caller's stream afterwards: later numbers written to it come out
  // in scientific form with 3 digits.
  EXPECT_EQ(os.precision(), 3);
  EXPECT_TRUE(os.flags() & std::ios::scientific);

  // The assertion fires before a file is opened, so no file may exist afterwards.
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { eqset.dumpSolution("never.plt"); })),
            assertionText("false"));
  EXPECT_FALSE(std::ifstream("never.plt").good());
}

TEST_F(PotentialEquationSet, LinesearchRecordsAndTheirFile)
{
  PyDict empty;
  EqSet eqset = make({1, 0, 0}, empty, {});
  SystemVector rsd(eqset.equationVectorSize());
  const double first[8] = {1.0, -2.0, 0.5, 1e-13, 3.0, -1.0, 0.25, 4.0};
  for (int k = 0; k < 8; k++)
    rsd[0][k] = first[k];
  // One record starts as a null pointer and the other with 5 blocks instead of 2, so the creating
  // call has to cope with both.
  EqSet::LinesearchData residualRecord, stepRecord = std::make_shared<EqSet::LinesearchVector>(5);
  // Creation replaces both records: magnitudes and the step 0 stored.
  EXPECT_TRUE(eqset.updateLinesearchDebugInfo(0.0, rsd, residualRecord, stepRecord));
  ASSERT_EQ(stepRecord->size(), 2u);
  ASSERT_EQ((*stepRecord)[0].size(), 8u);
  EXPECT_EQ((*stepRecord)[1].size(), 0u);
  for (int k = 0; k < 8; k++)
  {
    EXPECT_EQ((*residualRecord)[0][k][0], std::fabs(first[k])) << k;
    EXPECT_EQ((*stepRecord)[0][k][0], 0.0) << k;
  }

  // Every unconverged entry falls at s = 0.5 except entry 7; the converged one becomes 1.
  for (int k = 0; k < 8; k++)
    rsd[0][k] = (k == 7) ? 5.0 : 0.5*first[k];
  // Entry 7 grows from 4.0 to 5.0, which alone makes the result false. Entry 0 falls from 1.0 to
  // 0.5 and records the step 0.5; entry 3, at 5e-14, is below the tolerance and records 1 whatever
  // the step.
  EXPECT_FALSE(eqset.updateLinesearchDebugInfo(0.5, rsd, residualRecord, stepRecord));
  EXPECT_EQ((*stepRecord)[0][3][0], 1.0);
  EXPECT_EQ((*stepRecord)[0][0][0], 0.5);
  EXPECT_EQ((*stepRecord)[0][7][0], 0.0);
  // Now entry 7 is below its stored 4.0 too, so the call succeeds and this entry takes the step
  // 0.25.
  rsd[0][7] = 1.0;
  EXPECT_TRUE(eqset.updateLinesearchDebugInfo(0.25, rsd, residualRecord, stepRecord));
  EXPECT_EQ((*stepRecord)[0][0][0], 0.5); // the larger step stays
  EXPECT_EQ((*stepRecord)[0][7][0], 0.25);
  // The residual record keeps the magnitudes from its creation, 4.0 here and not the later 1.0, so
  // every trial step is compared with the same starting point.
  EXPECT_EQ((*residualRecord)[0][7][0], 4.0);

  const varntest::ScratchFolder folder("linesearch_debug_btest");
  const std::string name = folder.file("ls");
  // The writer appends the block name and the iteration to the given name, here _iPDE_iter3.plt.
  eqset.writeLinesearchDebugFile(name, 3, stepRecord);
  std::ifstream file(name + "_iPDE_iter3.plt");
  ASSERT_TRUE(file.good());
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line, "\"\"");
  std::getline(file, line);
  EXPECT_EQ(line.substr(0, 25), "VARIABLES = \"X\", \"Y\", \"Z\"");
  // A field without DOFs writes nothing.
  eqset.dumpLinesearchField(lgfld, *stepRecord, 1, name + "_empty.plt");
  EXPECT_FALSE(std::ifstream(name + "_empty.plt").good());
}

// The perturbation multiplies each DOF by 1 + epsilon, so a DOF at zero would not move. The state
// below runs from 0.5 to 1.2 for that reason.
TEST_F(PotentialEquationSet, TheRoundOffTestLeavesThePerturbedState)
{
  PyDict empty;
  EqSet eqset = make({0.8, 0.3, 0.4}, empty, {});
  SystemVector q(eqset.stateVectorSize()), rsd(eqset.equationVectorSize());
  for (int k = 0; k < 8; k++)
    q[0][k] = 0.5 + 0.1*k;
  eqset.setSolutionField(q);
  rsd = 0.0;
  eqset.residual(rsd);
  // These are the true norms of the state q. The last check passes 1e-11 instead: the perturbed
  // residual, above 1e-3, differs from that by far more than 1e-11, and the answer turns false.
  const std::vector<std::vector<double>> norms = eqset.residualNorms(rsd);
  ASSERT_GT(norms[0][0], 1e-3);
  EXPECT_TRUE(eqset.residualAboveRoundoff(q, norms));
  // Without norms there is nothing to compare, and the answer is true.
  EXPECT_TRUE(eqset.residualAboveRoundoff(q, {{}, {}}));
  // After two calls the field carries the factor 1 + epsilon only once, so each call starts from q
  // and not from the field. A caller that needs the unperturbed state must set q again.
  for (int k = 0; k < 8; k++)
    EXPECT_EQ(qfld.DOF(k), q[0][k]*(1 + std::numeric_limits<double>::epsilon())) << k;
  // A norm above its tolerance that the perturbation changes by more than itself.
  EXPECT_FALSE(eqset.residualAboveRoundoff(q, {{1e-11}, {0}}));
}

} // namespace
