// The tetrahedron factory and static basis pointers, both read from the table of the
// tetrahedron classes (the pointers are set at load, which creates every tetrahedron
// instance), and the instantiated base class.
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"

#include "tools/VARNException.h"

namespace VARN
{

// A lookup by category and order selects one row of the tetrahedron table and yields its shared
// instance, or throws when there is none. The named pointers are filled by the same lookup during
// dynamic initialisation, so they start out null and must not be read by initialisers of other
// translation units. Callers holding an order known only at run time use getBasisFunction
// directly.
template class BasisFunctionVolumeBase<Tet>;

namespace
{
typedef BasisFunctionVolumeBase<Tet> Base;
// Fixes the topology, leaving a template of category and order alone, the form in which the lookup
// takes the class to instantiate.
template<class Category, int Order> using TetClass = BasisFunctionVolume<Tet, Category, Order>;

const Base* tet(BasisFunctionCategory category, int order) { return Base::getBasisFunction(order, category); }
} // namespace

template<>
const Base* Base::getBasisFunction(int order, const BasisFunctionCategory& category)
{
  typedef BasisFunctionVolumeClasses<Tet> Table;
  if (const Base* basis = BasisFunctionClasses::instance<Table, TetClass, Base>(category, order))
    return basis;
  // Every path returns a non-null pointer or throws, so callers need no null test.
  VARN_THROW(DeveloperException(BasisFunctionClasses::refusal<Table>("BasisFunctionVolumeBase<Tet>", category, order)));
}

typedef BasisFunctionVolumePointers<Tet> P;

// A pointer added here needs its table row first, otherwise loading the program ends in an
// uncaught exception.
P::Pointer P::HierarchicalP1 = tet(BasisFunctionCategory_Hierarchical, 1);
P::Pointer P::HierarchicalP2 = tet(BasisFunctionCategory_Hierarchical, 2);

P::Pointer P::LegendreP0 = tet(BasisFunctionCategory_Legendre, 0);
P::Pointer P::LegendreP1 = tet(BasisFunctionCategory_Legendre, 1);
P::Pointer P::LegendreP2 = tet(BasisFunctionCategory_Legendre, 2);
P::Pointer P::LegendreP3 = tet(BasisFunctionCategory_Legendre, 3);
P::Pointer P::LegendreP4 = tet(BasisFunctionCategory_Legendre, 4);

P::Pointer P::LagrangeP1 = tet(BasisFunctionCategory_Lagrange, 1);
P::Pointer P::LagrangeP2 = tet(BasisFunctionCategory_Lagrange, 2);
P::Pointer P::LagrangeP3 = tet(BasisFunctionCategory_Lagrange, 3);
P::Pointer P::LagrangeP4 = tet(BasisFunctionCategory_Lagrange, 4);

P::Pointer P::BernsteinP1 = tet(BasisFunctionCategory_Bernstein, 1);
P::Pointer P::BernsteinP2 = tet(BasisFunctionCategory_Bernstein, 2);
P::Pointer P::BernsteinP3 = tet(BasisFunctionCategory_Bernstein, 3);
P::Pointer P::BernsteinP4 = tet(BasisFunctionCategory_Bernstein, 4);

P::Pointer P::RBSP0 = tet(BasisFunctionCategory_RBS, 0);

} // namespace VARN
