// The PETSc solver's solves: the block vectors packed into arrays that PETSc vectors use
// in place, the primal or transposed Krylov solve, and the solution written back; the
// transposed solves of several right-hand sides, at once with an exact factor.
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolver.h"

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/VARNException.h"
#include "LinearAlgebra/SparseLinAlg/ScalarVector.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"

namespace VARN
{
namespace SLA
{

namespace
{

// A sequential PETSc vector over a packed vector's array; destroyed with the scope when
// a failure leaves it early.
class PETScArrayVector
{
public:
  explicit PETScArrayVector(ScalarVector& v) : PETScArrayVector(v.data(), v.m()) {}
  PETScArrayVector(double* values, int m)
  {
    VARN_PETSC_CHECK(VecCreateSeqWithArray(PETSC_COMM_SELF, 1, m, values, &vec_));
  }
  PETScArrayVector(const PETScArrayVector&) = delete;
  PETScArrayVector& operator=(const PETScArrayVector&) = delete;
  ~PETScArrayVector()
  {
    // Only on the way out of a failure, which is reported already.
    if (vec_ != nullptr)
      VecDestroy(&vec_);
  }

  void destroy() { VARN_PETSC_CHECK(VecDestroy(&vec_)); }
  Vec vec() const { return vec_; }

private:
  Vec vec_ = nullptr;
};

} // namespace

LinearSolveStatus PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::solve(const SparseVectorView_type& b,
                                                                             SparseVectorView_type& x)
{
  return backsolve(transpose_, b, x);
}

LinearSolveStatus PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::solveTranspose(const SparseVectorView_type& b,
                                                                                      SparseVectorView_type& x)
{
  return backsolve(true, b, x);
}

namespace
{

// A dense PETSc matrix over an array of its own, column after column; destroyed with the
// scope.
class PETScDenseBlock
{
public:
  PETScDenseBlock(int m, int n) : values_((std::size_t)m * n, 0.0)
  {
    VARN_PETSC_CHECK(MatCreateSeqDense(PETSC_COMM_SELF, m, n, values_.data(), &mat_));
  }
  PETScDenseBlock(const PETScDenseBlock&) = delete;
  PETScDenseBlock& operator=(const PETScDenseBlock&) = delete;
  ~PETScDenseBlock()
  {
    if (mat_ != nullptr)
      MatDestroy(&mat_);
  }

