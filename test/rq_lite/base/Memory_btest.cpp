// The block-size rounding of the containers and pools, and the zero-length guard of the
// memory wrappers.
#include <gtest/gtest.h>

#include <climits>

#include "rq/base/Memory.h"

using namespace RQ;

namespace
{

TEST(Memory, NextPowerOf2DoublesTheStartUntilItReachesN)
{
  struct Case
  {
    unsigned long n, start, expected;
  };
  Case const cases[] = {
    {33, 32, 64},
    {32, 32, 32},
    {1, 32, 32},
    {0, 8, 8},
    {257, 8, 512},
    {4097, 8192, 8192},
    {(1UL << 63) - 2, 1, 1UL << 63},
    {(1UL << 63) - 1, 32, ULONG_MAX},
    {ULONG_MAX, 1, ULONG_MAX},
  };
  for (Case const& c : cases)
    EXPECT_EQ(Memory::NextPowerOf2(c.n, c.start), c.expected) << c.n << " from " << c.start;
}

TEST(Memory, WrappersAcceptZeroLengthsWithoutBlocks)
{
  EXPECT_EQ(Memory::Copy(nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(Memory::Move(nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(Memory::Zero(nullptr, 0), nullptr);
  char text[4] = "abc";
  EXPECT_EQ(Memory::Move(text + 1, text, 2), text + 1);
  EXPECT_STREQ(text, "aab");
}

} // namespace
