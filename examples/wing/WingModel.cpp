// The sample wing's model through the kernel layer: the sections, the sewn wing solid,
// the wake sheet, the far-field box around both and the attributes the module reads.
#include "WingModel.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "Meshing/Kelvane/KVEdge.h"
#include "Meshing/Kelvane/KVFace.h"
#include "Meshing/Kelvane/KVModel.h"
#include "Meshing/KVTess/WakedFarFieldBox.h"
#include "kelvane/kelvane.h"

namespace wing
{

using namespace VARN;
using namespace VARN::Kelvane;

namespace
{

const double chord = 1.0;
const double span = 6.0;
// Points of a section per side; cosine spacing clusters them at both edges.
const int sidePoints = 40;
const char* const wakeName = "Wake";

struct KernelError : std::runtime_error
{
  KernelError(const char* call, int status)
    : std::runtime_error(std::string(call) + " failed with status " + std::to_string(status))
  {
  }
};

void check(int status, const char* call)
{
  if (status < 0)
    throw KernelError(call, status);
}

// Half thickness of the symmetric four-digit section at x (fraction of the chord), with
// the last coefficient that closes the trailing edge.
double halfThickness(double thickness, double x)
{
  return 5 * thickness * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1036 * x * x * x * x);
}

// The section at span station y: one curve from the trailing edge along the lower side to
// the leading edge and back along the upper side, so that the skin's normal points out.
kvo section(kvo context, double thickness, double y)
{
  const double pi = std::acos(-1.0);
  std::vector<double> points;
  for (int i = 0; i <= 2 * sidePoints; i++)
  {
    const double x = 0.5 * (1 + std::cos(pi * i / sidePoints));  // 1 -> 0 -> 1
    const double z = (i < sidePoints ? -1 : 1) * halfThickness(thickness, x);
    points.insert(points.end(), {chord * x, y, chord * z});
  }
  points[2] = points[points.size() - 1] = 0;  // both ends exactly on the trailing edge
  const int sizes[2] = {2 * sidePoints + 1, 0};
  kvo curve = nullptr;
  check(KV_approximate(context, 0, 0.0, sizes, points.data(), &curve), "KV_approximate");
  return curve;
}

kvo nodeAt(kvo context, kvo curve, double t)
{
  double result[9];
  check(KV_evaluate(curve, &t, result), "KV_evaluate");
  kvo node = nullptr;
  check(KV_makeTopology(context, nullptr, KV_NODE, 0, result, 0, nullptr, nullptr, &node), "KV_makeTopology");
  return node;
}

// A planar tip face bounded by the section, in two edges that meet at the leading edge.
kvo tipFace(kvo context, kvo curve)
{
  kvo te = nodeAt(context, curve, 0.0), le = nodeAt(context, curve, 0.5);
  kvo lower[2] = {te, le}, upper[2] = {le, te};
  const double lowerRange[2] = {0.0, 0.5}, upperRange[2] = {0.5, 1.0};
  kvo edges[2];
  check(KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, lowerRange, 2, lower, nullptr, &edges[0]), "KV_makeTopology");
  check(KV_makeTopology(context, curve, KV_EDGE, KV_TWONODE, upperRange, 2, upper, nullptr, &edges[1]), "KV_makeTopology");
  const int senses[2] = {1, 1};
  kvo loop = nullptr, face = nullptr;
  check(KV_makeTopology(context, nullptr, KV_LOOP, KV_CLOSED, nullptr, 2, edges, senses, &loop), "KV_makeTopology");
  check(KV_makeFace(loop, KV_SFORWARD, nullptr, &face), "KV_makeFace");
  return face;
}

