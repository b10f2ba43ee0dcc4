// What the wake plug-ins (wakeSlicer, wakeMarker) share: their one-argument table, the
// progress prefix of their console lines, the solid and sheet taken from the input
// model, and the wake name.
//
// Contract: the table is one dummy integer argument named "" (no call can name it).
// Bodies are read in model order; the model is neither changed nor deleted. A missing or
// mistyped "orvantGroup" on a sheet face raises KelvaneAttributeException, differing
// names AssertionException "wakeName == wakeNameFace"; kernel failures raise
// KelvaneException. Not thread safe: the plug-ins run on the modeller's thread.
#ifndef VARN_USERINTERFACES_ORVANTAIM_WAKEINPUTS_H
#define VARN_USERINTERFACES_ORVANTAIM_WAKEINPUTS_H

#include <string>

#include "Meshing/Kelvane/KVBody.h"
#include "UserInterfaces/udp/udpCache.h"

namespace VARN
{
namespace wake
{

inline const char* const argNames[1] = {""};
inline constexpr int argTypes[1] = {udp::IntInput};
inline constexpr int argIdefs[1] = {0};
inline constexpr double argDdefs[1] = {0.0};
static_assert(udp::knownArgTypes(argTypes), "every argument type is one of -2 to 4");

// The plug-in of a wake function (two input bodies) doing the given work.
constexpr udp::Plugin plugin(int (*work)(kvo, kvo*, int*, char**))
{
  return udp::Plugin{1, argNames, argTypes, argIdefs, argDdefs, 2, work};
}

// Written before every progress line: 26 blanks.
inline const std::string prefix(26, ' ');

// The "Expected one solid and one sheet body." line and its status, -21.
int expectedSolidAndSheet();

// The wake name: the sheet body's string "orvantGroup" when it has one, else its first
// face's; every face must carry a string "orvantGroup" equal to it.
std::string wakeName(const Kelvane::KVBody<3>& sheet);

} // namespace wake
} // namespace VARN

#endif // VARN_USERINTERFACES_ORVANTAIM_WAKEINPUTS_H
