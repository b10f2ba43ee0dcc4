// The potential-flow solver's phases on the wing-and-wake case of its tests
// (LIPBenchCase.h) or on a model file with its case file as the sample wing's host reads
// them (examples/wing), one child process per maximum edge length (fraction of the model
// size), so that each size has its own peak memory. Per size, one line per figure:
//   tessellation     the tessellated model, its vertices
//   volume mesh      the TetGen wake grid, its nodes (the potential DOFs) and tetrahedra:
//     TetGen         TetGen's own two runs (tetGenSeconds)
//     wake grid      the rest: TetGen's input, the tet centres, groups, frames, checks
//   fields           grid and field set-up: the solver's construction less the three below
//   pattern          the Jacobian's non-zero pattern ("SLAPattern" log event)
//   assembly         the Jacobian's values ("SLAJacobian")
//   analysis         ordering and symbolic factorisation ("MatGetOrdering" and
//                    "MatLUFactorSym"; MUMPS orders inside the latter)
//     ordering       the solver's own ordering, METIS_NodeND on the matrix's graph
//                    ("MatGetOrdering")
//   factorisation    the whole preconditioner set-up ("PCSetUp"): the analysis and the
//                    numeric factorisation
//   first solve      the first flight condition (alpha 2, or the case file's): residual,
//                    linear solve, force, moment and Trefftz integrals
//     own work       the first solve less its linear solve ("KSPSolve")
//   further          each further flight condition (three of them), and one back-solve
//                    ("MatSolve" per call) beside it
//   linear solve     the linear solve of a further flight condition ("KSPSolve")
//   six adjoints     the six transposed solves of the stability derivatives
//                    ("LIPAdjoints")
//   derivatives      the whole stability-derivative call after the first solve
//     own work       the derivatives less the six adjoints
//   output           a further flight condition less its linear solve: right-hand side,
//                    integrals, the coefficients
//   ours             our own phases: everything but TetGen, the factorisation and the
//                    back-solves (tessellation, wake grid, fields, pattern, assembly and
//                    the own work of the first solve and of the derivatives; the first
//                    solve's own work holds its output: right-hand side, integrals, the
//                    coefficients)
//   whole            tessellation to the stability derivatives of the first solve
//   matrix           DOFs, the force faces (the faces of the wall groups, over which the
//                    surface integrals, their gradients and the wall condition run), the
//                    matrix's and the factor's non-zeros and fill (LIPSolver::systemFigures)
//   memory           peak resident size, the size before the case, what the mesh added,
//                    the factor's memory
// then the targets as ratios: whole / factorisation, ours / whole, further / back-solve,
// six adjoints / back-solve, (peak - before the case - mesh) / factor. After the solver is
// gone, the same system is factorised by MUMPS under its PORD ordering and under METIS's
// nested dissection (the solver's default, "Ordering" "METIS"): per ordering the factor's
// entries, the flops of the elimination (RINFOG(3)), the analysis and the factorisation.
// Last, the tables over all sizes: the orderings side by side, our own phases with each
// one's share of the whole, and the growth exponent e (t ~ DOFs^e) of every phase (and of
// the force faces) between consecutive sizes and fitted over all of them (least squares
// of log t against log DOFs).
//
// Each phase is given in wall seconds, in the process's CPU seconds and, where the
// machine's performance counters can be read, in user-space instructions and cycles
// (PhaseCounters.h), which another process's load changes little; the shares and the
// exponents are given in each measure. Without the counters the bench says so and gives
// the two times; read the targets in the CPU time then (the process's, which with one
// BLAS thread, OPENBLAS_NUM_THREADS=1, is the thread's): the machine's load stretches the
// wall time of a phase far more than its CPU time.
//
// The solver's PETSc options can be added through the environment (PETSC_OPTIONS, with
// the solver's prefix "lip_"), MUMPS's out-of-core factorisation for one:
//   PETSC_OPTIONS="-lip_mat_mumps_icntl_22 1" LIPSolver_bench 0.025
//
//   LIPSolver_bench [length ...]     default lengths 0.085 0.0625 0.05 0.035 0.025 (about
//                                    12.6k, 24k, 48k, 153k and 351k DOFs; the largest
//                                    needs about 5.5 GB and a few minutes)
//   LIPSolver_bench --model <model.kvm> <case file> [length ...]
//                                    default length: the case's own
//   LIPSolver_bench --model <model.kvm> <case file> --sweep
//                                    the case's own length times 2, 4/3, 1 and 0.75:
//                                    the wing's tessellation refined, the box's and the
//                                    wake's faces keep their own (the sample wing,
//                                    examples/wing/wing.case: about 194k to 453k DOFs,
//                                    up to about 3.6 GB)
//   LIPSolver_bench [--model <model.kvm> <case file>] --repeat k [--sweep | length ...]
//                                    k runs of each size, each phase's least count kept
//                                    (in each measure independently; the other figures
//                                    are the first run's): a shared machine's load
//                                    lengthens a phase, never shortens it
#include <petscsys.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LIPBenchCase.h"
#include "PhaseCounters.h"
#include "LIPSystemCase.h"
#include "LinearAlgebra/SparseLinAlg/PETSc/AllocatorDefaults.h"
#include "Meshing/KVTess/KVTessModelParams.h"
#include "Meshing/TetGen/KVTetGen.h"
#include "Meshing/TetGen/makeTetGenModel.h"
#include "UserInterfaces/LIPMesh.h"
#include "UserInterfaces/LIPSolver.h"
#include "WingSolverCase.h"

