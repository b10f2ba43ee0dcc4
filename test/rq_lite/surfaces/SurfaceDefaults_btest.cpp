// The surface interface's defaults that the surface layer answers: the parameter-space
// same-point tolerance of each class, the sampled maximum distances of a curve and of
// another surface, the nearest point of a point, and what each default does while the
// curve projection table is not installed.
#include "rq/curves/Surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/CurveProjectionServices.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/curves/Point.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/PSpaceCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Sphere.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/bspline/SurfSurfIsectTestSurfaces.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ReplacedTable.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IsectProjPoint;
using RQ::Surface;
using RQ::Tolerance;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;

Owned<RQ::Plane> NewPlane(Vector3D const& origin, Vector3D const& normal)
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(origin, normal, Vector3D(1, 0, 0), &plane), Error::No_errors);
  return Owned<RQ::Plane>(plane);
}

Owned<RQ::Cylinder> NewCylinder(double radius)
{
  RQ::Cylinder* cylinder = nullptr;
  EXPECT_EQ(RQ::Cylinder::Create(RQ::Frame(), radius, &cylinder), Error::No_errors);
  return Owned<RQ::Cylinder>(cylinder);
}

Owned<RQ::Line> NewLine(Vector3D const& start, Vector3D const& direction)
{
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(start, direction, Interval(0.0, 1.0), &line), Error::No_errors);
  return Owned<RQ::Line>(line);
}

void ExpectInterval(Interval const& got, Interval const& expected, double tolerance)
{
  EXPECT_NEAR(got.Min(), expected.Min(), tolerance);
  EXPECT_NEAR(got.Max(), expected.Max(), tolerance);
}

class SurfaceDefaultsTest : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
};

TEST_F(SurfaceDefaultsTest, ParameterSpaceSamePointToleranceFollowsTheClass)
{
  Owned<RQ::Plane> plane = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
  Owned<RQ::Cylinder> cylinder = NewCylinder(2.0);
  Owned<RQ::Cylinder> shortCylinder = NewCylinder(2.0);
  ASSERT_EQ(shortCylinder->Relimit(IntervalVector2D(0.0, 90.0, -5.0, 5.0)), Error::No_errors);
  RQ::Cone* madeCone = nullptr;
  ASSERT_EQ(RQ::Cone::Create(RQ::Frame(), 1.0, 30.0, &madeCone), Error::No_errors);
  Owned<RQ::Cone> cone(madeCone);
  RQ::Sphere* madeSphere = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(RQ::Frame(), 3.0, &madeSphere), Error::No_errors);
  Owned<RQ::Sphere> sphere(madeSphere);
  Owned<RQ::Sphere> capSphere(sphere->Copy(false));
  ASSERT_EQ(capSphere->Relimit(IntervalVector2D(10.0, 100.0, 0.0, 45.0)), Error::No_errors);
  // A sheet of 4 by 3 model units: the larger width, 4, over 1e9.
  Owned<RQ::BSplineSurface> sheet = RQTest::HorizontalPlane(0.0, 0.0, 4.0, 0.0, 3.0);
  struct Case
  {
    char const* name;
    Surface const* surface;
    double expected;
  } const cases[] = {
    {"plane", plane.get(), Tolerance::SamePoint_},
    {"cylinder", cylinder.get(), Tolerance::SamePoint_},
    {"cylinder of other limits", shortCylinder.get(), Tolerance::SamePoint_},
    {"cone", cone.get(), Tolerance::SamePoint_},
    {"sphere", sphere.get(), 360.0 / 1e9},
    {"sphere of other limits", capSphere.get(), 90.0 / 1e9},
    {"B-spline sheet", sheet.get(), 4.0 / 1e9},
  };
  for (Case const& c : cases)
    EXPECT_DOUBLE_EQ(c.surface->Compute_ParameterSpaceSamePointTol(), c.expected) << c.name;
}

