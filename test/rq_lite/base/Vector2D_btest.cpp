// 2-D vectors: angles through the sine branch and the SamePoint_ zero threshold, sector
// tests with reflex sweeps, line and segment intersection, projection, and text.
#include <gtest/gtest.h>

#include <cmath>

#include "ModelSizeGuard.h"
#include "VectorTestTools.h"
#include "rq/base/Vector2D.h"

using RQ::Vector2D;
using RQTest::Near;
using RQTest::Same;

namespace
{

// Adds nothing to its base; every test below runs inside its own freshly built guard object, which
// matters where an expected value rests on the default model size.
class Vector2DTest : public RQTest::ModelSizeGuard
{
};

} // namespace

TEST_F(Vector2DTest, LayoutIsAnArrayOfDoubles)
{
  double raw[4] = {1, 2, 3, 4};
  // The result is a view of raw, not a copy: v[1] starts at raw + 2, and adding (10, 20) through
  // v[0] turns raw[0] from 1 into 11 and raw[1] from 2 into 22.
  Vector2D* v = Vector2D::ReinterpretArrayOf2Real64s(raw);
  EXPECT_EQ(sizeof(Vector2D), 2 * sizeof(double));
  EXPECT_EQ(v[1].U(), 3.0);
  EXPECT_EQ(v[1].V(), 4.0);
  EXPECT_EQ(v[1].Data(), raw + 2);
  v[0] += Vector2D(10, 20);
  EXPECT_EQ(raw[0], 11.0);
  EXPECT_EQ(raw[1], 22.0);
  // A single double fills both components, in construction and in assignment alike.
  Vector2D a(3.0);
  EXPECT_TRUE(Same(a, Vector2D(3, 3)));
  a = -1.0;
  EXPECT_TRUE(Same(a, Vector2D(-1, -1)));
}

TEST_F(Vector2DTest, IncludedAngles)
{
  struct Case
  {
    Vector2D a, b;
    double angle, tol;
  };
  // One microradian in degrees. Its cosine is about 1 - 5e-13, where the spacing of doubles would
  // leave an arccosine only about four good digits, so the relative tolerance of 1e-10 below needs
  // the sine.
  double const small = 1e-6 * RQ::DegreesPerRadian;
  Case const cases[] = {
      // Near 0 and 180 the sine gives the angle to full relative precision.
      {{1, 0}, {1, -1e-6}, small, small * 1e-10},
      {{1, 0}, {1, 1e-6}, small, small * 1e-10},
      {{1, 0}, {-1, 1e-6}, 180.0 - small, 1e-12},
      {{2, 0}, {0, -3}, 90.0, 1e-13},
      {{1, 1}, {1, 0}, 45.0, 1e-13},
      {{1, 0}, {-1, -1}, 135.0, 1e-13},
      // Not longer than SamePoint_ (1e-6 at the default model size): exactly 0.
      {{5e-7, 0}, {0, 1}, 0.0, 0.0},
      {{0, 1}, {0, 0}, 0.0, 0.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.angle);
    EXPECT_NEAR(c.a.IncludedAngle(c.b), c.angle, c.tol);
    // The included angle carries no sign: (1, -1e-6) and (1, 1e-6) give the same value from (1,
    // 0).
    EXPECT_GE(c.a.IncludedAngle(c.b), 0.0);
  }
  Vector2D const u(1, 0);
  Vector2D w(1, -1e-6);
  // The Normalized_ calls take unit vectors, so w is scaled first; u already has length 1.
  w.Normalize();
  EXPECT_NEAR(u.Normalized_IncludedAngle(w), small, small * 1e-9);
  // Unlike the angle, the sine is signed: negative for a clockwise turn from u to w.
  EXPECT_NEAR(u.Normalized_IncludedAngleSin(w), -1e-6, 1e-18);
  EXPECT_EQ(Vector2D(2, 0).Normalized_IncludedAngleCos(Vector2D(3, 0)), 1.0); // clamped
}

