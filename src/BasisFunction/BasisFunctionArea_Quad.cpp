// The quadrilateral factory, the quadrilateral static basis pointers (set at load, which
// creates every quadrilateral instance) and the instantiated quadrilateral base class.
#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_Quad_Lagrange.h"
#include "BasisFunction/BasisFunctionArea_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

typedef BasisFunctionAreaPointers<Quad> QuadPointers;

QuadPointers::Pointer QuadPointers::HierarchicalP1 = BasisFunctionArea<Quad, Hierarchical, 1>::singleton();
QuadPointers::Pointer QuadPointers::LegendreP0 = BasisFunctionArea<Quad, Legendre, 0>::singleton();
QuadPointers::Pointer QuadPointers::LegendreP1 = BasisFunctionArea<Quad, Legendre, 1>::singleton();
QuadPointers::Pointer QuadPointers::LegendreP2 = BasisFunctionArea<Quad, Legendre, 2>::singleton();
QuadPointers::Pointer QuadPointers::LegendreP3 = BasisFunctionArea<Quad, Legendre, 3>::singleton();
QuadPointers::Pointer QuadPointers::LegendreP4 = BasisFunctionArea<Quad, Legendre, 4>::singleton();
QuadPointers::Pointer QuadPointers::LagrangeP1 = BasisFunctionArea<Quad, Lagrange, 1>::singleton();
QuadPointers::Pointer QuadPointers::LagrangeP2 = BasisFunctionArea<Quad, Lagrange, 2>::singleton();
QuadPointers::Pointer QuadPointers::LagrangeP3 = BasisFunctionArea<Quad, Lagrange, 3>::singleton();
QuadPointers::Pointer QuadPointers::LagrangeP4 = BasisFunctionArea<Quad, Lagrange, 4>::singleton();
QuadPointers::Pointer QuadPointers::BernsteinP1 = BasisFunctionArea<Quad, Bernstein, 1>::singleton();
QuadPointers::Pointer QuadPointers::RBSP1 = BasisFunctionArea<Quad, RBS, 1>::singleton();

template<>
const BasisFunctionAreaBase<Quad>*
BasisFunctionAreaBase<Quad>::getBasisFunction(int order, const BasisFunctionCategory& category)
{
  switch (category)
  {
  case BasisFunctionCategory_Hierarchical:
    if (order == 1)
      return BasisFunctionArea<Quad, Hierarchical, 1>::singleton();
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionAreaBase<Quad>::getBasisFunction: unexpected hierarchical order = %d\n", order);

  case BasisFunctionCategory_Legendre:
    switch (order)
    {
    case 0: return BasisFunctionArea<Quad, Legendre, 0>::singleton();
    case 1: return BasisFunctionArea<Quad, Legendre, 1>::singleton();
    case 2: return BasisFunctionArea<Quad, Legendre, 2>::singleton();
    case 3: return BasisFunctionArea<Quad, Legendre, 3>::singleton();
    case 4: return BasisFunctionArea<Quad, Legendre, 4>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionAreaBase<Quad>::getBasisFunction: unexpected Legendre order = %d\n", order);

  case BasisFunctionCategory_Lagrange:
    switch (order)
    {
    case 1: return BasisFunctionArea<Quad, Lagrange, 1>::singleton();
    case 2: return BasisFunctionArea<Quad, Lagrange, 2>::singleton();
    case 3: return BasisFunctionArea<Quad, Lagrange, 3>::singleton();
    case 4: return BasisFunctionArea<Quad, Lagrange, 4>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionAreaBase<Quad>::getBasisFunction: unexpected Lagrange order = %d\n", order);

  case BasisFunctionCategory_Bernstein:
    if (order == 1)
      return BasisFunctionArea<Quad, Bernstein, 1>::singleton();
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionAreaBase<Quad>::getBasisFunction: unexpected Bernstein order = %d\n", order);

  case BasisFunctionCategory_RBS:
    if (order == 1)
      return BasisFunctionArea<Quad, RBS, 1>::singleton();
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionAreaBase<Quad>::getBasisFunction: unexpected RBS order = %d\n", order);

  default:
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionAreaBase<Quad>::getBasisFunction: "
                             "unexpected basis function category = %d\n", static_cast<int>(category));
  }
}

template class BasisFunctionAreaBase<Quad>;

} // namespace VARN
