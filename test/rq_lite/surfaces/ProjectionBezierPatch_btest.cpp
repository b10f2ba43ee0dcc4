// Tests of the Bezier patch objects: the box test and the local search of a patch under
// distance limits, ray casts through a folded patch under ray limits, and patches of an
// approximated surface's form, whose answers and limits are taken on the surface itself.
#include "rq/surfaces/ProjectionBezierPatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/bspline/SurfaceProjectPoint.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/ProjectionSurfaceBezierPatch.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/surfaces/ProjectionObjectQueries.h"
#include "rq_lite/surfaces/ProjectionTestSurfaces.h"
#include "rq_lite/surfaces/StandInSurface.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector3D;

using OwnedSurface = RQTest::Owned<RQ::BSplineSurface>;

using RQTest::Ask;
using RQTest::Cast;
using RQTest::Query;

TEST(ProjectionBezierPatch, LocalSearchUnderDistanceLimits)
{
  OwnedSurface dome(RQTest::NewDome());
  ProjectionBezierPatch patch(nullptr, dome->bsplineData.Inquire_Interval(0, 0), nullptr, nullptr);
  EXPECT_EQ(patch.Inquire_ProjectionClassID(), 19);
  EXPECT_EQ(patch.Inquire_ObjectBox().Z(), Interval(0, 1));
  EXPECT_EQ(patch.Inquire_PatchSurface(), dome.get());

  // Above the top: the middle of the patch, 1.75 away, while the box is 1 away.
  Vector3D const above(0.5, 0.5, 2.0);
  Query const free = Ask(patch, above, Interval(0.0, 100.0));
  ASSERT_EQ(free.error, Error::No_errors);
  EXPECT_FALSE(free.outside);
  EXPECT_EQ(free.result.end1.entity, dome.get());
  EXPECT_NEAR(free.result.end1.s[0], 0.5, 1e-9);
  EXPECT_NEAR(free.result.end1.s[1], 0.5, 1e-9);
  EXPECT_NEAR(free.result.distance, 1.75, 1e-12);
  EXPECT_EQ(free.result.end2.P.Distance(above), 0.0);
  EXPECT_EQ(free.stats.numAttempts, 1u);
  double const d = free.result.distance;

  struct Case
  {
    char const* name;
    Interval range;
    bool found, outside;
    unsigned attempts;
  };
  for (Case const& c : {Case{"distance exactly hi: rejected", Interval(0.0, d), false, true, 1},
                        Case{"distance exactly lo: kept", Interval(d, 100.0), true, false, 1},
                        Case{"below lo: kept, outside", Interval(2.0, 100.0), true, true, 1},
                        Case{"box exactly at hi: no attempt", Interval(0.0, 1.0), false, true, 0},
                        Case{"hi = 0: no attempt", Interval(0.0, 0.0), false, true, 0}})
  {
    SCOPED_TRACE(c.name);
    Query const q = Ask(patch, above, c.range);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.outside, c.outside);
    EXPECT_EQ(q.result.end1.entity != nullptr, c.found);
    EXPECT_EQ(q.result.distance, c.found ? d : -1.0);
    EXPECT_EQ(q.stats.numAttempts, c.attempts);
  }

  // Beside the patch the nearest point is on its border, no stationary point of the
  // patch: the patch reports nothing (its border segments answer in a tree).
  Query const beside = Ask(patch, Vector3D(2.0, 0.5, 0.0), Interval(0.0, 100.0));
  EXPECT_EQ(beside.error, Error::No_errors);
  EXPECT_TRUE(beside.outside);
  EXPECT_EQ(beside.result.end1.entity, nullptr);
  EXPECT_EQ(beside.stats.numAttempts, 1u);
}

