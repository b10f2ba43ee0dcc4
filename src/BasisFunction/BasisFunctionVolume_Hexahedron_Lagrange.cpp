// The hexahedron Lagrange family, orders 1 to 4, with its reference-node tables and the
// node queries. Order 1 is the trilinear closed form; orders 2 to 4 evaluate the line
// Lagrange basis of the same order in s, t and u and multiply, function n taking the
// line functions of the line indices (i, j, k) of its node (coordinate 0 gives index 0,
// 1 index 1, m/P index m + 1). Second derivatives are not provided.
#include "BasisFunction/BasisFunctionVolume_Hexahedron.h"

#include "BasisFunction/BasisFunctionLine_Lagrange.h"
#include "BasisFunction/BasisFunctionVolume_Tools.h"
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

// Values and first derivatives of the tensor-product orders from the line basis.
template<int Order>
void hexLagrangeValues(const Real& s, const Real& t, const Real& u, Real* phi)
{
  const BasisFunctionLine<Lagrange, Order>* line = BasisFunctionLine<Lagrange, Order>::singleton();
  Real Ls[Order + 1], Lt[Order + 1], Lu[Order + 1];
  line->evalBasis(s, Ls, Order + 1);
  line->evalBasis(t, Lt, Order + 1);
  line->evalBasis(u, Lu, Order + 1);
  const int n = (Order + 1)*(Order + 1)*(Order + 1);
  VolumeBasisTools::tensorProduct(HexLagrangeIndex<Order>::ijk, n, Ls, Lt, Lu, phi);
}

template<int Order>
void hexLagrangeDerivatives(const Real& s, const Real& t, const Real& u,
                            Real* phis, Real* phit, Real* phiu)
{
  const BasisFunctionLine<Lagrange, Order>* line = BasisFunctionLine<Lagrange, Order>::singleton();
  Real Ls[Order + 1], Lt[Order + 1], Lu[Order + 1];
  Real dLs[Order + 1], dLt[Order + 1], dLu[Order + 1];
  line->evalBasis(s, Ls, Order + 1);
  line->evalBasis(t, Lt, Order + 1);
  line->evalBasis(u, Lu, Order + 1);
  line->evalBasisDerivative(s, dLs, Order + 1);
  line->evalBasisDerivative(t, dLt, Order + 1);
  line->evalBasisDerivative(u, dLu, Order + 1);
  const int n = (Order + 1)*(Order + 1)*(Order + 1);
  VolumeBasisTools::tensorProduct(HexLagrangeIndex<Order>::ijk, n, dLs, Lt, Lu, phis);
  VolumeBasisTools::tensorProduct(HexLagrangeIndex<Order>::ijk, n, Ls, dLt, Lu, phit);
  VolumeBasisTools::tensorProduct(HexLagrangeIndex<Order>::ijk, n, Ls, Lt, dLu, phiu);
}

} // namespace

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
  const Real s0 = 1 - s, t0 = 1 - t, u0 = 1 - u;
  phi[0] = s0*t0*u0;
  phi[1] = s*t0*u0;
  phi[2] = s*t*u0;
  phi[3] = s0*t*u0;
  phi[4] = s0*t0*u;
  phi[5] = s*t0*u;
  phi[6] = s*t*u;
  phi[7] = s0*t*u;
}

template<>
void BasisFunctionVolume<Hex, Lagrange, 1>::evalBasisDerivative(
  const Real& s, const Real& t, const Real& u, const IntNface&,
  Real* phis, Real* phit, Real* phiu, int nphi) const
{
  VARN_ASSERT(nphi == 8);
  const Real s0 = 1 - s, t0 = 1 - t, u0 = 1 - u;

  phis[0] = -t0*u0;
  phis[1] =  t0*u0;
  phis[2] =  t*u0;
  phis[3] = -t*u0;
  phis[4] = -t0*u;
  phis[5] =  t0*u;
  phis[6] =  t*u;
  phis[7] = -t*u;

  phit[0] = -s0*u0;
  phit[1] = -s*u0;
  phit[2] =  s*u0;
  phit[3] =  s0*u0;
  phit[4] = -s0*u;
  phit[5] = -s*u;
  phit[6] =  s*u;
  phit[7] =  s0*u;

  phiu[0] = -s0*t0;
  phiu[1] = -s*t0;
  phiu[2] = -s*t;
  phiu[3] = -s0*t;
  phiu[4] =  s0*t0;
  phiu[5] =  s*t0;
  phiu[6] =  s*t;
  phiu[7] =  s0*t;
}

