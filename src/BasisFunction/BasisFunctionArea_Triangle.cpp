// The triangle factory, the triangle static basis pointers (set at load, which creates
// every triangle instance) and the instantiated triangle base class.
#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunction/BasisFunctionArea_Triangle_Lagrange.h"
#include "BasisFunction/BasisFunctionArea_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

typedef BasisFunctionAreaPointers<Triangle> TrianglePointers;

TrianglePointers::Pointer TrianglePointers::HierarchicalP1 = BasisFunctionArea<Triangle, Hierarchical, 1>::singleton();
TrianglePointers::Pointer TrianglePointers::HierarchicalP2 = BasisFunctionArea<Triangle, Hierarchical, 2>::singleton();
TrianglePointers::Pointer TrianglePointers::HierarchicalP3 = BasisFunctionArea<Triangle, Hierarchical, 3>::singleton();
TrianglePointers::Pointer TrianglePointers::HierarchicalP4 = BasisFunctionArea<Triangle, Hierarchical, 4>::singleton();
TrianglePointers::Pointer TrianglePointers::HierarchicalP5 = BasisFunctionArea<Triangle, Hierarchical, 5>::singleton();
TrianglePointers::Pointer TrianglePointers::HierarchicalP6 = BasisFunctionArea<Triangle, Hierarchical, 6>::singleton();
TrianglePointers::Pointer TrianglePointers::HierarchicalP7 = BasisFunctionArea<Triangle, Hierarchical, 7>::singleton();

TrianglePointers::Pointer TrianglePointers::LegendreP0 = BasisFunctionArea<Triangle, Legendre, 0>::singleton();
TrianglePointers::Pointer TrianglePointers::LegendreP1 = BasisFunctionArea<Triangle, Legendre, 1>::singleton();
TrianglePointers::Pointer TrianglePointers::LegendreP2 = BasisFunctionArea<Triangle, Legendre, 2>::singleton();
TrianglePointers::Pointer TrianglePointers::LegendreP3 = BasisFunctionArea<Triangle, Legendre, 3>::singleton();
TrianglePointers::Pointer TrianglePointers::LegendreP4 = BasisFunctionArea<Triangle, Legendre, 4>::singleton();
TrianglePointers::Pointer TrianglePointers::LegendreP5 = BasisFunctionArea<Triangle, Legendre, 5>::singleton();
TrianglePointers::Pointer TrianglePointers::LegendreP6 = BasisFunctionArea<Triangle, Legendre, 6>::singleton();
TrianglePointers::Pointer TrianglePointers::LegendreP7 = BasisFunctionArea<Triangle, Legendre, 7>::singleton();

TrianglePointers::Pointer TrianglePointers::LagrangeP1 = BasisFunctionArea<Triangle, Lagrange, 1>::singleton();
TrianglePointers::Pointer TrianglePointers::LagrangeP2 = BasisFunctionArea<Triangle, Lagrange, 2>::singleton();
TrianglePointers::Pointer TrianglePointers::LagrangeP3 = BasisFunctionArea<Triangle, Lagrange, 3>::singleton();
TrianglePointers::Pointer TrianglePointers::LagrangeP4 = BasisFunctionArea<Triangle, Lagrange, 4>::singleton();
TrianglePointers::Pointer TrianglePointers::LagrangeP5 = BasisFunctionArea<Triangle, Lagrange, 5>::singleton();

TrianglePointers::Pointer TrianglePointers::BernsteinP1 = BasisFunctionArea<Triangle, Bernstein, 1>::singleton();
TrianglePointers::Pointer TrianglePointers::BernsteinP2 = BasisFunctionArea<Triangle, Bernstein, 2>::singleton();
TrianglePointers::Pointer TrianglePointers::BernsteinP3 = BasisFunctionArea<Triangle, Bernstein, 3>::singleton();
TrianglePointers::Pointer TrianglePointers::BernsteinP4 = BasisFunctionArea<Triangle, Bernstein, 4>::singleton();

