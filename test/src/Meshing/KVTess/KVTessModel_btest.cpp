// The tessellated model's topology lists on a model of a box (solid) and a triangle
// (face body): every entity body after body, and lists by model-wide number tables,
// shared numbers and tables that do not cover the kernel's entities.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Meshing/KVTess/KVTessModel.h"
#include "Meshing/Kelvane/KVPlane.h"
#include "../Kelvane/KVWrapTestTools.h"
#include "platform/kelvane/KVTestContext.h"

using namespace VARN;
using namespace VARN::Kelvane;
using kvwraptest::assertion;

namespace
{

typedef KVTessModel::IndexMap IndexMap;

class KVTessModelTest : public kvtest::ContextTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ContextTest::SetUp());
    wrapped = std::make_unique<KVContext>(context);
    const KVNode<3> a(ctx(), {0, 0, 5}), b(ctx(), {1, 0, 5}), c(ctx(), {0, 1, 5});
    const KVLoop<3> loop(ctx(), {(KVEdge<3>(a, b), 1), (KVEdge<3>(b, c), 1), (KVEdge<3>(c, a), 1)}, KV_CLOSED);
    const KVPlane<3> plane(ctx(), {0, 0, 5}, {1, 0, 0}, {0, 1, 0});
    // Sheet first in the model, so the body positions matter.
    bodies = {KVBody<3>(plane, (loop, 1), KV_SFORWARD), ctx().makeSolidBody(KV_BOX, {0, 0, 0, 1, 1, 1})};
    model = std::make_unique<KVModel<3>>(bodies);
    tess = std::make_unique<KVTessModel>(*model);
    tess->solidBodies_ = {1};
    tess->sheetBodies_ = {0};
  }
  void TearDown() override
  {
    tess.reset();
    model.reset();
    bodies.clear();
    wrapped.reset();
    ContextTest::TearDown();
  }
  const KVContext& ctx() const { return *wrapped; }

  // Numbers solid entities 0.., then sheet entities after them.
  static void consecutive(IndexMap (&map)[2], int nSolid, int nSheet)
  {
    map[0] = {std::vector<int>(nSolid)};
    map[1] = {std::vector<int>(nSheet)};
    for (int i = 0; i < nSolid; ++i)
      map[0][0][i] = i;
    for (int i = 0; i < nSheet; ++i)
      map[1][0][i] = nSolid + i;
  }
  template<class KVTopo>
  static std::vector<kvo> handles(const std::vector<KVTopo>& list)
  {
    std::vector<kvo> out;
    for (const KVTopo& t : list)
      out.push_back(t.obj());
    return out;
  }

  std::unique_ptr<KVContext> wrapped;
  std::vector<KVBody<3>> bodies;
  std::unique_ptr<KVModel<3>> model;
  std::unique_ptr<KVTessModel> tess;
};

TEST_F(KVTessModelTest, AllToposSolidFirst)
{
  struct Case { int oclass; int nSolid; int nSheet; };
  for (const Case& c : {Case{KV_FACE, 6, 1}, Case{KV_EDGE, 12, 3}, Case{KV_NODE, 8, 3}})
  {
    std::vector<kvo> expected = kvtest::bodyTopos(bodies[1].obj(), c.oclass);
    const std::vector<kvo> sheet = kvtest::bodyTopos(bodies[0].obj(), c.oclass);
    expected.insert(expected.end(), sheet.begin(), sheet.end());
    std::vector<kvo> all;
    if (c.oclass == KV_FACE)
      all = handles(tess->getAllTopos<KVFace<3>>(c.oclass));
    else if (c.oclass == KV_EDGE)
      all = handles(tess->getAllTopos<KVEdge<3>>(c.oclass));
    else
      all = handles(tess->getAllTopos<KVNode<3>>(c.oclass));
    EXPECT_EQ(all, expected) << c.oclass;
    EXPECT_EQ((int)all.size(), c.nSolid + c.nSheet);

    // Consecutive numbers give the same list.
    IndexMap map[2];
    consecutive(map, c.nSolid, c.nSheet);
    std::vector<kvo> numbered;
    if (c.oclass == KV_FACE)
      numbered = handles(tess->getTopos<KVFace<3>>(map, c.oclass));
    else if (c.oclass == KV_EDGE)
      numbered = handles(tess->getTopos<KVEdge<3>>(map, c.oclass));
    else
      numbered = handles(tess->getTopos<KVNode<3>>(map, c.oclass));
    EXPECT_EQ(numbered, expected) << c.oclass;
  }
}

// Edge numbers: the sheet's first edge shares solid edge 5's number, so number 12 (its
// own) is unused; the list holds each number in use once, the shared one with the solid
// edge, and no entry for 12.
TEST_F(KVTessModelTest, SharedNumbersKeepTheSolidEntity)
{
  const std::vector<kvo> solid = kvtest::bodyTopos(bodies[1].obj(), KV_EDGE);
  const std::vector<kvo> sheet = kvtest::bodyTopos(bodies[0].obj(), KV_EDGE);
  IndexMap map[2];
  consecutive(map, 12, 3);
  map[1][0][0] = 5;
  // Numbers in the order the list comes back in.
  std::vector<kvo> expected(solid);
  expected.push_back(sheet[1]);
  expected.push_back(sheet[2]);
  EXPECT_EQ(handles(tess->getTopos<KVEdge<3>>(map, KV_EDGE)), expected);

  // Reversed numbering inside the solid: the list follows the numbers.
  for (int i = 0; i < 12; ++i)
    map[0][0][i] = 11 - i;
  const std::vector<KVEdge<3>> byNumber = tess->getTopos<KVEdge<3>>(map, KV_EDGE);
  ASSERT_EQ(byNumber.size(), 14u);
  EXPECT_EQ(byNumber[0].obj(), solid[11]);
  EXPECT_EQ(byNumber[6].obj(), solid[5]);
  EXPECT_EQ(byNumber[11].obj(), solid[0]);
}

TEST_F(KVTessModelTest, EmptyAndSheetOnlyModels)
{
  tess->solidBodies_.clear();
  EXPECT_EQ(handles(tess->getAllTopos<KVFace<3>>(KV_FACE)), kvtest::bodyTopos(bodies[0].obj(), KV_FACE));
  tess->sheetBodies_.clear();
  EXPECT_TRUE(tess->getAllTopos<KVNode<3>>(KV_NODE).empty());
  const IndexMap map[2];
  EXPECT_TRUE(tess->getTopos<KVNode<3>>(map, KV_NODE).empty());
}

// A table short of the kernel's entities or bodies, or with a negative number, is refused.
TEST_F(KVTessModelTest, TablesMustCoverTheKernelsEntities)
{
  IndexMap map[2];
  consecutive(map, 8, 2);
  EXPECT_KV_RAISES(tess->getTopos<KVNode<3>>(map, KV_NODE), AssertionException,
                   "Developer Error!!!\nAssertion \"numbers.size() >= handles[k][p].size()\" failed.\n"
                   "3 entities but 2 numbered");
  consecutive(map, 8, 3);
  map[0][0][3] = -1;
  EXPECT_KV_RAISES(tess->getTopos<KVNode<3>>(map, KV_NODE), AssertionException, assertion("number >= 0"));
  consecutive(map, 8, 3);
  map[1].clear();
  EXPECT_KV_RAISES(tess->getTopos<KVNode<3>>(map, KV_NODE), AssertionException,
                   "Developer Error!!!\nAssertion \"(int)topoIndex[k].size() >= positions\" failed.\n"
                   "1 bodies but 0 numbered");
}

} // namespace