template<>
void BasisFunctionVolume<Hex, Lagrange, 1>::evalBasisHessianDerivative(
  const Real&, const Real&, const Real&, const IntNface&,
  Real*, Real*, Real*, Real*, Real*, Real*, int) const
{
  VARN_DEVELOPER_EXCEPTION("Hessian Not implemented for Hex Yet");
}

template class BasisFunctionVolume<Hex, Lagrange, 1>;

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

template<>
void BasisFunctionVolume<Hex, Lagrange, 2>::evalBasis(
  const Real& s, const Real& t, const Real& u, const IntNface&, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi == 27);
  hexLagrangeValues<2>(s, t, u, phi);
}

template<>
void BasisFunctionVolume<Hex, Lagrange, 2>::evalBasisDerivative(
  const Real& s, const Real& t, const Real& u, const IntNface&,
  Real* phis, Real* phit, Real* phiu, int nphi) const
{
  VARN_ASSERT(nphi == 27);
  hexLagrangeDerivatives<2>(s, t, u, phis, phit, phiu);
}

template<>
void BasisFunctionVolume<Hex, Lagrange, 2>::evalBasisHessianDerivative(
  const Real&, const Real&, const Real&, const IntNface&,
  Real*, Real*, Real*, Real*, Real*, Real*, int) const
{
  VARN_DEVELOPER_EXCEPTION("Hessian Not implemented for Hex Yet");
}

template class BasisFunctionVolume<Hex, Lagrange, 2>;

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

template<>
void BasisFunctionVolume<Hex, Lagrange, 3>::evalBasis(
  const Real& s, const Real& t, const Real& u, const IntNface&, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi == 64);
  hexLagrangeValues<3>(s, t, u, phi);
}

template<>
void BasisFunctionVolume<Hex, Lagrange, 3>::evalBasisDerivative(
  const Real& s, const Real& t, const Real& u, const IntNface&,
  Real* phis, Real* phit, Real* phiu, int nphi) const
{
  VARN_ASSERT(nphi == 64);
  hexLagrangeDerivatives<3>(s, t, u, phis, phit, phiu);
}

template<>
void BasisFunctionVolume<Hex, Lagrange, 3>::evalBasisHessianDerivative(
  const Real&, const Real&, const Real&, const IntNface&,
  Real*, Real*, Real*, Real*, Real*, Real*, int) const
{
  VARN_DEVELOPER_EXCEPTION("Hessian Not implemented for Hex Yet");
}

template class BasisFunctionVolume<Hex, Lagrange, 3>;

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

template<>
void BasisFunctionVolume<Hex, Lagrange, 4>::evalBasis(
  const Real& s, const Real& t, const Real& u, const IntNface&, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi == 125);
  hexLagrangeValues<4>(s, t, u, phi);
}

template<>
void BasisFunctionVolume<Hex, Lagrange, 4>::evalBasisDerivative(
  const Real& s, const Real& t, const Real& u, const IntNface&,
  Real* phis, Real* phit, Real* phiu, int nphi) const
{
  VARN_ASSERT(nphi == 125);
  hexLagrangeDerivatives<4>(s, t, u, phis, phit, phiu);
}

template<>
void BasisFunctionVolume<Hex, Lagrange, 4>::evalBasisHessianDerivative(
  const Real&, const Real&, const Real&, const IntNface&,
  Real*, Real*, Real*, Real*, Real*, Real*, int) const
{
  VARN_DEVELOPER_EXCEPTION("Hessian Not implemented for Hex Yet");
}

template class BasisFunctionVolume<Hex, Lagrange, 4>;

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
