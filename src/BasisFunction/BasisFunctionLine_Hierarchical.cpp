// The line hierarchical family, orders 1 to 7. All orders draw from one sequence: the
// node functions 1 - s and s, then one interior mode per degree k, (4u)^(k/2) for even k
// and C_k u^m (1 - 2s) for odd k = 2m + 1, with u = s(1 - s) and C_k scaling the mode's
// largest magnitude on the segment to 1. The class of order P holds the first P + 1.
#include "BasisFunction/BasisFunctionLine_impl.h"

namespace VARN
{

namespace
{

const Real C3 = 10.392304845413264;   // 6 sqrt(3)
const Real C5 = 55.90169943749474;    // 25 sqrt(5)
const Real C7 = 268.8867258356014;    // 2744 sqrt(7) / 27

} // namespace

// Modes 0 to P; the conditions are resolved at compile time.
template<>
struct BasisFunctionLineFamily<Hierarchical>
{
  template<int P>
  static void values(Real s, Real* phi)
  {
    const Real u = s*(1 - s);
    const Real d = 1 - 2*s;
    phi[0] = 1 - s;
    phi[1] = s;
    if (P >= 2) phi[2] = 4*u;
    if (P >= 3) phi[3] = C3*u*d;
    if (P >= 4) phi[4] = 16*u*u;
    if (P >= 5) phi[5] = C5*u*u*d;
    if (P >= 6) phi[6] = 64*u*u*u;
    if (P >= 7) phi[7] = C7*u*u*u*d;
  }

  template<int P>
  static void first(Real s, Real* phis)
  {
    const Real u = s*(1 - s);
    const Real d = 1 - 2*s;
    phis[0] = -1;
    phis[1] = 1;
    if (P >= 2) phis[2] = 4*d;
    if (P >= 3) phis[3] = C3*(1 - 6*u);
    if (P >= 4) phis[4] = 32*u*d;
    if (P >= 5) phis[5] = 2*C5*u*(1 - 5*u);
    if (P >= 6) phis[6] = 192*u*u*d;
    if (P >= 7) phis[7] = C7*u*u*(3 - 14*u);
  }

  template<int P>
  static void second(Real s, Real* phiss)
  {
    const Real u = s*(1 - s);
    const Real d = 1 - 2*s;
    phiss[0] = 0;
    phiss[1] = 0;
    if (P >= 2) phiss[2] = -8;
    if (P >= 3) phiss[3] = -6*C3*d;
    if (P >= 4) phiss[4] = 32*(1 - 6*u);
    if (P >= 5) phiss[5] = 2*C5*d*(1 - 10*u);
    if (P >= 6) phiss[6] = 384*u*(1 - 5*u);
    if (P >= 7) phiss[7] = 6*C7*u*d*(1 - 7*u);
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionLine<Hierarchical, 1>;
template class BasisFunctionLine<Hierarchical, 2>;
template class BasisFunctionLine<Hierarchical, 3>;
template class BasisFunctionLine<Hierarchical, 4>;
template class BasisFunctionLine<Hierarchical, 5>;
template class BasisFunctionLine<Hierarchical, 6>;
template class BasisFunctionLine<Hierarchical, 7>;

} // namespace VARN
