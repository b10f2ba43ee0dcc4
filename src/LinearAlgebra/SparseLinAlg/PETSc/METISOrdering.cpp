// The METIS nested-dissection ordering and its PETSc ordering routine.
#include "LinearAlgebra/SparseLinAlg/PETSc/METISOrdering.h"

#include <metis.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "tools/VARNException.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"

static_assert(sizeof(idx_t) == sizeof(int), "METIS must be built with 32-bit indices, as PETSc is");

namespace VARN
{
namespace SLA
{

namespace
{

// The adjacency of the graph of A + A^T without the diagonal, each row's neighbours
// ascending and once: row i's neighbours are adjacency[start[i] .. start[i + 1]).
void symmetricGraph(int n, const int* rowStart, const int* columns, std::vector<idx_t>& start,
                    std::vector<idx_t>& adjacency)
{
  std::vector<idx_t> count(n + 1, 0);
  for (int i = 0; i < n; i++)
    for (int k = rowStart[i]; k < rowStart[i + 1]; k++)
    {
      const int j = columns[k];
      VARN_ASSERT_MSG(j >= 0 && j < n, "column %d of row %d is outside the %d columns", j, i, n);
      if (j == i)
        continue;
      count[i + 1]++;
      count[j + 1]++;
    }
  std::partial_sum(count.begin(), count.end(), count.begin());
  adjacency.resize(count[n]);
  std::vector<idx_t> next(count.begin(), count.end() - 1);
  for (int i = 0; i < n; i++)
    for (int k = rowStart[i]; k < rowStart[i + 1]; k++)
    {
      const int j = columns[k];
      if (j == i)
        continue;
      adjacency[next[i]++] = j;
      adjacency[next[j]++] = i;
    }

  // Sorted and without repeats, packed in place.
  start.assign(n + 1, 0);
  idx_t kept = 0;
  for (int i = 0; i < n; i++)
  {
    idx_t* first = adjacency.data() + count[i];
    idx_t* last = adjacency.data() + count[i + 1];
    std::sort(first, last);
    last = std::unique(first, last);
    for (idx_t* p = first; p != last; ++p)
      adjacency[kept++] = *p;
    start[i + 1] = kept;
  }
  adjacency.resize(kept);
}

// The pattern of a sequential AIJ matrix in place (MatGetRowIJ, not compressed by
// i-nodes), handed to f(n, rowStart, columns) and given back to PETSc however f leaves.
template <class F>
void withPattern(Mat mat, MatOrderingType type, const char* name, F&& f)
{
  VARN_ASSERT(strcmp(type, name) == 0);
  MatType mattype = nullptr;
  VARN_PETSC_CHECK(MatGetType(mat, &mattype));
  VARN_ASSERT(strcmp(mattype, "seqaij") == 0);
  PetscInt nrow = -1, ncol = -1;
  VARN_PETSC_CHECK(MatGetSize(mat, &nrow, &ncol));
  VARN_ASSERT(nrow == ncol);

  PetscInt n = 0;
  const PetscInt* ia = nullptr;
  const PetscInt* ja = nullptr;
  PetscBool done = PETSC_FALSE;
  VARN_PETSC_CHECK(MatGetRowIJ(mat, 0, PETSC_FALSE, PETSC_FALSE, &n, &ia, &ja, &done));
  VARN_ASSERT(done == PETSC_TRUE);
  const auto restore = [&]() { return MatRestoreRowIJ(mat, 0, PETSC_FALSE, PETSC_FALSE, &n, &ia, &ja, &done); };
  try
  {
    VARN_ASSERT(n == nrow);
    f((int)n, ia, ja);
  }
  catch (...)
  {
    restore();
    throw;
  }
  VARN_PETSC_CHECK(restore());
}

// Both index sets of one permutation; nothing is left behind when the second fails.
void makeIndexSets(const std::vector<int>& perm, IS* rperm, IS* cperm)
{
  VARN_PETSC_CHECK(ISCreateGeneral(PETSC_COMM_SELF, (PetscInt)perm.size(), perm.data(), PETSC_COPY_VALUES, rperm));
  const PetscErrorCode code = ISCreateGeneral(PETSC_COMM_SELF, (PetscInt)perm.size(), perm.data(),
                                              PETSC_COPY_VALUES, cperm);
  if (code != 0)
    ISDestroy(rperm);
  VARN_PETSC_CHECK(code);
}

} // namespace

std::vector<int> computeOrdering_METIS(int n, const int* rowStart, const int* columns)
{
  VARN_ASSERT(n > 0);
  std::vector<idx_t> start, adjacency;
  symmetricGraph(n, rowStart, columns, start, adjacency);

  std::vector<int> perm(n);
  // A graph without edges has nothing to dissect: the rows keep their order.
  if (adjacency.empty())
  {
    std::iota(perm.begin(), perm.end(), 0);
    return perm;
  }

  idx_t options[METIS_NOPTIONS];
  METIS_SetDefaultOptions(options);
  options[METIS_OPTION_NUMBERING] = 0;
  idx_t nvtxs = n;
  std::vector<idx_t> iperm(n);
  const int status = METIS_NodeND(&nvtxs, start.data(), adjacency.data(), nullptr, options, perm.data(), iperm.data());
  if (status != METIS_OK)
    VARN_RUNTIME_EXCEPTION("METIS ordering failed (METIS status %d)", status);
  return perm;
}

PetscErrorCode MatGetOrdering_METIS(Mat mat, MatOrderingType type, IS* rperm, IS* cperm)
{
  return guardCallback([&]() {
    withPattern(mat, type, "metis", [&](int n, const int* ia, const int* ja) {
      makeIndexSets(computeOrdering_METIS(n, ia, ja), rperm, cperm);
    });
  });
}

} // namespace SLA
} // namespace VARN
