// The potential-flow solver on a wing with its wake in a box (the box [0,4]^3 less the
// slab wing [1,2] x [1.5,2.5] x [2,2.2], the wake from its lower trailing edge to the
// outflow face): the set-up's printed lines, the force groups, the flight-condition
// checks, and the physics of the coefficients (lift linear in the angle, no lateral
// force or moment without sideslip, far-field lift close to the surface lift), a solver
// on a given grid without Trefftz frames, the moment reference and a control surface.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Python/InputException.h"
#include "UserInterfaces/LIPMesh.h"
#include "UserInterfaces/LIPSolver.h"
#include "tools/VARNException.h"
#include "LIPSolverTestCases.h"
#include "src/LinearAlgebra/SparseLinAlg/PETSc/PETScTestEnvironment.h"

using namespace VARN;
using namespace VARN::Kelvane;

using liptest::LIPSolverTest;
using liptest::at;

TEST_F(LIPSolverTest, AWingInABoxFliesAsAPotentialFlowShould)
{
  const std::vector<KVBody<3>> bodies = namedWingInBox();
  testing::internal::CaptureStdout();
  LIPSolver solver(bodies, caseDict());
  const std::string setUp = testing::internal::GetCapturedStdout();
  const std::string dofs = "Total Degrees of Freedom : " + std::to_string(solver.nDOF()) + "\n";
  const std::size_t first = setUp.find(dofs), factorizing = setUp.find("Factorizing matrix...\n"),
                    done = setUp.find("Done\n", factorizing);
  EXPECT_NE(first, std::string::npos) << setUp;
  EXPECT_LT(first, factorizing);
  EXPECT_NE(done, std::string::npos);
  EXPECT_GT(solver.nDOF(), 100);
  EXPECT_EQ(solver.forceGroups().size(), 6u);  // the wing's faces only

  testing::internal::CaptureStdout();
  const PyDict zero = solver.solve(flight(R"({"alpha": 0})"));
  const PyDict one = solver.solve(flight(R"({"alpha": 1})"));
  const PyDict two = solver.solve(flight(R"({"alpha": 2, "beta": 0, "rollRate": 0})"));
  const PyDict again = solver.solve(flight(R"({"alpha": 1})"));
  const std::string solves = testing::internal::GetCapturedStdout();
  EXPECT_NE(solves.find("Solving primal system : "), std::string::npos);

  // A rate whose rotation is not finite is refused before the solve changes anything.
  std::string refused;
  try
  {
    solver.solve(flight(R"({"alpha": 3, "rollRate": 1e308})"));
  }
  catch (const VARNException& e)
  {
    refused = e.message();
  }
  char expected[160];
  std::snprintf(expected, sizeof expected, " LIPSolver: rollRate = 1e+308 with Bref = %g gives the rotation inf, beyond 1e+50!\n",
                caseDict().get(LIPSolver::LIPCaseParams::params.Bref));
  EXPECT_EQ(refused, expected);
  EXPECT_EQ(solver.flightCondition().alpha, 1.0);

  // At zero angles the stability axes are the body axes turned about y.
  EXPECT_NEAR(at(zero, "CLtot"), -at(zero, "CZtot"), 1e-14);
  EXPECT_NEAR(at(zero, "CDtot"), -at(zero, "CXtot"), 1e-14);
  // The potential is linear in U and the pressure quadratic, so with U = (cos a, 0, sin a)
  // every surface force is a quadratic form in (cos a, sin a): fitted at 0, 1 and 2
  // degrees it predicts the solve at 5 degrees to the linear solver's tolerance.
  const PyDict five = solver.solve(flight(R"({"alpha": 5})"));
  for (const char* key : {"CXtot", "CZtot", "Cmtot"})
  {
    const double deg = 3.141592653589793/180;
    const auto basis = [&](double a) { return std::array<double, 3>{std::cos(a*deg)*std::cos(a*deg),
                                                                    std::cos(a*deg)*std::sin(a*deg),
                                                                    std::sin(a*deg)*std::sin(a*deg)}; };
    // Solve the 3 x 3 system of the fit by Cramer's rule.
    const std::array<std::array<double, 3>, 3> M = {basis(0), basis(1), basis(2)};
    const std::array<double, 3> f = {at(zero, key), at(one, key), at(two, key)};
    const auto det = [](const std::array<std::array<double, 3>, 3>& A) {
      return A[0][0]*(A[1][1]*A[2][2] - A[1][2]*A[2][1]) - A[0][1]*(A[1][0]*A[2][2] - A[1][2]*A[2][0]) +
             A[0][2]*(A[1][0]*A[2][1] - A[1][1]*A[2][0]);
    };
    const std::array<double, 3> b5 = basis(5);
    double predicted = 0;
    for (int c = 0; c < 3; c++)
    {
      std::array<std::array<double, 3>, 3> Mc = M;
      for (int r = 0; r < 3; r++)
        Mc[r][c] = f[r];
      predicted += b5[c]*det(Mc)/det(M);
    }
    EXPECT_NEAR(at(five, key), predicted, 1e-6*std::fabs(at(five, "CLtot"))) << key;
  }
  // The lift grows with the angle, nearly linearly over a few degrees.
  const double CL0 = at(zero, "CLtot"), CL1 = at(one, "CLtot") - CL0, CL2 = at(two, "CLtot") - CL0;
  EXPECT_GT(CL1, 0.005);
  EXPECT_NEAR(CL2, 2*CL1, 0.02*2*CL1) << CL0 << " " << CL1 << " " << CL2;
  // The wing and its wake are symmetric about y = 2, the moment reference on that plane;
  // the tessellation and the grid are not exactly symmetric, hence the percent.
  for (const char* key : {"CYtot", "Cltot", "Cntot", "Cl'tot", "Cn'tot", "CYff"})
    EXPECT_NEAR(at(two, key), 0.0, 0.02*std::fabs(at(two, "CLtot"))) << key;
  // The far-field lift from the wake's circulation is close to the surface lift (on this
  // coarse grid in a tight box within a fifth).
  EXPECT_NEAR(at(two, "CLff"), at(two, "CLtot"), 0.2*std::fabs(at(two, "CLtot")))
    << at(two, "CLff") << " " << at(two, "CLtot");
  EXPECT_GT(at(two, "CDff"), 0.0);
  // Each solve starts again from the zero state.
  for (const char* key : {"CLtot", "CDtot", "Cmtot", "CLff", "CDff"})
    EXPECT_NEAR(at(again, key), at(one, key), 1e-9*std::fabs(at(one, "CLtot"))) << key;

  // A bad flight condition is refused before anything changes.
  EXPECT_THROW(solver.solve(flight(R"({"Alpha": 1})")), NoDefaultException);
  EXPECT_THROW(solver.solve(flight(R"({"alpha": 1, "Alpha": 1})")), UnknownInputsException);
  EXPECT_EQ(solver.flightCondition().alpha, 5.0);  // the last solve's
}

