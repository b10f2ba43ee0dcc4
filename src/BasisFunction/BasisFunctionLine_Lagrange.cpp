// The line Lagrange family, orders 1 to 5, with its reference-node tables and the node
// queries. Each function is its expanded interpolation polynomial.
#include "BasisFunction/BasisFunctionLine_Lagrange.h"

#include "BasisFunction/BasisFunctionLine_impl.h"
#include "tools/VARNException.h"

namespace VARN
{

template<int Order>
const BasisFunctionLine<Lagrange, Order>*
BasisFunctionLine<Lagrange, Order>::singleton()
{
  static const BasisFunctionLine instance;
  return &instance;
}

// Order 1.
template<> const Real BasisFunctionLine<Lagrange, 1>::sNode_[2] = {0, 1};

VARN_BASISFUNCTIONLINE_LINEAR_DEFINE(Lagrange, nphi==2)

template class BasisFunctionLine<Lagrange, 1>;

// Order 2.
template<> const Real BasisFunctionLine<Lagrange, 2>::sNode_[3] = {0, 1, 0.5};

template<>
void BasisFunctionLine<Lagrange, 2>::evalBasis(Real s, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi==3);
  phi[0] = 1 + s*(-3 + 2*s);
  phi[1] = s*(-1 + 2*s);
  phi[2] = s*(4 - 4*s);
}

template<>
void BasisFunctionLine<Lagrange, 2>::evalBasisDerivative(Real s, Real* phis, int nphi) const
{
  VARN_ASSERT(nphi==3);
  phis[0] = -3 + 4*s;
  phis[1] = -1 + 4*s;
  phis[2] = 4 - 8*s;
}

template<>
void BasisFunctionLine<Lagrange, 2>::evalBasisHessianDerivative(Real, Real* phiss, int nphi) const
{
  VARN_ASSERT(nphi==3);
  phiss[0] = 4;
  phiss[1] = 4;
  phiss[2] = -8;
}

template class BasisFunctionLine<Lagrange, 2>;

// Order 3.
template<> const Real BasisFunctionLine<Lagrange, 3>::sNode_[4] = {0, 1, 1./3., 2./3.};

template<>
void BasisFunctionLine<Lagrange, 3>::evalBasis(Real s, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi==4);
  phi[0] = (2 + s*(-11 + s*(18 - 9*s)))/2;
  phi[1] = (s*(2 + s*(-9 + 9*s)))/2;
  phi[2] = (s*(18 + s*(-45 + 27*s)))/2;
  phi[3] = (s*(-9 + s*(36 - 27*s)))/2;
}

template<>
void BasisFunctionLine<Lagrange, 3>::evalBasisDerivative(Real s, Real* phis, int nphi) const
{
  VARN_ASSERT(nphi==4);
  phis[0] = (-11 + s*(36 - 27*s))/2;
  phis[1] = (2 + s*(-18 + 27*s))/2;
  phis[2] = (18 + s*(-90 + 81*s))/2;
  phis[3] = (-9 + s*(72 - 81*s))/2;
}

template<>
void BasisFunctionLine<Lagrange, 3>::evalBasisHessianDerivative(Real s, Real* phiss, int nphi) const
{
  VARN_ASSERT(nphi==4);
  phiss[0] = (36 - 54*s)/2;
  phiss[1] = (-18 + 54*s)/2;
  phiss[2] = (-90 + 162*s)/2;
  phiss[3] = (72 - 162*s)/2;
}

template class BasisFunctionLine<Lagrange, 3>;

// Order 4.
template<> const Real BasisFunctionLine<Lagrange, 4>::sNode_[5] = {0, 1, 0.25, 0.5, 0.75};

template<>
void BasisFunctionLine<Lagrange, 4>::evalBasis(Real s, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi==5);
  phi[0] = (3 + s*(-25 + s*(70 + s*(-80 + 32*s))))/3;
  phi[1] = (s*(-3 + s*(22 + s*(-48 + 32*s))))/3;
  phi[2] = (s*(48 + s*(-208 + s*(288 - 128*s))))/3;
  phi[3] = (s*(-36 + s*(228 + s*(-384 + 192*s))))/3;
  phi[4] = (s*(16 + s*(-112 + s*(224 - 128*s))))/3;
}

template<>
void BasisFunctionLine<Lagrange, 4>::evalBasisDerivative(Real s, Real* phis, int nphi) const
{
  VARN_ASSERT(nphi==5);
  phis[0] = (-25 + s*(140 + s*(-240 + 128*s)))/3;
  phis[1] = (-3 + s*(44 + s*(-144 + 128*s)))/3;
  phis[2] = (48 + s*(-416 + s*(864 - 512*s)))/3;
  phis[3] = (-36 + s*(456 + s*(-1152 + 768*s)))/3;
  phis[4] = (16 + s*(-224 + s*(672 - 512*s)))/3;
}

