// The potential equation: the undisturbed velocity at points, in plain and derivative
// arithmetic, the flux, the per-equation residual report and the steady adapter.
#include <gtest/gtest.h>

#include <string>

#include "Surreal/SurrealS.h"
#include "pde/FullPotential/PDELinearizedIncompressiblePotential3D.h"
#include "pde/NDConvert/PDENDConvertSpace3D.h"
#include "src/pde/PDETestTools.h"

using namespace VARN;
using VARNTest::developerText;
using VARNTest::messageOf;

namespace
{
// Checks the potential equation through its space adapter PDEND, mostly by exact comparison with
// hand-worked numbers. An equation is built from a velocity U, a rotation rate Omega and a centre
// X0; freestream must then give U + Omega x (X - X0), flux the negated gradient, and the residual
// calls a report of one entry. The SurrealS cases seed chosen derivative slots and check where the
// chain rule carries them. No objects are shared between cases, so their order is free.
typedef PDELinearizedIncompressiblePotential3D<Real> PDE;
typedef PDENDConvertSpace<PhysD3, PDE> PDEND;
typedef DLA::VectorS<3, Real> V3;
typedef SurrealS<6> S6;
typedef PDELinearizedIncompressiblePotential3D<S6> PDE6;
}

TEST(PDELinearizedIncompressiblePotential3D, FreestreamIsUPlusOmegaCrossR)
{
  // U, Omega and X0 go to the constructor, X is the point and V the expected velocity. In the yaw
  // row at (0, 1, 0), Omega x r = (-1, 0, 0) cancels U exactly, which pins the sign of the cross
  // product.
  struct Case { const char* name; V3 U, Omega, X0, X, V; };
  const Case cases[] = {
    {"no rotation: U everywhere", {0.3, -0.2, 0.9}, {0, 0, 0}, {1, 2, 3}, {5, -7, 11}, {0.3, -0.2, 0.9}},
    {"at the rotation centre: U", {1, 0, 0}, {0.4, -1.5, 2}, {1, 2, 3}, {1, 2, 3}, {1, 0, 0}},
    {"yaw rate at (1, 0, 0)", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}},
    {"yaw rate at (0, 1, 0)", {1, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
    // r = (1, 2, 4), Omega x r = (-8, 0, 2).
    {"all components", {1, 2, 3}, {0.5, -1, 2}, {1, 1, 1}, {2, 3, 5}, {-7, 2, 5}},
  };
  for (const Case& c : cases)
  {
    const PDEND pde(c.U, c.Omega, c.X0);
    const V3 V = pde.freestream(c.X[0], c.X[1], c.X[2]);
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(V[i], c.V[i]) << c.name << ", component " << i;
  }
}

TEST(PDELinearizedIncompressiblePotential3D, FreestreamFollowsAssignedFlightCondition)
{
  PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  // A const view of the same object: freestream must read the members as they are now. Values
  // stored at construction would still give (1, 0, 0).
  const PDEND& held = pde;
  pde.U_ = {0, 0, 2};
  pde.Omega_ = {1, 0, 0};
  pde.X0_ = {0, 1, 0};
  // r = (0, 0, 1): Omega x r = (0, -1, 0).
  const V3 V = held.freestream(0, 1, 1);
  EXPECT_EQ(V[0], 0);
  EXPECT_EQ(V[1], -1);
  EXPECT_EQ(V[2], 2);
}

TEST(PDELinearizedIncompressiblePotential3D, FreestreamCarriesFlightParameterDerivatives)
{
  DLA::VectorS<3, S6> U, Omega, X0;
  for (int i = 0; i < 3; i++)
  {
    U[i] = 0.5*(i + 1);
    Omega[i] = 0.25*(i + 1);
    X0[i] = 0.1*i;
  }
  // Seeds go in after the values, since the zero checks on slots 1 to 4 need the plain assignments
  // to leave no other derivatives.
  U[0].deriv(0) = 2.5;     // U_x in slot 0
  Omega[2].deriv(5) = 1.5; // Omega_z in slot 5
  const PDENDConvertSpace<PhysD3, PDE6> pde(U, Omega, X0);
  const Real x = 3, y = -2, z = 0.5;
  const DLA::VectorS<3, S6> V = pde.freestream(x, y, z);

  // V_x = U_x + Omega_y*r_z - Omega_z*r_y, so slot 5 is -(-2 - 0.1)*1.5 = 3.15; V_y holds
  // +Omega_z*r_x, giving 4.5, and V_z has no Omega_z term.
  EXPECT_EQ(V[0].deriv(0), 2.5);
  EXPECT_EQ(V[0].deriv(5), -(y - 0.1)*1.5);
  EXPECT_EQ(V[1].deriv(5), (x - 0)*1.5);
  EXPECT_EQ(V[2].deriv(5), 0);
  for (int slot = 1; slot < 5; slot++)
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(V[i].deriv(slot), 0) << "slot " << slot << ", component " << i;

  // The values are those of the plain equation.
  const PDE plain(V3{0.5, 1, 1.5}, V3{0.25, 0.5, 0.75}, V3{0, 0.1, 0.2});
  const V3 Vp = plain.freestream(x, y, z);
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(V[i].value(), Vp[i]) << "component " << i;
}

TEST(PDELinearizedIncompressiblePotential3D, FluxIsMinusTheGradient)
{
  const PDEND pde(V3{1, 2, 3}, V3{4, 5, 6}, V3{7, 8, 9});
  // With a zero gradient, neither the potential 42 nor the nonzero flight condition may add to the
  // flux.
  const V3 zero = pde.flux(1.5, -2, 3, 42.0, V3{0, 0, 0});
  const V3 F = pde.flux(0, 0, 0, 0.0, V3{1, -2, 0.5});
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(zero[i], 0) << i;
  EXPECT_EQ(F[0], -1);
  EXPECT_EQ(F[1], 2);
  EXPECT_EQ(F[2], -0.5);

  DLA::VectorS<3, SurrealS<1>> g;
  for (int i = 0; i < 3; i++)
  {
    g[i] = i + 1.0;
    g[i].deriv(0) = 10.0*(i + 1);
  }
  const DLA::VectorS<3, SurrealS<1>> Fs = pde.flux(0, 0, 0, SurrealS<1>(0.0), g);
  for (int i = 0; i < 3; i++)
  {
    EXPECT_EQ(Fs[i].value(), -(i + 1.0)) << i;
    EXPECT_EQ(Fs[i].deriv(0), -10.0*(i + 1)) << i;
  }
}

TEST(PDELinearizedIncompressiblePotential3D, ResidualReportHasOneEntryPerEquation)
{
  const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  DLA::VectorD<Real> one(1);
  pde.interpResidVariable(-2.5, one);
  EXPECT_EQ(one[0], -2.5);
  // The entry is overwritten, not added to: a sum would leave -2.375.
  pde.interpResidBC(0.125, one);
  EXPECT_EQ(one[0], 0.125);

  DLA::VectorD<Real> two(2);
  two[0] = 7;
  two[1] = 8;
  // The size check must come before the write, so 7 and 8 survive both refused calls.
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { pde.interpResidVariable(1.0, two); })),
            "Developer Error!!!\nAssertion \"rsdPDEOut.m() == 1\" failed ");
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { pde.interpResidBC(1.0, two); })),
            "Developer Error!!!\nAssertion \"rsdBCOut.m() == 1\" failed ");
  EXPECT_EQ(two[0], 7);
  EXPECT_EQ(two[1], 8);

  EXPECT_EQ(developerText(messageOf<DeveloperException>([&] { pde.interpResidGradient(1.0, one); })),
            "Developer Error!!!\nPDELinearizedIncompressiblePotential3D<Ta>::interpResidGradient not implemented");
  EXPECT_EQ(VARNTest::throwFileOf<DeveloperException>([&] { pde.interpResidGradient(1.0, one); }),
            "src/pde/FullPotential/PDELinearizedIncompressiblePotential3D.h");
  EXPECT_EQ(one[0], 0.125);
}

TEST(PDELinearizedIncompressiblePotential3D, AdapterIsSteadyAndSoIsItsCopy)
{
  const PDEND pde(V3{1, 2, 3}, V3{0, 0, 0}, V3{0, 0, 0});
  EXPECT_FALSE(pde.temporal());
  EXPECT_EQ(pde.time(), 0);
  const PDEND copy(pde);
  EXPECT_FALSE(copy.temporal());
  // The copy holds its own time; sharing the original's would tie it to that object's lifetime.
  EXPECT_NE(&copy.time(), &pde.time());
  EXPECT_EQ(copy.U_[2], 3);
}
