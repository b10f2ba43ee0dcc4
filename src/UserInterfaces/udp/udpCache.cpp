// The argument cache of a modeller plug-in and the entry points that read and change it:
// initialisation, reset, set, get, derivatives, clean, execute (around the plug-in's
// work), mesh and sensitivity.
#include "UserInterfaces/udp/udpCache.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

namespace VARN
{
namespace udp
{

namespace
{

udpRecord* udps = nullptr;
int nUdp = 0;
// The record that cacheArguments made in the udpExecute now running (0: none).
int building = 0;

const double negligibleDot = 1.0E-6;

std::size_t elementSize(int type)
{
  switch (type)
  {
  case IntInput:
  case IntOutput:
    return sizeof(int);
  case StringInput:
    return 1;
  default:
    return sizeof(double);
  }
}

// A zero-filled block from the kernel's allocator, or null.
void* zeroed(std::size_t nbytes)
{
  void* block = KV_alloc(nbytes);
  if (block != nullptr)
    std::memset(block, 0, nbytes);
  return block;
}

// The name lower-cased into buffer: 0, or -6 for a null, empty or over-long name.
int lowered(const char* name, char (&buffer)[256])
{
  if (name == nullptr)
    return -6;
  const std::size_t n = strnlen(name, sizeof(buffer));
  if (n == 0 || n >= sizeof(buffer))
    return -6;
  for (std::size_t i = 0; i <= n; ++i)
    buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return 0;
}

// Index of the argument of that (lower-case) name, the first in table order; -1 if none.
int findArg(const char* name)
{
  for (int i = 0; i < plugin.nArgs; ++i)
    if (std::strcmp(name, plugin.argNames[i]) == 0)
      return i;
  return -1;
}

// Index of the first build record of the body; 0 when it is not cached.
int findBody(kvo body)
{
  for (int i = 1; i <= nUdp; ++i)
    if (udps[i].ebody == body)
      return i;
  return 0;
}

// The "not known" line of udpSet and udpGet, listing the inputs or the outputs.
void notKnown(const char* entry, const char* name, bool outputs)
{
  std::printf(" %s: Parameter \"%s\" not known.  should be one of:", entry, name);
  for (int i = 0; i < plugin.nArgs; ++i)
  {
    const int type = plugin.argTypes[i];
    if (outputs ? (type == IntOutput || type == RealOutput) : (type >= IntInput && type <= RealDotInput))
      std::printf(" %s", plugin.argNames[i]);
  }
  std::printf("\n");
  std::fflush(stdout);
}

int problemCaching()
{
  std::printf(" udpExecute: problem caching arguments\n");
  std::fflush(stdout);
  return -4;
}

void releaseRecord(udpRecord& record)
{
  if (record.arg != nullptr)
    for (int i = 0; i < plugin.nArgs; ++i)
    {
      KV_free(record.arg[i].val);
      KV_free(record.arg[i].dot);
    }
  KV_free(record.arg);
  KV_free(record.data);
  record = udpRecord{nullptr, nullptr, nullptr};
}

// Record 0 as the first udpInitialize makes it: one value of each argument.
int makeRecord0()
{
  udps = static_cast<udpRecord*>(zeroed(sizeof(udpRecord)));
  if (udps == nullptr)
    return -4;
  udps[0].arg = static_cast<udpArg*>(zeroed(plugin.nArgs * sizeof(udpArg)));
  if (udps[0].arg == nullptr)
    return -4;
  for (int i = 0; i < plugin.nArgs; ++i)
  {
    const int type = plugin.argTypes[i];
    if (!knownArgType(type))
      return -5;
    udpArg& arg = udps[0].arg[i];
    arg.size = 1;
    arg.val = zeroed(type == StringInput ? 512 : elementSize(type));
    if (type == RealDotInput)
      arg.dot = static_cast<double*>(zeroed(sizeof(double)));
    if (arg.val == nullptr || (type == RealDotInput && arg.dot == nullptr))
      return -4;
  }
  return 0;
}

// Record 0's inputs back to their defaults: all size values (a string empty), or only
// the first when first is set (then size 1). Arrays always hold at least one element.
void writeDefaults(bool first)
{
  udpRecord& r0 = udps[0];
  for (int i = 0; i < plugin.nArgs; ++i)
  {
    udpArg& arg = r0.arg[i];
    const int type = plugin.argTypes[i];
    if (type < IntInput || type > RealDotInput)
      continue;
    if (type == StringInput)
    {
      static_cast<char*>(arg.val)[0] = '\0';
      arg.size = 0;
      continue;
    }
    if (first)
      arg.size = 1;
    for (int k = 0; k < (arg.size < 1 ? 1 : arg.size); ++k)
    {
      if (type == IntInput)
        static_cast<int*>(arg.val)[k] = plugin.argIdefs[i];
      else
        static_cast<double*>(arg.val)[k] = plugin.argDdefs[i];
      if (type == RealDotInput)
        arg.dot[k] = 0;
    }
  }
}

// The value of a type-1 argument: rounded half away from zero; false for a value that is
// not a number or whose rounding does not fit in an int.
bool rounded(double value, int& result)
{
  const double r = value < 0 ? value - 0.5 : value + 0.5;
  if (!(r > -2147483649.0 && r < 2147483648.0))
    return false;
  result = static_cast<int>(r);
  return true;
}

// New arrays for count values of the argument (at least one element), filled from the
// caller's values; record 0 changes only once all of them are made.
int storeValues(udpArg& arg, int type, const void* values, int count)
{
  const std::size_t n = count < 1 ? 1 : static_cast<std::size_t>(count);
  const std::size_t nbytes = type == StringInput ? static_cast<std::size_t>(count) + 1 : n * elementSize(type);
  void* val = zeroed(nbytes);
  double* dot = type == RealDotInput ? static_cast<double*>(zeroed(n * sizeof(double))) : nullptr;
  if (val == nullptr || (type == RealDotInput && dot == nullptr))
  {
    KV_free(val);
    KV_free(dot);
    return -4;
  }
  int size = count;
  if (type == StringInput)
  {
    // The caller's count may exceed its text: copy no more than the text.
    const char* text = static_cast<const char*>(values);
    size = static_cast<int>(strnlen(text, static_cast<std::size_t>(count)));
    std::memcpy(val, text, static_cast<std::size_t>(size));
  }
  else if (type == IntInput)
  {
    for (int k = 0; k < count; ++k)
      if (!rounded(static_cast<const double*>(values)[k], static_cast<int*>(val)[k]))
      {
        KV_free(val);
        return -5;
      }
  }
  else
    std::memcpy(val, values, static_cast<std::size_t>(count) * sizeof(double));
  KV_free(arg.val);
  KV_free(arg.dot);
  arg = udpArg{val, dot, size};
  return 0;
}

// A deep copy of one argument of record 0 into a build record.
bool copyArg(const udpArg& from, int type, udpArg& to)
{
  to.size = from.size;
  if (type == StringInput)
  {
    const std::size_t nbytes = static_cast<std::size_t>(from.size) + 1;
    to.val = KV_alloc(nbytes);
    if (to.val != nullptr)
      std::memcpy(to.val, from.val, nbytes);
    return to.val != nullptr;
  }
  if (from.size < 1)
    return true;
  const std::size_t nbytes = static_cast<std::size_t>(from.size) * elementSize(type);
  to.val = KV_alloc(nbytes);
  if (to.val == nullptr)
    return false;
  std::memcpy(to.val, from.val, nbytes);
  if (type != RealDotInput)
    return true;
  to.dot = static_cast<double*>(KV_alloc(nbytes));
  if (to.dot != nullptr)
    std::memcpy(to.dot, from.dot, nbytes);
  return to.dot != nullptr;
}

int failed(kvo* body, char** text, const char* what)
{
  KV_free(*text);
  *text = KV_strdup(what);
  *body = nullptr;
  return -1;
}

} // namespace

int cacheArguments()
{
  if (udps == nullptr)
    return problemCaching();
  udpRecord* grown = static_cast<udpRecord*>(KV_reall(udps, (nUdp + 2) * sizeof(udpRecord)));
  if (grown == nullptr)
    return problemCaching();
  udps = grown;
  udpRecord& made = udps[nUdp + 1];
  made = udpRecord{nullptr, nullptr, nullptr};
  ++nUdp;
  building = nUdp;
  made.arg = static_cast<udpArg*>(zeroed(plugin.nArgs * sizeof(udpArg)));
  if (made.arg == nullptr)
    return problemCaching();
  for (int i = 0; i < plugin.nArgs; ++i)
    if (!copyArg(udps[0].arg[i], plugin.argTypes[i], made.arg[i]))
      return problemCaching();
  return 0;
}

int numUdp() { return nUdp; }

udpRecord& record(int i) { return udps[i]; }

} // namespace udp
} // namespace VARN

