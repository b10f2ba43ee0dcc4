// The tetrahedron Legendre family, orders 0 to 4: the polynomials orthonormal in the
// mean over the reference tetrahedron, built on collapsed coordinates. Function
// (p, q, r) is N * A * B * C with
//   A = w^p P_p(2u/w - 1),                 w = 1 - s - t,
//   B = v^q P_q^(2p+1,0)(2t/v - 1),        v = 1 - s,
//   C = P_r^(2p+2q+2,0)(2s - 1),
//   N = sqrt((2p+1)(p+q+1)(2p+2q+2r+3)/3),
// A and B evaluated as the homogeneous polynomials they are, without division. The
// functions are listed by degree n = p+q+r, then r descending, then p ascending, so
// each order is the leading part of the next. Second derivatives exist for order 0 only.
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"

#include <cmath>

#include "BasisFunction/BasisFunctionVolume_impl.h"

namespace VARN
{
namespace
{

using VolumeBasisTools::Jet;

// y^n P_n^(alpha,0)(X/y): the Jacobi three-term recurrence multiplied through by y^n.
template<int D>
Jet<D> homogeneousJacobi(int n, int alpha, const Jet<D>& X, const Jet<D>& y)
{
  Jet<D> q0(1.0);
  if (n == 0)
    return q0;
  Jet<D> q1 = 0.5*((alpha + 2.0)*X + Real(alpha)*y);
  const Jet<D> y2 = y*y;
  const Real a = alpha;
  for (int k = 2; k <= n; k++)
  {
    const Real c0 = 2.0*k*(k + a)*(2*k + a - 2);
    const Real c1 = (2*k + a - 1)*(2*k + a)*(2*k + a - 2);
    const Real c2 = (2*k + a - 1)*a*a;
    const Real c3 = 2.0*(k + a - 1)*(k - 1)*(2*k + a);
    const Jet<D> q2 = (1.0/c0)*((c1*X + c2*y)*q1 - c3*(y2*q0));
    q0 = q1;
    q1 = q2;
  }
  return q1;
}

} // namespace

template<>
struct BasisFunctionVolumeFamily<Tet, Legendre>
{
  template<int D, int Order>
  static void jets(const Real& s, const Real& t, const Real& u, Jet<D>* f)
  {
    const Jet<D> one(1.0);
    const Jet<D> w(1 - s - t, -1, -1, 0);
    const Jet<D> v(1 - s, -1, 0, 0);
    const Jet<D> Xa(2*u - (1 - s - t), 1, 1, 2);
    const Jet<D> Xb(2*t - (1 - s), 1, 2, 0);
    const Jet<D> Xc(2*s - 1, 2, 0, 0);

    int i = 0;
    for (int n = 0; n <= Order; n++)
      for (int r = n; r >= 0; r--)
        for (int p = 0; p <= n - r; p++)
        {
          const int q = n - r - p;
          const Real N = std::sqrt((2*p + 1)*(p + q + 1)*(2*p + 2*q + 2*r + 3)/3.0);
          const Jet<D> A = homogeneousJacobi(p, 0, Xa, w);
          const Jet<D> B = homogeneousJacobi(q, 2*p + 1, Xb, v);
          const Jet<D> C = homogeneousJacobi(r, 2*p + 2*q + 2, Xc, one);
          f[i++] = N*(A*(B*C));
        }
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionVolume<Tet, Legendre, 0>;
template class BasisFunctionVolume<Tet, Legendre, 1>;
template class BasisFunctionVolume<Tet, Legendre, 2>;
template class BasisFunctionVolume<Tet, Legendre, 3>;
template class BasisFunctionVolume<Tet, Legendre, 4>;

} // namespace VARN
