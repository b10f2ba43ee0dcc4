// Test helper: PETSc initialised once per test process, before the first test and
// finalised after the last, for every test file that includes this header (each ctest
// case runs in a process of its own).
#ifndef TEST_SLA_PETSCTESTENVIRONMENT_H
#define TEST_SLA_PETSCTESTENVIRONMENT_H

#include <gtest/gtest.h>
#include <petscsys.h>

namespace slatest
{

class PETScEnvironment : public ::testing::Environment
{
public:
  void SetUp() override { ASSERT_EQ(PetscInitializeNoArguments(), 0); }
  void TearDown() override { EXPECT_EQ(PetscFinalize(), 0); }
};

// Registered once, however many files include the header.
inline ::testing::Environment* const petscEnvironment =
  ::testing::AddGlobalTestEnvironment(new PETScEnvironment);

} // namespace slatest

#endif // TEST_SLA_PETSCTESTENVIRONMENT_H
