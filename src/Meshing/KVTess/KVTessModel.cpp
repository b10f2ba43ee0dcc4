// The tessellated model's topology lists over its solid and sheet bodies.
#include "Meshing/KVTess/KVTessModel.h"

#include <algorithm>
#include <memory>

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

namespace
{
struct KernelFree
{
  void operator()(kvo* p) const { KV_free(p); }
};

// The kernel's entities of class oclass in body, in its order.
std::vector<kvo> bodyTopos(const KVBody<3>& body, int oclass)
{
  int n = 0;
  kvo* raw = nullptr;
  const int status = KV_getBodyTopos(body.obj(), nullptr, oclass, &n, &raw);
  const std::unique_ptr<kvo, KernelFree> list(raw);
  checkStatus(status);
  return std::vector<kvo>(raw, raw + n);
}
} // namespace

template<class KVTopo>
std::vector<KVTopo> KVTessModel::getAllTopos(int oclass) const
{
  const std::vector<KVBody<3>> bodies = model_.getBodies();
  std::vector<KVTopo> result;
  for (const std::vector<int>* list : {&solidBodies_, &sheetBodies_})
    for (int position : *list)
      for (kvo handle : bodyTopos(bodies.at(position), oclass))
        result.emplace_back(KVObject(handle));
  result.shrink_to_fit();
  return result;
}

template<class KVTopo>
std::vector<KVTopo> KVTessModel::getTopos(const IndexMap* topoIndex, int oclass) const
{
  const std::vector<KVBody<3>> bodies = model_.getBodies();
  const std::vector<int>* lists[2] = {&solidBodies_, &sheetBodies_};

  // Each body's entities and numbers, checked against the kernel's counts first.
  std::vector<std::vector<kvo>> handles[2];
  int n = 0;
  for (int k = 0; k < 2; ++k)
  {
    const int positions = (int)lists[k]->size();
    VARN_ASSERT_MSG((int)topoIndex[k].size() >= positions, "%d bodies but %d numbered", positions,
                    (int)topoIndex[k].size());
    for (int p = 0; p < positions; ++p)
    {
      handles[k].push_back(bodyTopos(bodies.at((*lists[k])[p]), oclass));
      const std::vector<int>& numbers = topoIndex[k][p];
      VARN_ASSERT_MSG(numbers.size() >= handles[k][p].size(), "%d entities but %d numbered",
                      (int)handles[k][p].size(), (int)numbers.size());
      for (int number : numbers)
      {
        VARN_ASSERT(number >= 0);
        n = std::max(n, number + 1);
      }
    }
  }

  // Sheet bodies first, so that a number shared with a solid entity keeps the solid one.
  std::vector<kvo> slots(n, nullptr);
  for (int k : {1, 0})
    for (std::size_t p = 0; p < handles[k].size(); ++p)
      for (std::size_t j = 0; j < handles[k][p].size(); ++j)
        slots[topoIndex[k][p][j]] = handles[k][p][j];

  std::vector<KVTopo> result;
  for (kvo handle : slots)
    if (handle != nullptr)
      result.emplace_back(KVObject(handle));
  result.shrink_to_fit();
  return result;
}

template std::vector<KVFace<3>> KVTessModel::getAllTopos<KVFace<3>>(int) const;
template std::vector<KVEdge<3>> KVTessModel::getAllTopos<KVEdge<3>>(int) const;
template std::vector<KVNode<3>> KVTessModel::getAllTopos<KVNode<3>>(int) const;
template std::vector<KVFace<3>> KVTessModel::getTopos<KVFace<3>>(const IndexMap*, int) const;
template std::vector<KVEdge<3>> KVTessModel::getTopos<KVEdge<3>>(const IndexMap*, int) const;
template std::vector<KVNode<3>> KVTessModel::getTopos<KVNode<3>>(const IndexMap*, int) const;

} // namespace Kelvane
} // namespace VARN
