// The four boundary conditions: coefficients and data at points, the control surface's
// turned normal (including a normal along the hinge), construction from sub-dictionaries
// with its failures, the dumps, the sensitivity and Jacobian number types, and casts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Surreal/SurrealS.h"
#include "pde/FullPotential/BCLinearizedIncompressiblePotential3D.h"
#include "src/pde/PDETestTools.h"

using namespace VARN;
using VARNTest::bcEntry;
using VARNTest::developerText;
using VARNTest::messageOf;

namespace
{
typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<Real>> PDEND;
typedef DLA::VectorS<3, Real> V3;
typedef BCLinearizedIncompressiblePotential3D<BCTypeWall, Real> Wall;
typedef BCLinearizedIncompressiblePotential3D<BCTypeDirichlet, Real> Dirichlet;
typedef BCLinearizedIncompressiblePotential3D<BCTypeNeumann, Real> Neumann;
typedef BCLinearizedIncompressiblePotential3D<BCTypeControl, Real> Control;
typedef SurrealS<6> S6;
typedef PDENDConvertSpace<PhysD3, PDELinearizedIncompressiblePotential3D<S6>> PDEND6;

// Has to be the same double that the control surface stores for 90 degrees. The turned normal is
// later compared exactly with std::cos(halfPi), which is about 6e-17 and not 0.
const Real halfPi = 1.5707963267948966;

// Works for every condition because they share one data() argument list: position, time, normal,
// result. The time is fixed at 0.
template <class BC>
Real datum(const BC& bc, const V3& X, const V3& n)
{
  // An unlikely start value, so a data() that left its result untouched would fail the comparisons
  // instead of passing on a leftover 0.
  Real g = 12345;
  bc.data(X[0], X[1], X[2], 0.0, n[0], n[1], n[2], g);
  return g;
}

template <class BC>
std::string dumped(const BC& bc, int indent)
{
  std::ostringstream out;
  // Seventeen digits reproduce a double exactly, which is why the expected dumps contain numbers
  // such as 0.59999999999999998 for 0.6.
  out.precision(17);
  bc.dump(indent, out);
  return out.str();
}

// A control-surface entry; an empty hinge or a NaN deflection leaves the key out.
PyDict controlEntry(const std::vector<Real>& hinge, Real deflect)
{
  PyDict d;
  d["BCType"] = std::string("ControlSurface");
  if (!hinge.empty())
    d["hinge"] = hinge;
  // NaN compares unequal to everything, itself included, so the marker can only be recognised
  // through isnan.
  if (!std::isnan(deflect))
    d["deflect"] = deflect;
  return d;
}

// Pass this as the deflection of controlEntry to get an entry without the "deflect" key.
const Real absent = std::nan("");
} // namespace

