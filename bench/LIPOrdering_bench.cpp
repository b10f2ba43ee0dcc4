// The potential-flow system of the wing-and-wake case (LIPBenchCase.h) under the linear
// solvers the PETSc solver's parameters offer, side by side: the incomplete factorisation
// with GMRES, PETSc's own LU under each ordering (natural, nested dissection, reverse
// Cuthill-McKee, quotient minimum degree, minimum discarded fill, METIS's nested dissection)
// and the external direct solvers this PETSc was built with (MUMPS under its own orderings
// and under METIS's, SuperLU, UMFPACK, KLU), the direct ones with
// no Krylov iterations. The grid, fields and equation set are built as the solver builds
// them. One child process per maximum edge length; per solver, one line:
//   factor s      the preconditioner set-up: ordering, symbolic and numeric factorisation
//   solve s       one flight-condition solve (alpha 2, from zero) and one transposed solve
//   nnz(F)        the factor's non-zeros (MatGetInfo of the factored matrix; MUMPS's
//                 INFOG(29)), fill = nnz(F) / nnz(A); MUMPS's ordering used (INFOG(7):
//                 0 AMD, 2 AMF, 3 SCOTCH, 4 PORD, 5 METIS, 6 QAMD)
//   factor MiB    PETSc's factor: 12 B per entry; MUMPS: the memory its factorisation
//                 used (INFOG(22)); 0 where the solver tells neither
//   +peak MiB     what this solver added to the child's peak resident size (the peak is
//                 monotone: a solver below an earlier larger one adds nothing)
//   error         the largest difference of the solution from the first direct solver's,
//                 relative to its largest entry; the transposed solve's residual
//
//   LIPOrdering_bench [length ...]     default lengths 0.1 0.08
#include <petscksp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LIPBenchCase.h"
#include "LIPSystemCase.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/PETScSolverParam.h"
#include "Meshing/TetGen/KVTetGen.h"
#include "Python/PyDict_impl.h"
#include "UserInterfaces/LIPMesh.h"

using namespace VARN;
using namespace VARN::Kelvane;
using namespace lipbench;

