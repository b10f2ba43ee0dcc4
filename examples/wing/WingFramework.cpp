// The potential-flow module run through the framework stand-in's client calls.
#include "WingFramework.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace wing
{
namespace
{

// Keeps one problem open with one module loaded in it and turns texts into typed inputs and module
// values into doubles. The constructor fills the two handles that the later calls share: setInput
// writes through the analysis handle, run executes the module on it, and output looks a result up
// by name. Framework statuses other than zero become RunError, mostly through frameworkCall.
const char* const moduleName = "varnLIPAIM";

// The status argument is evaluated before this body starts, so the framework call has already run;
// only its result is judged here.
void frameworkCall(int status, const std::string& call)
{
  if (status != 0)
    throw RunError(2, call + " failed with status " + std::to_string(status));
}

// Another run (the other processes of an MPI start) may make the same directory at the same
// time: one that exists as a directory when mkdir fails is taken as made.
void makeDirectory(const std::string& path)
{
  if (mkdir(path.c_str(), 0777) == 0) return;
  // Saved at once, because the stat call below may overwrite errno and the message would then name
  // the wrong cause.
  const int error = errno;
  struct stat info;
  // stat follows links, so a link to a directory is accepted too, while a plain file of that name
  // still raises the error. A missing parent gives ENOENT and fails as well, since mkdir makes one
  // level only.
  if (error == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
  throw RunError(1, "cannot make the analysis directory " + path + ": " + std::strerror(error));
}

} // namespace

ModuleRun::ModuleRun(const std::string& modelFile, const std::string& analysisDirectory)
{
  const int status = orvant_open(modelFile.c_str(), "WingExample", &problem_);
  if (status != 0)
    throw RunError(2, "cannot open the model " + modelFile + ": orvant_open failed with status " + std::to_string(status));
  // When a constructor throws, the destructor does not run, so from here on a failure has to close
  // the opened problem itself before it passes on.
  try
  {
    makeDirectory(analysisDirectory);
    frameworkCall(orvant_load(problem_, moduleName, analysisDirectory.c_str(), nullptr, nullptr, 0, nullptr, &analysis_),
                  std::string("orvant_load of ") + moduleName);
  }
  catch (...)
  {
    orvant_close(problem_);
    throw;
  }
}

ModuleRun::~ModuleRun()
{
  orvant_close(problem_);
}

// The type the module reports for the input, not the look of the text, picks the parser. Each
// refusal is thrown before orvant_setValue is reached, so a rejected text sets nothing.
void ModuleRun::setInput(const std::string& name, const std::string& text)
{
  orvantObject* value = nullptr;
  // Reported with exit status 1 and without frameworkCall, because a failed lookup is put down to
  // the name the caller gave.
  if (orvant_childByName(analysis_, ORVANT_VALUE, ORVANT_ANALYSISIN, name.c_str(), &value) != 0)
    throw RunError(1, std::string(moduleName) + " has no input '" + name + "'");
  int type = 0, length = 0, nErr = 0;
  const void* data = nullptr;
  const char* units = nullptr;
  orvantErrs* errors = nullptr;
  frameworkCall(orvant_getValue(value, &type, &length, &data, &units, &nErr, &errors), "orvant_getValue of " + name);
  char* end = nullptr;
  // strtod and strtol set errno on a range error but do not clear it on success, so a value left
  // by an earlier call would look like an overflow below.
  errno = 0;
  // A NUL ends the text for the parsers below: the rest would go unseen.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos)
    throw RunError(1, "input '" + name + "' holds a NUL character at position " + std::to_string(nul + 1));
  if (type == ORVANT_REAL)
  {
    const double real = std::strtod(text.c_str(), &end);
    // The first test catches a text with no number at its start, such as an empty one; the second
    // catches a rest, so "5deg" and "5 " are both refused.
    if (end == text.c_str() || *end != '\0')
      throw RunError(1, "input '" + name + "' takes a number, not '" + text + "'");
    // Beyond the range of a double; a value below the normal range (underflow) is kept as
    // read, a subnormal number or zero.
    if (errno == ERANGE && std::fabs(real) > 1.0)
      throw RunError(1, "input '" + name + "' is a number beyond the range of a double: '" + text + "'");
    frameworkCall(orvant_setValue(value, 1, 1, &real), "orvant_setValue of " + name);
  }
  else if (type == ORVANT_INTEGER)
  {
    const long integer = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0')
      throw RunError(1, "input '" + name + "' takes an integer, not '" + text + "'");
    // Where long has 64 bits, 3000000000 parses without error, but the cast gives -1294967296 and
    // the comparison fails. Where long is as narrow as int, ERANGE catches it instead.
    if (errno != 0 || integer != (int)integer)
      throw RunError(1, "input '" + name + "' is an integer beyond the range of an int: '" + text + "'");
    const int number = (int)integer;
    frameworkCall(orvant_setValue(value, 1, 1, &number), "orvant_setValue of " + name);
  }
  else if (type == ORVANT_STRING)
    frameworkCall(orvant_setValue(value, 1, 1, text.c_str()), "orvant_setValue of " + name);
  else
    throw RunError(1, "input '" + name + "' is of a kind that cannot be set from a text");
}

// The three calls depend on their order: orvant_info fills the owner that orvant_postAnalysis
// takes, and a failure in one throws before the next is made.
void ModuleRun::run()
{
  int nErr = 0;
  orvantErrs* errors = nullptr;
  frameworkCall(orvant_preAnalysis(analysis_, &nErr, &errors), "orvant_preAnalysis");
  orvantOwner owner;
  frameworkCall(orvant_info(analysis_, nullptr, nullptr, nullptr, nullptr, nullptr, &owner), "orvant_info");
  frameworkCall(orvant_postAnalysis(analysis_, &owner, &nErr, &errors), "orvant_postAnalysis");
}

double ModuleRun::output(const std::string& name)
{
  orvantObject* value = nullptr;
  // Unlike in setInput, an unknown name here counts as a failed framework call and gives exit
  // status 2.
  frameworkCall(orvant_childByName(analysis_, ORVANT_VALUE, ORVANT_ANALYSISOUT, name.c_str(), &value),
                "orvant_childByName of output " + name);
  int type = 0, length = 0, nErr = 0;
  const void* data = nullptr;
  orvantErrs* errors = nullptr;
  frameworkCall(orvant_getValue(value, &type, &length, &data, nullptr, &nErr, &errors), "orvant_getValue of " + name);
  // This guards the cast below, which is valid only for a single double; the value is returned by
  // copy, so the caller holds no pointer into the framework.
  if (type != ORVANT_REAL || length != 1 || data == nullptr)
    throw RunError(2, "output " + name + " is not one real");
  return *static_cast<const double*>(data);
}

const std::vector<std::string>& ModuleRun::outputNames()
{
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list{"CXtot", "CYtot", "CZtot", "Cltot", "Cmtot", "Cntot", "CLtot", "CDtot",
                                  "etot",  "Cl'tot", "Cm'tot", "Cn'tot", "CLff", "CYff", "CDff", "eff"};
    // The rate is the outer loop: CXu, CYu to Cnu come first, then CXv. This adds 36 names and the
    // angles below 10, which makes 62 with the 16 above.
    for (const char* rate : {"u", "v", "w", "p", "q", "r"})
      for (const char* force : {"CX", "CY", "CZ", "Cl", "Cm", "Cn"})
        list.push_back(std::string(force) + rate);
    for (const char* angle : {"a", "b"})
      for (const char* force : {"CL", "CY", "Cl'", "Cm'", "Cn'"})
        list.push_back(std::string(force) + angle);
    return list;
  }();
  return names;
}

} // namespace wing
