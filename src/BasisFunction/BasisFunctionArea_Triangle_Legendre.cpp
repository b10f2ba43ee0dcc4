// The triangle Legendre family, orders 0 to 7: the collapsed-coordinate orthogonal
// polynomials psi_(p,q) = sqrt((2p + 1)(p + q + 1)) L_p(a, b) J_q^(2p+1)(x), with
// a = 2t + s - 1, b = 1 - s, x = 2s - 1, L_p the Legendre polynomial made homogeneous in
// (a, b) and J_q^(alpha) the Jacobi polynomial P_q^(alpha,0). Function n(n+1)/2 + p has
// degree n = p + q, so an order holds all functions of the lower orders. The mean of
// psi_i psi_j over the triangle is 1 for i = j and 0 otherwise. Second derivatives are
// provided for orders 0 and 1 only.
#include <cmath>

#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunction/BasisFunctionArea_Tools.h"
#include "BasisFunction/BasisFunctionArea_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace
{

using AreaBasisTools::Jet;

template<int D, int P>
void triangleLegendre(const Real& s, const Real& t, const Int3&, Jet<D>* f)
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

} // namespace

#define VARN_TRIANGLE_LEGENDRE_FIRST(ORDER, CONDITION)                                     \
  template<>                                                                               \
  void BasisFunctionArea<Triangle, Legendre, ORDER>::evalBasis(                            \
    const Real& s, const Real& t, const IntNedge& edgeSign, Real* phi, int nphi) const     \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    AreaBasisTools::Jet<0> f[Counts::nBasis];                                              \
    triangleLegendre<0, ORDER>(s, t, edgeSign, f);                                         \
    AreaBasisTools::store(f, Counts::nBasis, phi);                                         \
  }                                                                                        \
  template<>                                                                               \
  void BasisFunctionArea<Triangle, Legendre, ORDER>::evalBasisDerivative(                  \
    const Real& s, const Real& t, const IntNedge& edgeSign, Real* phis, Real* phit,        \
    int nphi) const                                                                        \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    AreaBasisTools::Jet<1> f[Counts::nBasis];                                              \
    triangleLegendre<1, ORDER>(s, t, edgeSign, f);                                         \
    AreaBasisTools::store(f, Counts::nBasis, phis, phit);                                  \
  }

// Orders 0 and 1 are linear: every second derivative is zero.
#define VARN_TRIANGLE_LEGENDRE_LINEAR(ORDER, CONDITION)                                    \
  VARN_TRIANGLE_LEGENDRE_FIRST(ORDER, CONDITION)                                           \
  template<>                                                                               \
  void BasisFunctionArea<Triangle, Legendre, ORDER>::evalBasisHessianDerivative(           \
    const Real&, const Real&, const IntNedge&, Real* phiss, Real* phist, Real* phitt,      \
    int nphi) const                                                                        \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    for (int i = 0; i < Counts::nBasis; i++)                                               \
      phiss[i] = phist[i] = phitt[i] = 0;                                                  \
  }                                                                                        \
  template class BasisFunctionArea<Triangle, Legendre, ORDER>;

#define VARN_TRIANGLE_LEGENDRE_CHECKED_NO_HESSIAN(ORDER, CONDITION)                        \
  VARN_TRIANGLE_LEGENDRE_FIRST(ORDER, CONDITION)                                           \
  template<>                                                                               \
  void BasisFunctionArea<Triangle, Legendre, ORDER>::evalBasisHessianDerivative(           \
    const Real&, const Real&, const IntNedge&, Real*, Real*, Real*, int nphi) const        \
  {                                                                                        \
    VARN_ASSERT(CONDITION);                                                                \
    VARN_DEVELOPER_EXCEPTION("P" #ORDER " 2D Triangle Hessians not implemented yet \n");   \
  }                                                                                        \
  template class BasisFunctionArea<Triangle, Legendre, ORDER>;

#define VARN_TRIANGLE_LEGENDRE_NO_HESSIAN(ORDER, CONDITION)                                \
  VARN_TRIANGLE_LEGENDRE_FIRST(ORDER, CONDITION)                                           \
  template<>                                                                               \
  void BasisFunctionArea<Triangle, Legendre, ORDER>::evalBasisHessianDerivative(           \
    const Real&, const Real&, const IntNedge&, Real*, Real*, Real*, int) const             \
  {                                                                                        \
    VARN_DEVELOPER_EXCEPTION("P" #ORDER " 2D Triangle Hessians not implemented yet \n");   \
  }                                                                                        \
  template class BasisFunctionArea<Triangle, Legendre, ORDER>;

VARN_TRIANGLE_LEGENDRE_LINEAR(0, nphi == 1)
VARN_TRIANGLE_LEGENDRE_LINEAR(1, nphi == 3)
VARN_TRIANGLE_LEGENDRE_CHECKED_NO_HESSIAN(2, nphi == 6)
VARN_TRIANGLE_LEGENDRE_CHECKED_NO_HESSIAN(3, nphi == 10)
VARN_TRIANGLE_LEGENDRE_NO_HESSIAN(4, nphi == 15)
VARN_TRIANGLE_LEGENDRE_NO_HESSIAN(5, nphi == 21)
VARN_TRIANGLE_LEGENDRE_NO_HESSIAN(6, nphi == 28)
VARN_TRIANGLE_LEGENDRE_NO_HESSIAN(7, nphi == 36)

} // namespace VARN
