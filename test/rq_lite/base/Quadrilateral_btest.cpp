// Tests of the quadrilateral toolbox: the unit square's measures, a concave arrow, a
// collapsed quadrilateral and a fold about a diagonal.
#include "rq/base/Quadrilateral.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ModelSizeGuard.h"
#include "VectorTestTools.h"

using RQ::Interval;
using RQ::Quadrilateral;
using RQ::Vector3D;

namespace
{

class QuadrilateralTest : public RQTest::ModelSizeGuard
{
};

TEST_F(QuadrilateralTest, UnitSquare)
{
  Vector3D const q0(0, 0, 0), q1(1, 0, 0), q2(1, 1, 0), q3(0, 1, 0);
  Vector3D n;
  ASSERT_TRUE(Quadrilateral::Compute_Normal(q0, q1, q2, q3, n));
  EXPECT_TRUE(RQTest::Near(n, Vector3D(0, 0, 1), 1e-15));
  EXPECT_DOUBLE_EQ(Quadrilateral::Compute_Area(q0, q1, q2, q3), 1.0);
  EXPECT_NEAR(Quadrilateral::Compute_AspectRatio(q0, q1, q2, q3), 1.0, 1e-15);
  EXPECT_NEAR(Quadrilateral::Compute_Skewness(q0, q1, q2, q3), 0.0, 1e-12);
  Interval const angles = Quadrilateral::Compute_IncludedAngleRange(q0, q1, q2, q3);
  EXPECT_NEAR(angles.Min(), 90.0, 1e-12);
  EXPECT_NEAR(angles.Max(), 90.0, 1e-12);
  Interval const cosines = Quadrilateral::Compute_IncludedAngleCosRange(q0, q1, q2, q3);
  EXPECT_NEAR(cosines.Min(), 0.0, 1e-15);
  EXPECT_NEAR(cosines.Max(), 0.0, 1e-15);
  EXPECT_NEAR(Quadrilateral::Compute_WarpAngle(q0, q1, q2, q3), 0.0, 1e-6);
  EXPECT_FALSE(Quadrilateral::Split(q0, q1, q2, q3, n));
}

TEST_F(QuadrilateralTest, ArrowSplitsThroughItsReflexCorner)
{
  // q1 is the reflex corner of the arrow; the loop runs counter-clockwise about +z.
  Vector3D const q0(0, 0, 0), q1(1, 1, 0), q2(2, 0, 0), q3(1, 3, 0);
  Vector3D n;
  ASSERT_TRUE(Quadrilateral::Compute_Normal(q0, q1, q2, q3, n));
  EXPECT_TRUE(Quadrilateral::Split(q0, q1, q2, q3, n));
  Interval const angles = Quadrilateral::Compute_IncludedAngleRange(q0, q1, q2, q3);
  EXPECT_NEAR(angles.Max(), 270.0, 1e-12); // 360 - 90 at q1
  EXPECT_GT(angles.Min(), 0.0);
  // The same loop with its reflex corner as q0: the split keeps to q0-q2.
  EXPECT_FALSE(Quadrilateral::Split(q1, q2, q3, q0, n));
  // An elongated convex quadrilateral splits through its wider corners q1, q3.
  Vector3D const r0(0, 0, 0), r1(2, -0.5, 0), r2(4, 0, 0), r3(2, 0.5, 0);
  EXPECT_TRUE(Quadrilateral::Split(r0, r1, r2, r3, Vector3D(0, 0, 1)));
}

TEST_F(QuadrilateralTest, CollapsedAndFolded)
{
  Vector3D const p(1, 2, 3);
  EXPECT_EQ(Quadrilateral::Compute_IncludedAngleRange(p, p, p, p), Interval(360.0, 360.0));
  Vector3D n;
  EXPECT_FALSE(Quadrilateral::Compute_Normal(p, p, p, p, n));

  // The unit square folded by 90 degrees about its diagonal q0-q2.
  double const h = std::sqrt(0.5);
  Vector3D const q0(0, 0, 0), q1(1, 0, 0), q2(1, 1, 0), q3(0.5, 0.5, h);
  EXPECT_NEAR(Quadrilateral::Compute_WarpAngle(q0, q1, q2, q3), 90.0, 1e-9);
}

} // namespace
