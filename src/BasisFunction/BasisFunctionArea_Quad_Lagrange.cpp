// The quadrilateral Lagrange family, orders 1 to 4, and its node tables. Function k is
// L_i(s) L_j(t), L the line Lagrange basis of the same order and (i, j) the indices of the
// line nodes at node k's coordinates; it is 1 at node k and 0 at the other nodes.
#include "BasisFunction/BasisFunctionArea_Quad_Lagrange.h"
#include "BasisFunction/BasisFunctionArea_Quad_Tensor.h"
#include "BasisFunction/BasisFunctionArea_Tools.h"
#include "BasisFunction/BasisFunctionArea_impl.h"
#include "BasisFunction/BasisFunctionLine_Lagrange.h"
#include "tools/VARNException.h"

namespace VARN
{

template<> const Real BasisFunctionArea<Quad, Lagrange, 1>::sNode_[4] =
  { 0, 1, 1, 0 };
template<> const Real BasisFunctionArea<Quad, Lagrange, 1>::tNode_[4] =
  { 0, 0, 1, 1 };

template<> const Real BasisFunctionArea<Quad, Lagrange, 2>::sNode_[9] =
  { 0, 1, 1, 0, 1.0/2, 1, 1.0/2, 0, 1.0/2 };
template<> const Real BasisFunctionArea<Quad, Lagrange, 2>::tNode_[9] =
  { 0, 0, 1, 1, 0, 1.0/2, 1, 1.0/2, 1.0/2 };

template<> const Real BasisFunctionArea<Quad, Lagrange, 3>::sNode_[16] =
  { 0, 1, 1, 0, 1.0/3, 2.0/3, 1, 1, 2.0/3, 1.0/3, 0, 0, 1.0/3, 2.0/3, 2.0/3, 1.0/3 };
template<> const Real BasisFunctionArea<Quad, Lagrange, 3>::tNode_[16] =
  { 0, 0, 1, 1, 0, 0, 1.0/3, 2.0/3, 1, 1, 2.0/3, 1.0/3, 1.0/3, 1.0/3, 2.0/3, 2.0/3 };

template<> const Real BasisFunctionArea<Quad, Lagrange, 4>::sNode_[25] =
  { 0, 1, 1, 0, 1.0/4, 2.0/4, 3.0/4, 1, 1, 1, 3.0/4, 2.0/4, 1.0/4, 0, 0, 0, 1.0/4,
    3.0/4, 3.0/4, 1.0/4, 2.0/4, 3.0/4, 2.0/4, 1.0/4, 2.0/4 };
template<> const Real BasisFunctionArea<Quad, Lagrange, 4>::tNode_[25] =
  { 0, 0, 1, 1, 0, 0, 0, 1.0/4, 2.0/4, 3.0/4, 1, 1, 1, 3.0/4, 2.0/4, 1.0/4, 1.0/4,
    1.0/4, 3.0/4, 3.0/4, 1.0/4, 2.0/4, 3.0/4, 2.0/4, 2.0/4 };

namespace
{

// Line node indices (i, j) of the nodes, in node order.
const AreaBasisTools::LinePair linePairs2[] =
  { {0,0}, {1,0}, {1,1}, {0,1}, {2,0}, {1,2}, {2,1}, {0,2}, {2,2} };
const AreaBasisTools::LinePair linePairs3[] =
  { {0,0}, {1,0}, {1,1}, {0,1}, {2,0}, {3,0}, {1,2}, {1,3}, {3,1}, {2,1}, {0,3}, {0,2},
    {2,2}, {3,2}, {3,3}, {2,3} };
const AreaBasisTools::LinePair linePairs4[] =
  { {0,0}, {1,0}, {1,1}, {0,1}, {2,0}, {3,0}, {4,0}, {1,2}, {1,3}, {1,4}, {4,1}, {3,1},
    {2,1}, {0,4}, {0,3}, {0,2}, {2,2}, {4,2}, {4,4}, {2,4}, {3,2}, {4,3}, {3,4}, {2,3},
    {3,3} };

} // namespace

VARN_BASISFUNCTIONAREA_DEFINE(Quad, Lagrange, 1, nphi == 4, AreaBasisTools::quadBilinear)
VARN_BASISFUNCTIONAREA_QUAD_TENSOR_DEFINE(Lagrange, 2, nphi == 9, linePairs2)
VARN_BASISFUNCTIONAREA_QUAD_TENSOR_DEFINE(Lagrange, 3, nphi == 16, linePairs3)
VARN_BASISFUNCTIONAREA_QUAD_TENSOR_DEFINE(Lagrange, 4, nphi == 25, linePairs4)

void getLagrangeNodes_Quad(int order, std::vector<double>& s, std::vector<double>& t)
{
  switch (order)
  {
  case 1: BasisFunctionArea<Quad, Lagrange, 1>::singleton()->coordinates(s, t); return;
  case 2: BasisFunctionArea<Quad, Lagrange, 2>::singleton()->coordinates(s, t); return;
  case 3: BasisFunctionArea<Quad, Lagrange, 3>::singleton()->coordinates(s, t); return;
  case 4: BasisFunctionArea<Quad, Lagrange, 4>::singleton()->coordinates(s, t); return;
  }
  VARN_DEVELOPER_EXCEPTION("getLagrangeNodes_Quad - Unsupported order = %d.", order);
}

void getLagrangeNodes_Quad(int order, std::vector<DLA::VectorS<2, Real>>& nodes)
{
  std::vector<double> s, t;
  getLagrangeNodes_Quad(order, s, t);
  lagrangeNodePoints(s, t, nodes);
}

} // namespace VARN
