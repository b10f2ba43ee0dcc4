// The sample wing's results checked against theory, end to end: each case opens the
// model the build made through the framework stand-in, loads the analysis module, sets
// the inputs of the example's case file and runs the module for each angle of attack (it
// meshes and factorises once and only solves on later runs). Checked: lift linear in the
// angle of attack and zero at zero angle (within 1 % of the lift at 5 degrees), no side
// force or rolling moment without sideslip, Trefftz-plane lift within 2 % of the surface
// lift, span efficiency between 0.9 and 1 for the rectangular wing, the default sample
// wing's CLff, eff and CLa at 5 degrees within 1 % of what the host found for its case,
// the thin wing's lift slope within 3.5 % of a panel method's value (4.288 per radian),
// and lift moving by less than 3 % when the wing's tessellation is refined from edges of
// 0.06 chords to the case's 0.035
// (each mesh run by the host program, as scripts/run-example.sh runs it).
//
// Run times (Release, one core each, on a loaded machine): a few minutes each, the
// sample wing's case peaking at about 2.8 GiB; ctest runs the three at the same time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "WingFramework.h"
#include "WingInputs.h"

namespace
{

const double pi = std::acos(-1.0);

// One wing model with its case, run by the module at any flight condition.
class WingAnalysis
{
public:
  // surfaceMesher: replaces the case file's "Surface_Mesher" when not empty.
  WingAnalysis(const std::string& model, const std::string& caseFile, const std::string& surfaceMesher = "")
  {
    setenv("ORVANT_MODULE_DIR", LIP_MODULE_DIR, 1);
    directory_ = std::filesystem::temp_directory_path() / ("wing_results_" + std::to_string(getpid()));
    run_ = std::make_unique<wing::ModuleRun>(std::string(WING_MODEL_DIR) + "/" + model, directory_.string());
    wing::Inputs inputs;
    wing::readCaseFile(std::string(WING_CASE_DIR) + "/" + caseFile, inputs);
    if (!surfaceMesher.empty()) wing::setInput(inputs, "Surface_Mesher", surfaceMesher);
    for (const auto& input : inputs)
      run_->setInput(input.first, input.second);
  }
  ~WingAnalysis()
  {
    run_.reset();
    std::filesystem::remove_all(directory_);
  }

