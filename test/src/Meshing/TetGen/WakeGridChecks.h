// The checks of the wake grid of the wing with its wake sheet in the far-field box
// (TetGenTestModels.h) that every volume mesher's grid must pass: the grid check, the
// groups, the duplicates on the side the sheet's normal points into only, the Kutta
// points and cell maps, the Kutta and Trefftz frames, the Kutta trace maps, and no "Wake"
// on the trailing edge's end nodes.
#ifndef TEST_MESHING_TETGEN_WAKEGRIDCHECKS_H
#define TEST_MESHING_TETGEN_WAKEGRIDCHECKS_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "Field/XField3D_Wake.h"
#include "Meshing/KVTess/KVTessModel.h"
#include "TetGenTestModels.h"

namespace tetgentest
{

// The grid's nodes with the given coordinate in the given axis.
inline bool at(const VARN::DLA::VectorS<3, double>& X, int axis, double value)
{
  return std::fabs(X[axis] - value) < 1e-9;
}

inline void expectWingWakeGrid(VARN::XField3D_Wake& grid, const VARN::Kelvane::KVTessModel& tm,
                               const std::vector<KVBody<3>>& bodies, int trailingEdge)
{
  using namespace VARN;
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

} // namespace tetgentest

#endif // TEST_MESHING_TETGEN_WAKEGRIDCHECKS_H