TEST(ProjectionBezierPatch, RaysHitTheNearestFoldWithinLimits)
{
  OwnedSurface arch(RQTest::NewArch());
  ProjectionBezierPatch patch(nullptr, arch->bsplineData.Inquire_Interval(0, 0), nullptr, nullptr);
  // Along x at height 1/2 the arch is met at u = (1 -+ sqrt(1/2)) / 2, x = 2u, t = x + 1.
  Vector3D const origin(-1.0, 0.5, 0.5), along(1.0, 0.0, 0.0);
  double const near = 2.0 - std::sqrt(0.5), far = 2.0 + std::sqrt(0.5);
  Query const free = Cast(patch, origin, along, Interval(0.0, 10.0));
  ASSERT_EQ(free.error, Error::No_errors);
  ASSERT_EQ(free.result.end1.entity, arch.get());
  EXPECT_NEAR(free.result.end2.s[0], near, 1e-9);
  EXPECT_NEAR(free.result.end1.s[0], (1.0 - std::sqrt(0.5)) / 2.0, 1e-9);
  EXPECT_NEAR(free.result.end1.s[1], 0.5, 1e-9);
  EXPECT_NEAR(free.result.end1.P.Distance(Vector3D(near - 1.0, 0.5, 0.5)), 0.0, 1e-9);
  EXPECT_EQ(free.stats.numAttempts, 1u);
  double const t = free.result.end2.s[0];

  struct Case
  {
    char const* name;
    Interval range;
    double hit; // 0: none
    unsigned attempts;
  };
  for (Case const& c : {Case{"past the near fold", Interval(1.5, 10.0), far, 1},
                        Case{"hit exactly at hi: excluded", Interval(0.0, t), 0.0, 1},
                        Case{"hit exactly at lo: included", Interval(t, 10.0), near, 1},
                        Case{"box entered exactly at hi: no attempt", Interval(0.0, 1.0), 0.0, 0},
                        Case{"box left before lo: no attempt", Interval(3.5, 10.0), 0.0, 0}})
  {
    SCOPED_TRACE(c.name);
    Query const q = Cast(patch, origin, along, c.range);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.result.end1.entity != nullptr, c.hit > 0.0);
    if (c.hit > 0.0)
    {
      EXPECT_NEAR(q.result.end2.s[0], c.hit, 1e-9);
    }
    else
    {
      EXPECT_EQ(q.result.distance, -1.0);
    }
    EXPECT_EQ(q.stats.numAttempts, c.attempts);
  }

  // A ray that misses the box costs nothing.
  Query const miss = Cast(patch, Vector3D(-1.0, 3.0, 0.5), along, Interval(0.0, 10.0));
  EXPECT_EQ(miss.result.end1.entity, nullptr);
  EXPECT_EQ(miss.stats.numAttempts, 0u);
}

TEST(ProjectionSurfaceBezierPatch, ApproximatedFormsAnswerOnTheSurface)
{
  // The form is the flat unit square; the surface lies 0.01 above it and reports an error
  // of 0.02, so the box grows by 0.02 and distances are taken on the surface.
  auto surface = RQTest::StandInSurface::Make(
    RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 3, false).release(),
    Vector3D(0, 0, 0.01), 0.02);
  OwnedSurface form(RQTest::BezierSurface(1, 1, {0, 1}, {0, 1}, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 3, false));
  RQ::BSplineInterval const* piece = form->bsplineData.Inquire_Interval(0, 0);
  ProjectionSurfaceBezierPatch patch(nullptr, piece, surface.get(), false, 0.02, nullptr, nullptr);
  EXPECT_EQ(patch.Inquire_ProjectionClassID(), 28);
  EXPECT_EQ(patch.Inquire_ObjectBox().X(), Interval(-0.02, 1.02));
  EXPECT_EQ(patch.Inquire_ObjectBox().Z(), Interval(-0.02, 0.02));

  Vector3D const above(0.5, 0.25, 1.0);
  struct Case
  {
    char const* name;
    Interval range;
    bool found, outside;
  };
  // On the form the distance would be 1; on the surface it is 0.99.
  for (Case const& c : {Case{"kept below a limit the form would miss", Interval(0.0, 0.995), true, false},
                        Case{"rejected above the surface's distance", Interval(0.0, 0.98), false, true},
                        Case{"below lo on the surface", Interval(0.995, 5.0), true, true},
                        Case{"hi = 0: searched, then rejected", Interval(0.0, 0.0), false, true}})
  {
    SCOPED_TRACE(c.name);
    Query const q = Ask(patch, above, c.range);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.outside, c.outside);
    ASSERT_EQ(q.result.end1.entity != nullptr, c.found);
    EXPECT_EQ(q.stats.numAttempts, 1u);
    if (c.found)
    {
      EXPECT_EQ(q.result.end1.entity, surface.get());
      EXPECT_NEAR(q.result.distance, 0.99, 1e-12);
      EXPECT_NEAR(q.result.end1.P.Distance(Vector3D(0.5, 0.25, 0.01)), 0.0, 1e-12);
    }
  }

  // A ray down through the form: the hit is moved onto the surface.
  Query const hit = Cast(patch, above, Vector3D(0, 0, -1), Interval(0.0, 10.0));
  ASSERT_EQ(hit.result.end1.entity, surface.get());
  EXPECT_NEAR(hit.result.end1.P.Distance(Vector3D(0.5, 0.25, 0.01)), 0.0, 1e-9);
  EXPECT_NEAR(hit.result.end2.s[0], 1.0, 1e-9);

  // An exact form keeps the caller's limits and its box test.
  ProjectionSurfaceBezierPatch exact(nullptr, piece, surface.get(), false, 0.0, nullptr, nullptr);
  Query const q = Ask(exact, above, Interval(0.0, 0.5));
  EXPECT_TRUE(q.outside);
  EXPECT_EQ(q.stats.numAttempts, 0u);
}