using namespace VARN;
using namespace VARN::Kelvane;
using namespace lipbench;

namespace
{

// The figures a child sends back, by index; the phases (seconds) from Tessellation to
// Whole in the order they are printed.
enum Figure
{
  Tessellation,
  VolumeMesh,
  TetGen,
  WakeGrid,
  Fields,
  Pattern,
  Assembly,
  Analysis,
  Ordering,
  Factorisation,
  FirstSolve,
  FirstOwn,
  Further,
  BackSolve,
  LinearSolve,
  Adjoints,
  Derivatives,
  DerivativesOwn,
  Output,
  Ours,
  Whole,
  DOFs,
  Tets,
  NonZeros,
  FactorNonZeros,
  PeakMiB,
  MeshMiB,
  CLtot,
  FactorMiB,
  BaseMiB,
  WingFaces,
  // The orderings compared: entries, flops, analysis and factorisation, PORD then METIS.
  OrderingFigures,
  // The phases again in CPU seconds, instructions and cycles (PhaseCounters.h), and
  // whether the last two were counted.
  CPUFigures = OrderingFigures + 8,
  InstructionFigures = CPUFigures + Whole + 1,
  CycleFigures = InstructionFigures + Whole + 1,
  HardwareCounted = CycleFigures + Whole + 1,
  NFigures
};
const int NPhases = Whole + 1;

// A phase's counts into the figures.
void put(std::vector<double>& f, int p, const Counts& c)
{
  f[p] = c.wall;
  f[CPUFigures + p] = c.cpu;
  f[InstructionFigures + p] = c.instructions;
  f[CycleFigures + p] = c.cycles;
}
Counts take(const std::vector<double>& f, int p)
{
  Counts c;
  c.wall = f[p];
  c.cpu = f[CPUFigures + p];
  c.instructions = f[InstructionFigures + p];
  c.cycles = f[CycleFigures + p];
  return c;
}

// The measures the tables are given in: the block of the figures and its unit.
struct Measure
{
  const char* name;
  int offset;
  const char* unit;
  double scale;
};
const Measure measures[] = {{"wall time", 0, "s", 1},
                            {"CPU time", CPUFigures, "s", 1},
                            {"instructions", InstructionFigures, "G", 1e-9},
                            {"cycles", CycleFigures, "G", 1e-9}};

const char* const phaseNames[] = {"tessellation", "volume mesh", "  TetGen", "  wake grid", "fields",
                                  "pattern", "assembly", "analysis", "  ordering", "factorisation",
                                  "first solve", "  own work", "further", "back-solve", "linear solve", "six adjoints",
                                  "derivatives", "  own work", "output", "ours", "whole"};
const char* const shortNames[] = {"tessellation", "volume mesh", "TetGen", "wake grid", "fields",
                                  "pattern", "assembly", "analysis", "ordering", "factorisation",
                                  "first solve", "first own", "further", "back-solve", "linear solve", "six adjoints",
                                  "derivatives", "deriv. own", "output", "ours", "whole"};

// Our own phases: what "ours" adds up.
const Figure ourPhases[] = {Tessellation, WakeGrid, Fields, Pattern, Assembly, FirstOwn, DerivativesOwn};

// The sweep of a model case: its own maximum edge length times these (the sample wing:
// about 194k, 253k, 335k and 453k DOFs).
const double sweepFactors[] = {2, 4.0 / 3, 1, 0.75};

struct OrderingCase
{
  const char* name;
  const char* ordering; // the dictionary's "Ordering", none: MUMPS's own choice
  const char* options;  // "@" stands for the case's prefix
};
const OrderingCase orderings[] = {
  {"PORD", nullptr, "-@mat_mumps_icntl_7 4"},
  {"METIS", "METIS", ""},
};

double get(const PyDict& d, const char* key)
{
  return d.get(ParameterNumeric<double>(key, NoDefault, NoLimit, NoLimit, ""));
}

PyDict flight(const char* json)
{
  PyDict d;
  d.fromJSON(json);
  return d;
}

// A model file and its case file; none: the wing-and-wake case.
struct ModelCase
{
  std::string model, caseFile;
};

// The case dictionary of a model case at a maximum edge length, and its flight condition.
PyDict modelCaseDict(const std::vector<KVBody<3>>& bodies, const ModelCase& c, double length, PyDict& first)
{
  wing::Inputs inputs;
  wing::readCaseFile(c.caseFile, inputs);
  PyDict d = wing::prepareSolverCase(bodies, inputs);
  first = wing::flightCondition(inputs);
  if (length > 0)
  {
    PyDict surface = d.get(ParameterDict("SurfaceMesher", NoDefault, nullptr, ""));
    std::vector<double> params = surface.get(KVTessModelParams::params.Tess_Params);
    params[0] = length;
    surface["Tess_Params"] = params;
    d["SurfaceMesher"] = surface;
  }
  return d;
}

// The maximum edge length of a model case's own surface mesher (its Tess_Params' first).
double caseLength(const ModelCase& c)
{
  wing::Inputs inputs;
  wing::readCaseFile(c.caseFile, inputs);
  PyDict surface;
  surface.fromJSON(wing::inputValue(inputs, "Surface_Mesher", ""));
  return surface.get(KVTessModelParams::params.Tess_Params)[0];
}

// The solver's system factorised by MUMPS under each ordering compared, one after the
// other, each with the solver's own options under a prefix of its own; f gets entries,
// flops, analysis and factorisation per ordering.
void compareOrderings(const XField3D_Wake& grid, const LIPGroups& groups, const PyDict& caseDict, double* f)
{
#ifdef PETSC_HAVE_MUMPS
  LIPSystem system(grid, groups.BCBoundaryGroups, groups.wakeGroups, caseDict);
  for (int k = 0; k < 2; k++)
  {
    const OrderingCase& c = orderings[k];
    const std::string prefix = std::string("cmp") + c.name + "_";
    const std::string options = withPrefix("-@ksp_type preonly -@ksp_initial_guess_nonzero false -@pc_type lu "
                                           "-@pc_factor_mat_solver_type mumps ", prefix) +
                                withPrefix(c.options, prefix);
    PyDict d;
    d.fromJSON(R"({"PETScKSPPrefix": ")" + prefix + R"(", "PETScOptions": ")" + options +
               R"(", "Preconditioner": {"Name": "DirectLU")" +
               (c.ordering != nullptr ? std::string(R"(, "Ordering": ")") + c.ordering + "\"" : std::string()) +
               "}}");
    SLA::PETScSolverParam::checkInputs(d);
    LIPLinearSolver solver(d, system.eq);
    const EventFigures s0 = event("PCSetUp"), o0 = event("MatGetOrdering"), y0 = event("MatLUFactorSym");
    solver.factorize();
    const FactorReport report = factorReport(solver);
    f[4 * k + 0] = report.entries;
    f[4 * k + 1] = report.flops;
    f[4 * k + 2] = (event("MatGetOrdering") - o0).time + (event("MatLUFactorSym") - y0).time;
    f[4 * k + 3] = (event("PCSetUp") - s0).time;
  }
#else
  (void)grid;
  (void)groups;
  (void)caseDict;
  (void)f;
#endif
}

