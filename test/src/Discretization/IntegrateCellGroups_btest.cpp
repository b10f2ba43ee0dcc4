// Cell-group integration of the potential equation on a box of six tetrahedra in two
// cell groups: the assembled stiffness (symmetric, zero row sums, the residual's
// derivative), the transposed matrix and pattern, the order-0 pattern against the
// order-2 matrix, the rows of doubled DOFs, the sensitivity residual, the state test and
// the driver's and functors' refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Discretization/Galerkin/IntegrandCell_Galerkin.h"
#include "Field/Element/GalerkinWeightedIntegral.h"
#include "Discretization/IntegrateCellGroups.h"
#include "Discretization/Potential_Pelk/JacobianCell_CG_Potential_Pelk.h"
#include "Discretization/Potential_Pelk/ResidualCell_CG_Potential_Pelk.h"
#include "Discretization/isValidState/isValidStateCell.h"
#include "Field/FieldVolume_CG_Cell_impl.h"
#include "LinearAlgebra/SparseLinAlg/SparseMatrix_CRS.h"
#include "LinearAlgebra/SparseLinAlg/SparseNonZeroPattern.h"
#include "LinearAlgebra/SparseLinAlg/SparseVector.h"
#include "src/Discretization/DiscretizationCellTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

// The solutions of the tests: a state without structure, its DOFs all different.
template <class QField>
void setRough(QField& qfld)
{
  for (int n = 0; n < qfld.nDOF(); n++)
    qfld.DOF(n) = std::sin(1.0 + 2.3*n) + 0.1*n;
}

// On any order-1 potential field of the box (eight DOFs): the assembled cell stiffness is
// symmetric, its rows sum to zero, its diagonal is positive, it maps the state to the
// cell residual, and a constant state has no residual.
template <class QField>
void expectStiffness(const Grid& grid, QField& qfld)
{
  const PDEND pde(V3{1.0, 0.2, -0.3}, V3{0.0, 0.0, 0.0}, V3{0.0, 0.0, 0.0});
  const CellIntegrand fcn(pde, allCellGroups(grid));
  const std::vector<int> noMap;
  ASSERT_EQ(qfld.nDOF(), 8);
  setRough(qfld);
  const Dense K = cellJacobian(fcn, grid, qfld, 8, noMap);

  double largest = 0;
  for (int i = 0; i < 8; i++)
    for (int j = 0; j < 8; j++)
      largest = std::max(largest, std::fabs(K[i][j]));
  ASSERT_GT(largest, 0.1);
  const std::vector<double> R = cellResidual(fcn, grid, qfld, 8, noMap);
  for (int i = 0; i < 8; i++)
  {
    double rowSum = 0, Kq = 0;
    for (int j = 0; j < 8; j++)
    {
      EXPECT_NEAR(K[i][j], K[j][i], 1e-14*largest) << i << ", " << j;
      rowSum += K[i][j];
      Kq += K[i][j]*qfld.DOF(j);
    }
    EXPECT_GT(K[i][i], 0) << i;
    EXPECT_NEAR(rowSum, 0, 1e-14*largest) << i;
    EXPECT_NEAR(R[i], Kq, 1e-13*largest) << i;
  }

  for (int n = 0; n < 8; n++)
    qfld.DOF(n) = 3.5;
  for (const double r : cellResidual(fcn, grid, qfld, 8, noMap))
    EXPECT_NEAR(r, 0, 1e-14);
}

