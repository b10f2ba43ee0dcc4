// The hexahedron Lagrange family, orders 1 to 4, with its node queries. Order 1 is the
// trilinear closed form; orders 2 to 4 evaluate the line Lagrange basis of the same order
// in s, t and u and multiply, function n taking the line functions of the line indices
// (i, j, k) of its node (coordinate 0 gives index 0, 1 index 1, m/P index m + 1), the
// nodes being the line nodes of those indices. Second derivatives are not provided.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"
#include "BasisFunction/BasisFunctionVolume_Hexahedron_Tensor.h"
#include "BasisFunction/BasisFunctionVolume_impl.h"

namespace VARN
{

namespace
{

// The line indices (i, j, k) of each node.
template<int Order> struct HexLagrangeIndex;

template<> struct HexLagrangeIndex<1>
{
  static constexpr int ijk[8][3] = {
    {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
};

template<> struct HexLagrangeIndex<2>
{
  static constexpr int ijk[27][3] = {
    {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
    {0, 2, 0}, {2, 1, 0}, {1, 2, 0}, {2, 0, 0}, {1, 0, 2}, {2, 0, 1}, {0, 0, 2}, {1, 1, 2},
    {1, 2, 1}, {0, 2, 1}, {0, 1, 2}, {2, 1, 1}, {2, 2, 0}, {2, 0, 2}, {1, 2, 2}, {2, 1, 2},
    {0, 2, 2}, {2, 2, 1}, {2, 2, 2}};
};

template<> struct HexLagrangeIndex<3>
{
  static constexpr int ijk[64][3] = {
    {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
    {0, 2, 0}, {0, 3, 0}, {2, 1, 0}, {3, 1, 0}, {1, 3, 0}, {1, 2, 0}, {3, 0, 0}, {2, 0, 0},
    {1, 0, 2}, {1, 0, 3}, {3, 0, 1}, {2, 0, 1}, {0, 0, 3}, {0, 0, 2}, {1, 1, 2}, {1, 1, 3},
    {1, 3, 1}, {1, 2, 1}, {0, 2, 1}, {0, 3, 1}, {0, 1, 2}, {0, 1, 3}, {2, 1, 1}, {3, 1, 1},
    {2, 2, 0}, {2, 3, 0}, {3, 3, 0}, {3, 2, 0}, {2, 0, 2}, {3, 0, 2}, {3, 0, 3}, {2, 0, 3},
    {1, 2, 2}, {1, 3, 2}, {1, 3, 3}, {1, 2, 3}, {2, 1, 2}, {2, 1, 3}, {3, 1, 3}, {3, 1, 2},
    {0, 2, 2}, {0, 2, 3}, {0, 3, 3}, {0, 3, 2}, {2, 2, 1}, {3, 2, 1}, {3, 3, 1}, {2, 3, 1},
    {2, 2, 2}, {3, 2, 2}, {3, 3, 2}, {2, 3, 2}, {2, 2, 3}, {3, 2, 3}, {3, 3, 3}, {2, 3, 3}};
};

template<> struct HexLagrangeIndex<4>
{
  static constexpr int ijk[125][3] = {
    {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
    {0, 2, 0}, {0, 3, 0}, {0, 4, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {1, 4, 0}, {1, 3, 0},
    {1, 2, 0}, {4, 0, 0}, {3, 0, 0}, {2, 0, 0}, {1, 0, 2}, {1, 0, 3}, {1, 0, 4}, {4, 0, 1},
    {3, 0, 1}, {2, 0, 1}, {0, 0, 4}, {0, 0, 3}, {0, 0, 2}, {1, 1, 2}, {1, 1, 3}, {1, 1, 4},
    {1, 4, 1}, {1, 3, 1}, {1, 2, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {0, 1, 2}, {0, 1, 3},
    {0, 1, 4}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}, {2, 2, 0}, {2, 4, 0}, {4, 4, 0}, {4, 2, 0},
    {2, 3, 0}, {3, 4, 0}, {4, 3, 0}, {3, 2, 0}, {3, 3, 0}, {2, 0, 2}, {4, 0, 2}, {4, 0, 4},
    {2, 0, 4}, {3, 0, 2}, {4, 0, 3}, {3, 0, 4}, {2, 0, 3}, {3, 0, 3}, {1, 2, 2}, {1, 4, 2},
    {1, 4, 4}, {1, 2, 4}, {1, 3, 2}, {1, 4, 3}, {1, 3, 4}, {1, 2, 3}, {1, 3, 3}, {2, 1, 2},
    {2, 1, 4}, {4, 1, 4}, {4, 1, 2}, {2, 1, 3}, {3, 1, 4}, {4, 1, 3}, {3, 1, 2}, {3, 1, 3},
    {0, 2, 2}, {0, 2, 4}, {0, 4, 4}, {0, 4, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 3}, {0, 3, 2},
    {0, 3, 3}, {2, 2, 1}, {4, 2, 1}, {4, 4, 1}, {2, 4, 1}, {3, 2, 1}, {4, 3, 1}, {3, 4, 1},
    {2, 3, 1}, {3, 3, 1}, {2, 2, 2}, {4, 2, 2}, {4, 4, 2}, {2, 4, 2}, {2, 2, 4}, {4, 2, 4},
    {4, 4, 4}, {2, 4, 4}, {3, 2, 2}, {4, 3, 2}, {3, 4, 2}, {2, 3, 2}, {3, 3, 2}, {3, 2, 4},
    {4, 3, 4}, {3, 4, 4}, {2, 3, 4}, {3, 3, 4}, {2, 2, 3}, {4, 2, 3}, {4, 4, 3}, {2, 4, 3},
    {3, 2, 3}, {4, 3, 3}, {3, 4, 3}, {2, 3, 3}, {3, 3, 3}};
};

// The indices of orders 1 to 4.
const int (*const indices[])[3] = {
  HexLagrangeIndex<1>::ijk, HexLagrangeIndex<2>::ijk, HexLagrangeIndex<3>::ijk, HexLagrangeIndex<4>::ijk};

} // namespace

// Order 1 is the trilinear closed form; the others are products of the line functions.
template<>
struct BasisFunctionVolumeFamily<Hex, Lagrange>
{
  template<int D, int P>
  static void jets(const Real& s, const Real& t, const Real& u, VolumeBasisTools::Jet<D>* f)
  {
    if constexpr (P == 1)
      VolumeBasisTools::Trilinear::jets<D, P>(s, t, u, f);
    else
      VolumeBasisTools::tensorJets<D, P + 1>(BasisFunctionLine<Lagrange, P>::singleton(), s, t, u,
                                             HexLagrangeIndex<P>::ijk, f);
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionVolume<Hex, Lagrange, 1>;
template class BasisFunctionVolume<Hex, Lagrange, 2>;
template class BasisFunctionVolume<Hex, Lagrange, 3>;
template class BasisFunctionVolume<Hex, Lagrange, 4>;

void getLagrangeNodes_Hex(int order, std::vector<double>& s, std::vector<double>& t, std::vector<double>& u)
{
  if (order < 1 || order > 4)
    VARN_DEVELOPER_EXCEPTION("getLagrangeNodes_Hex - Unsupported order = %d.", order);
  std::vector<double> line;
  getLagrangeNodes_Line(order, line);
  const int n = (order + 1)*(order + 1)*(order + 1);
  s.resize(n);
  t.resize(n);
  u.resize(n);
  for (int i = 0; i < n; i++)
  {
    s[i] = line[indices[order - 1][i][0]];
    t[i] = line[indices[order - 1][i][1]];
    u[i] = line[indices[order - 1][i][2]];
  }
}

void getLagrangeNodes_Hex(int order, std::vector<DLA::VectorS<3, Real>>& nodes)
{
  std::vector<double> s, t, u;
  getLagrangeNodes_Hex(order, s, t, u);
  lagrangeNodePoints(s, t, u, nodes);
}

} // namespace VARN