// The wing solid: the skin through the two end sections (split at the leading edge) and
// the tip faces, sewn.
KVBody<3> wingSolid(kvo context, double thickness)
{
  kvo curves[2] = {section(context, thickness, -0.5 * span), section(context, thickness, 0.5 * span)};
  kvo skin = nullptr;
  check(KV_skinning(context, 2, curves, 1, &skin), "KV_skinning");
  const double lowerLimits[4] = {0.0, 0.5, 0.0, 1.0}, upperLimits[4] = {0.5, 1.0, 0.0, 1.0};
  kvo faces[4];
  check(KV_makeFace(skin, KV_SFORWARD, lowerLimits, &faces[0]), "KV_makeFace");
  check(KV_makeFace(skin, KV_SFORWARD, upperLimits, &faces[1]), "KV_makeFace");
  faces[2] = tipFace(context, curves[0]);
  faces[3] = tipFace(context, curves[1]);
  kvo model = nullptr;
  check(KV_sewFaces(4, faces, 0.0, 0, &model), "KV_sewFaces");
  const KVModel<3> sewnModel(model);
  const std::vector<KVBody<3>> sewn = sewnModel.getBodies();
  if (sewn.empty() || !sewn[0].isSolid())
    throw std::runtime_error("the sewn wing is not a solid");
  return clone(std::vector<KVBody<3>>{sewn[0]}).at(0);  // outlives the sewing's model
}

kvo straightCurve(kvo context, const std::vector<double>& from, const std::vector<double>& to)
{
  std::vector<double> points;
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++)
      points.push_back(from[k] + 0.5 * i * (to[k] - from[k]));
  const int sizes[2] = {3, 0};
  kvo curve = nullptr;
  check(KV_approximate(context, 0, 0.0, sizes, points.data(), &curve), "KV_approximate");
  return curve;
}

// The wake sheet: the ruled surface from the trailing edge to a line beyond the far field.
KVBody<3> wakeSheet(kvo context, const std::array<double, 6>& farField)
{
  const double x0 = chord, x1 = farField[0] + farField[3] + 1, y = 0.5 * span;
  kvo lines[2] = {straightCurve(context, {x0, -y, 0}, {x0, y, 0}), straightCurve(context, {x1, -y, 0}, {x1, y, 0})};
  kvo ruled = nullptr;
  check(KV_skinning(context, 2, lines, 1, &ruled), "KV_skinning");
  const double limits[4] = {0.0, 1.0, 0.0, 1.0};
  kvo face = nullptr, shell = nullptr, sheet = nullptr;
  check(KV_makeFace(ruled, KV_SFORWARD, limits, &face), "KV_makeFace");
  check(KV_makeTopology(context, nullptr, KV_SHELL, KV_OPEN, nullptr, 1, &face, nullptr, &shell), "KV_makeTopology");
  check(KV_makeTopology(context, nullptr, KV_BODY, KV_SHEETBODY, nullptr, 1, &shell, nullptr, &sheet), "KV_makeTopology");
  KVBody<3> body{KVObject(sheet)};
  body.addAttribute("Wake", std::string(wakeName));
  return body;
}

// Interior parameters of an edge, cosine-spaced over its range.
std::vector<double> cosinePoints(const KVEdge<3>& edge, int trefftzPoints)
{
  double range[2];
  int periodic = 0;
  check(KV_getRange(edge.obj(), range, &periodic), "KV_getRange");
  const double pi = std::acos(-1.0);
  std::vector<double> t;
  for (int i = 1; i <= trefftzPoints; i++)
    t.push_back(range[0] + (range[1] - range[0]) * 0.5 * (1 - std::cos(pi * i / (trefftzPoints + 1))));
  return t;
}

// The wake sheet's edges as the module reads them: "Kutta" where the sheet leaves the
// wing, "TrailingVortex" on the free sides ("Trefftz" is the far-field box's).
void tagWakeEdges(const KVBody<3>& domain, const KVBody<3>& sheet, int trefftzPoints)
{
  const std::vector<KVEdge<3>> solidEdges = domain.getEdges();
  for (KVEdge<3> edge : sheet.getEdges())
  {
    if (edge.hasAttribute("Trefftz"))
    {
      edge.addAttribute(".tPos", cosinePoints(edge, trefftzPoints));
      continue;
    }
    bool kutta = false;
    for (const KVEdge<3>& solidEdge : solidEdges)
      kutta = kutta || (solidEdge.hasAttribute("Wake") && KV_isSame(edge.obj(), solidEdge.obj()) == 0);
    edge.addAttribute(kutta ? "Kutta" : "TrailingVortex", std::string(wakeName));
  }
}

