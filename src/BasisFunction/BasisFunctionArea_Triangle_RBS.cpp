// The triangle RBS family. Order 1: the barycentric coordinates. Order 2: the rational
// quadratics with weight 3 on the vertex terms l_v^2 and weight 1 on the edge terms
// 2 l_j l_k, R = w B / W with W = 3 (l0^2 + l1^2 + l2^2) + 2 (l1 l2 + l2 l0 + l0 l1); the
// vertex functions first, then those of edges 0, 1, 2. They are non-negative on the
// triangle and sum to 1; values and derivatives are exact.
#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunction/BasisFunctionArea_impl.h"

namespace VARN
{

namespace
{

using AreaBasisTools::Jet;

} // namespace

template<>
struct BasisFunctionAreaFamily<Triangle, RBS>
{
  template<int D, int P>
  static void jets(const Real& s, const Real& t, const Int3&, Jet<D>* f)
  {
    if constexpr (P == 1)
    {
      // phi2 is formed from the other two, as the values are defined.
      const Real phi0 = (1 - t) - s;
      const Real phi1 = s;
      f[0] = Jet<D>(phi0, -1, -1);
      f[1] = Jet<D>(phi1, 1, 0);
      f[2] = Jet<D>(1 - phi0 - phi1, 0, 1);
    }
    else
    {
      const AreaBasisTools::Barycentric<D> L(s, t);
      const Jet<D> v0 = 3*(L.l0*L.l0);
      const Jet<D> v1 = 3*(L.l1*L.l1);
      const Jet<D> v2 = 3*(L.l2*L.l2);
      const Jet<D> e0 = 2*(L.l1*L.l2);
      const Jet<D> e1 = 2*(L.l2*L.l0);
      const Jet<D> e2 = 2*(L.l0*L.l1);
      const Jet<D> w = v0 + v1 + v2 + e0 + e1 + e2;
      f[0] = v0/w;
      f[1] = v1/w;
      f[2] = v2/w;
      f[3] = e0/w;
      f[4] = e1/w;
      f[5] = e2/w;
    }
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionArea<Triangle, RBS, 1>;
template class BasisFunctionArea<Triangle, RBS, 2>;

} // namespace VARN
