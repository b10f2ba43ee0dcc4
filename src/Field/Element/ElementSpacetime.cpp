// The element basis of pentatopes: construction, face signs, table selection and the
// basis values at rule points and face points.
#include "Field/Element/ElementSpacetime.h"

namespace VARN
{

ElementBasis<TopoD4, Pentatope>::ElementBasis(const BasisType* basis)
  : rank_(-1), order_(basis->order()), nDOF_(basis->nBasis()), basis_(basis),
    phi_(nDOF_), phis_(nDOF_), phit_(nDOF_), phiu_(nDOF_), phiv_(nDOF_),
    phiss_(nDOF_), phist_(nDOF_), phitt_(nDOF_), phisu_(nDOF_), phitu_(nDOF_), phiuu_(nDOF_),
    phisv_(nDOF_), phitv_(nDOF_), phiuv_(nDOF_), phivv_(nDOF_),
    cellCache_(nullptr), traceCache_(nullptr)
{
  faceSign_.fill(1);
  setCache();
}

void
ElementBasis<TopoD4, Pentatope>::setFaceSign(const IntNFace& sign)
{
  faceSign_ = sign;
  if (basis_->category() == BasisFunctionCategory_Hierarchical)
    VARN_ASSERT(basis_->order() <= 2);
}

void
ElementBasis<TopoD4, Pentatope>::setCache()
{
  // One table per basis, for all signs +1, whatever the element's own signs.
  if (basis_->category() == BasisFunctionCategory_Hierarchical)
    VARN_ASSERT(basis_->order() <= 2);
  Tables::select(basis_, Tables::allPlus(), cellCache_, traceCache_);
}

void
ElementBasis<TopoD4, Pentatope>::evalBasis(const QuadraturePoint<TopoD4>& point, Real* phi, int nphi) const
{
  if (point.kind == 1)
    return basis_->evalBasis(point.ref[0], point.ref[1], point.ref[2], point.ref[3], faceSign_, phi, nphi);
  ElementBasisDetail::copyValues(getQuadCacheCellPoint<Pentatope>(*cellCache_, point), phi, nphi);
}

void
ElementBasis<TopoD4, Pentatope>::evalBasis(const QuadratureCellTracePoint<TopoD4>& point, Real* phi, int nphi) const
{
  if (point.kind == 1)
    return basis_->evalBasis(point.ref[0], point.ref[1], point.ref[2], point.ref[3], faceSign_, phi, nphi);
  ElementBasisDetail::copyValues(getQuadCacheTracePoint<Pentatope>(*traceCache_, point), phi, nphi);
}

} // namespace VARN
