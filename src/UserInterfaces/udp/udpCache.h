// The plug-in glue of the solid modeller: the argument cache that every plug-in keeps and
// the udp* entry points over it (platform/lathor/udpEntryPoints.h), written once and
// compiled into each plug-in, which gives only its argument table, its udpNumBodys and
// its work inside udpExecute.
//
// Contract for a plug-in:
//  - It defines VARN::udp::plugin once, with its table (argNames, argTypes, argIdefs,
//    argDdefs: nArgs entries each, static for the life of the library) checked at compile
//    time with static_assert(VARN::udp::knownArgTypes(argTypes)).
//  - Its work is called by udpExecute with the outputs cleared (body null, mesh count 0,
//    text null). It calls cacheArguments() when it freezes the current values (the wake
//    functions first of all); on success (0, with a body) the glue stores the body in the
//    record that call made. Anything it throws becomes -1 with a KV_strdup copy of what()
//    (an empty text for what is not a standard exception) and a null body: no exception
//    leaves an entry point.
//  - Memory: every array of the cache comes from KV_alloc/KV_reall and goes back with
//    KV_free. Record 0 holds the current values; records 1..numUdp() the values frozen
//    for each build, deep copies that belong to their record. Bodies are the host's.
//  - Messages go to standard output. One call at a time: the cache takes no lock.
#ifndef VARN_USERINTERFACES_UDP_UDPCACHE_H
#define VARN_USERINTERFACES_UDP_UDPCACHE_H

#include <cstddef>

#include "kelvane/kelvane.h"
#include "lathor/udpEntryPoints.h"

namespace VARN
{
namespace udp
{

// Type codes of the argument table.
enum ArgType
{
  RealOutput = -2,    // double, read by udpGet
  IntOutput = -1,     // int, read by udpGet
  Slot = 0,           // an 8-byte slot, neither set nor read
  IntInput = 1,       // int
  RealInput = 2,      // double
  StringInput = 3,    // characters and their NUL
  RealDotInput = 4    // double with a derivative array
};

constexpr bool knownArgType(int type) { return type >= RealOutput && type <= RealDotInput; }

template<std::size_t N>
constexpr bool knownArgTypes(const int (&types)[N])
{
  for (std::size_t i = 0; i < N; ++i)
    if (!knownArgType(types[i]))
      return false;
  return true;
}

// One argument of one record: the value array (size elements of the type; a string
// holds its characters and the NUL, size being its length), and for type 4 the
// derivative array of the same count (null otherwise).
struct udpArg
{
  void* val;
  double* dot;
  int size;
};

// One cached set of arguments: the body built with them (null in record 0 and for a
// build that failed or was cleaned), nArgs arguments in table order, and private data of
// the plug-in (freed with KV_free with the record; no plug-in of ours sets it).
struct udpRecord
{
  kvo ebody;
  udpArg* arg;
  void* data;
};

// What a plug-in gives the glue.
struct Plugin
{
  int nArgs;
  const char* const* argNames;  // lower case
  const int* argTypes;
  const int* argIdefs;
  const double* argDdefs;
  int numBodys;                 // input bodies of a function; 0 for a primitive
  // The work of udpExecute: input as the host hands it; the outputs start cleared.
  int (*execute)(kvo input, kvo* body, int* nMesh, char** text);
};

// Defined by each plug-in.
extern const Plugin plugin;

// Appends record numUdp()+1 with copies of record 0's values. The array grows first and
// the record is counted after, so a failed growth leaves the cache as it was; a value
// copy that fails leaves the counted record with a null body and what it holds so far.
// Either failure prints " udpExecute: problem caching arguments" and returns -4; so does
// a call before udpInitialize. 0 on success.
int cacheArguments();

// The number of cached builds, and record i (0 to numUdp(); udpInitialize made record 0).
int numUdp();
udpRecord& record(int i);

} // namespace udp
} // namespace VARN

#endif // VARN_USERINTERFACES_UDP_UDPCACHE_H
