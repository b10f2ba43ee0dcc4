// UniqueElem: keys of elements and traces by their sorted nodes.
#include "Field/Element/UniqueElem.h"

#include <algorithm>

#include "tools/VARNException.h"

namespace VARN
{

// Builds keys whose nodes are sorted once, at construction, so that equality and ordering can
// compare the lists directly. The edges (7, 3) and (3, 7) both become {3, 7}. Both comparisons use
// the topology too, so they agree on which keys are the same.
UniqueElem::UniqueElem() : topo(eNode) {}

UniqueElem::UniqueElem(int node0, int node1) : topo(eLine)
{
  VARN_ASSERT(node0 != node1);
  sortedNodes.reserve(2);
  sortedNodes.push_back(std::min(node0, node1));
  sortedNodes.push_back(std::max(node0, node1));
}

UniqueElem::UniqueElem(const TopologyTypes& topo, const std::array<int, 3>& nodes)
  : topo(topo), sortedNodes(nodes.begin(), nodes.end())
{
  std::sort(sortedNodes.begin(), sortedNodes.end());
}

UniqueElem::UniqueElem(const TopologyTypes& topo, const std::vector<int>& nodes)
  : topo(topo), sortedNodes(nodes)
{
  // Repeated nodes are kept, unlike in the edge constructor, which refuses them.
  std::sort(sortedNodes.begin(), sortedNodes.end());
}

bool
UniqueElem::operator==(const UniqueElem& other) const
{
  return topo == other.topo && sortedNodes == other.sortedNodes;
}

bool
UniqueElem::operator<(const UniqueElem& other) const
{
  // The topology decides first; node lists are compared only within one topology.
  if (topo != other.topo) return topo < other.topo;
  return std::lexicographical_compare(sortedNodes.begin(), sortedNodes.end(),
                                      other.sortedNodes.begin(), other.sortedNodes.end());
}

} // namespace VARN
