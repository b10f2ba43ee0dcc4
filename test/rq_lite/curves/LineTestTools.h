// MakeLine: a line with exactly the given members, owned by the test; shared by the line
// tests of the curve and surface layers.
#ifndef TEST_RQ_LITE_CURVES_LINETESTTOOLS_H
#define TEST_RQ_LITE_CURVES_LINETESTTOOLS_H

#include <gtest/gtest.h>

#include "rq/curves/Line.h"
#include "rq_lite/curves/OwnedEntity.h"

namespace RQTest
{

inline Owned<RQ::Line> MakeLine(RQ::Vector3D const& point, RQ::Vector3D const& direction,
                                RQ::Interval const& limits)
{
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(point, direction, limits, &line), RQ::Error::No_errors);
  return Owned<RQ::Line>(line);
}

} // namespace RQTest

#endif
