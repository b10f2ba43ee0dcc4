// The hexahedron Legendre family, orders 0 to 3: the products l_i(s) l_j(t) l_k(u) of
// the line Legendre functions l_m(x) = sqrt(2m + 1) P_m(2x - 1), orthonormal on the unit
// cube. The triples come in shells of growing max(i, j, k), so that each order is the
// leading part of the next; orders 1 to 3 evaluate the line Legendre basis of the same
// order and multiply.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"

#include "BasisFunction/BasisFunctionVolume_Hexahedron_Tensor.h"
#include "BasisFunction/BasisFunctionVolume_impl.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace
{

// The triples (i, j, k) of all orders in function order; order P uses the first
// (P + 1)^3 of them. Shell m lists the layers k < m in the quadrilateral shell order,
// then the layer k = m.
const int hexLegendreIndex[64][3] = {
  {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1},
  {2, 0, 0}, {0, 2, 0}, {2, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 1},
  {1, 2, 1}, {2, 2, 1}, {0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}, {2, 0, 2}, {0, 2, 2},
  {2, 1, 2}, {1, 2, 2}, {2, 2, 2}, {3, 0, 0}, {0, 3, 0}, {3, 1, 0}, {1, 3, 0}, {3, 2, 0},
  {2, 3, 0}, {3, 3, 0}, {3, 0, 1}, {0, 3, 1}, {3, 1, 1}, {1, 3, 1}, {3, 2, 1}, {2, 3, 1},
  {3, 3, 1}, {3, 0, 2}, {0, 3, 2}, {3, 1, 2}, {1, 3, 2}, {3, 2, 2}, {2, 3, 2}, {3, 3, 2},
  {0, 0, 3}, {1, 0, 3}, {2, 0, 3}, {3, 0, 3}, {0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {1, 1, 3},
  {2, 1, 3}, {3, 1, 3}, {1, 2, 3}, {2, 2, 3}, {3, 2, 3}, {1, 3, 3}, {2, 3, 3}, {3, 3, 3}};

} // namespace

VARN_BASISFUNCTIONVOLUME_CONSTANT_DEFINE(Hex, Legendre, 0, nphi==1)

VARN_BASISFUNCTIONVOLUME_HEX_TENSOR_DEFINE(Legendre, 1, nphi == 8, hexLegendreIndex)
VARN_BASISFUNCTIONVOLUME_HEX_TENSOR_DEFINE(Legendre, 2, nphi == 27, hexLegendreIndex)
VARN_BASISFUNCTIONVOLUME_HEX_TENSOR_DEFINE(Legendre, 3, nphi == 64, hexLegendreIndex)

} // namespace VARN
