// Tests of the bounds of the span search: the quarters' lower bounds never exceed the
// distance to the quarter (against dense sampling, on a rational cylinder patch, a wavy
// bicubic Bezier patch and a span of a standard-form B-spline), and they follow the
// distance itself where the point lies about as far from a whole arc of the patch (its
// axis), where the control points' hull bounds only to the square of the arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "BSplineSurfaceTestTools.h"
#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/SurfaceSpanSearch.h"
#include "rq/curves/IsectProjPoint.h"

using RQ::Vector2D;
using RQ::Vector3D;

namespace
{

// A quarter of the cylinder x^2 + y^2 = R^2 over 0 <= z <= 1: a rational quadratic arc in u
// (weights 1, 1/sqrt(2), 1; homogeneous control points) times a line in v.
RQTest::Owned<RQ::BSplineSurface> CylinderQuarter(double R)
{
  double const s = std::sqrt(0.5);
  return RQTest::BezierSurface(2, 1, {0, 1}, {0, 1},
                               {R, 0, 0, 1, R * s, R * s, 0, s, 0, R, 0, 1, R, 0, 1, 1, R * s, R * s, s, s, 0, R, 1, 1},
                               4, true);
}

// The least distance from q to the surface over a parameter box, by a 97 x 97 grid (at
// least the true least distance).
double SampledDistance(RQ::BSplineSurface const* surface, RQ::Interval const& u, RQ::Interval const& v,
                       Vector3D const& q)
{
  double least = RQ::Tolerance::Infinity;
  int const n = 96;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j)
    {
      Vector3D S;
      surface->Evaluate(Vector2D(u.Interpolate(static_cast<double>(i) / n), v.Interpolate(static_cast<double>(j) / n)),
                        S);
      least = std::min(least, S.Distance(q));
    }
  return least;
}

// The four quarters of a span's box, in the order of the bounds.
std::vector<std::pair<RQ::Interval, RQ::Interval>> Quarters(RQ::BSplineInterval const* span)
{
  RQ::Interval limits[2];
  span->BSplineInterval_Inquire_Limits(limits);
  double const um = limits[0].Interpolate(0.5), vm = limits[1].Interpolate(0.5);
  RQ::Interval const us[2] = {RQ::Interval(limits[0].Min(), um), RQ::Interval(um, limits[0].Max())};
  RQ::Interval const vs[2] = {RQ::Interval(limits[1].Min(), vm), RQ::Interval(vm, limits[1].Max())};
  return {{us[0], vs[0]}, {us[0], vs[1]}, {us[1], vs[0]}, {us[1], vs[1]}};
}

} // namespace

TEST(SurfaceSpanSearch, QuarterBoundsNeverExceedTheDistanceToTheQuarter)
{
  auto const cylinder = CylinderQuarter(2.0);
  auto const wavy = RQTest::BezierSurface(
    3, 3, {0, 1}, {0, 1},
    {0, 0, 0,   1, 0, 0.4,  2, 0, -0.3,  3, 0, 0.1,  0, 1, 0.5,  1, 1, -0.6, 2, 1, 0.7,  3, 1, -0.2,
     0, 2, -0.4, 1, 2, 0.8, 2, 2, -0.5, 3, 2, 0.3,  0, 3, 0.2,  1, 3, -0.1, 2, 3, 0.4,  3, 3, 0},
    3, false);
  // Two cubic spans in u (standard form, knot 0.4) by one quadratic span in v; the second
  // span in u is searched (its Bezier net comes through the blossoms).
  auto const standard = RQTest::StandardSurface(
    3, 2, {0, 0, 0, 0, 0.4, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1},
    {0, 0, 0,   1, 0, 0.3,  2, 0, -0.2, 3, 0, 0.5,  4, 0, 0,   0, 1, -0.3, 1, 1, 0.6,  2, 1, 0.1,
     3, 1, -0.4, 4, 1, 0.2, 0, 2, 0.1,  1, 2, -0.2, 2, 2, 0.4,  3, 2, 0,    4, 2, -0.1},
    3, false);
  struct Case
  {
    char const* name;
    RQ::BSplineSurface const* surface;
    RQ::BSplineInterval const* span;
  } const cases[] = {
    {"rational cylinder", cylinder.get(), cylinder->bsplineData.Inquire_Interval(0, 0)},
    {"wavy bicubic", wavy.get(), wavy->bsplineData.Inquire_Interval(0, 0)},
    {"standard-form span", standard.get(), standard->bsplineData.Inquire_Interval(1, 0)},
  };
  std::mt19937 rng(1775u);
  std::uniform_real_distribution<double> coordinate(-1.5, 4.5);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<RQ::Interval, RQ::Interval>> const quarters = Quarters(c.span);
    for (int k = 0; k < 40; ++k)
    {
      Vector3D const q(coordinate(rng), coordinate(rng), coordinate(rng) - 1.5);
      // Without a nearest point, and aimed at the surface point nearest the sampled ones.
      Vector3D S;
      c.surface->Evaluate(Vector2D(0.5, 0.5), S);
      RQ::IsectProjPoint nearest;
      nearest.end1.P = S;
      nearest.end1.entity = c.surface;
      nearest.distance = S.Distance(q);
      for (RQ::IsectProjPoint const* aim : {static_cast<RQ::IsectProjPoint const*>(nullptr), static_cast<RQ::IsectProjPoint const*>(&nearest)})
      {
        double bounds[4] = {0.0, 0.0, 0.0, 0.0};
        ASSERT_TRUE(RQ::SurfaceSpanSearch::Bound_Quarters(c.surface, c.span, q, aim, bounds));
        for (std::size_t j = 0; j < 4; ++j)
        {
          double const sampled = SampledDistance(c.surface, quarters[j].first, quarters[j].second, q);
          EXPECT_LE(bounds[j], sampled * (1.0 + 1e-12)) << "quarter " << j << " point " << k;
          EXPECT_GE(bounds[j], 0.0);
        }
      }
    }
  }
}

TEST(SurfaceSpanSearch, QuarterBoundsFollowTheDistanceFromTheAxisOfACylinder)
{
  // From (0, 0, -h) on the axis, below the patch, every point of the bottom arc lies
  // sqrt(R^2 + h^2) away, and of the arc at z = 0.5 sqrt(R^2 + (h + 0.5)^2): the quarters'
  // bounds are those distances to rounding. The hull of a quarter's control points (an arc
  // of 45 degrees) reaches about R (1 - cos 22.5) = 0.15 nearer the axis.
  double const R = 2.0;
  auto const cylinder = CylinderQuarter(R);
  RQ::BSplineInterval const* const span = cylinder->bsplineData.Inquire_Interval(0, 0);
  for (double const h : {0.0, 0.3, 2.0})
  {
    SCOPED_TRACE(h);
    Vector3D const q(0.0, 0.0, -h);
    double bounds[4] = {0.0, 0.0, 0.0, 0.0};
    ASSERT_TRUE(RQ::SurfaceSpanSearch::Bound_Quarters(cylinder.get(), span, q, nullptr, bounds));
    double const low = std::hypot(R, h), high = std::hypot(R, h + 0.5);
    double const expected[4] = {low, high, low, high};
    for (std::size_t j = 0; j < 4; ++j)
    {
      EXPECT_LE(bounds[j], expected[j] * (1.0 + 1e-12)) << "quarter " << j;
      EXPECT_GE(bounds[j], expected[j] * (1.0 - 1e-9)) << "quarter " << j;
    }
  }
}
