// The hexahedron factory and static basis pointers, both read from the table of the
// hexahedron classes (the pointers are set at load, which creates every hexahedron
// instance), and the instantiated base class.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"

#include "tools/VARNException.h"

namespace VARN
{

// Requests go through getBasisFunction, which looks the category and order up in the hexahedron
// rows and either returns the shared instance or throws. The named pointers take the same path
// through the hex helper while the program loads. Initialisers in other translation units may
// therefore still see them null, whereas ordinary code started from main finds them set.
template class BasisFunctionVolumeBase<Hex>;

namespace
{
typedef BasisFunctionVolumeBase<Hex> Base;
template<class Category, int Order> using HexClass = BasisFunctionVolume<Hex, Category, Order>;

const Base* hex(BasisFunctionCategory category, int order) { return Base::getBasisFunction(order, category); }
} // namespace

template<>
const Base* Base::getBasisFunction(int order, const BasisFunctionCategory& category)
{
  typedef BasisFunctionVolumeClasses<Hex> Table;
  if (const Base* basis = BasisFunctionClasses::instance<Table, HexClass, Base>(category, order))
    return basis;
  // Reached when the lookup gives null. The message is built from the same table as the lookup, so
  // adding a row changes both together.
  VARN_THROW(DeveloperException(BasisFunctionClasses::refusal<Table>("BasisFunctionVolumeBase<Hex>", category, order)));
}

typedef BasisFunctionVolumePointers<Hex> P;

// Each pair named below needs a row in the table: a throw during static initialisation cannot be
// caught and ends the program.
P::Pointer P::HierarchicalP1 = hex(BasisFunctionCategory_Hierarchical, 1);

P::Pointer P::LegendreP0 = hex(BasisFunctionCategory_Legendre, 0);
P::Pointer P::LegendreP1 = hex(BasisFunctionCategory_Legendre, 1);
P::Pointer P::LegendreP2 = hex(BasisFunctionCategory_Legendre, 2);
P::Pointer P::LegendreP3 = hex(BasisFunctionCategory_Legendre, 3);

P::Pointer P::LagrangeP1 = hex(BasisFunctionCategory_Lagrange, 1);
P::Pointer P::LagrangeP2 = hex(BasisFunctionCategory_Lagrange, 2);
P::Pointer P::LagrangeP3 = hex(BasisFunctionCategory_Lagrange, 3);
P::Pointer P::LagrangeP4 = hex(BasisFunctionCategory_Lagrange, 4);

P::Pointer P::BernsteinP1 = hex(BasisFunctionCategory_Bernstein, 1);
P::Pointer P::BernsteinP2 = hex(BasisFunctionCategory_Bernstein, 2);
P::Pointer P::BernsteinP3 = hex(BasisFunctionCategory_Bernstein, 3);
P::Pointer P::BernsteinP4 = hex(BasisFunctionCategory_Bernstein, 4);

P::Pointer P::RBSP0 = hex(BasisFunctionCategory_RBS, 0);

} // namespace VARN
