// The forced kernel answers of the wake tests, in front of the kernel's own calls.
#include "KernelShims.h"

#include <dlfcn.h>

namespace waketest
{

kvo failImprintOf = nullptr;
int indexAnswer = 0;
std::vector<std::pair<kvo, kvo>> forcedSame;

namespace
{
template<class Function>
Function kernel(const char* name)
{
  // RTLD_NEXT searches the objects loaded after the one holding this code, so the lookup skips the
  // definition below that has the same name. A default-scope lookup could return that definition
  // again and recurse.
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

} // namespace waketest

extern "C" int KV_imprintBody(kvo body, int nedge, const kvo* pairs, kvo* result)
{
  // The null test matters because failImprintOf is null by default: without it, a null body would
  // match and be refused here instead of reaching the kernel.
  if (body != nullptr && body == waketest::failImprintOf)
  {
    *result = nullptr;
    return KV_CONSTERR;
  }
  // Looked up once, on the first call that is passed on.
  static const auto imprint = waketest::kernel<int (*)(kvo, int, const kvo*, kvo*)>("KV_imprintBody");
  return imprint(body, nedge, pairs, result);
}

extern "C" int KV_isSame(kvo obj1, kvo obj2)
{
  for (const auto& pair : waketest::forcedSame)
    if ((pair.first == obj1 && pair.second == obj2) || (pair.first == obj2 && pair.second == obj1))
      return KV_SUCCESS;
  static const auto isSame = waketest::kernel<int (*)(kvo, kvo)>("KV_isSame");
  return isSame(obj1, obj2);
}

extern "C" int KV_indexBodyTopo(kvo body, kvo topo)
{
  if (waketest::indexAnswer != 0)
    return waketest::indexAnswer;
  static const auto index = waketest::kernel<int (*)(kvo, kvo)>("KV_indexBodyTopo");
  return index(body, topo);
}
