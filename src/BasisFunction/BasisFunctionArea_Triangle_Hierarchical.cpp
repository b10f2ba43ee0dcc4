// The triangle hierarchical family, orders 1 to 7: the vertex functions l0, l1, l2; on
// each edge e, from its first vertex (coordinate a) to its second (coordinate b), the
// modes (4ab)^(d/2) of even degree d and c_d (ab)^((d-1)/2) (a - b) sign_e of odd degree;
// then the interior bubbles. Every function is scaled to largest magnitude 1 on the
// triangle, and an order holds all functions of the lower orders.
#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunction/BasisFunctionArea_impl.h"

namespace VARN
{

namespace
{

using AreaBasisTools::Jet;

const Real C3 = 10.392304845413264;   // 6 sqrt(3)
const Real C5 = 55.90169943749474;    // 25 sqrt(5)
const Real C7 = 268.8867258356014;    // 2744 sqrt(7) / 27

const Real B4 = 98.53444594169613;    // 512 / (3 sqrt(3))
const Real B5 = 195.3125;             // 3125 / 16
const Real B6 = 834.6079004658416;    // 46656 / (25 sqrt(5))
const Real B7a = 3682.9962607882185;  // 823543 / (100 sqrt(5))
const Real B7b = 1129.6886145404665;  // 823543 / 729

// Degrees 2 to P of one edge, with a and b the coordinates of its two vertices.
template<int D, int P>
inline void edgeModes(const Jet<D>& a, const Jet<D>& b, int sign, Jet<D>* f)
{
  const Jet<D> q = a*b;
  const Jet<D> d = a - b;
  const Real sg = sign;
  if (P >= 2) f[0] = 4*q;
  if (P >= 3) f[1] = (sg*C3)*(q*d);
  if (P >= 4) f[2] = 16*(q*q);
  if (P >= 5) f[3] = (sg*C5)*((q*q)*d);
  if (P >= 6) f[4] = 64*(q*q*q);
  if (P >= 7) f[5] = (sg*C7)*((q*q*q)*d);
}

} // namespace

template<>
struct BasisFunctionAreaFamily<Triangle, Hierarchical>
{
  template<int D, int P>
  static void jets(const Real& s, const Real& t, const Int3& edgeSign, Jet<D>* f)
  {
    const AreaBasisTools::Barycentric<D> L(s, t);
    const Jet<D>& l0 = L.l0;
    const Jet<D>& l1 = L.l1;
    const Jet<D>& l2 = L.l2;

    f[0] = l0;
    f[1] = l1;
    f[2] = l2;

    const int nEdge = P - 1;
    edgeModes<D, P>(l1, l2, edgeSign[0], f + 3);
    edgeModes<D, P>(l2, l0, edgeSign[1], f + 3 + nEdge);
    edgeModes<D, P>(l0, l1, edgeSign[2], f + 3 + 2*nEdge);

    Jet<D>* c = f + 3 + 3*nEdge;
    if (P < 3) return;
    const Jet<D> b3 = l0*l1*l2;
    c[0] = 27*b3;
    if (P < 4) return;
    c[1] = B4*(b3*(l0 - l1));
    c[2] = B4*(b3*(l0 - l2));
    if (P < 5) return;
    c[3] = B5*(b3*(l1*l2));
    c[4] = B5*(b3*(l0*l2));
    c[5] = B5*(b3*(l0*l1));
    if (P < 6) return;
    const Jet<D> b6 = b3*b3;
    c[6] = 729*b6;
    c[7] = B6*((b3*(l1*l2))*(l1 - l2));
    c[8] = B6*((b3*(l0*l2))*(l2 - l0));
    c[9] = B6*((b3*(l0*l1))*(l0 - l1));
    if (P < 7) return;
    c[10] = B7a*(b6*(l0 - l1));
    c[11] = B7a*(b6*(l0 - l2));
    c[12] = B7b*(b3*((l1*l2)*(l1*l2)));
    c[13] = B7b*(b3*((l0*l2)*(l0*l2)));
    c[14] = B7b*(b3*((l0*l1)*(l0*l1)));
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionArea<Triangle, Hierarchical, 1>;
template class BasisFunctionArea<Triangle, Hierarchical, 2>;
template class BasisFunctionArea<Triangle, Hierarchical, 3>;
template class BasisFunctionArea<Triangle, Hierarchical, 4>;
template class BasisFunctionArea<Triangle, Hierarchical, 5>;
template class BasisFunctionArea<Triangle, Hierarchical, 6>;
template class BasisFunctionArea<Triangle, Hierarchical, 7>;

} // namespace VARN
