// Test helper: the entries of a PETSc index set, for the tests of the orderings that
// compare the row and column sets PETSc's MatGetOrdering gives.
#ifndef TEST_SLA_PETSCTESTINDEXSETS_H
#define TEST_SLA_PETSCTESTINDEXSETS_H

#include <gtest/gtest.h>
#include <petscis.h>

#include <vector>

namespace slatest
{

// The entries of is, in its order.
inline std::vector<int> indices(IS is)
{
  PetscInt n = 0;
  const PetscInt* idx = nullptr;
  EXPECT_EQ(ISGetLocalSize(is, &n), 0);
  EXPECT_EQ(ISGetIndices(is, &idx), 0);
  std::vector<int> out(idx, idx + n);
  EXPECT_EQ(ISRestoreIndices(is, &idx), 0);
  return out;
}

} // namespace slatest

#endif // TEST_SLA_PETSCTESTINDEXSETS_H
