// The potential-flow module's analysis run through the framework stand-in, on a wing
// with its wake in a box domain whose faces are grouped "Inflow" (x = 0), "Outflow"
// (the other outer faces) and "Wing": the mesh and solver made once, every output read
// back, the Tecplot file, the pressure handed to a bound of each body, and the failures
// of the run with their statuses.
#include <algorithm>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LIPModuleRun.h"

using liprun::LIPModuleRun;
using liprun::faceWith;
using liprun::stringAttribute;
namespace fs = std::filesystem;

TEST_F(LIPModuleRun, TheMeshIsMadeOnceAndEveryOutputIsReadBack)
{
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_EQ(0, setText("Boundary_Condition",
                       R"({"Wing": {"bcType": "Wall"}, "Inflow": {"BCType": "Neumann", "gradqn": 1}})"));
  ASSERT_EQ(0, setReal("Alpha", 2.0));
  ASSERT_EQ(0, setText("Tecplot", "sol.dat"));
  std::string stdOut;
  ASSERT_EQ(0, run(&stdOut)) << stdOut;
  EXPECT_NE(std::string::npos, stdOut.find("Total Degrees of Freedom : ")) << stdOut;
  EXPECT_NE(std::string::npos, stdOut.find("Tetgen input string = ")) << stdOut; // the default mesher
  EXPECT_TRUE(fs::exists(dir_ / "run" / "sol.dat"));
  EXPECT_FALSE(fs::exists(home_ / "sol.dat"));

  // All 62 outputs, by the names the module gives them.
  for (int i = 1; i <= 62; i++)
  {
    char* name = nullptr;
    orvantValue form{};
    ASSERT_EQ(0, outputs_(0, nullptr, i, &name, &form));
    double x = NAN;
    EXPECT_EQ(0, output(name, x)) << name;
    EXPECT_TRUE(std::isfinite(x)) << name;
    KV_free(name);
  }
  const double CL2 = out("CLtot"), CLa2 = out("CLa");
  EXPECT_GT(CL2, 0.005);
  EXPECT_NEAR(out("CYtot"), 0.0, 0.02 * CL2);
  EXPECT_NEAR(out("CLff"), CL2, 0.2 * CL2);

  // The groups became the faces' boundary names, and the far-field faces of the solid
  // are marked for the AFLR meshers; the wake here is a face body, not a sheet body, so
  // it takes no wake name.  The tessellations are the framework's now.
  std::vector<kvo> list = bodyList();
  ASSERT_EQ(4u, list.size());
  EXPECT_NE(nullptr, list[2]);
  EXPECT_NE(nullptr, list[3]);
  const kvo inflow = faceWith(list[0], "orvantGroup", "Inflow"), wing = faceWith(list[0], "orvantGroup", "Wing"),
            sheet = faceWith(list[1], "orvantGroup", "Wake1");
  ASSERT_TRUE(inflow && wing && sheet);
  EXPECT_EQ("Inflow", stringAttribute(inflow, "BCName"));
  int type = 0, len = 0;
  const int* ints = nullptr;
  const double* reals = nullptr;
  const char* str = nullptr;
  ASSERT_EQ(0, KV_attributeRet(inflow, "AFLRfarfield", &type, &len, &ints, &reals, &str));
  EXPECT_EQ(KV_ATTRINT, type);
  EXPECT_EQ(1, ints[0]);
  EXPECT_NE(0, KV_attributeRet(wing, "AFLRfarfield", &type, &len, &ints, &reals, &str));
  EXPECT_EQ("(none)", stringAttribute(sheet, "Wake"));
  EXPECT_EQ("Wake1", stringAttribute(sheet, "BCName"));
  EXPECT_NE(0, KV_attributeRet(sheet, "AFLRfarfield", &type, &len, &ints, &reals, &str));

  // A second run solves again on the same mesh: no new set-up, the same tessellations,
  // and no file when the name is empty; the mesh inputs are not read again.
  fs::remove(dir_ / "run" / "sol.dat");
  ASSERT_EQ(0, setText("Boundary_Condition", "{not read"));
  ASSERT_EQ(0, setReal("Alpha", 4.0));
  ASSERT_EQ(0, setText("Tecplot", ""));
  ASSERT_EQ(0, run(&stdOut)) << stdOut;
  EXPECT_EQ(std::string::npos, stdOut.find("Total Degrees of Freedom")) << stdOut;
  EXPECT_EQ(list, bodyList());
  EXPECT_FALSE(fs::exists(dir_ / "run" / "sol.dat"));
  const double CL4 = out("CLtot");
  EXPECT_GT(CL4, CL2);
  // The lift slope per degree of the two runs: their mean is the secant between them
  // (the trapezoidal rule, nearly exact for a lift this close to linear in the angle).
  EXPECT_GT(CLa2, 0.0);
  EXPECT_NEAR(0.5 * (CLa2 + out("CLa")), 0.5 * (CL4 - CL2), 0.01 * CLa2);

  // A flight condition out of range fails in its check; the results stay those of the
  // run before.
  ASSERT_EQ(0, setReal("Alpha", 200.0));
  EXPECT_EQ(ORVANT_EXCEPTION, run());
  EXPECT_EQ(CL4, out("CLtot"));
  // A Tecplot file that cannot be opened fails the run and is named.
  ASSERT_EQ(0, setReal("Alpha", 4.0));
  ASSERT_EQ(0, setText("Tecplot", "no/such/dir/sol.dat"));
  std::string stdErr;
  EXPECT_EQ(ORVANT_EXCEPTION, run(&stdOut, &stdErr));
  EXPECT_NE(std::string::npos, stdErr.find("output_Tecplot_LIP - Error opening file: no/such/dir/sol.dat")) << stdErr;
}

