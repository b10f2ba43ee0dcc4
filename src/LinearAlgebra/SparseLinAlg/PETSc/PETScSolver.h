// SLA::PETScSolver: the solver of an equation set's linear systems through PETSc. It
// flattens the block Jacobian into one scalar compressed-row matrix whose arrays a PETSc
// matrix uses in place (or, when the first block holds the whole matrix of one process,
// uses that block's arrays), factorises it once per factorize() (the preconditioner
// set-up) and serves any number of primal and transposed Krylov solves from that set-up.
// SLA::ResidualMonitor: the Krylov monitor, printing progress and writing the residual
// history file.
//
// Contract:
// - Construction takes a dictionary that passed PETScSolverParam::checkInputs (absent keys
//   take their defaults) and the equation set, which must outlive the solver; the solver
//   asks it for the global numbering, the block sizes and the Jacobian's pattern once, and
//   for the Jacobian's values at each factorize(). It never calls anything else of it.
// - PETSc must be initialised for the solver's whole life. "PETScOptions" and
//   "PETScOptionsFile" go into PETSc's global options database, where they stay for the
//   rest of the process and reach every PETSc object made later.
// - factorize() must precede the first solve. solve() solves the system chosen at
//   construction, solveTranspose() always the transposed one; both start from the guess in
//   x, leave the solution there and return success false, with x the last iterate, when
//   the Krylov solver stops without converging.
// - Every failing PETSc call raises PETScSolverException; size mismatches of the vectors
//   raise AssertionException before any PETSc call; a residual history file that cannot
//   be opened raises RuntimeException naming it when the solver is built. A constructor
//   that raises leaves nothing behind.
// - "Verbose", "Timing", "printMatrixInfo" and "computeSingularValues" print to standard
//   output ("Timing": factorize() the Jacobian's time and the factorisation's, each solve
//   its time); the scientific notation and precision the verbose lines set stay set there.
//   The history file is appended to: a header when the file is new, "ZONE" per solver,
//   then one line per Krylov iteration of every solve; it is closed with the solver.
// - One thread; nothing is locked.
#ifndef VARN_SLA_PETSCSOLVER_H
#define VARN_SLA_PETSCSOLVER_H

#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <petscksp.h>

#include "LinearAlgebra/AlgebraicEquationSetBase.h"
#include "LinearAlgebra/SparseLinAlg/LinearSolverBase.h"
#include "LinearAlgebra/SparseLinAlg/ScalarMatrix_CRS.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverParam.h"
#include "Python/PyDict.h"

// The scalar matrix hands its int indices and double values to PETSc in place.
static_assert(sizeof(PetscInt) == sizeof(int), "PETSc must be built with 32-bit indices");
static_assert(std::is_same<PetscScalar, double>::value, "PETSc must be built with real double scalars");

namespace VARN
{
namespace SLA
{

// The text of a Krylov solver's converged reason.
std::string convergedReasonText(int reason);

class ResidualMonitor
{
public:
  // An empty file name writes no file. Only rank 0 prints or writes.
  ResidualMonitor(const std::string& filename, bool verbose, int maxIterations, int rank);
  ResidualMonitor(const ResidualMonitor&) = delete;
  ResidualMonitor& operator=(const ResidualMonitor&) = delete;

  // Whether the monitor has anything to do.
  bool active() const { return verbose_ || enabled_; }

  // One Krylov iteration: prints every maxIterations/5 iterations (at least every one)
  // when verbose, and writes the residual to the file.
  void record(int iteration, double residual);

