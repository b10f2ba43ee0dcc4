// Test fixture for the RQ foundation tests that change the model size: every test starts
// from the default size 1000 and leaves it so, whatever it set.
#ifndef TEST_RQ_LITE_BASE_MODELSIZEGUARD_H
#define TEST_RQ_LITE_BASE_MODELSIZEGUARD_H

#include <gtest/gtest.h>

#include "rq/base/Tolerance.h"

namespace RQTest
{

class ModelSizeGuard : public ::testing::Test
{
protected:
  void SetUp() override { RQ::Tolerance::SetModelSize(1000.0); }
  void TearDown() override { RQ::Tolerance::SetModelSize(1000.0); }
};

} // namespace RQTest

#endif
