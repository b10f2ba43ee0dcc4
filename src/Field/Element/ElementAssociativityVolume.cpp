// The volume DOF maps: the map shaped from a basis, and the instances.
#include "Field/Element/ElementAssociativityVolume.h"

namespace VARN
{

template<class Topology>
ElementAssociativity<TopoD3, Topology>::ElementAssociativity(const BasisType* basis)
{
  const int order = basis->order();
  const int nNode = basis->nBasisNode();
  const int nEdge = basis->nBasisEdge();
  const int nFace = basis->nBasisFace();
  const int nCell = basis->nBasisCell();
  this->shape(order, {nNode, nEdge, nFace, nCell});
}

template class ElementAssociativity<TopoD3, Tet>;
template class ElementAssociativity<TopoD3, Hex>;

} // namespace VARN
