// The one-instance getter of the area classes and the area dump, for the units that
// instantiate them.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONAREA_IMPL_H
#define VARN_BASISFUNCTION_BASISFUNCTIONAREA_IMPL_H

#include <string>

#include "BasisFunction/BasisFunctionArea.h"

namespace VARN
{

template<class Topology, class Category, int Order>
const BasisFunctionArea<Topology, Category, Order>*
BasisFunctionArea<Topology, Category, Order>::singleton()
{
  static const BasisFunctionArea instance;
  return &instance;
}

template<class Topology>
void BasisFunctionAreaBase<Topology>::dump(int indent, std::ostream& out) const
{
  out << std::string(indent > 0 ? indent : 0, ' ')
      << "BasisFunctionArea<...>: order = " << this->order()
      << "  nBasis = " << this->nBasis()
      << "  nBasisNode = " << nBasisNode()
      << "  nBasisEdge = " << nBasisEdge()
      << "  nBasisCell = " << nBasisCell() << std::endl;
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONAREA_IMPL_H
