// The line Bernstein family, orders 0 to 4: function k of order P is
// C(P, k) (1 - s)^(P-k) s^k, indexed by the power of s, so the node-0 function comes first
// and the node-1 function last.
#include "BasisFunction/BasisFunctionLine_impl.h"

namespace VARN
{

// The routines of every order are written out below.
template<>
struct BasisFunctionLineFamily<Bernstein>
{
  // Only declared here: orders 0 to 4 are defined below as full specialisations, so using another
  // order would compile but leave an undefined symbol at link time. phi must have room for P + 1
  // values; evalBasis checks that length before calling.
  template<int P> static void values(Real s, Real* phi);
  template<int P> static void first(Real s, Real* phis);
  template<int P> static void second(Real s, Real* phiss);

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

namespace
{
typedef BasisFunctionLineFamily<Bernstein> BernsteinLine;
}

// Order 0: the constant function.
template<>
void BernsteinLine::values<0>(Real, Real* phi)
{
  phi[0] = 1;
}

template<>
void BernsteinLine::first<0>(Real, Real* phis)
{
  phis[0] = 0;
}

template<>
void BernsteinLine::second<0>(Real, Real* phiss)
{
  phiss[0] = 0;
}

// Order 1.
template<> void BernsteinLine::values<1>(Real s, Real* phi) { LineBasisTools::linearValues(s, phi); }
template<> void BernsteinLine::first<1>(Real, Real* phis) { LineBasisTools::linearFirst(phis); }
template<> void BernsteinLine::second<1>(Real, Real* phiss) { LineBasisTools::linearSecond(phiss); }

// Order 2.
template<>
void BernsteinLine::values<2>(Real s, Real* phi)
{
  const Real a = 1 - s;
  phi[0] = a*a;
  // The three values are the terms of (a + s)^2 with a + s = 1, so they sum to 1: at s = 0.25 they
  // are 0.5625, 0.375 and 0.0625.
  phi[1] = 2*s*a;
  phi[2] = s*s;
}

template<>
void BernsteinLine::first<2>(Real s, Real* phis)
{
  const Real a = 1 - s;
  phis[0] = -2*a;
  // Since the values sum to 1, the derivatives must sum to 0: at s = 0.25 they are -1.5, 1 and
  // 0.5.
  phis[1] = 2 - 4*s;
  phis[2] = 2*s;
}

template<>
void BernsteinLine::second<2>(Real, Real* phiss)
{
  phiss[0] = 2;
  phiss[1] = -4;
  phiss[2] = 2;
}

// Order 3.
template<>
void BernsteinLine::values<3>(Real s, Real* phi)
{
  const Real a = 1 - s;
  phi[0] = a*a*a;
  phi[1] = 3*s*a*a;
  phi[2] = 3*s*s*a;
  phi[3] = s*s*s;
}

template<>
void BernsteinLine::first<3>(Real s, Real* phis)
{
  const Real a = 1 - s;
  phis[0] = -3*a*a;
  phis[1] = 3 - 12*s + 9*s*s;
  phis[2] = 6*s - 9*s*s;
  phis[3] = 3*s*s;
}

template<>
void BernsteinLine::second<3>(Real s, Real* phiss)
{
  phiss[0] = 6*(1 - s);
  phiss[1] = 18*s - 12;
  phiss[2] = 6 - 18*s;
  phiss[3] = 6*s;
}

// Order 4.
template<>
void BernsteinLine::values<4>(Real s, Real* phi)
{
  const Real a = 1 - s;
  phi[0] = a*a*a*a;
  phi[1] = 4*s*a*a*a;
  phi[2] = 6*s*s*a*a;
  phi[3] = 4*s*s*s*a;
  phi[4] = s*s*s*s;
}

template<>
void BernsteinLine::first<4>(Real s, Real* phis)
{
  const Real a = 1 - s;
  phis[0] = -4*a*a*a;
  // The product rule gives 4a^3 - 12sa^2; taking out 4a^2 leaves a - 3s = 1 - 4s, so this function
  // peaks at s = 1/4.
  phis[1] = 4*a*a*(1 - 4*s);
  phis[2] = 12*s*a*(1 - 2*s);
  phis[3] = 12*s*s - 16*s*s*s;
  phis[4] = 4*s*s*s;
}

template<>
void BernsteinLine::second<4>(Real s, Real* phiss)
{
  const Real a = 1 - s;
  phiss[0] = 12*a*a;
  // From 4a^2(1 - 4s): -8a(1 - 4s) - 16a^2 = -24a(1 - 2s).
  phiss[1] = -24*a*(1 - 2*s);
  phiss[2] = 12*(1 - 6*s + 6*s*s);
  phiss[3] = 24*s*(1 - 2*s);
  phiss[4] = 12*s*s;
}

// The instantiations stay last because a specialisation must be declared before the first use that
// would instantiate it, and these use values, first and second of their order.
template class BasisFunctionLine<Bernstein, 0>;
template class BasisFunctionLine<Bernstein, 1>;
template class BasisFunctionLine<Bernstein, 2>;
template class BasisFunctionLine<Bernstein, 3>;
template class BasisFunctionLine<Bernstein, 4>;

} // namespace VARN
