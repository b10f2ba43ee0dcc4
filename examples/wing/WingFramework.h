// One analysis of the potential-flow module through the framework stand-in's client
// calls, as a host program drives it: a model opened as a problem, the module loaded,
// inputs set by name from their texts, runs, outputs read by name.
//
// Contract:
//  - The constructor opens the model file and loads "varnLIPAIM" for the analysis
//    directory, which it makes when missing (one level). The module is found as the
//    framework finds modules (ORVANT_MODULE_DIR, then the library path). The destructor
//    closes the problem, which unloads the module.
//  - setInput: a real or integer input takes a number written in full (no trailing
//    characters), a text input the text as it is; "Boundary_Condition" and the other
//    JSON inputs are handed over unparsed, the module reads them in its run.
//  - Failures raise RunError: its exit status is 1 for what the caller gave (an input
//    the module does not have, a value of the wrong kind, a directory that cannot be
//    made) and 2 for a failed framework call or module run (the message names the call
//    and its status).
//  - run: the module's pre- and post-analysis. The module keeps its mesh and solver
//    between runs on the same geometry, so later runs only solve.
//  - output: an output of the last run, computed by the module when read.
//  - One thread; one instance at a time (the framework takes no locks).
#ifndef EXAMPLES_WING_WINGFRAMEWORK_H
#define EXAMPLES_WING_WINGFRAMEWORK_H

#include <stdexcept>
#include <string>
#include <vector>

#include "orvant/orvant.h"

namespace wing
{

class RunError : public std::runtime_error
{
public:
  RunError(int exitStatus, const std::string& message) : std::runtime_error(message), exitStatus_(exitStatus) {}
  int exitStatus() const { return exitStatus_; }

private:
  int exitStatus_;
};

class ModuleRun
{
public:
  ModuleRun(const std::string& modelFile, const std::string& analysisDirectory);
  ModuleRun(const ModuleRun&) = delete;
  ModuleRun& operator=(const ModuleRun&) = delete;
  ~ModuleRun();

  void setInput(const std::string& name, const std::string& text);
  void run();
  double output(const std::string& name);

  // The module's outputs in its own order: the sixteen coefficients, the derivatives by
  // the velocity components and body rates, then those by the flow angles.
  static const std::vector<std::string>& outputNames();

private:
  orvantObject* problem_ = nullptr;
  orvantObject* analysis_ = nullptr;
};

} // namespace wing

#endif