TEST_F(Vector2DTest, ParallelTests)
{
  Vector2D const a(1, 2);
  Vector2D const opposite(-2, -4);
  // Parallel means pointing the same way, so opposite vectors fail however wide the tolerance.
  for (double tol : {0.0, 0.5, 1.0, 2.0})
    EXPECT_FALSE(a.Is_Parallel(opposite, tol)) << tol;
  EXPECT_TRUE(a.Is_Parallel(Vector2D(3, 6), 0.0));
  EXPECT_TRUE(a.Is_Parallel(Vector2D(0, 0), 0.0));
  // The sine between the vectors is about 2e-4 here and 2e-3 in the next check, on either side of
  // the tolerance.
  EXPECT_TRUE(a.Is_Parallel(Vector2D(1, 2.001), 1e-3));
  EXPECT_FALSE(a.Is_Parallel(Vector2D(1, 2.01), 1e-3));
  EXPECT_TRUE(Vector2D(1, 0).Normalized_Is_Parallel(Vector2D(1, 0), 0.0));
  EXPECT_FALSE(Vector2D(1, 0).Normalized_Is_Parallel(Vector2D(-1, 0), 1.0));
}

TEST_F(Vector2DTest, LengthsAndCombinations)
{
  Vector2D v(3, 4);
  EXPECT_EQ(v.Magnitude(), 5.0);
  EXPECT_EQ(v.Distance(Vector2D(0, 0)), 5.0);
  EXPECT_TRUE(v.Normalize());
  EXPECT_TRUE(Near(v, Vector2D(0.6, 0.8), 1e-16));
  Vector2D tiny(1e-20, 0);
  // A vector too short to normalise gives false and keeps its value, so callers must look at the
  // result.
  EXPECT_FALSE(tiny.Normalize());
  EXPECT_TRUE(Same(tiny, Vector2D(1e-20, 0)));
  EXPECT_TRUE(Same(Vector2D(2, 5).Perpendicular(), Vector2D(-5, 2)));
  EXPECT_EQ(Vector2D(1, 0).CrossProduct(Vector2D(0, 1)), 1.0);
  // The fraction weighs the second point: 0.25 of the way from (0, 0) to (4, 8) is (1, 2).
  EXPECT_TRUE(Same(Vector2D::AffineCombine(Vector2D(0, 0), Vector2D(4, 8), 0.25), Vector2D(1, 2)));
  EXPECT_TRUE(Same(Vector2D::Combine(Vector2D(1, 0), 2.0, Vector2D(0, 1), -3.0), Vector2D(2, -3)));
  // The slack of 1e-12 absorbs the rounding in 1.6 - 1 and 1.8 - 1.
  EXPECT_TRUE(Vector2D(1, 1).Is_Equal(Vector2D(1.6, 1.8), 1.0 + 1e-12)); // distance 1
  EXPECT_FALSE(Vector2D(1, 1).Is_Equal(Vector2D(1.7, 1.8), 1.0));        // each component within 1
  EXPECT_TRUE(Vector2D(0.6, 0.8).Is_Zero(1.0));
}

TEST_F(Vector2DTest, SectorTests)
{
  struct Case
  {
    char const* name;
    // These are points; the directions are taken from o. The sweep runs counter-clockwise from a
    // to b, leaving out a's direction and including b's. So (0, 0), at 225 degrees, is outside a
    // sweep of 90 and inside one of 270.
    Vector2D a, t, b;
    bool expected;
  };
  Vector2D const o(1, 1);
  // Directions from o: a along +U, b along +V (a quarter turn) or -V (three quarters).
  Case const cases[] = {
      {"inside a quarter sweep", {3, 1}, {2, 2}, {1, 3}, true},
      {"first direction", {3, 1}, {5, 1}, {1, 3}, false},
      {"last direction", {3, 1}, {1, 5}, {1, 3}, true},
      {"outside a quarter sweep", {3, 1}, {0, 0}, {1, 3}, false},
      {"reflex sweep, larger sector", {3, 1}, {0, 0}, {1, -1}, true},
      {"reflex sweep, smaller sector", {3, 1}, {2, 0}, {1, -1}, false},
      {"reflex sweep, last direction", {3, 1}, {1, -4}, {1, -1}, true},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Vector2D::Between(o, c.a, c.t, c.b), c.expected);
  }
}

