// The PETSc error exception's text, the check of PETSc calls, and an exception raised
// in a guarded callback coming back out of the check instead of crossing PETSc.
#include <gtest/gtest.h>

#include <petscmat.h>

#include <stdexcept>
#include <string>

#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"
#include "PETScTestEnvironment.h"
#include "src/LinearAlgebra/DenseLinAlg/StaticSize/AssertionMatcher.h"

using namespace VARN;
using namespace VARN::SLA;

TEST(PETScSolverException, TextOfTheCode)
{
  struct Case { int code; const char* message; };
  const Case cases[] = {
    {PETSC_ERR_MEM, "PETSc Error\nOut of memory"},
    {PETSC_ERR_ARG_OUTOFRANGE, "PETSc Error\nArgument out of range"},
    {PETSC_ERR_LIB, "PETSc Error\nError in external library"},
    {0, "PETSc Error\nNo PETSc error message available"},
    {PETSC_ERR_MIN_VALUE, "PETSc Error\nNo PETSc error message available"},
    {PETSC_ERR_MAX_VALUE, "PETSc Error\nNo PETSc error message available"},
    {-3, "PETSc Error\nNo PETSc error message available"},
  };
  for (const Case& c : cases)
  {
    const PETScSolverException e(c.code);
    EXPECT_EQ(e.message(), c.message) << c.code;
    const PETScSolverException copy(e);
    EXPECT_EQ(copy.message(), c.message);
  }
}

TEST(PETScSolverException, RaisedForAFailedCall)
{
  Mat A = nullptr;
  ASSERT_EQ(MatCreate(PETSC_COMM_SELF, &A), 0);
  EXPECT_NO_THROW(VARN_PETSC_CHECK(MatSetSizes(A, 2, 2, 2, 2)));
  try
  {
    VARN_PETSC_CHECK(MatSetType(A, "no-such-type"));
    ADD_FAILURE() << "no exception";
  }
  catch (const PETScSolverException& e)
  {
    const char* text = nullptr;
    PetscErrorMessage(PETSC_ERR_ARG_UNKNOWN_TYPE, &text, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(e.message(), std::string("PETSc Error\n") + text);
  }
  MatDestroy(&A);
}

TEST(PETScSolverException, CallbackFailureComesBackFromTheCheck)
{
  // The guard returns PETSc's error code instead of letting the exception out ...
  const PetscErrorCode code = guardCallback([]() { VARN_ASSERT(1 + 1 == 3); });
  EXPECT_EQ(code, PETSC_ERR_LIB);
  // ... and the next check raises the callback's own exception, once.
  EXPECT_ASSERTION(VARN_PETSC_CHECK(code), "1 + 1 == 3");
  EXPECT_NO_THROW(VARN_PETSC_CHECK(0));

  // Any exception type comes back as itself, even after a call that succeeded.
  EXPECT_NE(guardCallback([]() { throw std::range_error("outside"); }), 0);
  EXPECT_THROW(VARN_PETSC_CHECK(0), std::range_error);

  EXPECT_EQ(guardCallback([]() {}), 0);
  EXPECT_NO_THROW(rethrowCallbackFailure());
}
