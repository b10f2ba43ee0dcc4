// The potential-flow analysis module's entry points of instance set-up and results:
// aimInitialize, aimInputs, aimOutputs, aimCalcOutput and aimCleanup, over the instance
// state of varnLIPAIM.h, and the life of PETSc from the module's load to its unload.
// Every entry point catches everything and returns a status.
#include "varnLIPAIM.h"

#include <petscsys.h>

#include "UserInterfaces/LIPSolver.h"
#include "UserInterfaces/orvantAIM/LIPEntryGuard.h"
#include "UserInterfaces/orvantAIM/aimUtil.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace
{

// PETSc runs while the module is loaded: started (with no arguments, no options file and
// no help text) when the library is loaded, finalised when it is unloaded.  A host that
// has PETSc running already keeps it: the module then neither starts nor stops it.  MPI,
// which cannot be started twice in a process, is started here for a host that has not
// started it and then runs to the end of the process, so that PETSc's finalisation
// leaves it and the module can be loaded again.
class LIPPetscSession
{
public:
  LIPPetscSession()
  {
    PetscBool running = PETSC_FALSE;
    if (PetscInitialized(&running) == 0 && running) return;
    int argc = 0;
    char** argv = nullptr;
    int mpiRunning = 0;
    if (MPI_Initialized(&mpiRunning) == MPI_SUCCESS && !mpiRunning) MPI_Init(&argc, &argv);
    PetscInitialize(&argc, &argv, nullptr, nullptr);
    started_ = true;
  }
  ~LIPPetscSession()
  {
    if (started_) PetscFinalize();
  }
  LIPPetscSession(const LIPPetscSession&) = delete;
  LIPPetscSession& operator=(const LIPPetscSession&) = delete;

private:
  bool started_ = false;
};

// Defined before the instance arrays, so made before them and destroyed after them: a
// solver still held at unload is destroyed while PETSc runs.
LIPPetscSession petscSession;

} // namespace

std::vector<std::shared_ptr<LIPSolver>> lipSolvers;
std::vector<PyDict> lipResults;

namespace
{

const char* const transferFields[4] = {"Pressure", "P", "Cp", "CoefficientofPressure"};

const char* const totalNames[16] = {"CXtot", "CYtot", "CZtot", "Cltot", "Cmtot", "Cntot",
                                    "CLtot", "CDtot", "etot", "Cl'tot", "Cm'tot", "Cn'tot",
                                    "CLff", "CYff", "CDff", "eff"};
const char* const rateCoefficients[6] = {"CX", "CY", "CZ", "Cl", "Cm", "Cn"};
const char* const rateSuffixes[6] = {"u", "v", "w", "p", "q", "r"};
const char* const angleCoefficients[5] = {"CL", "CY", "Cl'", "Cm'", "Cn'"};
const char* const angleSuffixes[2] = {"a", "b"};

// The input table: name, and the default of a real (type 2) or a text (type 3).
struct InputRow
{
  const char* name;
  int type;
  double real;
  const char* text; // null: no value (null state 2)
  bool nullUnit;
};

const InputRow inputTable[lipInputCount] = {
    {"Alpha", ORVANT_REAL, 0.0, nullptr, false},
    {"Beta", ORVANT_REAL, 0.0, nullptr, false},
    {"RollRate", ORVANT_REAL, 0.0, nullptr, false},
    {"PitchRate", ORVANT_REAL, 0.0, nullptr, false},
    {"YawRate", ORVANT_REAL, 0.0, nullptr, false},
    {"Boundary_Condition", ORVANT_STRING, 0.0, nullptr, false},
    {"Tecplot", ORVANT_STRING, 0.0, "", false},
    {"Pressure_Scale_Factor", ORVANT_REAL, 1.0, nullptr, true},
    {"Pressure_Scale_Offset", ORVANT_REAL, 0.0, nullptr, true},
    {"Surface_Mesher", ORVANT_STRING, 0.0,
     "{\"Name\":\"Kelvane\", \"Tess_Params\":[0.025,0.001,15.00]}", false},
    {"Volume_Mesher", ORVANT_STRING, 0.0, "TetGen", false},
};

// The result-dictionary entry of one output as a number: 0, or ORVANT_NOOUTPUT when it
// is absent or not a number.
int readResult(const PyDict& results, const std::string& name, double& value)
{
  if (!results.has_key(name)) return ORVANT_NOOUTPUT;
  try
  {
    value = results[name].as<double>();
  }
  catch (const boost::python::error_already_set&)
  {
    PyInterpreterLock lock;
    PyErr_Clear();
    return ORVANT_NOOUTPUT;
  }
  return 0;
}

} // namespace

