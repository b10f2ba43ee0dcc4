// The topology base, nodes, lines, planes and fitted curves on real kernel objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "Meshing/Kelvane/KVApproximate.h"
#include "Meshing/Kelvane/KVEdge.h"
#include "Meshing/Kelvane/KVLine.h"
#include "Meshing/Kelvane/KVNode.h"
#include "Meshing/Kelvane/KVPlane.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "KVWrapTestTools.h"
#include "platform/kelvane/KVTestContext.h"
#include "src/tools/ScratchFolder.h"

using namespace VARN;
using namespace VARN::Kelvane;
using kvwraptest::assertion;

namespace
{

// The real data of a kernel curve or surface, with its class and type.
struct Record { int oclass = 0, mtype = 0; std::vector<double> reals; };

// The kernel call returns no count, so the caller must pass the exact number of reals: 6 for a
// line, 9 for a plane. A larger number would read past the array. If no reals come back, the list
// stays empty.
Record record(kvo geom, int nreals)
{
  Record r;
  kvo ref = nullptr;
  int* ivec = nullptr;
  double* rvec = nullptr;
  EXPECT_EQ(KV_SUCCESS, KV_getGeometry(geom, &r.oclass, &r.mtype, &ref, &ivec, &rvec));
  if (rvec != nullptr)
    r.reals.assign(rvec, rvec + nreals);
  // The kernel allocated both arrays for the caller. They are released only after the reals have
  // been copied into the record.
  KV_free(ivec);
  KV_free(rvec);
  return r;
}

class KVWrapTest : public kvtest::ContextTest
{
protected:
  void SetUp() override
  {
    // A fatal failure in the base SetUp only returns from that function. The check stops here too,
    // so no wrapper is built on a context that was not made.
    ASSERT_NO_FATAL_FAILURE(ContextTest::SetUp());
    wrapped = std::make_unique<KVContext>(context);
  }
  void TearDown() override
  {
    // The wrapper ends before the base class tears down, so it never outlives the context it
    // names.
    wrapped.reset();
    ContextTest::TearDown();
  }
  const KVContext& ctx() const { return *wrapped; }

  std::unique_ptr<KVContext> wrapped;
};

TEST_F(KVWrapTest, TopologyQueriesOfABox)
{
  const double data[6] = {0, 0, 0, 1, 2, 3};
  kvo box = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, data, &box));
  const KVTopologyBase body{KVObject(box)};
  EXPECT_NEAR(body.getSize(), 3, 1e-6);
  const std::vector<double> bbox = body.getBoundingBox();
  // The size is asserted, not just expected, because the loop below indexes six entries.
  ASSERT_EQ(bbox.size(), 6u);
  const double expected[6] = {0, 0, 0, 1, 2, 3};
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(bbox[k], expected[k], 1e-6) << k;
  const std::vector<double> cg = body.getCG();
  ASSERT_EQ(cg.size(), 3u);
  EXPECT_NEAR(cg[0], 0.5, 1e-9);
  EXPECT_NEAR(cg[1], 1.0, 1e-9);
  EXPECT_NEAR(cg[2], 1.5, 1e-9);
  // The query compares the type within the class, not the class: the box is a body, yet KV_BODY
  // does not match.
  EXPECT_TRUE(body.isTopoType(KV_SOLIDBODY));
  EXPECT_FALSE(body.isTopoType(KV_BODY));
  EXPECT_GT(body.getTolerance(), 0);
}

TEST_F(KVWrapTest, SizeOfAFlatEdgeIsItsLongestExtent)
{
  const KVNode<3> a(ctx(), {0, 0, 0}), b(ctx(), {4, 1, 0});
  const KVEdge<3> edge(a, b);
  // The extents are 4, 1 and 0, so the size is 4 and not the edge's length, the root of 17 or
  // about 4.12.
  EXPECT_NEAR(edge.getSize(), 4, 1e-6);
  EXPECT_TRUE(edge.isTopoType(KV_TWONODE));
  const KVTopologyBase ended{KVObject(ctx())};
  EXPECT_KV_RAISES(ended.getSize(), KelvaneException, "Kelvane Error\nKelvane: Null object");
}

