// Tests of the Bezier segment objects: the box test, candidates and end flags, rays, the
// unlimited search of approximated forms, and isoparameter segments reporting surface
// parameters, and the in-place filter of a point found on an exact form.
#include "rq/surfaces/ProjectionBezierSeg.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineCurveCacher.h"
#include "rq/bspline/BSplineInterval.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/ProjectionCurveBezierSeg.h"
#include "rq/surfaces/ProjectionSurfaceIsoparmBezierSeg.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/curves/TestSurfaces.h"
#include "rq_lite/surfaces/ProjectionObjectQueries.h"

#include "../../../rq_lite/src/surfaces/ProjectionCachedFormSearch.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector3D;

// The straight piece from (0, 0, 0) to (2, 0, 0) over [0, 1], in Bezier form.
RQTest::Owned<RQ::BSplineCurve> Line()
{
  return RQTest::Owned<RQ::BSplineCurve>(RQTest::NewCurve(1, {0, 1}, {0, 0, 0, 2, 0, 0}, 3, false, true));
}

using RQTest::Ask;
using RQTest::Query;

TEST(ProjectionBezierSeg, CandidatesEndFlagsAndTheBoxTest)
{
  auto line = Line();
  RQ::BSplineInterval const* piece = line->bsplineData.Inquire_Interval(0);
  bool const none[2] = {false, false};
  bool const both[2] = {true, true};
  ProjectionBezierSeg open(nullptr, piece, none, nullptr, nullptr);
  ProjectionBezierSeg closed(nullptr, piece, both, nullptr, nullptr);
  EXPECT_EQ(open.Inquire_ProjectionClassID(), 17);
  EXPECT_EQ(open.Inquire_ObjectBox().X(), Interval(0, 2));
  Interval const any(0.0, 100.0);

  // Inside the piece: the foot of the perpendicular, on the owning curve.
  for (ProjectionBezierSeg const* object : {&open, &closed})
  {
    Query const q = Ask(*object, Vector3D(0.5, 1, 0), any);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_FALSE(q.outside);
    EXPECT_EQ(q.result.end1.entity, line.get());
    EXPECT_NEAR(q.result.end1.s[0], 0.25, 1e-12);
    EXPECT_NEAR(q.result.distance, 1.0, 1e-12);
    EXPECT_EQ(q.stats.numAttempts, 1u);
  }

  // Beyond the end: only the end flag finds the end point.
  Query q = Ask(open, Vector3D(3, 1, 0), any);
  EXPECT_TRUE(q.outside);
  EXPECT_EQ(q.result.end1.entity, nullptr);
  EXPECT_EQ(q.result.distance, -1.0);
  q = Ask(closed, Vector3D(3, 1, 0), any);
  EXPECT_FALSE(q.outside);
  EXPECT_EQ(q.result.end1.entity, line.get());
  EXPECT_EQ(q.result.end1.s[0], 1.0);
  EXPECT_EQ(q.result.end1.P.X(), 2.0);
  EXPECT_DOUBLE_EQ(q.result.distance, std::sqrt(2.0));

  // Below the lower limit: kept, outside set. A box at the upper limit: no attempt.
  Interval const near(2.0, 100.0);
  q = Ask(closed, Vector3D(1, 1, 0), near);
  EXPECT_TRUE(q.outside);
  EXPECT_NEAR(q.result.distance, 1.0, 1e-12);
  Interval const upTo(0.0, 1.0);
  q = Ask(closed, Vector3D(1, 1, 0), upTo);
  EXPECT_TRUE(q.outside);
  EXPECT_EQ(q.result.end1.entity, nullptr);
  EXPECT_EQ(q.stats.numAttempts, 0u);

  // The end point at distance exactly 1: rejected at an upper limit of 1 (by the box, at
  // the same distance), returned with the outside flag clear at a lower limit of 1; an
  // upper limit of 0 costs no attempt.
  Interval const toOne(0.0, 1.0), fromOne(1.0, 5.0), none0(0.0, 0.0);
  q = Ask(closed, Vector3D(3, 0, 0), toOne);
  EXPECT_TRUE(q.outside);
  EXPECT_EQ(q.result.end1.entity, nullptr);
  EXPECT_EQ(q.stats.numAttempts, 0u);
  q = Ask(closed, Vector3D(3, 0, 0), fromOne);
  EXPECT_FALSE(q.outside);
  EXPECT_EQ(q.result.distance, 1.0);
  q = Ask(closed, Vector3D(1, 0, 0), none0);
  EXPECT_TRUE(q.outside);
  EXPECT_EQ(q.result.end1.entity, nullptr);
  EXPECT_EQ(q.stats.numAttempts, 0u);

  // A ray never hits a segment.
  ProjectionObjectStatistics stats;
  IsectProjPoint hit;
  hit.distance = 3.0;
  EXPECT_EQ(closed.Intersect_Ray(&stats, Vector3D(1, -1, 0), Vector3D(0, 1, 0), &any, &hit), Error::No_errors);
  EXPECT_EQ(hit.distance, -1.0);
  EXPECT_EQ(stats.numAttempts, 0u);
}

