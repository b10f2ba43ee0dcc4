// The triangle Lagrange family, orders 1 to 5, and its node queries. Function k is the
// product over the barycentric coordinates l_m of (P l_m - n)/(n + 1), n = 0 to a_m - 1,
// where (a_0, a_1, a_2) = (P - P s_k - P t_k, P s_k, P t_k) are the lattice indices of
// node k; it is 1 at node k and 0 at the other nodes of its order.
#include "BasisFunction/BasisFunctionArea_Triangle.h"
#include "BasisFunction/BasisFunctionArea_impl.h"

namespace VARN
{

namespace
{

using AreaBasisTools::Jet;

// Lattice indices (P s_k, P t_k) of the nodes, in node order.
struct Lattice { int i, j; };

const Lattice lattice1[] =
  { {0,0}, {1,0}, {0,1} };
const Lattice lattice2[] =
  { {0,0}, {2,0}, {0,2}, {1,1}, {0,1}, {1,0} };
const Lattice lattice3[] =
  { {0,0}, {3,0}, {0,3}, {2,1}, {1,2}, {0,2}, {0,1}, {1,0}, {2,0}, {1,1} };
const Lattice lattice4[] =
  { {0,0}, {4,0}, {0,4}, {3,1}, {2,2}, {1,3}, {0,3}, {0,2}, {0,1}, {1,0}, {2,0}, {3,0},
    {1,1}, {2,1}, {1,2} };
const Lattice lattice5[] =
  { {0,0}, {5,0}, {0,5}, {4,1}, {3,2}, {2,3}, {1,4}, {0,4}, {0,3}, {0,2}, {0,1}, {1,0},
    {2,0}, {3,0}, {4,0}, {1,1}, {2,1}, {3,1}, {1,2}, {2,2}, {1,3} };

// The lattices of orders 1 to 5.
const Lattice* const lattices[] = { lattice1, lattice2, lattice3, lattice4, lattice5 };

} // namespace

template<>
struct BasisFunctionAreaFamily<Triangle, Lagrange>
{
  template<int D, int P>
  static void jets(const Real& s, const Real& t, const Int3&, Jet<D>* f)
  {
    const AreaBasisTools::Barycentric<D> L(s, t);
    const Jet<D>* l[3] = { &L.l0, &L.l1, &L.l2 };

    // F[m][n]: the product of (P l_m - k)/(k + 1) for k = 0 to n - 1.
    Jet<D> F[3][P + 1];
    for (int m = 0; m < 3; m++)
    {
      F[m][0] = Jet<D>(1.0);
      for (int n = 1; n <= P; n++)
        F[m][n] = F[m][n - 1]*((Real(P)/n)*(*l[m]) - Real(n - 1)/n);
    }

    const Lattice* node = lattices[P - 1];
    for (int k = 0; k < (P + 1)*(P + 2)/2; k++)
    {
      const int i = node[k].i;
      const int j = node[k].j;
      f[k] = F[0][P - i - j]*F[1][i]*F[2][j];
    }
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionArea<Triangle, Lagrange, 1>;
template class BasisFunctionArea<Triangle, Lagrange, 2>;
template class BasisFunctionArea<Triangle, Lagrange, 3>;
template class BasisFunctionArea<Triangle, Lagrange, 4>;
template class BasisFunctionArea<Triangle, Lagrange, 5>;

void getLagrangeNodes_Triangle(int order, std::vector<double>& s, std::vector<double>& t)
{
  if (order < 1 || order > 5)
    VARN_DEVELOPER_EXCEPTION("getLagrangeNodes_Triangle - Unsupported order = %d.", order);
  const int n = (order + 1)*(order + 2)/2;
  s.resize(n);
  t.resize(n);
  for (int k = 0; k < n; k++)
  {
    s[k] = Real(lattices[order - 1][k].i)/order;
    t[k] = Real(lattices[order - 1][k].j)/order;
  }
}

void getLagrangeNodes_Triangle(int order, std::vector<DLA::VectorS<2, Real>>& nodes)
{
  std::vector<double> s, t;
  getLagrangeNodes_Triangle(order, s, t);
  lagrangeNodePoints(s, t, nodes);
}

} // namespace VARN