TEST_F(Vector2DTest, LineIntersections)
{
  double params[2] = {7, 7};
  // Each line is a point and a direction, and each parameter counts in lengths of its own
  // direction: 0.5 * (2, 0) and (1, -1) + 0.25 * (0, 4) both give (1, 0).
  ASSERT_TRUE(Vector2D::Intersect(Vector2D(0, 0), Vector2D(2, 0), Vector2D(1, -1), Vector2D(0, 4), params));
  EXPECT_DOUBLE_EQ(params[0], 0.5);
  EXPECT_DOUBLE_EQ(params[1], 0.25);
  Vector2D point(9, 9);
  ASSERT_TRUE(Vector2D::Intersect(Vector2D(0, 0), Vector2D(1, 1), Vector2D(2, 0), Vector2D(0, 1), point));
  EXPECT_TRUE(Near(point, Vector2D(2, 2), 1e-15));

  // Parallel lines: false, outputs untouched.
  params[0] = params[1] = 7;
  EXPECT_FALSE(Vector2D::Intersect(Vector2D(0, 0), Vector2D(1, 1), Vector2D(1, 0), Vector2D(-2, -2), params));
  EXPECT_EQ(params[0], 7.0);
  EXPECT_EQ(params[1], 7.0);

  struct Segments
  {
    char const* name;
    // End points here, not a point and a direction as in Intersect.
    Vector2D a0, a1, b0, b1;
    bool ok;
    Vector2D point;
  };
  Segments const cases[] = {
      {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
      {"touching at an end point", {0, 0}, {1, 0}, {1, 0}, {1, 1}, true, {1, 0}},
      {"lines cross beyond an end", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {9, 9}},
      {"collinear and overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {9, 9}},
  };
  for (Segments const& c : cases)
  {
    SCOPED_TRACE(c.name);
    // The failing cases expect this same (9, 9) back, which shows that the output is left alone.
    Vector2D p(9, 9);
    EXPECT_EQ(Vector2D::BoundedIntersect(c.a0, c.a1, c.b0, c.b1, p), c.ok);
    EXPECT_TRUE(Near(p, c.point, 1e-15));
  }
}

TEST_F(Vector2DTest, PointProjection)
{
  Vector2D foot(9, 9);
  double s = -1;
  // The foot lies 3 along a direction of length 2, hence the parameter 1.5.
  EXPECT_DOUBLE_EQ(Vector2D::ProjectPoint(Vector2D(1, 1), Vector2D(2, 0), Vector2D(4, 5), &foot, &s), 4.0);
  EXPECT_DOUBLE_EQ(s, 1.5);
  EXPECT_TRUE(Near(foot, Vector2D(4, 1), 1e-15));
  // Without a foot point the parameter is not written.
  s = -1;
  EXPECT_DOUBLE_EQ(Vector2D::ProjectPoint(Vector2D(1, 1), Vector2D(2, 0), Vector2D(4, 5), nullptr, &s), 4.0);
  EXPECT_EQ(s, -1.0);
  // A zero direction: the distance to the line's point, parameter 0.
  EXPECT_DOUBLE_EQ(Vector2D::ProjectPoint(Vector2D(1, 1), Vector2D(0, 0), Vector2D(4, 5), &foot, &s), 5.0);
  EXPECT_EQ(s, 0.0);
  EXPECT_TRUE(Same(foot, Vector2D(1, 1)));

  struct Case
  {
    Vector2D x;
    double distance, fraction;
    Vector2D foot;
  };
  Case const cases[] = {
      {{-1, 1}, std::sqrt(2.0), 0.0, {0, 0}},
      {{1, -2}, 2.0, 0.25, {1, 0}},
      {{7, 4}, 5.0, 1.0, {4, 0}},
  };
  for (Case const& c : cases)
  {
    // Takes both end points and clamps the fraction to 0..1: (7, 4) would project at 1.75, so the
    // foot is the end (4, 0) and the distance that of (3, 4), which is 5.
    EXPECT_DOUBLE_EQ(Vector2D::BoundedProjectPoint(Vector2D(0, 0), Vector2D(4, 0), c.x, foot, &s), c.distance);
    EXPECT_EQ(s, c.fraction);
    EXPECT_TRUE(Near(foot, c.foot, 1e-15));
  }
}

TEST_F(Vector2DTest, Text)
{
  // Without arguments the text has six decimals; the second call sets format and precision itself.
  EXPECT_STREQ(Vector2D(1, -2.5).ToCharString().ConstData(), "(1.000000, -2.500000)");
  EXPECT_STREQ(Vector2D(0.1, 3).ToCharString(RQ::CharString::Format_f, 2).ConstData(), "(0.10, 3.00)");
}