// With DOF 7 doubled from DOF 5: the order-0 pattern equals the order-2 pattern, and the
// order-2 matrix scatters into it (a position outside it would fail).
template <class QField>
void expectPatternCoversMatrix(const Grid& grid, QField& qfld)
{
  const PDEND pde(V3{1.0, 0.2, -0.3}, V3{0.0, 0.0, 0.0}, V3{0.0, 0.0, 0.0});
  const CellIntegrand fcn(pde, allCellGroups(grid));
  const int ngroup = grid.nCellGroups();
  const std::vector<int> orders0(ngroup, 0), orders2(ngroup, 2);
  setRough(qfld);
  const std::vector<int> map = {5};
  SLA::SparseNonZeroPattern<double> nz0(8, 8), nz2(8, 8);
  IntegrateCellGroups<TopoD3>::integrate(
    JacobianCell_CG_Potential_Pelk_impl<SurrealS<1>, CellIntegrand, SLA::SparseNonZeroPattern<double>>(fcn, nz0, 7,
                                                                                                       map),
    grid, qfld, orders0.data(), ngroup);
  IntegrateCellGroups<TopoD3>::integrate(
    JacobianCell_CG_Potential_Pelk_impl<SurrealS<1>, CellIntegrand, SLA::SparseNonZeroPattern<double>>(fcn, nz2, 7,
                                                                                                       map),
    grid, qfld, orders2.data(), ngroup);
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(nz0.row(i), nz2.row(i)) << i;
  EXPECT_TRUE(nz0.row(7).empty());

  SLA::SparseMatrix_CRS<double> A(nz0);
  IntegrateCellGroups<TopoD3>::integrate(
    JacobianCell_CG_Potential_Pelk_impl<SurrealS<1>, CellIntegrand, SLA::SparseMatrix_CRS<double>>(fcn, A, 7, map),
    grid, qfld, orders2.data(), ngroup);
  EXPECT_GT(A.nnz(), 0);
}

struct CellIntegration : ::testing::Test
{
  CellIntegration() : pde(V3{1.0, 0.2, -0.3}, V3{0.0, 0.0, 0.0}, V3{0.0, 0.0, 0.0}), fcn(pde, {0, 1}), qfld(grid),
                      orders2(2, 2), orders0(2, 0), noDup(qfld.nDOF()) {}

  BoxGrid grid;
  PDEND pde;
  CellIntegrand fcn;
  HandField qfld;
  std::vector<int> orders2, orders0;
  std::vector<int> noMap;
  int noDup;
};

} // namespace

TEST_F(CellIntegration, TheStiffnessIsSymmetricWithZeroRowSumsAndIsTheResidualsDerivative)
{
  expectStiffness(grid, qfld);
}

// Node 7 doubled from node 2: the transposed views give exactly the transposed positions
// and values of an assembly that is not symmetric.
TEST_F(CellIntegration, TheTransposedMatrixAndPatternAreTheTranspose)
{
  setRough(qfld);
  const std::vector<int> map = {2};
  const int offset = 7;

  SLA::SparseNonZeroPattern<double> nz(8, 8), nzT(8, 8);
  IntegrateCellGroups<TopoD3>::integrate(
    JacobianCell_CG_Potential_Pelk_impl<SurrealS<1>, CellIntegrand, SLA::SparseNonZeroPattern<double>>(fcn, nz, offset,
                                                                                                       map),
    grid, qfld, orders0.data(), 2);
  SLA::SparseNonZeroPattern_Transpose<double> nzTview(nzT);
  IntegrateCellGroups<TopoD3>::integrate(
    JacobianCell_CG_Potential_Pelk_impl<SurrealS<1>, CellIntegrand, SLA::SparseNonZeroPattern_Transpose<double>>(
      fcn, nzTview, offset, map),
    grid, qfld, orders0.data(), 2);

  bool asymmetric = false;
  for (int i = 0; i < 8; i++)
    for (int j = 0; j < 8; j++)
    {
      EXPECT_EQ(nz.row(i).count(j), nzT.row(j).count(i)) << i << ", " << j;
      asymmetric = asymmetric || nz.row(i).count(j) != nz.row(j).count(i);
    }
  EXPECT_TRUE(asymmetric);
  EXPECT_TRUE(nz.row(7).empty());

  SLA::SparseMatrix_CRS<double> A(nz), AT(nzT);
  IntegrateCellGroups<TopoD3>::integrate(
    JacobianCell_CG_Potential_Pelk_impl<SurrealS<1>, CellIntegrand, SLA::SparseMatrix_CRS<double>>(fcn, A, offset, map),
    grid, qfld, orders2.data(), 2);
  SLA::SparseMatrix_CRS_Transpose<double> ATview(AT);
  IntegrateCellGroups<TopoD3>::integrate(
    JacobianCell_CG_Potential_Pelk_impl<SurrealS<1>, CellIntegrand, SLA::SparseMatrix_CRS_Transpose<double>>(
      fcn, ATview, offset, map),
    grid, qfld, orders2.data(), 2);
  const Dense a = dense(A), aT = dense(AT);
  for (int i = 0; i < 8; i++)
    for (int j = 0; j < 8; j++)
      EXPECT_EQ(a[i][j], aT[j][i]) << i << ", " << j;
}

