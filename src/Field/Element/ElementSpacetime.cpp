// The element basis of pentatopes: construction, face signs and table selection.
#include "Field/Element/ElementSpacetime.h"

namespace VARN
{

ElementBasis<TopoD4, Pentatope>::ElementBasis(const BasisType* basis)
  : Common(basis), phis_(nDOF_), phit_(nDOF_), phiu_(nDOF_), phiv_(nDOF_),
    phiss_(nDOF_), phist_(nDOF_), phitt_(nDOF_), phisu_(nDOF_), phitu_(nDOF_), phiuu_(nDOF_),
    phisv_(nDOF_), phitv_(nDOF_), phiuv_(nDOF_), phivv_(nDOF_)
{
  faceSign_.fill(1);
  setCache();
}

void
ElementBasis<TopoD4, Pentatope>::setFaceSign(const IntNFace& sign)
{
  faceSign_ = sign;
  ElementBasisDetail::checkFaceSignOrder(basis_);
}

void
ElementBasis<TopoD4, Pentatope>::setCache()
{
  // One table per basis, for all signs +1, whatever the element's own signs.
  ElementBasisDetail::checkFaceSignOrder(basis_);
  selectTables(Tables::allPlus());
}

} // namespace VARN
