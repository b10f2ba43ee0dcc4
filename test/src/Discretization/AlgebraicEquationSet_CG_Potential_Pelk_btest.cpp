// The potential equation set on the two-tetrahedron wake grid (PotentialEquationSetTestGrid.h)
// with linear potentials on each side: the residual against hand values of its four terms
// (cells with doubled rows redirected, the wake cut in the doubled rows, the Kutta row,
// a Neumann condition on the upper cell's faces), equal sides giving a zero Kutta row,
// the empty condition dictionary, the condition-key error, the block layout, the
// solution transfer and the state test.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Discretization/Potential_Pelk/AlgebraicEquationSet_CG_Potential_Pelk.h"
#include "Field/FieldVolume_CG_BoundaryTrace.h"
#include "src/Discretization/PotentialEquationSetTestFixture.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// The residual's hand values. Each cell adds vol grad(phi_n) . a into the row of node n
// (doubled nodes into their originals); the Neumann faces of the upper cell add
// -g area/3 per vertex; the doubled nodes 6, 7 receive area (1/3 + tau Vt . grad phi_n) O
// of the wake triangle (normal +z, Vt = (Vx, Vy, 0), O = Vt . (aR - aL), tau =
// 0.5 area^0.5/|Vt|); the Kutta row 5 receives -(1/3 + tau_f Vt_f . grad phi) (a . V) of
// each face around node 0 below and the opposite of the faces around node 5 above.
std::vector<double> handResidual(const TwoTetWakeGrid& grid, const V3& V, const Side& lower, const Side& upper,
                                 double g)
{
  std::vector<double> R(8, 0.0);
  const auto row = [&](int n) { return n < 5 ? n : grid.dupPointOrigins_[n - 5]; };
  const std::map<int, V3> gradL = tetGradients(grid, {0, 1, 2, 3}), gradR = tetGradients(grid, {5, 6, 7, 4});
  for (const auto& e : gradL)
    R[row(e.first)] += dot(e.second, lower.a)/6;
  for (const auto& e : gradR)
    R[row(e.first)] += dot(e.second, upper.a)/6;

  const std::vector<std::vector<int>> neumannFaces = {{5, 6, 4}, {5, 4, 7}, {6, 7, 4}};
  for (const auto& f : neumannFaces)
    for (const int n : f)
      R[row(n)] += -g*triangleArea(grid, f)/3;

  const V3 Vt = {V[0], V[1], 0};
  const double tau = 0.5*std::sqrt(0.5)/std::sqrt(dot(Vt, Vt));
  const double O = Vt[0]*(upper.a[0] - lower.a[0]) + Vt[1]*(upper.a[1] - lower.a[1]);
  for (const int n : {6, 7})
    R[n] += 0.5*(1.0/3 + tau*dot(Vt, gradR.at(n)))*O;

  const std::vector<V3> normals = {{0, -1, 0}, {-1, 0, 0}};
  for (const V3& N : normals)
  {
    const double Vn = dot(V, N);
    const V3 Vtf = {V[0] - Vn*N[0], V[1] - Vn*N[1], V[2] - Vn*N[2]};
    const double tauf = 0.5*std::sqrt(0.5)/std::sqrt(dot(Vtf, Vtf));
    R[5] += -(1.0/3 + tauf*dot(gradL.at(0), Vtf))*dot(lower.a, V);
    R[5] -= -(1.0/3 + tauf*dot(gradR.at(5), Vtf))*dot(upper.a, V);
  }
  return R;
}

const Side lower = {{0.4, -0.3, 0.7}, 1.5}, upper = {{-0.2, 0.5, 0.1}, 0.5};

TEST_F(PotentialEquationSet, TheResidualHoldsTheFourTermsInTheirRows)
{
  ASSERT_TRUE(grid.nativeNumbering());
  ASSERT_EQ(grid.frameBCNodesPlus_[2][0].elems.size(), 2u);
  ASSERT_EQ(grid.frameBCNodesMinus_[3][5].elems.size(), 2u);
  const V3 V = {0.8, 0.3, 0.4};
  PyDict d = neumann(0.25);
  EqSet eqset = make(V, d, {{"Top", {3}}});
  set(lower, upper);
  const std::vector<double> R = residual(eqset), hand = handResidual(grid, V, lower, upper, 0.25);
  for (int k = 0; k < 8; k++)
  {
    EXPECT_NEAR(R[k], hand[k], 1e-13) << k;
    EXPECT_GT(std::fabs(hand[k]), 1e-3) << k; // every row carries a term here
  }

  // Without conditions the rows lose exactly the Neumann entries; the doubled and Kutta
  // rows do not change.
  PyDict empty;
  EqSet bare = make(V, empty, {});
  const std::vector<double> R0 = residual(bare), hand0 = handResidual(grid, V, lower, upper, 0.0);
  for (int k = 0; k < 8; k++)
    EXPECT_NEAR(R0[k], hand0[k], 1e-13) << k;
  for (const int k : {5, 6, 7})
    EXPECT_EQ(R0[k], R[k]) << k;
}

