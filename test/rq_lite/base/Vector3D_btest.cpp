// 3-D vectors: angles through the sine branch and the DivideByZero_ zero threshold,
// normalisation against the squared tolerance, perpendiculars, sector tests about an axis,
// line intersection in the best coordinate plane, projection, closest approach, and text.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ModelSizeGuard.h"
#include "VectorTestTools.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector3D.h"

using RQ::Vector3D;
using RQTest::Near;
using RQTest::Same;

namespace
{

// Pins the geometry of Vector3D with expected values that can be worked out by hand, plus one
// seeded random comparison of two overloads. Tests with many inputs loop over a local table and
// use SCOPED_TRACE to show which row failed. Output arguments are preset to marker values such as
// 7, 9 or -1, so a call that must leave them alone can be told from one that writes them. The
// tests share no data of their own, but the normalisation test changes the process-wide model
// size, on which the tolerance depends.
class Vector3DTest : public RQTest::ModelSizeGuard
{
};

} // namespace

TEST_F(Vector3DTest, IncludedAngles)
{
  struct Case
  {
    Vector3D a, b;
    double angle, tol;
  };
  // This is 1e-6 radians in degrees, about 5.73e-5. The exact angle to (1, 1e-6, 0) is atan(1e-6),
  // smaller by a relative 3e-13, which fits inside the row's relative tolerance of 1e-10.
  double const small = 1e-6 * RQ::DegreesPerRadian;
  // The third row is tilted from the opposite direction by 1e-6 / 3e6 = 3.3e-13 radians, which is
  // small * 1e-6 / 3 in degrees. In the sixth row the dot product is -1 and both lengths are
  // sqrt(3), so the cosine is -1/3. A tolerance of 0.0 demands an exact zero.
  Case const cases[] = {
      // The sine branch gives full relative precision; the arc cosine would not.
      {{1, 0, 0}, {1, 1e-6, 0}, small, small * 1e-10},
      {{1, 0, 0}, {-1, 1e-6, 0}, 180.0 - small, 1e-12},
      {{0, 0, 3}, {0, -1e-6, -3e6}, 180.0 - small * 1e-6 / 3.0, 1e-12},
      {{1, 0, 0}, {0, 2, 0}, 90.0, 1e-13},
      {{1, 1, 0}, {1, 0, 0}, 45.0, 1e-13},
      {{1, 1, 1}, {-1, -1, 1}, std::acos(-1.0 / 3.0) * RQ::DegreesPerRadian, 1e-12},
      // Not longer than DivideByZero_ (1e-8): exactly 0; 5e-7 is long enough in 3-D.
      {{5e-9, 0, 0}, {0, 1, 0}, 0.0, 0.0},
      {{5e-7, 0, 0}, {0, 1, 0}, 90.0, 1e-12},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.angle);
    EXPECT_NEAR(c.a.IncludedAngle(c.b), c.angle, c.tol);
  }
  // The Normalized_ forms take unit vectors, so w is normalised first. That shrinks its y by a
  // relative 5e-13, or 5e-19, which stays within the 1e-18 allowed for the sine.
  Vector3D u(1, 0, 0), w(-1, 1e-6, 0);
  w.Normalize();
  EXPECT_NEAR(u.Normalized_IncludedAngle(w), 180.0 - small, 1e-12);
  EXPECT_NEAR(u.Normalized_IncludedAngleSin(w), 1e-6, 1e-18);
  // The dot product of these two is 4, which is no cosine, so a result of 1.0 shows the limit at
  // work.
  EXPECT_EQ(Vector3D(2, 0, 0).Normalized_IncludedAngleCos(Vector3D(2, 0, 0)), 1.0); // clamped
}