// One size, in the child process.
void runSize(const ModelCase& c, double length, std::vector<double>& f)
{
  if (PetscInitializeNoArguments() != 0 || PetscLogDefaultBegin() != 0)
    std::exit(1);
  const PhaseCounters& counters = PhaseCounters::process();
  f[HardwareCounted] = counters.hardware() ? 1 : 0;
  countPETScEvents({"KSPSolve", "MatSolve", "LIPAdjoints", "SLAPattern", "SLAJacobian", "PCSetUp", "MatGetOrdering",
                    "MatLUFactorSym"});
  countTetGenRuns();
  {
    const KVContext ctx(CreateContext{}, 0);
    const std::unique_ptr<KVModel<3>> file =
      c.model.empty() ? nullptr : std::make_unique<KVModel<3>>(ctx, c.model, 0);
    const std::vector<KVBody<3>> bodies = file ? file->getBodies() : wingInBox(ctx);
    const KVModel<3> model(bodies);
    PyDict first = flight(R"({"alpha": 2})");
    const PyDict d = file ? modelCaseDict(bodies, c, length, first) : caseDict(length);
    // The allocator's defaults before the mesh, as the solver sets them before it meshes
    // a model itself: the mesher's freed pools go back to the system.
    SLA::restoreAllocatorDefaults();
    const double rss0 = residentMiB();
    f[BaseMiB] = rss0;

    std::unique_ptr<KVTessModel> tess;
    std::unique_ptr<KVTetGen> grid;
    std::unique_ptr<LIPSolver> solver;
    std::shared_ptr<XField3D_Wake> shared;
    PyDict result;
    Counts ctor, further;
    std::ostringstream none;
    const LIPGroups groups = numberLIPGroups(readLIPBodyNames(bodies), none);
    {
      const Quiet quiet;
      Counts t0 = counters.now();
      tess = std::make_unique<KVTessModel>(model, d);
      put(f, Tessellation, counters.now() - t0);
      const Counts tetGen0 = tetGenCounts();
      t0 = counters.now();
      grid = std::make_unique<KVTetGen>(*tess, 1.5, 0);
      const Counts volume = counters.now() - t0, tetGen = tetGenCounts() - tetGen0;
      put(f, VolumeMesh, volume);
      put(f, TetGen, tetGen);
      put(f, WakeGrid, volume - tetGen);
      f[MeshMiB] = residentMiB() - rss0;
      f[DOFs] = grid->nDOF();
      f[Tets] = grid->getCellGroupBase(0).nElem();

      shared = std::move(grid);
      t0 = counters.now();
      solver = std::make_unique<LIPSolver>(shared, groups.BCBoundaryGroups, groups.wakeGroups, groups.TrefftzGroups, d);
      ctor = counters.now() - t0;

      Counts k0 = eventCounts("KSPSolve");
      t0 = counters.now();
      result = solver->solve(first);
      const Counts firstSolve = counters.now() - t0;
      put(f, FirstSolve, firstSolve);
      put(f, FirstOwn, firstSolve - (eventCounts("KSPSolve") - k0));

      t0 = counters.now();
      solver->stabilityDerivatives(result);
      const Counts derivatives = counters.now() - t0, adjoints = eventCounts("LIPAdjoints");
      put(f, Derivatives, derivatives);
      put(f, Adjoints, adjoints);
      put(f, DerivativesOwn, derivatives - adjoints);

      const char* const conditions[] = {R"({"alpha": 4})", R"({"alpha": 3, "beta": 2})",
                                        R"({"alpha": 1, "pitchRate": 0.1, "rollRate": 0.05})"};
      k0 = eventCounts("KSPSolve");
      const Counts s1 = eventCounts("MatSolve");
      const EventFigures s1Calls = event("MatSolve");
      t0 = counters.now();
      for (const char* condition : conditions)
        solver->solve(flight(condition));
      further = (counters.now() - t0) / 3;
      const Counts linear = (eventCounts("KSPSolve") - k0) / 3;
      put(f, Further, further);
      put(f, LinearSolve, linear);
      put(f, Output, further - linear);
      const int calls = (event("MatSolve") - s1Calls).count;
      put(f, BackSolve, calls > 0 ? (eventCounts("MatSolve") - s1) / calls : Counts());
    }

    const Counts pattern = eventCounts("SLAPattern"), jacobian = eventCounts("SLAJacobian"),
                 setUp = eventCounts("PCSetUp");
    put(f, Pattern, pattern);
    put(f, Assembly, jacobian);
    put(f, Factorisation, setUp);
    put(f, Analysis, eventCounts("MatGetOrdering") + eventCounts("MatLUFactorSym"));
    put(f, Ordering, eventCounts("MatGetOrdering"));
    put(f, Fields, ctor - pattern - jacobian - setUp);
    put(f, Whole, take(f, Tessellation) + take(f, VolumeMesh) + ctor + take(f, FirstSolve) + take(f, Derivatives));
    Counts ours;
    for (Figure p : ourPhases)
      ours += take(f, p);
    put(f, Ours, ours);
    const LIPSystemFigures system = solver->systemFigures();
    f[NonZeros] = system.nonZeros;
    f[FactorNonZeros] = system.factorNonZeros;
    f[FactorMiB] = system.factorBytes / 1048576.0;
    f[CLtot] = get(result, "CLtot");
    for (int group : solver->forceGroups())
      f[WingFaces] += solver->grid().getBoundaryTraceGroupBase(group).nElem();
    solver.reset();
    f[PeakMiB] = peakMiB();

    const Quiet quiet;
    compareOrderings(*shared, groups, d, &f[OrderingFigures]);
  }
  setTetGenRunObserver(nullptr);
  PetscFinalize();
}