TEST_F(KVWrapTest, NodesKeepTheirCoordinates)
{
  const KVNode<2> flat(ctx(), {1.5, -2});
  // The limits start at 9 so that the 0 expected as the third coordinate of a flat node is seen to
  // be written.
  double limits[4] = {9, 9, 9, 9};
  int oclass = 0;
  ASSERT_EQ(KV_SUCCESS, KV_getTopology(flat.obj(), nullptr, &oclass, nullptr, limits, nullptr, nullptr, nullptr));
  EXPECT_EQ(oclass, KV_NODE);
  EXPECT_EQ(limits[0], 1.5);
  EXPECT_EQ(limits[1], -2);
  EXPECT_EQ(limits[2], 0);
  EXPECT_EQ(flat[0], 1.5);
  EXPECT_EQ(flat[1], -2);

  KVNode<3> wrapped{KVObject(node(1, 2, 3))};
  const DLA::VectorS<3, double>& X = wrapped;
  EXPECT_EQ(X[0], 1);
  EXPECT_EQ(X[1], 2);
  EXPECT_EQ(X[2], 3);
  // Writing through the index changes the wrapper's own coordinates only. A copy of the wrapper
  // carries the 7, while a wrapper built anew from the handle reads the kernel's 1.
  wrapped[0] = 7;
  const KVNode<3> again(wrapped);
  EXPECT_EQ(again[0], 7);
  const KVNode<3> fromKernel{KVObject(wrapped.obj())};
  EXPECT_EQ(fromKernel[0], 1);

  const KVNode<2> b(ctx(), {0, 1});
  const KVEdge<2> edge(flat, b);
  // An edge is a valid kernel object, so the node wrapper has to check the class itself before it
  // reads coordinates.
  EXPECT_KV_RAISES(KVNode<2>{edge}, AssertionException, assertion("oclass == 20"));
}

TEST_F(KVWrapTest, LineRecords)
{
  const KVNode<2> a(ctx(), {1, 2}), b(ctx(), {4, 6});
  const KVLine<2> line(a, b);
  // The line record is (1, 2, 0, 3, 4, 0); the kernel keeps the direction of unit length.
  const Record r = record(line.obj(), 6);
  EXPECT_EQ(r.oclass, KV_CURVE);
  EXPECT_EQ(r.mtype, KV_LINE);
  const std::vector<double> expected = {1, 2, 0, 3, 4, 0};
  ASSERT_EQ(r.reals.size(), 6u);
  for (int k = 0; k < 3; ++k)
  {
    EXPECT_EQ(r.reals[k], expected[k]) << k;
    // The direction (3, 4, 0) has length 5 and is kept as (0.6, 0.8, 0). Multiplying by 5 gives
    // back the difference of the two nodes.
    EXPECT_NEAR(5 * r.reals[3 + k], expected[3 + k], 1e-12) << k;
  }

  KVContext c(context);
  const KVLine<3> line3(c, {1, 0, 2}, {0, 0, -5});
  EXPECT_EQ(record(line3.obj(), 6).reals, (std::vector<double>{1, 0, 2, 0, 0, -1}));
}

TEST_F(KVWrapTest, PlaneRecords)
{
  const KVPlane<2> plane(ctx());
  const Record r = record(plane.obj(), 9);
  EXPECT_EQ(r.oclass, KV_SURFACE);
  EXPECT_EQ(r.mtype, KV_PLANE);
  EXPECT_EQ(r.reals, (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 1, 0}));

  // The nine reals are a point and then the two directions spanning the plane, in the order of the
  // arguments.
  const KVPlane<3> tilted(ctx(), {1, 2, 3}, {0, 1, 0}, {0, 0, 1});
  EXPECT_EQ(record(tilted.obj(), 9).reals, (std::vector<double>{1, 2, 3, 0, 1, 0, 0, 0, 1}));

  KVPlane<2> copy(plane);
  copy = KVPlane<2>(ctx());
  // The assignment made copy name the new surface and left plane's handle alone.
  EXPECT_NE(copy.obj(), plane.obj());
  KVContext other(CreateContext(), 0);
  EXPECT_KV_RAISES(copy = KVPlane<2>(other), AssertionException, assertion("context_ == copy.context_"));
}

