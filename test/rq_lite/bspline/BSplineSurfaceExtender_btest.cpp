// Extension of B-spline surfaces: the box checks and their messages, the refusal of pole
// and closed sides (or their skipping with a partial flag), the order of the sides, the
// exact extension of rational surfaces, the extension to a point or a 3-D box, the
// bisection of rejected sides, the agreement of the extended surface with the old one, and
// the start join that keeps the surface's own attributes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BSplineSurfaceEditTestTools.h"
#include "BSplineSurfaceTestTools.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/IntervalVector3D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/bspline/BSplineSurfaceExtender.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq_lite/object/RecordingErrorHandler.h"

using namespace RQ;
using RQTest::EventCounts;
using RQTest::EventTally;
using RQTest::Limits;
using RQTest::MakeBSplineSurface;
using RQTest::Point;
using RQTest::SurfaceHolder;

namespace
{

IntervalVector2D Box(double u0, double u1, double v0, double v1)
{
  return IntervalVector2D(Interval(u0, u1), Interval(v0, v1));
}

// The four limits of a box, for comparisons.
std::vector<double> Ends(IntervalVector2D const& box)
{
  return {box.U().Min(), box.U().Max(), box.V().Min(), box.V().Max()};
}

void ExpectEnds(IntervalVector2D const& actual, std::vector<double> const& expected, double tolerance)
{
  std::vector<double> const got = Ends(actual);
  for (int k = 0; k < 4; ++k)
    EXPECT_NEAR(got[k], expected[k], tolerance) << "limit " << k << " (u lo, u hi, v lo, v hi)";
}

// A curved standard-form surface of degree (3, 2) over [0, 1] x [0, 2] with an interior
// knot in each direction.
SurfaceHolder WavySurface()
{
  return SurfaceHolder(MakeBSplineSurface(3, 2, RQTest::CubicHalf, RQTest::Quadratic02, RQTest::WavyPoints(false),
                                          3, false));
}

// A degree (2, 2) Bezier patch over [0, 1] x [0, 1] whose u = 0 edge collapses to the
// origin (a pole at U min); the other poles are made from it by reversal and transposition.
SurfaceHolder FanSurface(int poleSide)
{
  SurfaceHolder fan(MakeBSplineSurface(2, 2, {0, 1}, {0, 1},
                                       [](int i, int j) {
                                         double const s = 0.5 * i;
                                         return std::vector<double>{s, s * (j - 1.0), 0.1 * i * j};
                                       },
                                       3, false, true));
  if (poleSide == 1)
    fan->Reverse(0);
  if (poleSide >= 2)
    fan->Transpose();
  if (poleSide == 3)
    fan->Reverse(1);
  return fan;
}

// A tube closed in u: degree 1 around the diamond (1,0) (0,1) (-1,0) (0,-1) over u in
// [0, 4], straight in v along z over [0, 1].
SurfaceHolder DiamondTube()
{
  return SurfaceHolder(MakeBSplineSurface(1, 1, {0, 1, 2, 3, 4}, {0, 1},
                                          [](int i, int j) {
                                            double const x[5] = {1, 0, -1, 0, 1}, y[5] = {0, 1, 0, -1, 0};
                                            return std::vector<double>{x[i], y[i], double(j)};
                                          },
                                          3, false, true));
}

// The quarter cylinder of radius 1 about z: the exact rational arc from (1, 0) to (0, 1) in
// u over [0, 1], straight in v over z in [0, 1].
SurfaceHolder QuarterCylinder()
{
  return SurfaceHolder(MakeBSplineSurface(2, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1},
                                          [](int i, int j) {
                                            double const x[3] = {1, 1, 0}, y[3] = {0, 1, 1};
                                            double const w = i == 1 ? std::sqrt(0.5) : 1.0;
                                            return std::vector<double>{w * x[i], w * y[i], w * j, w};
                                          },
                                          4, true));
}

// The plane x = 2u, y = v, z = 0 over [0, 1] x [0, 1].
SurfaceHolder StretchedPlane()
{
  return SurfaceHolder(MakeBSplineSurface(1, 1, {0, 1}, {0, 1},
                                          [](int i, int j) { return std::vector<double>{2.0 * i, double(j), 0}; }, 3,
                                          false, true));
}

// A hook: the cubic (0,0) (3,0) (3,3) (2,1) in u over [0, 1], whose end tangent points
// back across its own start, straight in v along z over [0, 1].
SurfaceHolder HookSurface()
{
  return SurfaceHolder(MakeBSplineSurface(3, 1, RQTest::Cubic01, {0, 0, 1, 1},
                                          [](int i, int j) {
                                            double const x[4] = {0, 3, 3, 2}, y[4] = {0, 0, 3, 1};
                                            return std::vector<double>{x[i], y[i], double(j)};
                                          },
                                          3, false));
}

