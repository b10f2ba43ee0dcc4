// The line Legendre family, orders 0 to 7: phi_n(s) = sqrt(2n + 1) L_n(2s - 1), the
// Legendre polynomials orthonormal on [0, 1]; the class of order P holds phi_0 to phi_P.
// Values are formed in x = 2s - 1 and w = s(1 - s), derivatives in x.
#include "BasisFunction/BasisFunctionLine_impl.h"

namespace VARN
{

namespace
{

const Real sqrt3 = 1.7320508075688772;
const Real sqrt5 = 2.23606797749979;
const Real sqrt7 = 2.6457513110645907;
const Real sqrt11 = 3.3166247903554;
const Real sqrt13 = 3.605551275463989;
const Real sqrt15 = 3.872983346207417;

} // namespace

// Functions 0 to P; the conditions are resolved at compile time.
template<>
struct BasisFunctionLineFamily<Legendre>
{
  template<int P>
  static void values(Real s, Real* phi)
  {
    const Real x = 2*s - 1;
    const Real w = s*(1 - s);
    phi[0] = 1;
    if (P >= 1) phi[1] = sqrt3*x;
    if (P >= 2) phi[2] = sqrt5*(1 - 6*w);
    if (P >= 3) phi[3] = sqrt7*x*(1 - 10*w);
    if (P >= 4) phi[4] = 3*(1 - 10*w*(2 - 7*w));
    if (P >= 5) phi[5] = sqrt11*x*(1 - 14*w*(2 - 9*w));
    if (P >= 6) phi[6] = sqrt13*(1 - 42*w*(1 - w*(9 - 22*w)));
    if (P >= 7) phi[7] = sqrt15*x*(1 - 6*w*(9 - 11*w*(9 - 26*w)));
  }

  template<int P>
  static void first(Real s, Real* phis)
  {
    const Real x = 2*s - 1;
    const Real x2 = x*x;
    phis[0] = 0;
    if (P >= 1) phis[1] = 2*sqrt3;
    if (P >= 2) phis[2] = 6*sqrt5*x;
    if (P >= 3) phis[3] = 3*sqrt7*(5*x2 - 1);
    if (P >= 4) phis[4] = 15*x*(7*x2 - 3);
    if (P >= 5) phis[5] = sqrt11*(15 + x2*(-210 + 315*x2))/4;
    if (P >= 6) phis[6] = sqrt13*x*(105 + x2*(-630 + 693*x2))/4;
    if (P >= 7) phis[7] = sqrt15*(-35 + x2*(945 + x2*(-3465 + 3003*x2)))/8;
  }

  template<int P>
  static void second(Real s, Real* phiss)
  {
    const Real x = 2*s - 1;
    const Real x2 = x*x;
    phiss[0] = 0;
    if (P >= 1) phiss[1] = 0;
    if (P >= 2) phiss[2] = 12*sqrt5;
    if (P >= 3) phiss[3] = 60*sqrt7*x;
    if (P >= 4) phiss[4] = 90*(7*x2 - 1);
    if (P >= 5) phiss[5] = 210*sqrt11*x*(3*x2 - 1);
    if (P >= 6) phiss[6] = sqrt13*(105 + x2*(-1890 + 3465*x2))/2;
    if (P >= 7) phiss[7] = sqrt15*x*(945 + x2*(-6930 + 9009*x2))/2;
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionLine<Legendre, 0>;
template class BasisFunctionLine<Legendre, 1>;
template class BasisFunctionLine<Legendre, 2>;
template class BasisFunctionLine<Legendre, 3>;
template class BasisFunctionLine<Legendre, 4>;
template class BasisFunctionLine<Legendre, 5>;
template class BasisFunctionLine<Legendre, 6>;
template class BasisFunctionLine<Legendre, 7>;

} // namespace VARN
