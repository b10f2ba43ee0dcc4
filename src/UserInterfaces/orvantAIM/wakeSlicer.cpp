// wakeSlicer, a function of the solid modeller over a solid and a wake sheet: the sheet is
// cut where it crosses the one face of the solid it passes through, trimmed to the
// solid's bounding box, and its edges are tagged "Kutta" (shared with the solid),
// "Trefftz" with "->Floating" (on the crossed face) and "TrailingVortex" (free sides).
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "Meshing/Kelvane/KVIntersection.h"
#include "Meshing/Kelvane/KVModel.h"
#include "UserInterfaces/orvantAIM/WakeInputs.h"

namespace
{

using namespace VARN;
using namespace VARN::Kelvane;

bool same(const KVObject& a, const KVObject& b)
{
  const int status = KV_isSame(a.obj(), b.obj());
  checkStatus(status);
  return status == 0;
}

// The sheet cut by the crossed face, without the faces whose centre is not strictly
// inside the solid's bounding box.
KVBody<3> trimmedWake(const KVBody<3>& solid, const KVBody<3>& sheet, const KVFace<3>& crossed)
{
  const KVBody<3> faceBody(crossed);
  const KVIntersection<3> cut(sheet, faceBody);
  const KVBody<3> cutSheet(cut);
  const std::vector<double> box = solid.getBoundingBox();
  std::vector<kvo> removal;
  for (const KVFace<3>& face : cutSheet.getFaces())
  {
    const std::vector<double> c = face.getCG();
    bool inside = true;
    for (int d = 0; d < 3; ++d)
      inside = inside && box[d] < c[d] && c[d] < box[3 + d];
    if (!inside)
    {
      removal.push_back(face.obj());
      removal.push_back(nullptr);
    }
  }
  return replaceFaces(cutSheet, removal);
}

// "Trefftz" and "->Floating" on W when it is an edge of the intersection; true if so.
bool markTrefftz(const KVIntersection<3>& cut, const KVBody<3>& solid, KVEdge<3>& W, int k,
                 const std::string& wakeName)
{
  for (int i = 0; i < cut.nEdge(); ++i)
  {
    const KVEdge<3> E{KVObject(cut.pairs()[2 * i + 1])};
    if (!same(E, W))
      continue;
    const KVFace<3> F{KVObject(cut.pairs()[2 * i])};
    const int index = KV_indexBodyTopo(solid.obj(), F.obj());
    checkStatus(index);
    W.addAttribute("Trefftz", wakeName);
    W.addAttribute("->Floating", {1, index});
    std::cout << wake::prefix << "Wake Trefftz        edge : " << k << " " << wakeName << " -- "
              << "solid face : " << index << std::endl;
    return true;
  }
  return false;
}

void markEdges(const KVIntersection<3>& cut, const KVBody<3>& solid, const KVBody<3>& wakeSheet,
               const std::string& wakeName)
{
  const std::vector<KVEdge<3>> solidEdges = solid.getEdges();
  std::vector<KVEdge<3>> wakeEdges = wakeSheet.getEdges();
  for (std::size_t n = 0; n < wakeEdges.size(); ++n)
  {
    KVEdge<3>& W = wakeEdges[n];
    const int k = static_cast<int>(n) + 1;
    bool kutta = false;
    for (const KVEdge<3>& S : solidEdges)
      if ((kutta = same(W, S)))
        break;
    if (kutta)
      W.addAttribute("Kutta", wakeName);
    else if (!markTrefftz(cut, solid, W, k, wakeName) && wakeSheet.getFaces(W).size() == 1)
    {
      std::cout << wake::prefix << "Wake TrailingVortex edge : " << k << " " << wakeName << std::endl;
      W.addAttribute("TrailingVortex", wakeName);
    }
  }
}

int slice(kvo input, kvo* body, int*, char**)
{
  const int cached = udp::cacheArguments();
  if (cached != 0)
    return cached;
  KVModel<3> model(input);
  model.setAutoDelete(false);
  KVBody<3> solid(static_cast<const KVContext&>(model)), sheet(static_cast<const KVContext&>(model));
  for (const KVBody<3>& b : model.getBodies())
  {
    if (b.isSolid())
      solid = b;
    else if (b.isSheet())
      sheet = b;
  }
  if (solid.obj() == nullptr || sheet.obj() == nullptr)
    return wake::expectedSolidAndSheet();
  const std::string wakeName = wake::wakeName(sheet);

  std::cout << wake::prefix << "Wake intersection... " << std::flush;
  const auto start = std::chrono::steady_clock::now();
  const KVIntersection<3> cut(solid, sheet);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  std::cout << elapsed.count() << " s " << std::endl;

  const std::vector<KVFace<3>> faces = cut.uniqueFaces();
  VARN_ASSERT_MSG(faces.size() == 1, "faces.size() = %d", static_cast<int>(faces.size()));
  KVBody<3> wakeSheet = trimmedWake(solid, sheet, faces[0]);

  std::cout << wake::prefix << "Scribing solid" << std::endl;
  try
  {
    solid = KVBody<3>(cut);
  }
  catch (const KelvaneException& e)
  {
    // The kernel could not imprint the crossing: tag against the solid as it is.
    if (e.status() != KV_CONSTERR)
      throw;
  }

  std::cout << wake::prefix << "Marking Trailing Vortex/Trefftz edges" << std::endl;
  markEdges(cut, solid, wakeSheet, wakeName);
  wakeSheet.addAttribute("__markFaces__", std::string("udfwakeSlicer"));
  *body = wakeSheet.obj();
  return 0;
}

} // namespace

const VARN::udp::Plugin VARN::udp::plugin = VARN::wake::plugin(&slice);
