// Faces re-triangulated with their floating edges: an outflow face of a far-field box with
// a floating five-point wake edge (its floating nodes and points, segments, kinds and
// model indexes, the merge with the wake's own points, the angle), faces without floating
// edges (kept loop points, outward triangles on reversed faces), a face with a hole, and
// "->Floating" values naming no face.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "../Kelvane/KVWrapTestTools.h"
#include "KVTessTestModels.h"
#include "Meshing/KVTess/KVTessModel.h"
#include "Meshing/Kelvane/KVCircle.h"
#include "Meshing/Kelvane/KVStatus.h"

using namespace VARN;
using namespace VARN::Kelvane;
using kvwraptest::assertion;

namespace
{

struct FaceTess
{
  int np = 0, nt = 0;
  const double *xyz = nullptr, *uv = nullptr;
  const int *ptype = nullptr, *pindex = nullptr, *tris = nullptr, *tric = nullptr;
  FaceTess(kvo tess, int f)
  {
    EXPECT_EQ(KV_SUCCESS, KV_getTessFace(tess, f, &np, &xyz, &uv, &ptype, &pindex, &nt, &tris, &tric));
  }
  // Twice the signed area of triangle t in (u, v).
  double uvArea(int t) const
  {
    const double* a = uv + 2 * (tris[3 * t] - 1);
    const double* b = uv + 2 * (tris[3 * t + 1] - 1);
    const double* c = uv + 2 * (tris[3 * t + 2] - 1);
    return (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
  }
  // The triangle's normal (not normalised) from its corners.
  std::array<double, 3> normal(int t) const
  {
    const double* a = xyz + 3 * (tris[3 * t] - 1);
    const double* b = xyz + 3 * (tris[3 * t + 1] - 1);
    const double* c = xyz + 3 * (tris[3 * t + 2] - 1);
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]}};
  }
  bool hasSide(int a, int b) const
  {
    for (int t = 0; t < nt; ++t)
      for (int k = 0; k < 3; ++k)
      {
        const int p = tris[3 * t + k], q = tris[3 * t + (k + 1) % 3];
        if ((p == a && q == b) || (p == b && q == a))
          return true;
      }
    return false;
  }
};

class KVTessModelTriangleTest : public kvtesstest::ModelTest
{
protected:
  // A far-field box [0,4]^3 (face 2 is x = 4) and a wake sheet at z = 2 whose end edge at
  // x = 4, from (4,1.5,2) to (4,2.5,2), has 5 points and floats in face 2.
  std::vector<KVBody<3>> outflow(int floatBody = 1, int floatFace = 2)
  {
    std::vector<KVBody<3>> bodies = {box(0, 0, 0, 4, 4, 4),
                                     quad({2, 1.5, 2}, {4, 1.5, 2}, {4, 2.5, 2}, {2, 2.5, 2})};
    for (KVEdge<3> edge : bodies[1].getEdges())
    {
      const std::vector<KVNode<3>> ends = edge.getNodes();
      if (ends[0][0] != 4 || ends[1][0] != 4)
        continue;
      const KVEdge<3>::ParamRange r = edge.getParamRange();
      edge.addAttribute(".tPos", std::vector<double>{r[0] + 0.25 * (r[1] - r[0]), r[0] + 0.5 * (r[1] - r[0]),
                                                     r[0] + 0.75 * (r[1] - r[0])});
      edge.addAttribute("->Floating", {floatBody, floatFace});
      wakeEdge = bodies[1].getBodyIndex(edge);
    }
    return bodies;
  }
  int wakeEdge = 0;
};