TEST_F(Vector3DTest, IncludedAngleFromHeldLengthsIsTheSameValue)
{
  // Random pairs at every scale of angle, through both branches and the zero threshold:
  // the angle from the lengths a caller holds is the one IncludedAngle computes, bit for bit.
  std::mt19937 random(3106);
  // The engine's seed is fixed, so a failing index can be run again with the same library and
  // gives the same pair.
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-12, 1);
  for (int i = 0; i < 20000; ++i)
  {
    Vector3D const a(unit(random), unit(random), unit(random));
    // Exponents -12 to 1 give sizes from 1e-14 to 0.1, so adding b to a or -a below yields angles
    // from far under rounding up to several degrees.
    double const size = std::pow(10.0, exponent(random) - 2);
    Vector3D b(unit(random) * size, unit(random) * size, unit(random) * size);
    // Kind 0 keeps b as an independent short vector. Kinds 1 and 2 make it a + b and -a + b. Kind
    // 3 shrinks it by a further 1e-6, to sizes from 1e-20 to 1e-7, on both sides of 1e-8.
    int const kind = i % 4;
    if (kind == 1 || kind == 2) // near a or near -a
      b = Vector3D::Combine(a, kind == 1 ? 1.0 : -1.0, b, 1.0);
    else if (kind == 3) // short: around the zero threshold
      b = Vector3D(b.X() * 1e-6, b.Y() * 1e-6, b.Z() * 1e-6);
    SCOPED_TRACE(i);
    double const expected = a.IncludedAngle(b);
    // The lengths go in the order of the vectors, the object's own first, so the swapped call
    // swaps them too. ASSERT stops at the first bad pair instead of reporting thousands.
    ASSERT_EQ(a.IncludedAngle(b, a.Magnitude(), b.Magnitude()), expected);
    ASSERT_EQ(b.IncludedAngle(a, b.Magnitude(), a.Magnitude()), b.IncludedAngle(a));
  }
}

// Parallel means pointing the same way: a vector times -3 is refused even at a tolerance of 2.0,
// so a loose tolerance does not let opposite directions through.
TEST_F(Vector3DTest, ParallelTests)
{
  Vector3D const a(1, -2, 0.5);
  Vector3D opposite = a;
  opposite *= -3.0;
  for (double tol : {0.0, 0.5, 1.0, 2.0})
    EXPECT_FALSE(a.Is_Parallel(opposite, tol)) << tol;
  EXPECT_TRUE(a.Is_Parallel(Vector3D(2, -4, 1), 1e-15));
  EXPECT_TRUE(a.Is_Parallel(Vector3D(1e-9, 0, 0), 0.0)); // a zero vector is parallel to all
  // The sideways parts 1e-4 and 1e-3 lie on either side of the tolerance 2e-4.
  EXPECT_TRUE(Vector3D(1, 0, 0).Is_Parallel(Vector3D(1, 1e-4, 0), 2e-4));
  EXPECT_FALSE(Vector3D(1, 0, 0).Is_Parallel(Vector3D(1, 1e-3, 0), 2e-4));
  EXPECT_TRUE(Vector3D(0, 1, 0).Normalized_Is_Parallel(Vector3D(0, 1, 0), 0.0));
  EXPECT_FALSE(Vector3D(0, 1, 0).Normalized_Is_Parallel(Vector3D(0, -1, 0), 1.0));
}

// The length itself, not its square, is held against eps^2, so vectors much shorter than eps still
// normalise. At model size 1000, 1e-15 is above 1e-16 and passes while 1e-20 fails; at model size
// 1 the limit is 1e-22 and 1e-20 passes.
TEST_F(Vector3DTest, NormalizeComparesTheLengthWithTheSquaredTolerance)
{
  struct Case
  {
    double modelSize;
    double x;
    // What Normalize must return; where it is false the vector must also keep its old components.
    bool ok;
  };
  // eps^2 is 1e-16 at the default model size and 1e-22 at model size 1.
  Case const cases[] = {
      {1000.0, 1e-15, true}, {1000.0, 1e-20, false}, {1000.0, 0.0, false}, {1.0, 1e-20, true}, {1.0, 1e-23, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.x);
    // This must come before Normalize, which uses the tolerance of the model size then in force.
    RQ::Tolerance::SetModelSize(c.modelSize);
    Vector3D v(c.x, 0, 0);
    EXPECT_EQ(v.Normalize(), c.ok);
    EXPECT_TRUE(Same(v, c.ok ? Vector3D(1, 0, 0) : Vector3D(c.x, 0, 0)));
  }
  // Length 5 is far above the limit, so the last row's model size does not matter here; the parts
  // become 3/5 and -4/5.
  Vector3D v(0, 3, -4);
  EXPECT_TRUE(v.Normalize());
  EXPECT_TRUE(Near(v, Vector3D(0, 0.6, -0.8), 1e-16));
}