// The pressure handed over on bounds of both bodies: the wing's faces of the first body
// and the wake sheet, the second body, whose triangles the grid holds in a group after
// all the first body's faces.
TEST_F(LIPModuleRun, ThePressureOfBoundsOnEitherBody)
{
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_EQ(0, setText("Boundary_Condition", R"({"Wing": {"BCType": "Wall"}})"));
  ASSERT_EQ(0, setReal("Alpha", 2.0));
  std::string stdOut;
  ASSERT_EQ(0, run(&stdOut)) << stdOut;

  // Cp = 1 - |V|^2 / |U|^2 is at most 1, and clearly positive where the flow slows down
  // on the wing's blunt leading face (on this coarse grid the cell-wise velocity at the
  // centroids does not come near the stagnation value 1).
  const std::vector<double> wing = pressure(discrs_[0], "Wing");
  ASSERT_GT(wing.size(), 10u);
  double highest = -1e30;
  for (double cp : wing)
  {
    EXPECT_LE(cp, 1.0 + 1e-12);
    highest = std::max(highest, cp);
  }
  EXPECT_GT(highest, 0.25);
  // The scale factor and the offset of the inputs apply to every element.
  ASSERT_EQ(0, setReal("Pressure_Scale_Factor", 2.0));
  ASSERT_EQ(0, setReal("Pressure_Scale_Offset", 0.5));
  const std::vector<double> scaled = pressure(discrs_[0], "Wing");
  ASSERT_EQ(wing.size(), scaled.size());
  for (size_t e = 0; e < wing.size(); e++) EXPECT_NEAR(0.5 + 2.0 * wing[e], scaled[e], 1e-12) << e;
  ASSERT_EQ(0, setReal("Pressure_Scale_Factor", 1.0));
  ASSERT_EQ(0, setReal("Pressure_Scale_Offset", 0.0));

  // The sheet's group holds exactly the sheet's triangles: every element gets a value
  // and the entries after them are cleared.
  const int n = static_cast<int>(pressure(discrs_[1], "Sheet").size());
  ASSERT_GT(n, 0);
  const std::vector<double> onSheet = pressure(discrs_[1], "Sheet", n + 3);
  for (int e = 0; e < n; e++)
  {
    EXPECT_NE(0.0, onSheet[static_cast<size_t>(e)]) << e;
    EXPECT_LE(onSheet[static_cast<size_t>(e)], 1.0 + 1e-12) << e;
  }
  for (int e = n; e < n + 3; e++) EXPECT_EQ(0.0, onSheet[static_cast<size_t>(e)]) << e;
}

