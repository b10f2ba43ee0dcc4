// The pentatope factory, the static basis pointers (set at load, which builds the four
// node sets) and the dump.
#include "BasisFunction/BasisFunctionSpacetime_Pentatope.h"

#include <string>

#include "BasisFunction/BasisFunctionSpacetime_Pentatope_Lagrange.h"
#include "tools/VARNException.h"

namespace VARN
{

typedef BasisFunctionSpacetimeBase<Pentatope> PentatopeBase;

const PentatopeBase* const PentatopeBase::LagrangeP1 = BasisFunctionSpacetime<Pentatope, Lagrange, 1>::singleton();
const PentatopeBase* const PentatopeBase::LagrangeP2 = BasisFunctionSpacetime<Pentatope, Lagrange, 2>::singleton();
const PentatopeBase* const PentatopeBase::LagrangeP3 = BasisFunctionSpacetime<Pentatope, Lagrange, 3>::singleton();
const PentatopeBase* const PentatopeBase::LagrangeP4 = BasisFunctionSpacetime<Pentatope, Lagrange, 4>::singleton();

const PentatopeBase*
PentatopeBase::getBasisFunction(int order, const BasisFunctionCategory& category)
{
  if (category == BasisFunctionCategory_Lagrange)
  {
    switch (order)
    {
    case 1: return BasisFunctionSpacetime<Pentatope, Lagrange, 1>::singleton();
    case 2: return BasisFunctionSpacetime<Pentatope, Lagrange, 2>::singleton();
    case 3: return BasisFunctionSpacetime<Pentatope, Lagrange, 3>::singleton();
    case 4: return BasisFunctionSpacetime<Pentatope, Lagrange, 4>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionSpacetimeBase<Pentatope>::getBasisFunction: "
                             "unexpected Lagrange order = %d\n", order);
  }
  VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionSpacetimeBase<Pentatope>::getBasisFunction: "
                           "unexpected basis function category = %d\n", static_cast<int>(category));
}

void PentatopeBase::dump(int indentSize, std::ostream& out) const
{
  out << std::string(indentSize > 0 ? indentSize : 0, ' ')
      << "BasisFunctionSpacetime<...>: order = " << order()
      << "  nBasis = " << nBasis()
      << "  nBasisNode = " << nBasisNode()
      << "  nBasisEdge = " << nBasisEdge()
      << "  nBasisCell = " << nBasisCell() << std::endl;
}

} // namespace VARN