TEST_F(CellIntegration, ThePatternAtOrderZeroHoldsExactlyThePositionsOfTheMatrixAtOrderTwo)
{
  expectPatternCoversMatrix(grid, qfld);
}

// The continuous-Galerkin field numbers its own DOFs and shares them across the two cell
// groups of the box.
TEST(CellIntegrationCG, TheStiffnessAndThePatternOnAContinuousGalerkinField)
{
  const BoxGrid grid;
  Field_CG_Cell<PhysD3, TopoD3, double> qfld(grid, 1, BasisFunctionCategory_Hierarchical);
  expectStiffness(grid, qfld);
  expectPatternCoversMatrix(grid, qfld);

  const HexBoxGrid hexGrid;
  Field_CG_Cell<PhysD3, TopoD3, double> hexField(hexGrid, 1, BasisFunctionCategory_Hierarchical);
  expectStiffness(hexGrid, hexField);
  expectPatternCoversMatrix(hexGrid, hexField);
}

TEST(CellIntegrationHex, TheStiffnessAndThePatternOfAHexahedron)
{
  const HexBoxGrid grid;
  HandFieldOf<Hex> qfld(grid);
  expectStiffness(grid, qfld);
  expectPatternCoversMatrix(grid, qfld);
}

namespace
{
// The potential integrand evaluated at every point of the rule, whatever its cells.
struct PointByPointIntegrand : CellIntegrand
{
  using CellIntegrand::CellIntegrand;
  template <class T, class TopoDim, class Topology, class ElementParam>
  struct BasisWeighted : CellIntegrand::BasisWeighted<T, TopoDim, Topology, ElementParam>
  {
    using CellIntegrand::BasisWeighted<T, TopoDim, Topology, ElementParam>::BasisWeighted;
    bool sameAtEveryPoint() const { return false; }
  };
};

// What the potential integrand's evaluator of the first cell of group 0 of the grid,
// for its field, answers to ask.
template <class Topology, class QField, class Ask>
bool evaluatorSays(const CellIntegrand& fcn, const Grid& grid, const QField& qfld, Ask ask)
{
  const auto& xfldCell = grid.template getCellGroup<Topology>(0);
  const auto& qfldCell = qfld.template getCellGroup<Topology>(0);
  ElementXField<PhysD3, TopoD3, Topology> xfldElem(xfldCell.basis());
  Element<double, TopoD3, Topology> qfldElem(qfldCell.basis());
  xfldCell.getElement(xfldElem, 0);
  qfldCell.getElement(qfldElem, 0);
  return ask(CellIntegrand::BasisWeighted<double, TopoD3, Topology, ElementXField<PhysD3, TopoD3, Topology>>(
    fcn.pde(), xfldElem, qfldElem));
}

// Whether the integrand is the same at every point of that cell.
template <class Topology, class QField>
bool sameAtEveryPoint(const CellIntegrand& fcn, const Grid& grid, const QField& qfld)
{
  return evaluatorSays<Topology>(fcn, grid, qfld, [](const auto& e) { return e.sameAtEveryPoint(); });
}
} // namespace

