// The PETSc solver's matrix: the block Jacobian sized from the equation set's pattern, the
// arrays PETSc uses in place (the first block's when it is the whole matrix, else a
// scalar copy's), and the factorisation that refills them.
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolver.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>

#include "tools/VARNException.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/MDFOrdering.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScLogEvent.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"

namespace VARN
{
namespace SLA
{

namespace
{

typedef DLA::MatrixDView<SparseMatrix_CRS<double>> BlockView;

// The wrapper's own log events (PETScLogEvent.h): "SLAPattern" the Jacobian's non-zero
// pattern, "SLAJacobian" its values and their copy into PETSc's matrix.
typedef PETScLogEvent LogEvent;

// Whether block (0, 0) of A holds every entry, spans all its rows and columns, and has
// columns that are global already (this process owns them all, from 0 on): PETSc's
// matrix can then use that block's arrays as they are.
bool firstBlockIsTheMatrix(const DLA::MatrixD<SparseMatrix_CRS<double>>& A, const GlobalDOFMap& map)
{
  if (A.m() == 0 || A.n() == 0)
    return false;
  const SparseMatrix_CRS<double>& first = A(0, 0);
  int rows = 0, cols = 0;
  for (int i = 0; i < A.m(); i++)
    rows += A(i, 0).m();
  for (int j = 0; j < A.n(); j++)
    cols += A(0, j).n();
  for (int i = 0; i < A.m(); i++)
    for (int j = 0; j < A.n(); j++)
      if (i + j > 0 && A(i, j).nnz() != 0)
        return false;
  return first.nnz() > 0 && first.m() == rows && first.n() == cols && first.m() == first.n() && map.offset == 0;
}

double secondsSince(std::chrono::steady_clock::time_point t0)
{
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0);
  return ns.count() / 1e9;
}

} // namespace

void PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::init()
{
  const DLA::MatrixD<SparseMatrixSize> sizes = algEqSet_.systemMatrixSize();

  const LogEvent event("SLAPattern");
  {
    // The pattern lives only until the blocks are sized from it.
    DLA::MatrixD<SparseNonZeroPattern<double>> nz(sizes.m(), sizes.n());
    for (int i = 0; i < sizes.m(); i++)
      for (int j = 0; j < sizes.n(); j++)
        nz(i, j) = sizes(i, j);
    algEqSet_.jacobian(nz);

    A_.reset(new Matrix_type(sizes.m(), sizes.n()));
    for (int i = 0; i < sizes.m(); i++)
      for (int j = 0; j < sizes.n(); j++)
        (*A_)(i, j).resize(nz(i, j));
  }

  // One block that is the whole matrix (a single process's system without multipliers)
  // is PETSc's matrix in place; otherwise PETSc uses a scalar copy with global columns.
  if (firstBlockIsTheMatrix(*A_, globalMap_))
  {
    SparseMatrix_CRS<double>& first = (*A_)(0, 0);
    VARN_PETSC_CHECK(MatCreateSeqAIJWithArrays(PETSC_COMM_WORLD, first.m(), first.n(), first.get_row_ptr(),
                                               first.get_col_ind(), first.get_values(), &mat_));
    init_petsc();
    return;
  }

  scalarA_.reset(new ScalarMatrix_CRS<int, double>(static_cast<const BlockView&>(*A_)));
  const int m = scalarA_->m();
  const int n = scalarA_->n();
  VARN_ASSERT(m <= n);

  // Local columns to global ones: owned columns shift by this process's first index,
  // columns past the rows are ghosts found in the ghost table.
  int* col = scalarA_->get_col_ind();
  for (int k = 0; k < scalarA_->nnz(); k++)
  {
    if (col[k] < m)
      col[k] += globalMap_.offset;
    else
    {
      const int ghost = col[k] - globalMap_.nDOFpossessed;
      VARN_ASSERT_MSG(ghost >= 0 && ghost < (int)globalMap_.indices.size(),
                      "column %d of a matrix of %d rows has no ghost index", col[k], m);
      col[k] = globalMap_.indices[ghost];
    }
  }

  VARN_PETSC_CHECK(MatCreateSeqAIJWithArrays(PETSC_COMM_WORLD, m, n, scalarA_->get_row_ptr(), col,
                                             scalarA_->get_values(), &mat_));
  init_petsc();
}

void PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::factorize()
{
  assemble();
  factorize_petsc();
}

void PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::assemble()
{
  const LogEvent event("SLAJacobian");
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < A_->m(); i++)
    for (int j = 0; j < A_->n(); j++)
    {
      SparseMatrix_CRS<double>& block = (*A_)(i, j);
      std::fill(block.get_values(), block.get_values() + block.nnz(), 0.0);
    }
  algEqSet_.jacobian(*A_);
  if (timing_)
    std::cout << "Jacobian time : " << secondsSince(t0) << " second(s)" << std::endl;

