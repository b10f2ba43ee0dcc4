// Problems and analyses of the framework stand-in: the records the module kit reads,
// with the framework's own side of them (value objects, bodies, owner texts).
//
// Contract: internal to the orvant library.  A Problem owns its analyses, its value
// objects and records and the kernel context and model; closing it (its destructor)
// first releases the modules it uses (aimCleanup, unload), then its analyses (their
// values and the tessellations handed to them), then the model and the context.
// Records and value arrays are sized once, so the pointers in them stay valid.
#ifndef ORVANT_ORVANTOBJECTS_H
#define ORVANT_ORVANTOBJECTS_H

#include "OrvantInternal.h"

namespace orvant
{

struct Problem;

// A value object in one of the four lists.
struct ValueObject
{
  orvantObject object{};
  std::string name;
};

// The texts an owner record points at.
struct OwnerTexts
{
  std::string program, process, user;
};

struct Analysis
{
  orvantObject object{};
  orvantInstanceRecord record{};
  orvantModuleInfo info{};
  orvantOwner owner{};
  OwnerTexts ownerTexts;
  orvantOwner postOwner{}; // who ran the last post-analysis
  Problem* problem = nullptr;
  ModuleLibrary* module = nullptr;
  std::string moduleName;
  std::string path;
  std::vector<orvantObject*> parents;
  // Inputs: one array in input order, the one aimPreAnalysis receives.
  std::vector<orvantValue> inputValues;
  std::vector<orvantValue> outputValues;
  std::vector<std::unique_ptr<ValueObject>> inputObjects, outputObjects;
  std::vector<orvantObject*> inputList, outputList;
  std::vector<kvo> bodies;     // nBody bodies, then their tessellations
  int nFields = 0;
  char** fieldNames = nullptr; // the module's, kernel-allocated
  int* ranks = nullptr;
  orvantErrs* errors = nullptr; // the last error list a module handed back
  // Keeps an error list a module handed back (releasing the one kept before).
  void takeErrors(orvantErrs* handed);
  ~Analysis();
};

struct Problem
{
  orvantObject object{};
  std::unique_ptr<orvantProblemRecord> record;
  orvantOwner owner{};
  OwnerTexts ownerTexts;
  std::string projectName;
  kvo context = nullptr;
  kvo model = nullptr;
  void* unitSystem = nullptr; // ut_system, read from the library's database
  std::vector<kvo> bodies;
  std::vector<orvantValue> geomOutValues;
  std::vector<std::unique_ptr<ValueObject>> geomOutObjects;
  std::vector<orvantObject*> geomOutList;
  std::vector<std::unique_ptr<Analysis>> analyses;
  std::vector<ModuleLibrary*> modules; // the libraries this problem uses, once each
  ~Problem();
};

// Opens a problem from a kernel model file; it counts as open until forgetProblem.
std::unique_ptr<Problem> openProblem(const char* file, const char* project);
void forgetProblem(const Problem* problem);
// The open problem of a handle, else OrvantError.
Problem* problemOf(orvantObject* object);
// Loads module `name` and makes one analysis of it in the problem.
Analysis& loadAnalysis(Problem& problem, const std::string& name, const std::string& path,
                       const std::vector<orvantObject*>& parents);

} // namespace orvant

#endif
