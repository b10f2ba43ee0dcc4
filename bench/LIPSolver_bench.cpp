// The potential-flow solver's phases on the wing-and-wake case of its tests
// (LIPBenchCase.h) or on a model file with its case file as the sample wing's host reads
// them (examples/wing), one child process per maximum edge length (fraction of the model
// size), so that each size has its own peak memory. Per size, one line per figure:
//   tessellation     the tessellated model, its vertices
//   volume mesh      the TetGen wake grid, its nodes (the potential DOFs) and tetrahedra
//   fields           grid and field set-up: the solver's construction less the three below
//   pattern          the Jacobian's non-zero pattern ("SLAPattern" log event)
//   assembly         the Jacobian's values ("SLAJacobian")
//   analysis         ordering and symbolic factorisation ("MatGetOrdering" and
//                    "MatLUFactorSym"; MUMPS orders inside the latter)
//   factorisation    the whole preconditioner set-up ("PCSetUp"): the analysis and the
//                    numeric factorisation
//   first solve      the first flight condition (alpha 2, or the case file's): residual,
//                    linear solve, force, moment and Trefftz integrals
//   further          each further flight condition (three of them), and one back-solve
//                    ("MatSolve" per call) beside it
//   linear solve     the linear solve of a flight condition ("KSPSolve")
//   six adjoints     the six transposed solves of the stability derivatives
//                    ("LIPAdjoints")
//   derivatives      the whole stability-derivative call after the first solve
//   output           a further flight condition less its linear solve: right-hand side,
//                    integrals, the coefficients
//   whole            tessellation to the stability derivatives of the first solve
//   matrix           DOFs, the matrix's and the factor's non-zeros and fill
//                    (LIPSolver::systemFigures)
//   memory           peak resident size, the size before the case, what the mesh added,
//                    the factor's memory
// then the targets as ratios: whole / factorisation, further / back-solve, six adjoints /
// back-solve, (peak - before the case - mesh) / factor.
// Last, the growth exponent e (t ~ DOFs^e) of each phase between consecutive sizes.
//
//   LIPSolver_bench [length ...]     default lengths 0.085 0.0625 0.05 (about 12.6k, 24k
//                                    and 48k DOFs)
//   LIPSolver_bench --model <model.kvm> <case file> [length ...]
//                                    default length: the case's own
#include <petscsys.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LIPBenchCase.h"
#include "Meshing/KVTess/KVTessModelParams.h"
#include "WingSolverCase.h"
#include "Meshing/TetGen/KVTetGen.h"
#include "UserInterfaces/LIPMesh.h"
#include "UserInterfaces/LIPSolver.h"

using namespace VARN;
using namespace VARN::Kelvane;
using namespace lipbench;

