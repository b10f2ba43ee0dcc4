// The minimum-discarded-fill ordering: SLA::computeOrdering_MDF orders the rows of a
// square sparse matrix greedily, eliminating at each step the remaining node whose
// elimination would discard the least fill; SLA::MatGetOrdering_MDF is the same as a
// PETSc ordering routine, to be registered under the name "mdf".
//
// Contract:
// - computeOrdering_MDF reads C's pattern and values and changes nothing. It returns the
//   nodes in elimination order: entry s is the row of C eliminated at step s. Ties go to
//   the smaller node. A matrix that is not square fails "C.m() == C.n()".
// - MatGetOrdering_MDF takes a sequential AIJ matrix, square and not compressed by
//   i-nodes, scales each row's off-diagonal magnitudes by its diagonal and orders the
//   result; on success it makes two sequential index sets of the same permutation, which
//   the caller owns, and returns 0. It never raises: a failure (a failed check, an
//   unsupported matrix, a failed PETSc call) is kept by guardCallback and returned as a
//   PETSc error code, and the check of the outer PETSc call raises it again
//   (VARN_PETSC_CHECK, PETScSolverException.h).
// - Runs on the caller's thread; not locked.
#ifndef VARN_SLA_MDFORDERING_H
#define VARN_SLA_MDFORDERING_H

#include <vector>

#include <petscmat.h>

#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"

namespace VARN
{
namespace SLA
{

std::vector<int> computeOrdering_MDF(const SparseMatrix_CRS<double>& C);

PetscErrorCode MatGetOrdering_MDF(Mat mat, MatOrderingType type, IS* rperm, IS* cperm);

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_MDFORDERING_H
