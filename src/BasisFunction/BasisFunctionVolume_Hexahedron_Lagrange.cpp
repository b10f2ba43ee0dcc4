// The hexahedron Lagrange family, orders 1 to 4, with its reference-node tables and the
// node queries. Order 1 is the trilinear closed form; orders 2 to 4 evaluate the line
// Lagrange basis of the same order in s, t and u and multiply, function n taking the
// line functions of the line indices (i, j, k) of its node (coordinate 0 gives index 0,
// 1 index 1, m/P index m + 1). Second derivatives are not provided.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"

#include "BasisFunction/BasisFunctionLine_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Hexahedron_Tensor.h"
#include "BasisFunction/BasisFunctionVolume_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

namespace
{

// The line indices (i, j, k) of each node.
template<int Order> struct HexLagrangeIndex;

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

} // namespace

// Second derivatives are not provided; the instantiation of the class.
#define VARN_HEXLAGRANGE_NO_HESSIAN(ORDER)                                                 \
  template<>                                                                               \
  void BasisFunctionVolume<Hex, Lagrange, ORDER>::evalBasisHessianDerivative(              \
    const Real&, const Real&, const Real&, const IntNface&,                                \
    Real*, Real*, Real*, Real*, Real*, Real*, int) const                                   \
  {                                                                                        \
    VARN_DEVELOPER_EXCEPTION("Hessian Not implemented for Hex Yet");                       \
  }                                                                                        \
  template class BasisFunctionVolume<Hex, Lagrange, ORDER>;

// Order 1.
template<> const Real BasisFunctionVolume<Hex, Lagrange, 1>::sNode_[8] = {
  0, 1, 1, 0, 0, 1, 1, 0};
template<> const Real BasisFunctionVolume<Hex, Lagrange, 1>::tNode_[8] = {
  0, 0, 1, 1, 0, 0, 1, 1};
template<> const Real BasisFunctionVolume<Hex, Lagrange, 1>::uNode_[8] = {
  0, 0, 0, 0, 1, 1, 1, 1};

template<>
void BasisFunctionVolume<Hex, Lagrange, 1>::evalBasis(
  const Real& s, const Real& t, const Real& u, const IntNface&, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi == 8);
  VolumeBasisTools::trilinearValues(s, t, u, phi);
}

template<>
void BasisFunctionVolume<Hex, Lagrange, 1>::evalBasisDerivative(
  const Real& s, const Real& t, const Real& u, const IntNface&,
  Real* phis, Real* phit, Real* phiu, int nphi) const
{
  VARN_ASSERT(nphi == 8);
  VolumeBasisTools::trilinearDerivatives(s, t, u, phis, phit, phiu);
}

VARN_HEXLAGRANGE_NO_HESSIAN(1)

// Order 2.
template<> const Real BasisFunctionVolume<Hex, Lagrange, 2>::sNode_[27] = {
  0, 1, 1, 0, 0, 1, 1, 0, 0, 1./2., 1, 1./2.,
  1, 1./2., 0, 1, 1, 0, 0, 1./2., 1./2., 1./2., 1, 1./2.,
  0, 1./2., 1./2.};
template<> const Real BasisFunctionVolume<Hex, Lagrange, 2>::tNode_[27] = {
  0, 0, 1, 1, 0, 0, 1, 1, 1./2., 1, 1./2., 0,
  0, 0, 0, 1, 1./2., 1./2., 1, 1, 1./2., 0, 1./2., 1,
  1./2., 1./2., 1./2.};
template<> const Real BasisFunctionVolume<Hex, Lagrange, 2>::uNode_[27] = {
  0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0,
  1./2., 1, 1./2., 1./2., 1, 1, 1./2., 1, 0, 1./2., 1./2., 1./2.,
  1./2., 1, 1./2.};

VARN_BASISFUNCTIONVOLUME_HEX_TENSOR_DEFINE_FIRST(Lagrange, 2, nphi == 27, HexLagrangeIndex<2>::ijk)
VARN_HEXLAGRANGE_NO_HESSIAN(2)

