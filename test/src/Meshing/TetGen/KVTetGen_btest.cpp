// The wake grid of a wing and its wake sheet inside a far-field box: the checked grid, its
// groups, the duplicates on the side the sheet's normal points into only, the Kutta
// points and maps, the frames and the printed lines; a box without a wake; an unnamed
// sheet; a sheet whose name is not a wake name; a mesh record whose neighbour list
// disagrees with its faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "Meshing/TetGen/KVTetGen.h"
#include "Meshing/TetGen/KVTetGen_Builder.h"
#include "Meshing/TetGen/makeTetGenModel.h"
#include "TetGenTestModels.h"
#include "WakeGridChecks.h"

using namespace VARN;
using namespace VARN::Kelvane;

namespace
{

class KVTetGenTest : public tetgentest::WingInBoxTest
{
protected:
  const KVTessModel& tessellate(const std::vector<KVBody<3>>& bodies, double length = 0.125)
  {
    tess = std::make_unique<KVTessModel>(model(bodies), std::vector<double>{length, 0.01, 15});
    return *tess;
  }
  std::unique_ptr<KVTessModel> tess;
};

TEST_F(KVTetGenTest, AWingWithItsWakeMeshesIntoTheWakeGrid)
{
  const std::vector<KVBody<3>> bodies = wingInBox();
  const KVTessModel& tm = tessellate(bodies);
  testing::internal::CaptureStdout();
  std::unique_ptr<KVTetGen> built = std::make_unique<KVTetGen>(tm, 1.5, 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  KVTetGen& grid = *built;
  EXPECT_NE(printed.find("Tetgen input string = pYfnnq1.5/0m\n"), std::string::npos);
  EXPECT_NE(printed.find(" tet centers\n"), std::string::npos);
  EXPECT_NE(printed.find("\nTrefftz Frames : 1 \n"), std::string::npos);
  tetgentest::expectWingWakeGrid(grid, tm, bodies, trailingEdge);
}

// Length limits whose edge steps meet the limit only up to rounding (0.4 and 0.8 of the
// box's 4) mesh as well: the surface TetGen is given has no points crowding its edges.
TEST_F(KVTetGenTest, LengthLimitsThatRoundUpMeshTheWingWithItsWake)
{
  for (double length : {0.1, 0.2})
  {
    SCOPED_TRACE(length);
    const std::vector<KVBody<3>> bodies = wingInBox();
    const KVTessModel& tm = tessellate(bodies, length);
    testing::internal::CaptureStdout();
    std::unique_ptr<KVTetGen> grid;
    EXPECT_NO_THROW(grid = std::make_unique<KVTetGen>(tm, 1.5, 0));
    testing::internal::GetCapturedStdout();
    if (!grid) continue;
    grid->checkGrid();
    EXPECT_EQ(grid->nCellGroups(), 1);
    EXPECT_EQ(grid->nInteriorTraceGroups(), 1);
    EXPECT_EQ(grid->nBoundaryTraceGroups(), 13);
    EXPECT_EQ(grid->nBoundaryFrameGroups(), 2);
    EXPECT_FALSE(grid->KuttaPoints_.empty());
  }
}

TEST_F(KVTetGenTest, ABoxWithoutWakeHasNoDuplicatesAndNoFrames)
{
  const std::vector<KVBody<3>> bodies = wingInBox(false);
  const KVTessModel& tm = tessellate(bodies);
  testing::internal::CaptureStdout();
  const KVTetGen grid(tm, 2, 10);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Tetgen input string = pYfnnq2/10m\n"), std::string::npos);
  EXPECT_NE(printed.find("\nTrefftz Frames : \n"), std::string::npos);
  EXPECT_EQ(grid.dupPointOffset_, grid.nDOF());
  EXPECT_TRUE(grid.dupPointOrigins_.empty());
  EXPECT_TRUE(grid.KuttaPoints_.empty());
  EXPECT_TRUE(grid.KuttaCellNodes_.empty());
  EXPECT_TRUE(grid.frameBCNodesPlus_.empty());
  EXPECT_EQ(grid.nBoundaryFrameGroups(), 0);
  EXPECT_EQ(grid.nBoundaryTraceGroups(), 12);
  EXPECT_EQ(grid.nInteriorTraceGroups(), 1);
}

// A sheet without "BCName" is an interior group of its own, with cells on both sides;
// nothing is duplicated and the frames have no lines.
TEST_F(KVTetGenTest, AnUnnamedSheetIsAnInteriorGroup)
{
  const std::vector<KVBody<3>> bodies = wingInBox(true, nullptr);
  const KVTessModel& tm = tessellate(bodies);
  testing::internal::CaptureStdout();
  const KVTetGen grid(tm, 1.5, 0);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(grid.nInteriorTraceGroups(), 2);
  EXPECT_EQ(grid.nBoundaryTraceGroups(), 12);
  const auto& sheet = grid.getInteriorTraceGroup<Triangle>(1);
  EXPECT_EQ(sheet.nElem(), (int)tm.faceTriangles_[1][0].size());
  EXPECT_EQ(sheet.getGroupLeft(), 0);
  EXPECT_EQ(sheet.getGroupRight(), 0);
  EXPECT_EQ(grid.dupPointOffset_, grid.nDOF());
  ASSERT_EQ(grid.nBoundaryFrameGroups(), 2);
  EXPECT_EQ(grid.getBoundaryFrameGroup(0).nElem(), 0);
  EXPECT_EQ(grid.getBoundaryFrameGroup(1).nElem(), 0);
}

// A named sheet that names no wake still has vertices to duplicate: every one gets its
// node (none is written past the node array); the sheet's group has no right side, so
// the grid check refuses the grid.
TEST_F(KVTetGenTest, ASheetNamingNoWakeStillDuplicatesWithinTheGrid)
{
  const std::vector<KVBody<3>> bodies = wingInBox(true, "Other");
  const KVTessModel& tm = tessellate(bodies);
  testing::internal::CaptureStdout();
  EXPECT_THROW(KVTetGen(tm, 1.5, 0), XFieldException);
  testing::internal::GetCapturedStdout();
}

// The neighbour list of TetGen's record is checked against every face's two tets as the
// face's trace is made: one wrong entry, on either side of an interior face, of a wake
// face or beside a surface triangle, fails the grid naming the face.
TEST_F(KVTetGenTest, ANeighbourListThatDisagreesWithAFaceFailsNamingTheFace)
{
  struct Case
  {
    const char* kind; // "interior", "wake" or "surface"
    int side;         // the face's tet whose entry is wrong: 0 or 1
    const char* condition;
  };
  const Case cases[] = {
    {"interior", 0, "out.neighborlist[4*iTetL+canonicalL.trace] == iTetR"},
    {"interior", 1, "out.neighborlist[4*iTetR+canonicalR.trace] == iTetL"},
    {"wake", 0, "out.neighborlist[4*iTet"},
    {"wake", 1, "out.neighborlist[4*iTet"},
    {"surface", 0, "out.neighborlist[4*iTetL+canonicalL.trace] == iTetR"},
  };
  const std::vector<KVBody<3>> bodies = wingInBox();
  const KVTessModel& tm = tessellate(bodies);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string(c.kind) + " side " + std::to_string(c.side));
    XField3D_Wake grid;
    WakeGridBuilder build(grid, tm);
    build.checkNeighbours = true;
    testing::internal::CaptureStdout();
    makeTetGenModel(tm, build.dupPoints, build.faceFlags, build.out, 1.5, 0);
    tetgenio& out = build.out;
    build.P = out.numberofpoints;
    build.M = out.numberoftetrahedra;
    build.Fc = out.numberoftrifaces;

    int face = -1;
    for (int f = 0; f < build.Fc && face < 0; ++f)
    {
      const int m = out.trifacemarkerlist[f], right = out.adjtetlist[2 * f + 1];
      const std::string kind = right == -1 ? "surface" : m > 0 ? "wake" : "interior";
      if (kind == c.kind)
        face = f;
    }
    ASSERT_GE(face, 0);
    const int tet = out.adjtetlist[2 * face + c.side], other = out.adjtetlist[2 * face + 1 - c.side];
    int* entry = nullptr;
    for (int k = 0; k < 4; ++k)
      if (out.neighborlist[4 * tet + k] == other)
        entry = &out.neighborlist[4 * tet + k];
    ASSERT_NE(entry, nullptr);
    *entry = other == -1 ? tet : -1;

    std::string message;
    try
    {
      build.run();
    }
    catch (const AssertionException& e)
    {
      message = e.message();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_NE(message.find(c.condition), std::string::npos) << message;
    EXPECT_NE(message.find("face = " + std::to_string(face)), std::string::npos) << message;
  }
}

} // namespace
