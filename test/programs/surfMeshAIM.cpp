// A small stand-in of the surface-mesh module "surfMeshAIM" for the test drivers' tests.
// Inputs "ff_nseg" (integer 0) and "ref_len" (real 0.0); output "Done" (integer, 1 after a
// pre-analysis). Each analysis step prints one line with the inputs it was given.
#include <cstdio>

#include "orvant/orvantModule.h"

namespace
{
bool meshed = false;
}

extern "C" int aimInitialize(int, const char*, int* qFlag, void*, int* nIn, int* nOut,
                             int* nFields, char***, int**)
{
  *qFlag = 0;
  *nIn = 2;
  *nOut = 1;
  *nFields = 0;
  return 0;
}

extern "C" int aimInputs(int, void*, int index, char** name, orvantValue* value)
{
  switch (index)
  {
  case 1:
    *name = KV_strdup("ff_nseg");
    value->type = ORVANT_INTEGER;
    value->vals.integer = 0;
    return 0;
  case 2:
    *name = KV_strdup("ref_len");
    value->vals.real = 0.0;
    return 0;
  default: return ORVANT_BADINDEX;
  }
}

extern "C" int aimOutputs(int, void*, int index, char** name, orvantValue* form)
{
  if (index != 1) return ORVANT_BADINDEX;
  *name = KV_strdup("Done");
  form->type = ORVANT_INTEGER;
  return 0;
}

extern "C" int aimPreAnalysis(int, void*, const char* path, orvantValue* inputs,
                              orvantErrs** errs)
{
  *errs = nullptr;
  std::printf("surfMeshAIM: pre-analysis in %s, ff_nseg %d, ref_len %g\n", path,
              inputs[0].vals.integer, inputs[1].vals.real);
  meshed = true;
  return 0;
}

extern "C" int aimPostAnalysis(int, void*, const char*, orvantErrs** errs)
{
  *errs = nullptr;
  std::printf("surfMeshAIM: post-analysis\n");
  return 0;
}

extern "C" int aimCalcOutput(int, void*, const char*, int index, orvantValue* value,
                             orvantErrs** errs)
{
  *errs = nullptr;
  if (index != 1) return ORVANT_BADINDEX;
  value->vals.integer = meshed ? 1 : 0;
  return 0;
}

extern "C" void aimCleanup()
{
  meshed = false;
}
