// udpErrorStr, the text a plug-in gives for a kernel status; its own unit, so that only
// the plug-ins that export it take it.
#include <cstdio>

#include "UserInterfaces/udp/udpCache.h"

extern "C" char* udpErrorStr(int status)
{
  const int length = 25;
  char* text = static_cast<char*>(KV_alloc(length));
  if (text != nullptr)
    std::snprintf(text, length, "Kelvane status = %d", status);
  return text;
}
