// The element basis of tetrahedra and hexahedra: construction, face signs and table
// selection.
#include "Field/Element/ElementVolume.h"

namespace VARN
{

template<class Topology>
ElementBasis<TopoD3, Topology>::ElementBasis(const BasisType* basis)
  : Common(basis), phis_(nDOF_), phit_(nDOF_), phiu_(nDOF_),
    phiss_(nDOF_), phist_(nDOF_), phisu_(nDOF_), phitt_(nDOF_), phitu_(nDOF_), phiuu_(nDOF_)
{
  faceSign_.fill(1);
  setCache();
}

template<class Topology>
void
ElementBasis<TopoD3, Topology>::setFaceSign(const IntNFace& sign)
{
  faceSign_ = sign;
  ElementBasisDetail::checkFaceSignOrder(basis_);
}

template<class Topology>
void
ElementBasis<TopoD3, Topology>::setCache()
{
  // One table per basis, for all signs +1, whatever the element's own signs.
  ElementBasisDetail::checkFaceSignOrder(basis_);
  this->selectTables(Tables::allPlus());
}

template class ElementBasis<TopoD3, Tet>;
template class ElementBasis<TopoD3, Hex>;

} // namespace VARN