TEST_F(LIPSolverTest, ASolverOnAGivenGridWithoutTrefftzFramesHasNoFarFieldCoefficients)
{
  const std::vector<KVBody<3>> bodies = namedWingInBox();
  testing::internal::CaptureStdout();
  const LIPMesh mesh = meshOf(bodies);
  LIPSolver solver(mesh.xfld, mesh.groups.BCBoundaryGroups, mesh.groups.wakeGroups, {}, caseDict());
  const PyDict result = solver.solve(flight(R"({"alpha": 2})"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(&solver.grid(), mesh.xfld.get());
  EXPECT_GT(at(result, "CLtot"), 0.1);
  for (const char* key : {"CLff", "CYff", "CDff", "eff"})
    EXPECT_EQ(at(result, key), 0.0) << key;
}

// The moment reference: the same grid with the reference moved from (1.25, 2, 2.1) to
// (0.25, 0, 0) gives the same forces and the moments moved by the arm, M' = M - d x F.
TEST_F(LIPSolverTest, TheMomentReferenceMovesOnlyTheMoments)
{
  const std::vector<KVBody<3>> bodies = namedWingInBox();
  testing::internal::CaptureStdout();
  const LIPMesh mesh = meshOf(bodies);
  LIPSolver near = solverOn(mesh, caseDict());
  PyDict moved = caseDict();
  moved["Xref"] = 0.25;
  moved["Yref"] = 0.0;
  moved["Zref"] = 0.0;
  LIPSolver far = solverOn(mesh, moved);
  const PyDict a = near.solve(flight(R"({"alpha": 2, "beta": 3})"));
  const PyDict b = far.solve(flight(R"({"alpha": 2, "beta": 3})"));
  testing::internal::GetCapturedStdout();

  const double scale = std::fabs(at(a, "CLtot"));
  for (const char* key : {"CXtot", "CYtot", "CZtot", "CLtot", "CDtot", "CLff", "CYff", "CDff"})
    EXPECT_NEAR(at(b, key), at(a, key), 1e-12 * scale) << key;
  // Sref = Cref = Bref = 1: F = qS (-CX, CY, -CZ), M = qS (-Cl, Cm, -Cn), qS = 0.5.
  const std::array<double, 3> F = {-0.5 * at(a, "CXtot"), 0.5 * at(a, "CYtot"), -0.5 * at(a, "CZtot")};
  const std::array<double, 3> Ma = {-0.5 * at(a, "Cltot"), 0.5 * at(a, "Cmtot"), -0.5 * at(a, "Cntot")};
  const std::array<double, 3> Mb = {-0.5 * at(b, "Cltot"), 0.5 * at(b, "Cmtot"), -0.5 * at(b, "Cntot")};
  const std::array<double, 3> d = {0.25 - 1.25, 0.0 - 2, 0.0 - 2.1};
  const std::array<double, 3> dxF = {d[1] * F[2] - d[2] * F[1], d[2] * F[0] - d[0] * F[2], d[0] * F[1] - d[1] * F[0]};
  for (int i = 0; i < 3; i++)
    EXPECT_NEAR(Mb[i], Ma[i] - dxF[i], 1e-9 * scale) << i;
  EXPECT_GT(std::fabs(at(b, "Cmtot") - at(a, "Cmtot")), 0.1 * scale);
}

// A control surface is a wall whose normals turn about the hinge: its faces count in the
// forces (in the condition dictionary's order), undeflected it is the wall, and turning
// the upper and lower faces of the wing by 2 degrees about +y (trailing edge down) lifts
// it by an amount of the order of 2 degrees of incidence (the box walls confine the two
// differently), by nearly the opposite amount when turned by -2 degrees.
TEST_F(LIPSolverTest, AControlSurfaceCountsInTheForcesAndTurnsTheFlow)
{
  const std::vector<KVBody<3>> bodies = namedWingInBox();
  testing::internal::CaptureStdout();
  const LIPMesh mesh = meshOf(bodies);
  // Every face of the box is named, so group g is face g + 1 of the far-field body.
  const int upper = tetgentest::faceAt(bodies[0], 2, 2.2) - 1, lower = tetgentest::faceAt(bodies[0], 2, 2.0) - 1;
  std::map<std::string, std::vector<int>> groups = mesh.groups.BCBoundaryGroups;
  std::vector<int> rest;
  for (int g : groups.at("Wing"))
    if (g != upper && g != lower)
      rest.push_back(g);
  groups.erase("Wing");
  groups["Flap"] = {upper, lower};
  groups["Wing"] = rest;
  const auto withFlap = [&](double deflect) {
    PyDict d = caseDict();
    d["BCDict"] = liptest::dict(R"({"Flap": {"BCType": "ControlSurface", "hinge": [0, 1, 0], "deflect": )" +
                                std::to_string(deflect) + R"(}, "Wing": {"BCType": "Wall"},
      "Inflow": {"BCType": "Dirichlet", "q": 0}, "Farfield": {"BCType": "Neumann", "gradqn": 0}})");
    return d;
  };
  LIPSolver wall = solverOn(mesh, caseDict());
  LIPSolver still(mesh.xfld, groups, mesh.groups.wakeGroups, mesh.groups.TrefftzGroups, withFlap(0));
  LIPSolver down(mesh.xfld, groups, mesh.groups.wakeGroups, mesh.groups.TrefftzGroups, withFlap(2));
  LIPSolver up(mesh.xfld, groups, mesh.groups.wakeGroups, mesh.groups.TrefftzGroups, withFlap(-2));
  const PyDict w0 = wall.solve(flight(R"({"alpha": 0})")), w2 = wall.solve(flight(R"({"alpha": 2})"));
  const PyDict s2 = still.solve(flight(R"({"alpha": 2})"));
  const PyDict d0 = down.solve(flight(R"({"alpha": 0})")), u0 = up.solve(flight(R"({"alpha": 0})"));
  testing::internal::GetCapturedStdout();

  std::vector<int> expected = {upper, lower};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(still.forceGroups(), expected);
  EXPECT_EQ(rest.size(), 4u);

  for (const char* key : {"CXtot", "CZtot", "Cmtot", "CLtot", "CDtot", "CLff", "CDff"})
    EXPECT_NEAR(at(s2, key), at(w2, key), 1e-12 * std::fabs(at(w2, "CLtot"))) << key;
  const double byIncidence = at(w2, "CLtot") - at(w0, "CLtot");
  const double byDown = at(d0, "CLtot") - at(w0, "CLtot"), byUp = at(u0, "CLtot") - at(w0, "CLtot");
  EXPECT_GT(byIncidence, 0.01);
  EXPECT_GT(byDown, 0.5 * byIncidence);
  EXPECT_NEAR(byUp, -byDown, 0.05 * byDown);
  // The far-field lift is linear in the potential, which is linear in the turned normals
  // (n cos t + (h x n) sin t): its change is odd in t but for the 1 - cos t part.
  const double ffDown = at(d0, "CLff") - at(w0, "CLff"), ffUp = at(u0, "CLff") - at(w0, "CLff");
  EXPECT_NEAR(ffUp, -ffDown, 1e-3 * ffDown);
}
