// A plug-in over the glue for the host's tests: argument "mode" picks what a build does
// (0 a body: a copy of the first input body, or a new box for a primitive; 1 throws; 2
// fails with -21 and a text); output "nbody" tells how many bodies the input model held
// (-1 when the input was the context).
#include <stdexcept>

#include "UserInterfaces/udp/udpCache.h"

#ifndef LATHOR_TEST_NUMBODYS
#define LATHOR_TEST_NUMBODYS 2
#endif

namespace
{

using namespace VARN::udp;

const char* const argNames[] = {"mode", "nbody"};
constexpr int argTypes[] = {IntInput, IntOutput};
constexpr int argIdefs[] = {0, 0};
constexpr double argDdefs[] = {0, 0};
static_assert(knownArgTypes(argTypes), "every argument type is one of -2 to 4");

int inputBodies(kvo input, kvo& first)
{
  int oclass = 0, mtype = 0, nchild = 0;
  kvo geom = nullptr, *children = nullptr;
  int* senses = nullptr;
  if (KV_getTopology(input, &geom, &oclass, &mtype, nullptr, &nchild, &children, &senses) != KV_SUCCESS)
    return -1;
  first = nchild > 0 ? children[0] : nullptr;
  return nchild;
}

int execute(kvo input, kvo* body, int*, char** text)
{
  const int status = cacheArguments();
  if (status != 0)
    return status;
  const int mode = *static_cast<const int*>(record(numUdp()).arg[0].val);
  kvo first = nullptr;
  const int nbody = inputBodies(input, first);
  *static_cast<int*>(record(0).arg[1].val) = nbody;
  if (mode == 1)
    throw std::runtime_error("asked to fail");
  if (mode == 2)
  {
    *text = KV_strdup("kernel said no");
    return -21;
  }
  if (nbody < 0)
  {
    const double data[6] = {0, 0, 0, 1, 2, 3};
    return KV_makeSolidBody(input, KV_BOX, data, body);
  }
  return KV_copyObject(first, nullptr, body);
}

} // namespace

const Plugin VARN::udp::plugin = {2, argNames, argTypes, argIdefs, argDdefs, LATHOR_TEST_NUMBODYS, &execute};
