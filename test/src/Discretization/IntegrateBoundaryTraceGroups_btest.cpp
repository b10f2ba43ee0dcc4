// Boundary-trace-group integration of the potential equation on a box of six
// tetrahedra: the patch test of the weakly imposed conditions with the cell terms, the
// sensitivity residual, the surface force on a flat side with its sensitivities and its
// derivative with respect to the potential, the refusals of the driver and functors, and
// the text of a boundary condition without groups.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Discretization/Galerkin/FunctionalBoundaryTrace_Galerkin.h"
#include "Discretization/Galerkin/IntegrandBoundaryTrace_Functional_Galerkin.h"
#include "Discretization/Galerkin/IntegrandBoundaryTrace_LinearScalar_varnLG_Galerkin.h"
#include "Discretization/Galerkin/JacobianFunctionalBoundaryTrace_Galerkin.h"
#include "Discretization/IntegrateBoundaryTraceGroups.h"
#include "Discretization/IntegrateBoundaryTrace_Dispatch.h"
#include "Discretization/Potential_Pelk/ResidualBoundaryTrace_CG_Potential_Pelk.h"
#include "Discretization/isValidState/isValidStateBoundaryTrace_varnLG.h"
#include "Field/FieldVolume_CG_Cell_impl.h"
#include "pde/FullPotential/OutputLIP3D.h"
#include "src/Discretization/DiscretizationCellTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef SurrealS<6> S6;
typedef NDBCLinearizedIncompressiblePotential3DVector<Real> NDBCVector;
typedef NDBCLinearizedIncompressiblePotential3DVector<S6> NDBCVector6;
typedef IntegrandBoundaryTrace<PDEND, NDVectorCategory<NDBCVector, BCCategory::LinearScalar_varnLG>, Galerkin>
  IntegrandBC;
typedef IntegrandBoundaryTrace<PDEND6, NDVectorCategory<NDBCVector6, BCCategory::LinearScalar_varnLG>, Galerkin>
  IntegrandBC6;
typedef IntegrandBoundaryTrace<PDEND, NDVectorCategory<NDOutputLIP3DVector<PDEND>, OutputCategory::Functional>,
                               Galerkin> IntegrandOutput;
typedef IntegrandBoundaryTrace<PDEND6, NDVectorCategory<NDOutputLIP3DVector<PDEND6>, OutputCategory::Functional>,
                               Galerkin> IntegrandOutput6;
typedef OutputNDConvertSpace<PhysD3, OutputLIP3D_Force<PDEND>> Force;
typedef OutputNDConvertSpace<PhysD3, OutputLIP3D_Force<PDEND6>> Force6;

// One boundary condition of a test: its type, its datum ("q" or "gradqn") and its sides
// (2*axis + s).
struct Condition
{
  std::string type;
  double datum;
  std::vector<int> sides;
};

// The conditions of the table built on a PDE of number type T, each with its integrand.
template <class PDE, class T, class Integrand>
struct Conditions
{
  template <class BoxGridType>
  Conditions(const PDE& pde, const BoxGridType& grid, const std::vector<Condition>& list)
  {
    for (const Condition& c : list)
    {
      PyDict d;
      if (c.type == "Dirichlet")
        d["q"] = c.datum;
      if (c.type == "Neumann")
        d["gradqn"] = c.datum;
      bcs.push_back(make(c.type, pde, d));
      std::vector<int> groups;
      for (const int side : c.sides)
        for (const int g : grid.sides[side])
          groups.push_back(g);
      integrands.push_back(std::make_unique<Integrand>(pde, *bcs.back(), groups));
    }
  }

  static std::unique_ptr<BCBase> make(const std::string& type, const PDE& pde, const PyDict& d)
  {
    if (type == "Wall")
      return std::make_unique<BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<BCTypeWall, T>>>(pde, d);
    if (type == "Dirichlet")
      return std::make_unique<BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<BCTypeDirichlet, T>>>(
        pde, d);
    return std::make_unique<BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<BCTypeNeumann, T>>>(pde, d);
  }

  std::vector<std::unique_ptr<BCBase>> bcs;
  std::vector<std::unique_ptr<Integrand>> integrands;
};