  // The outputs of a run.
  std::map<std::string, double> solve(double alpha, double beta = 0)
  {
    run_->setInput("Alpha", std::to_string(alpha));
    run_->setInput("Beta", std::to_string(beta));
    run_->run();
    std::map<std::string, double> values;
    for (const std::string& name : wing::ModuleRun::outputNames())
      values[name] = run_->output(name);
    return values;
  }

private:
  std::filesystem::path directory_;
  std::unique_ptr<wing::ModuleRun> run_;
};

// The sample wing's case (edges of 0.035 chords) and the checks on the thin wing's finer
// tessellation take several minutes under the sanitizers: there the rectangular wing runs
// at edges of 0.06 chords, the code the finer meshes run (at 0.12 chords the volume
// mesh's asymmetry gives a rolling moment of 0.2 % of the lift).
#ifdef VARN_SANITIZED
constexpr bool fineMeshesChecked = false;
#else
constexpr bool fineMeshesChecked = true;
#endif
const std::string sanitizedMesher = "{\"Name\": \"Kelvane\", \"Tess_Params\": [0.0015, 0.00006, 25]}";

TEST(WingResults, RectangularWingLiftsLinearlyWithoutLateralForcesAndWithItsSpanEfficiency)
{
  WingAnalysis wing("wing.kvm", "wing.case", fineMeshesChecked ? "" : sanitizedMesher);
  std::map<double, std::map<std::string, double>> at;
  for (double alpha : {0.0, 2.5, 5.0})
    at[alpha] = wing.solve(alpha);
  const double CL5 = at[5.0]["CLtot"];
  ASSERT_GT(CL5, 0.3);

  // linear (within 0.5 %: the free stream turns with the angle, CL goes with its sine),
  // and through zero up to the asymmetry of the unstructured volume mesh above and below
  // the wing (0.5 % of CL at 5 degrees)
  const double CL0 = at[0.0]["CLtot"];
  EXPECT_NEAR(0.0, CL0, 0.01 * CL5);
  EXPECT_NEAR(0.5 * (CL5 - CL0), at[2.5]["CLtot"] - CL0, 5e-3 * CL5);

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

  // The default run against the host's run of the same case at 5 degrees (the same model
  // and tessellation): CLff, eff and CLa within 1 %, which holds the meshers' and the
  // factorisation's rounding and catches a change of the model, the case or the solver
  // that moves them. The run has CLtot and CLa 2.4 and 2.4 % below a panel method's
  // (0.3932, 4.478 per radian) and eff within 1 % of a flat-plate vortex-lattice value
  // (0.984).
  if (!fineMeshesChecked) return;
  const struct
  {
    const char* name;
    double bench;
  } found[] = {{"CLff", 0.381247}, {"eff", 0.979030}, {"CLa", 0.0762444}};
  for (const auto& f : found)
    EXPECT_NEAR(f.bench, at[5.0][f.name], 0.01 * std::fabs(f.bench)) << f.name;
}

TEST(WingResults, ThinWingLiftSlopeIsTheLiftingSurfaceValue)
{
  if (!fineMeshesChecked) GTEST_SKIP() << "fine meshes are checked in the normal build";
  // the module's derivative of CL by the angle of attack (per degree) at 5 degrees
  // against a three-dimensional panel method's 4.288 per radian for the thin wing; the
  // case (edges of 0.06 chords, box faces of 3.5) gives 4.156, 3.1 % below it, and a
  // slope outside 3.5 % is a change of the model, the case or the solver
  WingAnalysis wing("thinwing.kvm", "thinwing.case");
  const double slope = wing.solve(5)["CLa"] * 180 / pi;
  EXPECT_NEAR(4.288, slope, 0.035 * 4.288);
}

// This test process starts no MPI of its own: the module's first load starts it, and a
// load after the unload still starts PETSc and runs (on a coarse tessellation).
TEST(WingResults, TheModuleRunsWhenLoadedAgainAfterItsUnload)
{
  setenv("ORVANT_MODULE_DIR", LIP_MODULE_DIR, 1);
  const std::string directory = testing::TempDir() + "wing_reload_" + std::to_string(getpid());
  {
    wing::ModuleRun first(std::string(WING_MODEL_DIR) + "/wing.kvm", directory);
  }
  std::filesystem::remove_all(directory);
  WingAnalysis wing("wing.kvm", "wing.case", "{\"Name\": \"Kelvane\", \"Tess_Params\": [0.012, 0.00024, 25]}");
  EXPECT_GT(wing.solve(5)["CLtot"], 0.3);
}

// Each mesh in its own run of the host program, as a user refines a case: from edges of
// 0.06 chords to the case's 0.035, at the case's angle (with the box faces of the
// far-field box's own, 10.5 chords, from 0.06 to 0.03 chords the lift moved by 2.6 %).
TEST(WingResults, RefiningTheTessellationMovesTheLiftByLessThanThreePercent)
{
  if (!fineMeshesChecked) GTEST_SKIP() << "fine meshes are checked in the normal build";
  double CL[2];
  for (int level = 0; level < 2; level++)
  {
    const std::string directory = testing::TempDir() + "wing_refinement_" + std::to_string(getpid());
    std::string command = std::string("'") + WING_HOST + "' -d '" + directory + "' '" + WING_MODEL_DIR +
                          "/wing.kvm' '" + WING_CASE_DIR + "/wing.case' Alpha=5";
    if (level == 0) command += " 'Surface_Mesher={\"Name\": \"Kelvane\", \"Tess_Params\": [0.0015, 0.00006, 15]}'";
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::array<char, 512> line;
    CL[level] = 0;
    while (std::fgets(line.data(), line.size(), pipe) != nullptr)
      if (std::strncmp(line.data(), "CLtot ", 6) == 0) CL[level] = std::atof(line.data() + 6);
    EXPECT_EQ(0, pclose(pipe)) << command;
    std::filesystem::remove_all(directory);
    ASSERT_GT(CL[level], 0.3) << command;
  }
  EXPECT_NEAR(CL[1], CL[0], 0.03 * CL[1]) << "CL at 5 degrees, edges of 0.06 and 0.035 chords: " << CL[0] << " " << CL[1];
}

} // namespace
