// The METIS nested-dissection ordering: SLA::computeOrdering_METIS orders the rows of a
// square sparse pattern by METIS's nested dissection of the graph of A + A^T; the PETSc
// ordering routine SLA::MatGetOrdering_METIS hands it to a factorisation in the
// elimination-order sense of PETSc's own, to be registered under the name "metis". A
// factorisation that takes the row set in the position sense (MUMPS) is given its inverse
// by SLA::MatGetOrdering_Positions under "metis_positions" (PositionOrdering.h).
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
// - The index sets are new sequential sets the caller owns. The routine never raises: a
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

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_METISORDERING_H
