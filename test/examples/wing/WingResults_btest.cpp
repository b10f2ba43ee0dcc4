// The sample wing's results checked against theory: lift linear in the angle of attack
// and zero at zero angle (within 1 % of the lift at 5 degrees), no side force or rolling
// moment without sideslip, Trefftz-plane lift within 2 % of the surface lift, span
// efficiency between 0.9 and 1 for the rectangular wing, the thin wing's lift slope
// within 5 % of the lifting-surface value for aspect ratio 6 (4.3 per radian), and lift
// moving by less than 3 % when the wing's tessellation is refined from edges of 0.16 to
// 0.08 chords.
//
// Each case reads the model the build made and the example's case file, makes the
// solver case of the bodies as the analysis module does and solves with the potential-
// flow solver. Run times (Release, one core each, on a loaded machine): about 20 s, 95 s
// and 60 s; ctest runs the three at the same time.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Meshing/Kelvane/KVContext.h"
#include "Meshing/Kelvane/KVModel.h"
#include "UserInterfaces/LIPSolver.h"
#include "WingSolverCase.h"
#include "src/LinearAlgebra/SparseLinAlg/PETSc/PETScTestEnvironment.h"

namespace
{

using namespace VARN;
using namespace VARN::Kelvane;

const double pi = std::acos(-1.0);

// One wing model with its case, solved at any flight condition.
class WingAnalysis
{
public:
  // surfaceMesher: replaces the case file's "Surface_Mesher" when not empty.
  WingAnalysis(const std::string& model, const std::string& caseFile, const std::string& surfaceMesher = "")
    : context_(CreateContext{}, 0), model_(context_, std::string(WING_MODEL_DIR) + "/" + model, 0)
  {
    wing::readCaseFile(std::string(WING_CASE_DIR) + "/" + caseFile, inputs_);
    if (!surfaceMesher.empty()) wing::setInput(inputs_, "Surface_Mesher", surfaceMesher);
    const std::vector<KVBody<3>> bodies = model_.getBodies();
    solver_ = std::make_unique<LIPSolver>(bodies, wing::prepareSolverCase(bodies, inputs_));
  }

  std::map<std::string, double> solve(double alpha, double beta = 0)
  {
    wing::Inputs flight = inputs_;
    wing::setInput(flight, "Alpha", std::to_string(alpha));
    wing::setInput(flight, "Beta", std::to_string(beta));
    const PyDict result = solver_->solve(wing::flightCondition(flight));
    std::map<std::string, double> values;
    for (const std::string& key : result.stringKeys())
      values[key] = result.get(ParameterNumeric<double>(key, NoDefault, NoLimit, NoLimit, ""));
    return values;
  }

  std::string input(const std::string& name) const { return wing::inputValue(inputs_, name, ""); }

private:
  KVContext context_;
  KVModel<3> model_;
  wing::Inputs inputs_;
  std::unique_ptr<LIPSolver> solver_;
};

TEST(WingResults, RectangularWingLiftsLinearlyWithoutLateralForcesAndWithItsSpanEfficiency)
{
  WingAnalysis wing("wing.kvm", "wing.case");
  std::map<double, std::map<std::string, double>> at;
  for (double alpha : {-5.0, 0.0, 2.5, 5.0})
    at[alpha] = wing.solve(alpha);
  const double CL5 = at[5.0]["CLtot"];
  ASSERT_GT(CL5, 0.3);
  RecordProperty("CL_alpha5", std::to_string(CL5));

  // linear (within 0.5 %: the free stream turns with the angle, CL goes with its sine),
  // and through zero up to the asymmetry of the unstructured volume mesh above and below
  // the wing (0.5 % of CL at 5 degrees)
  const double CL0 = at[0.0]["CLtot"];
  EXPECT_NEAR(0.0, CL0, 0.01 * CL5);
  EXPECT_NEAR(0.5 * (CL5 - CL0), at[2.5]["CLtot"] - CL0, 5e-3 * CL5);
  EXPECT_NEAR(-(CL5 - CL0), at[-5.0]["CLtot"] - CL0, 5e-3 * CL5);

  for (auto& [alpha, c] : at)
  {
    // no sideslip: no side force, no rolling (or yawing) moment
    for (const char* key : {"CYtot", "Cltot", "Cntot", "CYff"})
      EXPECT_NEAR(0.0, c[key], 2e-3 * CL5) << key << " at alpha " << alpha;
    if (alpha == 0.0) continue;
    // Trefftz-plane lift and the far-field span efficiency
    EXPECT_NEAR(c["CLtot"], c["CLff"], 0.02 * std::fabs(c["CLtot"])) << alpha;
    EXPECT_GE(c["eff"], 0.9) << alpha;
    EXPECT_LE(c["eff"], 1.0) << alpha;
    EXPECT_NEAR(c["CLff"] * c["CLff"] / (pi * 6 * c["CDff"]), c["eff"], 1e-9) << alpha;
  }
}

TEST(WingResults, ThinWingLiftSlopeIsTheLiftingSurfaceValue)
{
  WingAnalysis wing("thinwing.kvm", "thinwing.case");
  const double CL0 = wing.solve(0)["CLtot"], CL5 = wing.solve(5)["CLtot"];
  const double slope = (CL5 - CL0) / (5 * pi / 180);
  RecordProperty("lift_slope", std::to_string(slope));
  EXPECT_NEAR(4.3, slope, 0.05 * 4.3) << "CL at 0 and 5 degrees: " << CL0 << " " << CL5;
}

TEST(WingResults, RefiningTheTessellationMovesTheLiftByLessThanThreePercent)
{
  double CL[2];
  for (int level = 0; level < 2; level++)
  {
    WingAnalysis wing("wing.kvm", "wing.case",
                      level == 0 ? "" : R"({"Name": "Kelvane", "Tess_Params": [0.0015, 0.00006, 25]})");
    CL[level] = wing.solve(5)["CLtot"];
  }
  EXPECT_NEAR(CL[1], CL[0], 0.03 * CL[1]) << "CL at 5 degrees, edges of 0.16 and 0.08 chords: " << CL[0] << " " << CL[1];
}

} // namespace
