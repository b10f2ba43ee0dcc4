// The potential-flow solver's stability derivatives and the lift of a wing symmetric top
// to bottom: the 46 derivatives against central differences of solve() at zero and at
// general flight conditions, their zero-angle identities, the rate factors of Bref, the
// printed adjoint solves, the entries they leave and their key order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LIPSolverTestCases.h"
#include "UserInterfaces/LIPMesh.h"
#include "UserInterfaces/LIPSolver.h"
#include "src/LinearAlgebra/SparseLinAlg/PETSc/PETScTestEnvironment.h"

using namespace VARN;
using namespace VARN::Kelvane;
using liptest::at;
using liptest::LIPSolverTest;

namespace
{

typedef std::map<std::string, double> Condition;

PyDict toDict(const Condition& c)
{
  PyDict d;
  for (const auto& [key, value] : c)
    d[key] = value;
  return d;
}

const std::vector<std::string> bodyAxes = {"CX", "CY", "CZ", "Cl", "Cm", "Cn"};
const std::vector<std::string> stabilityAxes = {"CL", "CY", "Cl'", "Cm'", "Cn'"};

} // namespace

TEST_F(LIPSolverTest, ASymmetricWingLiftsInProportionToItsIncidence)
{
  const std::vector<KVBody<3>> bodies = namedSymmetricWingInBox();
  testing::internal::CaptureStdout();
  LIPSolver solver(bodies, caseDict());
  const PyDict zero = solver.solve(flight(R"({"alpha": 0})"));
  const PyDict one = solver.solve(flight(R"({"alpha": 1})"));
  const PyDict two = solver.solve(flight(R"({"alpha": 2})"));
  testing::internal::GetCapturedStdout();

  const double CL1 = at(one, "CLtot"), CL2 = at(two, "CLtot");
  EXPECT_GT(CL1, 0.01);
  EXPECT_NEAR(CL2, 2 * CL1, 0.005 * 2 * CL1) << CL1 << " " << CL2;
  // No lift at zero incidence and no lateral force or moment without sideslip, to within
  // the asymmetry of the grid (the tetrahedra are not mirror images top to bottom or
  // side to side; on this grid CL(0) is 0.7 % of CL(1), CLff(0) 4 %).
  EXPECT_NEAR(at(zero, "CLtot"), 0.0, 0.01 * CL1);
  EXPECT_NEAR(at(zero, "CLff"), 0.0, 0.05 * CL1);
  for (const char* key : {"CYtot", "Cltot", "Cntot", "Cl'tot", "Cn'tot", "CYff"})
    EXPECT_NEAR(at(two, key), 0.0, 0.02 * CL2) << key;
  EXPECT_NEAR(at(two, "CLff"), CL2, 0.05 * CL2) << at(two, "CLff");
}

// At zero angles nothing turns and the lateral derivatives of the longitudinal
// coefficients vanish by symmetry (an absolute floor); at a general condition every
// derivative is checked relative to its size. The coefficients are quadratic in the
// rates, so central differences in them are exact for any step.
TEST_F(LIPSolverTest, StabilityDerivativesAreTheChangesOfTheSolve)
{
  const std::vector<KVBody<3>> bodies = namedSymmetricWingInBox();
  testing::internal::CaptureStdout();
  LIPSolver solver(bodies, caseDict());
  testing::internal::GetCapturedStdout();

  struct Parameter
  {
    std::string name, suffix;
    double step;
    const std::vector<std::string>& coefficients;
  };
  const std::vector<Parameter> parameters = {{"alpha", "a", 1e-2, stabilityAxes},
                                             {"beta", "b", 1e-2, stabilityAxes},
                                             {"rollRate", "p", 0.1, bodyAxes},
                                             {"pitchRate", "q", 0.1, bodyAxes},
                                             {"yawRate", "r", 0.1, bodyAxes}};
  const std::vector<Condition> conditions = {
    {{"alpha", 0}, {"beta", 0}, {"rollRate", 0}, {"pitchRate", 0}, {"yawRate", 0}},
    {{"alpha", 2}, {"beta", 3}, {"rollRate", 0.1}, {"pitchRate", -0.05}, {"yawRate", 0.02}}};
  for (const Condition& base : conditions)
  {
    testing::internal::CaptureStdout();
    PyDict result = solver.solve(toDict(base));
    solver.stabilityDerivatives(result);
    testing::internal::GetCapturedStdout();
    // The floor: a millionth of the lift-curve slope per radian.
    const double floor = 1e-6 * std::fabs(at(result, "CLa")) * 180 / 3.141592653589793;
    for (const Parameter& p : parameters)
    {
      Condition plus = base, minus = base;
      plus[p.name] += p.step;
      minus[p.name] -= p.step;
      testing::internal::CaptureStdout();
      const PyDict rp = solver.solve(toDict(plus)), rm = solver.solve(toDict(minus));
      testing::internal::GetCapturedStdout();
      for (const std::string& c : p.coefficients)
      {
        const double fd = (at(rp, c + "tot") - at(rm, c + "tot")) / (2 * p.step);
        EXPECT_NEAR(at(result, c + p.suffix), fd, std::max(1e-6 * std::fabs(fd), floor))
          << c + p.suffix << " at alpha " << base.at("alpha");
      }
    }
  }
}