TEST_F(KVTessModelTriangleTest, OutflowFaceTakesTheFloatingWakeEdge)
{
  std::vector<KVBody<3>> bodies = outflow();
  ASSERT_GT(wakeEdge, 0);
  const KVModel<3>& m = model(bodies);
  const KVTessModel tm(m, std::vector<double>{0.25, 0.01, 15});
  KVFace<3> face = bodies[0].getFaces()[1];
  double angle = 0;
  face.getAttribute("->Triangle", angle);
  EXPECT_EQ(28.5, angle);
  std::vector<int> kinds, indexes;
  face.getAttribute("->type", kinds);
  face.getAttribute("->index", indexes);
  const FaceTess ft(tm.tess_[0], 2);
  ASSERT_EQ((std::size_t)ft.np, kinds.size());
  ASSERT_EQ((std::size_t)ft.np, indexes.size());
  int nloop = 0;
  const int* ends = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getTessLoops(tm.tess_[0], 2, &nloop, &ends));
  const int L = ends[nloop - 1];

  // After the loop points: the wake's two nodes (model nodes 8 .. 11, ascending), then
  // the edge's points 2, 3, 4 with minus its model edge number + 1.
  const std::vector<KVNode<3>> wakeNodes = bodies[1].getEdges()[wakeEdge - 1].getNodes();
  std::vector<int> nodeNumbers;
  for (const KVNode<3>& node : wakeNodes)
    nodeNumbers.push_back(tm.sheetNodeIndex_[0][bodies[1].getBodyIndex(node) - 1] + 1);
  std::sort(nodeNumbers.begin(), nodeNumbers.end());
  const int edgeNumber = tm.sheetEdgeIndex_[0][wakeEdge - 1] + 1;
  EXPECT_EQ(12 + wakeEdge, edgeNumber);
  const std::vector<int> expectKinds = {0, 0, 2, 3, 4};
  const std::vector<int> expectIndexes = {-nodeNumbers[0], -nodeNumbers[1], -edgeNumber, -edgeNumber, -edgeNumber};
  for (int k = 0; k < 5; ++k)
  {
    EXPECT_EQ(expectKinds[k], kinds[L + k]) << k;
    EXPECT_EQ(expectIndexes[k], indexes[L + k]) << k;
    EXPECT_NEAR(4.0, ft.xyz[3 * (L + k)], 1e-9);
    EXPECT_NEAR(2.0, ft.xyz[3 * (L + k) + 2], 1e-9);
  }
  for (int p = 0; p < L; ++p)
    EXPECT_GE(kinds[p], 0);
  for (int p = L + 5; p < ft.np; ++p)
  {
    EXPECT_EQ(-1, kinds[p]);
    EXPECT_EQ(-1, indexes[p]);
  }
  // The wake edge's four segments are triangle sides, in the order node, 2, 3, 4, node.
  const double y0 = ft.xyz[3 * L + 1];
  const int first = y0 < 2 ? L + 1 : L + 2, last = y0 < 2 ? L + 2 : L + 1;
  EXPECT_TRUE(ft.hasSide(first, L + 3));
  EXPECT_TRUE(ft.hasSide(L + 3, L + 4));
  EXPECT_TRUE(ft.hasSide(L + 4, L + 5));
  EXPECT_TRUE(ft.hasSide(L + 5, last));

  // Quality: points were added, none on the wake edge (x = 4, z = 2); triangles with no
  // corner among the graph's points meet the angle.
  EXPECT_GT(ft.np, L + 5);
  for (int p = L + 5; p < ft.np; ++p)
    EXPECT_FALSE(std::fabs(ft.xyz[3 * p + 2] - 2) < 1e-9 && ft.xyz[3 * p + 1] >= 1.5 && ft.xyz[3 * p + 1] <= 2.5);
  int checked = 0;
  for (int t = 0; t < ft.nt; ++t)
  {
    EXPECT_GT(ft.uvArea(t), 0);
    EXPECT_GT(ft.normal(t)[0], 0) << "outward on x = 4";
    const int* c = ft.tris + 3 * t;
    if (c[0] <= L + 5 || c[1] <= L + 5 || c[2] <= L + 5)
      continue;
    ++checked;
    for (int k = 0; k < 3; ++k)
    {
      const double* o = ft.uv + 2 * (c[k] - 1);
      const double* p = ft.uv + 2 * (c[(k + 1) % 3] - 1);
      const double* q = ft.uv + 2 * (c[(k + 2) % 3] - 1);
      const double ux = p[0] - o[0], uy = p[1] - o[1], vx = q[0] - o[0], vy = q[1] - o[1];
      EXPECT_GE(std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy) * 180 / M_PI, 28.5 - 1e-9);
    }
  }
  EXPECT_GT(checked, 0);

  // Merged: each of the wake edge's 5 points is one global vertex, used by both bodies.
  std::map<std::pair<int, int>, int> onEdge;
  for (std::size_t g = 0; g < tm.xyzs_.size(); ++g)
  {
    const std::pair<int, int> key(tm.modelTopoType_[g], tm.modelTopoIndex_[g]);
    if ((key.first > 0 && key.second == edgeNumber) ||
        (key.first == 0 && (key.second == nodeNumbers[0] || key.second == nodeNumbers[1])))
    {
      EXPECT_EQ(0u, onEdge.count(key));
      onEdge[key] = (int)g;
    }
  }
  ASSERT_EQ(5u, onEdge.size());
  for (const auto& vertex : onEdge)
    for (int b = 0; b < 2; ++b)
    {
      bool used = false;
      for (const auto& faceTris : tm.faceTriangles_[b])
        for (const auto& tri : faceTris)
          used = used || tri[0] == vertex.second || tri[1] == vertex.second || tri[2] == vertex.second;
      EXPECT_TRUE(used) << "vertex " << vertex.second << " body " << b;
    }
}