TEST(BCLinearizedIncompressiblePotential3D, CoefficientsAndData)
{
  // The three vectors are the free stream U, the rotation rate Omega and the rotation centre X0.
  // Together they give the undisturbed velocity V = U + Omega x (X - X0) that the wall datum uses.
  const PDEND plain(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  const PDEND yawing(V3{1, 0, 0}, V3{0, 0, 1}, V3{0, 0, 0});
  const PDEND sideways(V3{0, 1, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  const Wall wall(plain);
  const Wall wallYawing(yawing);
  const Dirichlet dirichlet(2.5);
  const Neumann neumann(-0.75);
  const Control flap(sideways, V3{0, 0, 1}, 90.0);

  // Storing a callable lets conditions of four unrelated types share one table. The lambdas
  // capture the conditions by reference, so the conditions have to be declared before the table
  // and live as long as it does.
  struct Case { const char* name; std::function<Real(const V3&, const V3&)> g; V3 X, n; Real expected; };
  // The wall datum is -V . n: a stream (1, 0, 0) gives 0 on the normal (0, 0, 1) and -1 on (1, 0,
  // 0). The Dirichlet and Neumann data are the stored constant, so their arbitrary point (9, -8,
  // 7) has no influence.
  const Case cases[] = {
    {"wall, normal across the stream", [&](const V3& X, const V3& n) { return datum(wall, X, n); },
     {0.3, 0.2, 0.1}, {0, 0, 1}, 0},
    {"wall, normal along the stream", [&](const V3& X, const V3& n) { return datum(wall, X, n); },
     {0.3, 0.2, 0.1}, {1, 0, 0}, -1},
    // V = (1, 1, 0) at (1, 0, 0) under the yaw rate.
    {"wall, rotating body", [&](const V3& X, const V3& n) { return datum(wallYawing, X, n); },
     {1, 0, 0}, {0, 1, 0}, -1},
    {"Dirichlet", [&](const V3& X, const V3& n) { return datum(dirichlet, X, n); }, {9, -8, 7}, {0, 1, 0}, 2.5},
    {"Neumann", [&](const V3& X, const V3& n) { return datum(neumann, X, n); }, {9, -8, 7}, {0, 1, 0}, -0.75},
    // n' = (cos 90deg, 1, 0) and V = (0, 1, 0).
    {"control surface", [&](const V3& X, const V3& n) { return datum(flap, X, n); }, {0, 0, 0}, {1, 0, 0}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.g(c.X, c.n), c.expected) << c.name;

  // A belongs to the potential and B to its normal derivative. (1, 0) therefore prescribes the
  // value, and (0, 1) the normal derivative, which is what the wall, Neumann and control surface
  // conditions do.
  struct Coefficients { const char* name; Real A, B, expectedA, expectedB; };
  Real A[4], B[4];
  // These calls come before the table below because its rows copy A[i] and B[i] when they are
  // built.
  wall.coefficients(A[0], B[0]);
  dirichlet.coefficients(A[1], B[1]);
  neumann.coefficients(A[2], B[2]);
  flap.coefficients(A[3], B[3]);
  const Coefficients coefficients[] = {
    {"wall", A[0], B[0], 0, 1}, {"Dirichlet", A[1], B[1], 1, 0},
    {"Neumann", A[2], B[2], 0, 1}, {"control surface", A[3], B[3], 0, 1}};
  for (const Coefficients& c : coefficients)
  {
    EXPECT_EQ(c.A, c.expectedA) << c.name;
    EXPECT_EQ(c.B, c.expectedB) << c.name;
  }
  // Even an extreme last argument such as -1e300 has to be accepted; a range check on the state
  // would break this.
  EXPECT_TRUE(wall.isValidState(0, 0, 1, -1e300));
  EXPECT_TRUE(flap.isValidState(0, 0, 1, 0.0));
}

TEST(BCLinearizedIncompressiblePotential3D, ControlSurfaceTurnsTheNormalAboutTheHinge)
{
  const PDEND pde(V3{0.6, -0.3, 0.2}, V3{0, 0, 0}, V3{0, 0, 0});

  // Right-handed: a positive angle turns n towards h x n.
  const Control zHinge(pde, V3{0, 0, 1}, 90.0);
  const V3 turned = zHinge.turnedNormal(1, 0, 0);
  // Exact comparison is possible because the x component is 1 * cos(theta) with nothing along the
  // hinge to add. It holds only while the degrees are converted to precisely halfPi.
  EXPECT_EQ(turned[0], std::cos(halfPi));
  EXPECT_EQ(turned[1], 1);
  EXPECT_EQ(turned[2], 0);

  // A hinge of any length; the part of n along the hinge stays.
  const Control slanted(pde, V3{3, 0, 4}, -90.0);
  const V3 n{0, 0.6, 0.8};
  const V3 t = slanted.turnedNormal(n[0], n[1], n[2]);
  // h = (0.6, 0, 0.8): n . h = 0.64 stays, |n'| = 1, and n' is n turned by -90 degrees.
  EXPECT_NEAR(t[0]*0.6 + t[2]*0.8, 0.64, 1e-15);
  EXPECT_NEAR(t[0]*t[0] + t[1]*t[1] + t[2]*t[2], 1, 1e-15);
  const V3 p{-0.384, 0.6, 0.288};             // n minus its part along h
  const V3 hxp{0 - 0.8*0.6, 0.8*-0.384 - 0.6*0.288, 0.6*0.6 - 0}; // h x p
  // n - p is the part along the hinge, (0.384, 0, 0.512). At -90 degrees the cosine removes p and
  // the sine of -1 subtracts h x p = (-0.48, -0.48, 0.36), so t = (0.864, 0.48, 0.152).
  for (int i = 0; i < 3; i++)
    EXPECT_NEAR(t[i], n[i] - p[i] - hxp[i], 1e-15) << i;

  // Without deflection the datum is the wall datum.
  const Control flat(pde, V3{0, 1, 1}, 0.0);
  const Wall wall(pde);
  // m is a unit normal, and V is (0.6, -0.3, 0.2) everywhere because Omega is zero, so both data
  // are -0.236. A tolerance is needed since the control surface passes m through the turning
  // arithmetic, with a hinge whose length is the square root of 2.
  const V3 X{0.5, 0.25, -1}, m{0.48, 0.6, 0.64};
  EXPECT_NEAR(datum(flat, X, m), datum(wall, X, m), 1e-15);
}

// With n parallel to the hinge, both h x n and the part of n across the hinge vanish. A turn that
// normalised either of them would divide by zero, and that is what the isfinite check would catch.
TEST(BCLinearizedIncompressiblePotential3D, ControlSurfaceLeavesANormalAlongTheHingeAsItIs)
{
  const PDEND pde(V3{0.6, -0.3, 0.2}, V3{0.1, 0.2, 0.3}, V3{0, 0, 0});
  const Control flap(pde, V3{0, 0, 2}, 30.0);
  const Wall wall(pde);
  // X lies on the rotation axis through the origin, so the rotation adds nothing beyond rounding
  // and V . n is close to 0.2 s. The datum is near -0.2 for s = 1 and near 0.2 for s = -1.
  const V3 X{1, 2, 3};
  for (const Real s : {1.0, -1.0})
  {
    const V3 t = flap.turnedNormal(0, 0, s);
    EXPECT_EQ(t[0], 0) << s;
    EXPECT_EQ(t[1], 0) << s;
    EXPECT_EQ(t[2], s) << s;
    const Real g = datum(flap, X, V3{0, 0, s});
    EXPECT_TRUE(std::isfinite(g)) << s;
    // Equality is exact here, unlike in the zero deflection case: an unchanged normal must lead to
    // the very same arithmetic as the wall.
    EXPECT_EQ(g, datum(wall, X, V3{0, 0, s})) << s;
  }
}

TEST(BCLinearizedIncompressiblePotential3D, HingeWithoutDirectionIsRefused)
{
  const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  EXPECT_EQ(messageOf<RuntimeException>([&] { Control(pde, V3{0, 0, 0}, 5.0); }),
            "The control surface hinge (0, 0, 0) has no direction: its length is 0.");
  // The squares of 1e300 overflow, so the computed length is infinite. Dividing by it would give a
  // zero hinge, which is why a non-finite length is refused just like a zero one.
  EXPECT_EQ(messageOf<RuntimeException>([&] { Control(pde, V3{1e300, 0, 1e300}, 5.0); }),
            "The control surface hinge (1e+300, 0, 1e+300) has no direction: its length is inf.");

  // From a sub-dictionary the message names the key.
  const PyDict flap = controlEntry({0, 0, 0}, absent);
  // The second and third arguments give the path and the key under which the entry is known. The
  // constructor adds its own key to them, which yields Case.BCDict.Flap.hinge in the message.
  const PyDict entry(flap, "Case.BCDict", "Flap");
  EXPECT_EQ(messageOf<RuntimeException>([&] { Control(pde, entry); }),
            "The control surface hinge Case.BCDict.Flap.hinge = (0, 0, 0) has no direction: its length is 0.");
}

TEST(BCLinearizedIncompressiblePotential3D, ControlSurfaceFromItsSubDictionary)
{
  const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  // The dump shows what the constructor keeps: the hinge (0, 0, 2) scaled to unit length and the
  // 90 degrees turned into radians.
  const Control flap(pde, controlEntry({0, 0, 2}, 90));
  EXPECT_EQ(dumped(flap, 0),
            "BCLinearizedIncompressiblePotential3D<BCTypeControl, Real>:\n"
            "  (hx_, hy_, hz_) = (0, 0, 1)\n"
            "  theta_ = (1.5707963267948966)\n");
  // Without the "deflect" key the angle falls back to 0, whereas the hinge has no usable default.
  const Control level(pde, controlEntry({0, 0, 2}, absent));
  EXPECT_EQ(dumped(level, 0),
            "BCLinearizedIncompressiblePotential3D<BCTypeControl, Real>:\n"
            "  (hx_, hy_, hz_) = (0, 0, 1)\n"
            "  theta_ = (0)\n");

  // The hinge must hold three numbers; an absent hinge holds none.
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { Control(pde, controlEntry({1, 0}, 5)); })),
            "Developer Error!!!\nAssertion \"s.size() == (std::size_t)M\" failed.\ns.size() = 2, M = 3");
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { Control(pde, controlEntry({}, 5)); })),
            "Developer Error!!!\nAssertion \"s.size() == (std::size_t)M\" failed.\ns.size() = 0, M = 3");

  // Construction only reads the sub-dictionary.
  PyDict d = controlEntry({0, 0, 2}, 10);
  const Control read(pde, d);
  EXPECT_EQ(d.str(), "{'BCType': 'ControlSurface', 'hinge': [0.0, 0.0, 2.0], 'deflect': 10.0}");
}