// The fit through (0, 0), (1, 1), (2, 0): open (sizes 3, 0) or closed (sizes 3, 1), from
// the list or from a point file.
TEST_F(KVWrapTest, ApproximationThroughPoints)
{
  typedef KVApproximate<2> Fit;
  const std::vector<Fit::CartCoord> points = {{0, 0}, {1, 1}, {2, 0}};
  const Fit open(ctx(), Fit::FreeEnds, 0, points, false);
  const Fit closed(ctx(), Fit::FreeEnds, 0, points, true);

  const Fit::CartCoord start = open(0.0), end = open(1.0);
  EXPECT_NEAR(start[0], 0, 1e-9);
  EXPECT_NEAR(end[0], 2, 1e-9);
  EXPECT_NEAR(end[1], 0, 1e-9);
  const Fit::CartCoord back = closed(1.0);
  EXPECT_NEAR(back[0], 0, 1e-9);
  EXPECT_NEAR(back[1], 0, 1e-9);
  // Called with a number the fit gives a point; called with a point it gives the parameter. Going
  // there and back must return to (1, 1).
  const double t = open(Fit::CartCoord{1, 1});
  const Fit::CartCoord top = open(t);
  EXPECT_NEAR(top[0], 1, 1e-7);
  EXPECT_NEAR(top[1], 1, 1e-7);

  // NaN is refused because the condition states what must hold. A test for t < 0 or t > 1 would be
  // false for NaN and let it through.
  for (double bad : {1.5, -0.1, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_KV_RAISES(open(bad), AssertionException, assertion("t >= 0 && t <= 1"));

  const varntest::ScratchFolder folder("kvwrap_points_btest");
  const std::string file2 = folder.file("points2.dat");
  const std::string file3 = folder.file("points3.dat");
  const std::string negative = folder.file("negative.dat");
  // A point file holds the count and then the coordinates, split by any white space. The third
  // point, 2 0, runs over a line end, and reading stops after six numbers, so the trailing text is
  // ignored. The temporary stream closes at the end of the statement, so the file is complete
  // before it is read.
  std::ofstream(file2) << "3\n0 0\n1 1 2\n0 trailing text";
  std::ofstream(file3) << "3 0 0 5 1 1 5 2 0 5";
  std::ofstream(negative) << "-2";
  const Fit fromFile(ctx(), Fit::FreeEnds, 0, file2, false);
  const KVApproximate<3> fromFile3(ctx(), KVApproximate<3>::FreeEnds, 0, file3, false);
  // The parameter 0.3 also compares the curves between the given points. The constant third
  // coordinate of 5 must leave the other two as they are in the plane fit.
  for (double s : {0.0, 0.3, 0.5, 1.0})
  {
    const Fit::CartCoord p = open(s), q = fromFile(s);
    const KVApproximate<3>::CartCoord r = fromFile3(s);
    EXPECT_NEAR(p[0], q[0], 1e-12) << s;
    EXPECT_NEAR(p[1], q[1], 1e-12) << s;
    EXPECT_NEAR(p[0], r[0], 1e-9) << s;
    EXPECT_NEAR(p[1], r[1], 1e-9) << s;
    EXPECT_NEAR(r[2], 5, 1e-9) << s;
  }
  // A negative count ends in a failed allocation, whereas a missing file is reported as a kernel
  // exception.
  EXPECT_THROW(Fit(ctx(), Fit::FreeEnds, 0, negative, false), std::bad_alloc);
  EXPECT_THROW(Fit(ctx(), Fit::FreeEnds, 0, folder.file("missing.dat"), false), KelvaneException);
}

} // namespace