// Adds the boundary-condition residuals of every integrand with order-2 rules.
template <class Integrands, class QField, class TR>
void addBoundaryResidual(const Integrands& integrands, const Grid& grid, const QField& qfld,
                         SLA::SparseVector<TR>& rsd, int offset, const std::vector<int>& map)
{
  const std::vector<int> orders(grid.nBoundaryTraceGroups(), 2);
  for (const auto& fcn : integrands)
  {
    typedef typename std::decay<decltype(*fcn)>::type Integrand;
    IntegrateBoundaryTraceGroups<TopoD3>::integrate(
      ResidualBoundaryTrace_CG_Potential_Pelk_impl<Integrand, SLA::SparseVector, TR>(*fcn, rsd, offset, map), grid,
      qfld, orders.data(), grid.nBoundaryTraceGroups());
  }
}

// The derivative of the boundary-condition residual of fcn, in SurrealS<1> numbers with
// one DOF seeded at a time, as a dense table (rows and columns: the DOFs of the field).
Dense boundaryJacobian(const IntegrandBC& fcn, const BoxGrid& grid, const HandField& qfld)
{
  typedef ElementXField<PhysD3, TopoD3, Tet> CellElement;
  typedef IntegrandBC::BasisWeighted<SurrealS<1>, TopoD2, Triangle, TopoD3, Tet, CellElement> Evaluator;
  Dense M(qfld.nDOF(), std::vector<double>(qfld.nDOF(), 0.0));
  for (const int group : fcn.boundaryGroups())
  {
    const auto& faces = grid.getBoundaryTraceGroup<Triangle>(group);
    const auto& xcells = grid.getCellGroup<Tet>(faces.getGroupLeft());
    const auto& qcells = qfld.getCellGroupGlobal<Tet>(faces.getGroupLeft());
    CellElement xfldElem(xcells.basis());
    Element<SurrealS<1>, TopoD3, Tet> qfldElem(qcells.basis());
    ElementXField<PhysD3, TopoD2, Triangle> xfldElemTrace(faces.basis());
    GalerkinWeightedIntegral<TopoD2, Triangle, SurrealS<1>> integral(2, 4);
    for (int e = 0; e < faces.nElem(); e++)
    {
      const int L = faces.getElementLeft(e);
      xcells.getElement(xfldElem, L);
      qcells.getElement(qfldElem, L);
      faces.getElement(xfldElemTrace, e);
      int map[4];
      qcells.associativity(L).getGlobalMapping(map, 4);
      for (int j = 0; j < 4; j++)
      {
        for (int i = 0; i < 4; i++)
          qfldElem.DOF(i).deriv(0) = (i == j) ? 1 : 0;
        SurrealS<1> entries[4];
        integral(Evaluator(fcn.pde(), fcn.bc(), xfldElemTrace, faces.getCanonicalTraceLeft(e), xfldElem, qfldElem),
                 xfldElemTrace, entries, 4);
        for (int i = 0; i < 4; i++)
          M[map[i]][map[j]] += entries[i].deriv(0);
      }
    }
  }
  return M;
}

struct BoundaryIntegration : ::testing::Test
{
  BoundaryIntegration() : qfld(grid) {}

  BoxGrid grid;
  HandField qfld;
  std::vector<int> noMap;
};

const V3 slope = {0.7, -0.4, 1.1};

// dq/dn of the potential slope . X on side (axis, s).
double normalSlope(const V3& a, int side) { return (side % 2 ? 1.0 : -1.0)*a[side/2]; }

// The potential a . X + c solves the problem whose boundary data are its own: every
// equation's cell and boundary terms cancel. The wall sides see the free stream -a, so
// their datum -(U . n) is dq/dn; Dirichlet sides carry the potential's constant value.
template <class BoxGridType, class QField>
void expectPatchTest(const BoxGridType& grid, QField& qfld)
{
  struct Case
  {
    const char* what;
    V3 a;
    double c;
    std::vector<Condition> conditions;
  };
  const V3 xOnly = {0.8, 0.0, 0.0};
  const std::vector<Case> cases = {
    {"walls and Neumann sides", slope, 0.3,
     {{"Wall", 0, {0, 1, 2}}, {"Neumann", normalSlope(slope, 3), {3}}, {"Neumann", normalSlope(slope, 4), {4}},
      {"Neumann", normalSlope(slope, 5), {5}}}},
    {"Dirichlet ends", xOnly, 0.3,
     {{"Dirichlet", 0.3, {0}}, {"Dirichlet", 0.3 + 0.8*boxLength[0], {1}}, {"Wall", 0, {2, 3}},
      {"Neumann", 0.0, {4, 5}}}},
  };
  for (const Case& c : cases)
  {
    const PDEND pde(V3{-c.a[0], -c.a[1], -c.a[2]}, V3{0, 0, 0}, V3{0, 0, 0});
    setLinear(qfld, grid, c.a, c.c);
    const CellIntegrand fcn(pde, allCellGroups(grid));
    const std::vector<double> Rcell = cellResidual(fcn, grid, qfld, qfld.nDOF(), std::vector<int>());

    const Conditions<PDEND, Real, IntegrandBC> bcs(pde, grid, c.conditions);
    SLA::SparseVector<double> rsd(qfld.nDOF());
    for (int i = 0; i < rsd.m(); i++)
      rsd[i] = Rcell[i];
    addBoundaryResidual(bcs.integrands, grid, qfld, rsd, qfld.nDOF(), std::vector<int>());

    double largest = 0;
    for (int i = 0; i < rsd.m(); i++)
    {
      largest = std::max(largest, std::fabs(Rcell[i]));
      EXPECT_NEAR(rsd[i], 0.0, 1e-13) << c.what << ": row " << i;
    }
    EXPECT_GT(largest, 0.1) << c.what;
  }
}


} // namespace

