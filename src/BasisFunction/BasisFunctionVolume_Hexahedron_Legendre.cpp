// The hexahedron Legendre family, orders 0 to 3: the products l_i(s) l_j(t) l_k(u) of
// the line Legendre functions l_m(x) = sqrt(2m + 1) P_m(2x - 1), orthonormal on the unit
// cube. The triples come in shells of growing max(i, j, k), so that each order is the
// leading part of the next; orders 1 to 3 evaluate the line Legendre basis of the same
// order and multiply.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"
#include "BasisFunction/BasisFunctionVolume_Hexahedron_Tensor.h"
#include "BasisFunction/BasisFunctionVolume_impl.h"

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

// Order 0 is the constant function; the others are products of the line functions.
template<>
struct BasisFunctionVolumeFamily<Hex, Legendre>
{
  template<int D, int P>
  static void jets(const Real& s, const Real& t, const Real& u, VolumeBasisTools::Jet<D>* f)
  {
    if constexpr (P == 0)
      VolumeBasisTools::Constant::jets<D, P>(s, t, u, f);
    else
      VolumeBasisTools::tensorJets<D, P + 1>(BasisFunctionLine<Legendre, P>::singleton(), s, t, u, hexLegendreIndex, f);
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionVolume<Hex, Legendre, 0>;
template class BasisFunctionVolume<Hex, Legendre, 1>;
template class BasisFunctionVolume<Hex, Legendre, 2>;
template class BasisFunctionVolume<Hex, Legendre, 3>;

} // namespace VARN
