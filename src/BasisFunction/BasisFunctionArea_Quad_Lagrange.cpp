// The quadrilateral Lagrange family, orders 1 to 4, and its node queries. Function k is
// L_i(s) L_j(t), L the line Lagrange basis of the same order and (i, j) the indices of the
// line nodes at node k's coordinates; it is 1 at node k and 0 at the other nodes.
#include "BasisFunction/BasisFunctionArea_Quad.h"
#include "BasisFunction/BasisFunctionArea_Quad_Tensor.h"
#include "BasisFunction/BasisFunctionArea_impl.h"

namespace VARN
{

namespace
{

// Line node indices (i, j) of the nodes, in node order.
const AreaBasisTools::LinePair linePairs1[] =
  { {0,0}, {1,0}, {1,1}, {0,1} };
const AreaBasisTools::LinePair linePairs2[] =
  { {0,0}, {1,0}, {1,1}, {0,1}, {2,0}, {1,2}, {2,1}, {0,2}, {2,2} };
const AreaBasisTools::LinePair linePairs3[] =
  { {0,0}, {1,0}, {1,1}, {0,1}, {2,0}, {3,0}, {1,2}, {1,3}, {3,1}, {2,1}, {0,3}, {0,2},
    {2,2}, {3,2}, {3,3}, {2,3} };
const AreaBasisTools::LinePair linePairs4[] =
  { {0,0}, {1,0}, {1,1}, {0,1}, {2,0}, {3,0}, {4,0}, {1,2}, {1,3}, {1,4}, {4,1}, {3,1},
    {2,1}, {0,4}, {0,3}, {0,2}, {2,2}, {4,2}, {4,4}, {2,4}, {3,2}, {4,3}, {3,4}, {2,3},
    {3,3} };

// The pairs of orders 1 to 4.
const AreaBasisTools::LinePair* const linePairs[] = { linePairs1, linePairs2, linePairs3, linePairs4 };

} // namespace

// Order 1 is the bilinear closed form; the others are products of the line functions.
template<>
struct BasisFunctionAreaFamily<Quad, Lagrange>
{
  template<int D, int P>
  static void jets(const Real& s, const Real& t, const Int4& edgeSign, AreaBasisTools::Jet<D>* f)
  {
    if constexpr (P == 1)
      AreaBasisTools::QuadBilinear::jets<D, P>(s, t, edgeSign, f);
    else
      AreaBasisTools::tensorJets<D, P + 1>(BasisFunctionLine<Lagrange, P>::singleton(), s, t, linePairs[P - 1], f);
  }

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

template class BasisFunctionArea<Quad, Lagrange, 1>;
template class BasisFunctionArea<Quad, Lagrange, 2>;
template class BasisFunctionArea<Quad, Lagrange, 3>;
template class BasisFunctionArea<Quad, Lagrange, 4>;

void getLagrangeNodes_Quad(int order, std::vector<double>& s, std::vector<double>& t)
{
  if (order < 1 || order > 4)
    VARN_DEVELOPER_EXCEPTION("getLagrangeNodes_Quad - Unsupported order = %d.", order);
  std::vector<double> line;
  getLagrangeNodes_Line(order, line);
  const int n = (order + 1)*(order + 1);
  s.resize(n);
  t.resize(n);
  for (int k = 0; k < n; k++)
  {
    s[k] = line[linePairs[order - 1][k].i];
    t[k] = line[linePairs[order - 1][k].j];
  }
}

void getLagrangeNodes_Quad(int order, std::vector<DLA::VectorS<2, Real>>& nodes)
{
  std::vector<double> s, t;
  getLagrangeNodes_Quad(order, s, t);
  lagrangeNodePoints(s, t, nodes);
}

} // namespace VARN