TEST_F(SurfaceDefaultsTest, CurveMaximumDistanceSamplesTenthsAndStopsOnlyPastAPositiveThreshold)
{
  // The line rises from the ground to 5 over its length: sample i is 0.5 i above it.
  Owned<RQ::Plane> ground = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
  Owned<RQ::Line> line = NewLine(Vector3D(0, 0, 0), Vector3D(10, 0, 5));
  struct Case
  {
    char const* name;
    Interval const* range;
    double threshold;
    bool exceeded;
    double distance;
    double t;
  };
  Interval const firstHalf(0.0, 0.5);
  Case const cases[] = {
    {"threshold 0 never stops", nullptr, 0.0, false, 5.0, 1.0},
    {"a threshold never passed", nullptr, 6.0, false, 5.0, 1.0},
    {"stops at the first sample past 2", nullptr, 2.0, true, 2.5, 0.5},
    {"over a range", &firstHalf, 0.0, false, 2.5, 0.5},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    bool exceeded = !c.exceeded;
    IsectProjPoint result;
    ASSERT_EQ(ground->Compute_CurveMaximumDistance(line.get(), c.range, c.threshold, &exceeded, &result),
              Error::No_errors);
    EXPECT_EQ(exceeded, c.exceeded);
    EXPECT_NEAR(result.distance, c.distance, 1e-9);
    EXPECT_EQ(result.end1.entity, ground.get());
    EXPECT_EQ(result.end2.entity, line.get());
    EXPECT_DOUBLE_EQ(result.end2.s[0], c.t);
    EXPECT_NEAR(result.end1.P.Z(), 0.0, 1e-12);
    EXPECT_NEAR(result.end2.P.Z(), c.distance, 1e-9);
  }
}