TEST_F(Vector3DTest, Perpendiculars)
{
  struct Case
  {
    Vector3D a, perpendicular;
  };
  // The rows fix which perpendicular is chosen, not just that it is one: turning z from 1 to -2
  // turns the result from +y to -y. Inputs of length 2 and 3 show that the result has unit length.
  Case const cases[] = {
      {{0, 0, 1}, {0, 1, 0}},
      {{1, 0, 0}, {0, -1, 0}},
      {{0, 0, -2}, {0, -1, 0}},
      {{0, 3, 0}, {1, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}}, // too short to normalise: left as computed
  };
  for (Case const& c : cases)
    EXPECT_TRUE(Near(c.a.Perpendicular(), c.perpendicular, 1e-16));
  // For a general direction the test asks for the two defining properties, unit length and a zero
  // dot product, up to rounding.
  Vector3D const a(1, 2, 3);
  Vector3D const p = a.Perpendicular();
  EXPECT_NEAR(p.Magnitude(), 1.0, 1e-15);
  EXPECT_NEAR(p.DotProduct(a), 0.0, 1e-15);
}

TEST_F(Vector3DTest, ProductsAndCombinations)
{
  EXPECT_TRUE(Same(Vector3D(1, 0, 0).CrossProduct(Vector3D(0, 1, 0)), Vector3D(0, 0, 1)));
  EXPECT_TRUE(Same(Vector3D(0, 1, 0).CrossProduct(Vector3D(0, 0, 1)), Vector3D(1, 0, 0)));
  // (2,0,0) x (0,3,0) is (0,0,6), and its dot product with (1,1,4) is 24.
  EXPECT_EQ(Vector3D::TripleProduct(Vector3D(2, 0, 0), Vector3D(0, 3, 0), Vector3D(1, 1, 4)), 24.0);
  EXPECT_EQ(Vector3D(1, 2, 2).Magnitude(), 3.0);
  EXPECT_EQ(Vector3D(1, 2, 2).SquaredDistance(Vector3D(0, 0, 0)), 9.0);
  // The parameter weighs the second point: 0.25 * 0 + 0.75 * (4, 8, -4) = (3, 6, -3).
  EXPECT_TRUE(Same(Vector3D::AffineCombine(Vector3D(0, 0, 0), Vector3D(4, 8, -4), 0.75), Vector3D(3, 6, -3)));
  // Is_Equal measures the distance between the points, here sqrt(3 * 0.25) = 0.866. It passes at
  // 0.9 and fails at 0.8 although no component differs by more than 0.5.
  EXPECT_TRUE(Vector3D(1, 1, 1).Is_Equal(Vector3D(1.5, 1.5, 1.5), 0.9));
  EXPECT_FALSE(Vector3D(1, 1, 1).Is_Equal(Vector3D(1.5, 1.5, 1.5), 0.8)); // each component within 0.8
  Vector3D v(RQ::Vector2D(1, 2), 3);
  EXPECT_TRUE(Same(v, Vector3D(1, 2, 3)));
  // Assigning a 2-D vector also resets Z, which held 3 until now.
  v = RQ::Vector2D(4, 5);
  EXPECT_TRUE(Same(v, Vector3D(4, 5, 0)));
  EXPECT_TRUE(RQTest::Same(Vector3D(7, 8, 9).CreateVector2D(), RQ::Vector2D(7, 8)));
  double raw[6] = {1, 2, 3, 4, 5, 6};
  // Element 1 starts at raw[3], so its Y is raw[4]. This view works only while the vector is three
  // doubles without padding, as the size check below requires.
  EXPECT_EQ(Vector3D::ReinterpretArrayOf3Real64s(raw)[1].Y(), 5.0);
  EXPECT_EQ(sizeof(Vector3D), 3 * sizeof(double));
}