SurfaceHolder CopyOf(BSplineSurface const* surface)
{
  return SurfaceHolder(surface->Copy(false));
}

std::string Text(IntervalVector2D const& box)
{
  return box.ToCharString(CharString::Format_Default, 0).ConstData();
}

} // namespace

// --- The requested box ----------------------------------------------------------------

TEST(BSplineSurfaceExtender, BoxEqualOrWithinConvergenceChangesNothing)
{
  for (double grow : {0.0, 1e-10, 1e-9})
  {
    SCOPED_TRACE(grow);
    SurfaceHolder surface = WavySurface();
    SurfaceHolder const before = CopyOf(surface.surface);
    bool partial = true;
    EXPECT_EQ(surface->Extend(Box(-grow, 1 + grow, -grow, 2 + grow), false, &partial), Error::No_errors);
    EXPECT_FALSE(partial);
    ExpectEnds(Limits(surface.surface), {0, 1, 0, 2}, 0.0);
    // Not even the form changed: no side was tried.
    EXPECT_FALSE(surface.data().bezierForm);
    EXPECT_EQ(RQTest::MaxDistance(surface.surface, before.surface, Box(0, 1, 0, 2)), 0.0);
  }
}

TEST(BSplineSurfaceExtender, BoxNotContainingTheLimitsIsRefused)
{
  for (IntervalVector2D const& box : {Box(0.1, 1, 0, 2), Box(-1, 0.9, 0, 2), Box(-1, 2, 0.5, 3), Box(-1, 2, -1, 1.5)})
  {
    SCOPED_TRACE(Text(box));
    SurfaceHolder surface = WavySurface();
    RQTest::RecordingErrorHandler log;
    bool partial = true;
    EXPECT_EQ(surface->Extend(box, false, &partial), Error::Parameter_outofrange);
    EXPECT_FALSE(partial);
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{"BSplineSurfaceExtender::Extend:  Cannot relimit inside primary interval of "
                                       "B-spline Surface!!\n\tPrimary = " +
                                       Text(Box(0, 1, 0, 2)) + "\n\tNew = " + Text(box) + "\n"});
    ExpectEnds(Limits(surface.surface), {0, 1, 0, 2}, 0.0);
  }
}

TEST(BSplineSurfaceExtender, NewLimitOnTheWrongSideIsRefusedByEitherMode)
{
  struct Case
  {
    bool exact;
    unsigned char dir;
    bool atStart;
    double limit;
    char const* operation;
    char const* range;
  } const cases[] = {
    {false, 0, true, 0.5, "Extend_Single", "[0.000000, 1.000000]"},
    {true, 0, false, 0.5, "Extrapolate_Single", "[0.000000, 1.000000]"},
    {false, 1, false, 1.0, "Extend_Single", "[0.000000, 2.000000]"},
    {true, 1, true, 1.5, "Extrapolate_Single", "[0.000000, 2.000000]"},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.operation);
    SurfaceHolder surface = WavySurface();
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(BSplineSurfaceExtender::Extend_Single(surface.surface, c.dir, c.atStart, c.limit, c.exact),
              Error::Parameter_outofrange);
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{std::string("BSplineSurfaceExtender::") + c.operation +
                                       ":  New limit of B-spline Surface (" +
                                       CharString::Sprintf("%lf", c.limit).ConstData() +
                                       ") not on correct side of existing interval " + c.range + "\n"});
    EXPECT_EQ(Text(Limits(surface.surface)), Text(Box(0, 1, 0, 2)));
  }
}

// --- Poles, closure and the order of the sides -------------------------------------------

