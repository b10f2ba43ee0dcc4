// PETSc's life with the potential-flow module's: started when the library is loaded and
// finalised once when it is unloaded (also after a run: nothing of the run keeps the
// library mapped), left alone when the host runs it already, and a solver that
// aimCleanup never released destroyed before PETSc is finalised.
#include <dlfcn.h>

#include <petsclog.h>
#include <petscsys.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "LIPModuleRun.h"

using liprun::LIPModuleRun;

namespace
{

const std::string lipPath = liprun::lipDir + "/libvarnLIPAIM.so";

int finalizations = 0;
PetscErrorCode countFinalization()
{
  ++finalizations;
  return 0;
}

bool running()
{
  PetscBool on = PETSC_FALSE;
  EXPECT_EQ(0, PetscInitialized(&on));
  return on == PETSC_TRUE;
}

// The matrices, Krylov solvers and preconditioners made and not yet destroyed since
// PETSc's object log began.
int liveSolverObjects()
{
  PetscStageLog log = nullptr;
  if (PetscLogGetStageLog(&log) != 0 || log == nullptr) return -1;
  int live = 0;
  for (int s = 0; s < log->numStages; s++)
  {
    const PetscClassPerfLog perf = log->stageInfo[s].classLog;
    for (int c = 0; c < perf->numClasses && c < log->classLog->numClasses; c++)
    {
      const char* name = log->classLog->classInfo[c].name;
      if (std::strcmp(name, "Matrix") == 0 || std::strcmp(name, "Krylov Solver") == 0 ||
          std::strcmp(name, "Preconditioner") == 0)
        live += perf->classInfo[c].creations - perf->classInfo[c].destructions;
    }
  }
  return live;
}

PetscErrorCode reportLiveSolverObjects()
{
  std::fprintf(stderr, "solver objects alive at PetscFinalize: %d\n", liveSolverObjects());
  return 0;
}

// The load tests need a process in which nothing holds the module mapped already (as
// ctest gives them: one case per process).
bool mappedAlready()
{
  void* handle = dlopen(lipPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

} // namespace

TEST(LIPModuleLoad, PETScRunsFromTheLoadToTheUnloadOnce)
{
#ifdef VARN_SANITIZED
  GTEST_SKIP() << "sanitized builds keep unloaded modules mapped";
#endif
  if (mappedAlready()) GTEST_SKIP() << "the module is mapped already in this process";
  ASSERT_FALSE(running());
  for (int load = 0; load < 2; load++)
  {
    void* handle = dlopen(lipPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, handle) << dlerror();
    EXPECT_TRUE(running());
    finalizations = 0;
    ASSERT_EQ(0, PetscRegisterFinalize(countFinalization));
    dlclose(handle);
    EXPECT_EQ(nullptr, dlopen(lipPath.c_str(), RTLD_NOW | RTLD_NOLOAD));
    EXPECT_FALSE(running());
    EXPECT_EQ(1, finalizations) << load;
  }
}

TEST(LIPModuleLoad, AHostsPETScIsLeftRunning)
{
#ifdef VARN_SANITIZED
  GTEST_SKIP() << "sanitized builds keep unloaded modules mapped";
#endif
  if (mappedAlready()) GTEST_SKIP() << "the module is mapped already in this process";
  ASSERT_EQ(0, PetscInitializeNoArguments());
  finalizations = 0;
  ASSERT_EQ(0, PetscRegisterFinalize(countFinalization));
  void* handle = dlopen(lipPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, handle) << dlerror();
  dlclose(handle);
  EXPECT_TRUE(running());
  EXPECT_EQ(0, finalizations);
  EXPECT_EQ(0, PetscFinalize());
  EXPECT_EQ(1, finalizations);
}

// The process ends with a solver in the instance's slot and without aimCleanup: the
// module's instance arrays go first, so the solver's matrix, Krylov solver and
// preconditioner are gone when PETSc is finalised, and the process exits normally.
TEST_F(LIPModuleRun, ASolverLeftAtTheEndIsDestroyedBeforePETScIsFinalised)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child process never reaches TearDown: it removes its analysis folder itself.
  const auto leave = [this](int status) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    std::exit(status);
  };
  EXPECT_EXIT(
      {
        ASSERT_NO_FATAL_FAILURE(open());
        if (PetscLogDefaultBegin() != 0) leave(2);
        ASSERT_EQ(0, setText("Boundary_Condition", R"({"Wing": {"BCType": "Wall"}})"));
        if (run() != 0 || liveSolverObjects() < 3) leave(3);
        if (PetscRegisterFinalize(reportLiveSolverObjects) != 0) leave(4);
        leave(0);
      },
      ::testing::ExitedWithCode(0), "solver objects alive at PetscFinalize: 0\n");
}

// A run leaves nothing that keeps the library mapped: closing the problem unloads the
// module, which finalises the PETSc it started.
TEST_F(LIPModuleRun, AfterARunClosingTheProblemUnloadsTheModuleAndItsPETSc)
{
#ifdef VARN_SANITIZED
  GTEST_SKIP() << "sanitized builds keep unloaded modules mapped";
#endif
  if (mappedAlready()) GTEST_SKIP() << "the module is mapped already in this process";
  ASSERT_FALSE(running());
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_EQ(0, setText("Boundary_Condition", R"({"Wing": {"BCType": "Wall"}})"));
  ASSERT_EQ(0, run());
  EXPECT_TRUE(running());
  for (orvantDiscr& d : discrs_) freeDiscr_(&d);
  freeDiscr_ = nullptr;
  dlclose(handle_);
  handle_ = nullptr;
  finalizations = 0;
  ASSERT_EQ(0, PetscRegisterFinalize(countFinalization));
  ASSERT_EQ(0, orvant_close(problem_));
  problem_ = nullptr;
  EXPECT_FALSE(mappedAlready());
  EXPECT_FALSE(running());
  EXPECT_EQ(1, finalizations);
}