using namespace VARN::udp;

extern "C" int udpInitialize(int* nArgs, const char* const** names, const int** types, const int** idefaults,
                             const double** ddefaults)
{
  if (udps == nullptr)
  {
    const int status = makeRecord0();
    if (status != 0)
    {
      // A partly made record 0 is let go, so that the next call starts again.
      if (udps != nullptr)
        releaseRecord(udps[0]);
      KV_free(udps);
      udps = nullptr;
      return status;
    }
  }
  udps[0].ebody = nullptr;
  KV_free(udps[0].data);
  udps[0].data = nullptr;
  writeDefaults(false);
  if (nArgs != nullptr)
    *nArgs = plugin.nArgs;
  if (names != nullptr)
    *names = plugin.argNames;
  if (types != nullptr)
    *types = plugin.argTypes;
  if (idefaults != nullptr)
    *idefaults = plugin.argIdefs;
  if (ddefaults != nullptr)
    *ddefaults = plugin.argDdefs;
  return 0;
}

extern "C" int udpNumBodys(void) { return plugin.numBodys; }

extern "C" int udpReset(int flag)
{
  if (udps == nullptr)
    return 0;
  if (flag != 0)
  {
    for (int i = 0; i <= nUdp; ++i)
      releaseRecord(udps[i]);
    KV_free(udps);
    udps = nullptr;
    nUdp = 0;
    return 0;
  }
  writeDefaults(true);
  for (int i = 0; i <= nUdp; ++i)
    for (int k = 0; udps[i].arg != nullptr && k < plugin.nArgs; ++k)
      if (plugin.argTypes[k] == RealDotInput && udps[i].arg[k].dot != nullptr)
        for (int j = 0; j < udps[i].arg[k].size; ++j)
          udps[i].arg[k].dot[j] = 0;
  return 0;
}