// Every side asked to grow by 0.25 on a surface with a pole on one side: without a partial
// flag the sides before the pole side (u start, u end, v start, v end) keep their
// extension and the rest is not tried; with one, every other side is extended.
TEST(BSplineSurfaceExtender, PoleSideStopsTheOrderOrIsSkipped)
{
  char const* const names[4] = {"U=min", "U=max", "V=min", "V=max"};
  double const asked[4] = {-0.25, 1.25, -0.25, 1.25};
  double const kept[4] = {0, 1, 0, 1};
  for (int pole = 0; pole < 4; ++pole)
  {
    SCOPED_TRACE(names[pole]);
    {
      SurfaceHolder surface = FanSurface(pole);
      bool poleAtMin = false, poleAtMax = false;
      unsigned char dir = 9;
      ASSERT_TRUE(surface->Inquire_Poles(&poleAtMin, &poleAtMax, &dir));
      ASSERT_EQ(dir, pole / 2);
      ASSERT_EQ(poleAtMin, pole % 2 == 0);

      RQTest::RecordingErrorHandler log;
      EXPECT_EQ(surface->Extend(Box(-0.25, 1.25, -0.25, 1.25), false, nullptr), Error::Unextendable_surface);
      EXPECT_EQ(log.Texts("error"),
                std::vector<std::string>{std::string("BSplineSurfaceExtender::Extend:\n\tRejecting Bezier Surface "
                                                     "extension due to pole at ") +
                                         names[pole] + "!\n"});
      std::vector<double> expected(asked, asked + 4);
      for (int side = pole; side < 4; ++side)
        expected[side] = kept[side];
      ExpectEnds(Limits(surface.surface), expected, 1e-12);
    }
    {
      SurfaceHolder surface = FanSurface(pole);
      RQTest::RecordingErrorHandler log;
      bool partial = false;
      EXPECT_EQ(surface->Extend(Box(-0.25, 1.25, -0.25, 1.25), false, &partial), Error::No_errors);
      EXPECT_TRUE(partial);
      EXPECT_TRUE(log.Texts("error").empty());
      std::vector<double> expected(asked, asked + 4);
      expected[pole] = kept[pole];
      ExpectEnds(Limits(surface.surface), expected, 1e-12);
    }
  }
}

TEST(BSplineSurfaceExtender, ClosedDirectionIsRefusedOrSkippedWhileTheOtherGrows)
{
  IntervalVector2D const wanted = Box(-0.5, 4.5, -0.5, 1.5);
  {
    SurfaceHolder tube = DiamondTube();
    ASSERT_TRUE(tube->Inquire_Closed(0));
    RQTest::RecordingErrorHandler log;
    EXPECT_EQ(tube->Extend(wanted, false, nullptr), Error::Unextendable_surface);
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{"BSplineSurfaceExtender::Extend:\n\tRejecting Bezier Surface extension due "
                                       "to closure in U!\n"});
    ExpectEnds(Limits(tube.surface), {0, 4, 0, 1}, 0.0);
  }
  {
    SurfaceHolder tube = DiamondTube();
    SurfaceHolder const before = CopyOf(tube.surface);
    bool partial = false;
    EXPECT_EQ(tube->Extend(wanted, false, &partial), Error::No_errors);
    EXPECT_TRUE(partial);
    ExpectEnds(Limits(tube.surface), {0, 4, -0.5, 1.5}, 1e-12);
    // The tube runs on straight along z beyond both rims.
    for (double u : {0.0, 0.5, 1.7, 3.2, 4.0})
      for (double v : {-0.5, -0.2, 1.3, 1.5})
      {
        Vector3D const rim = Point(before.surface, u, v < 0 ? 0.0 : 1.0);
        RQTest::ExpectNear(Point(tube.surface, u, v), Vector3D(rim[0], rim[1], v), 1e-12);
      }
  }
}

// --- What the extended surface looks like --------------------------------------------------

// All four sides, in both modes: the old box is unchanged, the new limits are the box; an
// exact extension continues the end polynomials (which the old surface evaluates beyond its
// limits); a linear one is ruled along the end partials of each side.
TEST(BSplineSurfaceExtender, ExtendedSurfaceKeepsTheOldBoxAndContinuesIt)
{
  IntervalVector2D const wanted = Box(-0.3, 1.2, -0.5, 2.4);
  for (bool exact : {false, true})
  {
    SCOPED_TRACE(exact ? "exact" : "linear");
    SurfaceHolder surface = WavySurface();
    SurfaceHolder const before = CopyOf(surface.surface);
    bool partial = true;
    ASSERT_EQ(surface->Extend(wanted, exact, &partial), Error::No_errors);
    EXPECT_FALSE(partial);
    ExpectEnds(Limits(surface.surface), Ends(wanted), 1e-12);
    EXPECT_EQ(surface->Check_Integrity(0, nullptr), Error::No_errors);
    EXPECT_LT(RQTest::MaxDistance(surface.surface, before.surface, Box(0, 1, 0, 2), nullptr, 21), 1e-12);

    if (exact)
    {
      EXPECT_LT(RQTest::MaxDistance(surface.surface, before.surface, wanted, nullptr, 21), 1e-9);
      continue;
    }
    // Linear: S(lo - t, v) = S(lo, v) - t Su(lo, v), and likewise at the other sides.
    struct Side
    {
      int dir;
      double edge, beyond;
    } const sides[4] = {{0, 0.0, -0.3}, {0, 1.0, 1.2}, {1, 0.0, -0.5}, {1, 2.0, 2.4}};
    for (Side const& side : sides)
      for (double f : {0.3, 1.0})
        for (double across : {0.1, 0.45, 0.8})
        {
          double const t = f * (side.beyond - side.edge);
          Vector2D const at = side.dir == 0 ? Vector2D(side.edge, 2 * across) : Vector2D(across, side.edge);
          Vector2D const off = side.dir == 0 ? Vector2D(side.edge + t, 2 * across) : Vector2D(across, side.edge + t);
          Vector3D S, Su, Sv;
          ASSERT_EQ(before->Evaluate_Partials(at, S, Su, Sv), Error::No_errors);
          Vector3D const& d = side.dir == 0 ? Su : Sv;
          SCOPED_TRACE(testing::Message() << "side " << side.dir << " at " << side.edge << ", t " << t);
          RQTest::ExpectNear(Point(surface.surface, off.U(), off.V()), Vector3D::Combine(S, 1.0, d, t), 1e-9);
        }
  }
}

