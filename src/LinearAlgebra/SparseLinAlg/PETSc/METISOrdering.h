// The METIS nested-dissection ordering: SLA::computeOrdering_METIS orders the rows of a
// square sparse pattern by METIS's nested dissection of the graph of A + A^T; the two
// PETSc ordering routines hand it to a factorisation in either of the two senses that
// factorisations take a row permutation in, to be registered under the names "metis"
// (SLA::MatGetOrdering_METIS) and "metis_positions" (SLA::MatGetOrdering_METISPositions).
//
// Contract:
// - computeOrdering_METIS(n, rowStart, columns) reads a compressed-row pattern of n rows
//   (rowStart of n + 1 offsets from 0, columns in [0, n), in any order, repeats allowed)
//   and changes nothing. It returns the rows in elimination order: entry s is the row
//   eliminated at step s. The graph has an edge i-j for every stored (i, j) or (j, i)
//   with i != j; the diagonal and the values play no part. METIS's default options (its
//   fixed seed among them) make the result the same on every call. n must be at least 1
//   ("n > 0"), every column in range ("column %d of row %d is outside the %d columns");
//   a failure of METIS itself raises RuntimeException "METIS ordering failed (...)".
// - MatGetOrdering_METIS takes a sequential AIJ matrix, square ("nrow == ncol"), and
//   returns the elimination order as both index sets: the sense of PETSc's own
//   factorisations, where position s of the set names the row eliminated at step s.
// - MatGetOrdering_METISPositions returns the inverse permutation as both sets, entry i
//   being the step at which row i is eliminated: the sense of a factorisation that takes
//   PETSc's row set as the pivot position of each row (MUMPS: PETSc hands the row set to
//   it as its given ordering unchanged; the elimination order itself would give it many
//   times the fill).
// - The index sets are new sequential sets the caller owns. Neither routine raises: a
//   failure is kept by guardCallback and returned as a PETSc error code, and the check of
//   the outer PETSc call raises it again (VARN_PETSC_CHECK, PETScSolverException.h).
// - Runs on the caller's thread; not locked.
#ifndef VARN_SLA_METISORDERING_H
#define VARN_SLA_METISORDERING_H

#include <vector>

#include <petscmat.h>

namespace VARN
{
namespace SLA
{

std::vector<int> computeOrdering_METIS(int n, const int* rowStart, const int* columns);

PetscErrorCode MatGetOrdering_METIS(Mat mat, MatOrderingType type, IS* rperm, IS* cperm);
PetscErrorCode MatGetOrdering_METISPositions(Mat mat, MatOrderingType type, IS* rperm, IS* cperm);

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_METISORDERING_H