TEST_F(SurfaceDefaultsTest, SurfaceMaximumDistanceSamplesAGridAndReportsTheBoxReached)
{
  // The sheet z = 0.5 + 0.25 x over [-2, 2]^2 above the ground: the sample at u fraction
  // i / 10 is 0.1 i above it, and the ground's (u, v) are the sample's (x, y).
  Owned<RQ::Plane> ground = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
  Owned<RQ::BSplineSurface> sheet =
    RQTest::BilinearPatch({-2, -2, 0}, {2, -2, 1}, {-2, 2, 0}, {2, 2, 1}, -2.0, 2.0, -2.0, 2.0);
  IntervalVector2D const leftHalf(-2.0, 0.0, -2.0, 2.0);
  struct Case
  {
    char const* name;
    IntervalVector2D const* limits;
    double threshold;
    bool exceeded;
    double distance;
    Interval u;
  } const cases[] = {
    {"threshold 0 never stops", nullptr, 0.0, false, 1.0, Interval(-2.0, 2.0)},
    // The eighth column (i = 7, 0.7 above) passes 0.65: the sampling ends there, before
    // that sample widens the box.
    {"stops past 0.65", nullptr, 0.65, true, 0.7, Interval(-2.0, 0.4)},
    {"over the given limits", &leftHalf, 0.0, false, 0.5, Interval(-2.0, 0.0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    bool exceeded = !c.exceeded;
    IntervalVector2D range(7.0, 8.0, 7.0, 8.0);
    IsectProjPoint result;
    ASSERT_EQ(ground->Compute_SurfaceMaximumDistance(sheet.get(), c.limits, c.threshold, false, range, &exceeded,
                                                     &result),
              Error::No_errors);
    EXPECT_EQ(exceeded, c.exceeded);
    EXPECT_NEAR(result.distance, c.distance, 1e-9);
    EXPECT_EQ(result.end1.entity, ground.get());
    EXPECT_EQ(result.end2.entity, sheet.get());
    ExpectInterval(range.U(), c.u, 1e-9);
    ExpectInterval(range.V(), Interval(-2.0, 2.0), 1e-9);
  }
}

TEST_F(SurfaceDefaultsTest, ASurfaceAgainstItselfAtEqualParametersIsAtDistanceZero)
{
  Owned<RQ::Cylinder> cylinder = NewCylinder(2.0);
  RQ::Sphere* madeSphere = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(RQ::Frame(), 3.0, &madeSphere), Error::No_errors);
  Owned<RQ::Sphere> sphere(madeSphere);
  IntervalVector2D const part(30.0, 120.0, -10.0, 20.0);
  struct Case
  {
    char const* name;
    Surface const* surface;
    IntervalVector2D const* limits;
    IntervalVector2D expected;
  } const cases[] = {
    {"cylinder", cylinder.get(), nullptr, IntervalVector2D(0.0, 360.0, -1000.0, 1000.0)},
    {"sphere", sphere.get(), nullptr, IntervalVector2D(0.0, 360.0, -90.0, 90.0)},
    {"sphere over a part", sphere.get(), &part, part},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    bool exceeded = true;
    IntervalVector2D range;
    IsectProjPoint result;
    ASSERT_EQ(c.surface->Compute_SurfaceMaximumDistance(c.surface, c.limits, 0.0, true, range, &exceeded, &result),
              Error::No_errors);
    EXPECT_FALSE(exceeded);
    EXPECT_EQ(result.distance, 0.0);
    EXPECT_EQ(result.end1.entity, c.surface);
    EXPECT_EQ(result.end2.entity, c.surface);
    ExpectInterval(range.U(), c.expected.U(), 1e-9);
    ExpectInterval(range.V(), c.expected.V(), 1e-9);
  }
}

TEST_F(SurfaceDefaultsTest, AProjectedRangeOverHalfAPeriodCoversThePeriod)
{
  // A wider coaxial cylinder projects onto the unit one at its own angles: over more than
  // half a turn the box reached becomes the whole turn, over a quarter it stays. Samples on
  // the seam (angle 0 or 360, whichever the projection gives) count on the side of the
  // others, so a third of a turn from or up to the seam stays a third.
  Owned<RQ::Cylinder> inner = NewCylinder(1.0);
  Owned<RQ::Cylinder> outer = NewCylinder(1.5);
  struct Case
  {
    char const* name;
    IntervalVector2D limits;
    Interval u;
  } const cases[] = {
    {"two thirds of a turn", IntervalVector2D(20.0, 260.0, 0.0, 1.0), Interval(0.0, 360.0)},
    {"a quarter turn", IntervalVector2D(20.0, 110.0, 0.0, 1.0), Interval(20.0, 110.0)},
    {"a third of a turn from the seam", IntervalVector2D(0.0, 120.0, 0.0, 1.0), Interval(0.0, 120.0)},
    {"a third of a turn up to the seam", IntervalVector2D(240.0, 360.0, 0.0, 1.0), Interval(240.0, 360.0)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    IntervalVector2D range;
    IsectProjPoint result;
    ASSERT_EQ(inner->Compute_SurfaceMaximumDistance(outer.get(), &c.limits, 0.0, false, range, nullptr, &result),
              Error::No_errors);
    EXPECT_NEAR(result.distance, 0.5, 1e-7);
    ExpectInterval(range.U(), c.u, 1e-6);
    ExpectInterval(range.V(), Interval(0.0, 1.0), 1e-7);
  }
}

TEST_F(SurfaceDefaultsTest, TheMinimumDistanceToAPointIsTheNearestSurfacePoint)
{
  Owned<RQ::Plane> ground = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
  RQ::Point* madePoint = nullptr;
  ASSERT_EQ(RQ::Point::Create(Vector3D(1, 2, 3), &madePoint), Error::No_errors);
  Owned<RQ::Point> point(madePoint);
  IsectProjPoint result;
  ASSERT_EQ(ground->Compute_MinimumDistance(point.get(), nullptr, nullptr, &result), Error::No_errors);
  EXPECT_EQ(result.end1.entity, ground.get());
  EXPECT_EQ(result.end2.entity, point.get());
  EXPECT_NEAR(result.distance, 3.0, 1e-12);
  EXPECT_NEAR(result.end1.s[0], 1.0, 1e-12);
  EXPECT_NEAR(result.end1.s[1], 2.0, 1e-12);
  // From the point's side the ends come back swapped; beyond a window nothing is kept.
  ASSERT_EQ(point->Compute_MinimumDistance(ground.get(), nullptr, nullptr, &result), Error::No_errors);
  EXPECT_EQ(result.end1.entity, point.get());
  EXPECT_EQ(result.end2.entity, ground.get());
  Interval const window(0.0, 2.0);
  bool stop = false;
  ASSERT_EQ(ground->Compute_MinimumDistance(point.get(), &window, &stop, &result), Error::No_errors);
  EXPECT_TRUE(stop);
  EXPECT_FALSE(result.Valid());
}

TEST_F(SurfaceDefaultsTest, TheMinimumDistanceToACurveOrSurfaceIsMeasuredBetweenTrees)
{
  // The ground against a line rising from 1 above it, a sphere against the ground and
  // against another sphere; end1 on the surface asked, end2 on the other geometry.
  Owned<RQ::Plane> ground = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
  Owned<RQ::Line> line = NewLine(Vector3D(0, 0, 1), Vector3D(1, 0, 2));
  RQ::Sphere* made = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(RQ::Frame(Vector3D(0, 0, 5), Vector3D(0, 0, 1), Vector3D(1, 0, 0), nullptr), 1.5, &made),
            Error::No_errors);
  Owned<RQ::Sphere> high(made);
  ASSERT_EQ(RQ::Sphere::Create(RQ::Frame(Vector3D(4, 3, 5), Vector3D(0, 0, 1), Vector3D(1, 0, 0), nullptr), 1.0, &made),
            Error::No_errors);
  Owned<RQ::Sphere> beside(made);
  struct Case
  {
    char const* name;
    Surface const* surface;
    RQ::Geometry const* other;
    double distance;
    Vector3D onSurface;
  } const cases[] = {
    {"ground to line", ground.get(), line.get(), 1.0, Vector3D(0, 0, 0)},
    {"sphere to ground", high.get(), ground.get(), 3.5, Vector3D(0, 0, 3.5)},
    {"sphere to sphere", high.get(), beside.get(), 2.5, Vector3D(1.2, 0.9, 5)},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    IsectProjPoint result;
    ASSERT_EQ(c.surface->Compute_MinimumDistance(c.other, nullptr, nullptr, &result), Error::No_errors);
    EXPECT_NEAR(result.distance, c.distance, 1e-7);
    EXPECT_EQ(result.end1.entity, c.surface);
    EXPECT_EQ(result.end2.entity, c.other);
    EXPECT_LE(result.end1.P.Distance(c.onSurface), 1e-4);
  }

  // From the line's side the ends come back swapped; a window below the distance keeps
  // nothing and says so.
  IsectProjPoint result;
  ASSERT_EQ(line->Compute_MinimumDistance(ground.get(), nullptr, nullptr, &result), Error::No_errors);
  EXPECT_EQ(result.end1.entity, line.get());
  EXPECT_EQ(result.end2.entity, ground.get());
  EXPECT_NEAR(result.end1.P.Distance(Vector3D(0, 0, 1)), 0.0, 1e-9);
  EXPECT_NEAR(result.distance, 1.0, 1e-9);
  Interval const window(0.0, 0.5);
  bool stop = false;
  ASSERT_EQ(ground->Compute_MinimumDistance(line.get(), &window, &stop, &result), Error::No_errors);
  EXPECT_TRUE(stop);
  EXPECT_FALSE(result.Valid());

  // The table's entry called alone measures a point with the surface's own query.
  RQ::Point* madePoint = nullptr;
  ASSERT_EQ(RQ::Point::Create(Vector3D(1, 2, -3), &madePoint), Error::No_errors);
  Owned<RQ::Point> point(madePoint);
  RQ::CurveProjectionServices const* const services = RQ::CurveProjectionServices::Inquire();
  ASSERT_NE(services, nullptr);
  ASSERT_EQ(services->Surface_Compute_MinimumDistance(ground.get(), point.get(), nullptr, nullptr, &result),
            Error::No_errors);
  EXPECT_EQ(result.end1.entity, ground.get());
  EXPECT_EQ(result.end2.entity, point.get());
  EXPECT_NEAR(result.distance, 3.0, 1e-12);
}

TEST_F(SurfaceDefaultsTest, WithoutTheTreeDistanceEntryTheMinimumDistanceIsReportedUnavailable)
{
  // A table without the entry (the rest of the surface layer installed): the message says
  // so (not that the services are missing), and the result stays reset.
  RQTest::ReplacedTable<RQ::CurveProjectionServices> table(
      [](RQ::CurveProjectionServices& entries) { entries.Surface_Compute_MinimumDistance = nullptr; });
  ASSERT_NE(table.Inquire_Saved(), nullptr);
  Owned<RQ::Plane> ground = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
  Owned<RQ::Line> line = NewLine(Vector3D(0, 0, 1), Vector3D(1, 0, 2));
  RQTest::RecordingErrorHandler log;
  IsectProjPoint result;
  result.distance = 7.0;
  EXPECT_EQ(ground->Compute_MinimumDistance(line.get(), nullptr, nullptr, &result), Error::Missing_callback);
  EXPECT_FALSE(result.ValidDistance());
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{
                                    "Surface::Internal_Compute_MinimumDistance:  Minimum distance to Line not available!\n"});
}

