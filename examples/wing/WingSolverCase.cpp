// The solver case the analysis module makes of the bodies and the inputs.
#include "WingSolverCase.h"

#include <cstdlib>
#include <fstream>

#include "Meshing/Kelvane/KVFace.h"
#include "Python/Parameter.h"

namespace wing
{
namespace
{

// The real attribute `name` of the last body carrying it, else `fallback`.
double reference(const std::vector<VARN::Kelvane::KVBody<3>>& bodies, const std::string& name, double fallback)
{
  double value = fallback;
  for (const VARN::Kelvane::KVBody<3>& body : bodies)
    if (body.hasAttribute(name))
      body.getAttribute(name, value);
  return value;
}

// Stands in as the check that ParameterDict asks for, so that a boundary entry is fetched without
// its content being judged here.
void acceptAny(VARN::PyDict) {}

const char* const defaultSurfaceMesher = R"({"Name":"Kelvane", "Tess_Params":[0.025,0.001,15.00]})";

} // namespace

VARN::PyDict prepareSolverCase(const std::vector<VARN::Kelvane::KVBody<3>>& bodies, const Inputs& inputs)
{
  using VARN::PyDict;
  PyDict caseDict;
  const char* const keys[6] = {"Sref", "Cref", "Bref", "Xref", "Yref", "Zref"};
  const char* const attributes[6] = {"orvantReferenceArea", "orvantReferenceChord", "orvantReferenceSpan",
                                     "orvantReferenceX", "orvantReferenceY", "orvantReferenceZ"};
  // The first three keys are sizes and default to 1; the last three are coordinates and default to
  // 0.
  for (int k = 0; k < 6; k++)
    caseDict[keys[k]] = reference(bodies, attributes[k], k < 3 ? 1.0 : 0.0);

  PyDict surface;
  surface.fromJSON(inputValue(inputs, "Surface_Mesher", defaultSurfaceMesher));
  caseDict["SurfaceMesher"] = surface;
  PyDict volume;
  volume["Name"] = inputValue(inputs, "Volume_Mesher", "TetGen");
  caseDict["VolumeMesher"] = volume;

  const std::string conditions = inputValue(inputs, "Boundary_Condition", "");
  // An input given as "Boundary_Condition=" is refused like one that was never set.
  if (conditions.empty())
    throw WingCaseError("Boundary conditions must be specified");
  PyDict bc;
  bc.fromJSON(conditions);
  for (const std::string& key : bc.stringKeys())
  {
    // The entry is taken out, altered and stored again under its key at the end of the pass.
    PyDict entry = bc.get(VARN::ParameterDict(key, VARN::NoDefault, acceptAny, "Boundary Condition"));
    if (entry.has_key("bcType"))
    {
      // The value is copied to the new key before the old one is deleted. If an entry has both
      // spellings, the one from "bcType" wins.
      entry["BCType"] = entry.get(VARN::ParameterString("bcType", VARN::NoDefault, ""));
      entry["bcType"].del();
    }
    bc[key] = entry;
  }
  PyDict inflow, outflow;
  inflow.fromJSON(R"({"BCType": "Dirichlet", "q": 0})");
  outflow.fromJSON(R"({"BCType": "Neumann", "gradqn": 0})");
  // Assigned after the loop, so these two replace entries of the same names from the input.
  bc["Inflow"] = inflow;
  bc["Outflow"] = outflow;
  caseDict["BCDict"] = bc;

  // The loops copy the body and face wrappers, yet the attributes reach the caller's bodies,
  // although the vector is const.
  for (VARN::Kelvane::KVBody<3> body : bodies)
    for (VARN::Kelvane::KVFace<3> face : body.getFaces())
      if (face.hasAttribute("orvantGroup"))
      {
        std::string group;
        face.getAttribute("orvantGroup", group);
        // A sheet face grouped "Wake" gets both "Wake" and "BCName" with that text; a solid's face
        // grouped "Wing" gets only "BCName". Faces without a group are left as they are.
        if (body.isSheet()) face.addAttribute("Wake", group);
        face.addAttribute("BCName", group);
      }
  return caseDict;
}

VARN::PyDict flightCondition(const Inputs& inputs)
{
  const char* const names[5] = {"Alpha", "Beta", "RollRate", "PitchRate", "YawRate"};
  const char* const keys[5] = {"alpha", "beta", "rollRate", "pitchRate", "yawRate"};
  VARN::PyDict flight;
  for (int k = 0; k < 5; k++)
  {
    // The "0" applies only to an input that is not set; one set to an empty text fails the test
    // below.
    const std::string text = inputValue(inputs, names[k], "0");
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Blanks after the number are allowed here, and strtod skips those before it, so " 4 " reads
    // as 4, while "4deg" is refused.
    if (end == text.c_str() || !trimmed(end).empty())
      throw WingCaseError(std::string("input ") + names[k] + " is not a number: '" + text + "'");
    flight[keys[k]] = value;
  }
  return flight;
}

} // namespace wing
