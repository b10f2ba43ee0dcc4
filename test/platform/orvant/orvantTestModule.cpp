// A small analysis module for the framework stand-in's tests. Inputs "Count" (integer
// 2), "Scale" (real 1.5), "Label" (text "none"), "Pairs" (tuple, null); outputs "Sum"
// (Count x Scale + number of bodies, after a run), "Instance" (integer) and "Log" (the
// entry points called so far, as a text). A run whose "Label" is "tess" tessellates body
// 1 and hands it to the framework. Built with and without aimPostAnalysis.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "UserInterfaces/orvantAIM/aimUtil.h"

namespace
{

std::string callLog;
int instances = 0;
std::vector<double> sums; // per instance; NaN before the first run

void note(const std::string& call)
{
  callLog += callLog.empty() ? call : "," + call;
}

char* text(const char* s)
{
  return KV_strdup(s);
}

} // namespace

extern "C" int aimInitialize(int, const char*, int* qFlag, void*, int* nIn, int* nOut,
                             int* nFields, char*** fnames, int** ranks)
{
  const int query = *qFlag;
  *qFlag = 0;
  *nIn = 4;
  *nOut = 3;
  note(query == 1 ? "query" : "init");
  if (query == 1) return 0;
  *nFields = 1;
  *ranks = static_cast<int*>(KV_alloc(sizeof(int)));
  (*ranks)[0] = 1;
  *fnames = static_cast<char**>(KV_alloc(sizeof(char*)));
  (*fnames)[0] = text("Pressure");
  instances++;
  sums.resize(static_cast<size_t>(instances), std::nan(""));
  return 0;
}

extern "C" int aimInputs(int, void*, int index, char** name, orvantValue* value)
{
  note("in" + std::to_string(index));
  static const char* const names[] = {"Count", "Scale", "Label", "Pairs"};
  if (index < 1 || index > 4) return ORVANT_BADINDEX;
  *name = text(names[index - 1]);
  switch (index)
  {
  case 1: value->type = ORVANT_INTEGER; value->vals.integer = 2; break;
  case 2: value->type = ORVANT_REAL; value->vals.real = 1.5; break;
  case 3: value->type = ORVANT_STRING; value->vals.string = text("none"); break;
  default:
    value->type = ORVANT_TUPLE;
    value->nullVal = ORVANT_ISNULL;
    value->vals.tuple = nullptr;
    break;
  }
  return 0;
}

extern "C" int aimOutputs(int, void*, int index, char** name, orvantValue* form)
{
  note("out" + std::to_string(index));
  static const char* const names[] = {"Sum", "Instance", "Log"};
  static const int types[] = {ORVANT_REAL, ORVANT_INTEGER, ORVANT_STRING};
  if (index < 1 || index > 3) return ORVANT_BADINDEX;
  *name = text(names[index - 1]);
  form->type = types[index - 1];
  return 0;
}

// The inputs array must be the records the kit finds in the input list.
extern "C" int aimPreAnalysis(int inst, void* aimInfo, const char*, orvantValue* inputs,
                              orvantErrs** errs)
{
  note("pre");
  *errs = nullptr;
  for (int i = 1; i <= 4; i++)
  {
    orvantValue* record = nullptr;
    if (aim_valueAt(aimInfo, i, ORVANT_ANALYSISIN, &record) != 0 || record != &inputs[i - 1])
      return ORVANT_BADVALUE;
  }
  int nBody = 0;
  kvo* bodies = nullptr;
  int status = aim_getBodies(aimInfo, nullptr, &nBody, &bodies);
  if (status != 0) return status;
  const int label = aim_valueIndex(aimInfo, "Label", ORVANT_ANALYSISIN);
  if (label < 1) return label;
  if (std::string(inputs[label - 1].vals.string) == "tess")
  {
    const double params[3] = {0.5, 0.1, 30.0};
    kvo tess = nullptr;
    if ((status = KV_makeTessBody(bodies[0], params, &tess)) != 0) return status;
    if ((status = aim_setTess(aimInfo, tess)) != 0)
    {
      KV_deleteObject(tess);
      return status;
    }
  }
  sums[static_cast<size_t>(inst)] = inputs[0].vals.integer * inputs[1].vals.real + nBody;
  return 0;
}

#ifndef ORVANT_TEST_NO_POST
extern "C" int aimPostAnalysis(int, void*, const char*, orvantErrs** errs)
{
  note("post");
  *errs = nullptr;
  return 0;
}
#endif

extern "C" int aimCalcOutput(int inst, void*, const char*, int index, orvantValue* value,
                             orvantErrs** errs)
{
  *errs = nullptr;
  switch (index)
  {
  case 1:
    if (std::isnan(sums[static_cast<size_t>(inst)])) return ORVANT_NOOUTPUT;
    value->vals.real = sums[static_cast<size_t>(inst)];
    return 0;
  case 2:
    value->vals.integer = inst;
    return 0;
  case 3:
    KV_free(value->vals.string);
    value->vals.string = text(callLog.c_str());
    return 0;
  default:
    return ORVANT_BADINDEX;
  }
}

extern "C" void aimCleanup()
{
  std::printf("orvantTestModule: cleanup of %d instances\n", instances);
  instances = 0;
  sums.clear();
  callLog.clear();
}