// The curve projector's entries replaced by counters, to tell which road a projection
// took; installed over a copy of the table in use for the life of the object.
struct ProjectorSpy
{
  static inline int normalCalls = 0;
  static inline int vectorCalls = 0;
  static Error Normal(Surface const*, RQ::Curve const*, double, RQ::EntityList<RQ::PSpaceCurve>*)
  {
    ++normalCalls;
    return Error::Not_implemented;
  }
  static Error Along(Surface const*, RQ::Curve const*, Vector3D const&, double, RQ::EntityList<RQ::PSpaceCurve>*)
  {
    ++vectorCalls;
    return Error::Not_implemented;
  }

  ProjectorSpy()
    : table([](RQ::CurveProjectionServices& entries) {
        normalCalls = vectorCalls = 0;
        entries.NormalProject_Curve = &Normal;
        entries.VectorProject_Curve = &Along;
      })
  {
  }

  RQTest::ReplacedTable<RQ::CurveProjectionServices> table;
};

TEST_F(SurfaceDefaultsTest, APlaneProjectsACircleNormallyOverTheCirclesOwnParameters)
{
  // A circle of radius 2 in the plane z = 1 (parameters in degrees, [0, 360]) projected
  // normally onto the ground: the projection runs over the circle's parameters, each point
  // the circle's point at the same parameter dropped onto the ground (the exact projection
  // of its B-spline form ran over that form's [0, 1]).
  RQ::Plane* madePlane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &madePlane),
            Error::No_errors);
  RQ::BindingEntityReference<Surface> holdPlane(madePlane);
  bool ok = false;
  RQ::Circle* made = nullptr;
  ASSERT_EQ(RQ::Circle::Create(RQ::Frame(Vector3D(0, 0, 1), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok), 2.0, &made),
            Error::No_errors);
  Owned<RQ::Circle> circle(made);
  double const tol = 1e-6;
  RQ::EntityList<RQ::PSpaceCurve> projections;
  ASSERT_EQ(madePlane->NormalProject_Curve(circle.get(), tol, &projections), Error::No_errors);
  ASSERT_EQ(projections.Size(), 1);
  Owned<RQ::PSpaceCurve> projection(projections[0]);
  RQ::Interval limits;
  ASSERT_EQ(projection->Inquire_Limits(limits), Error::No_errors);
  EXPECT_NEAR(limits.Min(), 0.0, 1e-12);
  EXPECT_NEAR(limits.Max(), 360.0, 1e-9);
  for (double t : {0.0, 45.0, 100.0, 180.0, 271.0, 360.0})
  {
    Vector3D p, q;
    ASSERT_EQ(circle->Evaluate(t, p), Error::No_errors);
    ASSERT_EQ(projection->Evaluate(t, q), Error::No_errors);
    EXPECT_LE(q.Distance(Vector3D(p.X(), p.Y(), 0.0)), 2.0 * tol) << "t = " << t;
  }
}

