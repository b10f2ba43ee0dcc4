// The quadrilateral factory and static basis pointers, both read from the table of the
// quadrilateral classes (the pointers are set at load, which creates every quadrilateral
// instance), and the instantiated quadrilateral base class.
#include "BasisFunction/BasisFunctionArea_Quad.h"

#include "tools/VARNException.h"

namespace VARN
{

template class BasisFunctionAreaBase<Quad>;

namespace
{
typedef BasisFunctionAreaBase<Quad> Base;
template<class Category, int Order> using QuadClass = BasisFunctionArea<Quad, Category, Order>;

const Base* quad(BasisFunctionCategory category, int order) { return Base::getBasisFunction(order, category); }
} // namespace

template<>
const Base* Base::getBasisFunction(int order, const BasisFunctionCategory& category)
{
  typedef BasisFunctionAreaClasses<Quad> Table;
  if (const Base* basis = BasisFunctionClasses::instance<Table, QuadClass, Base>(category, order))
    return basis;
  VARN_THROW(DeveloperException(BasisFunctionClasses::refusal<Table>("BasisFunctionAreaBase<Quad>", category, order)));
}

typedef BasisFunctionAreaPointers<Quad> P;

P::Pointer P::HierarchicalP1 = quad(BasisFunctionCategory_Hierarchical, 1);
P::Pointer P::LegendreP0 = quad(BasisFunctionCategory_Legendre, 0);
P::Pointer P::LegendreP1 = quad(BasisFunctionCategory_Legendre, 1);
P::Pointer P::LegendreP2 = quad(BasisFunctionCategory_Legendre, 2);
P::Pointer P::LegendreP3 = quad(BasisFunctionCategory_Legendre, 3);
P::Pointer P::LegendreP4 = quad(BasisFunctionCategory_Legendre, 4);
P::Pointer P::LagrangeP1 = quad(BasisFunctionCategory_Lagrange, 1);
P::Pointer P::LagrangeP2 = quad(BasisFunctionCategory_Lagrange, 2);
P::Pointer P::LagrangeP3 = quad(BasisFunctionCategory_Lagrange, 3);
P::Pointer P::LagrangeP4 = quad(BasisFunctionCategory_Lagrange, 4);
P::Pointer P::BernsteinP1 = quad(BasisFunctionCategory_Bernstein, 1);
P::Pointer P::RBSP1 = quad(BasisFunctionCategory_RBS, 1);

} // namespace VARN