TEST(ProjectionBezierSeg, ApproximatedFormsAreSearchedWithoutLimits)
{
  // The piece stands for a form with error 0.5: its box grows by the error, and the search
  // ignores the limits, which then apply to the distance on the curve.
  auto line = Line();
  RQ::BSplineInterval const* piece = line->bsplineData.Inquire_Interval(0);
  bool const both[2] = {true, true};
  ProjectionCurveBezierSeg segment(nullptr, piece, both, line.get(), false, 0.5, nullptr, nullptr);
  EXPECT_EQ(segment.Inquire_ProjectionClassID(), 27);
  EXPECT_EQ(segment.Inquire_ObjectBox().X(), Interval(-0.5, 2.5));
  EXPECT_EQ(segment.Inquire_ObjectBox().Z(), Interval(-0.5, 0.5));

  Interval const tight(0.0, 0.1);
  Query q = Ask(segment, Vector3D(1, 3, 0), tight);
  EXPECT_EQ(q.error, Error::No_errors);
  EXPECT_TRUE(q.outside);
  EXPECT_EQ(q.result.end1.entity, nullptr);
  EXPECT_EQ(q.stats.numAttempts, 1u);

  Interval const above(5.0, 10.0);
  q = Ask(segment, Vector3D(1, 3, 0), above);
  EXPECT_TRUE(q.outside);
  EXPECT_EQ(q.result.end1.entity, line.get());
  EXPECT_NEAR(q.result.distance, 3.0, 1e-12);

  // An exact form keeps the caller's limits and its box test.
  ProjectionCurveBezierSeg exact(nullptr, piece, both, line.get(), false, 0.0, nullptr, nullptr);
  q = Ask(exact, Vector3D(1, 3, 0), tight);
  EXPECT_TRUE(q.outside);
  EXPECT_EQ(q.stats.numAttempts, 0u);
}

TEST(ProjectionBezierSeg, IsoparameterSegmentsReportSurfaceParameters)
{
  auto line = Line();
  auto patch = RQTest::TestPatch::Make(RQTest::Shape::Flat, RQ::IntervalVector2D(Interval(0, 1), Interval(0, 1)));
  RQ::BSplineInterval const* piece = line->bsplineData.Inquire_Interval(0);
  bool const both[2] = {true, true};
  Interval const any(0.0, 100.0);
  struct Case
  {
    unsigned char direction;
    double u, v;
  };
  for (Case const& c : {Case{0, 0.75, 0.25}, Case{1, 0.25, 0.75}})
  {
    ProjectionSurfaceIsoparmBezierSeg segment(nullptr, piece, both, line.get(), false, 0.0, patch.get(), 0.75,
                                              c.direction, nullptr, nullptr);
    EXPECT_EQ(segment.Inquire_ProjectionClassID(), 18);
    Query const q = Ask(segment, Vector3D(0.5, 1, 0), any);
    EXPECT_EQ(q.error, Error::No_errors);
    EXPECT_EQ(q.result.end1.entity, patch.get());
    EXPECT_NEAR(q.result.end1.s[0], c.u, 1e-12);
    EXPECT_NEAR(q.result.end1.s[1], c.v, 1e-12);
  }
}

} // namespace

namespace
{

bool SameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof(double)) == 0;
}

void Expect_SameEnd(RQ::IsectProjPointEnd const& a, RQ::IsectProjPointEnd const& b, int trial)
{
  for (int i = 0; i < 3; i++)
    EXPECT_TRUE(SameBits(a.P[i], b.P[i])) << trial;
  EXPECT_TRUE(SameBits(a.s[0], b.s[0])) << trial;
  EXPECT_TRUE(SameBits(a.s[1], b.s[1])) << trial;
  EXPECT_EQ(a.entity, b.entity) << trial;
  EXPECT_EQ(a.subEntity, b.subEntity) << trial;
  EXPECT_EQ(a.groups.Size(), b.groups.Size()) << trial;
}

} // namespace

TEST(ProjectionCachedFormSearch, ExactFormPointFilterMatchesTheCachersListFilter)
{
  // Seeded records whose ends name the form, the source, another entity or nothing, moved
  // onto the source in place and through the curve cacher's list filter: exact forms of
  // errors 0, -0 and below 0, and a form that is the source itself, bit for bit alike.
  auto source = Line();
  auto form = RQTest::Owned<RQ::BSplineCurve>(RQTest::NewCurve(1, {0, 1}, {0, 0, 0, 2, 0.5, 0}, 3, false, true));
  auto other = Line();
  RQ::Entity const* const names[4] = {form.get(), source.get(), other.get(), nullptr};
  struct Case
  {
    double error;
    bool formIsSource;
  };
  Case const cases[] = {{0.0, false}, {-0.0, false}, {-1e-3, false}, {0.0, true}};
  std::mt19937 random(9123);
  std::uniform_real_distribution<double> value(-1.0, 3.0);
  int trial = 0;
  int renamed = 0;
  for (Case const& c : cases)
    for (int k = 0; k < 32; k++, trial++)
    {
      RQ::BSplineCurve const* const used = c.formIsSource ? source.get() : form.get();
      IsectProjPoint point;
      for (RQ::IsectProjPointEnd* end : {&point.end1, &point.end2})
      {
        end->P = Vector3D(value(random), value(random), value(random));
        end->s[0] = value(random);
        end->entity = names[random() % 4];
      }
      point.distance = k % 6 == 5 ? -1.0 : point.end1.P.Distance(point.end2.P) + value(random);
      RQ::Array<IsectProjPoint> listed;
      listed.Append(point);
      EXPECT_EQ(RQ::BSplineCurveCacher::Filter_IsectProjPoints(source.get(), used, false, c.error, &listed),
                Error::No_errors)
          << trial;
      bool const named = point.end1.entity == used || point.end2.entity == used;
      ProjectionCachedFormSearch::Filter_ExactFormPoint<RQ::Curve, RQ::BSplineCurve>(source.get(), used, &point);
      if (named && !c.formIsSource)
        renamed++;
      Expect_SameEnd(point.end1, listed[0].end1, trial);
      Expect_SameEnd(point.end2, listed[0].end2, trial);
      EXPECT_TRUE(SameBits(point.distance, listed[0].distance)) << trial;
    }
  EXPECT_GT(renamed, 20);
}
