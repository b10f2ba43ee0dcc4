// The potential-flow solver's reuse of its set-up: a further flight condition, evaluated
// from the zero-state residual the first solve assembled and solved with the set-up's
// factor, and the stability derivatives after it, are those of a fresh solver on the same
// grid whose first solve is that condition; the figures of the factorised system; and an
// out-of-core factor (asked through the options database under the solver's prefix, as
// the convergence bench asks for it) gives the in-core factor's solution.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <petscconf.h>
#include <petscsys.h>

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

#ifdef PETSC_HAVE_MUMPS
// MUMPS factorises out of core when the options database asks for it under the solver's
// prefix: the factor's entries go to files in MUMPS_OOC_TMPDIR, the factorisation's
// in-core memory shrinks, and the coefficients and every stability derivative are those
// of the in-core factor (the same exact factorisation) to rounding.
TEST_F(LIPSolverTest, AnOutOfCoreFactorGivesTheInCoreSolution)
{
  namespace fs = std::filesystem;
  const std::vector<KVBody<3>> bodies = namedWingInBox();
  std::ostringstream out;
  testing::internal::CaptureStdout();
  const LIPMesh mesh = makeLIPMesh(model(bodies), caseDict(), out);
  const auto solveOnGrid = [&](LIPSystemFigures& figures, bool& wroteFiles, const fs::path& folder) {
    LIPSolver solver(mesh.xfld, mesh.groups.BCBoundaryGroups, mesh.groups.wakeGroups,
                     mesh.groups.TrefftzGroups, caseDict());
    PyDict result = solver.solve(flight(R"({"alpha": 3, "beta": 2, "rollRate": 0.1})"));
    solver.stabilityDerivatives(result);
    figures = solver.systemFigures();
    wroteFiles = !folder.empty() && !fs::is_empty(folder);
    return result;
  };
  LIPSystemFigures inCore, outOfCore;
  bool wroteFiles = false;
  const PyDict reference = solveOnGrid(inCore, wroteFiles, fs::path());

  const fs::path folder = fs::temp_directory_path() / ("lipooc_btest_" + std::to_string(getpid()));
  fs::create_directories(folder);
  // The option and the folder hold for this test alone, whatever its outcome.
  struct Restore
  {
    fs::path folder;
    ~Restore()
    {
      PetscOptionsClearValue(nullptr, "-lip_mat_mumps_icntl_22");
      unsetenv("MUMPS_OOC_TMPDIR");
      std::error_code error;
      fs::remove_all(folder, error);
    }
  } restore{folder};
  setenv("MUMPS_OOC_TMPDIR", folder.c_str(), 1);
  ASSERT_EQ(PetscOptionsSetValue(nullptr, "-lip_mat_mumps_icntl_22", "1"), 0);
  const PyDict result = solveOnGrid(outOfCore, wroteFiles, folder);
  testing::internal::GetCapturedStdout();

  EXPECT_TRUE(wroteFiles);
  EXPECT_EQ(outOfCore.factorNonZeros, inCore.factorNonZeros);
  EXPECT_LT(outOfCore.factorBytes, inCore.factorBytes);
  const std::vector<std::string> keys = reference.stringKeys();
  EXPECT_EQ(result.stringKeys(), keys);
  EXPECT_GE(keys.size(), 16u + 46u);
  for (const std::string& key : keys)
    EXPECT_NEAR(at(result, key), at(reference, key), 1e-10 * (1 + std::fabs(at(reference, key)))) << key;
}
#endif
