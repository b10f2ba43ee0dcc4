// Shared pieces of the surface-curve repair and surface repair tests: a fixture that
// installs the B-spline layer's tables and the operations layer's curve repairs (which the
// projections and conversions below call) and records every message, and the count of
// recorded texts that begin alike.
#ifndef TEST_RQ_LITE_OPERATIONS_SURFACEREPAIRTESTTOOLS_H
#define TEST_RQ_LITE_OPERATIONS_SURFACEREPAIRTESTTOOLS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rq/bspline/BSplineServices.h"
#include "rq/operations/OperationsServices.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace RQTest
{

class GeometryRepairTest : public testing::Test
{
protected:
  void SetUp() override
  {
    RQ::BSplineServices::Install();
    OperationsServices::Install();
  }
  RecordingErrorHandler messages;
};

// How many of the texts begin with `start`.
inline int Count(std::vector<std::string> const& texts, std::string const& start)
{
  int count = 0;
  for (std::string const& text : texts)
    count += text.compare(0, start.size(), start) == 0 ? 1 : 0;
  return count;
}

} // namespace RQTest

#endif
