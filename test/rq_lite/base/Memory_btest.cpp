// The block-size rounding of the containers and pools, the zero-length guard of the
// memory wrappers, and the resizing of blocks that keeps their leading bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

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

TEST(Memory, ResizeKeepsTheLeadingBytesOnEitherSideOfTheSmallBlockRange)
{
  // Sizes drawn around the range of small blocks (moved by a fresh allocation) and above
  // it (reallocated), growing and shrinking; the kept bytes must come through unchanged.
  std::mt19937 random(20261230);
  std::uniform_int_distribution<std::size_t> sizes(1, 3000);
  std::uniform_int_distribution<int> bytes(0, 255);
  for (int trial = 0; trial < 400; ++trial)
  {
    std::size_t const from = sizes(random), to = sizes(random);
    std::size_t const kept = std::min(from, to) - (trial % 3 == 0 ? std::min(from, to) / 2 : 0);
    unsigned char* block = static_cast<unsigned char*>(Memory::Alloc(from));
    ASSERT_NE(block, nullptr);
    std::vector<unsigned char> expected(from);
    for (std::size_t k = 0; k < from; ++k)
      block[k] = expected[k] = static_cast<unsigned char>(bytes(random));
    unsigned char* moved = static_cast<unsigned char*>(Memory::Resize(block, kept, to));
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + kept, moved))
      << from << " -> " << to << " keeping " << kept;
    std::fill(moved, moved + to, 0); // the whole new size is writable
    Memory::Free(moved);
  }
}

TEST(Memory, ResizeOfNoBlockAllocatesOne)
{
  for (std::size_t size : {std::size_t(8), std::size_t(1024), std::size_t(1025), std::size_t(5000)})
  {
    void* block = Memory::Resize(nullptr, 0, size);
    ASSERT_NE(block, nullptr) << size;
    Memory::Zero(block, size);
    Memory::Free(block);
  }
}

} // namespace
