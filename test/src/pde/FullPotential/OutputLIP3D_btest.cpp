// The force and moment outputs: the force density, the projections onto a direction
// and an axis, what the flight condition changes, the derivative number types, and the
// identities of the adapted outputs.
#include <gtest/gtest.h>

#include <typeinfo>

#include "Surreal/SurrealS.h"
#include "pde/FullPotential/OutputLIP3D.h"

using namespace VARN;

namespace
{
typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<Real>> PDEND;
typedef OutputLIP3D_Force<PDEND> Force;
typedef OutputLIP3D_Moment<PDEND> Moment;
typedef OutputNDConvertSpace<PhysD3, Force> NDForce;
typedef OutputNDConvertSpace<PhysD3, Moment> NDMoment;
typedef DLA::VectorS<3, Real> V3;
typedef SurrealS<6> S6;
typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<S6>> PDEND6;

template <class Output>
Real value(const Output& output, const V3& X, const V3& n, const V3& gradq)
{
  // A start value that no case expects, so an output that failed to write J would be noticed.
  Real J = 12345;
  output(X, n, 0.0, gradq, J);
  return J;
}
} // namespace

TEST(OutputLIP3D, ForceDensityFromTheFreeStreamAlone)
{
  const V3 U{0.5, -1, 2}; // |U|^2 = 5.25
  // Omega and the centre are nonzero on purpose: the expected densities use U alone, so any
  // influence of the rotation would show.
  const PDEND pde(U, V3{0.3, 0.2, 0.1}, V3{1, 1, 1});
  const Force force(pde, 1, 0, 0);
  struct Case { const char* name; V3 gradq; Real c; };
  // The density is c = -0.5 |g|^2 - U . g. For g = -U this is (-0.5 + 1) * 5.25, for g = U it is
  // (-0.5 - 1) * 5.25, and the last case gives c = 1.
  const Case cases[] = {
    {"no perturbation", {0, 0, 0}, 0},
    {"gradient against the stream", {-0.5, 1, -2}, 0.5*5.25},
    {"gradient along the stream", {0.5, -1, 2}, -1.5*5.25},
    // -0.5*(1 + 4 + 4) - (0.5 - 2 - 4)
    {"any gradient", {1, 2, -2}, -0.5*9 + 5.5},
  };
  const V3 n{0, 0.6, 0.8};
  // The force vector is c * n. The direction (1, 0, 0) given to the output plays no part in it,
  // since it is applied only in the projection.
  for (const Case& c : cases)
  {
    DLA::VectorS<3, Real> F;
    force.forceVector(n[0], n[1], n[2], 0.0, c.gradq[0], c.gradq[1], c.gradq[2], F);
    EXPECT_EQ(F[0], c.c*n[0]) << c.name;
    EXPECT_EQ(F[1], c.c*n[1]) << c.name;
    EXPECT_EQ(F[2], c.c*n[2]) << c.name;
  }
}

TEST(OutputLIP3D, ForceAndMomentProjections)
{
  const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{1, 2, 3});
  const V3 n{0, 0, 1}, X{2, 4, 3}, gradq{-1, 0, 0}; // c = 0.5, F = (0, 0, 0.5), r = (1, 2, 0)
  struct Case { const char* name; Real J, expected; };
  // Direction and axis are used as given, without scaling to unit length: (0, 0, -3) turns 0.5
  // into -1.5, and an axis of length 2 doubles the moment. Callers who want a plain component must
  // pass a unit vector.
  const Case cases[] = {
    {"force along the normal", value(NDForce(pde, 0, 0, 1), X, n, gradq), 0.5},
    {"force across the normal", value(NDForce(pde, 1, 0, 0), X, n, gradq), 0},
    {"force, direction of length 3", value(NDForce(pde, 0, 0, -3), X, n, gradq), -1.5},
    {"force, zero direction", value(NDForce(pde, 0, 0, 0), X, n, gradq), 0},
    // r x F = (1, -0.5, 0)
    {"moment about x", value(NDMoment(pde, 1, 0, 0), X, n, gradq), 1},
    {"moment about y", value(NDMoment(pde, 0, 1, 0), X, n, gradq), -0.5},
    {"moment about z", value(NDMoment(pde, 0, 0, 1), X, n, gradq), 0},
    {"moment, axis of length 2", value(NDMoment(pde, 0, 2, 0), X, n, gradq), -1},
    {"moment at the rotation centre", value(NDMoment(pde, 1, 1, 1), V3{1, 2, 3}, n, gradq), 0},
    {"moment without perturbation", value(NDMoment(pde, 1, 0, 0), X, n, V3{0, 0, 0}), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.J, c.expected) << c.name;
}

