// The trailing-edge (Kutta) term on the wake grid, with the edge x = 0 of the sheet
// z = 0 taken as a trailing edge: node n = (0, b/2, 0) below the sheet and its duplicate d
// above, the solid faces being the outer faces x = 0 that touch them. The integrand's
// potential-weighted sum at a face point against its closed form; the Kutta row against
// hand values for a free stream normal to the faces (tau = 0, each face adds -s/3); equal
// sides give zero; the flight derivatives; the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Discretization/Potential_Pelk/ResidualBoundaryFrame_CG_Potential_Pelk.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "Quadrature/QuadratureArea_Triangle.h"
#include "src/Discretization/WakeTestGrid.h"
#include "src/pde/PDETestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef SurrealS<6> S6;
typedef IntegrandBoundaryFrame_CG_Potential_Pelk<PDEND> Frame;
typedef IntegrandBoundaryFrame_CG_Potential_Pelk<PDEND6> Frame6;

const V3 zero = {0, 0, 0};

// The grid with its trailing-edge maps filled: frameBCNodesPlus_[2][n] lists the faces
// x = 0 of the lower cells at n, frameBCNodesMinus_[3][d] those of the upper cells at d.
struct TrailingEdgeGrid : WakeTestGrid
{
  explicit TrailingEdgeGrid(const WakeGridShape& shape = WakeGridShape()) : WakeTestGrid(shape)
  {
    n = local(lattice(0, 1, 1));
    d = local(nLattice() + 2);
    frameBCNodesPlus_[2][n] = {d, facesAt(2, n)};
    frameBCNodesMinus_[3][d] = {d, facesAt(3, d)};
  }

  // The faces of group g on x = 0 that have node as a vertex.
  std::vector<int> facesAt(int g, int node) const
  {
    std::vector<int> faces;
    const auto& group = getBoundaryTraceGroup<Triangle>(g);
    for (int f = 0; f < group.nElem(); f++)
    {
      std::vector<int> nodes(3);
      group.associativity(f).getNodeGlobalMapping(nodes);
      bool onX0 = true, hasNode = false;
      for (const int k : nodes)
      {
        onX0 = onX0 && DOF(k)[0] == 0.0;
        hasNode = hasNode || k == node;
      }
      if (onX0 && hasNode)
        faces.push_back(f);
    }
    return faces;
  }

  int n, d;
};

struct KuttaResidual : ::testing::Test
{
  KuttaResidual() : qfld(grid), orders(grid.nBoundaryTraceGroups(), 2) {}

  void set(const V3& aL, double cL, const V3& aR, double cR)
  {
    setLinearOn<Tet>(qfld, grid, 0, aL, cL);
    setLinearOn<Tet>(qfld, grid, 1, aR, cR);
  }

  template <class Integrand, class T>
  std::vector<T> residual(const Integrand& fcn, const T& start) const
  {
    SLA::SparseVector<T> rsd(qfld.nDOF());
    for (int k = 0; k < rsd.m(); k++)
      rsd[k] = start;
    ResidualBoundaryFrame_CG_Potential_Pelk<TopoD3>::integrate(fcn, grid, qfld, orders.data(),
                                                              grid.nBoundaryFrameGroups(), rsd);
    return std::vector<T>(rsd.data(), rsd.data() + rsd.m());
  }

  TrailingEdgeGrid grid;
  HandField qfld;
  std::vector<int> orders;
};

