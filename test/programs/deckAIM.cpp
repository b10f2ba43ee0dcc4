// A small stand-in of the flow-solver input-deck module "deckAIM" for the test drivers'
// tests. Inputs "Boundary_Condition" (tuple, null), "Mach" (real 0.0) and
// "Overwrite_NML" (integer 0); no outputs. Each analysis step prints one line with what
// it was given: the analysis path, the linked analyses and the inputs before the run,
// the current directory after it.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "orvant/orvantModule.h"

extern "C" int aimInitialize(int, const char*, int* qFlag, void*, int* nIn, int* nOut,
                             int* nFields, char***, int**)
{
  *qFlag = 0;
  *nIn = 3;
  *nOut = 0;
  *nFields = 0;
  return 0;
}

extern "C" int aimInputs(int, void*, int index, char** name, orvantValue* value)
{
  switch (index)
  {
  case 1:
    *name = KV_strdup("Boundary_Condition");
    value->type = ORVANT_TUPLE;
    value->nullVal = ORVANT_ISNULL;
    value->vals.tuple = nullptr;
    return 0;
  case 2:
    *name = KV_strdup("Mach");
    value->vals.real = 0.0;
    return 0;
  case 3:
    *name = KV_strdup("Overwrite_NML");
    value->type = ORVANT_INTEGER;
    value->vals.integer = 0;
    return 0;
  default: return ORVANT_BADINDEX;
  }
}

extern "C" int aimOutputs(int, void*, int, char**, orvantValue*)
{
  return ORVANT_BADINDEX;
}

extern "C" int aimPreAnalysis(int, void* aimInfo, const char* path, orvantValue* inputs,
                              orvantErrs** errs)
{
  *errs = nullptr;
  const auto* info = static_cast<const orvantModuleInfo*>(aimInfo);
  const auto* record = static_cast<const orvantInstanceRecord*>(info->analysis);
  std::string parents;
  for (int i = 0; i < record->nParent; i++)
    parents += std::string(" ") + record->parents[i]->name;
  std::string pairs;
  const orvantValue& bc = inputs[0];
  if (bc.nullVal == ORVANT_NOTNULL)
    for (int i = 0; i < bc.length; i++)
      pairs += std::string(" [") + bc.vals.tuple[2 * i] + "|" + bc.vals.tuple[2 * i + 1] + "]";
  std::printf("deckAIM: pre-analysis in %s, parents%s, Mach %g, Overwrite_NML %d, "
              "Boundary_Condition %dx%d%s\n",
              path, parents.c_str(), inputs[1].vals.real, inputs[2].vals.integer, bc.nrow,
              bc.ncol, pairs.c_str());
  return 0;
}

extern "C" int aimPostAnalysis(int, void*, const char*, orvantErrs** errs)
{
  *errs = nullptr;
  char cwd[4096] = "?";
  if (getcwd(cwd, sizeof(cwd)) == nullptr) return ORVANT_DIRERROR;
  std::printf("deckAIM: post-analysis in %s\n", cwd);
  return 0;
}

extern "C" int aimCalcOutput(int, void*, const char*, int, orvantValue*, orvantErrs** errs)
{
  *errs = nullptr;
  return ORVANT_BADINDEX;
}

extern "C" void aimCleanup() {}
