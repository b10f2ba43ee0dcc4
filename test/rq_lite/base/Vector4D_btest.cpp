// Homogeneous points: weighting and unweighting, and weights too small to count.
#include <gtest/gtest.h>

#include "VectorTestTools.h"
#include "rq/base/Vector4D.h"

using RQ::Vector3D;
using RQ::Vector4D;

// Pins how a point and its weight become four stored numbers and come back as the same point, and
// that the remaining arithmetic treats the weight as an ordinary fourth component.
TEST(Vector4D, WeightedPoints)
{
  struct Case
  {
    double w;
    Vector4D stored;
  };
  Vector3D const p(1, -2, 4);
  // Weight 2 turns (1, -2, 4) into (2, -4, 8, 2). The comparison is signed, so -1 is also not
  // above the limit and leaves the coordinates as they are.
  Case const cases[] = {
      {2.0, {2, -4, 8, 2}},
      {0.5, {0.5, -1, 2, 0.5}},
      {1e-10, {1, -2, 4, 1e-10}}, // not above 1e-9: kept unweighted
      {0.0, {1, -2, 4, 0}},
      {-1.0, {1, -2, 4, -1}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.w);
    Vector4D const q(p, c.w);
    for (int k = 0; k < 4; k++)
      EXPECT_EQ(q[k], c.stored[k]);
    EXPECT_TRUE(RQTest::Same(q.CreateVector3D(), p));
  }
  Vector4D q;
  q = p;
  EXPECT_EQ(q.W(), 1.0);
  EXPECT_EQ(q.ZW(), 4.0);
  EXPECT_EQ(sizeof(Vector4D), 4 * sizeof(double));
  double raw[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(Vector4D::ReinterpretArrayOf4Real64s(raw)[1].W(), 7.0);
}

TEST(Vector4D, Arithmetic)
{
  Vector4D a(1, 2, 3, 4);
  a += Vector4D(1, 1, 1, 1);
  a *= 2.0;
  EXPECT_EQ(a.XW(), 4.0);
  EXPECT_EQ(a.W(), 10.0);
  // The weight counts in the length: sqrt(1 + 1 + 1 + 1) = 2.
  EXPECT_EQ(Vector4D(1, 1, 1, 1).Magnitude(), 2.0);
  EXPECT_EQ(Vector4D(1, 2, 3, 4).DotProduct(Vector4D(1, 0, 0, 1)), 5.0);
  Vector4D const mid = Vector4D::AffineCombine(Vector4D(0, 0, 0, 0), Vector4D(2, 4, 6, 8), 0.5);
  EXPECT_EQ(mid.YW(), 2.0);
  Vector4D u(0, 0, 3, 4);
  EXPECT_TRUE(u.Normalize());
  EXPECT_DOUBLE_EQ(u.W(), 0.8);
}
