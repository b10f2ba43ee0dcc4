// The triangle Bernstein family, orders 1 to 4: B(i, j, k) = P!/(i! j! k!) l0^i l1^j l2^k
// with i + j + k = P; the vertex functions first, then each edge's functions from its
// first vertex to its second, then the interior functions. Values, first and second
// derivatives are exact for every order.
#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunction/BasisFunctionArea_impl.h"

namespace VARN
{

namespace
{

using AreaBasisTools::Jet;

struct Exponents { int i, j, k; };

// Exponents of (l0, l1, l2) in function order.
const Exponents exponents1[] = { {1,0,0}, {0,1,0}, {0,0,1} };
const Exponents exponents2[] = { {2,0,0}, {0,2,0}, {0,0,2}, {0,1,1}, {1,0,1}, {1,1,0} };
const Exponents exponents3[] = { {3,0,0}, {0,3,0}, {0,0,3}, {0,2,1}, {0,1,2}, {1,0,2}, {2,0,1},
                                 {2,1,0}, {1,2,0}, {1,1,1} };
const Exponents exponents4[] = { {4,0,0}, {0,4,0}, {0,0,4}, {0,3,1}, {0,2,2}, {0,1,3}, {1,0,3},
                                 {2,0,2}, {3,0,1}, {3,1,0}, {2,2,0}, {1,3,0}, {2,1,1}, {1,2,1},
                                 {1,1,2} };

template<int P> struct BernsteinTable;
template<> struct BernsteinTable<1> { static const Exponents* get() { return exponents1; } };
template<> struct BernsteinTable<2> { static const Exponents* get() { return exponents2; } };
template<> struct BernsteinTable<3> { static const Exponents* get() { return exponents3; } };
template<> struct BernsteinTable<4> { static const Exponents* get() { return exponents4; } };

const int factorial[] = { 1, 1, 2, 6, 24 };

} // namespace

template<>
struct BasisFunctionAreaFamily<Triangle, Bernstein>
{
  template<int D, int P>
  static void jets(const Real& s, const Real& t, const Int3&, Jet<D>* f)
  {
    const AreaBasisTools::Barycentric<D> L(s, t);
    Jet<D> p0[P + 1], p1[P + 1], p2[P + 1];
    p0[0] = p1[0] = p2[0] = Jet<D>(1.0);
    for (int n = 1; n <= P; n++)
    {
      p0[n] = p0[n - 1]*L.l0;
      p1[n] = p1[n - 1]*L.l1;
      p2[n] = p2[n - 1]*L.l2;
    }

    const Exponents* e = BernsteinTable<P>::get();
    for (int n = 0; n < (P + 1)*(P + 2)/2; n++)
    {
      const Real c = factorial[P]/(factorial[e[n].i]*factorial[e[n].j]*factorial[e[n].k]);
      f[n] = c*(p0[e[n].i]*p1[e[n].j]*p2[e[n].k]);
    }
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionArea<Triangle, Bernstein, 1>;
template class BasisFunctionArea<Triangle, Bernstein, 2>;
template class BasisFunctionArea<Triangle, Bernstein, 3>;
template class BasisFunctionArea<Triangle, Bernstein, 4>;

} // namespace VARN