void printSize(double length, const std::vector<double>& f)
{
  const bool hardware = f[HardwareCounted] > 0;
  std::printf("length %g: DOFs %.0f, tetrahedra %.0f, force faces %.0f, non-zeros %.0f, factor non-zeros %.0f (fill "
              "%.2f), %s\n",
              length, f[DOFs], f[Tets], f[WingFaces], f[NonZeros], f[FactorNonZeros],
              f[NonZeros] > 0 ? f[FactorNonZeros] / f[NonZeros] : 0, f[FactorMiB] > 0 ? "" : "no factor figures");
  for (int p = Tessellation; p <= Whole; p++)
  {
    std::printf("length %g: %-13s %9.4f s, CPU %9.4f s", length, phaseNames[p], f[p], f[CPUFigures + p]);
    if (hardware)
      std::printf(", %9.4f G instructions, %9.4f G cycles", 1e-9 * f[InstructionFigures + p],
                  1e-9 * f[CycleFigures + p]);
    std::printf("\n");
  }
  std::printf("length %g: memory peak %.1f MiB, before the case %.1f MiB, mesh %.1f MiB, factor %.1f MiB\n", length,
              f[PeakMiB], f[BaseMiB], f[MeshMiB], f[FactorMiB]);
  std::printf("length %g: CLtot %.12f\n", length, f[CLtot]);
  const double back = f[BackSolve];
  std::printf("length %g: whole / factorisation %.2f, ours / whole %.3f, further / "
              "back-solve %.2f, six adjoints / back-solve %.2f, (peak - before - mesh) / factor %.2f\n",
              length, f[Whole] / f[Factorisation], f[Ours] / f[Whole],
              back > 0 ? f[Further] / back : 0,
              back > 0 ? f[Adjoints] / back : 0,
              f[FactorMiB] > 0 ? (f[PeakMiB] - f[BaseMiB] - f[MeshMiB]) / f[FactorMiB] : 0);
  const double* o = &f[OrderingFigures];
  if (o[0] > 0)
    for (int k = 0; k < 2; k++)
      std::printf("length %g: MUMPS under %-5s factor entries %.0f, flops %.4g, analysis %.4f s, factorisation "
                  "%.4f s\n",
                  length, orderings[k].name, o[4 * k], o[4 * k + 1], o[4 * k + 2], o[4 * k + 3]);
  else
    std::printf("length %g: no MUMPS: the orderings are not compared\n", length);
}

