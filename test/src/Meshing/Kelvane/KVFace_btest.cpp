// Faces on real kernel objects: the faces of a box (evaluation, Jacobian inverse, outward
// normals, inverse evaluation), planar faces built from loops, and the class checks.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Meshing/Kelvane/KVFace.h"
#include "Meshing/Kelvane/KVPlane.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "KVWrapTestTools.h"
#include "platform/kelvane/KVTestContext.h"

using namespace VARN;
using namespace VARN::Kelvane;
using kvwraptest::assertion;

namespace
{

class KVFaceTest : public kvtest::ContextTest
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

  // The rectangle with corner (x0, y0) and sides w, h, counter-clockwise or clockwise.
  KVLoop<2> rectangle(double x0, double y0, double w, double h, bool clockwise = false) const
  {
    const KVNode<2> a(ctx(), {x0, y0}), b(ctx(), {x0 + w, y0}), c(ctx(), {x0 + w, y0 + h}),
        d(ctx(), {x0, y0 + h});
    const KVLoop<2>::edge_vector edges =
        clockwise ? KVLoop<2>::edge_vector{(KVEdge<2>(a, d), 1), (KVEdge<2>(d, c), 1),
                                           (KVEdge<2>(c, b), 1), (KVEdge<2>(b, a), 1)}
                  : KVLoop<2>::edge_vector{(KVEdge<2>(a, b), 1), (KVEdge<2>(b, c), 1),
                                           (KVEdge<2>(c, d), 1), (KVEdge<2>(d, a), 1)};
    return KVLoop<2>(ctx(), edges, KV_CLOSED);
  }

  std::unique_ptr<KVContext> wrapped;
};

// Every face of a 1 x 2 x 3 box: the normal at the face centre points away from the box
// centre (the face sense is applied), Jinv J is the identity, and inverse evaluation
// finds the evaluated point again.
TEST_F(KVFaceTest, BoxFacesEvaluateAndPointOutwards)
{
  const double data[6] = {0, 0, 0, 1, 2, 3};
  kvo box = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, data, &box));
  const std::vector<kvo> faces = kvtest::bodyTopos(box, KV_FACE);
  ASSERT_EQ(faces.size(), 6u);
  const double centre[3] = {0.5, 1, 1.5};
  double total = 0;
  int reversed = 0;
  for (kvo handle : faces)
  {
    const KVFace<3> face{KVObject(handle)};
    EXPECT_TRUE(face.isGeomType(KV_PLANE));
    EXPECT_FALSE(face.isGeomType(KV_PLANE + 1));
    total += face.getArea();
    const KVFace<3>::ParamCoord uv = {0.5 * (face.getURange()[0] + face.getURange()[1]),
                                      0.5 * (face.getVRange()[0] + face.getVRange()[1])};
    EXPECT_TRUE(face.inFace(uv));
    const KVFace<3>::CartCoord X = face(uv), N = face.unitNormal(uv);
    double outward = 0, length = 0;
    for (int i = 0; i < 3; ++i)
    {
      outward += N[i] * (X[i] - centre[i]);
      length += N[i] * N[i];
    }
    EXPECT_GT(outward, 0.4);
    EXPECT_NEAR(length, 1, 1e-12);

    int oclass = 0, mtype = 0;
    kvo top = nullptr, prev = nullptr, next = nullptr;
    ASSERT_EQ(KV_SUCCESS, KV_getInfo(handle, &oclass, &mtype, &top, &prev, &next));
    reversed += mtype == KV_SREVERSE;

    const KVFace<3>::JType J = face.J(uv);
    const KVFace<3>::JinvType Jinv = face.Jinv(uv);
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b)
        EXPECT_NEAR(Jinv(a, 0) * J(0, b) + Jinv(a, 1) * J(1, b) + Jinv(a, 2) * J(2, b), a == b, 1e-12);

    // A point off the face projects back to uv, the closest point being X.
    KVFace<3>::CartCoord off = X;
    for (int i = 0; i < 3; ++i)
      off[i] += 0.25 * N[i];
    KVFace<3>::ParamCoord back;
    KVFace<3>::CartCoord closest;
    face.invEvaluate(off, back, closest);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(closest[i], X[i], 1e-10);
    EXPECT_NEAR(back[0], uv[0], 1e-10);
    EXPECT_NEAR(face(off)[1], uv[1], 1e-10);
    const KVFace<3>::CartCoord Nx = face.unitNormal(off);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(Nx[i], N[i], 1e-12);

    const std::vector<KVLoop<3>> loops = face.getLoops();
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].getEdges().size(), 4u);
  }
  EXPECT_NEAR(total, 2 * (2 + 3 + 6), 1e-9);
  // Outward normals on every face need both senses on a box.
  EXPECT_GT(reversed, 0);
}

