// The PETSc solver inside a shared library loaded at run time, with PETSc started and
// stopped in the library: the library is opened, its entry point runs every solve case
// of the solver test, and it is closed again. This program links neither PETSc nor the
// framework, so that the library's PETSc is the only one in the process.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace
{
typedef int (*ModuleRun)(char* report, int size, int* initialisedHere);
}

TEST(PETScSolverModule, SolvesInsideALibraryLoadedAtRunTime)
{
  void* module = dlopen(VARN_PETSC_SOLVER_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  const ModuleRun run = reinterpret_cast<ModuleRun>(dlsym(module, "varnPETScSolverModuleRun"));
  ASSERT_NE(run, nullptr) << dlerror();

  std::vector<char> report(1 << 16, '\0');
  int initialisedHere = -1;
  const int status = run(report.data(), (int)report.size(), &initialisedHere);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::string(report.data()), "");
  EXPECT_EQ(initialisedHere, 1);

  EXPECT_EQ(dlclose(module), 0) << dlerror();
}
