// The wake-cut integrand at points of a face of the wake sheet z = 0 (a triangle of area
// 2, its cells below and above the sheet): the jumps that give no entries, the entries
// against the closed form of their potential-weighted sum (which carries tau), the
// reversed normal, the free stream normal to the sheet (tau = 0), the Jacobian and
// sensitivity instances against differences, and the refused entry counts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Discretization/Potential_Pelk/IntegrandBoundaryTrace_WakeCut_CG_LIP_Pelk.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "src/Discretization/WakeTestGrid.h"
#include "src/pde/PDETestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef SurrealS<6> S6;
typedef NDVectorCategory<boost::mpl::vector1<BC_WakeCut_Potential_Pelk>, BCCategory::WakeCut_Potential_Pelk>
  WakeCutCategory;
typedef IntegrandBoundaryTrace<PDEND, WakeCutCategory, Galerkin> WakeCut;
typedef IntegrandBoundaryTrace<PDEND6, WakeCutCategory, Galerkin> WakeCut6;
typedef ElementXField<PhysD3, TopoD2, Triangle> TraceElement;
typedef ElementXField<PhysD3, TopoD3, Tet> CellElement;

const V3 zero = {0, 0, 0};

} // namespace

// The quadrilateral faces between hexahedra, for all three instances, compiled whole.
template class VARN::IntegrandBoundaryTrace<PDEND, WakeCutCategory, Galerkin>::Functor<double, TopoD2, Quad, TopoD3,
                                                                                      Hex, Hex>;
template class VARN::IntegrandBoundaryTrace<PDEND, WakeCutCategory, Galerkin>::Functor<SurrealS<1>, TopoD2, Quad,
                                                                                      TopoD3, Hex, Hex>;
template class VARN::IntegrandBoundaryTrace<PDEND6, WakeCutCategory, Galerkin>::Functor<double, TopoD2, Quad, TopoD3,
                                                                                       Hex, Hex>;

namespace
{

// Sheet face 0 of the wake grid with its two cells, the potential a . X + c on either
// side, and the evaluators of the three instances.
struct WakeFace : ::testing::Test
{
  WakeFace()
    : qfld(grid), sheet(grid.getBoundaryTraceGroup<Triangle>(WakeTestGrid::sheetGroup)), xT(sheet.basis()),
      xL(grid.getCellGroup<Tet>(0).basis()), xR(grid.getCellGroup<Tet>(1).basis()),
      qL(qfld.getCellGroupGlobal<Tet>(0).basis()), qR(qfld.getCellGroupGlobal<Tet>(1).basis())
  {
    sheet.getElement(xT, 0);
    grid.getCellGroup<Tet>(0).getElement(xL, sheet.getElementLeft(0));
    grid.getCellGroup<Tet>(1).getElement(xR, sheet.getElementRight(0));
  }

  void set(const V3& aL, double cL, const V3& aR, double cR)
  {
    setLinearOn<Tet>(qfld, grid, 0, aL, cL);
    setLinearOn<Tet>(qfld, grid, 1, aR, cR);
    qfld.getCellGroupGlobal<Tet>(0).getElement(qL, sheet.getElementLeft(0));
    qfld.getCellGroupGlobal<Tet>(1).getElement(qR, sheet.getElementRight(0));
  }

  // The entries of the double instance at P, left then right.
  std::vector<double> entries(const PDEND& pde, const QuadraturePoint<TopoD2>& P, const TraceElement& trace) const
  {
    const WakeCut::Functor<double, TopoD2, Triangle, TopoD3, Tet, Tet> f(
      pde, trace, sheet.getCanonicalTraceLeft(0), sheet.getCanonicalTraceRight(0), xL, qL, xR, qR);
    std::vector<double> L(4, 99.0), R(4, 99.0);
    f(P, L.data(), 4, R.data(), 4);
    L.insert(L.end(), R.begin(), R.end());
    return L;
  }
  std::vector<double> entries(const PDEND& pde, const QuadraturePoint<TopoD2>& P) const { return entries(pde, P, xT); }

  // sum_i R_i qR_i and sum_i R_i over the right entries of e.
  double weighted(const std::vector<double>& e) const
  {
    double sum = 0;
    for (int i = 0; i < 4; i++)
      sum += e[4 + i]*qR.DOF(i);
    return sum;
  }