// A face over a parameter box of a plane: the sense code turns the normal, the ranges are
// those given, and a copy reads them again from the kernel.
TEST_F(KVFaceTest, FaceOverAParameterBox)
{
  const KVPlane<3> plane(ctx(), {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  for (int sense : {KV_SFORWARD, KV_SREVERSE})
  {
    const KVFace<3> face(plane, KVFace<3>::ParamRange{0, 2}, KVFace<3>::ParamRange{-1, 1}, sense);
    const KVFace<3> copy(face);
    EXPECT_EQ(copy.getURange()[0], 0);
    EXPECT_EQ(copy.getURange()[1], 2);
    EXPECT_EQ(copy.getVRange()[0], -1);
    EXPECT_EQ(copy.getVRange()[1], 1);
    EXPECT_NEAR(face.getArea(), 4, 1e-12);
    const KVFace<3>::CartCoord N = face.unitNormal(KVFace<3>::ParamCoord{1, 0});
    EXPECT_NEAR(N[2], sense, 1e-15);
    EXPECT_FALSE(face.inFace({3, 0}));
    EXPECT_TRUE(face.inFace({1.5, 0.5}));
    EXPECT_TRUE(face.getLoops().empty() || face.getLoops().size() == 1u);
  }
}

// Planar faces from loops: on z = 0, the hole is outside the face, the area is the
// outer area less the hole, loops come back in list order.
TEST_F(KVFaceTest, PlanarFaceWithAHole)
{
  const KVLoop<2> outer = rectangle(0, 0, 4, 2), hole = rectangle(1, 0.5, 1, 1, true);
  const KVFace<2> single(ctx(), (outer, 1), KV_SFORWARD);
  EXPECT_NEAR(single.getArea(), 8, 1e-10);
  const KVFace<2> face(ctx(), KVFace<2>::loop_vector{(outer, 1), (hole, 1)}, KV_SFORWARD);
  EXPECT_NEAR(face.getArea(), 7, 1e-10);
  const std::vector<KVLoop<2>> loops = face.getLoops();
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_EQ(loops[0].obj(), outer.obj());
  EXPECT_EQ(loops[1].obj(), hole.obj());

  double r[18] = {};
  const double uv[2] = {3, 1.5};
  ASSERT_EQ(KV_SUCCESS, KV_evaluate(face.obj(), uv, r));
  EXPECT_EQ(r[2], 0);
  const KVFace<2>::CartCoord X = face({3, 1.5});
  EXPECT_EQ(X[0], r[0]);
  EXPECT_EQ(X[1], r[1]);
  EXPECT_TRUE(face.inFace({3, 1.5}));
  EXPECT_FALSE(face.inFace({1.5, 1}));
  EXPECT_FALSE(face.inFace({5, 1}));

  const KVFace<2>::JType J = face.J({3, 1});
  const KVFace<2>::JinvType Jinv = face.Jinv({3, 1});
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b)
      EXPECT_NEAR(Jinv(a, 0) * J(0, b) + Jinv(a, 1) * J(1, b), a == b, 1e-12);

  // The parameter of the outer loop's first edge end on the face.
  const KVEdge<2> first = loops[0].getEdges()[0];
  const KVFace<2>::ParamCoord e = face.getEdgeUV(first, 1, first.getParamRange()[1]);
  const KVFace<2>::CartCoord Xe = face(e);
  EXPECT_NEAR(Xe[0], 4, 1e-10);
  EXPECT_NEAR(Xe[1], 0, 1e-10);
}

TEST_F(KVFaceTest, WrappingAnotherClassFails)
{
  const KVNode<3> node(ctx(), {0, 0, 0});
  EXPECT_KV_RAISES(KVFace<3>{node}, AssertionException, assertion("oclass == 23"));
  const KVLoop<2> loop = rectangle(0, 0, 1, 1);
  EXPECT_KV_RAISES(KVFace<2>{loop}, AssertionException, assertion("oclass == 23"));
  // A face on another context's object cannot be assigned.
  KVFace<2> face(ctx(), (loop, 1), KV_SFORWARD);
  kvo other = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_open(&other));
  {
    const KVContext otherContext(other);
    const KVNode<2> a(otherContext, {0, 0}), b(otherContext, {1, 0}), c(otherContext, {0, 1});
    const KVLoop<2> tri(otherContext, {(KVEdge<2>(a, b), 1), (KVEdge<2>(b, c), 1), (KVEdge<2>(c, a), 1)},
                        KV_CLOSED);
    const KVFace<2> foreign(otherContext, (tri, 1), KV_SFORWARD);
    EXPECT_KV_RAISES(face = foreign, AssertionException, assertion("context_ == copy.context_"));
  }
  EXPECT_EQ(KV_SUCCESS, KV_close(other));
}

} // namespace
