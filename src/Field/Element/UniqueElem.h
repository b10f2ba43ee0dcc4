// UniqueElem: the key of an element or trace by its topology and its ascending node
// numbers, independent of the order in which an element lists its nodes.
#ifndef VARN_FIELD_ELEMENT_UNIQUEELEM_H
#define VARN_FIELD_ELEMENT_UNIQUEELEM_H

#include <array>
#include <vector>

#include "Topology/ElementTopology.h"

namespace VARN
{

struct UniqueElem
{
  UniqueElem();
  // An edge; the two nodes must differ.
  UniqueElem(int node0, int node1);
  UniqueElem(const TopologyTypes& topo, const std::array<int, 3>& nodes);
  UniqueElem(const TopologyTypes& topo, const std::vector<int>& nodes);

  UniqueElem(const UniqueElem&) = default;
  UniqueElem& operator=(const UniqueElem&) = default;

  bool operator==(const UniqueElem& other) const;
  // By topology code, then by the node lists compared lexicographically.
  bool operator<(const UniqueElem& other) const;

  TopologyTypes topo;
  std::vector<int> sortedNodes;
};

} // namespace VARN

#endif // VARN_FIELD_ELEMENT_UNIQUEELEM_H