TrianglePointers::Pointer TrianglePointers::RBSP1 = BasisFunctionArea<Triangle, RBS, 1>::singleton();
TrianglePointers::Pointer TrianglePointers::RBSP2 = BasisFunctionArea<Triangle, RBS, 2>::singleton();

template<>
const BasisFunctionAreaBase<Triangle>*
BasisFunctionAreaBase<Triangle>::getBasisFunction(int order, const BasisFunctionCategory& category)
{
  switch (category)
  {
  case BasisFunctionCategory_Hierarchical:
    switch (order)
    {
    case 1: return BasisFunctionArea<Triangle, Hierarchical, 1>::singleton();
    case 2: return BasisFunctionArea<Triangle, Hierarchical, 2>::singleton();
    case 3: return BasisFunctionArea<Triangle, Hierarchical, 3>::singleton();
    case 4: return BasisFunctionArea<Triangle, Hierarchical, 4>::singleton();
    case 5: return BasisFunctionArea<Triangle, Hierarchical, 5>::singleton();
    case 6: return BasisFunctionArea<Triangle, Hierarchical, 6>::singleton();
    case 7: return BasisFunctionArea<Triangle, Hierarchical, 7>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionAreaBase<Triangle>::getBasisFunction: unexpected hierarchical order = %d\n", order);

  case BasisFunctionCategory_Legendre:
    switch (order)
    {
    case 0: return BasisFunctionArea<Triangle, Legendre, 0>::singleton();
    case 1: return BasisFunctionArea<Triangle, Legendre, 1>::singleton();
    case 2: return BasisFunctionArea<Triangle, Legendre, 2>::singleton();
    case 3: return BasisFunctionArea<Triangle, Legendre, 3>::singleton();
    case 4: return BasisFunctionArea<Triangle, Legendre, 4>::singleton();
    case 5: return BasisFunctionArea<Triangle, Legendre, 5>::singleton();
    case 6: return BasisFunctionArea<Triangle, Legendre, 6>::singleton();
    case 7: return BasisFunctionArea<Triangle, Legendre, 7>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionAreaBase<Triangle>::getBasisFunction: unexpected Legendre order = %d\n", order);

  case BasisFunctionCategory_Lagrange:
    switch (order)
    {
    case 1: return BasisFunctionArea<Triangle, Lagrange, 1>::singleton();
    case 2: return BasisFunctionArea<Triangle, Lagrange, 2>::singleton();
    case 3: return BasisFunctionArea<Triangle, Lagrange, 3>::singleton();
    case 4: return BasisFunctionArea<Triangle, Lagrange, 4>::singleton();
    case 5: return BasisFunctionArea<Triangle, Lagrange, 5>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionAreaBase<Triangle>::getBasisFunction: unexpected Lagrange order = %d\n", order);

  case BasisFunctionCategory_Bernstein:
    switch (order)
    {
    case 1: return BasisFunctionArea<Triangle, Bernstein, 1>::singleton();
    case 2: return BasisFunctionArea<Triangle, Bernstein, 2>::singleton();
    case 3: return BasisFunctionArea<Triangle, Bernstein, 3>::singleton();
    case 4: return BasisFunctionArea<Triangle, Bernstein, 4>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionAreaBase<Triangle>::getBasisFunction: unexpected Bernstein order = %d\n", order);

  case BasisFunctionCategory_RBS:
    switch (order)
    {
    case 1: return BasisFunctionArea<Triangle, RBS, 1>::singleton();
    case 2: return BasisFunctionArea<Triangle, RBS, 2>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionAreaBase<Triangle>::getBasisFunction: unexpected RBS order = %d\n", order);

  default:
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionAreaBase<Triangle>::getBasisFunction: "
                             "unexpected basis function category = %d\n", static_cast<int>(category));
  }
}

template class BasisFunctionAreaBase<Triangle>;

} // namespace VARN