TEST(BCLinearizedIncompressiblePotential3D, DumpsOfEveryType)
{
  const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  // The header is indented by the given amount and the members by two more: an indent of 2 puts
  // bcdata_ at column 4, an indent of 1 at column 3.
  EXPECT_EQ(dumped(Wall(pde), 2), "  BCLinearizedIncompressiblePotential3D<BCTypeWall, Real>:\n");
  EXPECT_EQ(dumped(Dirichlet(2.5), 2),
            "  BCLinearizedIncompressiblePotential3D<BCTypeDirichlet, Real>:\n    bcdata_ = 2.5\n");
  EXPECT_EQ(dumped(Neumann(-1), 1), " BCLinearizedIncompressiblePotential3D<BCTypeNeumann, Real>:\n   bcdata_ = -1\n");

  const PDEND6 pde6(DLA::VectorS<3, S6>(S6(1.0)), DLA::VectorS<3, S6>(S6(0.0)), DLA::VectorS<3, S6>(S6(0.0)));
  // The hinge is given in plain numbers and only the angle as an S6, so the dump prints theta_
  // with six derivatives and the hinge without. They are zero because S6(90.0) seeds none.
  const BCLinearizedIncompressiblePotential3D<BCTypeControl, S6> flap6(pde6, V3{0, 3, 4}, S6(90.0));
  EXPECT_EQ(dumped(flap6, 0),
            "BCLinearizedIncompressiblePotential3D<BCTypeControl, Real>:\n"
            "  (hx_, hy_, hz_) = (0, 0.59999999999999998, 0.80000000000000004)\n"
            "  theta_ = ((1.5707963267948966;0,0,0,0,0,0))\n");
}

