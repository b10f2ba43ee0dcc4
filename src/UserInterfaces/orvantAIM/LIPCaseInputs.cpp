// The case of an instance of the potential-flow module from the framework's bodies and
// the module's string inputs: reference values, mesher choices, boundary conditions with
// the control surfaces of the wire bodies, and the group tags of the bodies to mesh
// (LIPCaseInputs.h).
#include "UserInterfaces/orvantAIM/LIPCaseInputs.h"

#include <boost/python/dict.hpp>
#include <boost/python/extract.hpp>
#include <boost/python/str.hpp>
#include <boost/property_tree/exceptions.hpp>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Python/PyDict_impl.h"
#include "UserInterfaces/orvantAIM/aimUtil.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3D.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3DParams.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace
{


using Kelvane::KVBody;
using Kelvane::KVEdge;
using Kelvane::KVFace;
using Kelvane::KVNode;
using Kelvane::KVObject;

typedef BCParameters<BCLinearizedIncompressiblePotential3DVector<Real>> LIPBCParams;

// The six reference values of the case, by body attribute, with their defaults.
struct ReferenceRow
{
  const char* attribute;
  const char* key;
  double value;
};

std::vector<ReferenceRow> referenceValues(int nBody, const kvo* bodies)
{
  std::vector<ReferenceRow> rows = {
      {"orvantReferenceArea", "Sref", 1.0}, {"orvantReferenceChord", "Cref", 1.0},
      {"orvantReferenceSpan", "Bref", 1.0}, {"orvantReferenceX", "Xref", 0.0},
      {"orvantReferenceY", "Yref", 0.0},    {"orvantReferenceZ", "Zref", 0.0}};
  for (int k = 0; k < nBody; k++)
    for (ReferenceRow& row : rows)
    {
      int atype = 0, len = 0;
      const int* ints = nullptr;
      const double* reals = nullptr;
      const char* text = nullptr;
      if (KV_attributeRet(bodies[k], row.attribute, &atype, &len, &ints, &reals, &text) != 0) continue;
      if (atype != KV_ATTRREAL || len < 1 || reals == nullptr)
        VARN_RUNTIME_EXCEPTION(" varnLIPAIM: Attribute '%s' of body %d must hold a real!\n", row.attribute, k + 1);
      row.value = reals[0];
    }
  return rows;
}

// The value record of an analysis input by name.
const orvantValue& inputValue(void* aimInfo, const char* name)
{
  const int index = aim_valueIndex(aimInfo, name, ORVANT_ANALYSISIN);
  orvantValue* value = nullptr;
  const int status = aim_valueAt(aimInfo, index, ORVANT_ANALYSISIN, &value);
  if (status != 0) VARN_RUNTIME_EXCEPTION(" varnLIPAIM: aim_valueAt(%s) = %d\n", name, status);
  return *value;
}

std::string inputText(const orvantValue& value, const char* name)
{
  if (value.vals.string == nullptr)
    throw std::invalid_argument(std::string(" varnLIPAIM: input ") + name + " holds no text!\n");
  return value.vals.string;
}

// The dictionary of a JSON text input; a text that does not parse is refused naming the
// input, with the parser's reason, and so are an array (whose elements would fill a key
// of no name) and a number beyond the range of a double, named with its place.
void parseInput(PyDict& d, const orvantValue& value, const char* name)
{
  const std::string text = inputText(value, name);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && text[first] == '[')
    VARN_RUNTIME_EXCEPTION(" varnLIPAIM: input %s is a JSON array, not a dictionary!\n", name);
  try
  {
    d.fromJSON(text);
  }
  catch (const PyDict::NumberRangeError& e)
  {
    VARN_RUNTIME_EXCEPTION(" varnLIPAIM: input %s holds a number beyond the range of a double: %s = %s!\n", name,
                           e.path().c_str(), e.number().c_str());
  }
  catch (const boost::property_tree::ptree_error& e)
  {
    VARN_RUNTIME_EXCEPTION(" varnLIPAIM: input %s is not a JSON dictionary (%s)!\n", name, e.what());
  }
}

// The "Boundary_Condition" dictionary: every entry a dictionary, "bcType" read as
// "BCType", and the far-field conditions in place of any user entries of their names.
PyDict boundaryConditions(const orvantValue& input)
{
  if (input.nullVal == ORVANT_ISNULL) VARN_RUNTIME_EXCEPTION("Boundary conditions must be specified\n");
  PyDict bc;
  parseInput(bc, input, "Boundary_Condition");
  for (const std::string& key : bc.stringKeys())
  {
    std::unique_ptr<PyDict> sub;
    std::string printed;
    {
      PyInterpreterLock lock;
      const boost::python::object value = static_cast<const PyDict&>(bc)[key].value();
      if (PyDict_Check(value.ptr()))
        sub = std::make_unique<PyDict>(boost::python::extract<boost::python::dict>(value)(), bc.parent(), key);
      else
        printed = boost::python::extract<std::string>(boost::python::str(value))();
    }
    if (sub == nullptr)
      VARN_RUNTIME_EXCEPTION("Boundary_Condition must be a dictionary of dictionaries.\n\nkey '%s' contains : %s",
                             key.c_str(), printed.c_str());
    if (sub->has_key("bcType"))
    {
      (*sub)["BCType"] = (*sub)["bcType"];
      (*sub)["bcType"].del();
      bc[key] = *sub;
    }
  }
  PyDict inflow, outflow;
  inflow["BCType"] = std::string("Dirichlet");
  inflow["q"] = 0;
  outflow["BCType"] = std::string("Neumann");
  outflow["gradqn"] = 0;
  bc["Inflow"] = inflow;
  bc["Outflow"] = outflow;
  return bc;
}

