// The line DOF map: the map shaped from a basis and the node and edge extractions with
// their own texts.
#include "Field/Element/ElementAssociativityLine.h"

#include <iostream>

namespace VARN
{

ElementAssociativity<TopoD1, Line>::ElementAssociativity(const BasisType* basis)
{
  const int order = basis->order();
  shape(order, ElementAssociativityDetail::basisCounts(basis));
}

void
ElementAssociativity<TopoD1, Line>::getNodeGlobalMapping(int* node, int nnode) const
{
  if (nnode != nNode())
    std::cout << "nnode = " << nnode << ", nNode_ = " << nNode() << "\n" << std::flush;
  getKind(Texts::Node, node, nnode);
}

void
ElementAssociativity<TopoD1, Line>::getNodeGlobalMapping(std::vector<int>& node) const
{
  const int nnode = static_cast<int>(node.size());
  ElementAssociativityDetail::check(nnode == nNode(), Texts::nodeVector, nnode, nNode());
  getKind(Texts::Node, node.data(), nnode);
}

void
ElementAssociativity<TopoD1, Line>::getEdgeGlobalMapping(std::vector<int>& edge) const
{
  const int nedge = static_cast<int>(edge.size());
  ElementAssociativityDetail::check(nedge == nEdge(), Texts::edgeVector, nedge, nEdge());
  getKind(Texts::Edge, edge.data(), nedge);
}

} // namespace VARN