  // The pattern is fixed: only the values move into the array PETSc holds (scalarA_'s,
  // or the first block's own when PETSc uses it in place, where nothing moves). Writing
  // through PETSc's access tells it the values changed, so that the set-up rebuilds the
  // preconditioner. When the first block is the only one that stores entries, its
  // values are the scalar matrix's, in its order: they are copied as they are, without
  // flattening the blocks first.
  {
    bool single = A_->m() > 0 && A_->n() > 0;
    for (int i = 0; i < A_->m(); i++)
      for (int j = 0; j < A_->n(); j++)
        single = single && (i + j == 0 || (*A_)(i, j).nnz() == 0);
    std::unique_ptr<ScalarMatrix_CRS<int, double>> flat;
    const double* values = nullptr;
    int nnz = 0;
    if (single)
    {
      values = (*A_)(0, 0).get_values();
      nnz = (*A_)(0, 0).nnz();
    }
    else
    {
      flat = std::make_unique<ScalarMatrix_CRS<int, double>>(static_cast<const BlockView&>(*A_));
      values = flat->get_values();
      nnz = flat->nnz();
    }
    VARN_ASSERT(!scalarA_ || nnz == scalarA_->nnz());
    PetscScalar* array = nullptr;
    VARN_PETSC_CHECK(MatSeqAIJGetArrayWrite(mat_, &array));
    if (array != values)
      std::copy(values, values + nnz, array);
    VARN_PETSC_CHECK(MatSeqAIJRestoreArrayWrite(mat_, &array));
  }
}

void PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::factorize_petsc()
{
  VARN_PETSC_CHECK(MatAssemblyBegin(mat_, MAT_FINAL_ASSEMBLY));
  VARN_PETSC_CHECK(MatAssemblyEnd(mat_, MAT_FINAL_ASSEMBLY));
  VARN_PETSC_CHECK(KSPSetOperators(ksp_, mat_, mat_));
  const auto t0 = std::chrono::steady_clock::now();
  VARN_PETSC_CHECK(KSPSetUp(ksp_));
  if (timing_)
    std::cout << "Factorization time : " << secondsSince(t0) << " second(s)" << std::endl;
}

FactorFigures PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::factorFigures() const
{
  FactorFigures figures;
  MatInfo info;
  VARN_PETSC_CHECK(MatGetInfo(mat_, MAT_LOCAL, &info));
  figures.nonZeros = info.nz_used;

  PC pc = nullptr;
  PCType type = nullptr;
  VARN_PETSC_CHECK(KSPGetPC(ksp_, &pc));
  VARN_PETSC_CHECK(PCGetType(pc, &type));
  if (type == nullptr || (std::string(type) != PCLU && std::string(type) != PCILU))
    return figures;
  Mat factor = nullptr;
  MatSolverType solver = nullptr;
  VARN_PETSC_CHECK(PCFactorGetMatrix(pc, &factor));
  VARN_PETSC_CHECK(PCFactorGetMatSolverType(pc, &solver));
  figures.solverType = solver != nullptr ? solver : "";
  if (figures.solverType == MATSOLVERPETSC)
  {
    VARN_PETSC_CHECK(MatGetInfo(factor, MAT_LOCAL, &info));
    figures.factorNonZeros = info.nz_used;
    figures.factorBytes = info.nz_used * (sizeof(PetscScalar) + sizeof(PetscInt));
  }
#ifdef PETSC_HAVE_MUMPS
  else if (figures.solverType == MATSOLVERMUMPS)
  {
    // INFOG(29): the factor's entries (negative: in millions); INFOG(22): the memory the
    // factorisation used, in millions of bytes.
    PetscInt entries = 0, memory = 0;
    VARN_PETSC_CHECK(MatMumpsGetInfog(factor, 29, &entries));
    VARN_PETSC_CHECK(MatMumpsGetInfog(factor, 22, &memory));
    figures.factorNonZeros = entries >= 0 ? (double)entries : -1e6 * entries;
    figures.factorBytes = 1e6 * memory;
  }
#endif
  return figures;
}

PetscErrorCode PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::MatGetOrdering_MDF(Mat mat, MatOrderingType type,
                                                                                       IS* rperm, IS* cperm)
{
  return SLA::MatGetOrdering_MDF(mat, type, rperm, cperm);
}

} // namespace SLA
} // namespace VARN