// The control-surface condition of a wire body's group, stored in the dictionary.
void controlSurface(const KVBody<3>& wire, PyDict& bc)
{
  std::string group;
  wire.getAttribute("orvantGroup", group);
  const std::vector<KVEdge<3>> edges = wire.getEdges();
  if (edges.size() != 1)
    VARN_RUNTIME_EXCEPTION("WIREBODY with 'orvantGruop'=%s should only contain a single edge! Found %ld edges.\n",
                           group.c_str(), static_cast<long>(edges.size()));
  PyDict T;
  if (bc.has_key(group)) T = bc.get(LIPBCParams::EntryParam(group, NoDefault, "Boundary Condition Dictionary"));
  T["BCType"] = std::string("ControlSurface");
  if (!T.has_key("hinge"))
  {
    std::vector<KVNode<3>> nodes = wire.getNodes();
    VARN_ASSERT(nodes.size() == 2);
    if (nodes[0][1] > nodes[1][1]) std::swap(nodes[0], nodes[1]);
    const double d[3] = {nodes[1][0] - nodes[0][0], nodes[1][1] - nodes[0][1], nodes[1][2] - nodes[0][2]};
    const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(L > 0))
      VARN_RUNTIME_EXCEPTION(" varnLIPAIM: WIREBODY with 'orvantGroup'=%s has a hinge of zero length!\n",
                             group.c_str());
    T["hinge"] = std::vector<double>{d[0] / L, d[1] / L, d[2] / L};
  }
  if (!T.has_key("deflect"))
  {
    const bool onBody = wire.hasAttribute("deflect");
    if (onBody && edges[0].hasAttribute("deflect"))
      VARN_RUNTIME_EXCEPTION("Wirebody with 'orvantGruop'=%s has 'deflect' attribute both on the body and edge!\n",
                             group.c_str());
    double deflect = 0;
    (onBody ? static_cast<const KVObject&>(wire) : static_cast<const KVObject&>(edges[0])).getAttribute("deflect", deflect);
    T["deflect"] = deflect;
  }
  bc[group] = T;
}

// The group attributes of a meshed body and of its faces.
void tagBody(const KVBody<3>& body)
{
  const bool sheet = body.isSheet();
  for (KVFace<3> face : body.getFaces())
  {
    if (!face.hasAttribute("orvantGroup")) continue;
    std::string group;
    face.getAttribute("orvantGroup", group);
    if (sheet) face.addAttribute("Wake", group);
    face.addAttribute("BCName", group);
    if (!sheet && (group == "Inflow" || group == "Outflow")) face.addAttribute("AFLRfarfield", 1);
  }
  if (!body.hasAttribute("orvantGroup")) return;
  std::string group;
  body.getAttribute("orvantGroup", group);
  KVBody<3> tagged = body;
  if (sheet) tagged.addAttribute("Wake", group);
  tagged.addAttribute("BCName", group);
}

} // namespace

LIPCase lipCaseFromInputs(int inst, void* aimInfo, int nBody, const kvo* bodies)
{
  LIPCase c;
  for (const ReferenceRow& row : referenceValues(nBody, bodies)) c.caseDict[row.key] = row.value;
  PyDict surface, volume;
  parseInput(surface, inputValue(aimInfo, "Surface_Mesher"), "Surface_Mesher");
  c.caseDict["SurfaceMesher"] = surface;
  volume["Name"] = inputText(inputValue(aimInfo, "Volume_Mesher"), "Volume_Mesher");
  c.caseDict["VolumeMesher"] = volume;
  PyDict bc = boundaryConditions(inputValue(aimInfo, "Boundary_Condition"));
  for (int k = 0; k < nBody; k++)
  {
    const KVBody<3> body{KVObject(bodies[k])};
    if (body.isWire())
      controlSurface(body, bc);
    else
    {
      c.meshed.push_back(body);
      tagBody(body);
    }
  }
  c.caseDict["BCDict"] = bc;
  if (c.meshed.empty()) VARN_RUNTIME_EXCEPTION(" varnLIPAIM: No body to mesh: instance = %d!\n", inst);
  return c;
}

} // namespace VARN