// The groups of the domain's faces: the box faces' names (and the shape's box
// tessellation when it asks for one), "Wing" for the others.
void groupFaces(const KVBody<3>& domain, const KVBody<3>& sheet, const WingShape& shape)
{
  const std::array<double, 3>& box = shape.boxTessellation;
  for (KVFace<3> face : domain.getFaces())
  {
    std::string group = "Wing";
    if (face.hasAttribute("->BoxFace"))
    {
      face.getAttribute("BCName", group);
      if (box[0] > 0)
        face.addAttribute(".tParam", std::vector<double>(box.begin(), box.end()));
    }
    face.addAttribute("orvantGroup", group);
  }
  for (KVFace<3> face : sheet.getFaces())
  {
    face.addAttribute("orvantGroup", std::string(wakeName));
    face.addAttribute(".tParam", std::vector<double>(shape.wakeTessellation.begin(), shape.wakeTessellation.end()));
  }
}

} // namespace

namespace
{

// The box's extents along the axes from first on scaled by factor about the wing's centre.
WingShape scaledAxes(const WingShape& shape, double factor, int first)
{
  const double centre[3] = {0.5 * chord, 0, 0};
  WingShape scaled = shape;
  for (int k = first; k < 3; k++)
  {
    scaled.farField[k] = centre[k] + factor * (shape.farField[k] - centre[k]);
    scaled.farField[k + 3] = factor * shape.farField[k + 3];
  }
  return scaled;
}

} // namespace

WingShape scaledBox(const WingShape& shape, double factor)
{
  return scaledAxes(shape, factor, 0);
}

WingShape scaledSides(const WingShape& shape, double factor)
{
  return scaledAxes(shape, factor, 1);
}

WingShape withOutflow(const WingShape& shape, double distance)
{
  WingShape moved = shape;
  moved.farField[3] = chord + distance - shape.farField[0];
  return moved;
}

WingShape withInflow(const WingShape& shape, double distance)
{
  WingShape moved = shape;
  moved.farField[0] = -distance;
  moved.farField[3] = shape.farField[0] + shape.farField[3] + distance;
  return moved;
}

std::vector<KVBody<3>> makeWingModel(const KVContext& context, const WingShape& shape)
{
  if (!(shape.thickness > 0 && shape.thickness < 0.5))
    throw std::runtime_error("the thickness must lie between 0 and 0.5 of the chord");
  const std::array<double, 6>& box = shape.farField;
  if (!(box[0] < 0 && box[1] < -0.5 * span && box[2] < -shape.thickness && box[0] + box[3] > chord &&
        box[1] + box[4] > 0.5 * span && box[2] + box[5] > shape.thickness))
    throw std::runtime_error("the far-field box must hold the wing and end behind its trailing edge");
  const KVBody<3> wing = wingSolid(context.context(), shape.thickness);
  const KVBody<3> wake = wakeSheet(context.context(), box);
  std::vector<int> trefftz;
  std::vector<KVBody<3>> bodies = WakedFarFieldBox({wing, wake}, std::vector<double>(box.begin(), box.end()), trefftz);
  if (bodies.size() != 2 || trefftz.size() != 1)
    throw std::runtime_error("the far-field box did not give one domain and one wake ending on it");
  groupFaces(bodies[0], bodies[1], shape);
  tagWakeEdges(bodies[0], bodies[1], shape.trefftzPoints);
  for (KVBody<3>& body : bodies)
  {
    body.addAttribute("orvantReferenceArea", chord * span);
    body.addAttribute("orvantReferenceChord", chord);
    body.addAttribute("orvantReferenceSpan", span);
  }
  return bodies;
}

} // namespace wing
