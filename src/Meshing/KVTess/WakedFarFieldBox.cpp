// The waked far-field box: the solid wake edges marked, the box made and tagged, the
// solids subtracted, the sheets trimmed to the box, and the sheet edges that end on the
// far field tagged as Trefftz-plane edges floating in the far-field face they lie on.
#include "Meshing/KVTess/WakedFarFieldBox.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "Meshing/Kelvane/KVIntersection.h"
#include "Meshing/Kelvane/KVModel.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace Kelvane
{

namespace
{

bool same(const KVTopologyBase& a, const KVTopologyBase& b)
{
  return KV_isSame(a.obj(), b.obj()) == 0;
}

bool same(kvo a, const KVTopologyBase& b)
{
  return KV_isSame(a, b.obj()) == 0;
}

// A sheet edge and a solid edge are one when the kernel finds them the same and their end
// nodes agree (either way round for two-node edges).
bool sameEdge(const KVEdge<3>& sheetEdge, const KVEdge<3>& solidEdge)
{
  if (!same(sheetEdge, solidEdge))
    return false;
  const std::vector<KVNode<3>> a = sheetEdge.getNodes(), b = solidEdge.getNodes();
  if (solidEdge.isOneNode())
    return same(a.at(0), b.at(0));
  if (a.size() < 2 || b.size() < 2)
    return false;
  return (same(a[0], b[0]) && same(a[1], b[1])) || (same(a[0], b[1]) && same(a[1], b[0]));
}

// "Wake" of each sheet on every solid edge that is one of the sheet's edges; the count of
// marks made.
int markSolidWakeEdges(const std::vector<KVBody<3>>& solids, const std::vector<KVBody<3>>& sheets)
{
  int marked = 0;
  for (const KVBody<3>& sheet : sheets)
  {
    if (!sheet.hasAttribute("Wake"))
      continue;
    std::string wake;
    sheet.getAttribute("Wake", wake);
    const std::vector<KVEdge<3>> sheetEdges = sheet.getEdges();
    for (const KVBody<3>& solid : solids)
    {
      std::vector<KVEdge<3>> solidEdges = solid.getEdges();
      for (const KVEdge<3>& sheetEdge : sheetEdges)
        for (std::size_t n = 0; n < solidEdges.size(); ++n)
          if (sameEdge(sheetEdge, solidEdges[n]))
          {
            solidEdges[n].addAttribute("Wake", wake);
            std::cout << "Marking Solid Edge " << n + 1 << " : " << wake << std::endl;
            ++marked;
          }
    }
  }
  return marked;
}

// The box primitive with its boundary names, face positions, Triangle mark on the
// outflow face and per-face tessellation parameters.
KVBody<3> makeBox(const KVContext& context, const std::vector<double>& box)
{
  KVBody<3> body = context.makeSolidBody(KV_BOX, box);
  std::vector<KVFace<3>> faces = body.getFaces();
  const double smallest = std::min(box[3], std::min(box[4], box[5]));
  for (std::size_t j = 0; j < faces.size(); ++j)
  {
    faces[j].addAttribute("BCName", std::string(j == 0 ? "Inflow" : "Outflow"));
    faces[j].addAttribute("->BoxFace", (int)j);
    if (j == 1)
      faces[j].addAttribute("->Triangle", 33.0);
  }
  for (KVFace<3>& face : faces)
    face.addAttribute(".tParam", std::vector<double>{0.5 * smallest, 0.1, 30.0});
  return body;
}

// Where a box face lies, as a user reads it: its side of the box ("top face"), the axis
// it is flat along and its plane's coordinate. The box faces are axis-aligned.
struct BoxFacePlace
{
  std::string side;
  char axis;
  double at;

  std::string text() const
  {
    std::ostringstream out;
    out << side << " face (" << axis << " = " << at << ")";
    return out.str();
  }
};

BoxFacePlace boxFacePlace(const KVFace<3>& face, const std::vector<double>& box)
{
  const std::vector<double> bounds = face.getBoundingBox();
  int axis = 0;
  for (int k = 1; k < 3; ++k)
    if (bounds[k + 3] - bounds[k] < bounds[axis + 3] - bounds[axis])
      axis = k;
  const double at = 0.5 * (bounds[axis] + bounds[axis + 3]);
  const bool low = std::fabs(at - box[axis]) < std::fabs(at - (box[axis] + box[axis + 3]));
  static const char* const sides[3][2] = {{"downstream", "upstream"}, {"side", "side"}, {"top", "bottom"}};
  return BoxFacePlace{sides[axis][low ? 1 : 0], "xyz"[axis], at};
}

int boxFacePosition(const KVFace<3>& face)
{
  int position = -1;
  face.getAttribute("->BoxFace", position);
  return position;
}

// The sheets among bodies, in their order.
std::vector<KVBody<3>> sheetsOf(const std::vector<KVBody<3>>& bodies)
{
  std::vector<KVBody<3>> sheets;
  for (const KVBody<3>& body : bodies)
    if (body.isTopoType(KV_SHEETBODY))
      sheets.push_back(body);
  return sheets;
}

// The check of checkWakesEndDownstream on the box body made by makeBox.
void checkSheetsEndDownstream(const KVBody<3>& boxBody, const std::vector<KVBody<3>>& sheets,
                              const std::vector<double>& box)
{
  std::string downstream;
  for (const KVFace<3>& face : boxBody.getFaces())
    if (boxFacePosition(face) == 1)
      downstream = boxFacePlace(face, box).text();
  for (std::size_t s = 0; s < sheets.size(); ++s)
  {
    const KVIntersection<3> crossing(boxBody, sheets[s]);
    for (const KVFace<3>& face : crossing.uniqueFaces())
    {
      if (boxFacePosition(face) == 1)
        continue;
      std::string name = "number " + std::to_string(s + 1);
      if (sheets[s].hasAttribute("Wake"))
      {
        sheets[s].getAttribute("Wake", name);
        name = "\"" + name + "\"";
      }
      const BoxFacePlace place = boxFacePlace(face, box);
      VARN_RUNTIME_EXCEPTION("The wake sheet %s leaves the far-field box through its %s: a wake must end on "
                             "the box's %s, where the Trefftz plane lies. Make the box reach past the wake "
                             "along %c, or turn the wake so that it ends on the downstream face.",
                             name.c_str(), place.text().c_str(), downstream.c_str(), place.axis);
    }
  }
}

// A held copy of the first body of a Boolean result (the result model is deleted).
KVBody<3> firstBody(const KVModel<3>& result)
{
  return clone(std::vector<KVBody<3>>{result.getBodies().at(0)}).at(0);
}

// The 1-based index of the face of body that the kernel finds the same as face, else of
// the body's face made from it where it came through the imprints whole, else 0.
int sameFaceIndex(const KVBody<3>& body, kvo face)
{
  const std::vector<KVFace<3>> faces = body.getFaces();
  for (std::size_t f = 0; f < faces.size(); ++f)
    if (same(face, faces[f]))
      return (int)f + 1;
  const int index = KV_indexBodyTopo(body.obj(), face);
  return index > 0 ? index : 0;
}

// One wake sheet against the far-field body: the intersection and the body imprinted
// with its edges (the body the intersection was made on stays held for its faces).
struct WakeCut
{
  std::unique_ptr<KVIntersection<3>> intersection;
  KVBody<3> imprinted;
};

// Tags the trimmed-sheet edges that are intersection edges of the cut not kept by the
// imprint: "Trefftz", the sheet's "Wake" when missing, and "->Floating" on the face of
// the final far-field body that the edge lies on.
void tagTrefftzEdges(const WakeCut& cut, const std::string& wake, std::vector<KVBody<3>>& wakes,
                     const KVBody<3>& farField, int& next, std::vector<int>& trefftz)
{
  const std::vector<KVEdge<3>> imprintedEdges = cut.imprinted.getEdges();
  const kvo* pairs = cut.intersection->pairs();
  for (std::size_t t = 0; t < wakes.size(); ++t)
  {
    std::vector<KVEdge<3>> edges = wakes[t].getEdges();
    for (int i = 0; i < cut.intersection->nEdge(); ++i)
    {
      const kvo face = pairs[2 * i], edge = pairs[2 * i + 1];
      bool kept = false;
      for (const KVEdge<3>& e : imprintedEdges)
        kept = kept || same(edge, e);
      if (kept)
        continue;
      for (std::size_t l = 0; l < edges.size(); ++l)
      {
        if (!same(edge, edges[l]))
          continue;
        edges[l].addAttribute("Trefftz", wake);
        if (!wakes[t].hasAttribute("Wake"))
        {
          std::cout << "Wake " << t << " " << wake << std::endl;
          wakes[t].addAttribute("Wake", wake);
        }
        const int floatingFace = sameFaceIndex(farField, face);
        VARN_ASSERT(floatingFace > 0);
        edges[l].addAttribute("->Floating", {1, floatingFace});
        std::cout << "Wake Trefftz edge  :" << l << " " << t << std::endl;
        std::cout << "Solid face :" << floatingFace << std::endl;
        trefftz.push_back(next++);
        break;
      }
    }
  }
}

} // namespace

void checkWakesEndDownstream(const std::vector<KVBody<3>>& bodies, const std::vector<double>& box)
{
  const std::vector<KVBody<3>> sheets = sheetsOf(bodies);
  if (sheets.empty())
    return;
  KVBody<3> boxBody = makeBox(sheets[0], box);
  try
  {
    checkSheetsEndDownstream(boxBody, sheets, box);
  }
  catch (...)
  {
    boxBody.Delete();
    throw;
  }
  boxBody.Delete();
}

std::vector<KVBody<3>> WakedFarFieldBox(const std::vector<KVBody<3>>& bodies, const std::vector<double>& box,
                                        std::vector<int>& trefftz)
{
  trefftz.clear();
  VARN_ASSERT(bodies.size() > 0);
  std::vector<KVBody<3>> solids, sheets;
  for (const KVBody<3>& body : bodies)
  {
    if (body.isTopoType(KV_SOLIDBODY))
      solids.push_back(body);
    else if (body.isTopoType(KV_SHEETBODY))
      sheets.push_back(body);
  }
  const int marked = markSolidWakeEdges(solids, sheets);

  KVBody<3> boxBody = makeBox(bodies[0], box);
  VARN_ASSERT(solids.size() > 0);
  std::vector<KVBody<3>> held; // made on the way, released before return
  KVBody<3> farField = firstBody(subtract(boxBody, solids[0]));
  for (std::size_t k = 1; k < solids.size(); ++k)
  {
    held.push_back(farField);
    farField = firstBody(subtract(farField, solids[k]));
  }

  std::vector<KVBody<3>> wakes;
  if (!sheets.empty())
  {
    std::vector<KVBody<3>> wakeslong = clone(sheets);
    {
      const KVModel<3> trimmed = intersect(KVModel<3>(wakeslong), boxBody);
      wakes = clone(trimmed.getBodies());
    }
    held.insert(held.end(), wakeslong.begin(), wakeslong.end());
    VARN_ASSERT(wakes.size() == wakeslong.size());

    // Every imprint first, so that the floating faces are looked up in the final body.
    std::vector<WakeCut> cuts;
    for (const KVBody<3>& sheet : sheets)
    {
      auto intersection = std::make_unique<KVIntersection<3>>(farField, sheet);
      KVBody<3> imprinted(*intersection);
      held.push_back(farField);
      farField = imprinted;
      cuts.push_back(WakeCut{std::move(intersection), imprinted});
    }
    int next = marked;
    for (std::size_t s = 0; s < sheets.size(); ++s)
    {
      std::string wake;
      sheets[s].getAttribute("Wake", wake);
      tagTrefftzEdges(cuts[s], wake, wakes, farField, next, trefftz);
    }
  }
  held.push_back(boxBody);
  for (KVBody<3>& body : held)
    body.Delete();

  wakes.insert(wakes.begin(), farField);
  return wakes;
}

} // namespace Kelvane
} // namespace VARN