// Whether an iteration's point lies on a side of `box`: on an inner side (not the patch's
// own), or on any side when the box is the whole patch.
bool EndsOnSide(RQ::IntervalVector2D const& patch, RQ::IntervalVector2D const& box, IsectProjPoint const& local)
{
  bool const whole = box.U().Width() == patch.U().Width() && box.V().Width() == patch.V().Width();
  double const tu = 1e-12 * (std::fabs(box.U().Min()) + std::fabs(box.U().Max()) + box.U().Width());
  double const tv = 1e-12 * (std::fabs(box.V().Min()) + std::fabs(box.V().Max()) + box.V().Width());
  auto on = [whole](double x, double side, double outer, double tol) {
    return std::fabs(x - side) <= tol && (whole || side != outer);
  };
  double const u = local.end1.s[0], v = local.end1.s[1];
  return on(u, box.U().Min(), patch.U().Min(), tu) || on(u, box.U().Max(), patch.U().Max(), tu) ||
         on(v, box.V().Min(), patch.V().Min(), tv) || on(v, box.V().Max(), patch.V().Max(), tv);
}

// The quarters of a box searched from fresh seeds, and theirs in turn while they end on an
// inner side or do not converge; a quarter's point is kept strictly inside it and nearer
// beyond rounding.
void ReferenceQuarters(RQ::Surface const* surface, RQ::IntervalVector2D const& patch, RQ::IntervalVector2D const& box,
                       Vector3D const& point, int depth, IsectProjPoint* result)
{
  double const um = box.U().Interpolate(0.5), vm = box.V().Interpolate(0.5);
  for (Interval const& u : {Interval(box.U().Min(), um), Interval(um, box.U().Max())})
    for (Interval const& v : {Interval(box.V().Min(), vm), Interval(vm, box.V().Max())})
    {
      RQ::IntervalVector2D const quarter(u, v);
      RQ::Vector2D start;
      RQ::SurfaceProjectPoint::Compute_SeedParameter(surface, quarter, point, start);
      IsectProjPoint local;
      bool const converged = RQ::SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(
        surface, quarter, point, RQ::Tolerance::SamePoint_, RQ::Tolerance::Convergence, start, &local);
      // Kept strictly inside the quarter and nearer beyond rounding than the best so far.
      double const rounding =
        result->distance < RQ::Tolerance::Infinity ? 1e-8 * (point.Magnitude() + result->distance) : 0.0;
      bool const inside = local.end1.s[0] != quarter.U().Min() && local.end1.s[0] != quarter.U().Max() &&
                          local.end1.s[1] != quarter.V().Min() && local.end1.s[1] != quarter.V().Max();
      if (converged && inside && local.distance < result->distance - rounding)
        *result = local;
      if (depth < ProjectionBezierPatch::MaxQuarterDepth && (!converged || EndsOnSide(patch, quarter, local)))
        ReferenceQuarters(surface, patch, quarter, point, depth + 1, result);
    }
}