template<>
void BasisFunctionLine<Lagrange, 4>::evalBasisHessianDerivative(Real s, Real* phiss, int nphi) const
{
  VARN_ASSERT(nphi==5);
  phiss[0] = (140 + s*(-480 + 384*s))/3;
  phiss[1] = (44 + s*(-288 + 384*s))/3;
  phiss[2] = (-416 + s*(1728 - 1536*s))/3;
  phiss[3] = (456 + s*(-2304 + 2304*s))/3;
  phiss[4] = (-224 + s*(1344 - 1536*s))/3;
}

template class BasisFunctionLine<Lagrange, 4>;

// Order 5.
template<> const Real BasisFunctionLine<Lagrange, 5>::sNode_[6] = {0, 1, 0.2, 0.4, 0.6, 0.8};

template<>
void BasisFunctionLine<Lagrange, 5>::evalBasis(Real s, Real* phi, int nphi) const
{
  VARN_ASSERT(nphi==6);
  phi[0] = (24 + s*(-274 + s*(1125 + s*(-2125 + s*(1875 - 625*s)))))/24;
  phi[1] = (s*(24 + s*(-250 + s*(875 + s*(-1250 + 625*s)))))/24;
  phi[2] = (s*(600 + s*(-3850 + s*(8875 + s*(-8750 + 3125*s)))))/24;
  phi[3] = (s*(-600 + s*(5350 + s*(-14750 + s*(16250 - 6250*s)))))/24;
  phi[4] = (s*(400 + s*(-3900 + s*(12250 + s*(-15000 + 6250*s)))))/24;
  phi[5] = (s*(-150 + s*(1525 + s*(-5125 + s*(6875 - 3125*s)))))/24;
}

template<>
void BasisFunctionLine<Lagrange, 5>::evalBasisDerivative(Real s, Real* phis, int nphi) const
{
  VARN_ASSERT(nphi==6);
  phis[0] = (-274 + s*(2250 + s*(-6375 + s*(7500 - 3125*s))))/24;
  phis[1] = (24 + s*(-500 + s*(2625 + s*(-5000 + 3125*s))))/24;
  phis[2] = (600 + s*(-7700 + s*(26625 + s*(-35000 + 15625*s))))/24;
  phis[3] = (-600 + s*(10700 + s*(-44250 + s*(65000 - 31250*s))))/24;
  phis[4] = (400 + s*(-7800 + s*(36750 + s*(-60000 + 31250*s))))/24;
  phis[5] = (-150 + s*(3050 + s*(-15375 + s*(27500 - 15625*s))))/24;
}

template<>
void BasisFunctionLine<Lagrange, 5>::evalBasisHessianDerivative(Real s, Real* phiss, int nphi) const
{
  VARN_ASSERT(nphi==6);
  phiss[0] = (2250 + s*(-12750 + s*(22500 - 12500*s)))/24;
  phiss[1] = (-500 + s*(5250 + s*(-15000 + 12500*s)))/24;
  phiss[2] = (-7700 + s*(53250 + s*(-105000 + 62500*s)))/24;
  phiss[3] = (10700 + s*(-88500 + s*(195000 - 125000*s)))/24;
  phiss[4] = (-7800 + s*(73500 + s*(-180000 + 125000*s)))/24;
  phiss[5] = (3050 + s*(-30750 + s*(82500 - 62500*s)))/24;
}

template class BasisFunctionLine<Lagrange, 5>;

void getLagrangeNodes_Line(int order, std::vector<double>& s)
{
  switch (order)
  {
  case 1: BasisFunctionLine<Lagrange, 1>::singleton()->coordinates(s); return;
  case 2: BasisFunctionLine<Lagrange, 2>::singleton()->coordinates(s); return;
  case 3: BasisFunctionLine<Lagrange, 3>::singleton()->coordinates(s); return;
  case 4: BasisFunctionLine<Lagrange, 4>::singleton()->coordinates(s); return;
  case 5: BasisFunctionLine<Lagrange, 5>::singleton()->coordinates(s); return;
  }
  VARN_DEVELOPER_EXCEPTION("getLagrangeNodes_Line - Unsupported order.");
}

void getLagrangeNodes_Line(int order, std::vector<DLA::VectorS<1, Real>>& s)
{
  std::vector<double> nodes;
  getLagrangeNodes_Line(order, nodes);
  s.resize(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); i++)
    s[i][0] = nodes[i];
}

} // namespace VARN
