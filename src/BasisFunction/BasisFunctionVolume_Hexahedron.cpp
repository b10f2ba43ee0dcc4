// The hexahedron factory, the static basis pointers (set at load, which creates every
// hexahedron instance) and the instantiated base class.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"

#include "BasisFunction/BasisFunctionVolume_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

template class BasisFunctionVolumeBase<Hex>;

typedef BasisFunctionVolumePointers<Hex> HexPointers;

HexPointers::Pointer HexPointers::HierarchicalP1 = BasisFunctionVolume<Hex, Hierarchical, 1>::singleton();

HexPointers::Pointer HexPointers::LegendreP0 = BasisFunctionVolume<Hex, Legendre, 0>::singleton();
HexPointers::Pointer HexPointers::LegendreP1 = BasisFunctionVolume<Hex, Legendre, 1>::singleton();
HexPointers::Pointer HexPointers::LegendreP2 = BasisFunctionVolume<Hex, Legendre, 2>::singleton();
HexPointers::Pointer HexPointers::LegendreP3 = BasisFunctionVolume<Hex, Legendre, 3>::singleton();

HexPointers::Pointer HexPointers::LagrangeP1 = BasisFunctionVolume<Hex, Lagrange, 1>::singleton();
HexPointers::Pointer HexPointers::LagrangeP2 = BasisFunctionVolume<Hex, Lagrange, 2>::singleton();
HexPointers::Pointer HexPointers::LagrangeP3 = BasisFunctionVolume<Hex, Lagrange, 3>::singleton();
HexPointers::Pointer HexPointers::LagrangeP4 = BasisFunctionVolume<Hex, Lagrange, 4>::singleton();

HexPointers::Pointer HexPointers::BernsteinP1 = BasisFunctionVolume<Hex, Bernstein, 1>::singleton();
HexPointers::Pointer HexPointers::BernsteinP2 = BasisFunctionVolume<Hex, Bernstein, 2>::singleton();
HexPointers::Pointer HexPointers::BernsteinP3 = BasisFunctionVolume<Hex, Bernstein, 3>::singleton();
HexPointers::Pointer HexPointers::BernsteinP4 = BasisFunctionVolume<Hex, Bernstein, 4>::singleton();

HexPointers::Pointer HexPointers::RBSP0 = BasisFunctionVolume<Hex, RBS, 0>::singleton();

template<>
const BasisFunctionVolumeBase<Hex>*
BasisFunctionVolumeBase<Hex>::getBasisFunction(int order, const BasisFunctionCategory& category)
{
  switch (category)
  {
  case BasisFunctionCategory_Hierarchical:
    if (order == 1)
      return BasisFunctionVolume<Hex, Hierarchical, 1>::singleton();
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionVolumeBase<Hex>::getBasisFunction: unexpected hierarchical order = %d\n", order);

  case BasisFunctionCategory_Legendre:
    switch (order)
    {
    case 0: return BasisFunctionVolume<Hex, Legendre, 0>::singleton();
    case 1: return BasisFunctionVolume<Hex, Legendre, 1>::singleton();
    case 2: return BasisFunctionVolume<Hex, Legendre, 2>::singleton();
    case 3: return BasisFunctionVolume<Hex, Legendre, 3>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionVolumeBase<Hex>::getBasisFunction: unexpected Legendre order = %d\n", order);

  case BasisFunctionCategory_Lagrange:
    switch (order)
    {
    case 1: return BasisFunctionVolume<Hex, Lagrange, 1>::singleton();
    case 2: return BasisFunctionVolume<Hex, Lagrange, 2>::singleton();
    case 3: return BasisFunctionVolume<Hex, Lagrange, 3>::singleton();
    case 4: return BasisFunctionVolume<Hex, Lagrange, 4>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionVolumeBase<Hex>::getBasisFunction: unexpected Lagrange order = %d\n", order);

  case BasisFunctionCategory_Bernstein:
    switch (order)
    {
    case 1: return BasisFunctionVolume<Hex, Bernstein, 1>::singleton();
    case 2: return BasisFunctionVolume<Hex, Bernstein, 2>::singleton();
    case 3: return BasisFunctionVolume<Hex, Bernstein, 3>::singleton();
    case 4: return BasisFunctionVolume<Hex, Bernstein, 4>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionVolumeBase<Hex>::getBasisFunction: unexpected Bernstein order = %d\n", order);

  case BasisFunctionCategory_RBS:
    if (order == 0)
      return BasisFunctionVolume<Hex, RBS, 0>::singleton();
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionVolumeBase<Hex>::getBasisFunction: unexpected RBS order = %d\n", order);

  default:
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionVolumeBase<Hex>::getBasisFunction: unexpected basis function category = %d\n",
                             static_cast<int>(category));
  }
}

} // namespace VARN
