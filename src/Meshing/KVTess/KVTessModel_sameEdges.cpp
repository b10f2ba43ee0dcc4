// Same-edge mapping of the tessellated model: a sheet edge that the kernel reports as the
// same as a solid edge takes the solid's edge and node numbers, and the copy with fewer
// points gets the other's point parameters; then the edge end-node tables.
#include "Meshing/KVTess/KVTessModel.h"

#include <algorithm>

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

namespace
{
bool sameTopo(const KVTopologyBase& a, const KVTopologyBase& b)
{
  return KV_isSame(a.obj(), b.obj()) == 0;
}

// The two edges are the same and so are their end nodes (in either order).
bool sameEdge(const KVEdge<3>& solid, const KVEdge<3>& sheet)
{
  if (!sameTopo(solid, sheet))
    return false;
  const std::vector<KVNode<3>> a = solid.getNodes(), b = sheet.getNodes();
  if (a.empty() || b.empty())
    return false;
  if (solid.isOneNode())
    return sameTopo(a[0], b[0]);
  if (a.size() < 2 || b.size() < 2)
    return false;
  return (sameTopo(a[0], b[0]) && sameTopo(a[1], b[1])) || (sameTopo(a[0], b[1]) && sameTopo(a[1], b[0]));
}

void edgePoints(kvo tess, int index, int& n, const double*& t)
{
  const double* xyz = nullptr;
  checkStatus(KV_getTessEdge(tess, index, &n, &xyz, &t));
}

// The interior parameters t[1] .. t[n-2] as ".tPos", or the integer 0 for none.
void givePositions(KVEdge<3>& edge, int n, const double* t)
{
  if (n <= 2)
    edge.addAttribute(".tPos", 0);
  else
    edge.addAttribute(".tPos", std::vector<double>(t + 1, t + n - 1));
}

int bodyIndex(const KVBody<3>& body, const KVTopologyBase& entity)
{
  const int index = body.getBodyIndex(entity);
  checkStatus(index);
  return index;
}
} // namespace

void KVTessModel::mapSameEdges(const std::vector<KVBody<3>>& bodies, const std::vector<kvo>& tess)
{
  for (std::size_t d = 0; d < sheetBodies_.size(); ++d)
  {
    const KVBody<3>& sheet = bodies.at(sheetBodies_[d]);
    std::vector<KVEdge<3>> sheetEdges = sheet.getEdges();
    for (std::size_t k = 0; k < solidBodies_.size(); ++k)
    {
      const KVBody<3>& solid = bodies.at(solidBodies_[k]);
      std::vector<KVEdge<3>> solidEdges = solid.getEdges();
      for (std::size_t i = 0; i < sheetEdges.size(); ++i)
        for (std::size_t j = 0; j < solidEdges.size(); ++j)
        {
          if (!sameEdge(solidEdges[j], sheetEdges[i]))
            continue;
          if (tess.at(solidBodies_[k]) != nullptr)
          {
            int nS = 0, nW = 0;
            const double *tS = nullptr, *tW = nullptr;
            edgePoints(tess[solidBodies_[k]], (int)j + 1, nS, tS);
            edgePoints(tess.at(sheetBodies_[d]), (int)i + 1, nW, tW);
            if (nS > nW)
              givePositions(sheetEdges[i], nS, tS);
            else
              givePositions(solidEdges[j], nW, tW);
          }
          sheetEdgeIndex_.at(d).at(i) = solidEdgeIndex_.at(k).at(j);
          const std::vector<KVNode<3>> solidNodes = solidEdges[j].getNodes();
          for (const KVNode<3>& node : sheetEdges[i].getNodes())
            for (const KVNode<3>& solidNode : solidNodes)
              if (sameTopo(node, solidNode))
              {
                sheetNodeIndex_.at(d).at(bodyIndex(sheet, node) - 1) =
                  solidNodeIndex_.at(k).at(bodyIndex(solid, solidNode) - 1);
                break;
              }
          break;
        }
    }
  }

  // End nodes of every model edge slot, in model edge order.
  edgeNodes_.assign(modelEdges_.size(), std::make_pair(-1, -1));
  nodePairEdge_.clear();
  std::size_t c = 0;
  const std::vector<int>* lists[2] = {&solidBodies_, &sheetBodies_};
  const IndexMap* nodeMaps[2] = {&solidNodeIndex_, &sheetNodeIndex_};
  for (int l = 0; l < 2; ++l)
    for (std::size_t k = 0; k < lists[l]->size(); ++k)
    {
      const KVBody<3>& body = bodies.at((*lists[l])[k]);
      const std::vector<int>& nodeMap = nodeMaps[l]->at(k);
      for (const KVEdge<3>& edge : body.getEdges())
      {
        const std::vector<KVNode<3>> nodes = edge.getNodes();
        VARN_ASSERT(!nodes.empty());
        const int u = nodeMap.at(bodyIndex(body, nodes.front()) - 1) + 1;
        const int v = nodeMap.at(bodyIndex(body, nodes.back()) - 1) + 1;
        edgeNodes_.at(c) = std::make_pair(u, v);
        nodePairEdge_[std::make_pair(std::min(u, v), std::max(u, v))] = (int)c;
        ++c;
      }
    }
}

} // namespace Kelvane
} // namespace VARN