TEST_F(BoundaryIntegration, ALinearPotentialWithMatchingDataHasNoResidual)
{
  expectPatchTest(grid, qfld);
}

TEST(BoundaryIntegrationCG, ALinearPotentialWithMatchingDataHasNoResidualOnAContinuousGalerkinField)
{
  const BoxGrid grid;
  Field_CG_Cell<PhysD3, TopoD3, double> qfld(grid, 1, BasisFunctionCategory_Hierarchical);
  expectPatchTest(grid, qfld);
  const HexBoxGrid hexGrid;
  Field_CG_Cell<PhysD3, TopoD3, double> hexField(hexGrid, 1, BasisFunctionCategory_Hierarchical);
  expectPatchTest(hexGrid, hexField);
}

// A field over cell group 1 alone holds that group as its own group 0: the faces whose
// left cells are in group 1 reach it by the grid's group number. With a Neumann datum g
// the entries of a face sum to -g times its area (the basis sums to one).
TEST(BoundaryIntegrationCG, AFieldOverSomeCellGroupsReachesThemByTheGridsNumbers)
{
  const BoxGrid grid;
  Field_CG_Cell<PhysD3, TopoD3, double> qfld(grid, 1, BasisFunctionCategory_Hierarchical, {1});
  const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  PyDict d;
  d["gradqn"] = 0.5;
  const BCNDConvertSpace<PhysD3, BCLinearizedIncompressiblePotential3D<BCTypeNeumann, Real>> bc(pde, d);
  std::vector<int> groups;
  double area = 0;
  for (int g = 0; g < grid.nBoundaryTraceGroups(); g++)
    if (grid.getBoundaryTraceGroup<Triangle>(g).getGroupLeft() == 1)
    {
      groups.push_back(g);
      for (int side = 0; side < 6; side++)
        for (const int member : grid.sides[side])
          if (member == g)
            area += grid.getBoundaryTraceGroup<Triangle>(g).nElem()*0.5*boxLength[(side/2 + 1) % 3]*
                    boxLength[(side/2 + 2) % 3];
    }
  ASSERT_FALSE(groups.empty());
  const IntegrandBC fcn(pde, bc, groups);
  SLA::SparseVector<double> rsd(qfld.nDOF());
  rsd = 0.0;
  const std::vector<int> orders(grid.nBoundaryTraceGroups(), 2), noMap;
  IntegrateBoundaryTraceGroups<TopoD3>::integrate(
    ResidualBoundaryTrace_CG_Potential_Pelk_impl<IntegrandBC, SLA::SparseVector, double>(fcn, rsd, qfld.nDOF(), noMap),
    grid, qfld, orders.data(), grid.nBoundaryTraceGroups());
  double sum = 0;
  for (int i = 0; i < rsd.m(); i++)
    sum += rsd[i];
  EXPECT_NEAR(sum, -0.5*area, 1e-13);
}

TEST(BoundaryIntegrationHex, ALinearPotentialWithMatchingDataHasNoResidual)
{
  const HexBoxGrid grid;
  HandFieldOf<Hex> qfld(grid);
  expectPatchTest(grid, qfld);
}

