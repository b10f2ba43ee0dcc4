// The one-instance getter of the volume classes and the volume dump, for the units that
// instantiate them.
#ifndef VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_IMPL_H
#define VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_IMPL_H

#include <string>

#include "BasisFunction/BasisFunctionVolume.h"

namespace VARN
{

template<class Topology, class Category, int Order>
const BasisFunctionVolume<Topology, Category, Order>*
BasisFunctionVolume<Topology, Category, Order>::singleton()
{
  static const BasisFunctionVolume instance;
  return &instance;
}

template<class Topology>
void BasisFunctionVolumeBase<Topology>::dump(int indent, std::ostream& out) const
{
  out << std::string(indent > 0 ? indent : 0, ' ')
      << "BasisFunctionVolume<...>: order = " << this->order()
      << "  nBasis = " << this->nBasis()
      << "  nBasisNode = " << nBasisNode()
      << "  nBasisEdge = " << nBasisEdge()
      << "  nBasisCell = " << nBasisCell() << std::endl;
}

} // namespace VARN

#endif // VARN_BASISFUNCTION_BASISFUNCTIONVOLUME_IMPL_H
