// IntegrateBoundaryTrace_Dispatch<PDEND, BCNDConvert, BCVector, DiscTag>: what the
// builders of boundary-condition integrands share; here the refusal of a boundary
// condition that names no boundary-trace group.
//
// Contract: BCKeyError(key, groups) always raises DeveloperException with the text
// "Could not find: '<key>' in BoundaryGroups:\n" followed by one line " <name>\n" per
// entry of groups, in the map's key order.
#ifndef VARN_DISCRETIZATION_INTEGRATEBOUNDARYTRACE_DISPATCH_H
#define VARN_DISCRETIZATION_INTEGRATEBOUNDARYTRACE_DISPATCH_H

#include <map>
#include <string>
#include <vector>

#include "tools/VARNException.h"

namespace VARN
{

template <class PDEND, template <class, class> class BCNDConvert, class BCVector_, class DiscTag>
class IntegrateBoundaryTrace_Dispatch
{
public:
  [[noreturn]] static void BCKeyError(const std::string& key, const std::map<std::string, std::vector<int>>& groups)
  {
    std::string text = "Could not find: '" + key + "' in BoundaryGroups:\n";
    for (const auto& entry : groups)
      text += " " + entry.first + "\n";
    VARN_THROW(DeveloperException(text));
  }
};

} // namespace VARN

#endif // VARN_DISCRETIZATION_INTEGRATEBOUNDARYTRACE_DISPATCH_H
