// The area DOF maps: the map shaped from a basis, and the instances.
#include "Field/Element/ElementAssociativityArea.h"

namespace VARN
{

template<class Topology>
ElementAssociativity<TopoD2, Topology>::ElementAssociativity(const BasisType* basis)
{
  const int order = basis->order();
  const int nNode = basis->nBasisNode();
  const int nEdge = basis->nBasisEdge();
  const int nCell = basis->nBasisCell();
  this->shape(order, {nNode, nEdge, nCell});
}

template class ElementAssociativity<TopoD2, Triangle>;
template class ElementAssociativity<TopoD2, Quad>;

} // namespace VARN
