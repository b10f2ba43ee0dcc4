// Tests of VUSK_write: the checks of the object it is handed.
#include <gtest/gtest.h>

#include "vusk/vusk.h"

namespace {

TEST(VuskWrite, NullModelIsRefused)
{
  EXPECT_EQ(-2, VUSK_write(nullptr, "unused.vusk", 1, 0, 1000.0f));
}

}  // namespace
