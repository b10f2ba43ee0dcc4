// The framework stand-in's own state behind the client handles: loaded module
// libraries and value records.
//
// Contract: internal to the orvant library.  A ModuleLibrary is shared, process-wide,
// by every problem that loaded it.  Failures are OrvantError with a status, caught at
// the client calls (OrvantClient.cpp).
#ifndef ORVANT_ORVANTINTERNAL_H
#define ORVANT_ORVANTINTERNAL_H

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "orvant/orvantModule.h"
#include "orvant/orvantRecords.h"

namespace orvant
{

// A failure of a client call, with the status it returns.
class OrvantError : public std::runtime_error
{
public:
  OrvantError(int status, const std::string& what) : std::runtime_error(what), status_(status) {}
  int status() const { return status_; }
private:
  int status_;
};

// A loaded module library and its entry points. aimPostAnalysis may be null.
struct ModuleLibrary
{
  std::string name;
  void* handle = nullptr;
  aimInitializeFn initialize = nullptr;
  aimInputsFn inputs = nullptr;
  aimOutputsFn outputs = nullptr;
  aimPreAnalysisFn preAnalysis = nullptr;
  aimPostAnalysisFn postAnalysis = nullptr;
  aimCalcOutputFn calcOutput = nullptr;
  aimCleanupFn cleanup = nullptr;
  int users = 0;          // open problems that loaded it
  int instances = 0;      // instances made since it was loaded
};

// Loads (or finds loaded) module `name`; the caller's problem becomes one more user
// the first time it asks.
ModuleLibrary& acquireModule(const std::string& name);
// One user less; the last one calls aimCleanup and unloads it.
void releaseModule(ModuleLibrary& module);

// Value records: release what a record holds (kernel allocator) and make it null.
void clearValue(orvantValue& value);
// Copies nrow x ncol items of the value's type from data into the record.
void setValue(orvantValue& value, int nrow, int ncol, const void* data);
// Where the value's data stands, as orvant_getValue hands it out (null when null).
const void* valueData(const orvantValue& value);
// A fresh record as the framework hands it to aimInputs and aimOutputs.
orvantValue blankValue();

} // namespace orvant

#endif
