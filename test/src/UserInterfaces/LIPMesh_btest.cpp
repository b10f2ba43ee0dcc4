// The solver's mesh stage on a wing with its wake in a box, with either volume mesher:
// the grid passes the wake-grid checks and the solver's group numbers are the grid's
// (face groups, the wake group with cells on both sides, the Trefftz frame on the wake);
// the refusals come before anything is meshed.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "Python/InputException.h"
#include "UserInterfaces/LIPMesh.h"
#include "UserInterfaces/LIPSolver.h"
#include "src/Meshing/TetGen/TetGenTestModels.h"
#include "src/Meshing/TetGen/WakeGridChecks.h"
#include "tools/VARNException.h"

using namespace VARN;
using namespace VARN::Kelvane;

namespace
{

class LIPMeshTest : public tetgentest::WingInBoxTest
{
protected:
  // The box's outer faces are "Farfield" (but for the face x = 0, "Inflow" when asked
  // for), the wing's "Wing".
  std::vector<KVBody<3>> namedWingInBox(bool inflow = false)
  {
    std::vector<KVBody<3>> bodies = wingInBox();
    for (KVFace<3> face : bodies[0].getFaces())
    {
      const std::vector<double> box = face.getBoundingBox();
      std::string name = "Wing";
      for (int axis = 0; axis < 3; axis++)
        for (double at : {0.0, 4.0})
          if (std::fabs(box[axis] - at) < 1e-9 && std::fabs(box[axis + 3] - at) < 1e-9)
            name = (inflow && axis == 0 && at == 0.0) ? "Inflow" : "Farfield";
      face.addAttribute("BCName", name);
    }
    return bodies;
  }

  PyDict caseDict(const std::string& bcs, const std::string& mesher = "")
  {
    PyDict d;
    d.fromJSON(R"({"Sref": 1, "Cref": 1, "Bref": 1, "Xref": 0, "Yref": 0, "Zref": 0, "BCDict": )" + bcs +
               R"(, "SurfaceMesher": {"Name": "Kelvane", "Tess_Params": [0.125, 0.01, 15]})" + mesher + "}");
    return d;
  }
  const std::string bcs = R"({"Wing": {"BCType": "Wall"}, "Farfield": {"BCType": "Neumann", "gradqn": 0}})";

  void expectTheSolversGroupNumbers(const std::vector<KVBody<3>>& bodies, const PyDict& caseDict);
};

} // namespace

// Both volume meshers (TetGen by default, AFLR3 by name) make the wake grid that passes
// the wake-grid checks, with the solver's group numbers.
TEST_F(LIPMeshTest, TheSolversGroupNumbersAreTheGrids)
{
  for (const std::string mesher : {"", R"(, "VolumeMesher": {"Name": "AFLR3"})"})
  {
    SCOPED_TRACE(mesher);
    const std::vector<KVBody<3>> bodies = namedWingInBox();
    expectTheSolversGroupNumbers(bodies, caseDict(bcs, mesher));
  }
}