// The derivative-number instance: a wall or Neumann side adds nothing to the Jacobian,
// a Dirichlet side adds the symmetric -phi_k dphi_j/dn - phi_j dphi_k/dn; with one seed at
// a time the columns equal the change of the double residual under a unit change of
// each DOF, and the value parts the double residual.
TEST_F(BoundaryIntegration, TheJacobianOfTheConditionsIsTheChangeOfTheirResidual)
{
  const PDEND pde(V3{0.2, 0.5, -1.0}, V3{0.1, 0, 0.3}, V3{0, 0, 0});
  const Conditions<PDEND, Real, IntegrandBC> bcs(
    pde, grid, {{"Wall", 0, {1, 3}}, {"Neumann", 0.4, {5}}, {"Dirichlet", 0.5, {0, 2, 4}}});
  for (int n = 0; n < 8; n++)
    qfld.DOF(n) = std::sin(0.3 + n);
  for (int b = 0; b < 3; b++)
  {
    const Dense M = boundaryJacobian(*bcs.integrands[b], grid, qfld);
    SLA::SparseVector<double> base(8);
    base = 0.0;
    addBoundaryResidual(std::vector<const IntegrandBC*>{bcs.integrands[b].get()}, grid, qfld, base, 8, noMap);
    double largest = 0;
    for (int j = 0; j < 8; j++)
    {
      const double q = qfld.DOF(j);
      qfld.DOF(j) = q + 1;
      SLA::SparseVector<double> moved(8);
      moved = 0.0;
      addBoundaryResidual(std::vector<const IntegrandBC*>{bcs.integrands[b].get()}, grid, qfld, moved, 8, noMap);
      qfld.DOF(j) = q;
      for (int i = 0; i < 8; i++)
      {
        EXPECT_NEAR(M[i][j], moved[i] - base[i], 1e-13) << b << ": " << i << ", " << j;
        EXPECT_NEAR(M[i][j], M[j][i], 1e-14) << b << ": " << i << ", " << j;
        largest = std::max(largest, std::fabs(M[i][j]));
      }
    }
    // The wall and the Neumann condition (A = 0, B = 1) say that their entries do not
    // depend on the state, which the potential Jacobian then skips: their derivatives
    // are exact zeros.
    EXPECT_EQ(bcs.integrands[b]->dependsOnState(), b == 2) << b;
    if (b < 2)
      EXPECT_EQ(largest, 0.0) << b;
    else
      EXPECT_GT(largest, 0.1);
  }
}

// Node 7 doubled from node 3: the boundary equations of DOF 7 go to row 3.
TEST_F(BoundaryIntegration, TheEquationsOfADoubledDOFGoToTheRowItWasDoubledFrom)
{
  const PDEND pde(V3{0.2, 0.5, -1.0}, V3{0.1, 0, 0.3}, V3{0, 0, 0});
  setLinear(qfld, grid, slope, 0.1);
  const Conditions<PDEND, Real, IntegrandBC> bcs(pde, grid, {{"Wall", 0, {1, 3, 5}}, {"Dirichlet", 0.5, {0, 2, 4}}});
  SLA::SparseVector<double> plain(8), doubled(8);
  plain = 0.0;
  doubled = 0.0;
  addBoundaryResidual(bcs.integrands, grid, qfld, plain, 8, noMap);
  addBoundaryResidual(bcs.integrands, grid, qfld, doubled, 7, {3});
  for (int i = 0; i < 7; i++)
    EXPECT_NEAR(doubled[i], plain[i] + (i == 3 ? plain[7] : 0.0), 1e-14) << i;
  EXPECT_EQ(doubled[7], 0.0);
  EXPECT_GT(std::fabs(plain[7]), 0.01);
}

