// The prime bucket counts and NextPrime.
#include <gtest/gtest.h>

#include "rq/base/HashData.h"

using namespace RQ;

namespace
{

TEST(HashData, NextPrimeTable)
{
  struct Case
  {
    int n, prime;
  };
  // The result is the first table entry strictly above n, so 11 gives 19 and not itself. From the
  // last entry on the answer stays 13845163, which for 2000000000 is less than n.
  Case const cases[] = {
    {10, 11}, {11, 19}, {0, 11}, {-5, 11}, {36, 37}, {99, 109},
    {13845162, 13845163}, {13845163, 13845163}, {2000000000, 13845163},
  };
  for (Case const& c : cases)
    EXPECT_EQ(HashData::NextPrime(c.n), c.prime) << c.n;
}

TEST(HashData, PrimesGrowByAboutHalfAgain)
{
  ASSERT_EQ(HashData::numPrimes_, 34);
  EXPECT_EQ(HashData::primes_[0], 11);
  EXPECT_EQ(HashData::primes_[33], 13845163);
  for (int i = 1; i < HashData::numPrimes_; ++i)
  {
    double const ratio = double(HashData::primes_[i]) / HashData::primes_[i - 1];
    EXPECT_GT(ratio, 1.45) << i;
    EXPECT_LT(ratio, 2.0) << i;
    // Trial division up to the square root is enough, as a composite number has a divisor no
    // larger than that.
    for (int d = 2; d * d <= HashData::primes_[i]; ++d)
      ASSERT_NE(HashData::primes_[i] % d, 0) << HashData::primes_[i];
  }
}

} // namespace