// The sector runs counterclockwise about n from a to b, leaving out a itself and including b.
TEST_F(Vector3DTest, SectorTestsAboutAnAxis)
{
  struct Case
  {
    char const* name;
    Vector3D n, a, b, t;
    // The coincident flag is expected in two rows: where t lies on b, and where a and b are the
    // same direction.
    bool expected, coincident;
  };
  Vector3D const x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), minusY(0, -1, 0), minusZ(0, 0, -1);
  // About z, the sweep from x to minusY covers 270 degrees, so (-1,0,0) at 180 is inside and
  // (1,-1,0) at 315 is outside. With the axis reversed, the sweep from x to y goes the long way
  // round and misses (1,1,0).
  Case const cases[] = {
      {"inside a quarter sweep", z, x, y, {1, 1, 0}, true, false},
      {"outside a quarter sweep", z, x, y, {-1, -1, 0}, false, false},
      {"first direction", z, x, y, x, false, false},
      {"last direction", z, x, y, y, true, true},
      {"reversed axis", minusZ, x, y, {1, 1, 0}, false, false},
      {"reflex sweep, larger sector", z, x, minusY, {-1, 0, 0}, true, false},
      {"reflex sweep, smaller sector", z, x, minusY, {1, -1, 0}, false, false},
      {"first and last coincide", z, x, x, y, true, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Starting from the opposite of the expected flag makes the test fail if Between does not
    // write it.
    bool coincident = !c.coincident;
    EXPECT_EQ(Vector3D::Between(c.n, c.a, c.b, c.t, &coincident), c.expected);
    EXPECT_EQ(coincident, c.coincident);
    EXPECT_EQ(Vector3D::Between(c.n, c.a, c.b, c.t, nullptr), c.expected);
  }
}

