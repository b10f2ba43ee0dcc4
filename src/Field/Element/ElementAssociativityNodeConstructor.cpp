// The node DOF map builder: construction from an order, the DOF setters and getters and
// the dump.
#include "Field/Element/ElementAssociativityNodeConstructor.h"

#include <string>

namespace VARN
{

// Collects the single DOF number that a finished node map later reads. The three setters here
// write the same number and flag, so the last successful call wins, and the getters refuse until
// one has succeeded. The rank has its own flag, and a map can be assigned only once both are set.
ElementAssociativityConstructor<TopoD0, Node>::ElementAssociativityConstructor(int order)
{
  VARN_ASSERT(order == 0);
}

void
ElementAssociativityConstructor<TopoD0, Node>::setNodeGlobalMapping(const int* node, int nnode)
{
  VARN_ASSERT(nnode == 1);
  node_ = node[0];
  isSetNodeGlobalMapping_ = true;
}

void
ElementAssociativityConstructor<TopoD0, Node>::setNodeGlobalMapping(const std::vector<int>& node)
{
  VARN_ASSERT((int)node.size() == 1);
  // The size check above makes this read valid: an empty vector stops there, and the earlier
  // number and flag stay.
  node_ = node[0];
  isSetNodeGlobalMapping_ = true;
}

void
ElementAssociativityConstructor<TopoD0, Node>::setGlobalMapping(const int* map, int ndof)
{
  // The vector form passes its size here, so an empty vector arrives as 0 and fails before map is
  // read.
  VARN_ASSERT(ndof == 1);
  node_ = map[0];
  isSetNodeGlobalMapping_ = true;
}

void
ElementAssociativityConstructor<TopoD0, Node>::getNodeGlobalMapping(int* node, int nnode) const
{
  VARN_ASSERT(nnode == 1);
  // Without this check an unset builder would hand out its initial -1 as a DOF number.
  VARN_ASSERT(isSetNodeGlobalMapping_);
  node[0] = node_;
}

void
ElementAssociativityConstructor<TopoD0, Node>::getGlobalMapping(int* map, int ndof) const
{
  VARN_ASSERT(ndof == 1);
  VARN_ASSERT(isSetNodeGlobalMapping_);
  map[0] = node_;
}

void
ElementAssociativityConstructor<TopoD0, Node>::dump(int indentSize, std::ostream& out) const
{
  // The dump reads the members directly and checks no flag, so it also works on an unfilled
  // builder, printing -1 for rank and number.
  const std::string indent(indentSize > 0 ? indentSize : 0, ' ');
  out << indent << "ElementAssociativityConstructor<TopoD0, Node>: order = " << 0 << "  nNode = " << 1 << std::endl;
  out << indent << indent << "rank = " << rank_ << std::endl;
  out << indent << indent << "nodeList = " << node_ << " " << std::endl;
  out << indent << indent << "normalSign = " << normalSignL_ << " " << std::endl;
  out << indent << indent << "isSetNodeGlobalMapping = " << isSetNodeGlobalMapping_ << " " << std::endl;
}

} // namespace VARN
