// The tetrahedron Bernstein family, orders 1 to 4: function alpha = (a0, a1, a2, a3),
// a0 + a1 + a2 + a3 = P, is P!/(a0! a1! a2! a3!) l0^a0 l1^a1 l2^a2 l3^a3. Each order lists
// its multi-indices in a fixed table: vertices, then the edges in the order 5, 2, 3, 4,
// 1, 0 (order 2), 5, 2, 3, 4, 0, 1 (order 3) or 5, 2, 3, 0, 4, 1 (order 4), then the
// faces 3, 1, 2, 0, then the cell. Values and all derivatives are exact.
#include "BasisFunction/BasisFunctionVolume_Tetrahedron.h"
#include "BasisFunction/BasisFunctionVolume_impl.h"

namespace VARN
{
namespace
{

using VolumeBasisTools::Jet;

template<int Order> struct TetBernsteinIndex;

template<> struct TetBernsteinIndex<1>
{
  static constexpr int alpha[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

template<> struct TetBernsteinIndex<2>
{
  static constexpr int alpha[10][4] = {
    {2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 2},
    {1, 1, 0, 0}, {0, 1, 1, 0}, {1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
};

template<> struct TetBernsteinIndex<3>
{
  static constexpr int alpha[20][4] = {
    {3, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 3},
    {2, 1, 0, 0}, {1, 2, 0, 0}, {0, 2, 1, 0}, {0, 1, 2, 0}, {1, 0, 2, 0}, {2, 0, 1, 0},
    {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 0, 2, 1}, {0, 0, 1, 2}, {0, 2, 0, 1}, {0, 1, 0, 2},
    {1, 1, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
};

template<> struct TetBernsteinIndex<4>
{
  static constexpr int alpha[35][4] = {
    {4, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 4},
    {3, 1, 0, 0}, {2, 2, 0, 0}, {1, 3, 0, 0},
    {0, 3, 1, 0}, {0, 2, 2, 0}, {0, 1, 3, 0},
    {1, 0, 3, 0}, {2, 0, 2, 0}, {3, 0, 1, 0},
    {0, 0, 3, 1}, {0, 0, 2, 2}, {0, 0, 1, 3},
    {3, 0, 0, 1}, {2, 0, 0, 2}, {1, 0, 0, 3},
    {0, 3, 0, 1}, {0, 2, 0, 2}, {0, 1, 0, 3},
    {2, 1, 1, 0}, {1, 2, 1, 0}, {1, 1, 2, 0},
    {2, 0, 1, 1}, {1, 0, 1, 2}, {1, 0, 2, 1},
    {2, 1, 0, 1}, {1, 2, 0, 1}, {1, 1, 0, 2},
    {0, 2, 1, 1}, {0, 1, 2, 1}, {0, 1, 1, 2},
    {1, 1, 1, 1}};
};

int factorial(int n) { return n <= 1 ? 1 : n*factorial(n - 1); }

} // namespace

template<>
struct BasisFunctionVolumeFamily<Tet, Bernstein>
{
  template<int D, int Order>
  static void jets(const Real& s, const Real& t, const Real& u, Jet<D>* f)
  {
    const VolumeBasisTools::Barycentric<D> b(s, t, u);
    const int n = BasisFunctionVolumeCounts<Tet, Bernstein, Order>::nBasis;
    for (int i = 0; i < n; i++)
    {
      const int* a = TetBernsteinIndex<Order>::alpha[i];
      const int c = factorial(Order)/(factorial(a[0])*factorial(a[1])*factorial(a[2])*factorial(a[3]));
      Jet<D> g{Real(c)};
      for (int k = 0; k < 4; k++)
        g = g*VolumeBasisTools::power(b.l[k], a[k]);
      f[i] = g;
    }
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionVolume<Tet, Bernstein, 1>;
template class BasisFunctionVolume<Tet, Bernstein, 2>;
template class BasisFunctionVolume<Tet, Bernstein, 3>;
template class BasisFunctionVolume<Tet, Bernstein, 4>;

} // namespace VARN