// Linear tetrahedra and a linear potential: the integrand is the same at every point and
// is evaluated once per cell, which gives the residual and the Jacobian of point-by-point
// evaluation bit for bit. Hexahedra and a quadratic potential are evaluated point by
// point.
TEST_F(CellIntegration, TheIntegrandOfLinearTetrahedraIsEvaluatedOncePerCell)
{
  setRough(qfld);
  const PointByPointIntegrand everyPoint(pde, {0, 1});
  EXPECT_TRUE(sameAtEveryPoint<Tet>(fcn, grid, qfld));
  EXPECT_EQ(cellResidual(fcn, grid, qfld, 8, noMap), cellResidual(everyPoint, grid, qfld, 8, noMap));
  EXPECT_EQ(cellJacobian(fcn, grid, qfld, 8, noMap), cellJacobian(everyPoint, grid, qfld, 8, noMap));

  Field_CG_Cell<PhysD3, TopoD3, double> quadratic(grid, 2, BasisFunctionCategory_Hierarchical);
  EXPECT_FALSE(sameAtEveryPoint<Tet>(fcn, grid, quadratic));
  const HexBoxGrid hexGrid;
  HandFieldOf<Hex> hexField(hexGrid);
  EXPECT_FALSE(sameAtEveryPoint<Hex>(fcn, hexGrid, hexField));
}

namespace
{
// The potential integrand with the forward derivatives of its integral for the Jacobian,
// evaluated once per linear cell all the same.
struct ForwardDerivativeIntegrand : CellIntegrand
{
  using CellIntegrand::CellIntegrand;
  template <class T, class TopoDim, class Topology, class ElementParam>
  struct BasisWeighted : CellIntegrand::BasisWeighted<T, TopoDim, Topology, ElementParam>
  {
    using CellIntegrand::BasisWeighted<T, TopoDim, Topology, ElementParam>::BasisWeighted;
    bool stiffnessAlone() const { return false; }
  };
};
} // namespace

// Linear tetrahedra and a linear potential: the element matrix made from the basis
// gradients is, bit for bit, the forward derivative of the integral, for every cell of
// both groups and rules of one to many points (the highest rule's too), and so is the
// assembled Jacobian; quadratic and hexahedral cells take the derivatives.
TEST_F(CellIntegration, TheStiffnessOfLinearTetrahedraIsTheIntegralsDerivativeBitForBit)
{
  setRough(qfld);
  // Corners off the box's round numbers, so that every product rounds.
  for (int n = 0; n < grid.nDOF(); n++)
    for (int d = 0; d < 3; d++)
      grid.DOF(n)[d] += 0.03*std::sin(1.7*n + 2.9*d + 0.4);
  typedef ElementXField<PhysD3, TopoD3, Tet> XElem;
  typedef SurrealS<4> S4;
  int compared = 0;
  for (int group = 0; group < grid.nCellGroups(); group++)
  {
    const auto& xfldCell = grid.getCellGroup<Tet>(group);
    const auto& qfldCell = qfld.getCellGroup<Tet>(group);
    XElem xfldElem(xfldCell.basis());
    Element<S4, TopoD3, Tet> qfldElem(qfldCell.basis());
    const CellIntegrand::BasisWeighted<S4, TopoD3, Tet, XElem> evaluator(pde, xfldElem, qfldElem);
    for (int elem = 0; elem < xfldCell.nElem(); elem++)
    {
      xfldCell.getElement(xfldElem, elem);
      qfldCell.getElement(qfldElem, elem);
      ASSERT_TRUE(evaluator.stiffnessAlone());
      ASSERT_GT(xfldElem.jacobianDeterminant(), 0);
      for (const int order : {0, 1, 2, 3, 5, -1})
      {
        GalerkinWeightedIntegral<TopoD3, Tet, S4> integral(order, 4);
        ASSERT_TRUE(order < 2 || integral.quadrature().nQuadrature() > 1) << order;
        DLA::MatrixD<double> direct(4, 4);
        evaluator.stiffness(integral.quadrature(), direct);
        for (int i = 0; i < 4; i++)
          for (int c = 0; c < 4; c++)
            qfldElem.DOF(i).deriv(c) = i == c ? 1 : 0;
        std::vector<S4> rsd(4);
        integral(evaluator, xfldElem, rsd.data(), 4);
        for (int k = 0; k < 4; k++)
          for (int j = 0; j < 4; j++)
          {
            EXPECT_EQ(direct(k, j), rsd[k].deriv(j)) << group << ", " << elem << ", order " << order;
            compared += direct(k, j) != 0;
          }
      }
    }
  }
  EXPECT_GT(compared, 100);
  const ForwardDerivativeIntegrand forward(pde, {0, 1});
  EXPECT_EQ(cellJacobian(fcn, grid, qfld, 8, noMap), cellJacobian(forward, grid, qfld, 8, noMap));

  const auto stiffnessAlone = [](const auto& e) { return e.stiffnessAlone(); };
  Field_CG_Cell<PhysD3, TopoD3, double> quadratic(grid, 2, BasisFunctionCategory_Hierarchical);
  EXPECT_FALSE(evaluatorSays<Tet>(fcn, grid, quadratic, stiffnessAlone));
  const HexBoxGrid hexGrid;
  HandFieldOf<Hex> hexField(hexGrid);
  EXPECT_FALSE(evaluatorSays<Hex>(fcn, hexGrid, hexField, stiffnessAlone));
}