extern "C" int udpSet(const char* name, const void* values, int count)
{
  char lower[256];
  if (lowered(name, lower) != 0)
    return -6;
  if (values == nullptr)
    return -2;
  const int i = findArg(lower);
  const int type = i < 0 ? Slot : plugin.argTypes[i];
  if (type < IntInput || type > RealDotInput)
  {
    notKnown("udpSet", name, false);
    return -5;
  }
  if (count < 0 || udps == nullptr)
    return -5;
  return storeValues(udps[0].arg[i], type, values, count);
}

extern "C" int udpGet(kvo body, const char* name, void* value)
{
  char lower[256];
  if (lowered(name, lower) != 0)
    return -6;
  if (value == nullptr)
    return -2;
  if (findBody(body) == 0)
    return -18;
  const int i = findArg(lower);
  const int type = i < 0 ? Slot : plugin.argTypes[i];
  if (type == IntOutput)
    *static_cast<int*>(value) = static_cast<const int*>(udps[0].arg[i].val)[0];
  else if (type == RealOutput)
    *static_cast<double*>(value) = static_cast<const double*>(udps[0].arg[i].val)[0];
  else
  {
    notKnown("udpGet", name, true);
    return -5;
  }
  return 0;
}

extern "C" int udpVel(kvo body, const char* name, const double* dots, int count)
{
  char lower[256];
  if (lowered(name, lower) != 0)
    return -6;
  if (dots == nullptr)
    return -2;
  const int found = findBody(body);
  if (found == 0)
    return -18;
  const int i = findArg(lower);
  if (i < 0)
    return -5;
  if (plugin.argTypes[i] == RealDotInput)
  {
    udpArg& arg = udps[found].arg[i];
    if (count != arg.size)
    {
      std::printf("size of value and dot do not agree\n");
      std::fflush(stdout);
      return -16;
    }
    if (count > 0)
      std::memcpy(arg.dot, dots, static_cast<std::size_t>(count) * sizeof(double));
    return 0;
  }
  for (int k = 0; k < count; ++k)
    if (!(std::fabs(dots[k]) <= negligibleDot))
      return -5;
  return 0;
}

extern "C" int udpClean(kvo body)
{
  const int found = findBody(body);
  if (found == 0)
    return -18;
  KV_free(udps[found].data);
  udps[found].data = nullptr;
  udps[found].ebody = nullptr;
  while (nUdp > 0 && udps[nUdp].ebody == nullptr)
  {
    releaseRecord(udps[nUdp]);
    --nUdp;
  }
  return 0;
}

extern "C" int udpExecute(kvo input, kvo* body, int* nMesh, char** text)
{
  if (body == nullptr || nMesh == nullptr || text == nullptr)
    return -2;
  *body = nullptr;
  *nMesh = 0;
  *text = nullptr;
  building = 0;
  int status;
  try
  {
    status = plugin.execute(input, body, nMesh, text);
  }
  catch (const std::exception& e)
  {
    status = failed(body, text, e.what());
  }
  catch (...)
  {
    status = failed(body, text, "");
  }
  if (status == 0 && building > 0 && building <= nUdp)
    udps[building].ebody = *body;
  building = 0;
  return status;
}

extern "C" int udpMesh(kvo body, int, int* imax, int* jmax, int* kmax, double** mesh)
{
  if (imax != nullptr)
    *imax = 0;
  if (jmax != nullptr)
    *jmax = 0;
  if (kmax != nullptr)
    *kmax = 0;
  if (mesh != nullptr)
    *mesh = nullptr;
  return findBody(body) == 0 ? -18 : 0;
}

extern "C" int udpSensitivity(kvo body, int, int, int, const double*, double*)
{
  return findBody(body) == 0 ? -18 : -17;
}