TEST_F(Vector3DTest, LineIntersections)
{
  struct Case
  {
    char const* name;
    Vector3D p, d, q, e;
    bool ok;
    // The crossing is p + s * d on the first line and q + u * e on the second.
    double s, u;
  };
  // In the skew row the lines are (s, 0, 0) and (0, 1 + u, 5); without z they cross at s = 0, u =
  // -1. Parallel lines have no crossing, so the parameters keep their preset 7.
  Case const cases[] = {
      {"in a plane z = 2", {0, 0, 2}, {1, 0, 0}, {3, -1, 2}, {0, 1, 0}, true, 3.0, 1.0},
      {"in a plane x = 1", {1, 0, 0}, {0, 1, 1}, {1, 2, 0}, {0, 0, 1}, true, 2.0, 2.0},
      {"in a plane y = -1", {0, -1, 0}, {2, 0, 0}, {1, -1, -3}, {0, 0, 1}, true, 0.5, 3.0},
      // Skew lines: the crossing of their projections on the dropped plane.
      {"skew", {0, 0, 0}, {1, 0, 0}, {0, 1, 5}, {0, 1, 0}, true, 0.0, -1.0},
      {"parallel", {0, 0, 0}, {1, 2, 3}, {1, 0, 0}, {-2, -4, -6}, false, 7.0, 7.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    double params[2] = {7, 7};
    EXPECT_EQ(Vector3D::Intersect(c.p, c.d, c.q, c.e, params), c.ok);
    EXPECT_NEAR(params[0], c.s, 1e-15);
    EXPECT_NEAR(params[1], c.u, 1e-15);
    // On success the point is taken from the first line, which matters for the skew row: (0,0,0),
    // not (0,0,5). On failure it stays untouched.
    Vector3D point(9, 9, 9);
    EXPECT_EQ(Vector3D::Intersect(c.p, c.d, c.q, c.e, point), c.ok);
    if (c.ok)
      EXPECT_TRUE(Near(point, Vector3D::Combine(c.p, 1.0, c.d, c.s), 1e-15));
    else
      EXPECT_TRUE(Same(point, Vector3D(9, 9, 9)));
  }

  struct Segments
  {
    char const* name;
    Vector3D a0, a1, b0, b1;
    bool ok;
    Vector3D point;
  };
  // End points count as part of a segment. The fourth pair would meet at x = 2, twice the first
  // segment's length. Overlapping collinear segments give false, as they have no single crossing
  // point.
  Segments const segments[] = {
      {"crossing", {0, 0, 1}, {2, 2, 1}, {0, 2, 1}, {2, 0, 1}, true, {1, 1, 1}},
      {"touching at an end point", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, true, {1, 0, 0}},
      {"touching at both starts", {0, 0, 0}, {0, 0, 3}, {0, 0, 0}, {0, 4, 0}, true, {0, 0, 0}},
      {"beyond an end", {0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 1, 0}, false, {9, 9, 9}},
      {"collinear", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, {9, 9, 9}},
  };
  for (Segments const& c : segments)
  {
    SCOPED_TRACE(c.name);
    Vector3D point(9, 9, 9);
    EXPECT_EQ(Vector3D::BoundedIntersect(c.a0, c.a1, c.b0, c.b1, point), c.ok);
    EXPECT_TRUE(Near(point, c.point, 1e-15));
  }
}

TEST_F(Vector3DTest, PointProjection)
{
  Vector3D foot;
  double s = -1;
  // The offset is (3, 4, 3), so s = 3 * 2 / 2^2 = 1.5 in units of the direction's length, and the
  // remaining (3, 4, 0) has length 5.
  EXPECT_DOUBLE_EQ(Vector3D::ProjectPoint(Vector3D(1, 1, 1), Vector3D(0, 0, 2), Vector3D(4, 5, 4), &foot, &s), 5.0);
  EXPECT_DOUBLE_EQ(s, 1.5);
  EXPECT_TRUE(Near(foot, Vector3D(1, 1, 4), 1e-15));
  s = -1;
  // Without a foot pointer just the distance is returned: s keeps its preset -1 although its
  // pointer is given.
  EXPECT_DOUBLE_EQ(Vector3D::ProjectPoint(Vector3D(1, 1, 1), Vector3D(0, 0, 2), Vector3D(4, 5, 4), nullptr, &s), 5.0);
  EXPECT_EQ(s, -1.0);
  // A direction of length 1e-9 is too short to project on, so the foot is the start point, s is 0
  // and the distance is the length of (0, 3, 4).
  EXPECT_DOUBLE_EQ(Vector3D::ProjectPoint(Vector3D(1, 1, 1), Vector3D(0, 0, 1e-9), Vector3D(1, 4, 5), &foot, &s), 5.0);
  EXPECT_EQ(s, 0.0);
  EXPECT_TRUE(Same(foot, Vector3D(1, 1, 1)));

  struct Case
  {
    Vector3D a, b, x;
    double distance, fraction;
    Vector3D foot;
  };
  // The fraction is limited to 0..1. The first point would fall at -0.25 and the third at 7/4, so
  // they go to the ends, with distances sqrt(2) and 5.
  Case const cases[] = {
      {{0, 0, 0}, {0, 4, 0}, {0, -1, 1}, std::sqrt(2.0), 0.0, {0, 0, 0}},
      {{0, 0, 0}, {0, 4, 0}, {2, 1, 0}, 2.0, 0.25, {0, 1, 0}},
      {{0, 0, 0}, {0, 4, 0}, {0, 7, 4}, 5.0, 1.0, {0, 4, 0}},
      // A segment of zero length: h is 0, so the start point with fraction 0.
      {{1, 2, 3}, {1, 2, 3}, {4, 6, 3}, 5.0, 0.0, {1, 2, 3}},
  };
  for (Case const& c : cases)
  {
    s = -1;
    EXPECT_DOUBLE_EQ(Vector3D::BoundedProjectPoint(c.a, c.b, c.x, foot, &s), c.distance);
    EXPECT_EQ(s, c.fraction);
    EXPECT_TRUE(Near(foot, c.foot, 1e-15));
  }
}

TEST_F(Vector3DTest, ClosestApproachOfTwoLines)
{
  Vector3D c1, c2;
  double s = 0, u = 0;
  // The points (s, 0, 0) and (2, -1 + 2u, 3) are nearest at s = 2, u = 0.5, a gap of 3 along z.
  EXPECT_TRUE(Vector3D::ClosestApproach(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(2, -1, 3), Vector3D(0, 2, 0),
                                        c1, c2, &s, &u));
  EXPECT_TRUE(Near(c1, Vector3D(2, 0, 0), 1e-15));
  EXPECT_TRUE(Near(c2, Vector3D(2, 0, 3), 1e-15));
  EXPECT_DOUBLE_EQ(s, 2.0);
  EXPECT_DOUBLE_EQ(u, 0.5);
  EXPECT_TRUE(Vector3D::ClosestApproach(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(2, -1, 3), Vector3D(0, 2, 0),
                                        c1, c2, nullptr, nullptr));
  EXPECT_TRUE(Near(c2, Vector3D(2, 0, 3), 1e-15));

  // Parallel lines: false, c1 = p and c2 the foot of p on the second line.
  s = u = 7;
  EXPECT_FALSE(Vector3D::ClosestApproach(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(5, 1, 0), Vector3D(2, 0, 0),
                                         c1, c2, &s, &u));
  EXPECT_TRUE(Same(c1, Vector3D(0, 0, 0)));
  EXPECT_TRUE(Near(c2, Vector3D(0, 1, 0), 1e-15));
  EXPECT_EQ(s, 0.0);
  // On (5 + 2u, 1, 0) the foot of the origin has x = 0, hence u = -2.5.
  EXPECT_DOUBLE_EQ(u, -2.5);
}

TEST_F(Vector3DTest, AffineCoordinates)
{
  double w = -1;
  // The return value is the weight of the second point, 0.5 / 2, and w receives the weight of the
  // first, so the two add up to 1.
  EXPECT_DOUBLE_EQ(Vector3D::ComputePointAffineCoords(Vector3D(0, 0, 0), Vector3D(2, 0, 0), Vector3D(0.5, 3, 0), &w),
                   0.25);
  EXPECT_DOUBLE_EQ(w, 0.75);
  // The coordinate is not limited to the segment: (6 - 1) / 2 = 2.5.
  EXPECT_DOUBLE_EQ(Vector3D::ComputePointAffineCoords(Vector3D(1, 1, 1), Vector3D(1, 1, 3), Vector3D(0, 0, 6), nullptr),
                   2.5);
  w = -1;
  // Coincident points span no line, so the whole weight goes to the first point.
  EXPECT_EQ(Vector3D::ComputePointAffineCoords(Vector3D(1, 1, 1), Vector3D(1, 1, 1), Vector3D(0, 0, 6), &w), 0.0);
  EXPECT_EQ(w, 1.0);
}

TEST_F(Vector3DTest, Text)
{
  EXPECT_STREQ(Vector3D(1, 2.5, -3).ToCharString().ConstData(), "(1.000000, 2.500000, -3.000000)");
  EXPECT_STREQ(Vector3D(0.1, 0, 1e-3).ToCharString(RQ::CharString::Format_e, 1).ConstData(),
               "(1.0e-01, 0.0e+00, 1.0e-03)");
}