// The search of one patch as it was before the seed samples were kept, as a plain
// reference: the box test, then the seed from samples evaluated now and the iteration,
// followed by the quarters' when it does not converge or ends on a side.
Query ReferenceSearch(ProjectionBezierPatch const& patch, Vector3D const& point, Interval const& range)
{
  Query q;
  q.outside = false;
  q.error = Error::No_errors;
  q.result.Invalidate();
  if (patch.Inquire_ObjectBox().Compute_CoordMinimumDistance(point) >= range.Max())
  {
    q.outside = true;
    return q;
  }
  Interval limits[2];
  patch.Inquire_Patch()->BSplineInterval_Inquire_Limits(limits);
  RQ::IntervalVector2D const box(limits[0], limits[1]);
  RQ::Vector2D start;
  RQ::SurfaceProjectPoint::Compute_SeedParameter(patch.Inquire_PatchSurface(), box, point, start);
  q.result.distance = range.Max();
  IsectProjPoint local;
  bool const converged = RQ::SurfaceProjectPoint::Compute_CoordLocalExtremeDistance(
    patch.Inquire_PatchSurface(), box, point, RQ::Tolerance::SamePoint_, RQ::Tolerance::Convergence, start, &local);
  if (converged && local.distance < q.result.distance)
    q.result = local;
  if (!converged || EndsOnSide(box, box, local))
    ReferenceQuarters(patch.Inquire_PatchSurface(), box, box, point, 1, &q.result);
  if (!q.result.end1.entity)
  {
    q.result.distance = -1.0;
    q.outside = true;
  }
  else if (q.result.distance < range.Min())
    q.outside = true;
  return q;
}

void ExpectSameQuery(Query const& a, Query const& b)
{
  EXPECT_EQ(a.error, b.error);
  EXPECT_EQ(a.outside, b.outside);
  EXPECT_EQ(a.result.distance, b.result.distance);
  EXPECT_EQ(a.result.end1.entity, b.result.end1.entity);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(a.result.end1.s[i], b.result.end1.s[i]) << i;
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(a.result.end1.P[i], b.result.end1.P[i]) << i;
    EXPECT_EQ(a.result.end2.P[i], b.result.end2.P[i]) << i;
  }
}

// The seed samples a patch keeps from its construction give the records that samples
// evaluated per query give, bit for bit: a seeded table of points (around the surface, near
// the patches' sides and corners, on the surface) against every patch of plain and rational
// three-by-two-piece surfaces, under wide and tight limits; and a patch whose parameter box
// changed after construction is sampled again.
TEST(ProjectionBezierPatch, KeptSeedSamplesGiveTheRecordsOfFreshOnes)
{
  std::mt19937 random(9051);
  std::uniform_real_distribution<double> unit(0.0, 1.0), symmetric(-1.0, 1.0);
  for (bool rational : {false, true})
  {
    SCOPED_TRACE(rational ? "rational" : "plain");
    std::vector<double> points;
    for (int j = 0; j <= 4; ++j)
      for (int i = 0; i <= 9; ++i)
      {
        double const w = rational ? 0.6 + unit(random) : 1.0;
        for (double value : {0.3 * i, 0.5 * j + 0.05 * i, 0.4 * symmetric(random)})
          points.push_back(w * value);
        if (rational)
          points.push_back(w);
      }
    OwnedSurface surface(
      RQTest::BezierSurface(3, 2, {0, 0.4, 1, 1.7}, {-1, 0, 2}, points, rational ? 4 : 3, rational).release());
    std::vector<std::unique_ptr<ProjectionBezierPatch>> patches;
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 3; ++i)
        patches.push_back(std::make_unique<ProjectionBezierPatch>(
          nullptr, surface->bsplineData.Inquire_Interval(i, j), nullptr, nullptr));
    for (int trial = 0; trial < 400; ++trial)
    {
      SCOPED_TRACE(trial);
      if (trial == 300)
      {
        // An inner u knot moved in place: the boxes of the patches beside it change.
        surface->bsplineData.knots[0][1] = 0.45;
      }
      ProjectionBezierPatch const& patch = *patches[random() % patches.size()];
      Vector3D point;
      double const a = unit(random), b = unit(random);
      double const u = trial % 4 == 1 ? std::round(a * 3.0) / 3.0 : a, v = trial % 4 == 2 ? std::round(b) : b;
      surface->Evaluate(RQ::Vector2D(-0.1 + 1.9 * u, -1.2 + 3.4 * v), point);
      double const off = trial % 3 == 0 ? 0.0 : std::pow(10.0, -8.0 + 8.5 * unit(random));
      for (int c = 0; c < 3; ++c)
        point[c] += off * symmetric(random);
      Interval const range = trial % 5 == 4 ? Interval(0.0, 0.05 + 0.2 * unit(random)) : Interval(0.0, 100.0);
      ExpectSameQuery(Ask(patch, point, range), ReferenceSearch(patch, point, range));
    }
  }
}

