// The Trefftz-plane functionals on a small wake grid (a sheet in z = 0 meeting the face
// x = Lx along y): the force of a unit jump equals the span, its sign follows the lines,
// only the direction's part normal to the free stream counts, the induced drag against
// its closed form, the results add, the flight-parameter derivatives against finite
// differences, the derivatives with respect to the potential (linear and quadratic
// identities, untouched entries), and the refusals with their texts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "pde/FullPotential/LinearizedIncompressiblePotential3D_Trefftz.h"
#include "src/Discretization/WakeTestGrid.h"
#include "src/pde/PDETestTools.h"

using namespace VARN;
using namespace VARNTest;

namespace
{

typedef SurrealS<6> S6;
typedef IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzPlaneForce, Real> ForceIntegrand;
typedef IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzInducedDrag, Real> DragIntegrand;

const V3 zero = {0, 0, 0};
const V3 streamX = {1, 0, 0};
const V3 lift = {0, 0, 1};

// The grid with a potential on it: a . X + c below the sheet (cell group 0) and above
// it (cell group 1).
struct WakeCase
{
  explicit WakeCase(const WakeGridShape& shape = WakeGridShape()) : grid(shape), qfld(grid) {}

  // The two cell groups have their own degrees of freedom at the sheet, so the potential may jump
  // there by (aR - aL) . X + cR - cL.
  void set(const V3& aL, double cL, const V3& aR, double cR)
  {
    setLinearOn<Tet>(qfld, grid, 0, aL, cL);
    setLinearOn<Tet>(qfld, grid, 1, aR, cR);
  }

  // One order per boundary frame group, because integrate() refuses any other count. Order 4
  // selects the three-point rule, on which the exact results and the point named in the refusals
  // depend.
  std::vector<int> orders(int order = 4) const { return std::vector<int>(grid.nBoundaryFrameGroups(), order); }

  // integrate() adds to start, which is taken by value and returned. Its type T also fixes the
  // number type of the sum: a double start gives the plain value, an S6 start the flight
  // derivatives too.
  template <class Integrand, class T>
  T functional(const Integrand& fcn, T start) const
  {
    const std::vector<int> order = orders();
    FunctionalTrefftz::integrate(fcn, grid, qfld, order.data(), (int)order.size(), start);
    return start;
  }

  template <class Integrand>
  std::vector<double> gradient(const Integrand& fcn, double start = 0.0) const
  {
    SLA::SparseVector<double> jac(qfld.nDOF());
    // Every entry begins at start and the integration only adds, so an entry that no line reaches
    // still equals start afterwards.
    jac = start;
    const std::vector<int> order = orders();
    JacobianFunctionalTrefftz<SurrealS<1>>::integrate(fcn, grid, qfld, order.data(), (int)order.size(), jac);
    return std::vector<double>(jac.data(), jac.data() + jac.m());
  }

  // Computes the sum of dJ/dq_n * q_n after removing the start value from each derivative. This
  // equals J for a functional linear in the potential and 2J for a quadratic one.
  double dotDOFs(const std::vector<double>& v, double offset = 0.0) const
  {
    double sum = 0;
    for (int n = 0; n < qfld.nDOF(); n++)
      sum += (v[n] - offset)*qfld.DOF(n);
    return sum;
  }

