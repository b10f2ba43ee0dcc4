// Intersections, imprints, face replacement and Booleans on real kernel bodies: a 2-cube
// crossed by a square plate at mid height.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Meshing/Kelvane/KVIntersection.h"
#include "Meshing/Kelvane/KVPlane.h"
#include "KVWrapTestTools.h"
#include "platform/kelvane/KVTestContext.h"

using namespace VARN;
using namespace VARN::Kelvane;
using kvwraptest::assertion;

namespace
{

// Runs the intersection, face replacement and Boolean wrappers on small boxes and sheets whose
// face counts, areas and heights can be worked out by hand. An intersection exposes its result as
// a flat handle list, a face followed by an edge for each intersection edge, from which the
// distinct faces are gathered; the intersection itself is also what the imprinted body is built
// from. Further tests pin which bad inputs are stopped by the wrapper and which by the kernel, and
// what happens when cleanup fails.
class KVIntersectionTest : public kvtest::ContextTest
{
protected:
  void SetUp() override
  {
    ASSERT_NO_FATAL_FAILURE(ContextTest::SetUp());
    wrapped = std::make_unique<KVContext>(context);
  }
  void TearDown() override
  {
    wrapped.reset();
    ContextTest::TearDown();
  }
  const KVContext& ctx() const { return *wrapped; }
  KVBody<3> cube() const { return ctx().makeSolidBody(KV_BOX, {0, 0, 0, 2, 2, 2}); }
  // The square sheet [-1, 3]^2 at height z.
  KVBody<3> plate(double z) const
  {
    // The sheet overhangs the cube by 1 on every side, so its border stays outside and the cut
    // runs right around the cube. The corners go counter-clockwise seen from above, matching the
    // plane's upward normal.
    const KVNode<3> a(ctx(), {-1, -1, z}), b(ctx(), {3, -1, z}), c(ctx(), {3, 3, z}), d(ctx(), {-1, 3, z});
    const KVLoop<3> loop(ctx(), {(KVEdge<3>(a, b), 1), (KVEdge<3>(b, c), 1), (KVEdge<3>(c, d), 1),
                                 (KVEdge<3>(d, a), 1)}, KV_CLOSED);
    const KVPlane<3> plane(ctx(), {0, 0, z}, {1, 0, 0}, {0, 1, 0});
    return KVBody<3>(plane, (loop, 1), KV_SFORWARD);
  }
  // A midpoint stays the same when an edge is reversed, so it can match edges whose handles
  // differ.
  static KVEdge<3>::CartCoord middle(const KVEdge<3>& edge) { return edge(edge.midRange()); }