// The least-squares slope of log t against log n (figure by, DOFs or force faces) over
// the sizes where both are positive.
double fittedExponent(const std::vector<std::vector<double>>& all, int p, int by = DOFs)
{
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int n = 0;
  for (const std::vector<double>& f : all)
    if (f[p] > 0 && f[by] > 0)
    {
      const double x = std::log(f[by]), y = std::log(f[p]);
      sx += x;
      sy += y;
      sxx += x * x;
      sxy += x * y;
      n++;
    }
  const double det = n * sxx - sx * sx;
  return n >= 2 && det > 0 ? (n * sxy - sx * sy) / det : NAN;
}

// Our own phases and their share of the whole, in one measure.
void printShares(const std::vector<double>& lengths, const std::vector<std::vector<double>>& all, const Measure& m)
{
  std::printf("\nour own phases (%s, %s) and their share of the whole\n", m.name, m.unit);
  std::printf("%8s %9s", "length", "DOFs");
  for (Figure p : ourPhases)
    std::printf(" %12s", shortNames[p]);
  std::printf(" %9s %9s %7s\n", "ours", "whole", "share");
  for (std::size_t k = 0; k < all.size(); k++)
  {
    const std::vector<double>& f = all[k];
    const double* t = &f[m.offset];
    std::printf("%8g %9.0f", lengths[k], f[DOFs]);
    for (Figure p : ourPhases)
      std::printf(" %12.4f", m.scale * t[p]);
    std::printf(" %9.4f %9.4f %6.1f%%\n", m.scale * t[Ours], m.scale * t[Whole], 100 * t[Ours] / t[Whole]);
  }
  for (std::size_t k = 0; k < all.size(); k++)
  {
    const std::vector<double>& f = all[k];
    const double* t = &f[m.offset];
    std::printf("%8g %9s", lengths[k], "share");
    for (Figure p : ourPhases)
      std::printf(" %11.2f%%", 100 * t[p] / t[Whole]);
    std::printf(" %8.2f%%\n", 100 * t[Ours] / t[Whole]);
  }
}

