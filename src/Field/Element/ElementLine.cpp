// The element basis of a line: construction, table selection and the basis values at
// rule points and at the end nodes.
#include "Field/Element/ElementLine.h"

namespace VARN
{

ElementBasis<TopoD1, Line>::ElementBasis(const BasisFunctionLineBase* basis)
  : rank_(-1), order_(basis->order()), nDOF_(basis->nBasis()), basis_(basis),
    phi_(nDOF_), phis_(nDOF_), phiss_(nDOF_), cellCache_(nullptr), traceCache_(nullptr)
{
  setCache();
}

void
ElementBasis<TopoD1, Line>::setCache()
{
  // The line keeps one table per basis; no signs take part.
  Tables::select(basis_, Tables::allPlus(), cellCache_, traceCache_);
}

void
ElementBasis<TopoD1, Line>::evalBasis(const QuadraturePoint<TopoD1>& point, Real* phi, int nphi) const
{
  if (point.kind == 1)
    return basis_->evalBasis(point.ref[0], phi, nphi);
  ElementBasisDetail::copyValues(getQuadCacheCellPoint<Line>(*cellCache_, point), phi, nphi);
}

void
ElementBasis<TopoD1, Line>::evalBasis(const QuadratureCellTracePoint<TopoD1>& point, Real* phi, int nphi) const
{
  if (point.kind == 1)
    return basis_->evalBasis(point.ref[0], phi, nphi);
  ElementBasisDetail::copyValues(getQuadCacheTracePoint<Line>(*traceCache_, point), phi, nphi);
}

} // namespace VARN
