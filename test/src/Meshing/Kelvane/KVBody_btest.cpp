// Bodies on real kernel objects: a box's entity lists and counts, lists related to a
// reference entity, body indices, face and wire bodies built from loops, kernel copies
// and the solid primitives of a context with their data checks.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "Meshing/Kelvane/KVBody.h"
#include "Meshing/Kelvane/KVPlane.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "KVWrapTestTools.h"
#include "platform/kelvane/KVTestContext.h"

using namespace VARN;
using namespace VARN::Kelvane;
using kvwraptest::assertion;

namespace
{

// Fixture for the tests below: it wraps the base fixture's kernel context in a KVContext, from
// which the helpers build a cube with one corner at the origin and a closed right triangle.
// Objects that a test creates are locals, so they are gone before TearDown runs.
class KVBodyTest : public kvtest::ContextTest
{
protected:
  void SetUp() override
  {
    // A fatal failure in the base setup returns from here, so no wrapper is built on a context
    // that was not set up.
    ASSERT_NO_FATAL_FAILURE(ContextTest::SetUp());
    wrapped = std::make_unique<KVContext>(context);
  }
  void TearDown() override
  {
    // The wrapper was built on the base fixture's context, so it goes before the base tears down.
    wrapped.reset();
    ContextTest::TearDown();
  }
  const KVContext& ctx() const { return *wrapped; }
  KVBody<3> box(double size) const { return ctx().makeSolidBody(KV_BOX, {0, 0, 0, size, size, size}); }

  // Closed loop through (0,0), (1,0) and (0,1), with z = 0 when Dim is 3. The edges share three
  // node objects, so each edge ends on the very node where the next one starts. The enclosed area
  // is 1 * 1 / 2 = 0.5, the value the face tests compare with.
  template<int Dim>
  KVLoop<Dim> triangle() const
  {
    typedef typename KVNode<Dim>::CartCoord X;
    X p0, p1, p2;
    // Assigning a scalar fills every coordinate, so the same code serves two and three dimensions.
    p0 = 0; p1 = 0; p2 = 0;
    p1[0] = 1;
    p2[1] = 1;
    const KVNode<Dim> a(ctx(), p0), b(ctx(), p1), c(ctx(), p2);
    return KVLoop<Dim>(ctx(), {(KVEdge<Dim>(a, b), 1), (KVEdge<Dim>(b, c), 1), (KVEdge<Dim>(c, a), 1)},
                       KV_CLOSED);
  }