namespace
{

struct SolverCase
{
  const char* name;
  const char* preconditioner;
  const char* options;
  int maxDOFs; // larger systems skip the case (0: none do)
};

// Direct solvers: one application of the factor per solve, through the solver's own keys.
// Each case has a prefix of its own ("@" in the options), so that no case's options reach
// another's solver.
#define DIRECT_OPTIONS "-@ksp_type preonly -@ksp_initial_guess_nonzero false -@pc_type lu "
const SolverCase cases[] = {
  {"MUMPS (automatic choice)", R"({"Name": "DirectLU"})", DIRECT_OPTIONS "-@pc_factor_mat_solver_type mumps", 0},
  {"MUMPS (AMF)", R"({"Name": "DirectLU"})", DIRECT_OPTIONS "-@pc_factor_mat_solver_type mumps -@mat_mumps_icntl_7 2", 0},
  {"MUMPS (AMD)", R"({"Name": "DirectLU"})", DIRECT_OPTIONS "-@pc_factor_mat_solver_type mumps -@mat_mumps_icntl_7 0", 0},
  {"MUMPS (QAMD)", R"({"Name": "DirectLU"})", DIRECT_OPTIONS "-@pc_factor_mat_solver_type mumps -@mat_mumps_icntl_7 6", 0},
  {"MUMPS (PORD)", R"({"Name": "DirectLU"})", DIRECT_OPTIONS "-@pc_factor_mat_solver_type mumps -@mat_mumps_icntl_7 4", 0},
  {"MUMPS (METIS asked)", R"({"Name": "DirectLU"})", DIRECT_OPTIONS "-@pc_factor_mat_solver_type mumps -@mat_mumps_icntl_7 5", 0},
  {"MUMPS (our METIS)", R"({"Name": "DirectLU", "Ordering": "METIS"})", DIRECT_OPTIONS "-@pc_factor_mat_solver_type mumps", 0},
  {"PETSc LU NestedDissection", R"({"Name": "DirectLU", "Ordering": "NestedDissection"})", DIRECT_OPTIONS, 0},
  {"PETSc LU METIS", R"({"Name": "DirectLU", "Ordering": "METIS"})", DIRECT_OPTIONS, 0},
  {"PETSc LU QDM", R"({"Name": "DirectLU", "Ordering": "QDM"})", DIRECT_OPTIONS, 0},
  {"PETSc LU ReverseCuthillMcKee", R"({"Name": "DirectLU", "Ordering": "ReverseCuthillMcKee"})", DIRECT_OPTIONS, 0},
  {"SuperLU", R"({"Name": "DirectLU"})", DIRECT_OPTIONS "-@pc_factor_mat_solver_type superlu", 0},
  {"UMFPACK", R"({"Name": "DirectLU"})", DIRECT_OPTIONS "-@pc_factor_mat_solver_type umfpack", 0},
  {"KLU", R"({"Name": "DirectLU"})", DIRECT_OPTIONS "-@pc_factor_mat_solver_type klu", 0},
  {"ILU(4) QDM, GMRES", R"({"Name": "ILU", "Ordering": "QDM", "FillLevel": 4})", "", 0},
  {"PETSc LU MDF", R"({"Name": "DirectLU", "Ordering": "MDF"})", DIRECT_OPTIONS, 10000},
  {"PETSc LU Natural", R"({"Name": "DirectLU", "Ordering": "Natural"})", DIRECT_OPTIONS, 10000},
};
#undef DIRECT_OPTIONS
const int nCases = sizeof(cases) / sizeof(cases[0]);
// factor s, solve s, nnz(F), factor MiB, peak MiB, error, transposed residual, ok, the
// ordering MUMPS used (INFOG(7))
const int perCase = 9;


std::vector<double> values(const LIPSystemVector& v)
{
  std::vector<double> x;
  for (int b = 0; b < v.m(); b++)
    for (int k = 0; k < v[b].m(); k++)
      x.push_back(v[b][k]);
  return x;
}

// One solver on the equation set: f gets its perCase figures.
void runCase(const SolverCase& c, const std::string& prefix, LIPEquationSet& eq, const LIPSystemVector& rsd, std::vector<double>& reference,
             double* f)
{
  PyDict d;
  d.fromJSON(std::string(R"({"RelativeTolerance": 1e-11, "AbsoluteTolerance": 1e-11, "MaxIterations": 900,
    "GMRES_Restart": 300, "PETScKSPPrefix": ")") + prefix + R"(", "PETScOptions": ")" + withPrefix(c.options, prefix) +
             R"(", "Preconditioner": )" + c.preconditioner + "}");
  SLA::PETScSolverParam::checkInputs(d);
  const double peak0 = peakMiB();
  LIPLinearSolver solver(d, eq);
  const EventFigures s0 = event("PCSetUp");
  solver.factorize();
  f[0] = (event("PCSetUp") - s0).time;
  const FactorReport report = factorReport(solver);
  f[2] = report.entries;
  f[3] = report.mib;
  f[8] = report.mumpsOrdering;

  LIPSystemVector dq(eq.stateVectorSize()), psi(eq.stateVectorSize());
  dq = 0.0;
  psi = 0.0;
  const auto t0 = std::chrono::steady_clock::now();
  bool ok = solver.solve(rsd, dq).success;
  ok = solver.solveTranspose(rsd, psi).success && ok;
  f[1] = seconds(t0) / 2;
  f[4] = peakMiB() - peak0;

  const std::vector<double> x = values(dq);
  if (reference.empty())
    reference = x;
  double diff = 0, scale = 0;
  for (std::size_t k = 0; k < x.size(); k++)
  {
    diff = std::max(diff, std::fabs(x[k] - reference[k]));
    scale = std::max(scale, std::fabs(reference[k]));
  }
  f[5] = diff / scale;

