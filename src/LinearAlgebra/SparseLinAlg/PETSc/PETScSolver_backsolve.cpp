// The PETSc solver's solves: the block vectors packed into arrays that PETSc vectors use
// in place, the primal or transposed Krylov solve, and the solution written back.
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolver.h"

#include <chrono>
#include <iostream>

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
  explicit PETScArrayVector(ScalarVector& v)
  {
    VARN_PETSC_CHECK(VecCreateSeqWithArray(PETSC_COMM_SELF, 1, v.m(), v.data(), &vec_));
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

  getDebugInfo();

  sx.setTo(x);
  vb.destroy();
  vx.destroy();

  KSPConvergedReason reason = KSP_CONVERGED_ITERATING;
  VARN_PETSC_CHECK(KSPGetConvergedReason(ksp_, &reason));
  return LinearSolveStatus(reason >= 0);
}

} // namespace SLA
} // namespace VARN