// A DOF numbered offset + k adds its equation to row map[k]; DOF offset - 1 keeps its own
// row; columns keep the DOF numbers.
TEST_F(CellIntegration, TheEquationsOfDoubledDOFsGoToTheRowsTheyWereDoubledFrom)
{
  setRough(qfld);
  const std::vector<double> R = cellResidual(fcn, grid, qfld, noDup, noMap);
  const Dense K = cellJacobian(fcn, grid, qfld, noDup, noMap);

  struct Case
  {
    int offset;
    std::vector<int> map;
  };
  const std::vector<Case> cases = {{7, {2}}, {6, {3, 0}}, {6, {5, 5}}};
  for (const Case& c : cases)
  {
    std::vector<int> row(8);
    for (int d = 0; d < 8; d++)
      row[d] = d < c.offset ? d : c.map[d - c.offset];
    std::vector<double> expectedR(8, 0.0);
    Dense expectedK(8, std::vector<double>(8, 0.0));
    for (int d = 0; d < 8; d++)
    {
      expectedR[row[d]] += R[d];
      for (int j = 0; j < 8; j++)
        expectedK[row[d]][j] += K[d][j];
    }
    const std::vector<double> Rdup = cellResidual(fcn, grid, qfld, c.offset, c.map);
    const Dense Kdup = cellJacobian(fcn, grid, qfld, c.offset, c.map);
    for (int i = 0; i < 8; i++)
    {
      EXPECT_NEAR(Rdup[i], expectedR[i], 1e-13) << c.offset << ": row " << i;
      for (int j = 0; j < 8; j++)
        EXPECT_NEAR(Kdup[i][j], expectedK[i][j], 1e-13) << c.offset << ": " << i << ", " << j;
    }
    for (int d = c.offset; d < 8; d++)
    {
      const bool target = std::count(c.map.begin(), c.map.end(), d) > 0;
      EXPECT_TRUE(target || Rdup[d] == 0.0) << c.offset << ": doubled row " << d;
    }
  }
}

TEST_F(CellIntegration, TheSensitivityResidualHasTheValuesOfTheResidualAndNoDerivatives)
{
  setRough(qfld);
  const std::vector<double> R = cellResidual(fcn, grid, qfld, 7, {4});

  typedef SurrealS<6> S6;
  PDEND6 pde6 = sensitivityPDE(V3{1.0, 0.2, -0.3}, V3{0, 0, 0});
  const IntegrandCell_Galerkin<PDEND6> fcn6(pde6, {0, 1});
  SLA::SparseVector<S6> rsd6(8);
  rsd6 = S6(0);
  const std::vector<int> map = {4};
  IntegrateCellGroups<TopoD3>::integrate(
    ResidualCell_CG_Potential_Pelk_impl<IntegrandCell_Galerkin<PDEND6>, SLA::SparseVector, S6>(fcn6, rsd6, 7, map),
    grid, qfld, orders2.data(), 2);
  for (int i = 0; i < 8; i++)
  {
    EXPECT_EQ(rsd6[i].value(), R[i]) << i;
    for (int k = 0; k < 6; k++)
      EXPECT_EQ(rsd6[i].deriv(k), 0.0) << i << ", " << k;
  }
}