  // The transposed solve's residual A^T psi - rsd, relative to rsd.
  Vec p = nullptr, r = nullptr;
  const std::vector<double> pv = values(psi), rv = values(rsd);
  double rel = NAN;
  if (VecCreateSeqWithArray(PETSC_COMM_SELF, 1, (int)pv.size(), pv.data(), &p) == 0 &&
      VecDuplicate(p, &r) == 0 && MatMultTranspose(solver.mat(), p, r) == 0)
  {
    PetscScalar* a = nullptr;
    VecGetArray(r, &a);
    double num = 0, den = 0;
    for (std::size_t k = 0; k < rv.size(); k++)
    {
      num = std::max(num, std::fabs(a[k] - rv[k]));
      den = std::max(den, std::fabs(rv[k]));
    }
    VecRestoreArray(r, &a);
    rel = num / den;
  }
  VecDestroy(&r);
  VecDestroy(&p);
  f[6] = rel;
  f[7] = ok ? 1 : 0;
}

void runSize(double length, std::vector<double>& f)
{
  if (PetscInitializeNoArguments() != 0 || PetscLogDefaultBegin() != 0)
    std::exit(1);
  {
    const KVContext ctx(CreateContext{}, 0);
    const std::vector<KVBody<3>> bodies = wingInBox(ctx);
    const KVModel<3> model(bodies);
    const PyDict caseD = caseDict(length);
    const Quiet quiet;
    const KVTessModel tess(model, caseD);
    const KVTetGen grid(tess, 1.5, 0);
    std::ostringstream none;
    const LIPGroups groups = numberLIPGroups(readLIPBodyNames(bodies), none);

    LIPSystem system(grid, groups.BCBoundaryGroups, groups.wakeGroups, caseD);
    LIPEquationSet& eq = system.eq;
    const LIPSystemVector& rsd = system.rsd;

    f[0] = grid.nDOF();
    std::vector<double> reference;
    for (int k = 0; k < nCases; k++)
      if (cases[k].maxDOFs == 0 || grid.nDOF() <= cases[k].maxDOFs)
        runCase(cases[k], "b" + std::to_string(k) + "_", eq, rsd, reference, &f[1 + perCase * k]);
    // The matrix's non-zeros, from the pattern of the last solver's PETSc matrix.
    LIPLinearSolver solver(PyDict(), eq);
    MatInfo info;
    MatGetInfo(solver.mat(), MAT_LOCAL, &info);
    f[1 + perCase * nCases] = info.nz_used;
  }
  PetscFinalize();
}

} // namespace

int main(int argc, char** argv)
{
  std::vector<double> lengths;
  for (int i = 1; i < argc; i++)
    lengths.push_back(std::atof(argv[i]));
  if (lengths.empty())
    lengths = {0.1, 0.08};

  for (double length : lengths)
  {
    std::vector<double> f(2 + perCase * nCases, 0.0);
    if (!inChild(f, [&](std::vector<double>& figures) { runSize(length, figures); }))
    {
      std::fprintf(stderr, "length %g: the run failed\n", length);
      return 1;
    }
    const double nnzA = f[1 + perCase * nCases];
    std::printf("length %g: DOFs %.0f, nnz(A) %.0f\n", length, f[0], nnzA);
    std::printf("%-30s %9s %9s %11s %7s %10s %9s %9s %9s\n", "solver", "factor s", "solve s", "nnz(F)", "fill",
                "factor MiB", "+peak MiB", "error", "rsd(A^T)");
    for (int k = 0; k < nCases; k++)
    {
      const double* c = &f[1 + perCase * k];
      if (cases[k].maxDOFs > 0 && f[0] > cases[k].maxDOFs)
      {
        std::printf("%-30s skipped above %d DOFs\n", cases[k].name, cases[k].maxDOFs);
        continue;
      }
      std::printf("%-30s %9.4f %9.4f %11.0f %7.2f %10.1f %9.1f %9.2e %9.2e%s", cases[k].name, c[0], c[1], c[2],
                  c[2] / nnzA, c[3], c[4], c[5], c[6], c[7] > 0 ? "" : "  (not converged)");
      if (c[8] >= 0)
        std::printf("  MUMPS ordering %.0f", c[8]);
      std::printf("\n");
    }
  }
  return 0;
}
