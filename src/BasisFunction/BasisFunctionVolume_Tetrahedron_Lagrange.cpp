// The tetrahedron Lagrange family, orders 1 to 4, with its node queries. Function i is
// the product over k = 0 to 3 of (P lk - m)/(m + 1) for m = 0 to ak - 1,
// (a0, a1, a2, a3) = P (l0, l1, l2, l3) at node i being the node's lattice indices; values
// and all derivatives are exact.
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"
#include "BasisFunction/BasisFunctionVolume_impl.h"

namespace VARN
{

namespace
{

using VolumeBasisTools::Jet;

// The lattice indices (a1, a2, a3) of each node, P times its (s, t, u); a0 = P - a1 - a2 - a3.
template<int Order> struct TetLagrangeLattice;

template<> struct TetLagrangeLattice<1>
{
  static constexpr int a[4][3] = {
    {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

template<> struct TetLagrangeLattice<2>
{
  static constexpr int a[10][3] = {
    {0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}, {0, 1, 0},
    {0, 0, 1}, {1, 0, 0}};
};

template<> struct TetLagrangeLattice<3>
{
  static constexpr int a[20][3] = {
    {0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {0, 2, 1}, {0, 1, 2}, {1, 0, 2}, {2, 0, 1},
    {2, 1, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 0}, {2, 0, 0},
    {1, 1, 1}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
};

template<> struct TetLagrangeLattice<4>
{
  static constexpr int a[35][3] = {
    {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}, {0, 3, 1}, {0, 2, 2}, {0, 1, 3}, {1, 0, 3},
    {2, 0, 2}, {3, 0, 1}, {3, 1, 0}, {2, 2, 0}, {1, 3, 0}, {0, 3, 0}, {0, 2, 0}, {0, 1, 0},
    {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 1}, {1, 2, 1},
    {1, 1, 2}, {0, 1, 1}, {0, 1, 2}, {0, 2, 1}, {1, 0, 1}, {2, 0, 1}, {1, 0, 2}, {1, 1, 0},
    {1, 2, 0}, {2, 1, 0}, {1, 1, 1}};
};

// The lattices of orders 1 to 4.
const int (*const lattices[])[3] = {
  TetLagrangeLattice<1>::a, TetLagrangeLattice<2>::a, TetLagrangeLattice<3>::a, TetLagrangeLattice<4>::a};

} // namespace

template<>
struct BasisFunctionVolumeFamily<Tet, Lagrange>
{
  template<int D, int Order>
  static void jets(const Real& s, const Real& t, const Real& u, Jet<D>* f)
  {
    const VolumeBasisTools::Barycentric<D> b(s, t, u);

    // Factors (P lk - m)/(m + 1) for every coordinate k and m = 0 to P-1, and their running
    // products g[k][a] over m < a.
    Jet<D> g[4][Order + 1];
    for (int k = 0; k < 4; k++)
    {
      g[k][0] = Jet<D>(1.0);
      for (int m = 0; m < Order; m++)
        g[k][m + 1] = g[k][m]*((1.0/(m + 1))*(Real(Order)*b.l[k] - Real(m)));
    }

    const int n = BasisFunctionVolumeCounts<Tet, Lagrange, Order>::nBasis;
    for (int i = 0; i < n; i++)
    {
      const int* a = TetLagrangeLattice<Order>::a[i];
      const int a0 = Order - a[0] - a[1] - a[2];
      f[i] = (g[0][a0]*g[1][a[0]])*(g[2][a[1]]*g[3][a[2]]);
    }
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionVolume<Tet, Lagrange, 1>;
template class BasisFunctionVolume<Tet, Lagrange, 2>;
template class BasisFunctionVolume<Tet, Lagrange, 3>;
template class BasisFunctionVolume<Tet, Lagrange, 4>;

void getLagrangeNodes_Tet(int order, std::vector<double>& s, std::vector<double>& t, std::vector<double>& u)
{
  if (order < 1 || order > 4)
    VARN_DEVELOPER_EXCEPTION("getLagrangeNodes_Tet - Unsupported order = %d.", order);
  const int n = (order + 1)*(order + 2)*(order + 3)/6;
  s.resize(n);
  t.resize(n);
  u.resize(n);
  for (int i = 0; i < n; i++)
  {
    s[i] = Real(lattices[order - 1][i][0])/order;
    t[i] = Real(lattices[order - 1][i][1])/order;
    u[i] = Real(lattices[order - 1][i][2])/order;
  }
}

void getLagrangeNodes_Tet(int order, std::vector<DLA::VectorS<3, Real>>& nodes)
{
  std::vector<double> s, t, u;
  getLagrangeNodes_Tet(order, s, t, u);
  lagrangeNodePoints(s, t, u, nodes);
}

} // namespace VARN