// Order 3.
template<> const Real BasisFunctionVolume<Hex, Lagrange, 3>::sNode_[64] = {
  0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1./3., 2./3.,
  1, 1, 2./3., 1./3., 1, 1, 2./3., 1./3., 0, 0, 1, 1,
  1, 1, 0, 0, 0, 0, 1./3., 2./3., 1./3., 1./3., 2./3., 2./3.,
  1./3., 2./3., 2./3., 1./3., 1, 1, 1, 1, 1./3., 1./3., 2./3., 2./3.,
  0, 0, 0, 0, 1./3., 2./3., 2./3., 1./3., 1./3., 2./3., 2./3., 1./3.,
  1./3., 2./3., 2./3., 1./3.};
template<> const Real BasisFunctionVolume<Hex, Lagrange, 3>::tNode_[64] = {
  0, 0, 1, 1, 0, 0, 1, 1, 1./3., 2./3., 1, 1,
  2./3., 1./3., 0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
  2./3., 1./3., 1./3., 2./3., 1, 1, 1, 1, 1./3., 2./3., 2./3., 1./3.,
  0, 0, 0, 0, 1./3., 2./3., 2./3., 1./3., 1, 1, 1, 1,
  1./3., 1./3., 2./3., 2./3., 1./3., 1./3., 2./3., 2./3., 1./3., 1./3., 2./3., 2./3.,
  1./3., 1./3., 2./3., 2./3.};
template<> const Real BasisFunctionVolume<Hex, Lagrange, 3>::uNode_[64] = {
  0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0,
  0, 0, 0, 0, 1./3., 2./3., 1, 1, 2./3., 1./3., 1./3., 2./3.,
  1, 1, 1, 1, 1./3., 2./3., 1, 1, 0, 0, 0, 0,
  1./3., 1./3., 2./3., 2./3., 1./3., 1./3., 2./3., 2./3., 1./3., 2./3., 2./3., 1./3.,
  1./3., 2./3., 2./3., 1./3., 1, 1, 1, 1, 1./3., 1./3., 1./3., 1./3.,
  2./3., 2./3., 2./3., 2./3.};

VARN_BASISFUNCTIONVOLUME_HEX_TENSOR_DEFINE_FIRST(Lagrange, 3, nphi == 64, HexLagrangeIndex<3>::ijk)
VARN_HEXLAGRANGE_NO_HESSIAN(3)

// Order 4.
template<> const Real BasisFunctionVolume<Hex, Lagrange, 4>::sNode_[125] = {
  0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1./4.,
  2./4., 3./4., 1, 1, 1, 3./4., 2./4., 1./4., 1, 1, 1, 3./4.,
  2./4., 1./4., 0, 0, 0, 1, 1, 1, 1, 1, 1, 0,
  0, 0, 0, 0, 0, 1./4., 2./4., 3./4., 1./4., 1./4., 3./4., 3./4.,
  1./4., 2./4., 3./4., 2./4., 2./4., 1./4., 3./4., 3./4., 1./4., 2./4., 3./4., 2./4.,
  1./4., 2./4., 1, 1, 1, 1, 1, 1, 1, 1, 1, 1./4.,
  1./4., 3./4., 3./4., 1./4., 2./4., 3./4., 2./4., 2./4., 0, 0, 0, 0,
  0, 0, 0, 0, 0, 1./4., 3./4., 3./4., 1./4., 2./4., 3./4., 2./4.,
  1./4., 2./4., 1./4., 3./4., 3./4., 1./4., 1./4., 3./4., 3./4., 1./4., 2./4., 3./4.,
  2./4., 1./4., 2./4., 2./4., 3./4., 2./4., 1./4., 2./4., 1./4., 3./4., 3./4., 1./4.,
  2./4., 3./4., 2./4., 1./4., 2./4.};