  Mat mat() const { return mat_; }
  double* column(int j, int m) { return values_.data() + (std::size_t)j * m; }

private:
  std::vector<double> values_;
  Mat mat_ = nullptr;
};

} // namespace

LinearSolveStatus PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::solveTranspose(
  const std::vector<const SparseVectorView_type*>& b, const std::vector<SparseVectorView_type*>& x,
  const std::vector<std::string>& labels)
{
  VARN_ASSERT(b.size() == x.size());
  VARN_ASSERT(labels.empty() || labels.size() == b.size());
  for (std::size_t k = 0; k < b.size(); k++)
  {
    VARN_ASSERT(A_->m() == b[k]->m());
    VARN_ASSERT(A_->n() == x[k]->m());
  }
  KSPType kspType = nullptr;
  PCType pcType = nullptr;
  PC pc = nullptr;
  VARN_PETSC_CHECK(KSPGetType(ksp_, &kspType));
  VARN_PETSC_CHECK(KSPGetPC(ksp_, &pc));
  VARN_PETSC_CHECK(PCGetType(pc, &pcType));
  if (b.empty() || kspType == nullptr || pcType == nullptr || std::string(kspType) != KSPPREONLY ||
      std::string(pcType) != PCLU)
  {
    bool success = true;
    for (std::size_t k = 0; k < b.size(); k++)
    {
      if (verbose_ && !labels.empty())
        std::cout << labels[k] << std::flush;
      success = backsolve(true, *b[k], *x[k]).success && success;
    }
    return LinearSolveStatus(success);
  }

  PCFailedReason failed = PC_NOERROR;
  VARN_PETSC_CHECK(PCGetFailedReason(pc, &failed));
  if (failed != PC_NOERROR)
    return LinearSolveStatus(false);
  Mat factor = nullptr;
  VARN_PETSC_CHECK(PCFactorGetMatrix(pc, &factor));

  // The right-hand sides' block goes before the solutions are written back, and the
  // solutions pass through one packed column at a time: on a large system these columns
  // are a sizeable part of the memory that the factor leaves.
  const auto t0 = std::chrono::steady_clock::now();
  const int n = (int)b.size();
  int m = 0;
  std::unique_ptr<PETScDenseBlock> B;
  for (int k = 0; k < n; k++)
  {
    const ScalarVector sb(*b[k]);
    if (k == 0)
    {
      m = sb.m();
      B = std::make_unique<PETScDenseBlock>(m, n);
    }
    VARN_ASSERT(sb.m() == m);
    std::copy(sb.data(), sb.data() + m, B->column(k, m));
  }
  PETScDenseBlock X(m, n);
  VARN_PETSC_CHECK(MatMatSolveTranspose(factor, B->mat(), X.mat()));
  B.reset();
  for (int k = 0; k < n; k++)
  {
    ScalarVector sx(*x[k]);
    VARN_ASSERT(sx.m() == m);
    std::copy(X.column(k, m), X.column(k, m) + m, sx.data());
    sx.setTo(*x[k]);
  }
  // The solve's time leaves out the residual checks below.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0);
  if (verbose_)
    for (int k = 0; k < n; k++)
    {
      // The solve's columns as PETSc vectors for its true residual.
      ScalarVector sb(*b[k]);
      PETScArrayVector vb(sb), vx(X.column(k, m), m);
      const PetscReal residual = trueResidualNorm(true, vb.vec(), vx.vec());
      std::cout << (labels.empty() ? std::string() : labels[k]) << "PETSc 1, " << std::scientific
                << std::setprecision(5) << residual << std::endl;
    }
  if (timing_)
    std::cout << "PETSc solve time : " << ns.count() / 1e9 << " second(s)" << std::endl;
  return LinearSolveStatus(true);
}

LinearSolveStatus PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::backsolve(bool transpose,
                                                                                 const SparseVectorView_type& b,
                                                                                 SparseVectorView_type& x) const
{
  VARN_ASSERT(A_->m() == b.m());
  VARN_ASSERT(A_->n() == x.m());

  ScalarVector sx(x);
  ScalarVector sb(b);
  PETScArrayVector vx(sx);
  PETScArrayVector vb(sb);

  const auto t0 = std::chrono::steady_clock::now();
  if (transpose)
    VARN_PETSC_CHECK(KSPSolveTranspose(ksp_, vb.vec(), vx.vec()));
  else
    VARN_PETSC_CHECK(KSPSolve(ksp_, vb.vec(), vx.vec()));
  if (timing_)
  {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0);
    std::cout << "PETSc solve time : " << ns.count() / 1e9 << " second(s)" << std::endl;
  }

  // Nothing to do on a sequential vector; kept for vectors with ghost entries.
  VARN_PETSC_CHECK(VecGhostUpdateBegin(vx.vec(), INSERT_VALUES, SCATTER_FORWARD));
  VARN_PETSC_CHECK(VecGhostUpdateEnd(vx.vec(), INSERT_VALUES, SCATTER_FORWARD));

  getDebugInfo(transpose, vb.vec(), vx.vec());

  sx.setTo(x);
  vb.destroy();
  vx.destroy();

  KSPConvergedReason reason = KSP_CONVERGED_ITERATING;
  VARN_PETSC_CHECK(KSPGetConvergedReason(ksp_, &reason));
  return LinearSolveStatus(reason >= 0);
}

} // namespace SLA
} // namespace VARN
