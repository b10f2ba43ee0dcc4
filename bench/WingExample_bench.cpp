// The sample wing of the potential-flow example, stage by stage: the model file read, the
// solver case made of its bodies and a case file as the analysis module makes it, and
// for each maximum edge length (fraction of the model size, in place of the case's
// "Tess_Params" length) one line per figure:
//   tessellation   the tessellated model (one run), its vertex count
//   volume mesh    the TetGen wake grid (one run), its nodes (the potential DOFs) and
//                  tetrahedra
//   set-up         fields, equation set, Jacobian assembly and the ILU factorisation
//   solve          one flight condition (the case's angles), with CLtot, CLff, CDff, eff
//   derivatives    the stability derivatives of that solve (six adjoint solves), with CLa
//   memory         the process's peak resident size after the runs, in MiB
//
//   WingExample_bench <model.kvm> <case file> [length ...]     default lengths: the
//   case's own and half of it
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Meshing/Kelvane/KVContext.h"
#include "Meshing/Kelvane/KVModel.h"
#include "Meshing/TetGen/KVTetGen.h"
#include "UserInterfaces/LIPGroups.h"
#include "UserInterfaces/LIPSolver.h"
#include "WingSolverCase.h"

#include <petscsys.h>

using namespace VARN;
using namespace VARN::Kelvane;

namespace
{

double seconds(const std::function<void()>& work)
{
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double coefficient(const PyDict& d, const char* key)
{
  return d.get(ParameterNumeric<double>(key, NoDefault, NoLimit, NoLimit, ""));
}

// Standard output to /dev/null while `work` runs: the stages' progress lines are no figures.
void quietly(const std::function<void()>& work)
{
  std::cout.flush();
  std::fflush(stdout);
  const int kept = dup(1), null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  work();
  std::cout.flush();
  std::fflush(stdout);
  dup2(kept, 1);
  close(null);
  close(kept);
}

void run(const std::string& modelFile, const std::string& caseFile, std::vector<double> lengths)
{
  const KVContext context(CreateContext{}, 0);
  std::unique_ptr<KVModel<3>> model;
  const double tLoad = seconds([&] { model = std::make_unique<KVModel<3>>(context, modelFile, 0); });
  wing::Inputs inputs;
  wing::readCaseFile(caseFile, inputs);
  const std::vector<KVBody<3>> bodies = model->getBodies();
  PyDict caseDict = wing::prepareSolverCase(bodies, inputs);
  const PyDict flight = wing::flightCondition(inputs);
  std::printf("model %s: read %.4f s, %d bodies\n", modelFile.c_str(), tLoad, (int)bodies.size());

  PyDict surface = caseDict.get(ParameterDict("SurfaceMesher", NoDefault, nullptr, ""));
  std::vector<double> params = surface.get(KVTessModelParams::params.Tess_Params);
  if (lengths.empty()) lengths = {params[0], 0.5 * params[0]};
  for (double length : lengths)
  {
    params[0] = length;
    surface["Tess_Params"] = params;
    caseDict["SurfaceMesher"] = surface;
    std::unique_ptr<KVTessModel> tess;
    std::unique_ptr<KVTetGen> grid;
    std::unique_ptr<LIPSolver> solver;
    PyDict result;
    double tTess = 0, tMesh = 0, tSetUp = 0, tSolve = 0, tDerivatives = 0;
    int nodes = 0, tets = 0;
    quietly([&] {
      tTess = seconds([&] { tess = std::make_unique<KVTessModel>(*model, caseDict); });
      tMesh = seconds([&] { grid = std::make_unique<KVTetGen>(*tess, 1.5, 0); });
      nodes = grid->nDOF();
      tets = grid->getCellGroupBase(0).nElem();
      std::ostringstream none;
      const LIPGroups groups = numberLIPGroups(readLIPBodyNames(bodies), none);
      const std::shared_ptr<XField3D_Wake> shared(std::move(grid));
      tSetUp = seconds([&] {
        solver = std::make_unique<LIPSolver>(shared, groups.BCBoundaryGroups, groups.wakeGroups, groups.TrefftzGroups,
                                             caseDict);
      });
      tSolve = seconds([&] { result = solver->solve(flight); });
      tDerivatives = seconds([&] { solver->stabilityDerivatives(result); });
    });
    std::printf("length %g: tessellation %.3f s, %d vertices\n", length, tTess, (int)tess->xyzs_.size());
    std::printf("length %g: volume mesh %.3f s, %d nodes (DOFs), %d tetrahedra\n", length, tMesh, nodes, tets);
    std::printf("length %g: set-up (assembly and factorisation) %.3f s, %d DOFs\n", length, tSetUp, solver->nDOF());
    std::printf("length %g: solve %.3f s, CLtot %.5f, CLff %.5f, CDff %.6f, eff %.4f\n", length, tSolve,
                coefficient(result, "CLtot"), coefficient(result, "CLff"), coefficient(result, "CDff"),
                coefficient(result, "eff"));
    std::printf("length %g: derivatives %.3f s, CLa %.5f\n", length, tDerivatives, coefficient(result, "CLa"));
    std::fflush(stdout);
  }
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 3)
  {
    std::fprintf(stderr, "usage: WingExample_bench <model.kvm> <case file> [length ...]\n");
    return 1;
  }
  std::vector<double> lengths;
  for (int i = 3; i < argc; i++)
    lengths.push_back(std::atof(argv[i]));
  if (PetscInitializeNoArguments() != 0)
    return 1;
  try
  {
    run(argv[1], argv[2], lengths);
  }
  catch (const std::exception& e)
  {
    std::fprintf(stderr, "WingExample_bench: %s\n", e.what());
    return 1;
  }
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf("memory: peak resident %.1f MiB\n", usage.ru_maxrss / 1024.0);
  return PetscFinalize() == 0 ? 0 : 1;
}