// sum_i R_i q_i = -(q(X) + tau Vt . grad q)(grad q . V)/J with tau = 0.5 J^0.5/|Vt|.
TEST_F(KuttaResidual, TheIntegrandWeighsTheStreamwiseVelocityWithTheStreamlineTestFunction)
{
  const V3 a = {0.4, -0.3, 0.7};
  set(a, 1.5, a, 1.5);
  const auto& faces = grid.getBoundaryTraceGroup<Triangle>(2);
  const int f = grid.frameBCNodesPlus_[2][grid.n].elems.at(0);
  ElementXField<PhysD3, TopoD2, Triangle> xT(faces.basis());
  ElementXField<PhysD3, TopoD3, Tet> xC(grid.getCellGroup<Tet>(0).basis());
  Element<double, TopoD3, Tet> qC(qfld.getCellGroupGlobal<Tet>(0).basis());
  faces.getElement(xT, f);
  grid.getCellGroup<Tet>(0).getElement(xC, faces.getElementLeft(f));
  qfld.getCellGroupGlobal<Tet>(0).getElement(qC, faces.getElementLeft(f));

  const V3 V = {0.6, 0.8, 0.3};
  const PDEND pde(V, zero, zero);
  const Frame fcn(grid.dupPointOffset_, {}, pde);
  const Frame::Functor<double, TopoD2, Triangle, TopoD3, Tet> functor(pde, xT, faces.getCanonicalTraceLeft(f), xC, qC);
  const QuadratureArea<Triangle> rule(2);
  for (int k = 0; k < rule.nQuadrature(); k++)
  {
    const QuadraturePoint<TopoD2> P = rule.quadraturePoint(k);
    double R[4];
    functor(P, R, 4);
    V3 X, N;
    xT.coordinates(P, X);
    xT.unitNormal(P, N);
    ASSERT_NEAR(N[0], -1.0, 1e-14);
    const double J = xT.jacobianDeterminant(P);
    ASSERT_NEAR(J, 1.0, 1e-14); // a right triangle of legs 2 and 1
    const double tau = 0.5*std::sqrt(J)/std::sqrt(0.8*0.8 + 0.3*0.3);
    const double s = a[0]*V[0] + a[1]*V[1] + a[2]*V[2];
    const double q = a[0]*X[0] + a[1]*X[1] + a[2]*X[2] + 1.5;
    double sum = 0;
    for (int i = 0; i < 4; i++)
      sum += R[i]*qC.DOF(i);
    EXPECT_NEAR(sum, -(q + tau*(0.8*a[1] + 0.3*a[2]))*s/J, 1e-13) << k;
  }
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] {
              double R[5];
              functor(rule.quadraturePoint(0), R, 5);
            })),
            assertionText("nrsdKutta == nDOF"));
}

// V = (1, 0, 0) is normal to the faces x = 0: tau = 0 and every face adds -s/3 of its side
// to the Kutta row, s = grad q . V.
TEST_F(KuttaResidual, TheKuttaRowHoldsTheDifferenceOfTheTwoSides)
{
  const std::size_t nL = grid.frameBCNodesPlus_[2][grid.n].elems.size();
  const std::size_t nU = grid.frameBCNodesMinus_[3][grid.d].elems.size();
  ASSERT_EQ(nL, 3u);
  ASSERT_EQ(nU, 3u);
  const PDEND pde(V3{1, 0, 0}, zero, zero);
  const Frame fcn(grid.dupPointOffset_, {}, pde);

  set({0.4, -0.3, 0.7}, 1.5, {-0.2, 0.5, 0.1}, 0.5);
  const std::vector<double> rsd = residual(fcn, 7.0);
  for (int k = 0; k < (int)rsd.size(); k++)
  {
    if (k != grid.d)
    {
      EXPECT_EQ(rsd[k], 7.0) << k;
    }
  }
  EXPECT_NEAR(rsd[grid.d] - 7.0, (nU*(-0.2) - nL*0.4)/3.0, 1e-13);

  // Equal sides cancel; no streamwise velocity adds nothing.
  set({0.4, -0.3, 0.7}, 1.5, {0.4, -0.3, 0.7}, 1.5);
  EXPECT_NEAR(residual(fcn, 0.0)[grid.d], 0.0, 1e-14);
  set({0, -0.3, 0.7}, 1.5, {0, 0.5, 0.1}, 0.5);
  EXPECT_TRUE(residual(fcn, 0.0) == std::vector<double>(rsd.size(), 0.0));
}