void LIPMeshTest::expectTheSolversGroupNumbers(const std::vector<KVBody<3>>& bodies, const PyDict& d)
{
  const KVModel<3>& m = model(bodies);
  std::ostringstream out;
  testing::internal::CaptureStdout();
  const LIPMesh mesh = makeLIPMesh(m, d, out);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.str(), "");
  tetgentest::expectWingWakeGrid(*mesh.xfld, *mesh.tessModel, bodies, trailingEdge);

  const LIPGroups& g = mesh.groups;
  ASSERT_EQ(g.BCBoundaryGroups.size(), 2u);
  EXPECT_EQ(g.BCBoundaryGroups.at("Wing").size(), 6u);
  EXPECT_EQ(g.BCBoundaryGroups.at("Farfield").size(), 6u);
  EXPECT_EQ(g.wakeGroups, (std::vector<int>{12}));
  EXPECT_EQ(g.TrefftzGroups, (std::vector<int>{1}));

  const XField3D_Wake& grid = *mesh.xfld;
  ASSERT_EQ(grid.nBoundaryTraceGroups(), 13);
  ASSERT_EQ(grid.nBoundaryFrameGroups(), 2);
  for (int b = 0; b < 13; b++)
    EXPECT_EQ(grid.getBoundaryTraceGroup<Triangle>(b).getGroupRight(), b == 12 ? 0 : -1) << b;
  // The Trefftz frame lies on the wake group, the Kutta frame on the wing.
  EXPECT_EQ(grid.getBoundaryFrameGroup(g.TrefftzGroups[0]).getGroupLeft(), g.wakeGroups[0]);
  const std::vector<int>& wing = g.BCBoundaryGroups.at("Wing");
  EXPECT_NE(std::find(wing.begin(), wing.end(), grid.getBoundaryFrameGroup(0).getGroupLeft()), wing.end());
  // Element e of a face group is triangle e of that face's tessellation.
  for (int b : wing)
    EXPECT_EQ(grid.getBoundaryTraceGroup<Triangle>(b).nElem(), (int)mesh.tessModel->faceTriangles_[0][b].size());
}

TEST_F(LIPMeshTest, RefusalsComeBeforeTheMesh)
{
  std::vector<KVBody<3>> bodies = wingInBox();  // no face of the box is named
  std::ostringstream out;
  EXPECT_THROW(makeLIPMesh(model(bodies), caseDict(bcs), out), AssertionException);
  EXPECT_EQ(out.str().rfind("Boundary conditions are missing on:\nBody  : 1\nFaces : 1, 2, 3, 4, 5, 6, 7, 8, 9, "
                            "10, 11, 12\n\n", 0), 0u);

  bodies = namedWingInBox();
  const KVModel<3>& m = model(bodies);
  const std::string extra = R"({"Wing": {"BCType": "Wall"}, "Farfield": {"BCType": "Neumann", "gradqn": 0},
                                "Tail": {"BCType": "Wall"}})";
  EXPECT_THROW(makeLIPMesh(m, caseDict(extra), out), BCException);
  EXPECT_THROW(makeLIPMesh(m, caseDict(R"({"Wing": {"BCType": "Wall"}})"), out), BCException);
}

// The solver made from bodies with the "AFLR3" volume mesher gives lift coefficients
// close to those on the TetGen grid: the two grids share the surface and differ inside. (The moment about the origin is
// not compared: it takes the grid-dependent axial force with the lever arm z = 2.1.)
TEST_F(LIPMeshTest, TheAFLR3GridSolvesCloseToTheTetGenGrid)
{
  const std::string withInflow = R"({"Wing": {"BCType": "Wall"}, "Inflow": {"BCType": "Dirichlet", "q": 0},
                                     "Farfield": {"BCType": "Neumann", "gradqn": 0}})";
  PyDict flight;
  flight.fromJSON(R"({"alpha": 2})");
  std::vector<PyDict> results;
  for (const std::string mesher : {"", R"(, "VolumeMesher": {"Name": "AFLR3"})"})
  {
    const std::vector<KVBody<3>> bodies = namedWingInBox(true);
    testing::internal::CaptureStdout();
    LIPSolver solver(bodies, caseDict(withInflow, mesher));
    results.push_back(solver.solve(flight));
    testing::internal::GetCapturedStdout();
  }
  const auto at = [](const PyDict& r, const std::string& key) {
    return r.get(ParameterNumeric<double>(key, NoDefault, NoLimit, NoLimit, ""));
  };
  const double CL = at(results[0], "CLtot");
  ASSERT_GT(CL, 0.05);
  for (const char* key : {"CLtot", "CLff"})
    EXPECT_NEAR(at(results[1], key), at(results[0], key), 0.05 * std::fabs(CL))
      << key << " " << at(results[0], key) << " " << at(results[1], key);
}
