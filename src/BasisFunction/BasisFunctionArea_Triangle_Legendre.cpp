// The triangle Legendre family, orders 0 to 7: the collapsed-coordinate orthogonal
// polynomials psi_(p,q) = sqrt((2p + 1)(p + q + 1)) L_p(a, b) J_q^(2p+1)(x), with
// a = 2t + s - 1, b = 1 - s, x = 2s - 1, L_p the Legendre polynomial made homogeneous in
// (a, b) and J_q^(alpha) the Jacobi polynomial P_q^(alpha,0). Function n(n+1)/2 + p has
// degree n = p + q, so an order holds all functions of the lower orders. The mean of
// psi_i psi_j over the triangle is 1 for i = j and 0 otherwise. Second derivatives are
// provided for orders 0 and 1 only.
#include <cmath>

#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunction/BasisFunctionArea_impl.h"

namespace VARN
{

namespace
{

using AreaBasisTools::Jet;

} // namespace

template<>
struct BasisFunctionAreaFamily<Triangle, Legendre>
{
  template<int D, int P>
  static void jets(const Real& s, const Real& t, const Int3&, Jet<D>* f)
  {
    const Jet<D> a(2*t + s - 1, 1, 2);
    const Jet<D> b(1 - s, -1, 0);
    const Jet<D> x(2*s - 1, 2, 0);
    const Jet<D> bb = b*b;

    // Homogeneous Legendre polynomials: L_(k+1) = ((2k + 1) a L_k - k b^2 L_(k-1)) / (k + 1).
    Jet<D> L[P + 1];
    L[0] = Jet<D>(1.0);
    if constexpr (P >= 1) L[1] = a;
    for (int k = 1; k < P; k++)
      L[k + 1] = (1.0/(k + 1))*((2*k + 1)*(a*L[k]) - k*(bb*L[k - 1]));

    for (int p = 0; p <= P; p++)
    {
      const int alpha = 2*p + 1;
      Jet<D> J[P + 1];
      J[0] = Jet<D>(1.0);
      if (P - p >= 1) J[1] = 0.5*((alpha + 2)*x + alpha);
      for (int n = 2; n <= P - p; n++)
      {
        const Real c1 = (2*n + alpha - 1);
        const Real c2 = (2*n + alpha)*(2*n + alpha - 2);
        const Real c3 = 2.0*(n + alpha - 1)*(n - 1)*(2*n + alpha);
        const Real c0 = 2.0*n*(n + alpha)*(2*n + alpha - 2);
        J[n] = (1/c0)*(c1*((c2*x + Real(alpha*alpha))*J[n - 1]) - c3*J[n - 2]);
      }

      for (int q = 0; q <= P - p; q++)
      {
        const int n = p + q;
        const Real scale = std::sqrt(Real((2*p + 1)*(n + 1)));
        f[n*(n + 1)/2 + p] = scale*(L[p]*J[q]);
      }
    }
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionArea<Triangle, Legendre, 0>;
template class BasisFunctionArea<Triangle, Legendre, 1>;
template class BasisFunctionArea<Triangle, Legendre, 2>;
template class BasisFunctionArea<Triangle, Legendre, 3>;
template class BasisFunctionArea<Triangle, Legendre, 4>;
template class BasisFunctionArea<Triangle, Legendre, 5>;
template class BasisFunctionArea<Triangle, Legendre, 6>;
template class BasisFunctionArea<Triangle, Legendre, 7>;

} // namespace VARN
