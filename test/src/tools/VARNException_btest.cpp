#include <gtest/gtest.h>
#include "tools/VARNException.h"
TEST(X, Y) { EXPECT_THROW(VARN_ASSERT(1 == 2), VARN::AssertionException); }