TEST_F(PotentialEquationSet, EqualSidesGiveAZeroKuttaRow)
{
  PyDict empty;
  EqSet eqset = make({0.8, 0.3, 0.0}, empty, {});
  set(lower, lower);
  const std::vector<double> R = residual(eqset);
  EXPECT_NEAR(R[5], 0.0, 1e-14);
  EXPECT_NEAR(R[6], 0.0, 1e-14);
  EXPECT_NEAR(R[7], 0.0, 1e-14);
  // Without streamwise velocity there is no Kutta term at all.
  set({{0, 0, 0.7}, 1.5}, {{0, 0, 0.1}, 0.5});
  EXPECT_EQ(residual(eqset)[5], 0.0);
}

TEST_F(PotentialEquationSet, AConditionKeyWithoutGroupsIsRefused)
{
  PyDict d = neumann(0.25);
  EXPECT_EQ(developerText(messageOf<DeveloperException>([&] { make({1, 0, 0}, d, {{"Wing", {2}}, {"Far", {3}}}); })),
            "Developer Error!!!\nCould not find: 'Top' in BoundaryGroups:\n Far\n Wing\n");
}

TEST_F(PotentialEquationSet, LayoutSizesAndSolutionTransfer)
{
  PyDict d = neumann(0.25);
  EqSet eqset = make({1, 0, 0}, d, {{"Top", {3}}});
  const DLA::VectorD<SLA::SparseVectorSize> state = eqset.stateVectorSize(), equation = eqset.equationVectorSize();
  ASSERT_EQ(state.m(), 2);
  ASSERT_EQ(equation.m(), 2);
  EXPECT_EQ(state[0].m(), 8);
  EXPECT_EQ(state[1].m(), 0);
  EXPECT_EQ(equation[0].m(), 8);
  EXPECT_EQ(equation[1].m(), 0);
  const DLA::MatrixD<SLA::SparseMatrixSize> sizes = eqset.systemMatrixSize();
  const int expected[2][2][2] = {{{8, 8}, {8, 0}}, {{0, 8}, {0, 0}}};
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++)
    {
      EXPECT_EQ(sizes(i, j).m(), expected[i][j][0]) << i << j;
      EXPECT_EQ(sizes(i, j).n(), expected[i][j][1]) << i << j;
    }
  EXPECT_EQ(eqset.residualBlockPDE(), 0);
  EXPECT_EQ(eqset.stateBlock(), 0);
  EXPECT_EQ(eqset.residualBlockBC(), -1);
  EXPECT_EQ(eqset.nResidualNorms(), 2);
  EXPECT_EQ(eqset.comm(), grid.comm());
  EXPECT_EQ(eqset.quadOrder(), std::vector<int>(4, 2));
  EXPECT_EQ(eqset.quadOrderPattern(), std::vector<int>(4, 0));

  std::vector<std::string> titles = {"x", "y", "z"};
  std::vector<int> idx = {7};
  eqset.residualTitles(titles, idx);
  EXPECT_EQ(titles, (std::vector<std::string>{"PDE : ", "BC  : "}));
  EXPECT_EQ(idx, (std::vector<int>{0, 1}));

  SystemVector q(eqset.stateVectorSize()), back(eqset.stateVectorSize());
  for (int k = 0; k < 8; k++)
    q[0][k] = 0.5*k - 1;
  EXPECT_TRUE(eqset.isValidState(q));
  for (int k = 0; k < 8; k++)
    EXPECT_EQ(qfld.DOF(k), 0.5*k - 1) << k;
  eqset.fillSystemVector(back);
  for (int k = 0; k < 8; k++)
    EXPECT_EQ(back[0][k], q[0][k]) << k;
  const std::vector<std::vector<double>> norms = eqset.residualNorms(q);
  double sum = 0;
  for (int k = 0; k < 8; k++)
    sum += q[0][k]*q[0][k];
  EXPECT_EQ(norms, (std::vector<std::vector<double>>{{std::sqrt(sum)}, {0.0}}));

  DLA::VectorD<SLA::SparseVectorSize> shortSizes(2);
  shortSizes[0] = 7;
  shortSizes[1] = 0;
  SystemVector shortQ(shortSizes);
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { eqset.setSolutionField(shortQ); })),
            assertionText("nDOFPDE == q[iq].m()"));
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { eqset.fillSystemVector(shortQ); })),
            assertionText("nDOFPDE == q[iq].m()"));
  EXPECT_EQ(developerText(messageOf<DeveloperException>([&] { eqset.updateFraction(q, q, 0.1); })),
            "Developer Error!!!\nNot implemented...");
}

} // namespace
