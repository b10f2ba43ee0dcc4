// The node DOF map: construction from an order, assignment from a builder, the
// extractions and the dump.
#include "Field/Element/ElementAssociativityNode.h"

#include <string>

#include "tools/VARNException.h"

namespace VARN
{

// Takes the DOF number, rank and normal signs from a filled builder and hands the number out
// through the extractions. Those check only the caller's count, so a map that was never assigned
// gives out -1. The order passed to the constructor is checked and not stored.
ElementAssociativity<TopoD0, Node>::ElementAssociativity(int order)
{
  VARN_ASSERT(order == 0);
}

ElementAssociativity<TopoD0, Node>&
ElementAssociativity<TopoD0, Node>::operator=(const Constructor& builder)
{
  // Both reads can throw, so they go into locals before any member changes; the sign reads below
  // check no flag.
  const int rank = builder.rank();
  const int node = builder.nodeGlobal(0);
  rank_ = rank;
  node_ = node;
  normalSignL_ = builder.normalSignL();
  normalSignR_ = builder.normalSignR();
  return *this;
}

void
ElementAssociativity<TopoD0, Node>::getNodeGlobalMapping(int* node, int nnode) const
{
  VARN_ASSERT(nnode == 1);
  node[0] = node_;
}

void
ElementAssociativity<TopoD0, Node>::getNodeGlobalMapping(std::vector<int>& node) const
{
  VARN_ASSERT((int)node.size() == 1);
  node[0] = node_;
}

void
ElementAssociativity<TopoD0, Node>::getGlobalMapping(int* map, int ndof) const
{
  VARN_ASSERT(ndof == 1);
  map[0] = node_;
}

void
ElementAssociativity<TopoD0, Node>::dump(int indentSize, std::ostream& out) const
{
  // A negative indent would convert to a huge string length, so it counts as 0.
  const std::string indent(indentSize > 0 ? indentSize : 0, ' ');
  out << indent << "ElementAssociativity<TopoD0>: order_ = " << 0 << "  nNode_ = " << 1 << std::endl;
  out << indent << indent << "nodeList = " << node_ << " " << std::endl;
}

} // namespace VARN
