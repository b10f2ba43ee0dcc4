// HashData: the bucket counts of RQ hash tables, 34 primes from 11 to 13845163, each
// about one and a half times the one before.
#ifndef RQ_BASE_HASHDATA_H
#define RQ_BASE_HASHDATA_H

namespace RQ
{

struct HashData
{
  static constexpr int numPrimes_ = 34;
  static int const primes_[numPrimes_];

  // The first prime of the table greater than n, or 13845163 when none is.
  static int NextPrime(int n);
};

} // namespace RQ

#endif