// The growth exponents of every phase in one measure (and, with the wall time, of the
// factor's entries, the peak memory and the force faces), against the DOFs and, fitted,
// against the force faces (the face integrals' own measure of size).
void printExponents(const std::vector<std::vector<double>>& all, const Measure& m)
{
  std::printf("\ngrowth exponents e (%s ~ DOFs^e)\n%-14s", m.name, "phase");
  for (std::size_t k = 1; k < all.size(); k++)
    std::printf(" %7.0fk", all[k][DOFs] / 1000);
  std::printf(" %8s %8s\n", "fitted", "faces^e");
  std::vector<int> rows;
  for (int p = Tessellation; p <= Whole; p++)
    rows.push_back(m.offset + p);
  if (m.offset == 0)
  {
    rows.push_back(FactorNonZeros);
    rows.push_back(PeakMiB);
    rows.push_back(WingFaces);
  }
  for (int p : rows)
  {
    std::printf("%-14s", p == FactorNonZeros ? "factor nnz"
                         : p == PeakMiB  ? "peak memory"
                         : p == WingFaces ? "force faces"
                                          : shortNames[p - m.offset]);
    for (std::size_t k = 1; k < all.size(); k++)
      std::printf(" %8.2f", exponent(all[k - 1][p], all[k][p], all[k - 1][DOFs], all[k][DOFs]));
    std::printf(" %8.2f %8.2f\n", fittedExponent(all, p), fittedExponent(all, p, WingFaces));
  }
}

