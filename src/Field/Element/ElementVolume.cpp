// The element basis of tetrahedra and hexahedra: construction, face signs, table
// selection and the basis values at rule points and face points.
#include "Field/Element/ElementVolume.h"

namespace VARN
{

template<class Topology>
ElementBasis<TopoD3, Topology>::ElementBasis(const BasisType* basis)
  : rank_(-1), order_(basis->order()), nDOF_(basis->nBasis()), basis_(basis),
    phi_(nDOF_), phis_(nDOF_), phit_(nDOF_), phiu_(nDOF_),
    phiss_(nDOF_), phist_(nDOF_), phisu_(nDOF_), phitt_(nDOF_), phitu_(nDOF_), phiuu_(nDOF_),
    cellCache_(nullptr), traceCache_(nullptr)
{
  faceSign_.fill(1);
  setCache();
}

template<class Topology>
void
ElementBasis<TopoD3, Topology>::setFaceSign(const IntNFace& sign)
{
  faceSign_ = sign;
  if (basis_->category() == BasisFunctionCategory_Hierarchical)
    VARN_ASSERT(basis_->order() <= 2);
}

template<class Topology>
void
ElementBasis<TopoD3, Topology>::setCache()
{
  // One table per basis, for all signs +1, whatever the element's own signs.
  if (basis_->category() == BasisFunctionCategory_Hierarchical)
    VARN_ASSERT(basis_->order() <= 2);
  Tables::select(basis_, Tables::allPlus(), cellCache_, traceCache_);
}

template<class Topology>
void
ElementBasis<TopoD3, Topology>::evalBasis(const QuadraturePoint<TopoD3>& point, Real* phi, int nphi) const
{
  if (point.kind == 1)
    return basis_->evalBasis(point.ref[0], point.ref[1], point.ref[2], faceSign_, phi, nphi);
  ElementBasisDetail::copyValues(getQuadCacheCellPoint<Topology>(*cellCache_, point), phi, nphi);
}

template<class Topology>
void
ElementBasis<TopoD3, Topology>::evalBasis(const QuadratureCellTracePoint<TopoD3>& point, Real* phi, int nphi) const
{
  if (point.kind == 1)
    return basis_->evalBasis(point.ref[0], point.ref[1], point.ref[2], faceSign_, phi, nphi);
  ElementBasisDetail::copyValues(getQuadCacheTracePoint<Topology>(*traceCache_, point), phi, nphi);
}

template class ElementBasis<TopoD3, Tet>;
template class ElementBasis<TopoD3, Hex>;

} // namespace VARN