std::string lipOutputName(int index)
{
  if (index >= 1 && index <= 16) return totalNames[index - 1];
  if (index >= 17 && index <= 52)
    return std::string(rateCoefficients[(index - 17) % 6]) + rateSuffixes[(index - 17) / 6];
  if (index >= 53 && index <= lipOutputCount)
    return std::string(angleCoefficients[(index - 53) % 5]) + angleSuffixes[(index - 53) / 5];
  VARN_DEVELOPER_EXCEPTION("Unknown output index : %d", index);
}

bool lipHasSlot(int instance)
{
  return instance >= 0 && static_cast<size_t>(instance) < lipSolvers.size() &&
         static_cast<size_t>(instance) < lipResults.size();
}

} // namespace VARN

using namespace VARN;

extern "C" int aimInitialize(int, const char*, int* qFlag, void*, int* nIn, int* nOut,
                             int* nFields, char*** fnames, int** ranks)
{
  return lipCatchAll("aimInitialize", [&] {
    const int query = *qFlag;
    *qFlag = 0;
    *nIn = lipInputCount;
    *nOut = lipOutputCount;
    if (query == 1) return 0;
    *nFields = 4;
    int* rankArray = static_cast<int*>(KV_alloc(4 * sizeof(int)));
    if (rankArray == nullptr) return ORVANT_MALLOC;
    for (int i = 0; i < 4; i++) rankArray[i] = 1;
    *ranks = rankArray;
    char** names = static_cast<char**>(KV_alloc(4 * sizeof(char*)));
    if (names == nullptr)
    {
      KV_free(rankArray);
      *ranks = nullptr;
      return ORVANT_MALLOC;
    }
    for (int i = 0; i < 4; i++) names[i] = KV_strdup(transferFields[i]);
    *fnames = names;
    lipSolvers.push_back(nullptr);
    lipResults.resize(lipSolvers.size());
    return 0;
  });
}

extern "C" int aimInputs(int, void*, int index, char** name, orvantValue* value)
{
  return lipCatchAll("aimInputs", [&] {
    if (index < 1 || index > lipInputCount) return 0;
    const InputRow& row = inputTable[index - 1];
    *name = KV_strdup(row.name);
    value->type = row.type;
    if (row.type == ORVANT_REAL)
      value->vals.real = row.real;
    else if (row.text == nullptr)
    {
      value->nullVal = ORVANT_ISNULL;
      value->vals.string = nullptr;
    }
    else
      value->vals.string = KV_strdup(row.text);
    if (row.nullUnit) value->units = nullptr;
    return 0;
  });
}

extern "C" int aimOutputs(int, void*, int index, char** name, orvantValue* form)
{
  return lipCatchAll("aimOutputs", [&] {
    const std::string text = lipOutputName(index);
    *name = KV_strdup(text.c_str());
    form->type = ORVANT_REAL;
    return 0;
  });
}

extern "C" int aimCalcOutput(int inst, void*, const char*, int index, orvantValue* value,
                             orvantErrs**)
{
  return lipCatchAll("aimCalcOutput", [&] {
    if (!lipHasSlot(inst)) return ORVANT_BADINDEX;
    const std::string key = lipOutputName(index);
    double number = 0.0;
    const int status = readResult(lipResults[static_cast<size_t>(inst)], key, number);
    if (status == 0) value->vals.real = number;
    return status;
  });
}

extern "C" void aimCleanup()
{
  lipCatchAll("aimCleanup", [] {
    lipResults.clear();
    lipSolvers.clear();
    return 0;
  });
}