// The state test visits only while its flag is set and never sets it; the potential
// equation admits every state.
TEST_F(CellIntegration, TheStateTestKeepsItsFlag)
{
  setRough(qfld);
  for (const bool start : {true, false})
  {
    bool isValid = start;
    IntegrateCellGroups<TopoD3>::integrate(isValidStateCell_impl<PDEND>(pde, {0, 1}, isValid), grid, qfld,
                                           orders2.data(), 2);
    EXPECT_EQ(isValid, start);
  }
}

TEST_F(CellIntegration, RefusalsNameTheirCondition)
{
  const BoxGrid otherGrid;
  HandField otherField(otherGrid);
  SLA::SparseVector<double> rsd(8), shortRsd(7);
  rsd = 0.0;
  shortRsd = 0.0;
  SLA::SparseNonZeroPattern<double> wide(8, 9), tall(9, 8);
  const CellIntegrand none(pde, {});
  typedef ResidualCell_CG_Potential_Pelk_impl<CellIntegrand, SLA::SparseVector, double> Residual;
  typedef JacobianCell_CG_Potential_Pelk_impl<SurrealS<1>, CellIntegrand, SLA::SparseNonZeroPattern<double>> Pattern;

  struct Case
  {
    const char* what;
    std::function<void()> call;
    std::string text;
  };
  const std::vector<Case> cases = {
    {"short residual",
     [&] { IntegrateCellGroups<TopoD3>::integrate(Residual(fcn, shortRsd, 8, noMap), grid, qfld, orders2.data(), 2); },
     assertionText("rsdPDEGlobal_.m() == qfld.nDOF()")},
    {"tall block",
     [&] { IntegrateCellGroups<TopoD3>::integrate(Pattern(fcn, tall, 8, noMap), grid, qfld, orders2.data(), 2); },
     assertionText("mtxGlobalPDE_q_.m() == qfld.nDOF()")},
    {"wide block",
     [&] { IntegrateCellGroups<TopoD3>::integrate(Pattern(fcn, wide, 8, noMap), grid, qfld, orders2.data(), 2); },
     assertionText("mtxGlobalPDE_q_.n() == qfld.nDOFpossessed() + qfld.nDOFghost()")},
    {"field of another grid",
     [&] { IntegrateCellGroups<TopoD3>::integrate(Residual(fcn, rsd, 8, noMap), grid, otherField, orders2.data(), 2); },
     assertionText("&xfld.getXField() == &qfld.getXField()")},
    {"one order for two groups, no group listed",
     [&] { IntegrateCellGroups<TopoD3>::integrate(Residual(none, rsd, 8, noMap), grid, qfld, orders2.data(), 1); },
     assertionText("ngroup == xfld.nCellGroups()", "ngroup = 1, xfld.nCellGroups() = 2")},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(developerText(messageOf<AssertionException>(c.call)), c.text) << c.what;
    for (int i = 0; i < 8; i++)
      EXPECT_EQ(rsd[i], 0.0) << c.what;
  }

  // The evaluator refuses a count other than its cell's DOF count before writing.
  ElementXField<PhysD3, TopoD3, Tet> xfldElem(grid.getCellGroup<Tet>(0).basis());
  Element<double, TopoD3, Tet> qfldElem(qfld.getCellGroup<Tet>(0).basis());
  grid.getCellGroup<Tet>(0).getElement(xfldElem, 0);
  qfld.getCellGroup<Tet>(0).getElement(qfldElem, 0);
  const CellIntegrand::BasisWeighted<double, TopoD3, Tet, ElementXField<PhysD3, TopoD3, Tet>> evaluator(
    pde, xfldElem, qfldElem);
  QuadraturePoint<TopoD3> point;
  point.ref = {0.25, 0.25, 0.25};
  double entries[5] = {7, 7, 7, 7, 7};
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { evaluator(point, entries, 5); })),
            assertionText("neqn == nDOF_"));
  EXPECT_EQ(entries[0], 7.0);
}