template<> const Real BasisFunctionVolume<Hex, Lagrange, 4>::tNode_[125] = {
  0, 0, 1, 1, 0, 0, 1, 1, 1./4., 2./4., 3./4., 1,
  1, 1, 3./4., 2./4., 1./4., 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 1, 1, 1, 3./4., 2./4., 1./4., 1./4.,
  2./4., 3./4., 1, 1, 1, 1, 1, 1, 1./4., 3./4., 3./4., 1./4.,
  2./4., 3./4., 2./4., 1./4., 2./4., 0, 0, 0, 0, 0, 0, 0,
  0, 0, 1./4., 3./4., 3./4., 1./4., 2./4., 3./4., 2./4., 1./4., 2./4., 1,
  1, 1, 1, 1, 1, 1, 1, 1, 1./4., 1./4., 3./4., 3./4.,
  1./4., 2./4., 3./4., 2./4., 2./4., 1./4., 1./4., 3./4., 3./4., 1./4., 2./4., 3./4.,
  2./4., 2./4., 1./4., 1./4., 3./4., 3./4., 1./4., 1./4., 3./4., 3./4., 1./4., 2./4.,
  3./4., 2./4., 2./4., 1./4., 2./4., 3./4., 2./4., 2./4., 1./4., 1./4., 3./4., 3./4.,
  1./4., 2./4., 3./4., 2./4., 2./4.};
template<> const Real BasisFunctionVolume<Hex, Lagrange, 4>::uNode_[125] = {
  0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 1./4., 2./4., 3./4., 1,
  1, 1, 3./4., 2./4., 1./4., 1./4., 2./4., 3./4., 1, 1, 1, 1,
  1, 1, 1./4., 2./4., 3./4., 1, 1, 1, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 1./4., 1./4., 3./4., 3./4., 1./4., 2./4., 3./4.,
  2./4., 2./4., 1./4., 1./4., 3./4., 3./4., 1./4., 2./4., 3./4., 2./4., 2./4., 1./4.,
  3./4., 3./4., 1./4., 2./4., 3./4., 2./4., 1./4., 2./4., 1./4., 3./4., 3./4., 1./4.,
  2./4., 3./4., 2./4., 1./4., 2./4., 1, 1, 1, 1, 1, 1, 1,
  1, 1, 1./4., 1./4., 1./4., 1./4., 3./4., 3./4., 3./4., 3./4., 1./4., 1./4.,
  1./4., 1./4., 1./4., 3./4., 3./4., 3./4., 3./4., 3./4., 2./4., 2./4., 2./4., 2./4.,
  2./4., 2./4., 2./4., 2./4., 2./4.};

VARN_BASISFUNCTIONVOLUME_HEX_TENSOR_DEFINE_FIRST(Lagrange, 4, nphi == 125, HexLagrangeIndex<4>::ijk)
VARN_HEXLAGRANGE_NO_HESSIAN(4)

void getLagrangeNodes_Hex(int order, std::vector<double>& s, std::vector<double>& t, std::vector<double>& u)
{
  switch (order)
  {
  case 1: BasisFunctionVolume<Hex, Lagrange, 1>::singleton()->coordinates(s, t, u); return;
  case 2: BasisFunctionVolume<Hex, Lagrange, 2>::singleton()->coordinates(s, t, u); return;
  case 3: BasisFunctionVolume<Hex, Lagrange, 3>::singleton()->coordinates(s, t, u); return;
  case 4: BasisFunctionVolume<Hex, Lagrange, 4>::singleton()->coordinates(s, t, u); return;
  }
  VARN_DEVELOPER_EXCEPTION("getLagrangeNodes_Hex - Unsupported order = %d.", order);
}

void getLagrangeNodes_Hex(int order, std::vector<DLA::VectorS<3, Real>>& nodes)
{
  std::vector<double> s, t, u;
  getLagrangeNodes_Hex(order, s, t, u);
  lagrangeNodePoints(s, t, u, nodes);
}

} // namespace VARN
