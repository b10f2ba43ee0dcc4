// The prime bucket counts of the hash tables.
#include "rq/base/HashData.h"

namespace RQ
{

// Lists bucket counts in ascending order, from which NextPrime picks the first one above n.
int const HashData::primes_[HashData::numPrimes_] = {
  11,      19,      37,      73,      109,     163,     251,      367,      557,
  823,     1237,    1861,    2777,    4177,    6247,    9371,     14057,    21089,
  31627,   47431,   71143,   106721,  160073,  240101,  360163,   540217,   810343,
  1215497, 1823231, 2734867, 4102283, 6153409, 9230113, 13845163,
};

int HashData::NextPrime(int n)
{
  // Strictly greater: 11 gives 19, while 13845163 or more gets the last prime again.
  for (int prime : primes_)
    if (prime > n)
      return prime;
  return primes_[numPrimes_ - 1];
}

} // namespace RQ