// Every face of a box marked: loop points unchanged, no "->type" or "->index", triangles
// outward on the reversed faces too, and the surface stays closed.
TEST_F(KVTessModelTriangleTest, MarkedFacesWithoutFloatingEdges)
{
  KVBody<3> solid = box(0, 0, 0, 4, 4, 4);
  const double params[3] = {1.0, 0.04, 15};
  kvo kernel = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeTessBody(solid.obj(), params, &kernel));
  for (KVFace<3> face : solid.getFaces())
    face.addAttribute("->Triangle", 30.0);
  const KVModel<3>& m = model({solid});
  const KVTessModel tm(m, std::vector<double>{0.25, 0.01, 15});
  int reversed = 0;
  const std::vector<KVFace<3>> faces = solid.getFaces();
  for (int f = 1; f <= 6; ++f)
  {
    const FaceTess before(kernel, f), after(tm.tess_[0], f);
    int nloop = 0;
    const int* ends = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_getTessLoops(kernel, f, &nloop, &ends));
    for (int k = 0; k < 3 * ends[nloop - 1]; ++k)
      EXPECT_EQ(before.xyz[k], after.xyz[k]) << f;
    EXPECT_FALSE(faces[f - 1].hasAttribute("->type"));
    EXPECT_FALSE(faces[f - 1].hasAttribute("->index"));
    const std::vector<double> cg = faces[f - 1].getCG();
    const KVFace<3>::CartCoord outward = faces[f - 1].unitNormal(KVFace<3>::CartCoord{cg[0], cg[1], cg[2]});
    reversed += faces[f - 1].isTopoType(KV_SREVERSE);
    for (int t = 0; t < after.nt; ++t)
    {
      const std::array<double, 3> n = after.normal(t);
      EXPECT_GT(n[0] * outward[0] + n[1] * outward[1] + n[2] * outward[2], 0) << f << " " << t;
    }
  }
  EXPECT_EQ(3, reversed);
  for (const auto& faceNeighbors : tm.faceTriangleNeighbors_[0])
    for (const auto& neighbors : faceNeighbors)
      for (int n : neighbors)
        EXPECT_GE(n, 0);
}

