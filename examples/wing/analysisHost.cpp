// analysisHost: runs the potential-flow analysis module on a model through the framework
// stand-in, as a host program drives the framework, and prints the module's outputs.
//
//   analysisHost [-d analysisDirectory] <model.kvm> [caseFile | Name=value] ...
//
// Every argument after the model that holds '=' sets one input of the module
// (Alpha=5); any other is a case file of such assignments, one per line ('#' starts a
// comment line). Later assignments replace earlier ones, so the command line can change
// a case file's values. Inputs are set by their name; a real or integer input takes a
// number, a text input the value as written (JSON for "Boundary_Condition"). "Tecplot"
// names the solution file the run writes into the analysis directory.
//
// The analysis directory (default ".") is made when missing. The module is looked for in
// the directory named by ORVANT_MODULE_DIR, else in the build's module folder. The dense
// algebra (OpenBLAS) runs on one thread unless OPENBLAS_NUM_THREADS says otherwise.
//
// Output: the framework's and the module's progress lines, then the table of the
// module's outputs, one "name value" line each. Exit status 0 after a full run, 1 when
// the command line or a case file is wrong (an input the module does not have, a value
// of the wrong kind: the message names it), 2 when the framework or the module fails
// (the message gives the call and its status).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "WingFramework.h"
#include "WingInputs.h"

namespace
{

int usage()
{
  std::fprintf(stderr, "usage: analysisHost [-d analysisDirectory] <model.kvm> [caseFile | Name=value] ...\n");
  return 1;
}

} // namespace

int main(int argc, char** argv)
{
  std::string directory = ".", model;
  wing::Inputs inputs;
  try
  {
    for (int i = 1; i < argc; i++)
    {
      const std::string arg = argv[i];
      if (arg == "-d" && model.empty())
      {
        if (++i == argc) return usage();
        directory = argv[i];
      }
      else if (model.empty())
        model = arg;
      else if (arg.find('=') != std::string::npos)
      {
        const auto assignment = wing::parseAssignment(arg);
        wing::setInput(inputs, assignment.first, assignment.second);
      }
      else
        wing::readCaseFile(arg, inputs);
    }
  }
  catch (const wing::WingCaseError& e)
  {
    std::fprintf(stderr, "analysisHost: %s\n", e.what());
    return 1;
  }
  if (model.empty()) return usage();
  if (std::getenv("ORVANT_MODULE_DIR") == nullptr)
    setenv("ORVANT_MODULE_DIR", LIP_MODULE_DIR, 1);
  // OpenBLAS comes with the module, which is loaded after this, and reads its thread count
  // when it is loaded. Its default, a thread per core, makes the analysis slower (threads
  // that wait for work in system time, bench/BLASThreads_bench.cpp); the user's setting
  // stays.
  setenv("OPENBLAS_NUM_THREADS", "1", 0);

  try
  {
    wing::ModuleRun analysis(model, directory);
    for (const auto& input : inputs)
      analysis.setInput(input.first, input.second);
    analysis.run();
    std::fflush(stdout);
    std::printf("\n%-10s %16s\n", "output", "value");
    for (const std::string& name : wing::ModuleRun::outputNames())
      std::printf("%-10s %16.8f\n", name.c_str(), analysis.output(name));
  }
  catch (const wing::RunError& e)
  {
    std::fflush(stdout);
    std::fprintf(stderr, "analysisHost: %s\n", e.what());
    return e.exitStatus();
  }
  return 0;
}
