// The wake name of a sheet and the message for inputs without a solid and a sheet.
#include "UserInterfaces/orvantAIM/WakeInputs.h"

#include <iostream>

namespace VARN
{
namespace wake
{

int expectedSolidAndSheet()
{
  std::cout << " udpExecute: Expected one solid and one sheet body." << std::endl;
  return -21;
}

std::string wakeName(const Kelvane::KVBody<3>& sheet)
{
  std::string wakeName;
  if (sheet.hasAttribute("orvantGroup"))
    sheet.getAttribute("orvantGroup", wakeName);
  for (const Kelvane::KVFace<3>& face : sheet.getFaces())
  {
    std::string wakeNameFace;
    face.getAttribute("orvantGroup", wakeNameFace);
    if (wakeName.empty())
      wakeName = wakeNameFace;
    VARN_ASSERT(wakeName == wakeNameFace);
  }
  return wakeName;
}

} // namespace wake
} // namespace VARN
