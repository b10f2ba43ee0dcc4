// BSplineApproximatedSurface: the surface function handed to the B-spline approximator
// (values, partials, limits, discontinuities, initial sample counts) and
// Surface::Create_BSplineApproximation checked against the surface.
#include "rq/bspline/BSplineApproximatedSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BSplineSurfaceTestTools.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq_lite/curves/TestSurfaces.h"

namespace
{

using RQ::BSplineApproximatedSurface;
using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;
using RQTest::Shape;
using RQTest::TestPatch;

// Any surface that is not a B-spline gets 2 x 2 samples, whatever the range. For a B-spline the
// expected counts agree with the control points scaled by the share of the range, rounded down,
// with a floor of 2: half of 7 is 3.5, giving 3, and an eighth of 7 is 0.875, raised to 2.
TEST(BSplineApproximatedSurface, SampleCountsFollowTheControlNetOfABSplineSurfaceOnly)
{
  auto patch = TestPatch::Make(Shape::Sphere, IntervalVector2D(0.0, 4.0, -1.0, 1.0));
  // Bicubic in u with 7 control points on [0, 4], linear in v with 3 on [0, 2].
  std::vector<double> points;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 7; ++i)
      points.insert(points.end(), {double(i), double(j), 0.0});
  // Each knot count must equal points + degree + 1: 7 + 3 + 1 = 11 in u and 3 + 1 + 1 = 5 in v.
  // Changing a degree or a loop bound above means changing these lists too.
  auto bspline = RQTest::StandardSurface(3, 1, {0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4}, {0, 0, 1, 2, 2}, points, 3, false);
  struct Case
  {
    char const* name;
    RQ::Surface const* surface;
    Interval u, v;
    int nu, nv;
  };
  std::vector<Case> const cases = {
    {"other surface, whole", patch.get(), Interval(0.0, 4.0), Interval(-1.0, 1.0), 2, 2},
    {"other surface, part", patch.get(), Interval(1.0, 1.5), Interval(0.0, 0.1), 2, 2},
    {"B-spline, whole", bspline.get(), Interval(0.0, 4.0), Interval(0.0, 2.0), 7, 3},
    {"B-spline, half in u", bspline.get(), Interval(0.0, 2.0), Interval(0.0, 2.0), 3, 3},
    {"B-spline, small", bspline.get(), Interval(0.0, 0.5), Interval(0.0, 0.5), 2, 2},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    BSplineApproximatedSurface const f(c.surface);
    EXPECT_EQ(f.Inquire_NumIndepVars(), 2);
    Interval const range[2] = {c.u, c.v};
    // Starting at -1 makes a call that reports success without writing the counts fail below.
    int counts[2] = {-1, -1};
    EXPECT_EQ(f.Interval_Inquire_NumSamples(range, counts), Error::No_errors);
    EXPECT_EQ(counts[0], c.nu);
    EXPECT_EQ(counts[1], c.nv);
  }
}

// Comparisons are exact, without a tolerance: the function has to hand on the surface's own
// doubles unchanged.
TEST(BSplineApproximatedSurface, ValuesPartialsLimitsAndDiscontinuitiesAreTheSurfaces)
{
  auto patch = TestPatch::Make(Shape::Sphere, IntervalVector2D(0.0, 4.0, -1.0, 1.0));
  BSplineApproximatedSurface const f(patch.get());
  Interval limits[2];
  f.Inquire_Limits(limits);
  EXPECT_EQ(limits[0].Min(), 0.0);
  EXPECT_EQ(limits[0].Max(), 4.0);
  EXPECT_EQ(limits[1].Min(), -1.0);
  EXPECT_EQ(limits[1].Max(), 1.0);
  double const uv[2] = {0.7, 0.3};
  double value[3], du[3], dv[3];
  ASSERT_EQ(f.Evaluate(uv, value), Error::No_errors);
  Vector3D S, Su, Sv;
  // The patch evaluated directly, at the same (u, v) as `uv`, is the reference for both calls on
  // `f`.
  ASSERT_EQ(patch->Evaluate_Partials(Vector2D(0.7, 0.3), S, Su, Sv), Error::No_errors);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(value[k], S[k]);
  ASSERT_EQ(f.Evaluate_Derivatives(uv, value, du, dv), Error::No_errors);
  for (int k = 0; k < 3; ++k)
  {
    EXPECT_EQ(du[k], Su[k]);
    EXPECT_EQ(dv[k], Sv[k]);
  }
  RQ::Array<double> params;
  RQ::Array<int> kinds;
  // Direction 1 is v. Even this smooth patch reports two entries, the ends of its v range, -1 and
  // 1.
  EXPECT_EQ(f.Inquire_Discontinuities(1, params, kinds), Error::No_errors);
  ASSERT_EQ(params.Size(), 2);
  EXPECT_EQ(params[0], -1.0);
  EXPECT_EQ(params[1], 1.0);
  EXPECT_EQ(kinds.Size(), 2);
}

TEST(BSplineApproximatedSurface, ApproximationOfAnAnalyticSurfaceStaysWithinTheTolerance)
{
  RQ::BSplineServices::Install();
  auto patch = TestPatch::Make(Shape::Sphere, IntervalVector2D(0.0, 2.0, -0.5, 0.5));
  double const tolerance = 1e-4;
  for (bool whole : {true, false})
  {
    SCOPED_TRACE(whole ? "own limits" : "given box");
    // Three sides lie inside the patch, while v = 0.5 is the patch's own edge, so both kinds of
    // boundary are covered.
    IntervalVector2D const box(0.5, 1.5, -0.25, 0.5);
    RQ::BSplineSurface* fit = nullptr;
    // A null box asks for the surface's whole range; otherwise the fit must cover just the box.
    ASSERT_EQ(patch->Create_BSplineApproximation(whole ? nullptr : &box, tolerance, 3, 2, &fit), Error::No_errors);
    ASSERT_NE(fit, nullptr);
    // Takes ownership before the later ASSERTs, which return early on failure and would otherwise
    // leak the fit.
    Owned<RQ::BSplineSurface> owned(fit);
    EXPECT_EQ(fit->bsplineData.degree[0], 3);
    EXPECT_EQ(fit->bsplineData.degree[1], 2);
    IntervalVector2D limits;
    ASSERT_EQ(fit->Inquire_Limits(limits), Error::No_errors);
    IntervalVector2D const expected = whole ? IntervalVector2D(0.0, 2.0, -0.5, 0.5) : box;
    EXPECT_EQ(limits.U().Min(), expected.U().Min());
    EXPECT_EQ(limits.U().Max(), expected.U().Max());
    EXPECT_EQ(limits.V().Min(), expected.V().Min());
    EXPECT_EQ(limits.V().Max(), expected.V().Max());
    double worst = 0.0;
    for (int j = 0; j <= 40; ++j)
      for (int i = 0; i <= 40; ++i)
      {
        // The grid includes both ends: for the box, i = 0, 20 and 40 give u = 0.5, 1.0 and 1.5.
        Vector2D const uv(limits.U().Min() + limits.U().Width() * i / 40.0,
                          limits.V().Min() + limits.V().Width() * j / 40.0);
        Vector3D a, b;
        ASSERT_EQ(fit->Evaluate(uv, a), Error::No_errors);
        ASSERT_EQ(patch->Evaluate(uv, b), Error::No_errors);
        // Both points are taken at the same (u, v), so a fit of the right shape but with shifted
        // parameters fails as well.
        worst = std::max(worst, a.Distance(b));
      }
    EXPECT_LE(worst, tolerance);
  }
}

} // namespace
