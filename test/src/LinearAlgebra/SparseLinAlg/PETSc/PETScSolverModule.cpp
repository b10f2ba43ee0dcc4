// A shared library loaded at run time, as the analysis module is: its entry point starts
// PETSc when nobody has, runs every solve case of the solver test inside the library and
// stops PETSc again.
#include <petscsys.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

#include "tools/VARNException.h"
#include "PETScSolverCases.h"

namespace
{

// What a case raised, as text.
std::string failureOf(const slatest::SolveCase& c)
{
  try
  {
    return slatest::checkSolves(c);
  }
  catch (const VARN::VARNException& e)
  {
    return std::string(c.name) + ": " + e.message() + "; ";
  }
  catch (const std::exception& e)
  {
    return std::string(c.name) + ": " + e.what() + "; ";
  }
  catch (...)
  {
    return std::string(c.name) + ": an exception of unknown type; ";
  }
}

} // namespace

// Runs the cases; returns 0 when all pass, 1 when some fail (their failures in report, cut
// to size bytes with the terminating zero), -1 when PETSc cannot be started or stopped.
// initialisedHere tells whether this call started and stopped PETSc. Never raises.
extern "C" int varnPETScSolverModuleRun(char* report, int size, int* initialisedHere) noexcept
{
  std::string failures;
  int status = 0;
  *initialisedHere = 0;
  try
  {
    PetscBool running = PETSC_FALSE;
    if (PetscInitialized(&running) != 0 || (!running && PetscInitializeNoArguments() != 0))
      return -1;
    *initialisedHere = running ? 0 : 1;

    for (const slatest::SolveCase& c : slatest::solveCases())
      failures += failureOf(c);
    status = failures.empty() ? 0 : 1;

    if (*initialisedHere && PetscFinalize() != 0)
      status = -1;
  }
  catch (...)
  {
    failures += "an exception outside the cases; ";
    status = 1;
  }
  if (size > 0)
  {
    const std::size_t n = std::min<std::size_t>(failures.size(), (std::size_t)size - 1);
    std::memcpy(report, failures.data(), n);
    report[n] = '\0';
  }
  return status;
}
