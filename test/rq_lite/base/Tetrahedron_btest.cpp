// Tests of the tetrahedron's signed volume.
#include "rq/base/Tetrahedron.h"

#include <gtest/gtest.h>

using RQ::Tetrahedron;
using RQ::Vector3D;

namespace
{

TEST(TetrahedronTest, VolumeIsSigned)
{
  // The edges from p0 to p1, p2 and p3 have determinant 1, hence 1/6; swapping two corners negates
  // it.
  Vector3D const p0(0, 0, 0), p1(1, 0, 0), p2(0, 1, 0), p3(0, 0, 1);
  EXPECT_DOUBLE_EQ(Tetrahedron::Compute_Volume(p0, p1, p2, p3), 1.0 / 6.0);
  EXPECT_DOUBLE_EQ(Tetrahedron::Compute_Volume(p1, p0, p2, p3), -1.0 / 6.0);
  EXPECT_DOUBLE_EQ(Tetrahedron::Compute_Volume(p0, p2, p1, p3), -1.0 / 6.0);
  // The fourth corner lies in the plane z = 0.
  EXPECT_DOUBLE_EQ(Tetrahedron::Compute_Volume(p0, p1, p2, Vector3D(0.3, 0.3, 0)), 0.0);
}

} // namespace