  // The grid has to stay declared before the field: members are initialised in declaration order,
  // and qfld is constructed from grid.
  WakeTestGrid grid;
  HandField qfld;
};

// The sensitivity PDE: U_i carries derivative i, Omega_i derivative 3 + i.
PDEND6 sensitivityPDE(const V3& U, const V3& Omega)
{
  DLA::VectorS<3, S6> U6, Omega6, X0;
  for (int i = 0; i < 3; i++)
  {
    // The value is assigned first and the derivative seeded afterwards, since the assignment
    // resets the derivatives. X0 is left unseeded, so all six slots belong to U and Omega.
    U6[i] = U[i];
    U6[i].deriv(i) = 1;
    Omega6[i] = Omega[i];
    Omega6[i].deriv(3 + i) = 1;
    X0[i] = 0.0;
  }
  return PDEND6(U6, Omega6, X0);
}

WakeGridShape reversedShape()
{
  WakeGridShape shape;
  shape.reversed = true;
  return shape;
}

TEST(TrefftzPlaneForce, AUnitJumpGivesTheSpanWithTheSignOfTheLines)
{
  struct Case { const char* what; WakeGridShape shape; double expected; };
  const double b = WakeGridShape().b;
  const std::vector<Case> cases = {{"along +y", WakeGridShape(), b}, {"along -y", reversedShape(), -b}};
  for (const Case& c : cases)
  {
    WakeCase w(c.shape);
    // Both sides have the same gradient and differ by 2.5 - 1.5 = 1, so the jump counts as the
    // upper side minus the lower. Only this jump may enter the force, not the common part.
    w.set({0.3, -0.2, 0.5}, 1.5, {0.3, -0.2, 0.5}, 2.5);
    const PDEND pde(streamX, zero, zero);
    EXPECT_NEAR(w.functional(ForceIntegrand(pde, lift, {0}), 0.0), c.expected, 1e-12) << c.what;
    // A jump of 1 + y/2: b + b^2/4, exact with the three-point rule.
    w.set({0.3, -0.2, 0.5}, 1.5, {0.3, 0.3, 0.5}, 2.5);
    EXPECT_NEAR(w.functional(ForceIntegrand(pde, lift, {0}), 0.0), (c.expected > 0 ? 1 : -1)*(b + b*b/4), 1e-12)
      << c.what;
  }
}

TEST(TrefftzPlaneForce, OnlyTheDirectionNormalToTheFreeStreamCounts)
{
  WakeCase w;
  w.set({0.1, 0.2, 0.3}, 0.0, {0.4, -0.3, 0.7}, 1.0);
  const PDEND pde(streamX, zero, zero);
  const double reference = w.functional(ForceIntegrand(pde, lift, {0}), 0.0);
  // Keeps the comparisons below meaningful: with a reference near zero, a force that ignored its
  // direction would pass as well.
  EXPECT_GT(std::fabs(reference), 1.0);
  // Each direction has the normal part (0, 0, c) with c = 1, 2 and 0.5. All must give the
  // reference, so the direction is projected off the free stream and then scaled to unit length.
  for (const V3& d : {V3{1, 0, 1}, V3{0, 0, 2}, V3{-3, 0, 0.5}})
    EXPECT_NEAR(w.functional(ForceIntegrand(pde, d, {0}), 0.0), reference, 1e-12) << d;
  // The side force of a sheet in z = 0 is zero: e x V is along z, normal to every line.
  EXPECT_NEAR(w.functional(ForceIntegrand(pde, V3{0, 1, 0}, {0}), 0.0), 0.0, 1e-14);
}

TEST(TrefftzPlaneForce, ResultsAddAndAnEmptyListAddsNothing)
{
  WakeCase w;
  w.set({0.1, 0.2, 0.3}, 0.0, {0.4, -0.3, 0.7}, 1.0);
  const PDEND pde(streamX, zero, zero);
  const ForceIntegrand fcn(pde, lift, {0});
  const double once = w.functional(fcn, 0.0);
  // Starting from the first result must double it, which shows that integrate() adds to its
  // argument and does not overwrite it.
  EXPECT_NEAR(w.functional(fcn, once), 2*once, 1e-13);
  // With no frame groups listed the start value comes back bit for bit. Note the argument order:
  // the force takes the group list last, the drag takes it first.
  EXPECT_EQ(w.functional(ForceIntegrand(pde, lift, {}), 3.5), 3.5);
  EXPECT_EQ(w.functional(DragIntegrand({}, pde), 3.5), 3.5);
}

TEST(TrefftzInducedDrag, EqualSidesGiveNoDragAndLinearSidesTheClosedForm)
{
  const PDEND pde(streamX, zero, zero);
  // Unlike the force, the drag does not change sign when the lines run the other way, so both
  // shapes share one expected value.
  for (const WakeGridShape& shape : {WakeGridShape(), reversedShape()})
  {
    WakeCase w(shape);
    w.set({0.3, -0.2, 0.5}, 1.5, {0.3, -0.2, 0.5}, 1.5);
    EXPECT_NEAR(w.functional(DragIntegrand({0}, pde), 0.0), 0.0, 1e-14);
    // phiL = y + z, phiR = 1 + 2y - z, n = (0, 0, 1): 0.5 (1 + 3y), 0.5 (b + 1.5 b^2).
    w.set({0, 1, 1}, 0.0, {0, 2, -1}, 1.0);
    const double b = shape.b;
    EXPECT_NEAR(w.functional(DragIntegrand({0}, pde), 0.0), 0.5*(b + 1.5*b*b), 1e-12);
  }
}

// Everything that carries no flight derivatives gives the double value; seeded U and
// Omega give the finite-difference derivatives.
TEST(TrefftzPlaneFunctionals, FlightDerivativesMatchFiniteDifferences)
{
  WakeCase w;
  w.set({0.1, 0.2, 0.3}, 0.0, {0.4, -0.3, 0.7}, 1.0);
  const V3 U = {1.0, 0.2, 0.1}, Omega = {0.1, 0.05, 0.02};
  const V3 d = {-0.2, 0.1, 1.0};
  // Moves one flight parameter by step and rebuilds the PDE: k = 0 to 2 shifts U_k, k = 3 to 5
  // shifts Omega_(k-3). The numbering has to match the slots seeded in sensitivityPDE.
  auto parameters = [&](int k, double step) {
    V3 Uk = U, Ok = Omega;
    (k < 3 ? Uk[k] : Ok[k - 3]) += step;
    return PDEND(Uk, Ok, zero);
  };
  DLA::VectorS<3, S6> d6, plain6;
  for (int i = 0; i < 3; i++)
  {
    d6[i] = d[i];
    plain6[i] = U[i];
  }
  const PDEND pde(U, Omega, zero);
  const PDEND6 seeded = sensitivityPDE(U, Omega);
  DLA::VectorS<3, S6> Omega6;
  for (int i = 0; i < 3; i++)
    Omega6[i] = Omega[i];
  // Same number type as the seeded PDE but without any derivative set. It separates the effect of
  // the type, which must be none, from that of the seeds.
  const PDEND6 unseeded(plain6, Omega6, DLA::VectorS<3, S6>{0, 0, 0});

  // Holds each functional twice, for Real and for S6, so that one loop can compare the value, the
  // unseeded run and the seeded run.
  struct Quantity
  {
    const char* what;
    std::function<double(const PDEND&)> value;
    std::function<S6(const PDEND6&)> value6;
  };
  const std::vector<Quantity> quantities = {
    {"force", [&](const PDEND& p) { return w.functional(ForceIntegrand(p, d, {0}), 0.0); },
     [&](const PDEND6& p) {
       return w.functional(IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzPlaneForce, S6>(p, d6, {0}), S6(0));
     }},
    {"drag", [&](const PDEND& p) { return w.functional(DragIntegrand({0}, p), 0.0); },
     [&](const PDEND6& p) {
       return w.functional(IntegrandBoundaryFrame3D_LIP_Trefftz<TrefftzInducedDrag, S6>({0}, p), S6(0));
     }},
  };
  for (const Quantity& q : quantities)
  {
    const double J = q.value(pde);
    const S6 plain = q.value6(unseeded);
    EXPECT_NEAR(plain.value(), J, 1e-14) << q.what;
    for (int k = 0; k < 6; k++)
      EXPECT_EQ(plain.deriv(k), 0.0) << q.what << " " << k;

    const S6 J6 = q.value6(seeded);
    EXPECT_NEAR(J6.value(), J, 1e-14) << q.what;
    // Central differences have a truncation error of the order h^2 = 1e-12 and a rounding error of
    // roughly 1e-16/h = 1e-10, both well below the tolerance of 1e-7.
    const double h = 1e-6;
    for (int k = 0; k < 6; k++)
    {
      const double fd = (q.value(parameters(k, h)) - q.value(parameters(k, -h)))/(2*h);
      EXPECT_NEAR(J6.deriv(k), fd, 1e-7) << q.what << " " << k;
    }
  }
}

// The DOFs of the cells on both sides of the faces that the frame lines bound.
std::set<int> frameCellDOFs(const WakeTestGrid& grid, const HandField& qfld)
{
  // A set, because neighbouring lines share cells and cells share vertices, so the same number
  // turns up repeatedly.
  std::set<int> dofs;
  const auto& frames = grid.getBoundaryFrameGroup(0);
  const auto& sheet = grid.getBoundaryTraceGroup<Triangle>(WakeTestGrid::sheetGroup);
  for (int e = 0; e < frames.nElem(); e++)
  {
    // The element to the left of a frame line is a face of the sheet, and that face leads on to
    // one cell in each group. The four mapped numbers are the degrees of freedom of one
    // tetrahedron.
    const int f = frames.getElementLeft(e);
    int map[4];
    qfld.getCellGroupGlobal<Tet>(0).associativity(sheet.getElementLeft(f)).getGlobalMapping(map, 4);
    dofs.insert(map, map + 4);
    qfld.getCellGroupGlobal<Tet>(1).associativity(sheet.getElementRight(f)).getGlobalMapping(map, 4);
    dofs.insert(map, map + 4);
  }
  return dofs;
}

TEST(JacobianFunctionalTrefftz, ForceDerivativesAreThoseOfALinearFunctional)
{
  WakeCase w;
  const PDEND pde(V3{1.0, 0.2, 0.1}, V3{0.1, 0.05, 0.02}, zero);
  const ForceIntegrand fcn(pde, {-0.2, 0.1, 1.0}, {0});
  w.set({0.1, 0.2, 0.3}, 0.0, {0.4, -0.3, 0.7}, 1.0);
  // The start value 7 makes additions visible: entries away from the lines must remain exactly 7,
  // and dotDOFs subtracts it before using the rest.
  const std::vector<double> first = w.gradient(fcn, 7.0);
  EXPECT_NEAR(w.dotDOFs(first, 7.0), w.functional(fcn, 0.0), 1e-12);

  // Another potential: the same derivatives, the new value.
  w.set({-0.5, 0.1, 0.2}, 3.0, {0.2, 0.6, -0.1}, -1.0);
  const std::vector<double> second = w.gradient(fcn, 7.0);
  EXPECT_NEAR(w.dotDOFs(second, 7.0), w.functional(fcn, 0.0), 1e-12);

  const std::set<int> near = frameCellDOFs(w.grid, w.qfld);
  int moved = 0;
  for (int n = 0; n < w.qfld.nDOF(); n++)
  {
    EXPECT_NEAR(second[n], first[n], 1e-14) << n;
    // Only cells beside the lines may contribute. Inside them a derivative can still be zero, so
    // these entries are counted and not required to change one by one.
    if (near.count(n) == 0)
      EXPECT_EQ(first[n], 7.0) << n;
    else
      moved += first[n] != 7.0 ? 1 : 0;
  }
  // More than four changed entries means more than a single tetrahedron took part. The next check
  // makes sure that some entries lie outside the set, as the exact comparison with 7 would
  // otherwise test nothing.
  EXPECT_GT(moved, 4);
  EXPECT_LT((int)near.size(), w.qfld.nDOF());

  // Two calls add up.
  SLA::SparseVector<double> twice(w.qfld.nDOF());
  twice = 0.0;
  const std::vector<int> order = w.orders();
  // The grid has one frame group in its default shape, hence the count of 1. The vector is not
  // reset between the passes, so it ends with twice the derivatives.
  for (int k = 0; k < 2; k++)
    JacobianFunctionalTrefftz<SurrealS<1>>::integrate(fcn, w.grid, w.qfld, order.data(), 1, twice);
  for (int n = 0; n < w.qfld.nDOF(); n++)
    EXPECT_NEAR(twice[n], 2*(first[n] - 7.0), 1e-13) << n;
}

TEST(JacobianFunctionalTrefftz, DragDerivativesAreThoseOfAQuadraticFunctional)
{
  WakeCase w;
  const PDEND pde(V3{1.0, 0.2, 0.1}, V3{0.1, 0.05, 0.02}, zero);
  const DragIntegrand fcn({0}, pde);
  w.set({0.1, 0.2, 0.3}, 0.5, {0.4, -0.3, 0.7}, 1.0);
  const double J = w.functional(fcn, 0.0);
  EXPECT_GT(std::fabs(J), 0.1);
  // The drag is quadratic in the potential, so by Euler's identity the derivatives times the
  // unknowns add up to 2J. The check on J above rules out a trivial 0 = 0.
  EXPECT_NEAR(w.dotDOFs(w.gradient(fcn)), 2*J, 1e-12);

  // The derivative of a quadratic functional is linear in the potential and must vanish exactly
  // with it.
  w.set(zero, 0.0, zero, 0.0);
  for (const double g : w.gradient(fcn))
    EXPECT_EQ(g, 0.0);
  EXPECT_TRUE(w.gradient(DragIntegrand({}, pde), 2.0) == std::vector<double>(w.qfld.nDOF(), 2.0));
}

TEST(TrefftzPlaneFunctionals, RefusalsAndTheirTexts)
{
  WakeGridShape shape;
  // Adds a second frame group whose faces are quadrilaterals. The grid then needs two orders, and
  // group 1 serves for the topology refusal below.
  shape.quadGroup = true;
  WakeCase w(shape);
  w.set({0.1, 0.2, 0.3}, 0.0, {0.4, -0.3, 0.7}, 1.0);
  // A grid object of its own: the check compares addresses, so a field on another grid is refused
  // whatever that grid looks like.
  const WakeTestGrid otherGrid;
  const HandField otherField(otherGrid);
  const PDEND pde(streamX, zero, zero);
  const std::vector<int> orders = w.orders();
  // Shared by all calls of run and never reset. The first two cases have to refuse before adding
  // anything, otherwise the check of J after the loop would fail.
  double J = 0;
  auto run = [&](const ForceIntegrand& fcn, const HandField& q, int ngroup) {
    FunctionalTrefftz::integrate(fcn, w.grid, q, orders.data(), ngroup, J);
  };
  struct Case { const char* what; std::function<void()> call; std::string text; };
  const std::vector<Case> cases = {
    {"field of another grid", [&] { run(ForceIntegrand(pde, lift, {0}), otherField, 2); },
     assertionText("&qfld.getXField() == &xfld")},
    {"order count", [&] { run(ForceIntegrand(pde, lift, {0}), w.qfld, 1); },
     assertionText("ngroup == xfld.nBoundaryFrameGroups()")},
    {"frame group out of range", [&] { run(ForceIntegrand(pde, lift, {0, 2}), w.qfld, 2); },
     assertionText("group < nBoundaryFrameGroups_", "group =2, nBoundaryFrameGroups_ = 2")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(developerText(messageOf<AssertionException>(c.call)), c.text) << c.what;
  // Group 0 was added before the refusal of group 2.
  EXPECT_NEAR(J, w.functional(ForceIntegrand(pde, lift, {0}), 0.0), 1e-14);

  // Quadrilateral faces on tetrahedra, for both the functional and its derivative.
  const std::string quadText =
    "Developer Error!!!\nError in FunctionalBoundaryTrace_tovLG<TopoD3>::LeftTopology: unknown cell topology\n";
  EXPECT_EQ(developerText(messageOf<DeveloperException>([&] { run(ForceIntegrand(pde, lift, {1}), w.qfld, 2); })),
            quadText);
  EXPECT_EQ(developerText(messageOf<DeveloperException>([&] { w.gradient(DragIntegrand({1}, pde)); })), quadText);
}

// Where the integrand has no value the functionals refuse, naming the point.
TEST(TrefftzPlaneFunctionals, DegenerateFlowOrDirectionIsRefused)
{
  WakeCase w;
  w.set({0.1, 0.2, 0.3}, 0.0, {0.4, -0.3, 0.7}, 1.0);
  const PDEND still(zero, zero, zero);
  const PDEND streamZ(V3{0, 0, 2}, zero, zero);
  const PDEND stream(streamX, zero, zero);
  struct Case { const char* what; std::function<void()> call; std::string text; };
  // The first point of the three-point rule on the first line, y = 2 (0.5 - 0.15^0.5).
  const std::string at = " at (2, 0.225403, 0)";
  // The zero velocity is reported ahead of the direction, although without a stream the direction
  // has no normal part either. A zero direction is reported as parallel, because what counts is
  // that nothing remains after projecting it off the stream.
  const std::vector<Case> cases = {
    {"no free stream, force", [&] { w.functional(ForceIntegrand(still, lift, {0}), 0.0); },
     "Trefftz-plane integrand: the undisturbed velocity is zero" + at},
    {"no free stream, drag", [&] { w.functional(DragIntegrand({0}, still), 0.0); },
     "Trefftz-plane integrand: the undisturbed velocity is zero" + at},
    {"direction along the stream", [&] { w.functional(ForceIntegrand(stream, {-2, 0, 0}, {0}), 0.0); },
     "Trefftz-plane integrand: the force direction is parallel to the undisturbed velocity" + at},
    {"zero direction", [&] { w.functional(ForceIntegrand(stream, zero, {0}), 0.0); },
     "Trefftz-plane integrand: the force direction is parallel to the undisturbed velocity" + at},
    {"stream normal to the sheet", [&] { w.functional(DragIntegrand({0}, streamZ), 0.0); },
     "Trefftz-plane integrand: the face normal is parallel to the undisturbed velocity" + at},
    {"derivative, stream normal to the sheet", [&] { w.gradient(DragIntegrand({0}, streamZ)); },
     "Trefftz-plane integrand: the face normal is parallel to the undisturbed velocity" + at},
  };
  for (const Case& c : cases)
    EXPECT_EQ(messageOf<RuntimeException>(c.call), c.text) << c.what;
}

} // namespace
