// The line factory, the static basis pointers (set at load, which creates every line
// instance) and the line dump.
#include "BasisFunction/BasisFunctionLine.h"

#include <string>

#include "BasisFunction/BasisFunctionLine_Lagrange.h"
#include "tools/VARNException.h"

namespace VARN
{

const BasisFunctionLineBase* const BasisFunctionLineBase::HierarchicalP1 = BasisFunctionLine<Hierarchical, 1>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::HierarchicalP2 = BasisFunctionLine<Hierarchical, 2>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::HierarchicalP3 = BasisFunctionLine<Hierarchical, 3>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::HierarchicalP4 = BasisFunctionLine<Hierarchical, 4>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::HierarchicalP5 = BasisFunctionLine<Hierarchical, 5>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::HierarchicalP6 = BasisFunctionLine<Hierarchical, 6>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::HierarchicalP7 = BasisFunctionLine<Hierarchical, 7>::singleton();

const BasisFunctionLineBase* const BasisFunctionLineBase::LegendreP0 = BasisFunctionLine<Legendre, 0>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::LegendreP1 = BasisFunctionLine<Legendre, 1>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::LegendreP2 = BasisFunctionLine<Legendre, 2>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::LegendreP3 = BasisFunctionLine<Legendre, 3>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::LegendreP4 = BasisFunctionLine<Legendre, 4>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::LegendreP5 = BasisFunctionLine<Legendre, 5>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::LegendreP6 = BasisFunctionLine<Legendre, 6>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::LegendreP7 = BasisFunctionLine<Legendre, 7>::singleton();

const BasisFunctionLineBase* const BasisFunctionLineBase::LagrangeP1 = BasisFunctionLine<Lagrange, 1>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::LagrangeP2 = BasisFunctionLine<Lagrange, 2>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::LagrangeP3 = BasisFunctionLine<Lagrange, 3>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::LagrangeP4 = BasisFunctionLine<Lagrange, 4>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::LagrangeP5 = BasisFunctionLine<Lagrange, 5>::singleton();

const BasisFunctionLineBase* const BasisFunctionLineBase::BernsteinP0 = BasisFunctionLine<Bernstein, 0>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::BernsteinP1 = BasisFunctionLine<Bernstein, 1>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::BernsteinP2 = BasisFunctionLine<Bernstein, 2>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::BernsteinP3 = BasisFunctionLine<Bernstein, 3>::singleton();
const BasisFunctionLineBase* const BasisFunctionLineBase::BernsteinP4 = BasisFunctionLine<Bernstein, 4>::singleton();

const BasisFunctionLineBase* const BasisFunctionLineBase::RBSP1 = BasisFunctionLine<RBS, 1>::singleton();

const BasisFunctionLineBase*
BasisFunctionLineBase::getBasisFunction(int order, const BasisFunctionCategory& category)
{
  switch (category)
  {
  case BasisFunctionCategory_Hierarchical:
    switch (order)
    {
    case 1: return BasisFunctionLine<Hierarchical, 1>::singleton();
    case 2: return BasisFunctionLine<Hierarchical, 2>::singleton();
    case 3: return BasisFunctionLine<Hierarchical, 3>::singleton();
    case 4: return BasisFunctionLine<Hierarchical, 4>::singleton();
    case 5: return BasisFunctionLine<Hierarchical, 5>::singleton();
    case 6: return BasisFunctionLine<Hierarchical, 6>::singleton();
    case 7: return BasisFunctionLine<Hierarchical, 7>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionLine::getBasisFunction: unexpected hierarchical order = %d\n", order);

  case BasisFunctionCategory_Legendre:
    switch (order)
    {
    case 0: return BasisFunctionLine<Legendre, 0>::singleton();
    case 1: return BasisFunctionLine<Legendre, 1>::singleton();
    case 2: return BasisFunctionLine<Legendre, 2>::singleton();
    case 3: return BasisFunctionLine<Legendre, 3>::singleton();
    case 4: return BasisFunctionLine<Legendre, 4>::singleton();
    case 5: return BasisFunctionLine<Legendre, 5>::singleton();
    case 6: return BasisFunctionLine<Legendre, 6>::singleton();
    case 7: return BasisFunctionLine<Legendre, 7>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionLine::getBasisFunction: unexpected Legendre order = %d\n", order);

  case BasisFunctionCategory_Lagrange:
    switch (order)
    {
    case 1: return BasisFunctionLine<Lagrange, 1>::singleton();
    case 2: return BasisFunctionLine<Lagrange, 2>::singleton();
    case 3: return BasisFunctionLine<Lagrange, 3>::singleton();
    case 4: return BasisFunctionLine<Lagrange, 4>::singleton();
    case 5: return BasisFunctionLine<Lagrange, 5>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionLine::getBasisFunction: unexpected Lagrange order = %d\n", order);

  case BasisFunctionCategory_Bernstein:
    switch (order)
    {
    case 0: return BasisFunctionLine<Bernstein, 0>::singleton();
    case 1: return BasisFunctionLine<Bernstein, 1>::singleton();
    case 2: return BasisFunctionLine<Bernstein, 2>::singleton();
    case 3: return BasisFunctionLine<Bernstein, 3>::singleton();
    case 4: return BasisFunctionLine<Bernstein, 4>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionLine::getBasisFunction: unexpected Bernstein order = %d\n", order);

  case BasisFunctionCategory_RBS:
    if (order == 1)
      return BasisFunctionLine<RBS, 1>::singleton();
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionLine::getBasisFunction: unexpected RBS order = %d\n", order);

  default:
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionLine::getBasisFunction: unexpected basis function category = %d\n",
                             static_cast<int>(category));
  }
}

void BasisFunctionLineBase::dump(int indent, std::ostream& out) const
{
  out << std::string(indent > 0 ? indent : 0, ' ')
      << "BasisFunctionLine: order = " << order() << "  nBasis = " << nBasis() << std::endl;
}

} // namespace VARN
