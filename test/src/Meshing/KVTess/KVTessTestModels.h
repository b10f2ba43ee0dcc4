// What the tessellated-model tests share: a context fixture whose models are a box, a
// wing (a thin box) with a wake sheet leaving its trailing edge, and a square face body;
// and the reading of a kernel tessellation's counts.
#ifndef TEST_MESHING_KVTESS_KVTESSTESTMODELS_H
#define TEST_MESHING_KVTESS_KVTESSTESTMODELS_H

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Meshing/Kelvane/KVContext.h"
#include "Meshing/Kelvane/KVModel.h"
#include "Meshing/Kelvane/KVPlane.h"
#include "platform/kelvane/KVTestContext.h"

namespace kvtesstest
{

using namespace VARN::Kelvane;

class ModelTest : public kvtest::ContextTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ContextTest::SetUp());
    wrapped = std::make_unique<KVContext>(context);
  }
  void TearDown() override
  {
    models.clear();
    wrapped.reset();
    ContextTest::TearDown();
  }
  const KVContext& ctx() const { return *wrapped; }

  KVBody<3> box(double x, double y, double z, double dx, double dy, double dz) const
  {
    return ctx().makeSolidBody(KV_BOX, {x, y, z, dx, dy, dz});
  }
  // A planar face body over the quadrilateral a b c d (counterclockwise about +z), on the
  // plane z = a[2]; the edge from d to a is made from d and a in the order (a, d) so that
  // it runs like a box edge along +y when a and d differ in y only.
  KVBody<3> quad(const KVNode<3>::CartCoord& a, const KVNode<3>::CartCoord& b, const KVNode<3>::CartCoord& c,
                 const KVNode<3>::CartCoord& d) const
  {
    const KVNode<3> na(ctx(), a), nb(ctx(), b), nc(ctx(), c), nd(ctx(), d);
    const KVLoop<3> loop(ctx(),
                         {(KVEdge<3>(na, nb), 1), (KVEdge<3>(nb, nc), 1), (KVEdge<3>(nc, nd), 1),
                          (KVEdge<3>(na, nd), -1)},
                         KV_CLOSED);
    const KVPlane<3> plane(ctx(), a, {1, 0, 0}, {0, 1, 0});
    return KVBody<3>(plane, (loop, 1), KV_SFORWARD);
  }
  // Wing [0,1] x [0,1] x [0,0.2] (edge 8 runs from (1,0,0) to (1,1,0)) and a wake sheet
  // from that edge to x = 2 (its edge 4 is the same edge).
  std::vector<KVBody<3>> wingAndWake() const
  {
    return {box(0, 0, 0, 1, 1, 0.2), quad({1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0})};
  }
  const KVModel<3>& model(const std::vector<KVBody<3>>& bodies)
  {
    models.push_back(std::make_unique<KVModel<3>>(bodies));
    return *models.back();
  }

  std::unique_ptr<KVContext> wrapped;
  std::vector<std::unique_ptr<KVModel<3>>> models;
};

// The point parameters of edge e (1-based) of a kernel tessellation.
inline std::vector<double> edgeParams(kvo tess, int e)
{
  int n = 0;
  const double *xyz = nullptr, *t = nullptr;
  EXPECT_EQ(KV_SUCCESS, KV_getTessEdge(tess, e, &n, &xyz, &t));
  return std::vector<double>(t, t + n);
}

// The kernel's global point count of a closed tessellation.
inline int globalCount(kvo tess)
{
  kvo body = nullptr;
  int state = 0, n = 0;
  EXPECT_EQ(KV_SUCCESS, KV_statusTessBody(tess, &body, &state, &n));
  return n;
}

} // namespace kvtesstest

#endif
