// The volume DOF maps: the map shaped from a basis, and the instances.
#include "Field/Element/ElementAssociativityVolume.h"

namespace VARN
{

template<class Topology>
ElementAssociativity<TopoD3, Topology>::ElementAssociativity(const BasisType* basis)
{
  const int order = basis->order();
  this->shape(order, ElementAssociativityDetail::basisCounts(basis));
}

template class ElementAssociativity<TopoD3, Tet>;
template class ElementAssociativity<TopoD3, Hex>;

} // namespace VARN
