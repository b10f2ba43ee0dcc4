// Test helpers: sparse blocks filled from lists of stored entries, and arrays read back
// as vectors for exact comparison.
#ifndef TEST_SLA_SPARSEBLOCKTESTTOOLS_H
#define TEST_SLA_SPARSEBLOCKTESTTOOLS_H

#include <tuple>
#include <vector>

#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"

namespace slatest
{

template<class Q>
using Entries = std::vector<std::tuple<int, int, Q>>;

// B becomes an m by n sparse matrix storing exactly the given entries.
template<class Q>
void setBlock(VARN::SLA::SparseMatrix_CRS<Q>& B, int m, int n, const Entries<Q>& entries)
{
  VARN::SLA::SparseNonZeroPattern<Q> P(m, n);
  for (const auto& e : entries)
    P.add(std::get<0>(e), std::get<1>(e));
  B.resize(P);
  for (const auto& e : entries)
    B.slowAccess(std::get<0>(e), std::get<1>(e)) = std::get<2>(e);
}

template<class T>
std::vector<T> array(const T* a, long n)
{
  return a == nullptr ? std::vector<T>() : std::vector<T>(a, a + n);
}

} // namespace slatest

#endif // TEST_SLA_SPARSEBLOCKTESTTOOLS_H
