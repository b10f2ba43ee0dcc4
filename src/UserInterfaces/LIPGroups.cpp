// Group numbering of the potential-flow solver from the bodies' face and edge attributes.
#include "UserInterfaces/LIPGroups.h"

#include "Meshing/Kelvane/KVEdge.h"
#include "Meshing/Kelvane/KVFace.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace
{

// Reads face names and edge marks off the bodies into plain data, then hands out group numbers
// from it. Trace groups and frame groups are counted separately, each from 0. The loop order is
// itself the numbering, so it must stay in step with the volume meshers.
constexpr int solidBody = 9;
constexpr int sheetBody = 8;
constexpr int faceBody = 7;

void reportMissing(const std::map<int, std::vector<int>>& missing, std::ostream& out)
{
  out << "Boundary conditions are missing on:" << std::endl;
  for (const auto& body : missing)
  {
    out << "Body  : " << body.first << std::endl;
    out << "Faces : ";
    for (std::size_t i = 0; i < body.second.size(); i++)
      out << (i == 0 ? "" : ", ") << body.second[i];
    out << std::endl << std::endl;
  }
}

} // namespace

std::vector<LIPBodyNames> readLIPBodyNames(const std::vector<Kelvane::KVBody<3>>& bodies)
{
  std::vector<LIPBodyNames> names;
  for (const Kelvane::KVBody<3>& body : bodies)
  {
    LIPBodyNames n;
    // A body that is neither solid, sheet nor face gets 6; its named faces still join the wake
    // groups, but its edges get no frame numbers.
    n.bodyType = body.isSolid() ? solidBody : body.isSheet() ? sheetBody : body.isFace() ? faceBody : 6;
    for (const Kelvane::KVFace<3>& face : body.getFaces())
    {
      // Left unset when the attribute is absent, which numberLIPGroups reports as a missing
      // condition.
      std::optional<std::string> bcName;
      if (face.hasAttribute("BCName"))
      {
        std::string text;
        face.getAttribute("BCName", text);
        bcName = text;
      }
      n.faceBCNames.push_back(bcName);
    }
    for (const Kelvane::KVEdge<3>& edge : body.getEdges())
    {
      if (edge.hasAttribute("Wake"))
        n.nWakeEdges++;
      if (edge.hasAttribute("Trefftz"))
        n.nTrefftzEdges++;
    }
    names.push_back(n);
  }
  return names;
}

LIPGroups numberLIPGroups(const std::vector<LIPBodyNames>& bodies, std::ostream& out)
{
  LIPGroups groups;
  std::map<int, std::vector<int>> missing;
  int g = 0;
  // Pass 0 takes the solids and pass 1 the rest, with g running on. A one-face sheet listed before
  // a six-face solid therefore gets group 6, and the solid 0 to 5.
  for (int pass = 0; pass < 2; pass++)
    for (std::size_t b = 0; b < bodies.size(); b++)
    {
      const bool solid = bodies[b].bodyType == solidBody;
      if (solid != (pass == 0))
        continue;
      const std::vector<std::optional<std::string>>& faces = bodies[b].faceBCNames;
      for (std::size_t f = 0; f < faces.size(); f++)
      {
        // An unnamed face uses up no number, and the loop goes on so that the listing covers every
        // such face.
        if (!faces[f])
          missing[(int)b + 1].push_back((int)f + 1);
        else if (solid)
          groups.BCBoundaryGroups[*faces[f]].push_back(g++);
        else
          groups.wakeGroups.push_back(g++);
      }
    }
  if (!missing.empty())
  {
    reportMissing(missing, out);
    VARN_ASSERT(false);
  }

  // Trefftz numbers start after the solids' wake edges: 3 wake edges and a sheet with 2 Trefftz
  // edges give groups 3 and 4.
  int k = 0;
  for (const LIPBodyNames& body : bodies)
    if (body.bodyType == solidBody)
      k += body.nWakeEdges;
  // Face bodies are wake sheets too, as in the tessellated model and the meshers, which
  // give their Trefftz edges frames.
  for (const LIPBodyNames& body : bodies)
    if (body.bodyType == sheetBody || body.bodyType == faceBody)
      for (int e = 0; e < body.nTrefftzEdges; e++)
        groups.TrefftzGroups.push_back(k++);
  return groups;
}

} // namespace VARN
