// The check the face and solid mass-property tests share: the mass, the centroid and the
// six inertia terms of a record against expected values.
#ifndef TEST_RQ_LITE_OPERATIONS_MASSPROPERTIESEXPECTATIONS_H
#define TEST_RQ_LITE_OPERATIONS_MASSPROPERTIESEXPECTATIONS_H

#include <gtest/gtest.h>

#include "rq/base/MassProperties.h"

namespace RQTest
{

// Mass, centroid and inertia each within `bound` of the expected record.
inline void Expect_MassCentroidInertia(RQ::MassProperties const& got, RQ::MassProperties const& want, double bound)
{
  EXPECT_NEAR(got.mass, want.mass, bound);
  for (int k = 0; k < 3; k++)
    EXPECT_NEAR(got.centroid[k], want.centroid[k], bound) << k;
  EXPECT_NEAR(got.Ixx, want.Ixx, bound);
  EXPECT_NEAR(got.Iyy, want.Iyy, bound);
  EXPECT_NEAR(got.Izz, want.Izz, bound);
  EXPECT_NEAR(got.Ixy, want.Ixy, bound);
  EXPECT_NEAR(got.Iyz, want.Iyz, bound);
  EXPECT_NEAR(got.Izx, want.Izx, bound);
}

} // namespace RQTest

#endif
