// The element basis of triangles and quadrilaterals: construction, change of basis and
// of edge signs, table selection and the basis values at rule points and edge points.
#include "Field/Element/ElementArea.h"

namespace VARN
{

template<class Topology>
ElementBasis<TopoD2, Topology>::ElementBasis(const BasisType* basis)
  : rank_(-1), order_(basis->order()), nDOF_(basis->nBasis()), basis_(basis),
    cellCache_(nullptr), traceCache_(nullptr)
{
  allocate();
  edgeSign_.fill(1);
  setCache();
}

template<class Topology>
void
ElementBasis<TopoD2, Topology>::allocate()
{
  for (std::vector<Real>* scratch : {&phi_, &phis_, &phit_, &phiss_, &phist_, &phitt_})
    scratch->assign(nDOF_, 0);
}

template<class Topology>
void
ElementBasis<TopoD2, Topology>::setEdgeSign(const IntNEdge& sign)
{
  edgeSign_ = sign;
  if (basis_->category() == BasisFunctionCategory_Hierarchical)
    setCache();
}

template<class Topology>
void
ElementBasis<TopoD2, Topology>::setBasis(const BasisType* basis)
{
  basis_ = basis;
  order_ = basis->order();
  nDOF_ = basis->nBasis();
  allocate();
  setCache();
}

template<class Topology>
void
ElementBasis<TopoD2, Topology>::setCache()
{
  // Only the hierarchical tables are kept per sign combination; the others ignore them.
  Tables::select(basis_, edgeSign_, cellCache_, traceCache_);
}

template<class Topology>
void
ElementBasis<TopoD2, Topology>::evalBasis(const QuadraturePoint<TopoD2>& point, Real* phi, int nphi) const
{
  if (point.kind == 1)
    return basis_->evalBasis(point.ref[0], point.ref[1], edgeSign_, phi, nphi);
  ElementBasisDetail::copyValues(getQuadCacheCellPoint<Topology>(*cellCache_, point), phi, nphi);
}

template<class Topology>
void
ElementBasis<TopoD2, Topology>::evalBasis(const QuadratureCellTracePoint<TopoD2>& point, Real* phi, int nphi) const
{
  if (point.kind == 1)
    return basis_->evalBasis(point.ref[0], point.ref[1], edgeSign_, phi, nphi);
  ElementBasisDetail::copyValues(getQuadCacheTracePoint<Topology>(*traceCache_, point), phi, nphi);
}

template class ElementBasis<TopoD2, Triangle>;
template class ElementBasis<TopoD2, Quad>;

} // namespace VARN