  V3 point(const QuadraturePoint<TopoD2>& P) const
  {
    V3 X;
    xT.coordinates(P, X);
    return X;
  }

  WakeTestGrid grid;
  HandField qfld;
  const XField<PhysD3, TopoD3>::FieldTraceGroupType<Triangle>& sheet;
  TraceElement xT;
  CellElement xL, xR;
  Element<double, TopoD3, Tet> qL, qR;
  const QuadratureArea<Triangle> rule{2};
};

TEST_F(WakeFace, JumpsWithoutAStreamwiseTangentialGradientGiveNoEntries)
{
  ASSERT_NEAR(xT.jacobianDeterminant(), 2.0, 1e-14);
  const V3 a = {0.1, 0.2, 0.3};
  struct Case { const char* what; V3 jump; double c; V3 U; };
  const std::vector<Case> cases = {
    {"equal gradients, equal values", zero, 0.0, {1, 0.3, 0.2}},
    {"equal gradients, constant jump", zero, 2.0, {1, 0.3, 0.2}},
    {"jump gradient along the normal", {0, 0, 0.8}, 1.0, {1, 0.3, 0.2}},
    {"jump gradient normal to Vt", {0, 0.7, 0.4}, 1.0, {1, 0, 0.5}},
  };
  for (const Case& c : cases)
  {
    V3 aR = a;
    for (int d = 0; d < 3; d++)
      aR[d] += c.jump[d];
    set(a, 0.5, aR, 0.5 + c.c);
    const PDEND pde(c.U, zero, zero);
    for (int n = 0; n < rule.nQuadrature(); n++)
    {
      const std::vector<double> e = entries(pde, rule.quadraturePoint(n));
      for (int i = 0; i < 4; i++)
      {
        EXPECT_EQ(e[i], 0.0) << c.what << ", left " << i;
        EXPECT_NEAR(e[4 + i], 0.0, 1e-14) << c.what << ", right " << i;
      }
    }
  }
}

// With Vt of length 1 and a face of area 2, tau = 0.5 2^0.5; since the right basis sums
// to one and reproduces the linear potential, sum_i R_i = D and
// sum_i R_i qR_i = D (qR(X) + tau Vt . aR).
TEST_F(WakeFace, TheEntriesCarryTheStreamlineWeightOfTheFace)
{
  const V3 aL = {0.1, 0.2, 0.3}, aR = {0.6, 0.2, 0.7};
  set(aL, 0.5, aR, 1.5);
  const double tau = 0.5*std::sqrt(2.0);
  struct Case { V3 U; V3 Vt; };
  const std::vector<Case> cases = {{{1, 0, 0}, {1, 0, 0}}, {{1, 0, 0.5}, {1, 0, 0}}, {{0.6, 0.8, -2}, {0.6, 0.8, 0}}};
  for (const Case& c : cases)
  {
    const PDEND pde(c.U, zero, zero);
    const double D = 0.5*c.Vt[0];
    const double VtaR = c.Vt[0]*aR[0] + c.Vt[1]*aR[1];
    for (int n = 0; n < rule.nQuadrature(); n++)
    {
      const QuadraturePoint<TopoD2> P = rule.quadraturePoint(n);
      const std::vector<double> e = entries(pde, P);
      const V3 X = point(P);
      const double qRX = aR[0]*X[0] + aR[1]*X[1] + aR[2]*X[2] + 1.5;
      EXPECT_NEAR(e[4] + e[5] + e[6] + e[7], D, 1e-14) << c.U << ", point " << n;
      EXPECT_NEAR(weighted(e), D*(qRX + tau*VtaR), 1e-13) << c.U << ", point " << n;
      for (int i = 0; i < 4; i++)
        EXPECT_EQ(e[i], 0.0);
    }
  }
}

TEST_F(WakeFace, ReversingTheNormalChangesNoEntry)
{
  set({0.1, 0.2, 0.3}, 0.5, {0.6, -0.1, 0.9}, 1.5);
  TraceElement reversed(xT);
  reversed.DOF(1) = xT.DOF(2);
  reversed.DOF(2) = xT.DOF(1);
  QuadraturePoint<TopoD2> centroid; // a free point that both orientations map alike
  centroid.ref = {1.0/3.0, 1.0/3.0};
  V3 N, Nrev;
  xT.unitNormal(centroid, N);
  reversed.unitNormal(centroid, Nrev);
  ASSERT_NEAR(N[2], 1.0, 1e-14);
  ASSERT_NEAR(Nrev[2], -1.0, 1e-14);

  const PDEND pde(V3{0.6, 0.8, -2}, V3{0.1, -0.2, 0.05}, zero);
  const std::vector<double> e = entries(pde, centroid), erev = entries(pde, centroid, reversed);
  EXPECT_GT(std::fabs(weighted(e)), 0.01);
  for (int i = 0; i < 8; i++)
    EXPECT_NEAR(erev[i], e[i], 1e-14) << i;
}

// The free stream normal to the sheet: Vt = 0 and tau = 0. The entries are zero; in the
// sensitivity instance their derivatives are those of plain Galerkin weights,
// phiR_i D', with D' = (aR - aL) . Vt' and Vt' = (1, 0, 0) for U_x.
TEST_F(WakeFace, AFreeStreamNormalToTheSheetTakesNoStreamlineWeight)
{
  const V3 aL = {0.1, 0.2, 0.3}, aR = {0.6, 0.2, 0.7};
  set(aL, 0.5, aR, 1.5);
  const PDEND pde(V3{0, 0, 2}, zero, zero);
  const PDEND6 pde6 = [] {
    DLA::VectorS<3, S6> U, Omega, X0;
    for (int i = 0; i < 3; i++)
      U[i] = Omega[i] = X0[i] = 0.0;
    U[2] = 2.0;
    U[0].deriv(0) = 1;
    return PDEND6(U, Omega, X0);
  }();
  const WakeCut6::Functor<double, TopoD2, Triangle, TopoD3, Tet, Tet> f6(
    pde6, xT, sheet.getCanonicalTraceLeft(0), sheet.getCanonicalTraceRight(0), xL, qL, xR, qR);
  for (int n = 0; n < rule.nQuadrature(); n++)
  {
    const QuadraturePoint<TopoD2> P = rule.quadraturePoint(n);
    const std::vector<double> e = entries(pde, P);
    for (int i = 0; i < 8; i++)
      EXPECT_EQ(e[i], 0.0) << i;

    S6 L[4], R[4];
    f6(P, L, 4, R, 4);
    const V3 X = point(P);
    double sumR = 0, weightedR = 0;
    for (int i = 0; i < 4; i++)
    {
      EXPECT_EQ(R[i].value(), 0.0);
      for (int k = 1; k < 6; k++)
        EXPECT_EQ(R[i].deriv(k), 0.0) << i << ", " << k;
      sumR += R[i].deriv(0);
      weightedR += R[i].deriv(0)*qR.DOF(i);
    }
    EXPECT_NEAR(sumR, 0.5, 1e-14);
    EXPECT_NEAR(weightedR, 0.5*(aR[0]*X[0] + aR[1]*X[1] + aR[2]*X[2] + 1.5), 1e-13);
  }
}

// The Jacobian instance's derivative is the difference of the linear entries; the
// sensitivity instance's value is the double entries and its derivatives the central
// differences in U and Omega.
TEST_F(WakeFace, DerivativeInstancesAgreeWithDifferences)
{
  const V3 aL = {0.1, 0.2, 0.3}, aR = {0.6, -0.1, 0.9};
  set(aL, 0.5, aR, 1.5);
  const V3 U = {0.6, 0.8, -0.4}, Omega = {0.1, -0.2, 0.05};
  const PDEND pde(U, Omega, zero);
  const QuadraturePoint<TopoD2> P = rule.quadraturePoint(1);
  const std::vector<double> base = entries(pde, P);

  Element<SurrealS<1>, TopoD3, Tet> sL(qL.basis()), sR(qR.basis());
  qfld.getCellGroupGlobal<Tet>(0).getElement(sL, sheet.getElementLeft(0));
  qfld.getCellGroupGlobal<Tet>(1).getElement(sR, sheet.getElementRight(0));
  const WakeCut::Functor<SurrealS<1>, TopoD2, Triangle, TopoD3, Tet, Tet> fq(
    pde, xT, sheet.getCanonicalTraceLeft(0), sheet.getCanonicalTraceRight(0), xL, sL, xR, sR);
  for (int j = 0; j < 8; j++)
  {
    Element<double, TopoD3, Tet>& side = j < 4 ? qL : qR;
    Element<SurrealS<1>, TopoD3, Tet>& seeded = j < 4 ? sL : sR;
    seeded.DOF(j % 4).deriv(0) = 1;
    SurrealS<1> L[4], R[4];
    fq(P, L, 4, R, 4);
    seeded.DOF(j % 4).deriv(0) = 0;
    side.DOF(j % 4) += 1.0;
    const std::vector<double> moved = entries(pde, P);
    side.DOF(j % 4) -= 1.0;
    for (int i = 0; i < 4; i++)
    {
      EXPECT_EQ(L[i].value(), 0.0);
      EXPECT_EQ(L[i].deriv(0), 0.0);
      EXPECT_NEAR(R[i].value(), base[4 + i], 1e-15);
      EXPECT_NEAR(R[i].deriv(0), moved[4 + i] - base[4 + i], 1e-13) << j << ", " << i;
    }
  }

  DLA::VectorS<3, S6> U6, Omega6, X0;
  for (int i = 0; i < 3; i++)
  {
    U6[i] = U[i];
    U6[i].deriv(i) = 1;
    Omega6[i] = Omega[i];
    Omega6[i].deriv(3 + i) = 1;
    X0[i] = 0.0;
  }
  const PDEND6 pde6(U6, Omega6, X0);
  const WakeCut6::Functor<double, TopoD2, Triangle, TopoD3, Tet, Tet> f6(
    pde6, xT, sheet.getCanonicalTraceLeft(0), sheet.getCanonicalTraceRight(0), xL, qL, xR, qR);
  S6 L[4], R[4];
  f6(P, L, 4, R, 4);
  const double h = 1e-6;
  for (int k = 0; k < 6; k++)
  {
    V3 Up = U, Um = U, Op = Omega, Om = Omega;
    (k < 3 ? Up[k] : Op[k - 3]) += h;
    (k < 3 ? Um[k] : Om[k - 3]) -= h;
    const std::vector<double> plus = entries(PDEND(Up, Op, zero), P), minus = entries(PDEND(Um, Om, zero), P);
    for (int i = 0; i < 4; i++)
    {
      EXPECT_NEAR(R[i].value(), base[4 + i], 1e-15);
      EXPECT_NEAR(R[i].deriv(k), (plus[4 + i] - minus[4 + i])/(2*h), 1e-8) << k << ", " << i;
      EXPECT_EQ(L[i].deriv(k), 0.0);
    }
  }
}

TEST_F(WakeFace, WrongEntryCountsAreRefusedBeforeAnyEntryIsWritten)
{
  set({0.1, 0.2, 0.3}, 0.5, {0.6, -0.1, 0.9}, 1.5);
  const PDEND pde(V3{1, 0, 0}, zero, zero);
  const WakeCut::Functor<double, TopoD2, Triangle, TopoD3, Tet, Tet> f(
    pde, xT, sheet.getCanonicalTraceLeft(0), sheet.getCanonicalTraceRight(0), xL, qL, xR, qR);
  std::vector<double> L(4, 99.0), R(4, 99.0);
  const QuadraturePoint<TopoD2> P = rule.quadraturePoint(0);
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { f(P, L.data(), 3, R.data(), 4); })),
            assertionText("nrsdL == nDOFL"));
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { f(P, L.data(), 4, R.data(), 5); })),
            assertionText("nrsdR == nDOFR"));
  EXPECT_TRUE(L == std::vector<double>(4, 99.0) && R == std::vector<double>(4, 99.0));
}

} // namespace

namespace
{

// tau = 0.5 h / |Vt| down to |Vt| = 1e-10 |V|, 0 from there on (V = 0 included).
TEST(WakeStreamlineWeight, ZeroAtAndBelowTheRelativeTangentialSpeedTolerance)
{
  struct Case { V3 V; V3 Vt; double tau; };
  const std::vector<Case> cases = {
    {{3, 0, 4}, {3, 0, 0}, 2.0/3.0},
    {{0.6, 0.8, 1e9}, {0.6, 0.8, 0}, 2.0},
    {{2e-9, 0, 1}, {2e-9, 0, 0}, 1e9},
    {{1e-10, 0, 1}, {1e-10, 0, 0}, 0.0},
    {{1e-11, 0, 1}, {1e-11, 0, 0}, 0.0},
    {{0, 0, 1}, {0, 0, 0}, 0.0},
    {{0, 0, 0}, {0, 0, 0}, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(wakeStreamlineWeight(4.0, c.V, c.Vt), c.tau) << c.V;
}

} // namespace