TEST(BSplineSurfaceExtender, RationalSurfaceIsAlwaysExtendedExactly)
{
  SurfaceHolder cylinder = QuarterCylinder();
  SurfaceHolder const before = CopyOf(cylinder.surface);
  // Linear mode asked: the u sides still follow the circle.
  ASSERT_EQ(cylinder->Extend(Box(-0.3, 1.3, -0.5, 1.5), false, nullptr), Error::No_errors);
  ExpectEnds(Limits(cylinder.surface), {-0.3, 1.3, -0.5, 1.5}, 1e-12);
  EXPECT_LT(RQTest::MaxDistance(cylinder.surface, before.surface, Box(0, 1, 0, 1), nullptr, 21), 1e-12);
  for (double u : {-0.3, -0.1, 1.05, 1.3})
    for (double v : {-0.5, 0.5, 1.5})
    {
      Vector3D const p = Point(cylinder.surface, u, v);
      EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-9) << "u " << u;
      EXPECT_NEAR(p[2], v, 1e-9);
    }

  // A linear piece asked for directly leaves the circle: the test above would see it.
  SurfaceHolder straight = CopyOf(before.surface);
  ASSERT_EQ(BSplineSurfaceExtender::Extend_Single(straight.surface, 0, false, 1.3, false), Error::No_errors);
  Vector3D const p = Point(straight.surface, 1.3, 0.5);
  EXPECT_GT(std::hypot(p[0], p[1]), 1.0 + 1e-3);
}

// --- Extension to a point or a 3-D box -----------------------------------------------------

TEST(BSplineSurfaceExtender, PointOrBoxExtendsEachSideByPrediction)
{
  Vector3D const beyondU(3, 0.5, 0), beyondCorner(-1, 2, 0), inside(1, 0.5, 0);
  IntervalVector3D const box(Interval(-1, 3), Interval(0.25, 4), Interval(-1, 1));
  struct Case
  {
    char const* name;
    Vector3D const* point;
    IntervalVector3D const* box;
    std::vector<double> limits;
  } const cases[] = {
    // x = 2u: the u end reaches x = 3 at u = 1.5.
    {"point beyond the u end", &beyondU, nullptr, {0, 1.5, 0, 1}},
    {"point beyond the u start and v end", &beyondCorner, nullptr, {-0.5, 1, 0, 2}},
    {"point inside", &inside, nullptr, {0, 1, 0, 1}},
    // The far slab of the box on each side; its near side y = 0.25 lies inside at v start.
    {"box", nullptr, &box, {-0.5, 1.5, 0, 4}},
    // A point wins over a box.
    {"point and box", &beyondU, &box, {0, 1.5, 0, 1}},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    SurfaceHolder plane = StretchedPlane();
    bool partial = true;
    ASSERT_EQ(plane->Extend(c.point, c.box, false, &partial), Error::No_errors);
    EXPECT_FALSE(partial);
    ExpectEnds(Limits(plane.surface), c.limits, 1e-12);
    RQTest::ExpectNear(Point(plane.surface, c.limits[0], c.limits[2]), Vector3D(2 * c.limits[0], c.limits[2], 0),
                       1e-12);
    RQTest::ExpectNear(Point(plane.surface, c.limits[1], c.limits[3]), Vector3D(2 * c.limits[1], c.limits[3], 0),
                       1e-12);
  }

  SurfaceHolder plane = StretchedPlane();
  EXPECT_EQ(plane->Extend(nullptr, nullptr, false, nullptr), Error::Invalid_specification);
  ExpectEnds(Limits(plane.surface), {0, 1, 0, 1}, 0.0);
}