void printTables(const std::vector<double>& lengths, const std::vector<std::vector<double>>& all)
{
  std::printf("\nMUMPS factorisation under PORD and under METIS\n");
  std::printf("%8s %9s | %12s %12s %6s | %10s %10s %6s | %9s %9s | %9s %9s %6s\n", "length", "DOFs", "entries PORD",
              "METIS", "ratio", "flops PORD", "METIS", "ratio", "analysis", "METIS", "factor s", "METIS", "ratio");
  for (std::size_t k = 0; k < all.size(); k++)
  {
    const double* o = &all[k][OrderingFigures];
    if (o[0] <= 0)
      continue;
    std::printf("%8g %9.0f | %12.0f %12.0f %6.3f | %10.4g %10.4g %6.3f | %9.4f %9.4f | %9.4f %9.4f %6.3f\n",
                lengths[k], all[k][DOFs], o[0], o[4], o[4] / o[0], o[1], o[5], o[5] / o[1], o[2], o[6], o[3], o[7],
                o[7] / o[3]);
  }

  bool hardware = !all.empty();
  for (const std::vector<double>& f : all)
    hardware = hardware && f[HardwareCounted] > 0;
  if (!hardware)
    std::printf("\nno hardware counters (%s): the instructions and cycles are not counted, the tables give the "
                "wall and the CPU time\n",
                PhaseCounters::process().why().empty() ? "not every size had them" : PhaseCounters::process().why().c_str());
  const int nMeasures = hardware ? 4 : 2;
  for (int m = 0; m < nMeasures; m++)
    printShares(lengths, all, measures[m]);
  if (all.size() < 2)
    return;
  for (int m = 0; m < nMeasures; m++)
    printExponents(all, measures[m]);
}

// Into f, the figures of a further run g of the same size: each phase's least count in
// every measure, the other figures of the first run.
void keepLeast(std::vector<double>& f, const std::vector<double>& g)
{
  if (f.empty())
  {
    f = g;
    return;
  }
  for (int offset : {0, (int)CPUFigures, (int)InstructionFigures, (int)CycleFigures})
    for (int p = 0; p < NPhases; p++)
      f[offset + p] = std::min(f[offset + p], g[offset + p]);
}

} // namespace

int main(int argc, char** argv)
{
  ModelCase c;
  int i = 1;
  if (argc > 1 && std::string(argv[1]) == "--model")
  {
    if (argc < 4)
    {
      std::fprintf(stderr, "usage: LIPSolver_bench [--model <model.kvm> <case file>] [--repeat k] [--sweep | length ...]\n");
      return 1;
    }
    c = {argv[2], argv[3]};
    i = 4;
  }
  int repeat = 1;
  if (i + 1 < argc && std::string(argv[i]) == "--repeat")
  {
    repeat = std::atoi(argv[i + 1]);
    if (repeat < 1)
    {
      std::fprintf(stderr, "--repeat %s: the count must be a positive integer\n", argv[i + 1]);
      return 1;
    }
    i += 2;
  }
  std::vector<double> lengths;
  if (i < argc && std::string(argv[i]) == "--sweep")
  {
    if (c.model.empty() || i + 1 != argc)
    {
      std::fprintf(stderr, "usage: LIPSolver_bench --model <model.kvm> <case file> [--repeat k] --sweep\n");
      return 1;
    }
    const double own = caseLength(c);
    for (double factor : sweepFactors)
      lengths.push_back(factor * own);
    i++;
  }
  for (; i < argc; i++)
    lengths.push_back(std::atof(argv[i]));
  if (lengths.empty())
    lengths = c.model.empty() ? std::vector<double>{0.085, 0.0625, 0.05, 0.035, 0.025} : std::vector<double>{0};

  std::vector<std::vector<double>> all;
  for (double length : lengths)
  {
    std::vector<double> f;
    for (int run = 0; run < repeat; run++)
    {
      std::vector<double> g(NFigures, 0.0);
      if (!inChild(g, [&](std::vector<double>& figures) { runSize(c, length, figures); }))
      {
        std::fprintf(stderr, "length %g: the run failed\n", length);
        return 1;
      }
      keepLeast(f, g);
    }
    printSize(length, f);
    std::fflush(stdout);
    all.push_back(f);
  }
  printTables(lengths, all);
  return 0;
}
