// The text and vector hash functions.
#include <gtest/gtest.h>

#include <cstdint>

#include "rq/base/HashKey.h"

using namespace RQ;

namespace
{

TEST(HashKey, StringHash)
{
  // Each character is added to 31 times the hash so far: 97 first, then 97 x 31 + 98 = 3105.
  EXPECT_EQ(HashKey::String_Hash("ab"), 97u * 31u + 98u);
  EXPECT_EQ(HashKey::String_Hash("ab"), 3105u);
  EXPECT_EQ(HashKey::String_Hash(""), 0u);
  EXPECT_EQ(HashKey::String_Hash(nullptr), 0u);
  // The byte counts as a signed char, so 0x80 enters as -128 and wraps to a large unsigned value.
  EXPECT_EQ(HashKey::String_Hash("\x80"), static_cast<unsigned long>(-128L));
}

TEST(HashKey, VectorHashesStartFromZero)
{
  std::int64_t const signedValues[] = {1, 2, 3};
  EXPECT_EQ(HashKey::IntegerVector_Hash(signedValues, 3), (1u * 31u + 2u) * 31u + 3u);
  EXPECT_EQ(HashKey::IntegerVector_Hash(signedValues, 0), 0u);
  // A negative count is taken as an empty vector.
  EXPECT_EQ(HashKey::IntegerVector_Hash(signedValues, -2), 0u);
  std::int64_t const negative[] = {-1};
  EXPECT_EQ(HashKey::IntegerVector_Hash(negative, 1), ~0UL);

  std::uint64_t const big[] = {~0ULL, 1};
  // ~0 is -1 in modular arithmetic, so the result is -31 + 1 = -30, wrapped.
  EXPECT_EQ(HashKey::UnsignedIntegerVector_Hash(big, 2), ~0UL * 31u + 1u); // wraps around
  EXPECT_EQ(HashKey::UnsignedIntegerVector_Hash(big, 0), 0u);

  int a, b;
  void const* const pointers[] = {&a, &b};
  unsigned long const expected =
    static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(&a)) * 31u + reinterpret_cast<std::uintptr_t>(&b);
  EXPECT_EQ(HashKey::PointerVector_Hash(pointers, 2), expected);
  EXPECT_EQ(HashKey::PointerVector_Hash(pointers, 0), 0u);
}

} // namespace
