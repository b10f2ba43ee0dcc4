// The group numbering of the potential-flow solver: which boundary-trace groups of the
// volume grid carry each boundary-condition name, which are the wake sheets, and which
// boundary-frame groups are the Trefftz edges, read off the model's bodies in the order
// in which the volume meshers number their groups.
//
// Contract:
//  - Boundary-trace groups: every face of every solid body (body type 9) in body order
//    and each body's face order, then the faces of every other body; only faces that
//    carry "BCName" get a group. Solid faces go to the entry of their name, the others
//    to the wake group list.
//  - Boundary-frame groups: the solid bodies' edges carrying "Wake" come first; the
//    edges of the sheet and face bodies (types 8 and 7) carrying "Trefftz" get the
//    numbers after them, in body and edge order, and form the Trefftz group list.
//  - numberLIPGroups: when a face has no name it writes the listing of the unnamed faces
//    (1-based body and face numbers) to `out` and raises AssertionException "false".
//  - readLIPBodyNames reads the attributes through the kernel wrapper; a "BCName" that
//    is not a string raises KelvaneAttributeException, kernel errors KelvaneException.
#ifndef VARN_USERINTERFACES_LIPGROUPS_H
#define VARN_USERINTERFACES_LIPGROUPS_H

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Meshing/Kelvane/KVBody.h"

namespace VARN
{

// What the numbering needs of one body.
struct LIPBodyNames
{
  int bodyType = 0;
  std::vector<std::optional<std::string>> faceBCNames;  // per face, in the body's order
  int nWakeEdges = 0;                                    // edges carrying "Wake"
  int nTrefftzEdges = 0;                                 // edges carrying "Trefftz"
};

struct LIPGroups
{
  std::map<std::string, std::vector<int>> BCBoundaryGroups;
  std::vector<int> wakeGroups;
  std::vector<int> TrefftzGroups;
};

std::vector<LIPBodyNames> readLIPBodyNames(const std::vector<Kelvane::KVBody<3>>& bodies);

LIPGroups numberLIPGroups(const std::vector<LIPBodyNames>& bodies, std::ostream& out);

} // namespace VARN

#endif // VARN_USERINTERFACES_LIPGROUPS_H