  std::unique_ptr<KVContext> wrapped;
};

TEST_F(KVBodyTest, BoxListsItsEntities)
{
  const KVBody<3> body = box(2);
  EXPECT_TRUE(body.isSolid());
  EXPECT_FALSE(body.isSheet() || body.isFace() || body.isWire() || body.isTopoType(KV_BODY));
  struct Case { int oclass; int count; };
  // A box face has a single boundary loop, hence as many loops as faces.
  for (const Case& c : {Case{KV_FACE, 6}, Case{KV_EDGE, 12}, Case{KV_NODE, 8}, Case{KV_LOOP, 6}})
    EXPECT_EQ(body.nTopos(c.oclass), c.count) << c.oclass;
  EXPECT_EQ(body.nFaces(), 6);
  EXPECT_EQ(body.nEdges(), 12);
  EXPECT_EQ(body.nNodes(), 8);
  EXPECT_EQ(body.nLoops(), 6);

  // The lists are the kernel's, in its order, and each entity's body index is its place.
  const std::vector<kvo> kernelFaces = kvtest::bodyTopos(body.obj(), KV_FACE);
  const std::vector<KVFace<3>> faces = body.getFaces();
  ASSERT_EQ(faces.size(), kernelFaces.size());
  for (std::size_t i = 0; i < faces.size(); ++i)
  {
    EXPECT_EQ(faces[i].obj(), kernelFaces[i]);
    // Body indices start at 1 while the list starts at 0: faces[0] has index 1, and below
    // edges[11] has index 12.
    EXPECT_EQ(body.getBodyIndex(faces[i]), (int)i + 1);
  }
  const std::vector<KVEdge<3>> edges = body.getEdges();
  ASSERT_EQ(edges.size(), 12u);
  EXPECT_EQ(body.getBodyIndex(edges[11]), 12);
  EXPECT_EQ(body.getNodes().size(), 8u);
  EXPECT_EQ(body.getLoops().size(), 6u);

  // Two faces meet at an edge; a face has four edges and four nodes.
  const std::vector<KVFace<3>> atEdge = body.getFaces(edges[0]);
  ASSERT_EQ(atEdge.size(), 2u);
  // Comparing whole vectors checks the order of the two faces as well as their identity.
  EXPECT_EQ(kvtest::bodyTopos(body.obj(), KV_FACE, edges[0].obj()),
            (std::vector<kvo>{atEdge[0].obj(), atEdge[1].obj()}));
  EXPECT_EQ(body.getEdges(faces[0]).size(), 4u);
  EXPECT_EQ(body.getNodes(faces[0]).size(), 4u);

  // An entity of another body is not found: the kernel's status, nothing raised.
  const KVBody<3> other = box(1);
  // The status comes back in place of an index, so a caller has to test for it before subtracting
  // 1 to address a list.
  EXPECT_EQ(body.getBodyIndex(other.getFaces()[0]), KV_NOTFOUND);
}

TEST_F(KVBodyTest, WrappingAnotherClassFails)
{
  const KVBody<3> body = box(1);
  // Passing through a plain KVObject hides the face's type from the compiler, so only the class
  // check at run time can refuse it.
  EXPECT_KV_RAISES(KVBody<3>{KVObject(body.getFaces()[0].obj())}, AssertionException,
                   "Developer Error!!!\nAssertion \"oclass == 25\" failed.\nClass should be BODY: oclass = 23");
  EXPECT_KV_RAISES(KVFace<3>{body}, AssertionException, assertion("oclass == 23"));
}

TEST_F(KVBodyTest, FaceAndWireBodies)
{
  const KVLoop<2> flat = triangle<2>();
  // In two dimensions the face is built from the context and the loop alone; the three-dimensional
  // bodies below also take a surface.
  const KVBody<2> fromLoop(ctx(), (flat, 1), KV_SFORWARD);
  const KVBody<2> fromList(ctx(), KVBody<2>::loop_vector{(flat, 1)}, KV_SFORWARD);
  // The single-loop and loop-list constructors must agree, so both bodies go through the same
  // checks.
  for (const KVBody<2>* body : {&fromLoop, &fromList})
  {
    EXPECT_TRUE(body->isFace());
    EXPECT_EQ(body->nFaces(), 1);
    EXPECT_EQ(body->nEdges(), 3);
    EXPECT_NEAR(body->getFaces()[0].getArea(), 0.5, 1e-12);
  }
  const KVBody<2> ofFace(fromLoop.getFaces()[0]);
  EXPECT_TRUE(ofFace.isFace());
  EXPECT_NEAR(ofFace.getFaces()[0].getArea(), 0.5, 1e-12);

  const KVLoop<3> loop = triangle<3>();
  // A bare loop becomes a wire body: it keeps its three edges but bounds no face, and asking for
  // faces gives an empty list instead of an exception.
  const KVBody<3> wire(loop);
  EXPECT_TRUE(wire.isWire());
  EXPECT_EQ(wire.nFaces(), 0);
  EXPECT_TRUE(wire.getFaces().empty());
  EXPECT_EQ(wire.nEdges(), 3);

  // The plane z = 0, spanned by the x and y directions, contains the whole triangle.
  const KVPlane<3> plane(ctx(), {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  const KVBody<3> sheet(plane, (loop, 1), KV_SFORWARD);
  const KVBody<3> sheetFromList(plane, KVBody<3>::loop_vector{(loop, 1)}, KV_SFORWARD);
  for (const KVBody<3>* body : {&sheet, &sheetFromList})
  {
    EXPECT_TRUE(body->isFace());
    ASSERT_EQ(body->nFaces(), 1);
    EXPECT_NEAR(body->getFaces()[0].getArea(), 0.5, 1e-12);
  }
  const KVBody<3> ofFace3(sheet.getFaces()[0]);
  EXPECT_TRUE(ofFace3.isFace());
}

TEST_F(KVBodyTest, CloneCopiesEveryBodyInOrder)
{
  EXPECT_TRUE(clone({}).empty());
  const std::vector<KVBody<3>> bodies = {box(1), box(3)};
  const std::vector<KVBody<3>> copies = clone(bodies);
  ASSERT_EQ(copies.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i)
  {
    // Different handles show that each copy is a kernel object of its own.
    EXPECT_NE(copies[i].obj(), bodies[i].obj());
    EXPECT_TRUE(copies[i].isSolid());
    // The cubes differ in size, 1 and 3, so copies returned in swapped order would fail here.
    EXPECT_NEAR(copies[i].getSize(), bodies[i].getSize(), 1e-12);
  }
  EXPECT_NEAR(copies[1].getSize(), 3, 1e-9);
}

TEST_F(KVBodyTest, SolidPrimitivesCheckTheirData)
{
  // A negative faces value leaves the exact count open; such a solid only has to have at least one
  // face.
  struct Good { int type; std::vector<double> data; int faces; };
  const Good good[] = {{KV_BOX, {0, 0, 0, 1, 2, 3}, 6},
                       {KV_SPHERE, {0, 0, 0, 1}, -1},
                       {KV_CONE, {0, 0, 2, 0, 0, 0, 1}, -1},
                       {KV_CYLINDER, {0, 0, 0, 0, 0, 2, 1}, -1},
                       {KV_TORUS, {0, 0, 0, 0, 0, 1, 3, 1}, -1}};
  for (const Good& g : good)
  {
    const KVBody<3> body = ctx().makeSolidBody(g.type, g.data);
    EXPECT_TRUE(body.isSolid()) << g.type;
    EXPECT_GT(body.nFaces(), 0) << g.type;
    if (g.faces > 0)
    {
      EXPECT_EQ(body.nFaces(), g.faces);
    }
  }
  struct Bad { int type; std::size_t n; const char* check; };
  // Each length is wrong for its type, some too long (7 values for a box that takes 6) and some
  // too short (6 for a cone that takes 7), so a check for a minimum alone would not pass.
  const Bad bad[] = {{KV_BOX, 7, "data.size() == 6"}, {KV_SPHERE, 6, "data.size() == 4"},
                     {KV_CONE, 6, "data.size() == 7"}, {KV_CYLINDER, 8, "data.size() == 7"},
                     {KV_TORUS, 7, "data.size() == 8"}};
  for (const Bad& b : bad)
    EXPECT_KV_RAISES(ctx().makeSolidBody(b.type, std::vector<double>(b.n, 1.0)), AssertionException,
                     assertion(b.check));
  // The data is empty, yet the expected error names the type, so an unknown type must be reported
  // as such and not as a wrong data length.
  for (int type : {0, 6, -1})
    EXPECT_KV_RAISES(ctx().makeSolidBody(type, {}), DeveloperException,
                     "Developer Error!!!\nUnknown Solid body type: " + std::to_string(type));
  // The kernel's refusal of a degenerate box is raised with its status.
  EXPECT_THROW(ctx().makeSolidBody(KV_BOX, {0, 0, 0, 0, 1, 1}), KelvaneException);
}

} // namespace
