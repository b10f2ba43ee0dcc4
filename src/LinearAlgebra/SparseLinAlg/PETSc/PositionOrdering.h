// An ordering in the position sense: SLA::MatGetOrdering_Positions gives the inverse of a
// PETSc ordering, for a factorisation that takes PETSc's row set as the pivot position of
// each row (MUMPS: PETSc hands the row set to it as its given ordering unchanged), where
// PETSc's orderings give the rows in elimination order. Registered under the name of the
// ordering with "_positions" added ("qmd_positions" for "qmd", and so on).
//
// Contract:
// - MatGetOrdering_Positions(mat, type, rperm, cperm): type is "<base>_positions" for an
//   ordering <base> PETSc has (its own or registered), "type ends in _positions"
//   otherwise. It asks PETSc for <base>'s sets of mat (MatGetOrdering) and returns the
//   inverse permutation of each: entry i of the row set is the step at which row i is
//   eliminated, and so for the columns. A set that is not a permutation of the rows is
//   refused ("each index once"). The sets are new sequential sets the caller owns;
//   nothing is left behind on failure.
// - It never raises: a failure is kept by guardCallback and returned as a PETSc error
//   code, and the check of the outer PETSc call raises it again (VARN_PETSC_CHECK,
//   PETScSolverException.h).
// - Runs on the caller's thread; not locked.
#ifndef VARN_SLA_POSITIONORDERING_H
#define VARN_SLA_POSITIONORDERING_H

#include <petscmat.h>

namespace VARN
{
namespace SLA
{

PetscErrorCode MatGetOrdering_Positions(Mat mat, MatOrderingType type, IS* rperm, IS* cperm);

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_POSITIONORDERING_H