  // The monitor routine handed to PETSc; context is the monitor. Never raises.
  static PetscErrorCode monitor(KSP ksp, PetscInt iteration, PetscReal residual, void* context);

private:
  bool enabled_;
  std::ofstream file_;
  bool verbose_;
  int maxIterations_;
  int rank_;
};

// The sizes of a factorised system: the matrix's stored entries and its factor's (L and
// U together), the factor's memory in bytes, and the factorisation's solver ("petsc",
// "mumps", ...). PETSc's own factors take 12 bytes per entry; MUMPS reports its entries
// and the memory its factorisation used; other external solvers report nothing (zero).
struct FactorFigures
{
  double nonZeros = 0;
  double factorNonZeros = 0;
  double factorBytes = 0;
  std::string solverType;
};

template<class Matrix_type>
class PETScSolver;

template<>
class PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>
  : public LinearSolverBase<DLA::MatrixD<SparseMatrix_CRS<double>>>
{
public:
  typedef DLA::MatrixD<SparseMatrix_CRS<double>> Matrix_type;
  typedef LinearSolverBase<Matrix_type>::SparseVectorView_type SparseVectorView_type;
  typedef AlgebraicEquationSetBase<Matrix_type> EquationSet_type;

  PETScSolver(PyDict d, EquationSet_type& f, LinearSystemSolve s = RegularSolve);
  PETScSolver(const PETScSolver&) = delete;
  PETScSolver& operator=(const PETScSolver&) = delete;
  ~PETScSolver() override;

  void factorize() override;
  LinearSolveStatus solve(const SparseVectorView_type& b, SparseVectorView_type& x) override;
  LinearSolveStatus solveTranspose(const SparseVectorView_type& b, SparseVectorView_type& x);
  // The transposed solves of several right-hand sides b[k] into x[k] (as many, each sized
  // as solveTranspose needs). An exact LU factor applied once per solve (Krylov type
  // "preonly" with an LU preconditioner) solves them all in one application of the
  // factor to the block of right-hand sides; otherwise each is a solveTranspose. Success
  // when every solve succeeded; a failed factorisation is no success and writes nothing.
  // Verbose, each solve's summary is preceded by labels[k] when labels are given (as many
  // as b): for the block of an exact factor one line per solve, "PETSc 1, " and its true
  // residual |b[k] - A^T x[k]|; otherwise each solveTranspose's own lines. With "Timing"
  // the block's time follows in one line.
  LinearSolveStatus solveTranspose(const std::vector<const SparseVectorView_type*>& b,
                                   const std::vector<SparseVectorView_type*>& x,
                                   const std::vector<std::string>& labels = {});
  LinearSolveStatus backsolve(bool transpose, const SparseVectorView_type& b, SparseVectorView_type& x) const;

  // The figures of the matrix and, after factorize() with an LU or ILU preconditioner,
  // of its factor (zero factor figures otherwise).
  FactorFigures factorFigures() const;

  // After a solve of b into x (transposed or not): the solve summary, matrix information
  // and singular values that the options ask for. The summary is the iteration count with
  // the residual norm, then the converged reason's text; for a direct solve (Krylov type
  // "preonly": the preconditioner applied once, for which PETSc computes no residual) the
  // norm is the true residual |b - A x| (|b - A^T x| transposed), at the cost of one product.
  void getDebugInfo(bool transpose, Vec b, Vec x) const;
  // The matrix to viewer, or to PETSc's standard output when viewer is null.
  void view(PetscViewer viewer) const;
  // The row and column permutations of ordering type on the preconditioner's matrix.
  void getOrderingIndex(MatOrderingType type, IS* rowperm, IS* colperm) const;

  KSP& ksp() { return ksp_; }
  Mat& mat() { return mat_; }

  // The "mdf" ordering routine registered into PETSc.
  static PetscErrorCode MatGetOrdering_MDF(Mat mat, MatOrderingType type, IS* rperm, IS* cperm);

private:
  void init();
  void init_petsc();
  void setPreconditioner(KSP ksp, const PyDict& d);
  // The Jacobian's values into the block matrix and PETSc's matrix.
  void assemble();
  void factorize_petsc();
  // |b - A x|, or |b - A^T x| when transpose.
  PetscReal trueResidualNorm(bool transpose, Vec b, Vec x) const;
  // Destroys the PETSc objects, reporting a failure on standard error.
  void destroyPETSc() noexcept;

  std::unique_ptr<Matrix_type> A_;
  bool transpose_;
  const PETScSolverParam& params_;
  EquationSet_type& algEqSet_;
  GlobalDOFMap globalMap_;
  std::unique_ptr<ScalarMatrix_CRS<int, double>> scalarA_;
  Mat mat_;
  KSP ksp_;
  double rtol_;
  double atol_;
  double dtol_;
  int maxIterations_;
  int gmresRestart_;
  PyDict preconditionerDict_;
  bool verbose_;
  bool timing_;
  bool computeSingularValues_;
  bool printMatrixInfo_;
  std::string matPrefix_;
  std::string kspPrefix_;
  ResidualMonitor monitor_;
};

} // namespace SLA
} // namespace VARN

#endif // VARN_SLA_PETSCSOLVER_H
