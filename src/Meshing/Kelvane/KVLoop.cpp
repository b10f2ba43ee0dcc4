// Making, wrapping and listing kernel loops.
#include "Meshing/Kelvane/KVLoop.h"

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

template<int Dim>
void KVLoop<Dim>::make(int n, const kvo* edges, const int* senses, int loopType)
{
  const int status = KV_makeTopology(context_, nullptr, KV_LOOP, loopType, nullptr, n, edges, senses, &obj_);
  checkStatus(status);
}

// The kernel takes arrays, so a single edge is passed as arrays of length one: the address of a
// local handle and of the edge's own sense.
template<int Dim>
KVLoop<Dim>::KVLoop(const KVSense<KVEdge<Dim>>& edge, int loopType)
  : KVTopologyBase(static_cast<const KVContext&>(edge))
{
  const kvo handle = edge.obj();
  make(1, &handle, &edge.sense, loopType);
}

// Splits the pairs into two parallel arrays, where entry i of each describes the same edge. An
// empty list reaches the kernel as count 0 with null arrays, and its status decides.
template<int Dim>
KVLoop<Dim>::KVLoop(const KVContext& context, const edge_vector& edges, int loopType)
  : KVTopologyBase(context)
{
  const std::size_t n = edges.size();
  std::vector<kvo> handles(n, nullptr);
  std::vector<int> senses(n, 0);
  for (std::size_t i = 0; i < n; ++i)
  {
    handles[i] = edges[i].obj();
    senses[i] = edges[i].sense;
  }
  make((int)n, n == 0 ? nullptr : handles.data(), n == 0 ? nullptr : senses.data(), loopType);
}

// The handle is wrapped first and then tested: a failed query raises before the class is looked
// at.
template<int Dim>
KVLoop<Dim>::KVLoop(const KVObject& object) : KVTopologyBase(object)
{
  int oclass = 0, mtype = 0;
  kvo top = nullptr, prev = nullptr, next = nullptr;
  const int status = KV_getInfo(obj_, &oclass, &mtype, &top, &prev, &next);
  checkStatus(status);
  VARN_ASSERT(oclass == 22);
}

// Shared by both listing methods. The arrays come from the kernel and are not freed here; the
// callers copy what they need out of them.
template<int Dim>
void KVLoop<Dim>::topology(int& nchild, kvo*& children, int*& senses) const
{
  kvo geom = nullptr;
  int oclass = 0, mtype = 0;
  double limits[4] = {0, 0, 0, 0};
  const int status = KV_getTopology(obj_, &geom, &oclass, &mtype, limits, &nchild, &children, &senses);
  checkStatus(status);
  VARN_ASSERT(oclass == 22);
}

template<int Dim>
std::vector<KVEdge<Dim>> KVLoop<Dim>::getEdges() const
{
  int n = 0;
  kvo* children = nullptr;
  int* senses = nullptr;
  topology(n, children, senses);
  std::vector<KVEdge<Dim>> edges;
  for (int i = 0; i < n; ++i)
    edges.emplace_back(KVObject(children[i]));
  edges.shrink_to_fit();
  return edges;
}

// Entry i belongs to edge i of getEdges, since both walk the same child list. Kernel senses 1, 2,
// -2 come back as 1, -2, 2.
template<int Dim>
std::vector<int> KVLoop<Dim>::getEdgeSenses() const
{
  int n = 0;
  kvo* children = nullptr;
  int* senses = nullptr;
  topology(n, children, senses);
  std::vector<int> result(n, 0);
  for (int i = 0; i < n; ++i)
    result[i] = loopEdgeSense(senses[i]);
  return result;
}

template class KVLoop<2>;
template class KVLoop<3>;

} // namespace Kelvane
} // namespace VARN