  std::unique_ptr<KVContext> wrapped;
};

TEST_F(KVIntersectionTest, PlateCrossesTheFourSides)
{
  const KVBody<3> box = cube();
  const KVBody<3> sheet = plate(1);
  const KVIntersection<3> cut(box, sheet);
  // Fatal on purpose: the first entry of pairs() is read below.
  ASSERT_GT(cut.nEdge(), 0);
  const std::vector<KVFace<3>> crossed = cut.uniqueFaces();
  ASSERT_EQ(crossed.size(), 4u);
  EXPECT_EQ(crossed[0].obj(), cut.pairs()[0]);
  for (std::size_t i = 0; i < crossed.size(); ++i)
  {
    // The faces reported belong to the box, the first argument, and not to the sheet.
    EXPECT_GE(box.getBodyIndex(crossed[i]), 1);
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_NE(crossed[i].obj(), crossed[j].obj());
    // Side faces only: the normal is horizontal.
    const KVFace<3>::CartCoord N = crossed[i].unitNormal(KVFace<3>::CartCoord{1, 1, 1});
    // The normal is asked for at a point in space, the cube's centre, so no surface parameters are
    // needed.
    EXPECT_NEAR(N[2], 0, 1e-12);
  }

  // The imprinted body has every intersection edge (by its midpoint) and split sides.
  const KVBody<3> imprinted(cut);
  EXPECT_TRUE(imprinted.isSolid());
  // Top and bottom stay whole and each of the four sides is split in two: 2 + 4 * 2 = 10.
  EXPECT_EQ(imprinted.nFaces(), 10);
  const std::vector<KVEdge<3>> edges = imprinted.getEdges();
  for (int i = 0; i < cut.nEdge(); ++i)
  {
    // Entry 2 * i is the face and 2 * i + 1 the edge, so for i = 1 the edge is at index 3.
    const KVEdge<3> edge{KVObject(cut.pairs()[2 * i + 1])};
    const KVEdge<3>::CartCoord M = middle(edge);
    EXPECT_NEAR(M[2], 1, 1e-9);
    bool found = false;
    for (const KVEdge<3>& e : edges)
    {
      const KVEdge<3>::CartCoord P = middle(e);
      found = found || std::fabs(P[0] - M[0]) + std::fabs(P[1] - M[1]) + std::fabs(P[2] - M[2]) < 1e-9;
    }
    EXPECT_TRUE(found) << i;
  }
  // The source is not changed.
  EXPECT_EQ(box.nFaces(), 6);
}

TEST_F(KVIntersectionTest, NoCrossingGivesNoFaces)
{
  const KVBody<3> box = cube();
  const KVBody<3> sheet = plate(5);
  const KVIntersection<3> cut(box, sheet);
  // The sheet at z = 5 clears the cube's top at z = 2. A miss is a valid, empty result and not an
  // error.
  EXPECT_EQ(cut.nEdge(), 0);
  EXPECT_TRUE(cut.uniqueFaces().empty());
}

TEST_F(KVIntersectionTest, ReplaceFacesRemovesOne)
{
  const KVBody<3> box = cube();
  const std::vector<KVFace<3>> faces = box.getFaces();
  // The list holds pairs of a face and its replacement; a null replacement removes the face.
  // Losing one face opens the solid, so the result is a sheet body.
  const KVBody<3> open = replaceFaces(box, {faces[0].obj(), nullptr});
  EXPECT_NE(open.obj(), box.obj());
  EXPECT_TRUE(open.isSheet());
  EXPECT_EQ(open.nFaces(), 5);
  EXPECT_EQ(box.nFaces(), 6);
  const KVBody<3> same = replaceFaces(box, {});
  EXPECT_EQ(same.nFaces(), 6);
  EXPECT_KV_RAISES(replaceFaces(box, {faces[0].obj(), nullptr, faces[1].obj()}), AssertionException,
                   assertion("faces.size() % 2 == 0"));
}

TEST_F(KVIntersectionTest, UniqueFacesInFirstSeenOrder)
{
  const KVBody<3> box = cube();
  const std::vector<KVFace<3>> faces = box.getFaces();
  const kvo A = faces[0].obj(), B = faces[1].obj();
  // Three pairs whose faces are A, B, A: the repeat is dropped and the order of first sight kept.
  // The count passed is that of pairs, 3, not of handles, 6.
  const kvo pairs[6] = {A, A, B, B, A, A};
  const std::vector<KVFace<3>> unique = uniqueFaces<3>(pairs, 3);
  ASSERT_EQ(unique.size(), 2u);
  EXPECT_EQ(unique[0].obj(), A);
  EXPECT_EQ(unique[1].obj(), B);
  // A null list is accepted when the count is zero.
  EXPECT_TRUE(uniqueFaces<3>(nullptr, 0).empty());
}

TEST_F(KVIntersectionTest, ReplaceFacesChecksTheListBeforeTheKernel)
{
  const KVBody<3> box = cube();
  // This face coincides with one of box, but matching geometry is not enough: it must belong to
  // the body itself.
  const kvo foreign = cube().getFaces()[0].obj();
  const KVNode<3> a(ctx(), {0, 0, 0}), b(ctx(), {1, 0, 0});
  const KVBody<3> wire(KVLoop<3>(ctx(), {(KVEdge<3>(a, b), 1)}, KV_OPEN));
  // The kernel refuses a face of another body and a wire body, even with no pairs; an odd
  // list never reaches it.
  struct Case { const KVBody<3>* body; std::vector<kvo> faces; int status; };
  // Status 0 marks the case stopped by the wrapper. Its list also holds the foreign face, so an
  // assertion there, rather than KV_NOTFOUND, shows that the length is checked first.
  const Case cases[] = {{&box, {foreign, nullptr}, KV_NOTFOUND}, {&wire, {}, KV_NOTBODY}, {&box, {foreign, nullptr, foreign}, 0}};
  for (const Case& c : cases)
  {
    if (c.status == 0)
    {
      EXPECT_KV_RAISES(replaceFaces(*c.body, c.faces), AssertionException, assertion("faces.size() % 2 == 0"));
      continue;
    }
    // Stays 0 if nothing is thrown, which then fails the comparison because the codes left to
    // check are nonzero.
    int status = 0;
    try
    {
      replaceFaces(*c.body, c.faces);
    }
    catch (const KelvaneException& e)
    {
      status = e.status();
    }
    EXPECT_EQ(status, c.status) << c.faces.size();
  }
  // Even with nothing to replace, the result is a new body.
  EXPECT_NE(replaceFaces(box, {}).obj(), box.obj());
}

TEST_F(KVIntersectionTest, AFailedModelDeletionIsReportedNotRaised)
{
  const KVBody<3> box = cube();
  const KVBody<3> sheet = plate(1);
  // Capture has to start before the block and be read after it, since the report is written when
  // cut is destroyed at the closing brace.
  testing::internal::CaptureStderr();
  // Deleting the model by hand makes the destructor's own deletion fail. That must end in a
  // message, because an exception leaving a destructor would normally end the program.
  EXPECT_NO_THROW({
    const KVIntersection<3> cut(box, sheet);
    ASSERT_EQ(KV_deleteObject(cut.model()), KV_SUCCESS);
  });
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("While trying to delete the intersection model"), std::string::npos) << report;
}

TEST_F(KVIntersectionTest, BooleansGiveOwnedModels)
{
  const KVBody<3> box = cube();
  const KVBody<3> corner = ctx().makeSolidBody(KV_BOX, {1, 1, 1, 2, 2, 2});
  const KVModel<3> difference = subtract(box, corner);
  const std::vector<KVBody<3>> rest = difference.getBodies();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_TRUE(rest[0].isSolid());
  // The notch cuts into three of the cube's faces without removing them and adds three of its own:
  // 6 + 3 = 9.
  EXPECT_EQ(rest[0].nFaces(), 9);
  // The cube still reaches its full length of 2 along each axis, so the notch does not change the
  // size.
  EXPECT_NEAR(difference.getSize(), 2, 1e-9);

  const std::vector<KVBody<3>> sheets = {plate(1)};
  const KVModel<3> sheetModel(sheets);
  const KVModel<3> trimmed = intersect(sheetModel, box);
  const std::vector<KVBody<3>> inside = trimmed.getBodies();
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0].nFaces(), 1);
  // Of the 4 by 4 sheet only the 2 by 2 part inside the cube is left, with area 4.
  EXPECT_NEAR(inside[0].getFaces()[0].getArea(), 4, 1e-9);
}

} // namespace
