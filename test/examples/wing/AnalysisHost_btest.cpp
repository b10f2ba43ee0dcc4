// Tests of the host program analysisHost, run as a program on the sample wing model: the
// command-line errors it refuses before any analysis runs, each with its message and exit
// status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace
{

struct HostRun
{
  int status;
  std::string errors;
};

// The host with `arguments`, its standard error kept and its standard output dropped.
HostRun host(const std::string& arguments)
{
  const std::string command = std::string("'") + WING_HOST + "' " + arguments + " 2>&1 >/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  HostRun run{-1, ""};
  if (pipe == nullptr) return run;
  std::array<char, 256> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
    run.errors += buffer.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::string model = std::string("'") + WING_MODEL_DIR + "/wing.kvm'";
const std::string analysisDirectory = "-d '" + testing::TempDir() + "'";

struct HostCase
{
  std::string arguments;
  int status;
  std::string errors;
};

TEST(AnalysisHost, RefusesWhatItCannotRunWithAMessageAndAStatus)
{
  const std::string usage = "usage: analysisHost [-d analysisDirectory] <model.kvm> [caseFile | Name=value] ...\n";
  const HostCase cases[] = {
    {"", 1, usage},
    {"-d", 1, usage},
    {analysisDirectory + " " + model + " Alfa=5", 1, "analysisHost: varnLIPAIM has no input 'Alfa'\n"},
    {analysisDirectory + " " + model + " Alpha=five", 1, "analysisHost: input 'Alpha' takes a number, not 'five'\n"},
    {analysisDirectory + " " + model + " Alpha=5x", 1, "analysisHost: input 'Alpha' takes a number, not '5x'\n"},
    {model + " =5", 1, "analysisHost: not an input assignment Name=value: '=5'\n"},
    {model + " /nonexistent/wing.case", 1, "analysisHost: cannot read the case file /nonexistent/wing.case\n"},
    {"/nonexistent/wing.kvm", 2,
     "analysisHost: cannot open the model /nonexistent/wing.kvm: orvant_open failed with status -1\n"},
  };
  for (const HostCase& c : cases)
  {
    const HostRun run = host(c.arguments);
    EXPECT_EQ(c.status, run.status) << c.arguments;
    EXPECT_EQ(c.errors, run.errors) << c.arguments;
  }
}

} // namespace
