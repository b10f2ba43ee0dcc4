// wakeMarker, a function of the solid modeller over a solid and a wake sheet: a copy of
// the solid whose edges that coincide with edges of the wake, end nodes included, carry
// "Wake" with the wake's name.
#include <iostream>
#include <string>
#include <vector>

#include "Meshing/Kelvane/KVModel.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "UserInterfaces/orvantAIM/WakeInputs.h"

namespace
{

using namespace VARN;
using namespace VARN::Kelvane;

bool same(kvo a, kvo b)
{
  const int status = KV_isSame(a, b);
  checkStatus(status);
  return status == 0;
}

// The solid edge S and the wake edge W end at the same nodes (a one-node S at W's first
// node); node lists shorter than the comparison needs do not match.
bool sameNodes(const KVEdge<3>& S, const KVEdge<3>& W)
{
  const std::vector<KVNode<3>> s = S.getNodes(), w = W.getNodes();
  if (S.isOneNode())
    return !s.empty() && !w.empty() && same(s[0].obj(), w[0].obj());
  if (s.size() < 2 || w.size() < 2)
    return false;
  return (same(s[0].obj(), w[0].obj()) && same(s[1].obj(), w[1].obj())) ||
         (same(s[0].obj(), w[1].obj()) && same(s[1].obj(), w[0].obj()));
}

int mark(kvo input, kvo* body, int*, char**)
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
      solid = KVBody<3>(b.clone());
    else if (b.isSheet())
      sheet = b;
  }
  if (solid.obj() == nullptr || sheet.obj() == nullptr)
    return wake::expectedSolidAndSheet();
  const std::string wakeName = wake::wakeName(sheet);

  const std::vector<KVEdge<3>> wakeEdges = sheet.getEdges();
  std::vector<KVEdge<3>> solidEdges = solid.getEdges();
  for (const KVEdge<3>& W : wakeEdges)
    for (std::size_t j = 0; j < solidEdges.size(); ++j)
    {
      KVEdge<3>& S = solidEdges[j];
      if (!same(W.obj(), S.obj()) || !sameNodes(S, W))
        continue;
      S.addAttribute("Wake", wakeName);
      std::cout << wake::prefix << "Marking Solid Edge " << j + 1 << " : " << wakeName << std::endl;
    }
  *body = solid.obj();
  return 0;
}

} // namespace

const VARN::udp::Plugin VARN::udp::plugin = VARN::wake::plugin(&mark);
