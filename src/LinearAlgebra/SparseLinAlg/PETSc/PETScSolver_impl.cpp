// The PETSc solver's construction, the set-up of its PETSc matrix and Krylov solver, the
// choice of preconditioner, the debug output, the residual monitor and destruction.
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolver.h"

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <vector>

#include "tools/VARNException.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/METISOrdering.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverException.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PositionOrdering.h"

namespace VARN
{
namespace SLA
{

namespace
{

// The code is kept as an int, so that the lookup can compare it directly with the argument of
// convergedReasonText.
struct ReasonText
{
  int reason;
  const char* text;
};

// Searched from the front, so the order matters only if a code were listed twice. A code without a
// row still gets a text from the fallback in convergedReasonText.
const ReasonText reasonTexts[] = {
  {KSP_CONVERGED_ITERATING, "KSP Solve is still running!"},
  {KSP_CONVERGED_RTOL_NORMAL, "Converged - Relative tolerance normal"},
  {KSP_CONVERGED_RTOL, "Converged - Residual 2-norm decreased by a factor of rtol"},
  {KSP_CONVERGED_ATOL, "Converged - Residual 2-norm less than abstol"},
  {KSP_CONVERGED_ATOL_NORMAL, "Converged - Absolute tolerance normal"},
  // What a direct solve ends with: the preconditioner applied once (Krylov type "preonly").
  {KSP_CONVERGED_ITS, "Converged - Iteration count reached"},
  {KSP_DIVERGED_NULL, "Diverged - Null"},
  {KSP_DIVERGED_ITS, "Diverged - Maximum iteration count reached"},
  {KSP_DIVERGED_DTOL, "Diverged - Residual norm increased by a factor of divtol"},
  {KSP_DIVERGED_BREAKDOWN, "Diverged - Generic breakdown in method"},
  {KSP_DIVERGED_NANORINF, "Diverged - Residual norm became Not-a-Number or Inf likely due to 0/0"},
  {KSP_DIVERGED_PC_FAILED, "Diverged - Preconditioner setup failed"},
};

} // namespace

std::string convergedReasonText(int reason)
{
  for (const ReasonText& r : reasonTexts)
    if (r.reason == reason)
      return r.text;
  // For example, KSP_DIVERGED_INDEFINITE_PC (-8) has no row and gives "Code -8 - Unknown
  // description".
  return "Code " + std::to_string(reason) + " - Unknown description";
}

// ---------------------------------------------------------------------------
ResidualMonitor::ResidualMonitor(const std::string& filename, bool verbose, int maxIterations, int rank)
  : enabled_(!filename.empty()), file_(), verbose_(verbose), maxIterations_(maxIterations), rank_(rank)
{
  // Other ranks leave here with the file closed while enabled_ stays true, which is why record
  // tests the rank again before it writes.
  if (!enabled_ || rank_ != 0)
    return;
  std::error_code error;
  // Has to be asked before the open, because opening for append creates the file. With the error
  // argument a failed query returns false instead of throwing, and the header is then written.
  const bool existed = std::filesystem::exists(filename, error);
  file_.open(filename, std::ios::out | std::ios::app);
  if (!file_)
    VARN_RUNTIME_EXCEPTION("Cannot open the residual history file \"%s\"", filename.c_str());
  if (!existed)
    file_ << "VARIABLES=Iteration, Residual" << std::endl;
  // Every monitor starts a zone of its own, which keeps the histories of several solvers or runs
  // apart in one appended file.
  file_ << "ZONE" << std::endl;
}

void ResidualMonitor::record(int iteration, double residual)
{
  if (verbose_)
  {
    if (rank_ != 0)
      return;
    // A limit below five iterations prints every iteration.
    const int interval = std::max(1, maxIterations_ / 5);
    // With the default limit of 10000 the interval is 2000, so iterations 0, 2000, 4000 and so on
    // are printed; a limit of 12 gives 2.
    if (iteration % interval == 0)
      std::cout << "PETSc " << iteration << ", " << std::scientific << std::setprecision(5) << residual
                << std::endl;
  }
  // The file gets every iteration, whatever the console interval. Sixteen digits after the point
  // make 17 significant ones, enough to read the same double back, and endl flushes each line so
  // that an aborted run keeps its history.
  if (enabled_ && rank_ == 0)
    file_ << iteration << ", " << std::scientific << std::setprecision(16) << residual << std::endl;
}

// Static, because PETSc takes a plain function pointer. The context is the monitor's address as
// init_petsc registers it, and the error code that PETSc expects comes from guardCallback, since
// record returns nothing.
PetscErrorCode ResidualMonitor::monitor(KSP, PetscInt iteration, PetscReal residual, void* context)
{
  return guardCallback([&]() { static_cast<ResidualMonitor*>(context)->record(iteration, residual); });
}

// ---------------------------------------------------------------------------
PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::PETScSolver(PyDict d, EquationSet_type& f, LinearSystemSolve s)
  : A_(), transpose_(s == TransposeSolve), params_(PETScSolverParam::params), algEqSet_(f),
    globalMap_(f.globalDOFMap()), scalarA_(), mat_(nullptr), ksp_(nullptr),
    rtol_(d.get(params_.RelativeTolerance)),
    atol_(d.get(params_.AbsoluteTolerance)),
    dtol_(d.get(params_.DivergenceTolerance)),
    maxIterations_(d.get(params_.MaxIterations)),
    gmresRestart_(d.get(params_.GMRES_Restart)),
    preconditionerDict_(d.get(params_.Preconditioner)),
    verbose_(d.get(params_.Verbose)),
    timing_(d.get(params_.Timing)),
    computeSingularValues_(d.get(params_.computeSingularValues)),
    printMatrixInfo_(d.get(params_.printMatrixInfo)),
    matPrefix_(d.get(params_.PETScMatPrefix)),
    kspPrefix_(d.get(params_.PETScKSPPrefix)),
    monitor_(d.get(params_.ResidualHistoryFile), verbose_, maxIterations_, 0)
{
  // A constructor that throws never reaches its destructor, so whatever init had created by then
  // has to be destroyed here before the exception goes on.
  try
  {
    // Both option sources go in before init, because MatSetFromOptions and KSPSetFromOptions read
    // the database there. The null argument means PETSc's global database, so the entries outlive
    // this solver and are seen by later ones.
    const std::string options = d.get(params_.PETScOptions);
    VARN_PETSC_CHECK(PetscOptionsInsertString(nullptr, options.c_str()));
    // Inserted after the string, so the file wins where both set the same option. PETSC_TRUE makes
    // a missing file an error.
    const std::string file = d.get(params_.PETScOptionsFile);
    if (!file.empty())
      VARN_PETSC_CHECK(PetscOptionsInsertFile(PETSC_COMM_SELF, nullptr, file.c_str(), PETSC_TRUE));
    init();
  }
  catch (...)
  {
    destroyPETSc();
    throw;
  }
}

PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::~PETScSolver()
{
  // PETSc's matrix goes before the arrays it uses (the first block's or the scalar copy's).
  destroyPETSc();
  // PETSc was only lent these arrays and does not free them; they belong to A_ and scalarA_.
  A_.reset();
  scalarA_.reset();
}

// Serves both the destructor and the constructor's catch block, so it copes with objects that were
// never created, and it reports errors on std::cerr instead of throwing.
void PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::destroyPETSc() noexcept
{
  const auto report = [](PetscErrorCode code, const char* call) {
    if (code == 0)
      return;
    // Building or printing the message can itself throw, and an exception leaving a noexcept
    // function would terminate the program.
    try
    {
      std::cerr << call << ": " << PETScSolverException(code).message() << std::endl;
    }
    catch (...)
    {
    }
  };
  // The Krylov solver holds a reference to the matrix. Destroying it first lets MatDestroy drop
  // the last one, so the matrix is really gone before its arrays are.
  if (ksp_ != nullptr)
    report(KSPDestroy(&ksp_), "KSPDestroy");
  if (mat_ != nullptr)
    report(MatDestroy(&mat_), "MatDestroy");
  // Cleared even if a destroy call failed, so that a second call does nothing.
  ksp_ = nullptr;
  mat_ = nullptr;
}

void PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::init_petsc()
{
  // The prefix must be in place before MatSetFromOptions, which looks options up under it: with
  // "a_" it reads "-a_mat_type" instead of "-mat_type".
  VARN_PETSC_CHECK(PetscObjectSetOptionsPrefix((PetscObject)mat_, matPrefix_.c_str()));
  VARN_PETSC_CHECK(MatSetFromOptions(mat_));
  // The pattern is fixed once init has sized the blocks; later factorisations replace values only.
  VARN_PETSC_CHECK(MatSetOption(mat_, MAT_NEW_NONZERO_LOCATIONS, PETSC_FALSE));
  // Promises that no process sets entries in another's rows, so assembly can skip that exchange.
  VARN_PETSC_CHECK(MatSetOption(mat_, MAT_NO_OFF_PROC_ENTRIES, PETSC_TRUE));
  VARN_PETSC_CHECK(MatSetUp(mat_));

  VARN_PETSC_CHECK(KSPCreate(PETSC_COMM_WORLD, &ksp_));
  // The Krylov solver's prefix is its preconditioner's too (the preconditioner's and the
  // factorisation's options).
  VARN_PETSC_CHECK(KSPSetOptionsPrefix(ksp_, kspPrefix_.c_str()));
  // Needed before setPreconditioner, whose "BlockJacobi" and "ASM" branches call KSPSetUp and so
  // need the operators.
  VARN_PETSC_CHECK(KSPSetOperators(ksp_, mat_, mat_));
  VARN_PETSC_CHECK(KSPSetTolerances(ksp_, rtol_, atol_, dtol_, maxIterations_));
  // PETSc keeps the address of monitor_, so the monitor must stay in place as long as ksp_ lives.
  // The null last argument leaves its destruction to this class.
  if (monitor_.active())
    VARN_PETSC_CHECK(KSPMonitorSet(ksp_, &ResidualMonitor::monitor, &monitor_, nullptr));
  // Must be requested before the set-up; getDebugInfo reads the values under the same flag.
  if (computeSingularValues_)
    VARN_PETSC_CHECK(KSPSetComputeSingularValues(ksp_, PETSC_TRUE));
  // The incoming contents of x are the first iterate of every solve.
  VARN_PETSC_CHECK(KSPSetInitialGuessNonzero(ksp_, PETSC_TRUE));
  // The options database may change the Krylov type, the tolerances and the rest.
  VARN_PETSC_CHECK(KSPSetFromOptions(ksp_));
  // Comes after the options database, so a preconditioner named in the dictionary replaces one
  // chosen there, while "PETScDefault" keeps it. The restart length below is likewise the
  // dictionary's.
  setPreconditioner(ksp_, preconditionerDict_);
  // Ignored by Krylov types other than GMRES.
  VARN_PETSC_CHECK(KSPGMRESSetRestart(ksp_, gmresRestart_));
}

namespace
{

// PETSc's name of a factorisation's ordering in PETSc's own sense, the rows in elimination
// order; "mdf" and "metis" are registered first.
MatOrderingType eliminationOrdering(const std::string& ordering)
{
  // The names are those of PreconditionerCommonParam, so they serve "DirectLU" as well as "ILU".
  const PreconditionerCommonParam::OrderingOptions& names = PreconditionerILUParam::params.Ordering;
  if (ordering == names.Natural)
    return MATORDERINGNATURAL;
  if (ordering == names.NestedDissection)
    return MATORDERINGND;
  if (ordering == names.ReverseCuthillMcKee)
    return MATORDERINGRCM;
  if (ordering == names.QDM)
    return MATORDERINGQMD;
  if (ordering == names.MDF)
  {
    // PETSc finds an ordering by its name, so it has to be registered before the name is handed
    // over.
    VARN_PETSC_CHECK(MatOrderingRegister("mdf", PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::MatGetOrdering_MDF));
    return "mdf";
  }
  if (ordering == names.METIS)
  {
    VARN_PETSC_CHECK(MatOrderingRegister("metis", MatGetOrdering_METIS));
    return "metis";
  }
  // A name added to OrderingOptions needs a branch above, or it ends here.
  VARN_DEVELOPER_EXCEPTION("Unknown ordering type for ILU preconditioner.");
}

// The name of a factorisation's ordering. positions: the factorisation takes PETSc's row
// set as the pivot position of each row (MUMPS), and is handed the inverse of the
// elimination order ("<name>_positions", registered first); the natural order is its own
// inverse.
std::string factorOrdering(const std::string& ordering, bool positions)
{
  // If rows are eliminated in the order 2, 0, 1, the positions of rows 0, 1, 2 are 1, 2, 0. So
  // "METIS" gives "metis" in the first sense and "metis_positions" in the second.
  const std::string elimination = eliminationOrdering(ordering);
  if (!positions || elimination == MATORDERINGNATURAL)
    return elimination;
  const std::string name = elimination + "_positions";
  VARN_PETSC_CHECK(MatOrderingRegister(name.c_str(), MatGetOrdering_Positions));
  return name;
}

// The local sub-solvers of a block-Jacobi or additive-Schwarz preconditioner.
template<class GetSubKSP>
std::vector<KSP> subSolvers(PC pc, GetSubKSP getSubKSP)
{
  // The array of sub-solvers belongs to the preconditioner. Only the handles are copied, and
  // callers must not destroy them. PETSc creates them during set-up, so KSPSetUp has to come
  // first.
  PetscInt nlocal = 0, first = 0;
  KSP* sub = nullptr;
  VARN_PETSC_CHECK(getSubKSP(pc, &nlocal, &first, &sub));
  return std::vector<KSP>(sub, sub + nlocal);
}

} // namespace

// Configures the outer solver and, by recursion, each local sub-solver from the
// "SubPreconditioner" dictionary. Both levels use the key "Name" with the same default, so one
// descriptor reads both. The recursion ends at the second level, as the sub-preconditioner options
// list neither "BlockJacobi" nor "ASM".
void PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::setPreconditioner(KSP ksp, const PyDict& d)
{
  const std::string name = d.get(PETScSolverParam::params.Preconditioner.Name);
  PC pc = nullptr;
  VARN_PETSC_CHECK(KSPGetPC(ksp, &pc));

  // Read with the common descriptor for every type, so a dictionary without the key gets "Right".
  // It is applied before the return for "PETScDefault", which therefore still honours the side.
  const std::string side = d.get(PreconditionerNoneParam::params.PreconditionerSide);
  if (side == "Left")
    VARN_PETSC_CHECK(KSPSetPCSide(ksp, PC_LEFT));
  else if (side == "Right")
    VARN_PETSC_CHECK(KSPSetPCSide(ksp, PC_RIGHT));
  else
    VARN_DEVELOPER_EXCEPTION("Unknown preconditioner side.");

  if (name == "PETScDefault")
    return;
  if (name == "BlockJacobi")
  {
    VARN_PETSC_CHECK(PCSetType(pc, PCBJACOBI));
    // The local sub-solvers exist only after this set-up.
    VARN_PETSC_CHECK(KSPSetUp(ksp));
    const PyDict subDict = d.get(SubPreconditionerParam::params.SubPreconditioner);
    for (KSP subKSP : subSolvers(pc, PCBJacobiGetSubKSP))
      setPreconditioner(subKSP, subDict);
  }
  else if (name == "ASM")
  {
    VARN_PETSC_CHECK(PCSetType(pc, PCASM));
    // The overlap shapes the subdomains, so it is set between the choice of type and the set-up
    // that builds them.
    VARN_PETSC_CHECK(PCASMSetOverlap(pc, d.get(PreconditionerASMParam::params.Overlap)));
    VARN_PETSC_CHECK(KSPSetUp(ksp));
    const PyDict subDict = d.get(PreconditionerASMParam::params.SubPreconditioner);
    for (KSP subKSP : subSolvers(pc, PCASMGetSubKSP))
      setPreconditioner(subKSP, subDict);
  }
  else if (name == "Jacobi")
    VARN_PETSC_CHECK(PCSetType(pc, PCJACOBI));
  else if (name == "HYPRE")
    VARN_PETSC_CHECK(PCSetType(pc, PCHYPRE));
  else if (name == "ILU")
  {
    const PreconditionerILUParam& ilu = PreconditionerILUParam::params;
    // The type comes first: PETSc ignores factorisation settings made on a type that does not know
    // them.
    VARN_PETSC_CHECK(PCSetType(pc, PCILU));
    VARN_PETSC_CHECK(PCFactorSetLevels(pc, d.get(ilu.FillLevel)));
    // A thousand times the double precision epsilon.
    if (d.get(ilu.NonzeroDiagonal))
      VARN_PETSC_CHECK(PCFactorReorderForNonzeroDiagonal(pc, 2.220446049250313e-13));
    VARN_PETSC_CHECK(PCFactorSetMatOrderingType(pc, factorOrdering(d.get(ilu.Ordering), false).c_str()));
  }
  else if (name == "DirectLU")
  {
    VARN_PETSC_CHECK(PCSetType(pc, PCLU));
    // The factorisation's own choice (PETSc's: nested dissection) unless the dictionary
    // names an ordering; a named one orders PETSc's own factorisation and MUMPS's (which
    // takes it as its given ordering, in the position sense), other external
    // factorisations order for themselves.
    const PreconditionerDirectLUParam& lu = PreconditionerDirectLUParam::params;
    // Tests for the key itself, because get would return the default "Natural" for a missing one
    // and so displace nested dissection.
    if (d.has_key(lu.Ordering.name))
    {
      MatSolverType solver = nullptr;
      VARN_PETSC_CHECK(PCFactorGetMatSolverType(pc, &solver));
      // A null solver type counts as not MUMPS and takes the elimination order.
      const bool positions = solver != nullptr && std::string(solver) == MATSOLVERMUMPS;
      VARN_PETSC_CHECK(PCFactorSetMatOrderingType(pc, factorOrdering(d.get(lu.Ordering), positions).c_str()));
    }
  }
  else if (name == "None")
    VARN_PETSC_CHECK(PCSetType(pc, PCNONE));
  else
    VARN_DEVELOPER_EXCEPTION("Unknown preconditioner type.");
}

// ---------------------------------------------------------------------------
namespace
{

// A work vector shaped as another; destroyed with the scope.
class PETScWorkVector
{
public:
  explicit PETScWorkVector(Vec shape) { VARN_PETSC_CHECK(VecDuplicate(shape, &vec_)); }
  // Two copies would destroy the same vector twice.
  PETScWorkVector(const PETScWorkVector&) = delete;
  PETScWorkVector& operator=(const PETScWorkVector&) = delete;
  ~PETScWorkVector()
  {
    if (vec_ != nullptr)
      VecDestroy(&vec_);
  }
  Vec vec() const { return vec_; }

private:
  Vec vec_ = nullptr;
};

} // namespace

// Forms b - Ax, or b minus the transposed product, from the matrix itself without the
// preconditioner. It costs one product and one work vector: with a product of 3 and b of 5 in a
// single row, the norm is 2.
PetscReal PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::trueResidualNorm(bool transpose, Vec b, Vec x) const
{
  PETScWorkVector r(b);
  if (transpose)
    VARN_PETSC_CHECK(MatMultTranspose(mat_, x, r.vec()));
  else
    VARN_PETSC_CHECK(MatMult(mat_, x, r.vec()));
  // r = b - r
  VARN_PETSC_CHECK(VecAYPX(r.vec(), -1.0, b));
  PetscReal norm = 0;
  VARN_PETSC_CHECK(VecNorm(r.vec(), NORM_2, &norm));
  return norm;
}

// backsolve calls this after every solve, while the PETSc vectors still exist. The three parts
// depend on separate flags.
void PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::getDebugInfo(bool transpose, Vec b, Vec x) const
{
  if (verbose_)
  {
    KSPConvergedReason reason = (KSPConvergedReason)-1;
    PetscInt iterations = -1;
    PetscReal residual = -1.0;
    KSPType type = nullptr;
    VARN_PETSC_CHECK(KSPGetConvergedReason(ksp_, &reason));
    VARN_PETSC_CHECK(KSPGetIterationNumber(ksp_, &iterations));
    VARN_PETSC_CHECK(KSPGetType(ksp_, &type));
    // A direct solve computes no residual (PETSc reports zero): the true one costs one
    // product.
    if (type != nullptr && std::string(type) == KSPPREONLY)
      residual = trueResidualNorm(transpose, b, x);
    else
      VARN_PETSC_CHECK(KSPGetResidualNorm(ksp_, &residual));
    std::cout << "PETSc " << iterations << ", " << std::scientific << std::setprecision(5) << residual << std::endl;
    std::cout << "PETSc result: " << convergedReasonText(reason) << std::endl;
  }
  if (printMatrixInfo_)
  {
    MatInfo info;
    VARN_PETSC_CHECK(MatGetInfo(mat_, MAT_LOCAL, &info));
    std::cout << "PETSc matrix info:" << std::endl;
    std::cout << "  Nonzeros allocated: " << info.nz_allocated << std::endl;
    std::cout << "  Nonzeros used: " << info.nz_used << std::endl;
    std::cout << "  Nonzeros unneeded: " << info.nz_unneeded << std::endl;
    // The count is a floating-point number of bytes, so 2500000 prints as 2.5 MB in value, not as
    // 2.
    std::cout << "  Memory used: " << info.memory / 1000000 << " MB" << std::endl;
  }
  if (computeSingularValues_)
  {
    PetscReal sigmaMax = 0, sigmaMin = 0;
    // Valid only because init_petsc asked for these values before the solve. They are estimates
    // from the Krylov iteration for the preconditioned operator.
    VARN_PETSC_CHECK(KSPComputeExtremeSingularValues(ksp_, &sigmaMax, &sigmaMin));
    std::cout << "PETSc sigmaMax: " << sigmaMax << std::endl;
    std::cout << "PETSc sigmaMin: " << sigmaMin << std::endl;
    // An estimate of the condition number: 50 and 0.5 give 100.
    std::cout << "PETSc sigmaMax/sigmaMin: " << sigmaMax / sigmaMin << std::endl;
  }
}

void PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::view(PetscViewer viewer) const
{
  VARN_PETSC_CHECK(MatView(mat_, viewer != nullptr ? viewer : PETSC_VIEWER_STDOUT_WORLD));
}

// The caller owns the two index sets and destroys them. For a matrix type that neither branch
// names, both arguments are left untouched.
void PETScSolver<DLA::MatrixD<SparseMatrix_CRS<double>>>::getOrderingIndex(MatOrderingType type, IS* rowperm,
                                                                           IS* colperm) const
{
  MatType mattype = nullptr;
  PC pc = nullptr;
  VARN_PETSC_CHECK(MatGetType(mat_, &mattype));
  VARN_PETSC_CHECK(KSPGetPC(ksp_, &pc));
  const std::string matrixType = mattype;
  if (matrixType == MATSEQAIJ || matrixType == MATMPIAIJ || matrixType == MATSEQBAIJ)
  {
    Mat pmat = nullptr;
    // Asks for the matrix the preconditioner is built from, which is mat_ because KSPSetOperators
    // is given it in both roles.
    VARN_PETSC_CHECK(PCGetOperators(pc, nullptr, &pmat));
    VARN_PETSC_CHECK(MatGetOrdering(pmat, type, rowperm, colperm));
  }
  else if (matrixType == MATMPIBAIJ)
  {
    PetscInt count = 1;
    Mat* local = nullptr;
    // Works only with an additive-Schwarz preconditioner that has been set up, and orders just the
    // first local subdomain.
    VARN_PETSC_CHECK(PCASMGetLocalSubmatrices(pc, &count, &local));
    VARN_PETSC_CHECK(MatGetOrdering(local[0], type, rowperm, colperm));
  }
}

} // namespace SLA
} // namespace VARN
