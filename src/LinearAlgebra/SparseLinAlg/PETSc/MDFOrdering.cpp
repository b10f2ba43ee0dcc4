// The minimum-discarded-fill ordering and its PETSc ordering routine.
#include "LinearAlgebra/SparseLinAlg/PETSc/MDFOrdering.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>

#include "tools/VARNException.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"

namespace VARN
{
namespace SLA
{

namespace
{

// A candidate of the elimination heap.
struct MDFScore
{
  double score;
  int node;
};

// a ranks below b: a larger score, or the same score and a larger node. The front of the
// heap is then the smallest score with the smallest node.
bool operator<(const MDFScore& a, const MDFScore& b)
{
  return a.score > b.score || (a.score == b.score && a.node > b.node);
}

bool isEliminated(const std::vector<bool>& eliminated, int i)
{
  const int nrow = (int)eliminated.size();
  VARN_ASSERT(i < nrow);
  return eliminated[i];
}

// The fill that eliminating node o would discard, with C's pattern unchanged: the square
// root of the sum of (C(o, w) C(u, o))^2 over the pairs of distinct remaining neighbours
// u, w of row o with (u, o) stored and (w, u) not stored.
double discardedFill(const SparseMatrix_CRS<double>& C, int o, const std::vector<bool>& eliminated)
{
  if (C.nnz() == 0)
    return 0;
  const int* start = C.get_row_ptr();
  const int* col = C.get_col_ind();
  const double* val = C.get_values();

  double sum = 0;
  for (int ku = start[o]; ku < start[o + 1]; ku++)
  {
    const int u = col[ku];
    if (u == o || isEliminated(eliminated, u) || !C.isNonZero(u, o))
      continue;
    const double cuo = C.slowAccess(u, o);
    for (int kw = start[o]; kw < start[o + 1]; kw++)
    {
      const int w = col[kw];
      if (w == o || w == u || isEliminated(eliminated, w) || C.isNonZero(w, u))
        continue;
      const double fill = val[kw] * cuo;
      sum += fill * fill;
    }
  }
  return std::sqrt(sum);
}

// One row of a PETSc matrix between MatGetRow and MatRestoreRow; an exception leaving the
// scope restores it too, so that the matrix accepts the next row access.
class MatRowAccess
{
public:
  MatRowAccess(Mat mat, PetscInt row, bool values) : mat_(mat), row_(row), values_(values)
  {
    VARN_PETSC_CHECK(MatGetRow(mat_, row_, &n_, &cols_, values_ ? &vals_ : nullptr));
    active_ = true;
  }
  MatRowAccess(const MatRowAccess&) = delete;
  MatRowAccess& operator=(const MatRowAccess&) = delete;
  ~MatRowAccess()
  {
    // Only on the way out of a failure, which is reported already.
    if (active_)
      MatRestoreRow(mat_, row_, &n_, &cols_, values_ ? &vals_ : nullptr);
  }

  void restore()
  {
    active_ = false;
    VARN_PETSC_CHECK(MatRestoreRow(mat_, row_, &n_, &cols_, values_ ? &vals_ : nullptr));
  }

