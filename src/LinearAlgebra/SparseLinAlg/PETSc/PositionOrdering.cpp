// The inverse of a PETSc ordering as a PETSc ordering routine.
#include "LinearAlgebra/SparseLinAlg/PETSc/PositionOrdering.h"

#include <string>
#include <vector>

#include "tools/VARNException.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"

namespace VARN
{
namespace SLA
{

namespace
{

// Releases the sets it holds when it goes.
struct SetPair
{
  // Both handles start null because ISDestroy accepts a null handle, so a pair that was filled
  // halfway or not at all is still released correctly.
  IS rows = nullptr, cols = nullptr;
  ~SetPair()
  {
    ISDestroy(&rows);
    ISDestroy(&cols);
  }
};

// The inverse permutation of a set of n indices.
std::vector<PetscInt> inverse(IS is, PetscInt n)
{
  PetscInt size = -1;
  VARN_PETSC_CHECK(ISGetLocalSize(is, &size));
  VARN_ASSERT(size == n);
  const PetscInt* idx = nullptr;
  VARN_PETSC_CHECK(ISGetIndices(is, &idx));
  // -1 marks an index not met yet, which is also how a repeat is noticed. The set {2, 0, 1} gives
  // the positions {1, 2, 0}.
  std::vector<PetscInt> position(n, -1);
  bool permutation = true;
  for (PetscInt s = 0; s < n && permutation; s++)
  {
    // The range tests come first because idx[s] is then used as a subscript. n indices in range
    // without a repeat cover 0 to n - 1, so no -1 can be left over.
    permutation = idx[s] >= 0 && idx[s] < n && position[idx[s]] < 0;
    if (permutation)
      position[idx[s]] = s;
  }
  // The indices are given back before the permutation is judged, as the assertion below leaves the
  // function.
  VARN_PETSC_CHECK(ISRestoreIndices(is, &idx));
  VARN_ASSERT_MSG(permutation, "each index once");
  return position;
}

} // namespace

PetscErrorCode MatGetOrdering_Positions(Mat mat, MatOrderingType type, IS* rperm, IS* cperm)
{
  return guardCallback([&]() {
    const std::string name(type);
    const std::string suffix = "_positions";
    VARN_ASSERT_MSG(name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0,
                    "type ends in _positions");
    const std::string base = name.substr(0, name.size() - suffix.size());
    PetscInt nrow = -1, ncol = -1;
    VARN_PETSC_CHECK(MatGetSize(mat, &nrow, &ncol));
    VARN_ASSERT(nrow == ncol);

    SetPair elimination, positions;
    VARN_PETSC_CHECK(MatGetOrdering(mat, base.c_str(), &elimination.rows, &elimination.cols));
    const std::vector<PetscInt> rows = inverse(elimination.rows, nrow), cols = inverse(elimination.cols, ncol);
    // PETSc copies the values, since the vectors end with this callback.
    VARN_PETSC_CHECK(ISCreateGeneral(PETSC_COMM_SELF, nrow, rows.data(), PETSC_COPY_VALUES, &positions.rows));
    VARN_PETSC_CHECK(ISCreateGeneral(PETSC_COMM_SELF, ncol, cols.data(), PETSC_COPY_VALUES, &positions.cols));
    *rperm = positions.rows;
    *cperm = positions.cols;
    // From here the caller owns the two sets; nulling the handles keeps the destructor from
    // destroying them.
    positions.rows = positions.cols = nullptr;
  });
}

} // namespace SLA
} // namespace VARN