// Failures before any mesh is made: each gives the exception status, with its report,
// and leaves the bodies without tessellations; a directory that does not exist gives
// the directory status.
TEST_F(LIPModuleRun, InputsThatStopTheRunBeforeTheMesh)
{
  ASSERT_NO_FATAL_FAILURE(open());
  const struct { const char* bc; const char* report; bool onStdOut; } cases[] = {
      {nullptr, "Boundary conditions must be specified\n", false},
      {R"({"Wing": {"BCType": "Wall"}, "Tip": 3})",
       "Boundary_Condition must be a dictionary of dictionaries.\n\nkey 'Tip' contains : 3", false},
      {R"({"Wing": {"BCType": "Wall"})", "Failed to parse json string : ", true},
  };
  for (const auto& c : cases)
  {
    ASSERT_EQ(0, setText("Boundary_Condition", c.bc));
    std::string stdOut, stdErr;
    EXPECT_EQ(ORVANT_EXCEPTION, run(&stdOut, &stdErr));
    EXPECT_NE(std::string::npos, (c.onStdOut ? stdOut : stdErr).find(c.report)) << stdOut << stdErr;
  }
  // A flight input must be a finite number, and is checked before anything is meshed.
  ASSERT_EQ(0, setText("Boundary_Condition", R"({"Wing": {"BCType": "Wall"}})"));
  ASSERT_EQ(0, setReal("PitchRate", std::numeric_limits<double>::infinity()));
  std::string flightErr;
  EXPECT_EQ(ORVANT_EXCEPTION, run(nullptr, &flightErr));
  EXPECT_NE(std::string::npos, flightErr.find(" varnLIPAIM/aimPreAnalysis: input PitchRate = inf is not a finite number!"))
      << flightErr;
  EXPECT_EQ(nullptr, bodyList()[2]);
  ASSERT_EQ(0, setReal("PitchRate", 0.0));
  // So are rates whose rotation is not finite for the reference values, and reference
  // values whose products overflow (before, both ran through the mesh and the solve).
  ASSERT_EQ(0, setReal("RollRate", 1e308));
  std::string rateErr;
  EXPECT_EQ(ORVANT_EXCEPTION, run(nullptr, &rateErr));
  EXPECT_NE(std::string::npos, rateErr.find(" LIPSolver: rollRate = 1e+308 with Bref = ")) << rateErr;
  EXPECT_EQ(nullptr, bodyList()[2]);
  ASSERT_EQ(0, setReal("RollRate", 0.0));
  std::vector<kvo> list = bodyList();
  const double huge = 1e308;
  ASSERT_EQ(0, KV_attributeAdd(list[1], "orvantReferenceArea", KV_ATTRREAL, 1, nullptr, &huge, nullptr));
  std::string referenceErr;
  EXPECT_EQ(ORVANT_EXCEPTION, run(nullptr, &referenceErr));
  EXPECT_NE(std::string::npos, referenceErr.find(" LIPSolver: Sref = 1e+308, ")) << referenceErr;
  EXPECT_EQ(nullptr, bodyList()[2]);
  // A reference value must be a real.
  list = bodyList();
  ASSERT_EQ(0, KV_attributeAdd(list[1], "orvantReferenceSpan", KV_ATTRSTRING, 0, nullptr, nullptr, "wide"));
  std::string stdErr;
  EXPECT_EQ(ORVANT_EXCEPTION, run(nullptr, &stdErr));
  EXPECT_NE(std::string::npos, stdErr.find("Attribute 'orvantReferenceSpan' of body 2 must hold a real!")) << stdErr;
  list = bodyList();
  EXPECT_EQ(nullptr, list[2]);
  EXPECT_EQ(nullptr, list[3]);
  double x = 0;
  EXPECT_EQ(ORVANT_NOOUTPUT, output("CLtot", x));
}

TEST_F(LIPModuleRun, AnAnalysisDirectoryThatDoesNotExist)
{
  ASSERT_NO_FATAL_FAILURE(open("absent"));
  std::string stdOut;
  EXPECT_EQ(ORVANT_DIRERROR, run(&stdOut));
  EXPECT_EQ(" varnLIPAIM/aimPreAnalysis: Cannot chdir to " + (dir_ / "absent").string() + "!\n", stdOut);
  EXPECT_EQ(nullptr, bodyList()[2]);
}

// The volume mesher the input names: "AFLR3" meshes the same case (its far-field faces
// are the ones the module marked) without TetGen's front end, and the wing lifts.
TEST_F(LIPModuleRun, TheVolumeMesherOfTheInput)
{
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_EQ(0, setText("Boundary_Condition", R"({"Wing": {"BCType": "Wall"}})"));
  ASSERT_EQ(0, setReal("Alpha", 2.0));
  ASSERT_EQ(0, setText("Volume_Mesher", "AFLR3"));
  std::string stdOut, stdErr;
  ASSERT_EQ(0, run(&stdOut, &stdErr)) << stdOut << stdErr;
  EXPECT_EQ(std::string::npos, stdOut.find("Tetgen input string = ")) << stdOut;
  EXPECT_NE(std::string::npos, stdOut.find("Total Degrees of Freedom : ")) << stdOut;
  EXPECT_GT(out("CLtot"), 0.005);
}
