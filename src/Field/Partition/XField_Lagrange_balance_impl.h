// Balancing the grid builder by nodes: the finishing step of mode NodeBalance and the
// node-numbering operations that state the node distribution rule. With the serial
// communicator no cell moves: every vertex node is owned by rank 0. Included by the
// instantiation unit only.
#ifndef VARN_FIELD_PARTITION_XFIELD_LAGRANGE_BALANCE_IMPL_H
#define VARN_FIELD_PARTITION_XFIELD_LAGRANGE_BALANCE_IMPL_H

#include <algorithm>
#include <set>

#include "Field/Partition/XField_Lagrange.h"

namespace VARN
{

// Adds the vertex nodes of a buffered cell to the set. The cell must name an existing
// cell group and list at least that group's vertices; a record the input never filled
// (group -1) is refused here.
template<class PhysDim>
void XField_Lagrange<PhysDim>::collectVertexNodes(const ElementRecord& cell, std::set<int>& nodes) const
{
  VARN_ASSERT_MSG(cell.group >= 0 && cell.group < (int)cellGroups_.size(),
                  "cell %d names group %d, but there are %d cell groups",
                  cell.elemID, cell.group, (int)cellGroups_.size());
  const std::vector<int>& vertexIndex = cellGroups_[cell.group]->vertexIndex();
  VARN_ASSERT_MSG(cell.elemMap.size() >= vertexIndex.size(),
                  "cell %d lists %d DOFs, fewer than the %d vertices of its group",
                  cell.elemID, (int)cell.elemMap.size(), (int)vertexIndex.size());
  for (int p : vertexIndex)
    nodes.insert(cell.elemMap[p]);
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::balanceWithNodes()
{
  VARN_ASSERT_MSG(nDOF_global_ > 0, "DOFs must be added before balancing");
  VARN_ASSERT_MSG(nCell_global_ > 0, "Cells must be added before balancing");
  VARN_ASSERT_MSG(nBnd_global_ > 0, "Boundary traces must be added before balancing");

  // Every cell is read before anything changes.
  std::set<int> nodes;
  for (const ElementRecord& cell : cellBuffer_)
    collectVertexNodes(cell, nodes);

  const int rank = comm_->rank();
  for (int node : nodes)
    vertexNodeMap_[node] = rank;
  nNode_global_ = (int)nodes.size();

  buildGroups();
}

template<class PhysDim>
std::map<int, int> XField_Lagrange<PhysDim>::numberVertexNodes(const std::vector<ElementRecord>& cells)
{
  std::set<int> nodes;
  for (const ElementRecord& cell : cells)
    collectVertexNodes(cell, nodes);

  if (nNode_global_ == 0)
    nNode_global_ = (int)nodes.size();

  std::map<int, int> numbers;
  int k = 0;
  for (int node : nodes)
    numbers.emplace_hint(numbers.end(), node, k++);
  return numbers;
}

template<class PhysDim>
std::map<int, int> XField_Lagrange<PhysDim>::numberVertexNodes()
{
  return numberVertexNodes(cellBuffer_);
}

template<class PhysDim>
std::map<int, int> XField_Lagrange<PhysDim>::vertexNodeRanks(const std::vector<ElementRecord>& cells)
{
  return nodeRanks(numberVertexNodes(cells));
}

template<class PhysDim>
std::map<int, int> XField_Lagrange<PhysDim>::nodeRanks(const std::map<int, int>& nodeNumbers) const
{
  int nodesPerProc = nNode_global_ / nProc_;
  if (nodesPerProc <= 0)
    nodesPerProc = 1;

  std::map<int, int> ranks;
  for (const std::pair<const int, int>& node : nodeNumbers)
    ranks.emplace_hint(ranks.end(), node.first, std::min(node.second / nodesPerProc, nProc_ - 1));
  return ranks;
}

template<class PhysDim>
void XField_Lagrange<PhysDim>::localCellMap(std::map<int, int>& cellMap, std::vector<int>& cellCounts) const
{
  cellMap.clear();
  for (int i = 0; i < (int)cellBuffer_.size(); i++)
    cellMap.emplace_hint(cellMap.end(), i, i);
  cellCounts.assign(1, (int)cellBuffer_.size());
}

} // namespace VARN

#endif // VARN_FIELD_PARTITION_XFIELD_LAGRANGE_BALANCE_IMPL_H
