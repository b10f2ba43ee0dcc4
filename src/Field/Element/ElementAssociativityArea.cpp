// The area DOF maps: the map shaped from a basis, and the instances.
#include "Field/Element/ElementAssociativityArea.h"

namespace VARN
{

template<class Topology>
ElementAssociativity<TopoD2, Topology>::ElementAssociativity(const BasisType* basis)
{
  const int order = basis->order();
  this->shape(order, ElementAssociativityDetail::basisCounts(basis));
}

template class ElementAssociativity<TopoD2, Triangle>;
template class ElementAssociativity<TopoD2, Quad>;

} // namespace VARN
