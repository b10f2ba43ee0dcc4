// The triangle factory and static basis pointers, both read from the table of the
// triangle classes (the pointers are set at load, which creates every triangle instance),
// and the instantiated triangle base class.
#include "BasisFunction/BasisFunctionArea_Triangle.h"

#include "tools/VARNException.h"

namespace VARN
{

// Turns an order and a category into the matching triangle basis object. The factory looks the
// pair up in the class table and throws when there is no instance for it; the static pointers are
// filled through that same factory, so both accept the same pairs. The pointers are initialised
// dynamically and stay null until this unit's initialisers run, so static initialisers in other
// units must not rely on them.
template class BasisFunctionAreaBase<Triangle>;

namespace
{
typedef BasisFunctionAreaBase<Triangle> Base;
// Fixes the topology and leaves category and order open, the form in which the table lookup takes
// its class template.
template<class Category, int Order> using TriangleClass = BasisFunctionArea<Triangle, Category, Order>;

const Base* triangle(BasisFunctionCategory category, int order) { return Base::getBasisFunction(order, category); }
} // namespace

template<>
const Base* Base::getBasisFunction(int order, const BasisFunctionCategory& category)
{
  typedef BasisFunctionAreaClasses<Triangle> Table;
  // Null means no instance for this pair and leads to the throw below, so callers never receive
  // null.
  if (const Base* basis = BasisFunctionClasses::instance<Table, TriangleClass, Base>(category, order))
    return basis;
  VARN_THROW(DeveloperException(BasisFunctionClasses::refusal<Table>("BasisFunctionAreaBase<Triangle>", category, order)));
}

typedef BasisFunctionAreaPointers<Triangle> P;

// An exception raised during load has no handler and ends the program, so a pointer defined here
// needs its row in the table first.
P::Pointer P::HierarchicalP1 = triangle(BasisFunctionCategory_Hierarchical, 1);
P::Pointer P::HierarchicalP2 = triangle(BasisFunctionCategory_Hierarchical, 2);
P::Pointer P::HierarchicalP3 = triangle(BasisFunctionCategory_Hierarchical, 3);
P::Pointer P::HierarchicalP4 = triangle(BasisFunctionCategory_Hierarchical, 4);
P::Pointer P::HierarchicalP5 = triangle(BasisFunctionCategory_Hierarchical, 5);
P::Pointer P::HierarchicalP6 = triangle(BasisFunctionCategory_Hierarchical, 6);
P::Pointer P::HierarchicalP7 = triangle(BasisFunctionCategory_Hierarchical, 7);

P::Pointer P::LegendreP0 = triangle(BasisFunctionCategory_Legendre, 0);
P::Pointer P::LegendreP1 = triangle(BasisFunctionCategory_Legendre, 1);
P::Pointer P::LegendreP2 = triangle(BasisFunctionCategory_Legendre, 2);
P::Pointer P::LegendreP3 = triangle(BasisFunctionCategory_Legendre, 3);
P::Pointer P::LegendreP4 = triangle(BasisFunctionCategory_Legendre, 4);
P::Pointer P::LegendreP5 = triangle(BasisFunctionCategory_Legendre, 5);
P::Pointer P::LegendreP6 = triangle(BasisFunctionCategory_Legendre, 6);
P::Pointer P::LegendreP7 = triangle(BasisFunctionCategory_Legendre, 7);

P::Pointer P::LagrangeP1 = triangle(BasisFunctionCategory_Lagrange, 1);
P::Pointer P::LagrangeP2 = triangle(BasisFunctionCategory_Lagrange, 2);
P::Pointer P::LagrangeP3 = triangle(BasisFunctionCategory_Lagrange, 3);
P::Pointer P::LagrangeP4 = triangle(BasisFunctionCategory_Lagrange, 4);
P::Pointer P::LagrangeP5 = triangle(BasisFunctionCategory_Lagrange, 5);

// Order 4 is the highest with an exponent list and an instantiated class; a higher order needs
// both, and a table row, before its pointer.
P::Pointer P::BernsteinP1 = triangle(BasisFunctionCategory_Bernstein, 1);
P::Pointer P::BernsteinP2 = triangle(BasisFunctionCategory_Bernstein, 2);
P::Pointer P::BernsteinP3 = triangle(BasisFunctionCategory_Bernstein, 3);
P::Pointer P::BernsteinP4 = triangle(BasisFunctionCategory_Bernstein, 4);

P::Pointer P::RBSP1 = triangle(BasisFunctionCategory_RBS, 1);
P::Pointer P::RBSP2 = triangle(BasisFunctionCategory_RBS, 2);

} // namespace VARN
