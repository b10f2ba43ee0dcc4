// The potential-flow solver built with a far-field box: the slab wing of the solver tests
// and its wake sheet, reaching beyond the box [0,4]^3, give the flow of the box's own
// bodies given to the solver from bodies (to the linear solver's tolerance) and, within
// the difference of the grids, that of the wing cut out of the box by hand; each Trefftz
// frame counts once. A wake that leaves the box through another face than the downstream
// one is refused by that face.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LIPSolverTestCases.h"
#include "Meshing/KVTess/WakedFarFieldBox.h"
#include "UserInterfaces/LIPSolver.h"
#include "src/LinearAlgebra/SparseLinAlg/PETSc/PETScTestEnvironment.h"

using namespace VARN;
using namespace VARN::Kelvane;
using liptest::at;

namespace
{

class LIPFarFieldBoxTest : public liptest::LIPSolverTest
{
protected:
  // The wing [1,2] x [1.5,2.5] x [2,2.2] ("Wing") and the sheet body of its wake from the
  // lower trailing edge to x = 5 ("Wake" and "BCName" "Wake1").
  // With the wake's far edge from b to c (in the plane z = 2).
  std::vector<KVBody<3>> wingAndWake(const KVNode<3>::CartCoord& b = {5, 1.5, 2},
                                     const KVNode<3>::CartCoord& c = {5, 2.5, 2}) const
  {
    KVBody<3> wing = box(1, 1.5, 2, 1, 1, 0.2);
    for (KVFace<3> face : wing.getFaces())
      face.addAttribute("BCName", std::string("Wing"));
    const KVBody<3> faceBody = quad({2, 1.5, 2}, b, c, {2, 2.5, 2});
    kvo face = faceBody.getFaces().at(0).obj(), shell = nullptr, sheet = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_SHELL, KV_OPEN, nullptr, 1, &face, nullptr, &shell));
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_SHEETBODY, nullptr, 1, &shell, nullptr, &sheet));
    KVBody<3> wake{KVObject(sheet)};
    wake.addAttribute("Wake", std::string("Wake1"));
    wake.getFaces()[0].addAttribute("BCName", std::string("Wake1"));
    return {wing, wake};
  }

  // The case of the solver tests with the box's names for the outer faces.
  static PyDict boxCaseDict()
  {
    PyDict d = caseDict();
    d["BCDict"] = liptest::dict(R"({"Wing": {"BCType": "Wall"}, "Inflow": {"BCType": "Dirichlet", "q": 0},
                                    "Outflow": {"BCType": "Neumann", "gradqn": 0}})");
    return d;
  }
};

} // namespace

// The box's own bodies given to the solver from bodies make the same grid: the same
// coefficients to the linear solver's tolerance, the far-field ones included (a frame
// counted twice would double them).
TEST_F(LIPFarFieldBoxTest, TheBoxGivesTheFlowOfItsBodies)
{
  testing::internal::CaptureStdout();
  LIPSolver boxed(wingAndWake(), {0, 0, 0, 4, 4, 4}, boxCaseDict());
  std::vector<int> tagged;
  const std::vector<KVBody<3>> domain = WakedFarFieldBox(wingAndWake(), {0, 0, 0, 4, 4, 4}, tagged);
  LIPSolver given(domain, boxCaseDict());
  const PyDict a = boxed.solve(flight(R"({"alpha": 2, "beta": 3})"));
  const PyDict b = given.solve(flight(R"({"alpha": 2, "beta": 3})"));
  const std::string out = testing::internal::GetCapturedStdout();

  // One Kutta edge, then one Trefftz edge: frame group 1, once.
  EXPECT_EQ(tagged, std::vector<int>{1});
  EXPECT_EQ(boxed.TrefftzGroups(), std::vector<int>{1});
  EXPECT_EQ(given.TrefftzGroups(), std::vector<int>{1});
  EXPECT_EQ(boxed.forceGroups().size(), 6u);
  EXPECT_NE(out.find("Marking Solid Edge "), std::string::npos) << out;
  EXPECT_EQ(boxed.nDOF(), given.nDOF());
  const double scale = std::fabs(at(a, "CLtot"));
  EXPECT_GT(scale, 0.1);
  EXPECT_GT(at(a, "CLff"), 0.5 * scale);
  for (const char* key : {"CXtot", "CYtot", "CZtot", "Cltot", "Cmtot", "Cntot", "CLtot", "CDtot", "CLff", "CYff",
                          "CDff", "eff"})
    EXPECT_NEAR(at(a, key), at(b, key), 1e-8 * scale) << key;
}

