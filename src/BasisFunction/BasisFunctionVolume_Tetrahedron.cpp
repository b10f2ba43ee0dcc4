// The tetrahedron factory, the static basis pointers (set at load, which creates every
// tetrahedron instance) and the instantiated base class.
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"

#include "BasisFunction/BasisFunctionVolume_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

template class BasisFunctionVolumeBase<Tet>;

typedef BasisFunctionVolumePointers<Tet> TetPointers;

TetPointers::Pointer TetPointers::HierarchicalP1 = BasisFunctionVolume<Tet, Hierarchical, 1>::singleton();
TetPointers::Pointer TetPointers::HierarchicalP2 = BasisFunctionVolume<Tet, Hierarchical, 2>::singleton();

TetPointers::Pointer TetPointers::LegendreP0 = BasisFunctionVolume<Tet, Legendre, 0>::singleton();
TetPointers::Pointer TetPointers::LegendreP1 = BasisFunctionVolume<Tet, Legendre, 1>::singleton();
TetPointers::Pointer TetPointers::LegendreP2 = BasisFunctionVolume<Tet, Legendre, 2>::singleton();
TetPointers::Pointer TetPointers::LegendreP3 = BasisFunctionVolume<Tet, Legendre, 3>::singleton();
TetPointers::Pointer TetPointers::LegendreP4 = BasisFunctionVolume<Tet, Legendre, 4>::singleton();

TetPointers::Pointer TetPointers::LagrangeP1 = BasisFunctionVolume<Tet, Lagrange, 1>::singleton();
TetPointers::Pointer TetPointers::LagrangeP2 = BasisFunctionVolume<Tet, Lagrange, 2>::singleton();
TetPointers::Pointer TetPointers::LagrangeP3 = BasisFunctionVolume<Tet, Lagrange, 3>::singleton();
TetPointers::Pointer TetPointers::LagrangeP4 = BasisFunctionVolume<Tet, Lagrange, 4>::singleton();

TetPointers::Pointer TetPointers::BernsteinP1 = BasisFunctionVolume<Tet, Bernstein, 1>::singleton();
TetPointers::Pointer TetPointers::BernsteinP2 = BasisFunctionVolume<Tet, Bernstein, 2>::singleton();
TetPointers::Pointer TetPointers::BernsteinP3 = BasisFunctionVolume<Tet, Bernstein, 3>::singleton();
TetPointers::Pointer TetPointers::BernsteinP4 = BasisFunctionVolume<Tet, Bernstein, 4>::singleton();

TetPointers::Pointer TetPointers::RBSP0 = BasisFunctionVolume<Tet, RBS, 0>::singleton();

template<>
const BasisFunctionVolumeBase<Tet>*
BasisFunctionVolumeBase<Tet>::getBasisFunction(int order, const BasisFunctionCategory& category)
{
  switch (category)
  {
  case BasisFunctionCategory_Hierarchical:
    switch (order)
    {
    case 1: return BasisFunctionVolume<Tet, Hierarchical, 1>::singleton();
    case 2: return BasisFunctionVolume<Tet, Hierarchical, 2>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionVolumeBase<Tet>::getBasisFunction: unexpected hierarchical order = %d\n", order);

  case BasisFunctionCategory_Legendre:
    switch (order)
    {
    case 0: return BasisFunctionVolume<Tet, Legendre, 0>::singleton();
    case 1: return BasisFunctionVolume<Tet, Legendre, 1>::singleton();
    case 2: return BasisFunctionVolume<Tet, Legendre, 2>::singleton();
    case 3: return BasisFunctionVolume<Tet, Legendre, 3>::singleton();
    case 4: return BasisFunctionVolume<Tet, Legendre, 4>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionVolumeBase<Tet>::getBasisFunction: unexpected Legendre order = %d\n", order);

  case BasisFunctionCategory_Lagrange:
    switch (order)
    {
    case 1: return BasisFunctionVolume<Tet, Lagrange, 1>::singleton();
    case 2: return BasisFunctionVolume<Tet, Lagrange, 2>::singleton();
    case 3: return BasisFunctionVolume<Tet, Lagrange, 3>::singleton();
    case 4: return BasisFunctionVolume<Tet, Lagrange, 4>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionVolumeBase<Tet>::getBasisFunction: unexpected Lagrange order = %d\n", order);

  case BasisFunctionCategory_Bernstein:
    switch (order)
    {
    case 1: return BasisFunctionVolume<Tet, Bernstein, 1>::singleton();
    case 2: return BasisFunctionVolume<Tet, Bernstein, 2>::singleton();
    case 3: return BasisFunctionVolume<Tet, Bernstein, 3>::singleton();
    case 4: return BasisFunctionVolume<Tet, Bernstein, 4>::singleton();
    }
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionVolumeBase<Tet>::getBasisFunction: unexpected Bernstein order = %d\n", order);

  case BasisFunctionCategory_RBS:
    if (order == 0)
      return BasisFunctionVolume<Tet, RBS, 0>::singleton();
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionVolumeBase<Tet>::getBasisFunction: unexpected RBS order = %d\n", order);

  default:
    VARN_DEVELOPER_EXCEPTION("Error in BasisFunctionVolumeBase<Tet>::getBasisFunction: unexpected basis function category = %d\n",
                             static_cast<int>(category));
  }
}

} // namespace VARN