// A point near a centre of curvature of a patch (one piece of a wavy Bezier sheet, cubic
// in u and quadratic in v over [1/3, 2/3] x [0, 1/3]): the distance is nearly flat along
// one direction about the foot, and the seed's iteration ran out of passes short of it,
// as did the quarters' and the branch and bound's; the patch answered nothing, and in a
// tree a point on the sheet's crease 0.007 farther was taken. The iteration is now
// continued from where it stopped.
TEST(ProjectionBezierPatch, AnIterationThatStopsShortNearACentreOfCurvatureIsContinued)
{
  std::vector<double> points;
  for (Vector3D const& P : {Vector3D(0.6718577128083959, -0.10801236165456971, -2.5187771644458778),
                            Vector3D(0.91778368463877213, -0.18114491058185317, -1.693265031470744),
                            Vector3D(1.095249721797585, -0.26217323705549805, -3.0103794759773832),
                            Vector3D(1.4208816535916449, -0.24481399024848599, -1.6315886968546836),
                            Vector3D(0.60681167204308595, 0.26616259052476726, -2.4853031116478803),
                            Vector3D(0.94381508818171933, 0.30056295092549534, -2.8932609072724631),
                            Vector3D(1.0060501864143272, 0.24685948409106134, -1.7101422845150638),
                            Vector3D(1.5037402759531995, 0.19728397737604236, -1.8247529075475155),
                            Vector3D(0.48463771000173683, 0.67783229744220386, -2.3891106743102233),
                            Vector3D(0.72401456793419583, 0.61967911685906507, -2.3402296786572823),
                            Vector3D(1.038536376005043, 0.69180126124832131, -1.5806718328485143),
                            Vector3D(1.462514918183802, 0.62614108537953561, -2.7546936520220124)})
    points.insert(points.end(), {P.X(), P.Y(), P.Z()});
  OwnedSurface sheet(RQTest::BezierSurface(3, 2, {1.0 / 3.0, 2.0 / 3.0}, {0.0, 1.0 / 3.0}, points, 3, false).release());
  ProjectionBezierPatch patch(nullptr, sheet->bsplineData.Inquire_Interval(0, 0), nullptr, nullptr);
  Vector3D const point(1.0414954758305668, 0.57810302408640224, -2.2373947475724525);
  Query const q = Ask(patch, point, Interval(0.0, 100.0));
  ASSERT_EQ(q.error, Error::No_errors);
  ASSERT_EQ(q.result.end1.entity, sheet.get());
  EXPECT_FALSE(q.outside);
  EXPECT_NEAR(q.result.distance, 0.128778353, 1e-8);
  EXPECT_NEAR(q.result.end1.s[0], 0.5453, 1e-3);
  EXPECT_NEAR(q.result.end1.s[1], 0.3041, 1e-3);
  // A stationary point of the distance: the offset is normal to the surface there.
  RQ::Vector3D S, Su, Sv;
  ASSERT_EQ(sheet->Evaluate_Partials(RQ::Vector2D(q.result.end1.s[0], q.result.end1.s[1]), S, Su, Sv),
            Error::No_errors);
  RQ::Vector3D const offset = RQ::Vector3D::Combine(point, 1.0, S, -1.0);
  EXPECT_LT(std::fabs(offset.DotProduct(Su)) / (offset.Magnitude() * Su.Magnitude()), 1e-6);
  EXPECT_LT(std::fabs(offset.DotProduct(Sv)) / (offset.Magnitude() * Sv.Magnitude()), 1e-6);
  EXPECT_LE(S.Distance(point), q.result.distance + 1e-12);
}

} // namespace