  PetscInt size() const { return n_; }
  PetscInt col(PetscInt k) const { return cols_[k]; }
  PetscScalar value(PetscInt k) const { return vals_[k]; }

private:
  Mat mat_;
  PetscInt row_;
  bool values_;
  bool active_ = false;
  PetscInt n_ = 0;
  const PetscInt* cols_ = nullptr;
  const PetscScalar* vals_ = nullptr;
};

// C: the pattern of mat, each off-diagonal value the magnitude of the entry over the
// row's diagonal (the largest double when the diagonal is zero or missing), the diagonal 0.
void scaledCopy(Mat mat, PetscInt nrow, PetscInt ncol, SparseMatrix_CRS<double>& C)
{
  SparseNonZeroPattern<double> pattern(nrow, ncol);
  for (PetscInt r = 0; r < nrow; r++)
  {
    MatRowAccess row(mat, r, false);
    for (PetscInt k = 0; k < row.size(); k++)
      pattern.add(r, row.col(k));
    row.restore();
  }
  C.resize(pattern);
  if (C.nnz() == 0)
    return;

  // PETSc's row and C's row hold the same columns, both ascending.
  const int* start = C.get_row_ptr();
  double* val = C.get_values();
  for (PetscInt i = 0; i < nrow; i++)
  {
    MatRowAccess row(mat, i, true);
    double x = 0;
    for (PetscInt k = 0; k < row.size(); k++)
      if (row.col(k) == i)
        x = row.value(k);
    for (PetscInt k = 0; k < row.size(); k++)
      if (row.col(k) != i)
        val[start[i] + k] = x != 0 ? std::fabs(row.value(k) / x) : DBL_MAX;
    row.restore();
  }
}

void orderingMDF(Mat mat, MatOrderingType type, IS* rperm, IS* cperm)
{
  VARN_ASSERT(strcmp(type, "mdf") == 0);
  MatType mattype = nullptr;
  VARN_PETSC_CHECK(MatGetType(mat, &mattype));
  VARN_ASSERT(strcmp(mattype, "seqaij") == 0);

  // The row count with i-node compression allowed tells a compressed matrix apart.
  PetscInt n = 0;
  PetscBool done = PETSC_FALSE, restored = PETSC_FALSE;
  VARN_PETSC_CHECK(MatGetRowIJ(mat, 0, PETSC_FALSE, PETSC_TRUE, &n, nullptr, nullptr, &done));
  VARN_PETSC_CHECK(MatRestoreRowIJ(mat, 0, PETSC_FALSE, PETSC_TRUE, nullptr, nullptr, nullptr, &restored));

  PetscInt nrow = -1, ncol = -1;
  VARN_PETSC_CHECK(MatGetSize(mat, &nrow, &ncol));
  VARN_ASSERT(nrow > 0);
  VARN_ASSERT(nrow == ncol);
  if (done && n != nrow)
    VARN_DEVELOPER_EXCEPTION("MDF ordering is not implemented for a symbolic factorization \"compressed\" "
                             "due to i-nodes or block storage");

  SparseMatrix_CRS<double> C;
  scaledCopy(mat, nrow, ncol, C);
  const std::vector<int> perm = computeOrdering_MDF(C);

  const std::set<int> indexset(perm.begin(), perm.end());
  VARN_ASSERT_MSG((PetscInt) indexset.size() == nrow,
                  "Index mapping is not unique! Indexset.size = %d, nrow = %d", (int)indexset.size(), (int)nrow);

  VARN_PETSC_CHECK(ISCreateGeneral(PETSC_COMM_SELF, nrow, perm.data(), PETSC_COPY_VALUES, rperm));
  const PetscErrorCode code = ISCreateGeneral(PETSC_COMM_SELF, nrow, perm.data(), PETSC_COPY_VALUES, cperm);
  if (code != 0)
    ISDestroy(rperm);
  VARN_PETSC_CHECK(code);
}

} // namespace

std::vector<int> computeOrdering_MDF(const SparseMatrix_CRS<double>& C)
{
  VARN_ASSERT(C.m() == C.n());
  const int n = C.m();
  if (n == 0)
    return std::vector<int>();

  std::vector<bool> eliminated(n, false);
  std::vector<MDFScore> heap(n, MDFScore{0.0, -1});
  for (int i = 0; i < n; i++)
    heap[i] = MDFScore{discardedFill(C, i, eliminated), i};
  std::make_heap(heap.begin(), heap.end());

  std::vector<int> perm(n, -1);
  for (int s = 0; s < n; s++)
  {
    const int d = heap.front().node;
    perm[s] = d;
    eliminated[d] = true;
    if (heap.size() > 1)
      std::pop_heap(heap.begin(), heap.end());
    heap.pop_back();
    if (C.nnz() == 0)
      continue;

    // Rescore the remaining neighbours of d.
    const int* start = C.get_row_ptr();
    const int* col = C.get_col_ind();
    for (int k = start[d]; k < start[d + 1]; k++)
    {
      const int o = col[k];
      if (isEliminated(eliminated, o))
        continue;
      const double score = discardedFill(C, o, eliminated);
      bool updated = false;
      for (MDFScore& candidate : heap)
        if (candidate.node == o)
        {
          candidate.score = score;
          updated = true;
          break;
        }
      VARN_ASSERT(updated);
      if (heap.size() > 1)
        std::make_heap(heap.begin(), heap.end());
    }
  }
  return perm;
}

PetscErrorCode MatGetOrdering_MDF(Mat mat, MatOrderingType type, IS* rperm, IS* cperm)
{
  return guardCallback([&]() { orderingMDF(mat, type, rperm, cperm); });
}

} // namespace SLA
} // namespace VARN