TEST_F(SurfaceDefaultsTest, APlaneProjectsExactlyUnlessTheDirectionAlmostRunsAlongIt)
{
  // A cubic above the ground projected onto it: normally, or along directions at 0.2,
  // 0.05 and 90 degrees to the plane. Below about 0.1 degree the curve projector answers
  // (here a counter), as it does for any surface that is not a plane.
  RQ::Plane* madePlane = nullptr;
  ASSERT_EQ(RQ::Plane::Create(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &madePlane),
            Error::No_errors);
  // The parameter-space curves bind the plane; this reference keeps it and deletes it last.
  RQ::BindingEntityReference<Surface> holdPlane(madePlane);
  Owned<RQ::Cylinder> cylinder = NewCylinder(5.0);
  Owned<RQ::BSplineCurve> cubic(RQTest::NewCurve(3, {0, 1}, {0, 0, 1, 1, 1, 2, 2, -1, 1, 3, 0, 3}, 3, false, true));
  double const degree = 3.14159265358979323846 / 180.0;
  auto const along = [&](double angle, double length) {
    return Vector3D(length * std::cos(angle * degree), 0.0, -length * std::sin(angle * degree));
  };
  Vector3D const steep = along(0.2, 1.0), shallow = along(0.05, 1.0), longShallow = along(0.05, 10.0);
  Vector3D const down(0, 0, -1);
  struct Case
  {
    char const* name;
    Surface const* surface;
    Vector3D const* direction;
    bool fast;
  } const cases[] = {
    {"normally onto the plane", madePlane, nullptr, true},
    {"at 0.2 degree", madePlane, &steep, true},
    {"straight down", madePlane, &down, true},
    {"at 0.05 degree", madePlane, &shallow, false},
    {"at 0.05 degree, ten times as long", madePlane, &longShallow, false},
    {"normally onto a cylinder", cylinder.get(), nullptr, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    ProjectorSpy spy;
    RQ::EntityList<RQ::PSpaceCurve> projections;
    projections.Append(nullptr);
    Error const status = c.direction ? c.surface->VectorProject_Curve(cubic.get(), *c.direction, 1e-6, &projections)
                                     : c.surface->NormalProject_Curve(cubic.get(), 1e-6, &projections);
    EXPECT_EQ(ProjectorSpy::normalCalls + ProjectorSpy::vectorCalls, c.fast ? 0 : 1);
    EXPECT_EQ(ProjectorSpy::vectorCalls, !c.fast && c.direction ? 1 : 0);
    if (!c.fast)
    {
      EXPECT_EQ(status, Error::Not_implemented);
      EXPECT_EQ(projections.Size(), 0);
      continue;
    }
    ASSERT_EQ(status, Error::No_errors);
    ASSERT_EQ(projections.Size(), 1);
    Owned<RQ::PSpaceCurve> projection(projections[0]);
    // The exact 3-D projection stays the curve's cache, at tolerance 0.
    RQ::Curve const* cached = nullptr;
    double cachedTolerance = -1.0;
    ASSERT_EQ(projection->Inquire_CachedCurve(&cached, &cachedTolerance), Error::No_errors);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cachedTolerance, 0.0);
    // The projection at t is the curve's point at t moved along the direction onto the
    // ground (exact: the control points are moved), and so is the cached curve's.
    Vector3D const d = c.direction ? *c.direction : down;
    for (double t : {0.0, 0.25, 0.5, 0.8, 1.0})
    {
      Vector3D p, q, r;
      ASSERT_EQ(cubic->Evaluate(t, p), Error::No_errors);
      ASSERT_EQ(projection->Evaluate(t, q), Error::No_errors);
      ASSERT_EQ(cached->Evaluate(t, r), Error::No_errors);
      Vector3D expected = d;
      expected *= -p.Z() / d.Z();
      expected += p;
      EXPECT_LE(q.Distance(expected), 1e-9) << "t = " << t;
      EXPECT_LE(r.Distance(expected), 1e-9) << "t = " << t;
    }
  }
}

