// The hexahedron Legendre family, orders 0 to 3: the products l_i(s) l_j(t) l_k(u) of
// the line Legendre functions l_m(x) = sqrt(2m + 1) P_m(2x - 1), orthonormal on the unit
// cube. The triples come in shells of growing max(i, j, k), so that each order is the
// leading part of the next; orders 1 to 3 evaluate the line Legendre basis of the same
// order and multiply.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"

#include "BasisFunction/BasisFunctionLine.h"
#include "BasisFunction/BasisFunctionVolume_Tools.h"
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

template<int Order>
struct HexLegendreLine
{
  static const int n = Order + 1;
  static const int nBasis = n*n*n;

  const BasisFunctionLine<Legendre, Order>* line = BasisFunctionLine<Legendre, Order>::singleton();
  Real Ls[n], Lt[n], Lu[n];

  HexLegendreLine(const Real& s, const Real& t, const Real& u)
  {
    line->evalBasis(s, Ls, n);
    line->evalBasis(t, Lt, n);
    line->evalBasis(u, Lu, n);
  }

  void product(const Real* a, const Real* b, const Real* c, Real* out) const
  {
    VolumeBasisTools::tensorProduct(hexLegendreIndex, nBasis, a, b, c, out);
  }
};

template<int Order>
struct HexLegendreLineDerivative : public HexLegendreLine<Order>
{
  typedef HexLegendreLine<Order> Base;
  Real dLs[Base::n], dLt[Base::n], dLu[Base::n];

  HexLegendreLineDerivative(const Real& s, const Real& t, const Real& u) : Base(s, t, u)
  {
    this->line->evalBasisDerivative(s, dLs, Base::n);
    this->line->evalBasisDerivative(t, dLt, Base::n);
    this->line->evalBasisDerivative(u, dLu, Base::n);
  }
};

} // namespace

VARN_BASISFUNCTIONVOLUME_CONSTANT_DEFINE(Hex, Legendre, 0, nphi==1)

#define VARN_HEXLEGENDRE_DEFINE(ORDER, CONDITION)                                          \
  template<>                                                                               \
  void BasisFunctionVolume<Hex, Legendre, ORDER>::evalBasis(                               \
    const Real& s, const Real& t, const Real& u, const IntNface&, Real* phi, int nphi) const \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    const HexLegendreLine<ORDER> l(s, t, u);                                               \
    l.product(l.Ls, l.Lt, l.Lu, phi);                                                      \
  }                                                                                        \
  template<>                                                                               \
  void BasisFunctionVolume<Hex, Legendre, ORDER>::evalBasisDerivative(                     \
    const Real& s, const Real& t, const Real& u, const IntNface&,                          \
    Real* phis, Real* phit, Real* phiu, int nphi) const                                    \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    const HexLegendreLineDerivative<ORDER> l(s, t, u);                                     \
    l.product(l.dLs, l.Lt, l.Lu, phis);                                                    \
    l.product(l.Ls, l.dLt, l.Lu, phit);                                                    \
    l.product(l.Ls, l.Lt, l.dLu, phiu);                                                    \
  }                                                                                        \
  template<>                                                                               \
  void BasisFunctionVolume<Hex, Legendre, ORDER>::evalBasisHessianDerivative(              \
    const Real& s, const Real& t, const Real& u, const IntNface&,                          \
    Real* phiss, Real* phist, Real* phitt, Real* phisu, Real* phitu, Real* phiuu,          \
    int nphi) const                                                                        \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    const HexLegendreLineDerivative<ORDER> l(s, t, u);                                     \
    Real d2Ls[ORDER + 1], d2Lt[ORDER + 1], d2Lu[ORDER + 1];                                \
    l.line->evalBasisHessianDerivative(s, d2Ls, ORDER + 1);                                \
    l.line->evalBasisHessianDerivative(t, d2Lt, ORDER + 1);                                \
    l.line->evalBasisHessianDerivative(u, d2Lu, ORDER + 1);                                \
    l.product(d2Ls, l.Lt, l.Lu, phiss);                                                    \
    l.product(l.dLs, l.dLt, l.Lu, phist);                                                  \
    l.product(l.Ls, d2Lt, l.Lu, phitt);                                                    \
    l.product(l.dLs, l.Lt, l.dLu, phisu);                                                  \
    l.product(l.Ls, l.dLt, l.dLu, phitu);                                                  \
    l.product(l.Ls, l.Lt, d2Lu, phiuu);                                                    \
  }                                                                                        \
  template class BasisFunctionVolume<Hex, Legendre, ORDER>;

VARN_HEXLEGENDRE_DEFINE(1, nphi == 8)
VARN_HEXLEGENDRE_DEFINE(2, nphi == 27)
VARN_HEXLEGENDRE_DEFINE(3, nphi == 64)

} // namespace VARN