// A square face with a square hole: the first triangulation's triangles in the hole mark
// it, and the final one leaves it empty.
TEST_F(KVTessModelTriangleTest, HolesAreRemoved)
{
  typedef KVNode<3>::CartCoord X;
  const auto square = [&](const std::vector<X>& corners) {
    std::vector<KVNode<3>> n;
    for (const X& c : corners)
      n.emplace_back(ctx(), c);
    return KVLoop<3>(ctx(),
                     {(KVEdge<3>(n[0], n[1]), 1), (KVEdge<3>(n[1], n[2]), 1), (KVEdge<3>(n[2], n[3]), 1),
                      (KVEdge<3>(n[3], n[0]), 1)},
                     KV_CLOSED);
  };
  const KVLoop<3> outer = square({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}});
  const KVLoop<3> inner = square({{1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}});
  const KVPlane<3> plane(ctx(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  KVBody<3> sheet(plane, KVBody<3>::loop_vector{(outer, 1), (inner, -1)}, KV_SFORWARD);
  KVFace<3> face = sheet.getFaces()[0];
  face.addAttribute("->Triangle", 25.0);
  const KVModel<3>& m = model({sheet});
  const KVTessModel tm(m, std::vector<double>{0.25, 0.01, 15});
  const FaceTess ft(tm.tess_[0], 1);
  double area = 0;
  for (int t = 0; t < ft.nt; ++t)
  {
    area += 0.5 * ft.uvArea(t);
    double cu = 0, cv = 0;
    for (int c = 0; c < 3; ++c)
    {
      cu += ft.uv[2 * (ft.tris[3 * t + c] - 1)] / 3;
      cv += ft.uv[2 * (ft.tris[3 * t + c] - 1) + 1] / 3;
    }
    EXPECT_TRUE(face.inFace({cu, cv})) << cu << " " << cv;
  }
  EXPECT_NEAR(12.0, area, 1e-9);
}

TEST_F(KVTessModelTriangleTest, FloatingValuesNamingNoFaceAreRefused)
{
  {
    const KVModel<3>& m = model(outflow(0, 2));
    EXPECT_KV_RAISES(KVTessModel(m, std::vector<double>{0.5, 0.01, 15}), AssertionException,
                     assertion("bodyface[0] > 0 && bodyface[0] <= (int)bodies.size()"));
  }
  const KVModel<3>& m = model(outflow(1, 7));
  EXPECT_KV_RAISES(KVTessModel(m, std::vector<double>{0.5, 0.01, 15}), AssertionException,
                   "Developer Error!!!\nAssertion \"bodyface[1] > 0 && bodyface[1] <= "
                   "(int)floatingEdges[bodyface[0]-1].size()\" failed.\nbodyface[1]=7, floatingEdges[0].size()=6");
}

// A closed (one-node) floating edge: its node once, its interior points, and as many
// segments as steps, all within the totals.
TEST_F(KVTessModelTriangleTest, OneNodeFloatingEdge)
{
  const KVCircle<3> circle(ctx(), {4, 2, 2}, {0, 1, 0}, {0, 0, 1}, 0.5);
  KVEdge<3> rim(circle);
  const KVPlane<3> plane(ctx(), {4, 2, 2}, {0, 1, 0}, {0, 0, 1});
  const KVBody<3> disk(plane, (KVLoop<3>((rim, 1), KV_CLOSED), 1), KV_SFORWARD);
  KVEdge<3> floatingRim = disk.getEdges()[0];
  ASSERT_TRUE(floatingRim.isOneNode());
  floatingRim.addAttribute("->Floating", {1, 2});
  std::vector<KVBody<3>> bodies = {box(0, 0, 0, 4, 4, 4), disk};
  const KVModel<3>& m = model(bodies);
  const KVTessModel tm(m, std::vector<double>{0.1, 0.01, 15});
  const int n = (int)kvtesstest::edgeParams(tm.tess_[1], 1).size();
  ASSERT_GE(n, 4);
  std::vector<int> kinds, indexes;
  bodies[0].getFaces()[1].getAttribute("->type", kinds);
  bodies[0].getFaces()[1].getAttribute("->index", indexes);
  int nloop = 0;
  const int* ends = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_getTessLoops(tm.tess_[0], 2, &nloop, &ends));
  const int L = ends[nloop - 1];
  ASSERT_GE((int)kinds.size(), L + n - 1);
  EXPECT_EQ(0, kinds[L]);
  EXPECT_EQ(-(tm.sheetNodeIndex_[0][0] + 1), indexes[L]);
  for (int k = 2; k <= n - 1; ++k)
  {
    EXPECT_EQ(k, kinds[L + k - 1]);
    EXPECT_EQ(-(tm.sheetEdgeIndex_[0][0] + 1), indexes[L + k - 1]);
  }
  EXPECT_EQ(-1, kinds.size() > (std::size_t)(L + n - 1) ? kinds[L + n - 1] : -1);
}

} // namespace