TEST_F(SurfaceDefaultsTest, UninstalledTheDefaultsReportItsAbsence)
{
  Owned<RQ::Cylinder> cylinder = NewCylinder(2.0);
  Owned<RQ::Plane> plane = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
  Owned<RQ::Line> line = NewLine(Vector3D(0, 0, 0), Vector3D(1, 0, 1));
  RQ::CurveProjectionServices const* const saved = RQ::CurveProjectionServices::Inquire();
  ASSERT_NE(saved, nullptr);
  RQ::CurveProjectionServices::Install(nullptr);
  RQTest::RecordingErrorHandler log;

  // Without the surface layer no surface counts as a cylinder: the width rule, silently.
  EXPECT_DOUBLE_EQ(cylinder->Compute_ParameterSpaceSamePointTol(), 2000.0 / 1e9);
  IsectProjPoint result;
  result.distance = 7.0;
  bool exceeded = true;
  EXPECT_EQ(plane->Compute_CurveMaximumDistance(line.get(), nullptr, 0.0, &exceeded, &result), Error::Missing_callback);
  EXPECT_FALSE(exceeded);
  EXPECT_FALSE(result.ValidDistance());
  IntervalVector2D range(0.0, 1.0, 0.0, 1.0);
  exceeded = true;
  EXPECT_EQ(plane->Compute_SurfaceMaximumDistance(cylinder.get(), nullptr, 0.0, false, range, &exceeded, &result),
            Error::Missing_callback);
  EXPECT_FALSE(exceeded);
  EXPECT_FALSE(range.U().Valid());
  EXPECT_FALSE(range.V().Valid());
  EXPECT_EQ(plane->Compute_MinimumDistance(line.get(), nullptr, nullptr, &result), Error::Missing_callback);
  RQ::EntityList<RQ::PSpaceCurve> projections;
  projections.Append(nullptr);
  EXPECT_EQ(cylinder->NormalProject_Curve(line.get(), 1e-6, &projections), Error::Missing_callback);
  EXPECT_EQ(projections.Size(), 0);
  projections.Append(nullptr);
  EXPECT_EQ(plane->VectorProject_Curve(line.get(), Vector3D(0, 0, 1), 1e-6, &projections), Error::Missing_callback);
  EXPECT_EQ(projections.Size(), 0);
  RQ::EntityList<RQ::IntersectionCurve> curves;
  curves.Append(nullptr);
  EXPECT_EQ(plane->Intersect_Surface(cylinder.get(), nullptr, nullptr, 1e-6, &curves), Error::Missing_callback);
  EXPECT_EQ(curves.Size(), 0);
  RQ::Array<IsectProjPoint> points;
  points.Append(IsectProjPoint());
  EXPECT_EQ(plane->Intersect_Curve(line.get(), nullptr, nullptr, &points), Error::Missing_callback);
  EXPECT_EQ(points.Size(), 0);
  RQ::CurveProjectionServices::Install(saved);

  std::string const tail = ":  Curve projection services are not installed!\n";
  std::vector<std::string> const expected = {
    "Surface::Compute_CurveMaximumDistance" + tail, "Surface::Compute_SurfaceMaximumDistance" + tail,
    "Surface::Internal_Compute_MinimumDistance" + tail, "Surface::NormalProject_Curve" + tail,
    "Surface::VectorProject_Curve" + tail, "Surface::Intersect_Surface" + tail, "Surface::Intersect_Curve" + tail,
  };
  EXPECT_EQ(log.Texts("error"), expected);
}

} // namespace
