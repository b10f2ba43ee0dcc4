// The analysis run of the potential-flow module, aimPreAnalysis: a run on more than one
// MPI process refused, into the analysis directory, the flight condition of the inputs
// checked, the mesh and solver when the geometry asks for them, the solve of the flight
// condition with its stability derivatives into the instance's results, the optional
// Tecplot solution file, and back to the previous directory. Every failure becomes a
// status.
#include <petscsys.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "UserInterfaces/LIPSolver.h"
#include "UserInterfaces/orvantAIM/LIPEntryGuard.h"
#include "UserInterfaces/orvantAIM/LIPMeshCreation.h"
#include "UserInterfaces/orvantAIM/aimUtil.h"
#include "UserInterfaces/orvantAIM/varnLIPAIM.h"
#include "orvant/orvantRecords.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace
{

// The record of an input in the array the run receives, by the input's name.
const orvantValue& runInput(void* aimInfo, const orvantValue* inputs, const char* name)
{
  const int index = aim_valueIndex(aimInfo, name, ORVANT_ANALYSISIN);
  if (inputs == nullptr || index < 1 || index > lipInputCount)
    VARN_RUNTIME_EXCEPTION(" varnLIPAIM/aimPreAnalysis: No input %s (aim_valueIndex = %d)!\n", name, index);
  return inputs[index - 1];
}

// The flight condition of the inputs, checked before anything is meshed or solved: a
// value that is not a finite number is refused naming the input, and the condition as the
// solver checks it (its ranges).
PyDict flightCondition(void* aimInfo, const orvantValue* inputs)
{
  const struct { const char* input; const char* key; } flight[5] = {
      {"Alpha", "alpha"}, {"Beta", "beta"}, {"RollRate", "rollRate"}, {"PitchRate", "pitchRate"}, {"YawRate", "yawRate"}};
  PyDict condition;
  for (const auto& f : flight)
  {
    const double value = runInput(aimInfo, inputs, f.input).vals.real;
    if (!std::isfinite(value))
      VARN_RUNTIME_EXCEPTION(" varnLIPAIM/aimPreAnalysis: input %s = %g is not a finite number!\n", f.input, value);
    condition[f.key] = value;
  }
  LIPSolver::FlightConditionParams::checkInputs(condition);
  return condition;
}

// The solver is sequential: on a communicator of more than one process the run is refused
// at once, before anything is meshed, with one line from the first process.
int checkOneProcess()
{
  int size = 1, rank = 0;
  if (MPI_Comm_size(PETSC_COMM_WORLD, &size) != MPI_SUCCESS || MPI_Comm_rank(PETSC_COMM_WORLD, &rank) != MPI_SUCCESS)
    throw std::runtime_error(" varnLIPAIM/aimPreAnalysis: cannot read the size of the MPI communicator!\n");
  if (size == 1) return 0;
  if (rank == 0)
  {
    std::printf(" varnLIPAIM/aimPreAnalysis: the analysis runs on one MPI process, not %d!\n", size);
    // mpirun stops the other processes as soon as one fails: the line must be out first.
    std::fflush(stdout);
  }
  MPI_Barrier(PETSC_COMM_WORLD);
  return ORVANT_EXCEPTION;
}

// The run inside the analysis directory: 0 or a status; throws what its steps throw.
int run(int inst, void* aimInfo, const orvantValue* inputs)
{
  // The flight condition is checked before a mesh is built, so that a bad input costs no mesh.
  const bool build = aim_geometryChanged(aimInfo) == 0;
  PyDict condition;
  if (build)
  {
    condition = flightCondition(aimInfo, inputs);
    checkAndCreateMesh(inst, aimInfo, &condition);
  }
  const std::shared_ptr<LIPSolver> solver = lipSolvers[static_cast<size_t>(inst)];
  if (solver == nullptr)
  {
    std::printf(" varnLIPAIM/aimPreAnalysis: No solver for instance %d!\n", inst);
    return ORVANT_EXCEPTION;
  }
  if (!build) condition = flightCondition(aimInfo, inputs);
  const char* tecplot = runInput(aimInfo, inputs, "Tecplot").vals.string;
  if (tecplot == nullptr) throw std::invalid_argument(" varnLIPAIM/aimPreAnalysis: input Tecplot holds no text!\n");
  const std::string file = tecplot;

  PyDict& results = lipResults[static_cast<size_t>(inst)];
  results = solver->solve(condition);
  solver->stabilityDerivatives(results);
  if (!file.empty()) solver->outputTecplot(file);
  return 0;
}

} // namespace
} // namespace VARN

using namespace VARN;

extern "C" int aimPreAnalysis(int inst, void* aimInfo, const char* path, orvantValue* inputs,
                              orvantErrs** errs)
{
  try
  {
    if (errs != nullptr) *errs = nullptr;
    if (!lipHasSlot(inst)) return ORVANT_BADINDEX;
    const int processes = lipCatchAll("aimPreAnalysis", checkOneProcess);
    if (processes != 0) return processes;
    char saved[260];
    if (getcwd(saved, sizeof saved) == nullptr)
    {
      std::printf(" varnLIPAIM/aimPreAnalysis: Failed to retrieve the current directory!\n");
      return ORVANT_DIRERROR;
    }
    if (path == nullptr || chdir(path) != 0)
    {
      std::printf(" varnLIPAIM/aimPreAnalysis: Cannot chdir to %s!\n", path != nullptr ? path : "(null)");
      return ORVANT_DIRERROR;
    }
    const int status = lipCatchAll("aimPreAnalysis", [&] { return run(inst, aimInfo, inputs); });
    std::fflush(stdout);
    if (chdir(saved) != 0) return ORVANT_DIRERROR;
    return status;
  }
  catch (...)
  {
    return ORVANT_EXCEPTION;
  }
}
