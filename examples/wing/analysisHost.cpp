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
// the directory named by ORVANT_MODULE_DIR, else in the build's module folder.
//
// Output: the framework's and the module's progress lines, then the table of the
// module's outputs, one "name value" line each. Exit status 0 after a full run, 1 when
// the command line or a case file is wrong (an input the module does not have, a value
// of the wrong kind: the message names it), 2 when the framework or the module fails
// (the message gives the call and its status).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "WingInputs.h"
#include "orvant/orvant.h"

namespace
{

const char* const moduleName = "varnLIPAIM";

// The module's outputs, in its own order: the sixteen coefficients, then the
// derivatives with respect to the velocity components and body rates, then those with
// respect to the flow angles.
std::vector<std::string> outputNames()
{
  std::vector<std::string> names{"CXtot", "CYtot", "CZtot", "Cltot", "Cmtot", "Cntot", "CLtot", "CDtot",
                                 "etot",  "Cl'tot", "Cm'tot", "Cn'tot", "CLff", "CYff", "CDff", "eff"};
  const char* const forces[6] = {"CX", "CY", "CZ", "Cl", "Cm", "Cn"};
  for (const char* rate : {"u", "v", "w", "p", "q", "r"})
    for (const char* force : forces)
      names.push_back(std::string(force) + rate);
  const char* const angleForces[5] = {"CL", "CY", "Cl'", "Cm'", "Cn'"};
  for (const char* angle : {"a", "b"})
    for (const char* force : angleForces)
      names.push_back(std::string(force) + angle);
  return names;
}

struct HostError
{
  int exitStatus;
  std::string message;
};

void frameworkCall(int status, const std::string& call)
{
  if (status != 0)
    throw HostError{2, call + " failed with status " + std::to_string(status)};
}

// One input of the analysis set from its text, after the kind of value it holds.
void setInput(orvantObject* analysis, const std::string& name, const std::string& text)
{
  orvantObject* value = nullptr;
  if (orvant_childByName(analysis, ORVANT_VALUE, ORVANT_ANALYSISIN, name.c_str(), &value) != 0)
    throw HostError{1, std::string(moduleName) + " has no input '" + name + "'"};
  int type = 0, length = 0, nErr = 0;
  const void* data = nullptr;
  const char* units = nullptr;
  orvantErrs* errors = nullptr;
  frameworkCall(orvant_getValue(value, &type, &length, &data, &units, &nErr, &errors), "orvant_getValue of " + name);
  char* end = nullptr;
  errno = 0;
  if (type == ORVANT_REAL)
  {
    const double real = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || errno != 0)
      throw HostError{1, "input '" + name + "' takes a number, not '" + text + "'"};
    frameworkCall(orvant_setValue(value, 1, 1, &real), "orvant_setValue of " + name);
  }
  else if (type == ORVANT_INTEGER)
  {
    const long integer = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno != 0 || integer != (int)integer)
      throw HostError{1, "input '" + name + "' takes an integer, not '" + text + "'"};
    const int number = (int)integer;
    frameworkCall(orvant_setValue(value, 1, 1, &number), "orvant_setValue of " + name);
  }
  else if (type == ORVANT_STRING)
    frameworkCall(orvant_setValue(value, 1, 1, text.c_str()), "orvant_setValue of " + name);
  else
    throw HostError{1, "input '" + name + "' is of a kind this host cannot set"};
}

void printOutputs(orvantObject* analysis)
{
  std::printf("\n%-10s %16s\n", "output", "value");
  for (const std::string& name : outputNames())
  {
    orvantObject* value = nullptr;
    frameworkCall(orvant_childByName(analysis, ORVANT_VALUE, ORVANT_ANALYSISOUT, name.c_str(), &value),
                  "orvant_childByName of output " + name);
    int type = 0, length = 0, nErr = 0;
    const void* data = nullptr;
    orvantErrs* errors = nullptr;
    frameworkCall(orvant_getValue(value, &type, &length, &data, nullptr, &nErr, &errors), "orvant_getValue of " + name);
    if (type != ORVANT_REAL || length != 1 || data == nullptr)
      throw HostError{2, "output " + name + " is not one real"};
    std::printf("%-10s %16.8f\n", name.c_str(), *static_cast<const double*>(data));
  }
}

void makeDirectory(const std::string& path)
{
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
  if (mkdir(path.c_str(), 0777) != 0)
    throw HostError{1, "cannot make the analysis directory " + path + ": " + std::strerror(errno)};
}

// The run on an open problem; the problem is closed by the caller.
void analyse(orvantObject* problem, const std::string& directory, const wing::Inputs& inputs)
{
  makeDirectory(directory);
  orvantObject* analysis = nullptr;
  frameworkCall(orvant_load(problem, moduleName, directory.c_str(), nullptr, nullptr, 0, nullptr, &analysis),
                std::string("orvant_load of ") + moduleName);
  for (const auto& input : inputs)
    setInput(analysis, input.first, input.second);
  int nErr = 0;
  orvantErrs* errors = nullptr;
  frameworkCall(orvant_preAnalysis(analysis, &nErr, &errors), "orvant_preAnalysis");
  orvantOwner owner;
  frameworkCall(orvant_info(analysis, nullptr, nullptr, nullptr, nullptr, nullptr, &owner), "orvant_info");
  frameworkCall(orvant_postAnalysis(analysis, &owner, &nErr, &errors), "orvant_postAnalysis");
  std::fflush(stdout);
  printOutputs(analysis);
}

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

  orvantObject* problem = nullptr;
  int status = orvant_open(model.c_str(), "WingExample", &problem);
  if (status != 0)
  {
    std::fprintf(stderr, "analysisHost: cannot open the model %s: orvant_open failed with status %d\n", model.c_str(),
                 status);
    return 2;
  }
  int exitStatus = 0;
  try
  {
    analyse(problem, directory, inputs);
  }
  catch (const HostError& e)
  {
    std::fflush(stdout);
    std::fprintf(stderr, "analysisHost: %s\n", e.message.c_str());
    exitStatus = e.exitStatus;
  }
  orvant_close(problem);
  return exitStatus;
}
