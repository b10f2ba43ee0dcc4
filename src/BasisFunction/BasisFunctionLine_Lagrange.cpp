// The line Lagrange family, orders 1 to 5, with its reference-node tables and the node
// queries. Each function is its expanded interpolation polynomial; order 1 is the linear
// node functions.
#include "BasisFunction/BasisFunctionLine_impl.h"

namespace VARN
{

// The routines of every order are written out below.
template<>
struct BasisFunctionLineFamily<Lagrange>
{
  // Declarations without a general definition: each order instantiated at the end of the family
  // needs its own three specialisations below.
  template<int P> static void values(Real s, Real* phi);
  template<int P> static void first(Real s, Real* phis);
  template<int P> static void second(Real s, Real* phiss);

  template<class E>
  [[noreturn]] static void raise(const E& e) { VARN_THROW(e); }
};

namespace
{

typedef BasisFunctionLineFamily<Lagrange> LagrangeLine;

// The nodes of orders 1 to 5.
const Real nodes1[] = {0, 1};
// End nodes come before interior ones, so the entries are not ascending. Entry i is the node of
// function i in values<2>; reordering one without the other breaks interpolation.
const Real nodes2[] = {0, 1, 0.5};
const Real nodes3[] = {0, 1, 1./3., 2./3.};
const Real nodes4[] = {0, 1, 0.25, 0.5, 0.75};
const Real nodes5[] = {0, 1, 0.2, 0.4, 0.6, 0.8};
// Indexed by order - 1. The pointers carry no length, so a reader must take order + 1 entries from
// the order itself.
const Real* const nodesOfOrder[] = {nodes1, nodes2, nodes3, nodes4, nodes5};

} // namespace

// Order 1.
template<> void LagrangeLine::values<1>(Real s, Real* phi) { LineBasisTools::linearValues(s, phi); }
template<> void LagrangeLine::first<1>(Real, Real* phis) { LineBasisTools::linearFirst(phis); }
template<> void LagrangeLine::second<1>(Real, Real* phiss) { LineBasisTools::linearSecond(phiss); }

// Order 2.
template<>
void LagrangeLine::values<2>(Real s, Real* phi)
{
  // Horner form of (1 - s)(1 - 2s), which is 1 at s = 0 and vanishes at the other two nodes, 1 and
  // 0.5.
  phi[0] = 1 + s*(-3 + 2*s);
  phi[1] = s*(-1 + 2*s);
  phi[2] = s*(4 - 4*s);
}

template<>
void LagrangeLine::first<2>(Real s, Real* phis)
{
  phis[0] = -3 + 4*s;
  phis[1] = -1 + 4*s;
  phis[2] = 4 - 8*s;
}

template<>
void LagrangeLine::second<2>(Real, Real* phiss)
{
  phiss[0] = 4;
  phiss[1] = 4;
  phiss[2] = -8;
}

// Order 3.
template<>
void LagrangeLine::values<3>(Real s, Real* phi)
{
  // Expanded from (1 - 3s)(2 - 3s)(1 - s)/2. Dividing by the common denominator last keeps the
  // coefficients whole numbers.
  phi[0] = (2 + s*(-11 + s*(18 - 9*s)))/2;
  phi[1] = (s*(2 + s*(-9 + 9*s)))/2;
  // Function 2 belongs to node s = 1/3, where it gives (1/3)(18 - 15 + 3)/2 = 1.
  phi[2] = (s*(18 + s*(-45 + 27*s)))/2;
  phi[3] = (s*(-9 + s*(36 - 27*s)))/2;
}

template<>
void LagrangeLine::first<3>(Real s, Real* phis)
{
  // Each power's coefficients must sum to 0 over the four functions, because the values sum to 1:
  // here -11 + 2 + 18 - 9 = 0 and 36 - 18 - 90 + 72 = 0. This is a quick check after changing a
  // coefficient.
  phis[0] = (-11 + s*(36 - 27*s))/2;
  phis[1] = (2 + s*(-18 + 27*s))/2;
  phis[2] = (18 + s*(-90 + 81*s))/2;
  phis[3] = (-9 + s*(72 - 81*s))/2;
}

template<>
void LagrangeLine::second<3>(Real s, Real* phiss)
{
  phiss[0] = (36 - 54*s)/2;
  phiss[1] = (-18 + 54*s)/2;
  phiss[2] = (-90 + 162*s)/2;
  phiss[3] = (72 - 162*s)/2;
}

// Order 4.
template<>
void LagrangeLine::values<4>(Real s, Real* phi)
{
  // Over the five functions each power of s cancels and only this leading 3 remains, so the values
  // sum to 3/3 = 1. For the first power: -25 - 3 + 48 - 36 + 16 = 0.
  phi[0] = (3 + s*(-25 + s*(70 + s*(-80 + 32*s))))/3;
  phi[1] = (s*(-3 + s*(22 + s*(-48 + 32*s))))/3;
  phi[2] = (s*(48 + s*(-208 + s*(288 - 128*s))))/3;
  phi[3] = (s*(-36 + s*(228 + s*(-384 + 192*s))))/3;
  phi[4] = (s*(16 + s*(-112 + s*(224 - 128*s))))/3;
}

template<>
void LagrangeLine::first<4>(Real s, Real* phis)
{
  phis[0] = (-25 + s*(140 + s*(-240 + 128*s)))/3;
  phis[1] = (-3 + s*(44 + s*(-144 + 128*s)))/3;
  phis[2] = (48 + s*(-416 + s*(864 - 512*s)))/3;
  phis[3] = (-36 + s*(456 + s*(-1152 + 768*s)))/3;
  phis[4] = (16 + s*(-224 + s*(672 - 512*s)))/3;
}

template<>
void LagrangeLine::second<4>(Real s, Real* phiss)
{
  phiss[0] = (140 + s*(-480 + 384*s))/3;
  phiss[1] = (44 + s*(-288 + 384*s))/3;
  phiss[2] = (-416 + s*(1728 - 1536*s))/3;
  phiss[3] = (456 + s*(-2304 + 2304*s))/3;
  phiss[4] = (-224 + s*(1344 - 1536*s))/3;
}

// Order 5.
template<>
void LagrangeLine::values<5>(Real s, Real* phi)
{
  phi[0] = (24 + s*(-274 + s*(1125 + s*(-2125 + s*(1875 - 625*s)))))/24;
  phi[1] = (s*(24 + s*(-250 + s*(875 + s*(-1250 + 625*s)))))/24;
  phi[2] = (s*(600 + s*(-3850 + s*(8875 + s*(-8750 + 3125*s)))))/24;
  phi[3] = (s*(-600 + s*(5350 + s*(-14750 + s*(16250 - 6250*s)))))/24;
  // At its own node s = 0.6 the terms are 240 - 1404 + 2646 - 1944 + 486 = 24, and the division by
  // 24 gives 1.
  phi[4] = (s*(400 + s*(-3900 + s*(12250 + s*(-15000 + 6250*s)))))/24;
  phi[5] = (s*(-150 + s*(1525 + s*(-5125 + s*(6875 - 3125*s)))))/24;
}

template<>
void LagrangeLine::first<5>(Real s, Real* phis)
{
  phis[0] = (-274 + s*(2250 + s*(-6375 + s*(7500 - 3125*s))))/24;
  phis[1] = (24 + s*(-500 + s*(2625 + s*(-5000 + 3125*s))))/24;
  phis[2] = (600 + s*(-7700 + s*(26625 + s*(-35000 + 15625*s))))/24;
  phis[3] = (-600 + s*(10700 + s*(-44250 + s*(65000 - 31250*s))))/24;
  phis[4] = (400 + s*(-7800 + s*(36750 + s*(-60000 + 31250*s))))/24;
  phis[5] = (-150 + s*(3050 + s*(-15375 + s*(27500 - 15625*s))))/24;
}

template<>
void LagrangeLine::second<5>(Real s, Real* phiss)
{
  // Each coefficient is the one in first<5> times its power: -6375*2 = -12750, 7500*3 = 22500,
  // -3125*4 = -12500.
  phiss[0] = (2250 + s*(-12750 + s*(22500 - 12500*s)))/24;
  phiss[1] = (-500 + s*(5250 + s*(-15000 + 12500*s)))/24;
  phiss[2] = (-7700 + s*(53250 + s*(-105000 + 62500*s)))/24;
  phiss[3] = (10700 + s*(-88500 + s*(195000 - 125000*s)))/24;
  phiss[4] = (-7800 + s*(73500 + s*(-180000 + 125000*s)))/24;
  phiss[5] = (3050 + s*(-30750 + s*(82500 - 62500*s)))/24;
}

template class BasisFunctionLine<Lagrange, 1>;
template class BasisFunctionLine<Lagrange, 2>;
template class BasisFunctionLine<Lagrange, 3>;
template class BasisFunctionLine<Lagrange, 4>;
template class BasisFunctionLine<Lagrange, 5>;

void getLagrangeNodes_Line(int order, std::vector<double>& s)
{
  // Must precede the table access: order 0 would index entry -1 and order 6 would run past the
  // fifth entry.
  if (order < 1 || order > 5)
    VARN_DEVELOPER_EXCEPTION("getLagrangeNodes_Line - Unsupported order.");
  // The end pointer is one past the last node: order 3 copies the four entries 0, 1, 1/3, 2/3 of
  // nodes3.
  s.assign(nodesOfOrder[order - 1], nodesOfOrder[order - 1] + order + 1);
}

void getLagrangeNodes_Line(int order, std::vector<DLA::VectorS<1, Real>>& s)
{
  // The nodes go through a local vector first, so an unsupported order raises before the caller's
  // points are resized.
  std::vector<double> nodes;
  getLagrangeNodes_Line(order, nodes);
  s.resize(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); i++)
    s[i][0] = nodes[i];
}

} // namespace VARN