// --- Rejected sides and their bisection ----------------------------------------------------

TEST(BSplineSurfaceExtender, SideComingBackAcrossTheSurfaceIsRejectedOrShortened)
{
  {
    SurfaceHolder hook = HookSurface();
    EXPECT_EQ(hook->Extend(Box(0, 2, 0, 1), false, nullptr), Error::Unextendable_surface);
    ExpectEnds(Limits(hook.surface), {0, 1, 0, 1}, 0.0);
  }
  SurfaceHolder hook = HookSurface();
  SurfaceHolder const before = CopyOf(hook.surface);
  bool partial = false;
  ASSERT_EQ(hook->Extend(Box(0, 2, 0, 1), false, &partial), Error::No_errors);
  EXPECT_TRUE(partial);
  double const reached = Limits(hook.surface).U().Max();
  EXPECT_GT(reached, 1.0);
  EXPECT_LT(reached, 1.5);
  EXPECT_LT(RQTest::MaxDistance(hook.surface, before.surface, Box(0, 1, 0, 1), nullptr, 21), 1e-12);

  // The length found is the longest one the checks accept: a little more is refused.
  SurfaceHolder longer = CopyOf(before.surface);
  EXPECT_EQ(BSplineSurfaceExtender::Extend_Single(longer.surface, 0, false, reached + 0.01 * (reached - 1.0), false),
            Error::Unextendable_surface);
  SurfaceHolder same = CopyOf(before.surface);
  EXPECT_EQ(BSplineSurfaceExtender::Extend_Single(same.surface, 0, false, reached, false), Error::No_errors);
}

// A point far along the hook's end tangent: the point form always accepts the shortened
// side, with or without a flag, and reaches the same longest length as the box form.
TEST(BSplineSurfaceExtender, PointBeyondARejectedSideGivesThePartialExtension)
{
  SurfaceHolder byBox = HookSurface();
  bool shortened = false;
  ASSERT_EQ(byBox->Extend(Box(0, 2, 0, 1), false, &shortened), Error::No_errors);
  ASSERT_TRUE(shortened);
  double const longest = Limits(byBox.surface).U().Max();
  Vector3D const far(0.5, -2, 0.5); // in front of the u end only
  for (bool withFlag : {true, false})
  {
    SCOPED_TRACE(withFlag ? "flag" : "no flag");
    SurfaceHolder hook = HookSurface();
    bool partial = false;
    ASSERT_EQ(hook->Extend(&far, nullptr, false, withFlag ? &partial : nullptr), Error::No_errors);
    EXPECT_EQ(partial, withFlag);
    ExpectEnds(Limits(hook.surface), {0, longest, 0, 1}, 1e-9);
  }
}

// --- The start join and the checks' table ---------------------------------------------------

// A start extension gives the surface the joined data but keeps the surface itself: its
// attributes still see its events, its B-spline still names it, and one change event
// announces the new shape.
TEST(BSplineSurfaceExtender, StartExtensionKeepsTheSurfaceAndItsAttributes)
{
  SurfaceHolder surface = WavySurface();
  EventCounts counts;
  EventTally::Watch(surface.surface, &counts);
  ASSERT_EQ(BSplineSurfaceExtender::Extend_Single(surface.surface, 1, true, -0.5, false), Error::No_errors);
  EXPECT_GE(counts.changes, 1);
  EXPECT_EQ(surface.data().owner, surface.surface);
  ExpectEnds(Limits(surface.surface), {0, 1, -0.5, 2}, 1e-12);
  EXPECT_EQ(surface->Check_Integrity(0, nullptr), Error::No_errors);
  int const seen = counts.changes;
  ASSERT_EQ(surface->Reverse(0), Error::No_errors);
  EXPECT_GT(counts.changes, seen);
}

TEST(BSplineSurfaceExtender, WithoutTheProjectionTableEverySideFails)
{
  CurveProjectionServices const* const installed = CurveProjectionServices::Inquire();
  CurveProjectionServices::Install(nullptr);
  SurfaceHolder surface = WavySurface();
  RQTest::RecordingErrorHandler log;
  bool partial = false;
  Error const error = surface->Extend(Box(-0.2, 1, 0, 2), false, &partial);
  CurveProjectionServices::Install(installed);
  EXPECT_EQ(error, Error::Missing_callback);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"BSplineSurfaceExtender::Check_ExtensionIntersection:  Curve projection "
                                     "services are not installed!\n"});
  ExpectEnds(Limits(surface.surface), {0, 1, 0, 2}, 0.0);
}