namespace
{

// The figures a child sends back, by index.
enum Figure
{
  DOFs,
  Tets,
  NonZeros,
  FactorNonZeros,
  Tessellation,
  VolumeMesh,
  Fields,
  Pattern,
  Assembly,
  Analysis,
  Factorisation,
  FirstSolve,
  Further,
  BackSolve,
  LinearSolve,
  Adjoints,
  Derivatives,
  Output,
  Whole,
  PeakMiB,
  MeshMiB,
  CLtot,
  FactorMiB,
  BaseMiB,
  NFigures
};

const char* const phaseNames[] = {"tessellation",  "volume mesh", "fields",      "pattern",
                                  "assembly",      "analysis",    "factorisation", "first solve",
                                  "further",       "back-solve",  "linear solve", "six adjoints",
                                  "derivatives",   "output",      "whole"};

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

// One size, in the child process.
void runSize(const ModelCase& c, double length, std::vector<double>& f)
{
  if (PetscInitializeNoArguments() != 0 || PetscLogDefaultBegin() != 0)
    std::exit(1);
  {
    const KVContext ctx(CreateContext{}, 0);
    const std::unique_ptr<KVModel<3>> file =
      c.model.empty() ? nullptr : std::make_unique<KVModel<3>>(ctx, c.model, 0);
    const std::vector<KVBody<3>> bodies = file ? file->getBodies() : wingInBox(ctx);
    const KVModel<3> model(bodies);
    PyDict first = flight(R"({"alpha": 2})");
    const PyDict d = file ? modelCaseDict(bodies, c, length, first) : caseDict(length);
    const double rss0 = residentMiB();
    f[BaseMiB] = rss0;

    std::unique_ptr<KVTessModel> tess;
    std::unique_ptr<KVTetGen> grid;
    std::unique_ptr<LIPSolver> solver;
    PyDict result;
    double tCtor = 0, tFirst = 0, tFurther = 0;
    EventFigures further, backsolve;
    {
      const Quiet quiet;
      auto t0 = std::chrono::steady_clock::now();
      tess = std::make_unique<KVTessModel>(model, d);
      f[Tessellation] = seconds(t0);
      t0 = std::chrono::steady_clock::now();
      grid = std::make_unique<KVTetGen>(*tess, 1.5, 0);
      f[VolumeMesh] = seconds(t0);
      f[MeshMiB] = residentMiB() - rss0;
      f[DOFs] = grid->nDOF();
      f[Tets] = grid->getCellGroupBase(0).nElem();

      std::ostringstream none;
      const LIPGroups groups = numberLIPGroups(readLIPBodyNames(bodies), none);
      const std::shared_ptr<XField3D_Wake> shared(std::move(grid));
      t0 = std::chrono::steady_clock::now();
      solver = std::make_unique<LIPSolver>(shared, groups.BCBoundaryGroups, groups.wakeGroups, groups.TrefftzGroups, d);
      tCtor = seconds(t0);

      t0 = std::chrono::steady_clock::now();
      result = solver->solve(first);
      tFirst = seconds(t0);

      t0 = std::chrono::steady_clock::now();
      solver->stabilityDerivatives(result);
      f[Derivatives] = seconds(t0);
      f[Adjoints] = event("LIPAdjoints").time;

      const char* const conditions[] = {R"({"alpha": 4})", R"({"alpha": 3, "beta": 2})",
                                        R"({"alpha": 1, "pitchRate": 0.1, "rollRate": 0.05})"};
      const EventFigures k1 = event("KSPSolve"), s1 = event("MatSolve");
      t0 = std::chrono::steady_clock::now();
      for (const char* c : conditions)
        solver->solve(flight(c));
      tFurther = seconds(t0) / 3;
      further = event("KSPSolve") - k1;
      backsolve = event("MatSolve") - s1;
    }

    const EventFigures pattern = event("SLAPattern"), jacobian = event("SLAJacobian"), setUp = event("PCSetUp"),
                       ordering = event("MatGetOrdering"), symbolic = event("MatLUFactorSym");
    f[Pattern] = pattern.time;
    f[Assembly] = jacobian.time;
    f[Factorisation] = setUp.time;
    f[Analysis] = ordering.time + symbolic.time;
    f[Fields] = tCtor - pattern.time - jacobian.time - setUp.time;
    f[FirstSolve] = tFirst;
    f[Further] = tFurther;
    f[BackSolve] = backsolve.count > 0 ? backsolve.time / backsolve.count : 0;
    f[LinearSolve] = further.time / 3;
    f[Output] = tFurther - further.time / 3;
    f[Whole] = f[Tessellation] + f[VolumeMesh] + tCtor + tFirst + f[Derivatives];
    const LIPSystemFigures system = solver->systemFigures();
    f[NonZeros] = system.nonZeros;
    f[FactorNonZeros] = system.factorNonZeros;
    f[FactorMiB] = system.factorBytes / 1048576.0;
    f[CLtot] = get(result, "CLtot");
    solver.reset();
    f[PeakMiB] = peakMiB();
  }
  PetscFinalize();
}

void printSize(double length, const std::vector<double>& f)
{
  std::printf("length %g: DOFs %.0f, tetrahedra %.0f, non-zeros %.0f, factor non-zeros %.0f (fill %.2f), %s\n",
              length, f[DOFs], f[Tets], f[NonZeros], f[FactorNonZeros],
              f[NonZeros] > 0 ? f[FactorNonZeros] / f[NonZeros] : 0, f[FactorMiB] > 0 ? "" : "no factor figures");
  for (int p = Tessellation; p <= Whole; p++)
    std::printf("length %g: %-13s %9.4f s\n", length, phaseNames[p - Tessellation], f[p]);
  std::printf("length %g: memory peak %.1f MiB, before the case %.1f MiB, mesh %.1f MiB, factor %.1f MiB\n", length,
              f[PeakMiB], f[BaseMiB], f[MeshMiB], f[FactorMiB]);
  std::printf("length %g: CLtot %.6f\n", length, f[CLtot]);
  const double back = f[BackSolve];
  std::printf("length %g: whole / factorisation %.2f, further / back-solve %.2f, six adjoints / back-solve %.2f, "
              "(peak - before - mesh) / factor %.2f\n",
              length, f[Whole] / f[Factorisation], back > 0 ? f[Further] / back : 0, back > 0 ? f[Adjoints] / back : 0,
              f[FactorMiB] > 0 ? (f[PeakMiB] - f[BaseMiB] - f[MeshMiB]) / f[FactorMiB] : 0);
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
      std::fprintf(stderr, "usage: LIPSolver_bench [--model <model.kvm> <case file>] [length ...]\n");
      return 1;
    }
    c = {argv[2], argv[3]};
    i = 4;
  }
  std::vector<double> lengths;
  for (; i < argc; i++)
    lengths.push_back(std::atof(argv[i]));
  if (lengths.empty())
    lengths = c.model.empty() ? std::vector<double>{0.085, 0.0625, 0.05} : std::vector<double>{0};

  std::vector<std::vector<double>> all;
  for (double length : lengths)
  {
    std::vector<double> f(NFigures, 0.0);
    if (!inChild(f, [&](std::vector<double>& figures) { runSize(c, length, figures); }))
    {
      std::fprintf(stderr, "length %g: the run failed\n", length);
      return 1;
    }
    printSize(length, f);
    all.push_back(f);
  }
  for (std::size_t k = 1; k < all.size(); k++)
  {
    const std::vector<double>&a = all[k - 1], &b = all[k];
    std::printf("growth %g -> %g (DOFs x%.2f):", lengths[k - 1], lengths[k], b[DOFs] / a[DOFs]);
    for (int p = Tessellation; p <= Whole; p++)
      std::printf(" %s %.2f,", phaseNames[p - Tessellation], exponent(a[p], b[p], a[DOFs], b[DOFs]));
    std::printf(" factor non-zeros %.2f, peak memory %.2f\n", exponent(a[FactorNonZeros], b[FactorNonZeros], a[DOFs], b[DOFs]),
                exponent(a[PeakMiB], b[PeakMiB], a[DOFs], b[DOFs]));
  }
  return 0;
}