TEST(BCLinearizedIncompressiblePotential3D, DataInTheCallersNumberType)
{
  // Sensitivity: the wall and control data carry the free stream's derivatives.
  DLA::VectorS<3, S6> U, Omega, X0;
  for (int i = 0; i < 3; i++)
  {
    // Values are assigned before derivatives are seeded, because assigning a plain number to a
    // Surreal clears its derivatives. For the same reason U[0] later gets its 1 through value().
    U[i] = 0.0;
    Omega[i] = 0.0;
    X0[i] = 0.0;
    U[i].deriv(i) = 1; // dU_i/dp_i = 1
  }
  U[0].value() = 1;
  Omega[2].deriv(5) = 1;
  const PDEND6 pde6(U, Omega, X0);
  const BCLinearizedIncompressiblePotential3D<BCTypeWall, S6> wall6(pde6);
  S6 g;
  // n = (0.6, 0.8, 0) at X = (0, 2, 0): V = U + Omega x X, dV/dOmega_z = (-2, 0, 0).
  wall6.data(0, 2, 0, 0, 0.6, 0.8, 0, g);
  EXPECT_EQ(g.value(), -0.6);
  // With g = -V . n, the derivative by U_i is -n_i and the one by Omega_z is -(-2 * 0.6) = 1.2.
  // Slots 3 and 4 stay zero because nothing was seeded there.
  const Real expected[6] = {-0.6, -0.8, 0, 0, 0, 0.6*2};
  for (int j = 0; j < 6; j++)
    EXPECT_EQ(g.deriv(j), expected[j]) << j;

  const BCLinearizedIncompressiblePotential3D<BCTypeDirichlet, S6> dirichlet6(4.0);
  // g still holds the wall's derivatives at this point, so the zeros checked below show that the
  // datum overwrites them.
  dirichlet6.data(0, 2, 0, 0, 0.6, 0.8, 0, g);
  EXPECT_EQ(g.value(), 4);
  for (int j = 0; j < 6; j++)
    EXPECT_EQ(g.deriv(j), 0) << j;

  // At zero deflection the turned normal equals n, so the wall's value and derivatives must come
  // out again, up to the rounding of the turn.
  const BCLinearizedIncompressiblePotential3D<BCTypeControl, S6> flap6(pde6, V3{0, 0, 1}, S6(0.0));
  S6 gc;
  flap6.data(0, 2, 0, 0, 0.6, 0.8, 0, gc);
  EXPECT_NEAR(gc.value(), -0.6, 1e-15);
  for (int j = 0; j < 6; j++)
    EXPECT_NEAR(gc.deriv(j), expected[j], 1e-15) << j;

  // Jacobian: a datum asked for as a one-derivative number has a zero derivative.
  const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  SurrealS<1> g1;
  // The 99 is a marker: it has to be replaced by 0, since the datum does not depend on the
  // potential. It is set again before the Dirichlet call so that each condition is tested on its
  // own.
  g1.deriv(0) = 99;
  Wall(pde).data(0, 0, 0, 0, 1, 0, 0, g1);
  EXPECT_EQ(g1.value(), -1);
  EXPECT_EQ(g1.deriv(0), 0);
  g1.deriv(0) = 99;
  Dirichlet(3).data(0, 0, 0, 0, 1, 0, 0, g1);
  EXPECT_EQ(g1.value(), 3);
  EXPECT_EQ(g1.deriv(0), 0);
}

