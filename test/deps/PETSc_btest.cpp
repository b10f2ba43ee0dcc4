// PETSc is installed and links: a 2x2 system solved directly.
#include <gtest/gtest.h>
#include <petscksp.h>

// Fills a sparse matrix and a right-hand side entry by entry, solves by LU factorisation and
// compares the solution with the exact one.
TEST(Deps, PETScSolvesTwoByTwo)
{
  ASSERT_EQ(PetscInitializeNoArguments(), 0);
  Mat A; Vec x, b; KSP ksp; PC pc;
  MatCreateSeqAIJ(PETSC_COMM_SELF, 2, 2, 2, nullptr, &A);
  MatSetValue(A, 0, 0, 2.0, INSERT_VALUES); MatSetValue(A, 0, 1, 1.0, INSERT_VALUES);
  MatSetValue(A, 1, 0, 1.0, INSERT_VALUES); MatSetValue(A, 1, 1, 3.0, INSERT_VALUES);
  // Values set with MatSetValue may be cached, so the matrix is usable only after both assembly
  // calls.
  MatAssemblyBegin(A, MAT_FINAL_ASSEMBLY); MatAssemblyEnd(A, MAT_FINAL_ASSEMBLY);
  VecCreateSeq(PETSC_COMM_SELF, 2, &b); VecDuplicate(b, &x);
  VecSetValue(b, 0, 3.0, INSERT_VALUES); VecSetValue(b, 1, 5.0, INSERT_VALUES);
  VecAssemblyBegin(b); VecAssemblyEnd(b);
  KSPCreate(PETSC_COMM_SELF, &ksp); KSPSetOperators(ksp, A, A);
  // KSPPREONLY applies the preconditioner once, without iterating; with a full LU that is the
  // direct solve.
  KSPSetType(ksp, KSPPREONLY); KSPGetPC(ksp, &pc); PCSetType(pc, PCLU);
  ASSERT_EQ(KSPSolve(ksp, b, x), 0);
  PetscScalar v[2]; PetscInt idx[2] = {0, 1};
  VecGetValues(x, 2, idx, v);
  // Check: 2 * 0.8 + 1.4 = 3 and 0.8 + 3 * 1.4 = 5.
  EXPECT_NEAR(v[0], 0.8, 1e-14);
  EXPECT_NEAR(v[1], 1.4, 1e-14);
  KSPDestroy(&ksp); VecDestroy(&x); VecDestroy(&b); MatDestroy(&A);
  PetscFinalize();
}