// The sensitivity residual has the double residual's values; a wall's derivative with
// respect to U_i sums, over the DOFs, to the integral of n_i over its faces, and the
// Dirichlet and Neumann conditions carry no derivatives.
TEST_F(BoundaryIntegration, TheSensitivityResidualHasTheValuesOfTheResidual)
{
  const V3 U = {0.2, 0.5, -1.0}, Omega = {0.1, -0.2, 0.3};
  const PDEND pde(U, Omega, V3{0, 0, 0});
  const PDEND6 pde6 = sensitivityPDE(U, Omega);
  setLinear(qfld, grid, slope, 0.1);

  const std::vector<Condition> wall = {{"Wall", 0, {1}}};
  const std::vector<Condition> others = {{"Dirichlet", 0.5, {0, 2}}, {"Neumann", 0.25, {3, 4, 5}}};
  for (const auto* list : {&wall, &others})
  {
    const Conditions<PDEND, Real, IntegrandBC> bcs(pde, grid, *list);
    const Conditions<PDEND6, S6, IntegrandBC6> bcs6(pde6, grid, *list);
    SLA::SparseVector<double> rsd(8);
    SLA::SparseVector<S6> rsd6(8);
    rsd = 0.0;
    rsd6 = S6(0);
    addBoundaryResidual(bcs.integrands, grid, qfld, rsd, 8, noMap);
    addBoundaryResidual(bcs6.integrands, grid, qfld, rsd6, 8, noMap);
    double sum[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; i++)
    {
      EXPECT_NEAR(rsd6[i].value(), rsd[i], 1e-15) << i;
      for (int k = 0; k < 6; k++)
        sum[k] += rsd6[i].deriv(k);
    }
    const double area = boxLength[1]*boxLength[2];
    const double expected[6] = {list == &wall ? area : 0.0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(sum[k], expected[k], 1e-14) << k;
  }
}

// At a potential that is zero at every DOF, a Dirichlet or Neumann condition of datum 0
// says that it vanishes, and every value and derivative part it adds is an exact zero;
// one of another datum, and the wall (whose datum follows the flight), do not say so and
// add more.
TEST_F(BoundaryIntegration, ConditionsOfDatumZeroVanishAtAZeroState)
{
  const V3 U = {0.2, 0.5, -1.0}, Omega = {0.1, -0.2, 0.3};
  const PDEND6 pde6 = sensitivityPDE(U, Omega);
  for (int n = 0; n < 8; n++)
    qfld.DOF(n) = 0;
  struct Case
  {
    Condition condition;
    bool vanishes;
  };
  const Case cases[] = {{{"Neumann", 0, {3, 4, 5}}, true},  {{"Dirichlet", 0, {0, 2}}, true},
                        {{"Neumann", 0.25, {3, 4, 5}}, false}, {{"Dirichlet", 0.5, {0, 2}}, false},
                        {{"Wall", 0, {1}}, false}};
  for (const Case& c : cases)
  {
    const Conditions<PDEND6, S6, IntegrandBC6> bcs(pde6, grid, {c.condition});
    const std::string what = c.condition.type + " " + std::to_string(c.condition.datum);
    EXPECT_EQ(bcs.integrands[0]->vanishesAtZeroState(), c.vanishes) << what;
    SLA::SparseVector<S6> rsd(8);
    rsd = S6(0);
    addBoundaryResidual(bcs.integrands, grid, qfld, rsd, 8, noMap);
    bool zero = true;
    for (int i = 0; i < 8; i++)
    {
      zero = zero && rsd[i].value() == 0;
      for (int k = 0; k < 6; k++)
        zero = zero && rsd[i].deriv(k) == 0;
    }
    EXPECT_EQ(zero, c.vanishes) << what;
  }
}

// On the flat side z = 0 (normal (0, 0, -1)) of a linear potential the force density is
// constant: the integral is area * c * (n . d), c = -|grad q|^2/2 - U . grad q. A group
// listed twice is added twice; the sensitivity pass has the same value and dc/dU_i =
// -a_i.
TEST_F(BoundaryIntegration, TheForceOnAFlatSideIsAreaTimesItsDensity)
{
  const V3 U = {1.0, 0.1, -0.2}, d = {0.3, -0.2, 0.9};
  const PDEND pde(U, V3{0, 0, 0}, V3{0, 0, 0});
  setLinear(qfld, grid, slope, 0.4);
  const double c = -0.5*(slope[0]*slope[0] + slope[1]*slope[1] + slope[2]*slope[2])
                 - (U[0]*slope[0] + U[1]*slope[1] + U[2]*slope[2]);
  const double area = boxLength[0]*boxLength[1];
  const double expected = area*c*(-d[2]);

  std::vector<int> groups = grid.sideGroups(2, 0);
  const std::vector<int> orders(grid.nBoundaryTraceGroups(), 4);
  const Force force(pde, d[0], d[1], d[2]);
  double J = 0.5;
  IntegrateBoundaryTraceGroups<TopoD3>::integrate(
    FunctionalBoundaryTrace_Galerkin_impl<IntegrandOutput, double>(IntegrandOutput(force, groups), J), grid, qfld,
    orders.data(), grid.nBoundaryTraceGroups());
  EXPECT_NEAR(J, 0.5 + expected, 1e-13);

  std::vector<int> twice = groups;
  twice.insert(twice.end(), groups.begin(), groups.end());
  double J2 = 0;
  const IntegrandOutput forceTwice(force, twice);
  IntegrateBoundaryTraceGroups<TopoD3>::integrate(FunctionalBoundaryTrace_Galerkin_impl<IntegrandOutput, double>(
                                                    forceTwice, J2),
                                                  grid, qfld, orders.data(), grid.nBoundaryTraceGroups());
  EXPECT_NEAR(J2, 2*expected, 1e-13);

  const PDEND6 pde6 = sensitivityPDE(U, V3{0, 0, 0});
  const Force6 force6(pde6, d[0], d[1], d[2]);
  S6 J6 = 0;
  const IntegrandOutput6 fcn6(force6, groups);
  IntegrateBoundaryTraceGroups<TopoD3>::integrate(FunctionalBoundaryTrace_Galerkin_impl<IntegrandOutput6, S6>(fcn6, J6),
                                                  grid, qfld, orders.data(), grid.nBoundaryTraceGroups());
  EXPECT_NEAR(J6.value(), J - 0.5, 1e-15);
  for (int i = 0; i < 3; i++)
    EXPECT_NEAR(J6.deriv(i), area*(-slope[i])*(-d[2]), 1e-13) << i;
}

// Faces whose left cell belongs to another process add nothing to a functional; the
// residual visits them all.
TEST_F(BoundaryIntegration, AFunctionalPassesOverTheFacesOfOtherProcesses)
{
  const V3 U = {1.0, 0.1, -0.2}, d = {0.3, -0.2, 0.9};
  const PDEND pde(U, V3{0, 0, 0}, V3{0, 0, 0});
  HandField elsewhere(grid, 0);
  setLinear(qfld, grid, slope, 0.4);
  setLinear(elsewhere, grid, slope, 0.4);
  const std::vector<int>& groups = grid.sideGroups(1, 0);
  int ownFaces = 0, otherFaces = 0;
  for (const int g : groups)
    (grid.getBoundaryTraceGroup<Triangle>(g).getGroupLeft() == 0 ? otherFaces : ownFaces) +=
      grid.getBoundaryTraceGroup<Triangle>(g).nElem();
  ASSERT_GT(ownFaces, 0);
  ASSERT_GT(otherFaces, 0);

  const Force force(pde, d[0], d[1], d[2]);
  const IntegrandOutput fcn(force, groups);
  const std::vector<int> orders(grid.nBoundaryTraceGroups(), 4);
  double J = 0, Jall = 0;
  IntegrateBoundaryTraceGroups<TopoD3>::integrate(FunctionalBoundaryTrace_Galerkin_impl<IntegrandOutput, double>(fcn, J),
                                                  grid, elsewhere, orders.data(), grid.nBoundaryTraceGroups());
  IntegrateBoundaryTraceGroups<TopoD3>::integrate(
    FunctionalBoundaryTrace_Galerkin_impl<IntegrandOutput, double>(fcn, Jall), grid, qfld, orders.data(),
    grid.nBoundaryTraceGroups());
  EXPECT_NEAR(J, Jall*ownFaces/(ownFaces + otherFaces), 1e-13);

  const Conditions<PDEND, Real, IntegrandBC> bcs(pde, grid, {{"Wall", 0, {4}}});
  SLA::SparseVector<double> rsd(8), rsdElsewhere(8);
  rsd = 0.0;
  rsdElsewhere = 0.0;
  addBoundaryResidual(bcs.integrands, grid, qfld, rsd, 8, noMap);
  addBoundaryResidual(bcs.integrands, grid, elsewhere, rsdElsewhere, 8, noMap);
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(rsdElsewhere[i], rsd[i]) << i;
}

// The force is quadratic in the potential, so central differences give its derivative
// to rounding.
TEST_F(BoundaryIntegration, TheForceDerivativeIsTheChangeOfTheForce)
{
  const V3 U = {1.0, 0.1, -0.2};
  const PDEND pde(U, V3{0, 0, 0}, V3{0, 0, 0});
  for (int n = 0; n < 8; n++)
    qfld.DOF(n) = std::cos(0.7*n);
  std::vector<int> groups = grid.sideGroups(2, 0);
  const std::vector<int> more = grid.sideGroups(0, 1);
  groups.insert(groups.end(), more.begin(), more.end());
  const Force force(pde, 0.3, -0.2, 0.9);
  const IntegrandOutput fcn(force, groups);
  const std::vector<int> orders(grid.nBoundaryTraceGroups(), 4);
  auto functional = [&]() {
    double J = 0;
    IntegrateBoundaryTraceGroups<TopoD3>::integrate(FunctionalBoundaryTrace_Galerkin_impl<IntegrandOutput, double>(fcn, J),
                                                    grid, qfld, orders.data(), grid.nBoundaryTraceGroups());
    return J;
  };

  SLA::SparseVector<double> dJdq(8);
  dJdq = 0.0;
  IntegrateBoundaryTraceGroups<TopoD3>::integrate(
    JacobianFunctionalBoundaryTrace_Galerkin_impl<SurrealS<1>, IntegrandOutput, SLA::SparseVector>(fcn, dJdq), grid,
    qfld, orders.data(), grid.nBoundaryTraceGroups());
  const double h = 1e-3;
  for (int n = 0; n < 8; n++)
  {
    const double q = qfld.DOF(n);
    qfld.DOF(n) = q + h;
    const double Jp = functional();
    qfld.DOF(n) = q - h;
    const double Jm = functional();
    qfld.DOF(n) = q;
    EXPECT_NEAR(dJdq[n], (Jp - Jm)/(2*h), 1e-10) << n;
  }
}

TEST_F(BoundaryIntegration, TheStateTestKeepsItsFlag)
{
  const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  setLinear(qfld, grid, slope, 0.1);
  const Conditions<PDEND, Real, IntegrandBC> bcs(pde, grid, {{"Wall", 0, {0, 1, 2, 3, 4, 5}}});
  const std::vector<int> orders(grid.nBoundaryTraceGroups(), 2);
  for (const bool start : {true, false})
  {
    bool isValid = start;
    IntegrateBoundaryTraceGroups<TopoD3>::integrate(
      isValidStateBoundaryTrace_varnLG_impl<PDEND, NDBCVector>(pde, *bcs.bcs[0], bcs.integrands[0]->boundaryGroups(),
                                                               isValid),
      grid, qfld, orders.data(), grid.nBoundaryTraceGroups());
    EXPECT_EQ(isValid, start);
  }
}

TEST_F(BoundaryIntegration, RefusalsNameTheirCondition)
{
  const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  const BoxGrid otherGrid;
  const HandField otherField(otherGrid);
  const Conditions<PDEND, Real, IntegrandBC> bcs(pde, grid, {{"Wall", 0, {0}}});
  const Conditions<PDEND, Real, IntegrandBC> none(pde, grid, {{"Wall", 0, {}}});
  const Force force(pde, 1, 0, 0);
  const IntegrandOutput output(force, grid.sideGroups(0, 0));
  const int ngroup = grid.nBoundaryTraceGroups();
  const std::vector<int> orders(ngroup, 2);
  SLA::SparseVector<double> rsd(8), shortRsd(7), shortGradient(7);
  rsd = 0.0;
  typedef ResidualBoundaryTrace_CG_Potential_Pelk_impl<IntegrandBC, SLA::SparseVector, double> Residual;

  struct Case
  {
    const char* what;
    std::function<void()> call;
    std::string text;
  };
  const std::vector<Case> cases = {
    {"short residual",
     [&] {
       IntegrateBoundaryTraceGroups<TopoD3>::integrate(Residual(*bcs.integrands[0], shortRsd, 8, noMap), otherGrid,
                                                       qfld, orders.data(), ngroup - 1);
     },
     assertionText("rsdPDEGlobal_.m() == qfld.nDOF()")},
    {"short gradient",
     [&] {
       IntegrateBoundaryTraceGroups<TopoD3>::integrate(
         JacobianFunctionalBoundaryTrace_Galerkin_impl<SurrealS<1>, IntegrandOutput, SLA::SparseVector>(output,
                                                                                                        shortGradient),
         grid, qfld, orders.data(), ngroup);
     },
     assertionText("qfld.nDOFpossessed() == jacFunctional_q_.m()", "qfld.nDOFpossessed() = 8, jacFunctional_q_.m() = 7")},
    {"field of another grid",
     [&] {
       IntegrateBoundaryTraceGroups<TopoD3>::integrate(Residual(*bcs.integrands[0], rsd, 8, noMap), grid, otherField,
                                                       orders.data(), ngroup - 1);
     },
     assertionText("&xfld.getXField() == &qfld.getXField()")},
    {"one order fewer, no group listed",
     [&] {
       IntegrateBoundaryTraceGroups<TopoD3>::integrate(Residual(*none.integrands[0], rsd, 8, noMap), grid, qfld,
                                                       orders.data(), ngroup - 1);
     },
     assertionText("ngroup == xfld.getXField().nBoundaryTraceGroups()")},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(developerText(messageOf<AssertionException>(c.call)), c.text) << c.what;
    for (int i = 0; i < 8; i++)
      EXPECT_EQ(rsd[i], 0.0) << c.what;
  }
}

// One point of a face on the side z = Lz (normal (0, 0, 1)) of the cell that holds it.
TEST_F(BoundaryIntegration, TheEntriesAtAFacePointFollowTheConditionsClosedForms)
{
  typedef ElementXField<PhysD3, TopoD3, Tet> CellElement;
  typedef IntegrandBC::BasisWeighted<double, TopoD2, Triangle, TopoD3, Tet, CellElement> Evaluator;
  const int group = grid.sideGroups(2, 1)[0];
  const auto& faces = grid.getBoundaryTraceGroup<Triangle>(group);
  const auto& xcells = grid.getCellGroup<Tet>(faces.getGroupLeft());
  const auto& qcells = qfld.getCellGroupGlobal<Tet>(faces.getGroupLeft());
  CellElement xfldElem(xcells.basis());
  Element<double, TopoD3, Tet> qfldElem(qcells.basis());
  ElementXField<PhysD3, TopoD2, Triangle> face(faces.basis());
  const int L = faces.getElementLeft(0);
  const QuadratureArea<Triangle> rule(2);
  const QuadraturePoint<TopoD2> point = rule.quadraturePoint(1);
  int map[4];
  qcells.associativity(L).getGlobalMapping(map, 4);

  struct Case
  {
    const char* what;
    V3 U;
    Condition condition;
    V3 a; // the state a . X + c
    double c;
    int expected; // 0: every entry 0; 1: entry k is phi_k
  };
  const std::vector<Case> cases = {
    {"Neumann 0", {1, 2, 3}, {"Neumann", 0.0, {5}}, slope, 0.2, 0},
    {"wall, flow along the side", {1, 0, 0}, {"Wall", 0, {5}}, slope, 0.2, 0},
    {"wall, flow into the side", {0, 0, 1}, {"Wall", 0, {5}}, slope, 0.2, 1},
    {"Dirichlet, constant state equal to its datum", {1, 2, 3}, {"Dirichlet", 0.7, {5}}, {0, 0, 0}, 0.7, 0},
  };
  for (const Case& c : cases)
  {
    const PDEND pde(c.U, V3{0, 0, 0}, V3{0, 0, 0});
    const Conditions<PDEND, Real, IntegrandBC> bcs(pde, grid, {c.condition});
    setLinear(qfld, grid, c.a, c.c);
    xcells.getElement(xfldElem, L);
    qcells.getElement(qfldElem, L);
    faces.getElement(face, 0);
    const Evaluator evaluator(pde, *bcs.bcs[0], face, faces.getCanonicalTraceLeft(0), xfldElem, qfldElem);
    double entries[4];
    evaluator(point, entries, 4);

    // phi_k at the point: zero at the cell's node off the face, summing to 1.
    QuadratureCellTracePoint<TopoD3> cellPoint;
    TraceToCellRefCoord<Triangle, TopoD3, Tet>::eval(faces.getCanonicalTraceLeft(0), point, cellPoint);
    double phi[4];
    qfldElem.evalBasis(cellPoint, phi, 4);
    for (int k = 0; k < 4; k++)
      EXPECT_NEAR(entries[k], c.expected*phi[k], 1e-15) << c.what << ", entry " << k;
    EXPECT_NEAR(phi[0] + phi[1] + phi[2] + phi[3], 1.0, 1e-15);

    double untouched[5] = {3, 3, 3, 3, 3};
    EXPECT_EQ(developerText(messageOf<AssertionException>([&] { evaluator(point, untouched, 5); })),
              assertionText("neqn == nDOF_"));
    EXPECT_EQ(untouched[0], 3.0);
  }
}

// The message names the missing key, then each known name on a line of its own, one
// blank before it, in the map's sorted order.
TEST(BCKeyError, TheMessageNamesTheKeyAndTheKnownNamesInOrder)
{
  typedef IntegrateBoundaryTrace_Dispatch<PDEND, BCNDConvertSpace, NDBCVector, Galerkin> Dispatch;
  std::map<std::string, std::vector<int>> groups;
  EXPECT_EQ(developerText(messageOf<DeveloperException>([&] { Dispatch::BCKeyError("Wing", groups); })),
            developerError("Could not find: 'Wing' in BoundaryGroups:\n"));
  groups["Symmetry"] = {2};
  groups["Farfield"] = {0, 1};
  groups["Body"] = {};
  EXPECT_EQ(developerText(messageOf<DeveloperException>([&] { Dispatch::BCKeyError("Wing", groups); })),
            developerError("Could not find: 'Wing' in BoundaryGroups:\n Body\n Farfield\n Symmetry\n"));
}