// The outputs are built once and the PDE is changed afterwards. They must see the new values, so
// they refer to the PDE instead of keeping copies, and the PDE has to outlive them.
TEST(OutputLIP3D, OutputsFollowThePDEsFreeStreamAndCentre)
{
  PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  const NDForce force(pde, 0, 0, 1);
  const NDMoment moment(pde, 1, 0, 0);
  const V3 X{0, 2, 0}, n{0, 0, 1}, gradq{-1, 0, 0};
  const Real F0 = value(force, X, n, gradq), M0 = value(moment, X, n, gradq);
  EXPECT_EQ(F0, 0.5);
  EXPECT_EQ(M0, 1); // r x F = (2*0.5, 0, 0)

  // The rotation rate enters neither the force density nor the moment arm, so both results stay
  // exactly as they were.
  pde.Omega_ = {3, -2, 1};
  EXPECT_EQ(value(force, X, n, gradq), F0);
  EXPECT_EQ(value(moment, X, n, gradq), M0);

  // Moving the centre to y = 1 halves the arm from 2 to 1 and the moment from 1 to 0.5. The force
  // has no arm and keeps its value.
  pde.X0_ = {0, 1, 0};
  EXPECT_EQ(value(force, X, n, gradq), F0);
  EXPECT_EQ(value(moment, X, n, gradq), 0.5);

  pde.U_ = {2, 0, 0}; // c = -0.5 + 2
  EXPECT_EQ(value(force, X, n, gradq), 1.5);
}

TEST(OutputLIP3D, DerivativesWithRespectToThePotentialAndTheFlightParameters)
{
  // One potential DOF: dJ/dqx = -(qx + Ux)*n.d for the force.
  const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  const NDForce force(pde, 0, 0, 1);
  DLA::VectorS<3, SurrealS<1>> g;
  // Assigning the value clears the derivative, so the seed comes second. With gradient (0.5, 0, 0)
  // the density is -0.125 - 0.5 = -0.625 and its derivative -(0.5 + 1) = -1.5.
  g[0] = 0.5;
  g[0].deriv(0) = 1;
  g[1] = 0.0;
  g[2] = 0.0;
  SurrealS<1> J;
  force(V3{0, 0, 0}, V3{0, 0, 1}, SurrealS<1>(0.0), g, J);
  EXPECT_EQ(J.value(), -0.5*0.25 - 0.5);
  EXPECT_EQ(J.deriv(0), -(0.5 + 1));

  // Flight parameters: dU_x in slot 0, dX0_y in slot 4.
  DLA::VectorS<3, S6> U(S6(0.0)), Omega(S6(0.0)), X0(S6(0.0));
  U[0] = 1.0;
  U[0].deriv(0) = 1;
  X0[1].deriv(4) = 1;
  const PDEND6 pde6(U, Omega, X0);
  const V3 X{0, 2, 0}, n{0, 0, 1}, gradq{-1, 0, 0};
  S6 Jf, Jm;
  // Position, normal and gradient are plain numbers here. The derivatives enter through the PDE
  // alone and appear in the result, which therefore has to be an S6.
  OutputNDConvertSpace<PhysD3, OutputLIP3D_Force<PDEND6>>(pde6, 0, 0, 1)(X, n, 0.0, gradq, Jf);
  OutputNDConvertSpace<PhysD3, OutputLIP3D_Moment<PDEND6>>(pde6, 1, 0, 0)(X, n, 0.0, gradq, Jm);
  // c = -0.5 + Ux: dc/dUx = 1. Mx = ry*c with ry = 2 - X0y: dMx/dUx = 2, dMx/dX0y = -c.
  EXPECT_EQ(Jf.value(), 0.5);
  EXPECT_EQ(Jf.deriv(0), 1);
  EXPECT_EQ(Jm.value(), 1);
  EXPECT_EQ(Jm.deriv(0), 2);
  EXPECT_EQ(Jm.deriv(4), -0.5);
  // These slots were never seeded and must be exactly zero. Slot 4 is seeded, yet it is zero for
  // the force as well, because the force does not depend on the centre.
  for (int j : {1, 2, 3, 5})
  {
    EXPECT_EQ(Jf.deriv(j), 0) << j;
    EXPECT_EQ(Jm.deriv(j), 0) << j;
  }
  EXPECT_EQ(Jf.deriv(4), 0);
}

TEST(OutputLIP3D, AdaptedOutputsNameTheirOwnType)
{
  const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  const NDForce force(pde, 1, 0, 0);
  const NDMoment moment(pde, 1, 0, 0);
  const Force bare(pde, 1, 0, 0);
  // Base references make the calls below go through run-time dispatch, as in code that knows an
  // output only by its base.
  const OutputBase& f = force;
  const OutputBase& m = moment;
  EXPECT_EQ(f.derivedTypeID(), typeid(NDForce));
  EXPECT_EQ(m.derivedTypeID(), typeid(NDMoment));
  EXPECT_EQ(static_cast<const OutputBase&>(bare).derivedTypeID(), typeid(Force));
  EXPECT_NE(f.derivedTypeID(), m.derivedTypeID());
  EXPECT_NE(f.derivedTypeID(), typeid(Force));
  // The cast returns the same object, not a copy. It accepts only the exact type, so the adapter
  // cannot be cast to the Force it was made from.
  EXPECT_EQ(&f.cast<NDForce>(), &force);
  EXPECT_THROW(f.cast<Force>(), AssertionException);
  EXPECT_THROW(m.cast<NDForce>(), AssertionException);
  EXPECT_FALSE(force.temporal());
  EXPECT_EQ(force.direction()[0], 1);
}