// The wing cut out of the box by hand, its outer faces tessellated as the box's are (the
// box's ".tParam" and, on the outflow face, "->Triangle"), its wake ending on the outflow
// face as a floating edge where the box imprints it. The two grids differ only as their
// triangulations and TetGen's tetrahedra do (354 and 352 nodes); on these coarse grids
// that moves the lift and the pitching moment by up to 11 %, hence the 15 %.
TEST_F(LIPFarFieldBoxTest, TheBoxGivesTheFlowOfTheWingCutOutByHand)
{
  std::vector<KVBody<3>> byHandBodies = namedWingInBox();
  for (KVFace<3> face : byHandBodies[0].getFaces())
  {
    std::string name;
    face.getAttribute("BCName", name);
    if (name == "Wing")
      continue;
    face.addAttribute(".tParam", std::vector<double>{2.0, 0.1, 30.0});
    const std::vector<double> bb = face.getBoundingBox();
    if (std::fabs(bb[0] - 4) < 1e-9 && std::fabs(bb[3] - 4) < 1e-9)
      face.addAttribute("->Triangle", 33.0);
  }
  testing::internal::CaptureStdout();
  LIPSolver byHand(byHandBodies, caseDict());
  LIPSolver boxed(wingAndWake(), {0, 0, 0, 4, 4, 4}, boxCaseDict());
  const PyDict a = byHand.solve(flight(R"({"alpha": 2, "beta": 3})"));
  const PyDict b = boxed.solve(flight(R"({"alpha": 2, "beta": 3})"));
  testing::internal::GetCapturedStdout();

  EXPECT_NEAR(byHand.nDOF(), boxed.nDOF(), 0.05 * byHand.nDOF());
  EXPECT_EQ(byHand.TrefftzGroups(), boxed.TrefftzGroups());
  const double scale = std::fabs(at(a, "CLtot"));
  EXPECT_GT(scale, 0.1);
  for (const char* key : {"CLtot", "CLff", "Cmtot"})
    EXPECT_NEAR(at(b, key), at(a, key), 0.15 * std::fabs(at(a, key))) << key;
  for (const char* key : {"CYtot", "Cltot", "Cntot"})
    EXPECT_NEAR(at(b, key), at(a, key), 0.05 * scale) << key;
}

// A wake turned sideways out of the side face y = 4, or so that part of its end reaches it
// (the rest ending on the downstream face), is refused with a message naming that face,
// before any meshing. Without the refusal the first was solved to a lift of -7.5, the second stopped on an
// internal lookup (std::out_of_range).
TEST_F(LIPFarFieldBoxTest, AWakeLeavingThroughASideFaceIsRefused)
{
  const struct
  {
    const char* name;
    KVNode<3>::CartCoord b, c;
  } cases[] = {{"sideways", {5, 5.5, 2}, {5, 6.5, 2}}, {"partly sideways", {5, 4, 2}, {5, 5, 2}}};
  for (const auto& k : cases)
  {
    SCOPED_TRACE(k.name);
    testing::internal::CaptureStdout();
    try
    {
      LIPSolver boxed(wingAndWake(k.b, k.c), {0, 0, 0, 4, 4, 4}, boxCaseDict());
      testing::internal::GetCapturedStdout();
      ADD_FAILURE() << "no exception";
    }
    catch (const RuntimeException& e)
    {
      const std::string out = testing::internal::GetCapturedStdout();
      EXPECT_EQ("The wake sheet \"Wake1\" leaves the far-field box through its side face (y = 4): a wake must end "
                "on the box's downstream face (x = 4), where the Trefftz plane lies. Make the box reach past the "
                "wake along y, or turn the wake so that it ends on the downstream face.",
                e.message());
      EXPECT_EQ(out.find("Tetgen"), std::string::npos) << out;
    }
  }
}
