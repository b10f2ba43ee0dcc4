// The element basis of triangles and quadrilaterals: construction, change of basis and
// of edge signs, and table selection.
#include "Field/Element/ElementArea.h"

namespace VARN
{

template<class Topology>
ElementBasis<TopoD2, Topology>::ElementBasis(const BasisType* basis)
  : Common(basis)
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
  this->selectTables(edgeSign_);
}

template class ElementBasis<TopoD2, Triangle>;
template class ElementBasis<TopoD2, Quad>;

} // namespace VARN
