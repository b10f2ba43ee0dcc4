// The wake grid of a wing and its wake sheet inside a far-field box: the checked grid, its
// groups, the duplicates on the side the sheet's normal points into only, the Kutta
// points and maps, the frames and the printed lines; a box without a wake; an unnamed
// sheet; a sheet whose name is not a wake name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "Meshing/TetGen/KVTetGen.h"
#include "TetGenTestModels.h"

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

// The grid's nodes with the given coordinate in the given axis.
bool at(const DLA::VectorS<3, double>& X, int axis, double value)
{
  return std::fabs(X[axis] - value) < 1e-9;
}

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
  grid.checkGrid();

  // 12 solid faces, then the wake; no unnamed sheet; one Kutta and one Trefftz frame.
  const int bottom = tetgentest::faceAt(bodies[0], 2, 2.0) - 1, back = tetgentest::faceAt(bodies[0], 0, 2.0) - 1;
  ASSERT_EQ(grid.nCellGroups(), 1);
  ASSERT_EQ(grid.nInteriorTraceGroups(), 1);
  ASSERT_EQ(grid.nBoundaryTraceGroups(), 13);
  ASSERT_EQ(grid.nBoundaryFrameGroups(), 2);
  for (int b = 0; b < 13; ++b)
  {
    const auto& group = grid.getBoundaryTraceGroup<Triangle>(b);
    const auto& faceTris = b < 12 ? tm.faceTriangles_[0][b] : tm.faceTriangles_[1][0];
    EXPECT_EQ(group.nElem(), (int)faceTris.size()) << b;
    EXPECT_EQ(group.getGroupRight(), b == 12 ? 0 : -1) << b;
  }

  // Duplicated: the sheet's vertices off its free side edges (y = 1.5 and 2.5).
  std::set<int> expected;
  for (const auto& tri : tm.faceTriangles_[1][0])
    for (int v : tri)
      if (tm.xyzs_[v][1] > 1.5 + 1e-9 && tm.xyzs_[v][1] < 2.5 - 1e-9)
        expected.insert(v);
  const int P = grid.dupPointOffset_, D = (int)expected.size();
  ASSERT_EQ(grid.nDOF(), P + D);
  EXPECT_EQ(std::set<int>(grid.dupPointOrigins_.begin(), grid.dupPointOrigins_.end()), expected);
  ASSERT_TRUE(std::is_sorted(grid.dupPointOrigins_.begin(), grid.dupPointOrigins_.end()));
  std::vector<int> kutta;
  for (int j = 0; j < D; ++j)
  {
    const int s = grid.dupPointOrigins_[j];
    EXPECT_EQ(grid.dupPointPairs_.at(j), std::make_pair(P + j, s));
    for (int d = 0; d < 3; ++d)
      EXPECT_EQ(grid.DOF(P + j)[d], grid.DOF(s)[d]);
    if (at(grid.DOF(s), 0, 2.0))
      kutta.push_back(P + j);
  }
  EXPECT_FALSE(kutta.empty());
  EXPECT_EQ(grid.KuttaPoints_, kutta);

  // The sheet's normal points to +z or -z: tets on that side use the duplicates, the
  // others the sources; the Kutta cell maps list exactly the tets holding each node.
  const double side = bodies[1].getFaces()[0].unitNormal(KVFace<3>::CartCoord{3, 2, 2})[2];
  ASSERT_EQ(std::fabs(side), 1.0);
  const auto& cells = grid.getCellGroup<Tet>(0);
  std::map<int, std::vector<int>> holding;
  int right = 0;
  for (int e = 0; e < cells.nElem(); ++e)
  {
    int c[4];
    cells.associativity(e).getNodeGlobalMapping(c, 4);
    double z = 0;
    for (int k = 0; k < 4; ++k)
      z += grid.DOF(c[k])[2] / 4;
    for (int k = 0; k < 4; ++k)
    {
      holding[c[k]].push_back(e);
      if (c[k] >= P)
      {
        EXPECT_GT((z - 2) * side, 0) << "cell " << e << " holds duplicate " << c[k];
      }
      else if (expected.count(c[k]) > 0)
      {
        EXPECT_LT((z - 2) * side, 0) << "cell " << e << " holds source " << c[k];
      }
      right += c[k] >= P ? 1 : 0;
    }
  }
  EXPECT_GT(right, 0);
  ASSERT_EQ(grid.KuttaCellNodes_.size(), 1u);
  ASSERT_EQ(grid.dupKuttaCellNodes_.size(), 1u);
  EXPECT_EQ(grid.KuttaCellNodes_.at(0).size(), kutta.size());
  for (int d : kutta)
  {
    const int s = grid.dupPointOrigins_[d - P];
    EXPECT_EQ(grid.KuttaCellNodes_.at(0).at(s).KuttaPoint, d);
    EXPECT_EQ(grid.KuttaCellNodes_.at(0).at(s).elems, holding.at(s));
    EXPECT_EQ(grid.dupKuttaCellNodes_.at(0).at(d).KuttaPoint, d);
    EXPECT_EQ(grid.dupKuttaCellNodes_.at(0).at(d).elems, holding.at(d));
  }

  // The Kutta frame runs along the trailing edge between the wing's bottom face (source
  // side) and back face (duplicate side); the Trefftz frame along the sheet's end edge.
  const int surfaceBelow = side > 0 ? bottom : back, surfaceAbove = side > 0 ? back : bottom;
  const auto& kuttaFrame = grid.getBoundaryFrameGroup(0);
  EXPECT_EQ(kuttaFrame.getGroupLeft(), surfaceBelow);
  EXPECT_EQ(kuttaFrame.getGroupRight(), surfaceAbove);
  EXPECT_EQ(kuttaFrame.nElem(), (int)kutta.size() + 1);
  for (int l = 0; l < kuttaFrame.nElem(); ++l)
  {
    int n[2];
    kuttaFrame.associativity(l).getNodeGlobalMapping(n, 2);
    EXPECT_TRUE(n[0] < P && n[1] < P && at(grid.DOF(n[0]), 0, 2.0) && at(grid.DOF(n[1]), 2, 2.0));
    EXPECT_GE(kuttaFrame.getElementRight(l), 0);
  }
  const auto& trefftzFrame = grid.getBoundaryFrameGroup(1);
  EXPECT_EQ(trefftzFrame.getGroupLeft(), 12);
  EXPECT_GT(trefftzFrame.nElem(), 0);
  for (int l = 0; l < trefftzFrame.nElem(); ++l)
  {
    int n[2];
    trefftzFrame.associativity(l).getNodeGlobalMapping(n, 2);
    EXPECT_TRUE(at(grid.DOF(n[0]), 0, 4.0) && at(grid.DOF(n[1]), 0, 4.0));
  }

  // The Kutta trace maps: the trailing-edge nodes of the two wing faces at the edge.
  ASSERT_EQ(grid.frameBCNodesPlus_.size(), 1u);
  ASSERT_EQ(grid.frameBCNodesMinus_.size(), 1u);
  const auto& plus = grid.frameBCNodesPlus_.at(surfaceBelow);
  const auto& minus = grid.frameBCNodesMinus_.at(surfaceAbove);
  ASSERT_EQ(plus.size(), kutta.size());
  ASSERT_EQ(minus.size(), kutta.size());
  for (int d : kutta)
  {
    EXPECT_EQ(plus.at(grid.dupPointOrigins_[d - P]).KuttaPoint, d);
    EXPECT_EQ(minus.at(d).KuttaPoint, d);
    EXPECT_FALSE(plus.at(grid.dupPointOrigins_[d - P]).elems.empty());
    EXPECT_FALSE(minus.at(d).elems.empty());
  }

  // The trailing edge's end nodes touch the free side edges: no "Wake" on them.
  for (const KVNode<3>& node : bodies[0].getEdges()[trailingEdge - 1].getNodes())
    EXPECT_FALSE(node.hasAttribute("Wake"));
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

} // namespace
