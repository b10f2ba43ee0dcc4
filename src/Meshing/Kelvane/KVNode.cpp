// Making and wrapping kernel nodes.
#include "Meshing/Kelvane/KVNode.h"

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

// The kernel always reads three coordinates, so for Dim = 2 the third stays 0.
template<int Dim>
KVNode<Dim>::KVNode(const KVContext& context, const CartCoord& X) : KVTopologyBase(context), coord_(X)
{
  double point[3] = {0, 0, 0};
  for (int i = 0; i < Dim; ++i)
    point[i] = X[i];
  const int status = KV_makeTopology(context_, nullptr, KV_NODE, 0, point, 0, nullptr, nullptr, &obj_);
  checkStatus(status);
}

template<int Dim>
KVNode<Dim>::KVNode(const KVObject& object) : KVTopologyBase(object)
{
  kvo geom = nullptr;
  int oclass = 0, mtype = 0, nchild = 0;
  double limits[4] = {0, 0, 0, 0};
  kvo* children = nullptr;
  int* senses = nullptr;
  const int status = KV_getTopology(obj_, &geom, &oclass, &mtype, limits, &nchild, &children, &senses);
  checkStatus(status);
  // The class is checked before limits is read, because only for a node do these numbers hold its
  // position. For Dim = 2 a node at (3, 4, 0) gives (3, 4) and the third value is dropped.
  VARN_ASSERT(oclass == 20);
  for (int i = 0; i < Dim; ++i)
    coord_[i] = limits[i];
}

template class KVNode<2>;
template class KVNode<3>;

} // namespace Kelvane
} // namespace VARN
