// The host program under mpirun: the analysis is sequential, so a run on two MPI
// processes is refused at once, before anything is meshed, with one line that says so and
// the host's failure status. A test program of its own: it starts no MPI, so that mpirun
// starts the host in a clean environment. Skipped where the build found no mpirun.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{

std::size_t count(const std::string& text, const std::string& part)
{
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    n++;
  return n;
}

TEST(AnalysisHostMPI, TwoProcessesAreRefusedBeforeAnyMesh)
{
  const std::string mpiexec = WING_MPIEXEC;
  if (mpiexec.empty()) GTEST_SKIP() << "the build found no mpirun";
  const std::string directory = testing::TempDir() + "wing_mpi_" + std::to_string(getpid());
  // Open MPI refuses to start as root and to place more processes than it counts cores
  // without these; other MPIs ignore them.
  const std::string command = "OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 "
                              "OMPI_MCA_rmaps_base_oversubscribe=1 '" + mpiexec + "' -n 2 '" + WING_HOST + "' -d '" +
                              directory + "' '" + WING_MODEL_DIR + "/wing.kvm' '" + WING_CASE_DIR + "/wing.case' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(nullptr, pipe);
  std::string output;
  std::array<char, 256> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
    output += buffer.data();
  const int status = pclose(pipe);
  std::system(("rm -rf '" + directory + "'").c_str());

  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_EQ(1u, count(output, " varnLIPAIM/aimPreAnalysis: the analysis runs on one MPI process, not 2!\n")) << output;
  // mpirun stops the other process as soon as the first fails, so the second host may not
  // get to say so.
  const std::size_t failed = count(output, "analysisHost: orvant_preAnalysis failed with status -335\n");
  EXPECT_TRUE(failed == 1u || failed == 2u) << output;
  for (const char* late : {"Tetgen input string", "Total Degrees of Freedom", "Comm must be of size 1"})
    EXPECT_EQ(0u, count(output, late)) << late << "\n" << output;
}

} // namespace
