// The test process starts MPI itself before any test loads the analysis module, and
// ends it at exit, after a module still mapped then has been finalised.  PETSc,
// which the module starts and finalises with each load, then leaves MPI running, so the
// module can be loaded again in the same process.
#include <petscsys.h> // mpi.h as PETSc includes it (C interface only)

#include <cstdlib>

#include <gtest/gtest.h>

namespace
{

void endMPI()
{
  int ended = 0;
  MPI_Finalized(&ended);
  if (!ended) MPI_Finalize();
}

class MPIEnvironment : public ::testing::Environment
{
public:
  // Registered before any module is loaded, so it runs after the modules' own
  // destructors at exit: a module still loaded then (a test that ends the process
  // without unloading it) finalises PETSc while MPI still runs.
  void SetUp() override
  {
    int running = 0;
    MPI_Initialized(&running);
    if (running) return;
    MPI_Init(nullptr, nullptr);
    std::atexit(endMPI);
  }
};

::testing::Environment* const mpiEnvironment = ::testing::AddGlobalTestEnvironment(new MPIEnvironment);

} // namespace
