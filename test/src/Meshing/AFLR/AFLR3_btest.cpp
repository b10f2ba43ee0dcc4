// The AFLR3 wake grid of a wing and its wake sheet inside a far-field box passes the
// checks of the TetGen grid; a box without wake; an unnamed sheet; a failing kit call;
// the front end's options.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <aflr/aflr.h>

#include "../TetGen/WakeGridChecks.h"
#include "Meshing/AFLR/AFLR3.h"
#include "Python/PyDict_impl.h"

using namespace VARN;
using namespace VARN::Kelvane;

namespace
{

// Builds tetrahedral grids from a tessellated wing in a box and checks them against that
// tessellation. Each grid test makes the bodies, tessellates them through the fixture, then
// constructs the grid while standard output is captured, because construction prints a report that
// some tests read. The variants are a named wake sheet, no sheet, an unnamed sheet and kit calls
// made to fail.
class AFLR3Test : public tetgentest::WingInBoxTest
{
protected:
  // The fixture owns the tessellation and hands out a reference, so a second call in the same test
  // would leave the earlier reference dangling.
  const KVTessModel& tessellate(const std::vector<KVBody<3>>& bodies)
  {
    tess = std::make_unique<KVTessModel>(model(bodies), std::vector<double>{0.125, 0.01, 15});
    return *tess;
  }
  std::unique_ptr<KVTessModel> tess;
};

TEST_F(AFLR3Test, AWingWithItsWakeMeshesIntoTheWakeGrid)
{
  const std::vector<KVBody<3>> bodies = wingInBox();
  const KVTessModel& tm = tessellate(bodies);
  testing::internal::CaptureStdout();
  AFLR3 grid(tm);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find(" tet centers\n"), std::string::npos);
  EXPECT_NE(printed.find("\nTrefftz Frames (1) : 1 \n"), std::string::npos);
  tetgentest::expectWingWakeGrid(grid, tm, bodies, trailingEdge);
  // The surface vertices are the grid's first nodes, in the tessellation's order.
  for (std::size_t v = 0; v < tm.xyzs_.size(); ++v)
    for (int d = 0; d < 3; ++d)
      ASSERT_EQ(grid.DOF((int)v)[d], tm.xyzs_[v][d]);
}

TEST_F(AFLR3Test, ABoxWithoutWakeHasNoDuplicatesAndNoFrames)
{
  const std::vector<KVBody<3>> bodies = wingInBox(false);
  const KVTessModel& tm = tessellate(bodies);
  testing::internal::CaptureStdout();
  AFLR3 grid(tm);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("\nTrefftz Frames (0) : \n"), std::string::npos);
  grid.checkGrid();
  // The offset equal to the node count means that no node index lies in the duplicate range.
  EXPECT_EQ(grid.dupPointOffset_, grid.nDOF());
  EXPECT_TRUE(grid.dupPointOrigins_.empty());
  EXPECT_TRUE(grid.KuttaCellNodes_.empty());
  EXPECT_TRUE(grid.frameBCNodesPlus_.empty());
  EXPECT_EQ(grid.nBoundaryFrameGroups(), 0);
  EXPECT_EQ(grid.nBoundaryTraceGroups(), 12);
  EXPECT_EQ(grid.nInteriorTraceGroups(), 1);
  // The wing's inside is no part of the domain: every cell lies outside the wing.
  const auto& cells = grid.getCellGroup<Tet>(0);
  for (int e = 0; e < cells.nElem(); ++e)
  {
    int c[4];
    cells.associativity(e).getNodeGlobalMapping(c, 4);
    // The centroid is the mean of the four corners: z values 2.2, 2.2, 2.2 and 2.6 give 2.3, above
    // the wing.
    double x[3] = {0, 0, 0};
    for (int k = 0; k < 4; ++k)
      for (int d = 0; d < 3; ++d)
        x[d] += grid.DOF(c[k])[d] / 4;
    // The bounds are strict, so only a centroid truly inside the wing's box fails.
    EXPECT_FALSE(x[0] > 1 && x[0] < 2 && x[1] > 1.5 && x[1] < 2.5 && x[2] > 2 && x[2] < 2.2) << e;
  }
}

TEST_F(AFLR3Test, AnUnnamedSheetIsAnInteriorGroup)
{
  const std::vector<KVBody<3>> bodies = wingInBox(true, nullptr);
  const KVTessModel& tm = tessellate(bodies);
  testing::internal::CaptureStdout();
  const AFLR3 grid(tm);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(grid.nInteriorTraceGroups(), 2);
  EXPECT_EQ(grid.nBoundaryTraceGroups(), 12);
  const auto& sheet = grid.getInteriorTraceGroup<Triangle>(1);
  EXPECT_EQ(sheet.nElem(), (int)tm.faceTriangles_[1][0].size());
  // Cell group 0 lies on both sides, and the duplicate offset below shows that the sheet's nodes
  // were not doubled.
  EXPECT_EQ(sheet.getGroupLeft(), 0);
  EXPECT_EQ(sheet.getGroupRight(), 0);
  EXPECT_EQ(grid.dupPointOffset_, grid.nDOF());
}

// Every kit call the constructor relies on stops it with "Error_Flag == 0".
TEST_F(AFLR3Test, AFailingKitCallStopsTheConstruction)
{
  const std::vector<KVBody<3>> bodies = wingInBox(false);
  const KVTessModel& tm = tessellate(bodies);
  // Outcomes are collected and compared once at the end, so one routine that fails to stop the
  // constructor does not hide the others.
  std::vector<bool> failures;
  for (const char* routine : {"ug_add_new_arg", "ug_check_prog_param", "ug_malloc", "aflr3_grid_generator",
                              "ug_realloc", "aflr3_tet_neighbours", "aflr3_bnd_face_neighbours"})
  {
    aflr_standin_fail(routine, 1);
    testing::internal::CaptureStdout();
    try
    {
      AFLR3 grid(tm);
      // Reached only if construction finishes despite the failure.
      failures.push_back(false);
    }
    catch (const AssertionException& e)
    {
      // An assertion with another condition also counts as false.
      failures.push_back(e.message().find("\"Error_Flag == 0\"") != std::string::npos);
    }
    // Capture ends on both paths, since googletest allows just one stdout capture at a time and
    // the next pass starts another.
    testing::internal::GetCapturedStdout();
  }
  EXPECT_EQ(failures, std::vector<bool>(7, true));
}

TEST(AFLR3Params, FilenameBaseIsTheOnlyOption)
{
  EXPECT_EQ(AFLR3Params::params.FilenameBase.defaultValue, "tmp/");
  PyDict good;
  good["FilenameBase"] = std::string("out/");
  EXPECT_NO_THROW(AFLR3Params::checkInputs(good));
  PyDict bad;
  // One missing letter makes the key unknown, which must throw rather than leave the default
  // silently in use.
  bad["FilenameBas"] = std::string("out/");
  EXPECT_THROW(AFLR3Params::checkInputs(bad), UnknownInputsException);
}

} // namespace
