// The triangle Lagrange family, orders 1 to 5, and its node tables. Function k is the
// product over the barycentric coordinates l_m of (P l_m - n)/(n + 1), n = 0 to a_m - 1,
// where (a_0, a_1, a_2) = (P - P s_k - P t_k, P s_k, P t_k) are the lattice indices of
// node k; it is 1 at node k and 0 at the other nodes of its order.
#include "BasisFunction/BasisFunctionArea_Triangle_Lagrange.h"
#include "BasisFunction/BasisFunctionArea_Tools.h"
#include "BasisFunction/BasisFunctionArea_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

template<> const Real BasisFunctionArea<Triangle, Lagrange, 1>::sNode_[3] =
  { 0, 1, 0 };
template<> const Real BasisFunctionArea<Triangle, Lagrange, 1>::tNode_[3] =
  { 0, 0, 1 };

template<> const Real BasisFunctionArea<Triangle, Lagrange, 2>::sNode_[6] =
  { 0, 1, 0, 1.0/2, 0, 1.0/2 };
template<> const Real BasisFunctionArea<Triangle, Lagrange, 2>::tNode_[6] =
  { 0, 0, 1, 1.0/2, 1.0/2, 0 };

template<> const Real BasisFunctionArea<Triangle, Lagrange, 3>::sNode_[10] =
  { 0, 1, 0, 2.0/3, 1.0/3, 0, 0, 1.0/3, 2.0/3, 1.0/3 };
template<> const Real BasisFunctionArea<Triangle, Lagrange, 3>::tNode_[10] =
  { 0, 0, 1, 1.0/3, 2.0/3, 2.0/3, 1.0/3, 0, 0, 1.0/3 };

template<> const Real BasisFunctionArea<Triangle, Lagrange, 4>::sNode_[15] =
  { 0, 1, 0, 3.0/4, 2.0/4, 1.0/4, 0, 0, 0, 1.0/4, 2.0/4, 3.0/4, 1.0/4, 2.0/4, 1.0/4 };
template<> const Real BasisFunctionArea<Triangle, Lagrange, 4>::tNode_[15] =
  { 0, 0, 1, 1.0/4, 2.0/4, 3.0/4, 3.0/4, 2.0/4, 1.0/4, 0, 0, 0, 1.0/4, 1.0/4, 2.0/4 };

template<> const Real BasisFunctionArea<Triangle, Lagrange, 5>::sNode_[21] =
  { 0, 1, 0, 4.0/5, 3.0/5, 2.0/5, 1.0/5, 0, 0, 0, 0, 1.0/5, 2.0/5, 3.0/5, 4.0/5, 1.0/5, 2.0/5, 3.0/5, 1.0/5, 2.0/5, 1.0/5 };
template<> const Real BasisFunctionArea<Triangle, Lagrange, 5>::tNode_[21] =
  { 0, 0, 1, 1.0/5, 2.0/5, 3.0/5, 4.0/5, 4.0/5, 3.0/5, 2.0/5, 1.0/5, 0, 0, 0, 0, 1.0/5, 1.0/5, 1.0/5, 2.0/5, 2.0/5, 3.0/5 };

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

template<int P> struct LatticeTable;
template<> struct LatticeTable<1> { static const Lattice* get() { return lattice1; } };
template<> struct LatticeTable<2> { static const Lattice* get() { return lattice2; } };
template<> struct LatticeTable<3> { static const Lattice* get() { return lattice3; } };
template<> struct LatticeTable<4> { static const Lattice* get() { return lattice4; } };
template<> struct LatticeTable<5> { static const Lattice* get() { return lattice5; } };

template<int D, int P>
void triangleLagrange(const Real& s, const Real& t, const Int3&, Jet<D>* f)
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

  const Lattice* node = LatticeTable<P>::get();
  for (int k = 0; k < (P + 1)*(P + 2)/2; k++)
  {
    const int i = node[k].i;
    const int j = node[k].j;
    f[k] = F[0][P - i - j]*F[1][i]*F[2][j];
  }
}

} // namespace

VARN_BASISFUNCTIONAREA_DEFINE(Triangle, Lagrange, 1, nphi==3, triangleLagrange)
VARN_BASISFUNCTIONAREA_DEFINE(Triangle, Lagrange, 2, nphi==6, triangleLagrange)
VARN_BASISFUNCTIONAREA_DEFINE(Triangle, Lagrange, 3, nphi==10, triangleLagrange)
VARN_BASISFUNCTIONAREA_DEFINE(Triangle, Lagrange, 4, nphi==15, triangleLagrange)
VARN_BASISFUNCTIONAREA_DEFINE(Triangle, Lagrange, 5, nphi==21, triangleLagrange)

void getLagrangeNodes_Triangle(int order, std::vector<double>& s, std::vector<double>& t)
{
  switch (order)
  {
  case 1: BasisFunctionArea<Triangle, Lagrange, 1>::singleton()->coordinates(s, t); return;
  case 2: BasisFunctionArea<Triangle, Lagrange, 2>::singleton()->coordinates(s, t); return;
  case 3: BasisFunctionArea<Triangle, Lagrange, 3>::singleton()->coordinates(s, t); return;
  case 4: BasisFunctionArea<Triangle, Lagrange, 4>::singleton()->coordinates(s, t); return;
  case 5: BasisFunctionArea<Triangle, Lagrange, 5>::singleton()->coordinates(s, t); return;
  }
  VARN_DEVELOPER_EXCEPTION("getLagrangeNodes_Triangle - Unsupported order = %d.", order);
}

void getLagrangeNodes_Triangle(int order, std::vector<DLA::VectorS<2, Real>>& nodes)
{
  std::vector<double> s, t;
  getLagrangeNodes_Triangle(order, s, t);
  lagrangeNodePoints(s, t, nodes);
}

} // namespace VARN
