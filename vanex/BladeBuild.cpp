// The blade build as far as this plug-in has it: the parameters are frozen for the build,
// and the build fails, since the generator run that makes the section files is not part
// of the plug-in yet.
#include "vanex/BladeBuild.h"

#include <cstdio>

#include "UserInterfaces/udp/udpCache.h"

namespace vanex
{

int blade_execute(kvo, kvo*, int*, char** text)
{
  int status = VARN::udp::cacheArguments();
  if (status == 0) status = -1;
  *text = static_cast<char*>(KV_alloc(25));
  if (*text) std::snprintf(*text, 25, "Kelvane status = %d", status);
  return status;
}

} // namespace vanex