TEST(BCLinearizedIncompressiblePotential3D, AdaptersBuildFromSubDictionariesAndCastByTheirOwnType)
{
  typedef BCNDConvertSpace<PhysD3, Dirichlet> NDDirichlet;
  typedef BCNDConvertSpace<PhysD3, Neumann> NDNeumann;
  const PDEND pde(V3{1, 0, 0}, V3{0, 0, 0}, V3{0, 0, 0});
  PyDict d = bcEntry("Dirichlet");
  d["q"] = 2.5;
  const NDDirichlet adapted(pde, d);
  // Going through the base reference tests the run-time type identity, not the static type.
  const BCBase& bc = adapted;
  EXPECT_FALSE(adapted.temporal());
  EXPECT_EQ(bc.derivedTypeID(), typeid(NDDirichlet));
  Real g = 0;
  bc.cast<NDDirichlet>().data(V3{1, 2, 3}, V3{0, 0, 1}, g);
  EXPECT_EQ(g, 2.5);

  const std::string wrong = "Developer Error!!!\nAssertion \"typeid(BC) == derivedTypeID()\" failed ";
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { bc.cast<NDNeumann>(); })), wrong);
  // The cast demands the exact type. Asking for Dirichlet is refused although the object is the
  // adapter made from Dirichlet, so callers must name the adapter type.
  EXPECT_EQ(developerText(messageOf<AssertionException>([&] { bc.cast<Dirichlet>(); })), wrong);
  EXPECT_EQ(VARNTest::throwFileOf<AssertionException>([&] { bc.cast<Dirichlet>(); }), "src/pde/BCCategory.h");

  // A bare condition names itself.
  const Dirichlet bare(1.0);
  EXPECT_EQ(static_cast<const BCBase&>(bare).derivedTypeID(), typeid(Dirichlet));

  // A required parameter that is absent, reported under the entry's path.
  const PyDict far = bcEntry("Neumann");
  // An empty path gives "Far.gradqn" without a leading dot.
  EXPECT_EQ(messageOf<NoDefaultException>([&] { NDNeumann(pde, PyDict(far, "", "Far")); }),
            "No default value available for the parameter\n\nFar.gradqn\n\nParameter help: Neumann BC value");
}