TEST_F(LIPSolverTest, StabilityDerivativesAtZeroAnglesAndTheirEntries)
{
  const std::vector<KVBody<3>> bodies = namedSymmetricWingInBox();
  testing::internal::CaptureStdout();
  const LIPMesh mesh = meshOf(bodies);
  LIPSolver solver = solverOn(mesh, caseDict());
  LIPSolver wide = solverOn(mesh, caseDict(2));
  testing::internal::GetCapturedStdout();

  testing::internal::CaptureStdout();
  PyDict result = solver.solve(flight(R"({"alpha": 0})"));
  const PyDict solved = result;
  result["Extra"] = 7.0;
  result["CXu"] = 1e300;
  solver.stabilityDerivatives(result);
  const std::string out = testing::internal::GetCapturedStdout();

  // The six adjoint solves, in order, a line each with its true residual.
  std::size_t from = 0;
  for (const char* name : {"Fx", "Fy", "Fz", "Mx", "My", "Mz"})
  {
    const std::size_t found = out.find(std::string("\nSolving ") + name + " adjoint : PETSc 1, ", from);
    ASSERT_NE(found, std::string::npos) << name << "\n" << out;
    const std::size_t end = out.find('\n', found + 1);
    ASSERT_NE(end, std::string::npos) << name;
    const std::string line = out.substr(found + 1, end - found - 1);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(Solving .. adjoint : PETSc 1, (\d\.\d{5}e[+-]\d\d))"))) << line;
    EXPECT_LT(std::stod(m[1]), 1e-8) << line;
    from = end;
  }

  // At zero angles alpha turns U towards z and beta towards -y, by k per degree.
  const double k = 3.141592653589793 / 180;
  struct Identity
  {
    const char* angle;
    double factor;
    const char* column;
  };
  for (const Identity& id : {Identity{"CYb", -k, "CYv"}, Identity{"CLb", k, "CZv"}, Identity{"Cl'b", -k, "Clv"},
                             Identity{"Cm'b", -k, "Cmv"}, Identity{"Cn'b", -k, "Cnv"}, Identity{"CYa", k, "CYw"},
                             Identity{"Cm'a", k, "Cmw"}})
    EXPECT_NEAR(at(result, id.angle), id.factor * at(result, id.column), 1e-12) << id.angle;
  // The turn of the stability axes adds the body-axis force and moments.
  EXPECT_NEAR(at(result, "CLa"), -k * at(result, "CZw") + k * at(result, "CXtot"), 1e-12);
  EXPECT_NEAR(at(result, "Cl'a"), k * at(result, "Clw") + k * at(result, "Cntot"), 1e-12);
  EXPECT_NEAR(at(result, "Cn'a"), k * at(result, "Cnw") - k * at(result, "Cltot"), 1e-12);
  EXPECT_GT(at(result, "CLa"), 0.01);

  // The 16 entries of the solve stay, the derivatives follow in their order, the entry
  // of another name stays and the derivative's old value is replaced.
  const std::vector<std::string> keys = result.stringKeys();
  const std::vector<std::string> expected = {
    "CXtot", "CYtot", "CZtot", "Cltot", "Cmtot", "Cntot", "CLtot", "CDtot", "etot", "Cl'tot", "Cm'tot", "Cn'tot",
    "CLff", "CYff", "CDff", "eff", "Extra",
    "CXu", "CYu", "CZu", "Clu", "Cmu", "Cnu", "CXv", "CYv", "CZv", "Clv", "Cmv", "Cnv",
    "CXw", "CYw", "CZw", "Clw", "Cmw", "Cnw", "CXp", "CYp", "CZp", "Clp", "Cmp", "Cnp",
    "CXq", "CYq", "CZq", "Clq", "Cmq", "Cnq", "CXr", "CYr", "CZr", "Clr", "Cmr", "Cnr",
    "CLa", "CYa", "Cl'a", "Cm'a", "Cn'a", "CLb", "CYb", "Cl'b", "Cm'b", "Cn'b"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(at(result, "Extra"), 7.0);
  EXPECT_LT(std::fabs(at(result, "CXu")), 1.0);
  for (const std::string& key : solved.stringKeys())
    EXPECT_EQ(at(result, key), at(solved, key)) << key;

  // Twice after one solve: the same values.
  PyDict again = result;
  testing::internal::CaptureStdout();
  solver.stabilityDerivatives(again);
  testing::internal::GetCapturedStdout();
  for (const std::string& key : expected)
    EXPECT_EQ(at(again, key), at(result, key)) << key;

  // Without rates the solution does not depend on Bref; doubling it halves the roll and
  // yaw derivatives of CX (their seed is 2 / Bref) and keeps the pitch one (2 / Cref).
  // Sideslip makes the roll and yaw derivatives of CX differ from 0.
  testing::internal::CaptureStdout();
  PyDict yawed = solver.solve(flight(R"({"alpha": 2, "beta": 3})"));
  solver.stabilityDerivatives(yawed);
  PyDict wider = wide.solve(flight(R"({"alpha": 2, "beta": 3})"));
  wide.stabilityDerivatives(wider);
  testing::internal::GetCapturedStdout();
  for (const char* key : {"CXp", "CXq", "CXr"})
    EXPECT_GT(std::fabs(at(yawed, key)), 1e-5) << key;
  EXPECT_NEAR(at(wider, "CXp"), at(yawed, "CXp") / 2, 1e-9 * std::fabs(at(yawed, "CXp")));
  EXPECT_NEAR(at(wider, "CXr"), at(yawed, "CXr") / 2, 1e-9 * std::fabs(at(yawed, "CXr")));
  EXPECT_NEAR(at(wider, "CXq"), at(yawed, "CXq"), 1e-9 * std::fabs(at(yawed, "CXq")));
}
