// The potential-flow solver's reuse of its set-up: a further flight condition, evaluated
// from the zero-state residual the first solve assembled and solved with the set-up's
// factor, and the stability derivatives after it, are those of a fresh solver on the same
// grid whose first solve is that condition; and the figures of the factorised system.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <petscconf.h>

#include "UserInterfaces/LIPMesh.h"
#include "UserInterfaces/LIPSolver.h"
#include "LIPSolverTestCases.h"
#include "src/LinearAlgebra/SparseLinAlg/PETSc/PETScTestEnvironment.h"

using namespace VARN;
using namespace VARN::Kelvane;

using liptest::LIPSolverTest;
using liptest::at;

TEST_F(LIPSolverTest, FurtherFlightConditionsAreThoseOfAFreshSolver)
{
  const std::vector<KVBody<3>> bodies = namedWingInBox();
  std::ostringstream out;
  testing::internal::CaptureStdout();
  const LIPMesh mesh = makeLIPMesh(model(bodies), caseDict(), out);
  const auto solverOnGrid = [&] {
    return std::make_unique<LIPSolver>(mesh.xfld, mesh.groups.BCBoundaryGroups, mesh.groups.wakeGroups,
                                       mesh.groups.TrefftzGroups, caseDict());
  };
  const std::unique_ptr<LIPSolver> reused = solverOnGrid();
  reused->solve(flight(R"({"alpha": 2})"));

  const char* const conditions[] = {R"({"alpha": 4})", R"({"alpha": -3, "beta": 5})",
                                    R"({"alpha": 1, "beta": -2, "rollRate": 0.1, "pitchRate": -0.05, "yawRate": 0.02})"};
  for (const char* condition : conditions)
  {
    PyDict further = reused->solve(flight(condition));
    reused->stabilityDerivatives(further);
    const std::unique_ptr<LIPSolver> fresh = solverOnGrid();
    PyDict first = fresh->solve(flight(condition));
    fresh->stabilityDerivatives(first);

    const std::vector<std::string> keys = first.stringKeys();
    EXPECT_EQ(further.stringKeys(), keys) << condition;
    EXPECT_GE(keys.size(), 16u + 46u) << condition;
    for (const std::string& key : keys)
      EXPECT_NEAR(at(further, key), at(first, key), 1e-10 * (1 + std::fabs(at(first, key)))) << condition << " " << key;
  }
  testing::internal::GetCapturedStdout();
}

TEST_F(LIPSolverTest, TheFactorisedSystemsFigures)
{
  const std::vector<KVBody<3>> bodies = namedWingInBox();
  testing::internal::CaptureStdout();
  const LIPSolver solver(bodies, caseDict());
  testing::internal::GetCapturedStdout();
  const LIPSystemFigures figures = solver.systemFigures();
  EXPECT_EQ(figures.nDOF, solver.nDOF());
  // A tetrahedral grid's node couples to itself and a dozen or so neighbours; an exact
  // factor of a three-dimensional grid fills in several times that.
  EXPECT_GT(figures.nonZeros, 8.0 * figures.nDOF);
  EXPECT_LT(figures.nonZeros, 30.0 * figures.nDOF);
  EXPECT_GT(figures.factorNonZeros, 2 * figures.nonZeros);
  EXPECT_GT(figures.factorBytes, 0);
#ifdef PETSC_HAVE_MUMPS
  EXPECT_EQ(figures.solverType, "mumps");
#else
  EXPECT_EQ(figures.solverType, "petsc");
  EXPECT_EQ(figures.factorBytes, 12 * figures.factorNonZeros);
#endif
}