TEST_F(KuttaResidual, TheSensitivityInstanceGivesTheFlightDerivativesOfTheKuttaRow)
{
  set({0.4, -0.3, 0.7}, 1.5, {-0.2, 0.5, 0.1}, 0.5);
  const V3 U = {1.0, 0.3, 0.2}, Omega = {0.1, -0.2, 0.05};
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
  const std::vector<S6> rsd6 = residual(Frame6(grid.dupPointOffset_, {}, pde6), S6(0));
  const PDEND pde(U, Omega, zero);
  EXPECT_NEAR(rsd6[grid.d].value(), residual(Frame(grid.dupPointOffset_, {}, pde), 0.0)[grid.d], 1e-15);
  const double h = 1e-6;
  for (int k = 0; k < 6; k++)
  {
    V3 Up = U, Um = U, Op = Omega, Om = Omega;
    (k < 3 ? Up[k] : Op[k - 3]) += h;
    (k < 3 ? Um[k] : Om[k - 3]) -= h;
    const PDEND plus(Up, Op, zero), minus(Um, Om, zero);
    const double fd = (residual(Frame(grid.dupPointOffset_, {}, plus), 0.0)[grid.d] -
                       residual(Frame(grid.dupPointOffset_, {}, minus), 0.0)[grid.d])/(2*h);
    EXPECT_NEAR(rsd6[grid.d].deriv(k), fd, 1e-8) << k;
  }
}

TEST_F(KuttaResidual, KuttaPointsOutsideTheDoubledRowsAndForeignFieldsAreRefused)
{
  set({0.4, -0.3, 0.7}, 1.5, {-0.2, 0.5, 0.1}, 0.5);
  const PDEND pde(V3{1, 0, 0}, zero, zero);
  const Frame fcn(grid.dupPointOffset_, {}, pde);
  const TrailingEdgeGrid otherGrid;
  const HandField otherField(otherGrid);
  SLA::SparseVector<double> rsd(qfld.nDOF());
  rsd = 0.0;
  struct Case { const char* what; int kuttaPoint; std::string text; };
  const std::vector<Case> cases = {
    {"an original node", grid.n, assertionText("map->second.KuttaPoint >= fcn.dupPointOffset")},
    {"beyond the residual", qfld.nDOF(), assertionText("map->second.KuttaPoint < rsdPDEGlobal.m()")},
  };
  for (const Case& c : cases)
  {
    TrailingEdgeGrid bad;
    bad.frameBCNodesMinus_.clear();
    bad.frameBCNodesPlus_[2][bad.n].KuttaPoint = c.kuttaPoint;
    const HandField badField(bad);
    SLA::SparseVector<double> badRsd(badField.nDOF());
    badRsd = 0.0;
    EXPECT_EQ(developerText(messageOf<AssertionException>([&] {
                ResidualBoundaryFrame_CG_Potential_Pelk<TopoD3>::integrate(fcn, bad, badField, orders.data(), 1,
                                                                          badRsd);
              })),
              c.text)
      << c.what;
    for (int k = 0; k < badRsd.m(); k++)
      EXPECT_EQ(badRsd[k], 0.0) << c.what;
  }
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] {
              ResidualBoundaryFrame_CG_Potential_Pelk<TopoD3>::integrate(fcn, grid, otherField, orders.data(), 1, rsd);
            })),
            assertionText("&qfld.getXField() == &xfld"));

  // Solid faces of quadrilaterals on tetrahedra.
  WakeGridShape shape;
  shape.quadGroup = true;
  TrailingEdgeGrid quadGrid(shape);
  quadGrid.frameBCNodesPlus_[4][0] = {quadGrid.d, {0}};
  const HandField quadField(quadGrid);
  SLA::SparseVector<double> quadRsd(quadField.nDOF());
  quadRsd = 0.0;
  const std::vector<int> quadOrders(quadGrid.nBoundaryTraceGroups(), 2);
  EXPECT_EQ(developerText(messageOf<DeveloperException>([&] {
              ResidualBoundaryFrame_CG_Potential_Pelk<TopoD3>::integrate(fcn, quadGrid, quadField, quadOrders.data(),
                                                                        2, quadRsd);
            })),
            "Developer Error!!!\nunkown topology");
}

} // namespace
