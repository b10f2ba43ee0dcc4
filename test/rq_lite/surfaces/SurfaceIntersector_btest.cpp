// The surface intersector, mostly through the surface interface that forwards to it:
// planes in closed form, B-spline surfaces in and out of Bezier form, analytic surfaces
// through their cached forms, and surface/curve points sorted along the curve.
#include "rq/surfaces/SurfaceIntersector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/IntervalVector2D.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/CurveRangeFilter.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityError.h"
#include "rq/object/EntityList.h"
#include "rq/surfaces/Cone.h"
#include "rq/surfaces/Cylinder.h"
#include "rq/surfaces/Extrusion.h"
#include "rq/surfaces/IntersectionCurve.h"
#include "rq/surfaces/Plane.h"
#include "rq/surfaces/Sphere.h"
#include "rq/surfaces/Torus.h"
#include "rq_lite/bspline/BSplineCurveTestTools.h"
#include "rq_lite/bspline/SurfSurfIsectTestSurfaces.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/curves/TestSurfaces.h"
#include "rq_lite/object/RecordingErrorHandler.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector2D;
using RQ::IsectProjPoint;
using RQ::Surface;
using RQ::Vector2D;
using RQ::Vector3D;
using RQTest::Owned;

// The intersection curves of a call, deleted with the holder.
struct Curves
{
  RQ::EntityList<RQ::IntersectionCurve> list;
  Curves() = default;
  Curves(Curves const&) = delete;
  Curves& operator=(Curves const&) = delete;
  ~Curves()
  {
    for (int i = 0; i < list.Size(); ++i)
      list[i]->Delete();
  }
};

// A surface owned through a binding reference: an intersection curve that rests on it
// takes it along when it goes unless something binds it, as this holder does until it
// goes itself (and deletes the surface).
template<class T>
struct Held
{
  explicit Held(T* surface) : entity(surface), hold(surface) {}
  explicit Held(Owned<T> surface) : Held(surface.release()) {}
  T* get() const { return entity; }
  T* operator->() const { return entity; }
  T* entity;
  RQ::BindingEntityReference<Surface> hold;
};

// a - b.
Vector3D Minus(Vector3D a, Vector3D const& b)
{
  a -= b;
  return a;
}

Held<RQ::Plane> NewPlane(Vector3D const& origin, Vector3D const& normal, Vector3D const& xAxis = Vector3D(1, 0, 0))
{
  RQ::Plane* plane = nullptr;
  EXPECT_EQ(RQ::Plane::Create(origin, normal, xAxis, &plane), Error::No_errors);
  return Held<RQ::Plane>(plane);
}

Held<RQ::Sphere> NewSphere(double radius)
{
  RQ::Sphere* sphere = nullptr;
  EXPECT_EQ(RQ::Sphere::Create(RQ::Frame(), radius, &sphere), Error::No_errors);
  return Held<RQ::Sphere>(sphere);
}

Owned<RQ::Line> NewLine(Vector3D const& start, Vector3D const& end)
{
  RQ::Line* line = nullptr;
  EXPECT_EQ(RQ::Line::Create(start, Minus(end, start), Interval(0.0, 1.0), &line), Error::No_errors);
  return Owned<RQ::Line>(line);
}

Vector3D At(RQ::Curve const* curve, double t)
{
  Vector3D p;
  EXPECT_EQ(curve->Evaluate(t, p), Error::No_errors);
  return p;
}

Vector3D At(Surface const* surface, Vector2D const& uv)
{
  Vector3D p;
  EXPECT_EQ(surface->Evaluate(uv, p), Error::No_errors);
  return p;
}

Interval LimitsOf(RQ::Curve const* curve)
{
  Interval limits = Interval::Invalid();
  EXPECT_EQ(curve->Inquire_Limits(limits), Error::No_errors);
  return limits;
}

// Each curve of the list sampled at n + 1 even parameters over its limits.
std::vector<std::vector<Vector3D>> SampledPolylines(RQ::EntityList<RQ::IntersectionCurve> const& list, int n)
{
  std::vector<std::vector<Vector3D>> polylines;
  for (int i = 0; i < list.Size(); ++i)
  {
    Interval const limits = LimitsOf(list[i]);
    polylines.emplace_back();
    for (int k = 0; k <= n; ++k)
      polylines.back().push_back(At(list[i], limits.Interpolate(static_cast<double>(k) / n)));
  }
  return polylines;
}

// Every end of the curves meets the end of another curve, or the other end of its own,
// within twice the tolerance (the loops come back closed), but the ends that `mayStayOpen`
// accepts.
void ExpectEveryEndJoined(RQ::EntityList<RQ::IntersectionCurve> const& list, double tolerance,
                          std::function<bool(Vector3D const&)> const& mayStayOpen = nullptr)
{
  std::vector<Vector3D> ends;
  for (int i = 0; i < list.Size(); ++i)
  {
    Interval const limits = LimitsOf(list[i]);
    ends.push_back(At(list[i], limits.Min()));
    ends.push_back(At(list[i], limits.Max()));
  }
  for (std::size_t e = 0; e < ends.size(); ++e)
  {
    if (mayStayOpen && mayStayOpen(ends[e]))
      continue;
    double nearest = 1e300;
    for (std::size_t f = 0; f < ends.size(); ++f)
      if (f != e)
        nearest = std::min(nearest, ends[e].Distance(ends[f]));
    EXPECT_LE(nearest, 2.0 * tolerance) << "end at " << ends[e].X() << ", " << ends[e].Y() << ", " << ends[e].Z();
  }
}

// The distance from q to the nearest segment of the polylines.
double DistanceToPolylines(std::vector<std::vector<Vector3D>> const& polylines, Vector3D const& q)
{
  double best = 1e300;
  for (std::vector<Vector3D> const& line : polylines)
    for (std::size_t k = 1; k < line.size(); ++k)
    {
      Vector3D const d = Minus(line[k], line[k - 1]);
      Vector3D const w = Minus(q, line[k - 1]);
      double const f = std::min(std::max(w.DotProduct(d) / std::max(d.DotProduct(d), 1e-300), 0.0), 1.0);
      best = std::min(best, q.Distance(Vector3D::Combine(line[k - 1], 1.0, d, f)));
    }
  return best;
}

// At eleven parameters the curve's point lies within `tolerance` of the point of each of
// its surfaces at the curve's (u, v) there, and `onCurve` holds for it.
template<class Check>
void ExpectOnBothSurfaces(RQ::IntersectionCurve const* curve, Surface const* first, Surface const* second,
                          double tolerance, Check onCurve)
{
  RQ::EntityList<Surface> surfaces;
  curve->Inquire_Surfaces(&surfaces);
  ASSERT_EQ(surfaces.Size(), 2);
  EXPECT_EQ(surfaces[0], first);
  EXPECT_EQ(surfaces[1], second);
  Interval const limits = LimitsOf(curve);
  for (int i = 0; i <= 10; ++i)
  {
    double const t = limits.Interpolate(i / 10.0);
    Vector3D const p = At(curve, t);
    for (Surface const* surface : {first, second})
    {
      Vector2D uv;
      ASSERT_EQ(curve->Evaluate_SurfaceParameter(surface, t, uv), Error::No_errors);
      EXPECT_LE(At(surface, uv).Distance(p), tolerance) << surface->Inquire_Description() << " at " << t;
    }
    onCurve(p);
  }
}

class SurfaceIntersectorTest : public testing::Test
{
protected:
  void SetUp() override { RQ::BSplineServices::Install(); }
  void TearDown() override { RQ::Tolerance::SetModelSize(1000.0); }
};

TEST_F(SurfaceIntersectorTest, ParallelOrEqualPlanesGiveNoCurve)
{
  Held<RQ::Plane> ground = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
  Held<RQ::Plane> above = NewPlane(Vector3D(3, 1, 2), Vector3D(0, 0, 1));
  Held<RQ::Plane> facingDown = NewPlane(Vector3D(0, 0, 5), Vector3D(0, 0, -1));
  struct Case
  {
    char const* name;
    RQ::Plane const* other;
  } const cases[] = {{"parallel", above.get()}, {"the same plane", ground.get()}, {"opposite normal", facingDown.get()}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Curves curves;
    EXPECT_EQ(ground->Intersect_Surface(c.other, nullptr, nullptr, 1e-6, &curves.list), Error::No_errors);
    EXPECT_EQ(curves.list.Size(), 0);
  }
}

TEST_F(SurfaceIntersectorTest, CrossingPlanesGiveOneStraightLineOfTwentyModelSizes)
{
  // Whatever the model size and the limits passed, the line reaches 10 model sizes to
  // either side of a point on both planes.
  IntervalVector2D const small(0.0, 1.0, 0.0, 1.0);
  for (double modelSize : {1000.0, 10.0, 250.0})
  {
    SCOPED_TRACE(modelSize);
    RQ::Tolerance::SetModelSize(modelSize);
    Held<RQ::Plane> tilted = NewPlane(Vector3D(1, 2, 3), Vector3D(0, 0.6, 0.8));
    Held<RQ::Plane> upright = NewPlane(Vector3D(-1, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0));
    Curves curves;
    ASSERT_EQ(tilted->Intersect_Surface(upright.get(), &small, &small, 1e-6, &curves.list), Error::No_errors);
    ASSERT_EQ(curves.list.Size(), 1);
    RQ::IntersectionCurve const* curve = curves.list[0];
    Interval const limits = LimitsOf(curve);
    EXPECT_DOUBLE_EQ(limits.Min(), -10.0 * modelSize);
    EXPECT_DOUBLE_EQ(limits.Max(), 10.0 * modelSize);

    RQ::Curve const* model = nullptr;
    double tolerance = 0.0;
    ASSERT_EQ(curve->Inquire_CachedCurve(&model, &tolerance), Error::No_errors);
    EXPECT_TRUE(RQ::BSplineCurve::Downcast(model));
    Vector3D const start = At(curve, limits.Min()), end = At(curve, limits.Max());
    EXPECT_NEAR(start.Distance(end), 20.0 * modelSize, 1e-9 * modelSize);
    Vector3D direction = Minus(end, start);
    direction /= start.Distance(end);
    // Straight along normal x normal: every point on the chord, on both planes.
    Vector3D const expected = Vector3D(0, 0.6, 0.8).CrossProduct(Vector3D(1, 0, 0));
    EXPECT_NEAR(std::fabs(direction.DotProduct(expected)), 1.0, 1e-12);
    double const scale = 1e-12 * modelSize;
    ExpectOnBothSurfaces(curve, tilted.get(), upright.get(), 1e2 * scale, [&](Vector3D const& p) {
      EXPECT_LE(RQ::Vector3D::ProjectPoint(start, direction, p, nullptr, nullptr), 1e2 * scale);
      EXPECT_NEAR(Minus(p, Vector3D(1, 2, 3)).DotProduct(Vector3D(0, 0.6, 0.8)), 0.0, 1e2 * scale);
      EXPECT_NEAR(p.X(), -1.0, 1e2 * scale);
    });
  }
}

TEST_F(SurfaceIntersectorTest, PlanesIntersectDirectlyWithTheirLimitsUnread)
{
  Held<RQ::Plane> ground = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
  Held<RQ::Plane> wall = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 1, 0));
  IntervalVector2D const empty = IntervalVector2D::Invalid();
  Curves curves;
  curves.list.Append(nullptr);
  ASSERT_EQ(RQ::SurfaceIntersector::Plane_Intersect_Plane(ground.get(), wall.get(), &empty, &empty, 1e-6,
                                                          &curves.list),
            Error::No_errors);
  ASSERT_EQ(curves.list.Size(), 1);
  // The x axis, on the ground's (x, y) and the wall's parameters.
  ExpectOnBothSurfaces(curves.list[0], ground.get(), wall.get(), 1e-9, [](Vector3D const& p) {
    EXPECT_NEAR(p.Y(), 0.0, 1e-9);
    EXPECT_NEAR(p.Z(), 0.0, 1e-9);
  });
}

TEST_F(SurfaceIntersectorTest, BSplineSurfacesMeetOnTheirFormsAndTheCurvesRestOnTheGivenSurfaces)
{
  // The tube x^2 + y^2 = 1 meets a flat sheet z = 0.5 in the unit circle, whether the sheet
  // is in Bezier form (it stands for itself) or not (its cached Bezier form stands in).
  Held<RQ::BSplineSurface> tube(RQTest::Cylinder(1.0, 1.0));
  Held<RQ::BSplineSurface> bezierSheet(RQTest::HorizontalPlane(0.5));
  std::vector<double> points;
  for (double y : {-2.0, 2.0})
    for (double x : {-2.0, -1.0, 1.0, 2.0})
      points.insert(points.end(), {x, y, 0.5});
  Held<RQ::BSplineSurface> splineSheet(
    RQTest::StandardSurface(2, 1, {0, 0, 0, 0.5, 1, 1, 1}, {0, 0, 1, 1}, points, 3, false));
  ASSERT_FALSE(splineSheet->bsplineData.bezierForm);
  struct Case
  {
    char const* name;
    Surface const* first;
    Surface const* second;
  } const cases[] = {
    {"Bezier sheet first", bezierSheet.get(), tube.get()},
    {"tube first", tube.get(), bezierSheet.get()},
    {"sheet not in Bezier form", splineSheet.get(), tube.get()},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Curves curves;
    ASSERT_EQ(c.first->Intersect_Surface(c.second, nullptr, nullptr, 1e-5, &curves.list), Error::No_errors);
    ASSERT_EQ(curves.list.Size(), 1);
    ExpectOnBothSurfaces(curves.list[0], c.first, c.second, 1e-5, [](Vector3D const& p) {
      EXPECT_NEAR(std::hypot(p.X(), p.Y()), 1.0, 1e-5);
      EXPECT_NEAR(p.Z(), 0.5, 1e-5);
    });
  }
}

TEST_F(SurfaceIntersectorTest, APlaneAndAnotherSurfaceKeepTheFirstArgumentFirst)
{
  // The tube meets the plane z = 0.5 in the unit circle, in either order of the two.
  Held<RQ::Plane> plane = NewPlane(Vector3D(0, 0, 0.5), Vector3D(0, 0, 1));
  Held<RQ::BSplineSurface> tube(RQTest::Cylinder(1.0, 1.0));
  struct Case
  {
    char const* name;
    Surface const* first;
    Surface const* second;
  } const cases[] = {{"plane first", plane.get(), tube.get()}, {"plane second", tube.get(), plane.get()}};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Curves curves;
    ASSERT_EQ(c.first->Intersect_Surface(c.second, nullptr, nullptr, 1e-5, &curves.list), Error::No_errors);
    ASSERT_EQ(curves.list.Size(), 1);
    ExpectOnBothSurfaces(curves.list[0], c.first, c.second, 1e-5, [](Vector3D const& p) {
      EXPECT_NEAR(std::hypot(p.X(), p.Y()), 1.0, 1e-5);
      EXPECT_NEAR(p.Z(), 0.5, 1e-9);
    });
  }
}

TEST_F(SurfaceIntersectorTest, AnalyticSurfacesMeetThroughTheirCachedFormsAndTheCurvesComeBackOnThem)
{
  // The curves found on the cached B-spline forms rest on the analytic surfaces, in their
  // own parameters: their parameter-space curves there are normal projections at the
  // curves' tolerance, so they follow the surface to about that.
  RQ::Cylinder* madeCylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &madeCylinder), Error::No_errors);
  Held<RQ::Cylinder> cylinder(madeCylinder);
  ASSERT_EQ(cylinder->Relimit(IntervalVector2D(0.0, 360.0, 0.0, 1.0)), Error::No_errors);
  Held<RQ::Sphere> ball = NewSphere(2.0);
  Held<RQ::Plane> plane = NewPlane(Vector3D(0, 0, 0.5), Vector3D(0, 0, 1));
  Held<RQ::BSplineSurface> sheet(RQTest::HorizontalPlane(1.0, -3.0, 3.0, -3.0, 3.0));
  struct Case
  {
    char const* name;
    Surface const* first;
    Surface const* second;
    double radius;
    double height;
  } const cases[] = {
    {"cylinder and plane", cylinder.get(), plane.get(), 1.0, 0.5},
    {"sheet and sphere", sheet.get(), ball.get(), std::sqrt(3.0), 1.0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Curves curves;
    ASSERT_EQ(c.first->Intersect_Surface(c.second, nullptr, nullptr, 1e-5, &curves.list), Error::No_errors);
    ASSERT_GE(curves.list.Size(), 1);
    for (int i = 0; i < curves.list.Size(); ++i)
      ExpectOnBothSurfaces(curves.list[i], c.first, c.second, 2e-5, [&](Vector3D const& p) {
        EXPECT_NEAR(std::hypot(p.X(), p.Y()), c.radius, 1e-5);
        EXPECT_NEAR(p.Z(), c.height, 1e-5);
      });
  }
}

TEST_F(SurfaceIntersectorTest, LimitsOutsideANonPeriodicDirectionAreReportedAndTheIntersectionStillRuns)
{
  // The cylinder is not periodic in v: limits reaching below its v limits cannot be mapped
  // onto its form. The intersection runs on the form's limits and finds the circle.
  RQ::Cylinder* madeCylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &madeCylinder), Error::No_errors);
  Held<RQ::Cylinder> cylinder(madeCylinder);
  ASSERT_EQ(cylinder->Relimit(IntervalVector2D(0.0, 360.0, 0.0, 1.0)), Error::No_errors);
  Held<RQ::Plane> plane = NewPlane(Vector3D(0, 0, 0.5), Vector3D(0, 0, 1));
  IntervalVector2D const reaching(0.0, 360.0, -1.0, 1.0);
  RQTest::RecordingErrorHandler log;
  Curves curves;
  EXPECT_EQ(cylinder->Intersect_Surface(plane.get(), &reaching, nullptr, 1e-5, &curves.list),
            Error::Parameter_outofrange);
  ASSERT_EQ(curves.list.Size(), 1);
  ExpectOnBothSurfaces(curves.list[0], cylinder.get(), plane.get(), 2.0 * RQ::Tolerance::LargeSamePoint_,
                       [](Vector3D const& p) { EXPECT_NEAR(p.Z(), 0.5, 1e-5); });
  std::vector<std::string> const errors = log.Texts("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("BSplineSurfaceCacher::Filter_Limits:  Cannot handle limits outside primary interval of "
                            "non-periodic Cylinder!!\n",
                            0),
            0u);
}

TEST_F(SurfaceIntersectorTest, ASurfaceWithoutABSplineFormEndsTheIntersectionAtOnce)
{
  // The test patch has no B-spline form: the cache's error comes back, nothing is made.
  Owned<RQTest::TestPatch> patch = RQTest::TestPatch::Make(RQTest::Shape::Flat, IntervalVector2D(0.0, 1.0, 0.0, 1.0));
  Held<RQ::Plane> plane = NewPlane(Vector3D(0, 0, 0), Vector3D(1, 0, 0), Vector3D(0, 1, 0));
  Owned<RQ::Line> line = NewLine(Vector3D(0.5, 0.5, -1), Vector3D(0.5, 0.5, 1));
  for (bool patchFirst : {true, false})
  {
    SCOPED_TRACE(patchFirst ? "patch first" : "plane first");
    Curves curves;
    curves.list.Append(nullptr);
    Surface const* first = patchFirst ? static_cast<Surface const*>(patch.get()) : plane.get();
    Surface const* second = patchFirst ? static_cast<Surface const*>(plane.get()) : patch.get();
    EXPECT_EQ(first->Intersect_Surface(second, nullptr, nullptr, 1e-5, &curves.list), Error::Not_implemented);
    EXPECT_EQ(curves.list.Size(), 0);
  }
  RQ::Array<IsectProjPoint> points;
  points.Append(IsectProjPoint());
  EXPECT_EQ(patch->Intersect_Curve(line.get(), nullptr, nullptr, &points), Error::Not_implemented);
  EXPECT_EQ(points.Size(), 0);
}

// A frame at `origin` whose z axis is `axis`.
RQ::Frame FrameAlong(Vector3D const& origin, Vector3D const& axis)
{
  bool ok = false;
  RQ::Frame const frame(origin, axis, &ok);
  EXPECT_TRUE(ok);
  return frame;
}

// An analytic surface of a random table, with the distance of a point to it in closed form.
struct Analytic
{
  std::unique_ptr<Held<Surface>> held;
  std::function<double(Vector3D const&)> distance;
  Surface const* get() const { return held->get(); }
};

// Takes a surface just made, its error checked.
Analytic Keep(Error made, Surface* surface, std::function<double(Vector3D const&)> distance)
{
  EXPECT_EQ(made, Error::No_errors);
  return Analytic{std::make_unique<Held<Surface>>(surface), std::move(distance)};
}

// The surface relimited to v in its second direction.
template<class T>
T* RelimitedV(T* surface, Interval const& v)
{
  IntervalVector2D limits;
  EXPECT_EQ(surface->Inquire_Limits(limits), Error::No_errors);
  EXPECT_EQ(surface->Relimit(IntervalVector2D(limits.U(), v)), Error::No_errors);
  return surface;
}

// The plane through `origin` normal to the unit `normal`.
Analytic PlaneAt(Vector3D const& origin, Vector3D const& normal)
{
  RQ::Plane* plane = nullptr;
  Vector3D const x = std::fabs(normal.X()) < 0.9 ? Vector3D(1, 0, 0) : Vector3D(0, 1, 0);
  Vector3D const xAxis = Minus(x, Vector3D(normal.X() * normal.X(), normal.X() * normal.Y(), normal.X() * normal.Z()));
  Error const made = RQ::Plane::Create(origin, normal, xAxis, &plane);
  return Keep(made, plane, [=](Vector3D const& p) { return std::fabs(Minus(p, origin).DotProduct(normal)); });
}

// The cylinder of radius r about the z axis (the x axis when `alongX`), |v| <= height.
Analytic CylinderOf(double r, double height, bool alongX = false)
{
  RQ::Cylinder* cylinder = nullptr;
  Error const made = RQ::Cylinder::Create(FrameAlong(Vector3D(0, 0, 0), alongX ? Vector3D(1, 0, 0) : Vector3D(0, 0, 1)),
                                          r, &cylinder);
  return Keep(made, RelimitedV(cylinder, Interval(-height, height)), [=](Vector3D const& p) {
    return std::fabs((alongX ? std::hypot(p.Y(), p.Z()) : std::hypot(p.X(), p.Y())) - r);
  });
}

// The cone about the z axis of section radius r at z = 0 and semi-angle a degrees, |v| <= height.
Analytic ConeOf(double r, double a, double height)
{
  RQ::Cone* cone = nullptr;
  Error const made = RQ::Cone::Create(RQ::Frame(), r, a, &cone);
  double const k = a * M_PI / 180.0;
  return Keep(made, RelimitedV(cone, Interval(-height, height)), [=](Vector3D const& p) {
    return std::fabs((std::hypot(p.X(), p.Y()) - r - p.Z() * std::tan(k)) * std::cos(k));
  });
}

Analytic SphereOf(double r)
{
  RQ::Sphere* sphere = nullptr;
  Error const made = RQ::Sphere::Create(RQ::Frame(), r, &sphere);
  return Keep(made, sphere, [=](Vector3D const& p) { return std::fabs(p.Distance(Vector3D(0, 0, 0)) - r); });
}

Analytic TorusOf(double major, double minor)
{
  RQ::Torus* torus = nullptr;
  Error const made = RQ::Torus::Create(RQ::Frame(), major, minor, &torus);
  return Keep(made, torus, [=](Vector3D const& p) {
    return std::fabs(std::hypot(std::hypot(p.X(), p.Y()) - major, p.Z()) - minor);
  });
}

TEST_F(SurfaceIntersectorTest, CurvesOfAnalyticSurfacesPassTheirOwnCheckAtEveryTolerance)
{
  // Seeded random pairs of each kind, at tolerances at, below and far below the large
  // same-point tolerance: every curve returned passes its own integrity check and lies
  // on both surfaces (closed-form distances) within twice the tolerance it was traced to.
  // Below the intersector's minimum (1e-5) the call says so (2079) and traces at it.
  std::mt19937 random(161);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  struct Pair
  {
    std::string name;
    Analytic first, second;
  };
  auto pairs = [&]() {
    std::vector<Pair> made;
    double const tilt = uniform(15.0, 50.0) * M_PI / 180.0;
    made.push_back({"cylinder and tilted plane", CylinderOf(uniform(0.6, 1.6), 4.0),
                    PlaneAt(Vector3D(0, 0, uniform(-0.5, 0.5)), Vector3D(std::sin(tilt), 0, std::cos(tilt)))});
    made.push_back({"cylinder and perpendicular plane", CylinderOf(uniform(0.6, 1.6), 2.0),
                    PlaneAt(Vector3D(0, 0, uniform(-1.0, 1.0)), Vector3D(0, 0, 1))});
    double const r = uniform(1.5, 2.5);
    made.push_back({"sphere and plane", SphereOf(r), PlaneAt(Vector3D(0, 0, uniform(-0.7, 0.7) * r), Vector3D(0, 0, 1))});
    made.push_back({"cylinder and cylinder", CylinderOf(uniform(1.2, 1.6), 3.0),
                    CylinderOf(uniform(0.4, 0.9), 3.0, true)});
    made.push_back({"cone and plane", ConeOf(uniform(0.8, 1.5), uniform(10.0, 30.0), 2.0),
                    PlaneAt(Vector3D(0, 0, uniform(-1.0, 1.0)), Vector3D(0, 0, 1))});
    double const minor = uniform(0.3, 0.6);
    made.push_back({"torus and plane", TorusOf(uniform(1.5, 2.5), minor),
                    PlaneAt(Vector3D(0, 0, uniform(-0.6, 0.6) * minor), Vector3D(0, 0, 1))});
    double const ball = uniform(1.5, 2.5);
    made.push_back({"sphere and cylinder", SphereOf(ball), CylinderOf(uniform(0.3, 0.8) * ball, 3.0)});
    double const major = uniform(1.5, 2.5), tube = uniform(0.3, 0.6);
    made.push_back({"torus and cylinder", TorusOf(major, tube), CylinderOf(major + uniform(-0.5, 0.5) * tube, 2.0)});
    return made;
  };
  for (int round = 0; round < 2; ++round)
  {
    std::vector<Pair> const table = pairs();
    for (Pair const& pair : table)
      for (double tolerance : {1e-4, 1e-5, 1e-6})
      {
        SCOPED_TRACE(pair.name + " at " + std::to_string(tolerance) + ", round " + std::to_string(round));
        double const reached = std::max(tolerance, 1e-5);
        Curves curves;
        RQTest::RecordingErrorHandler log;
        EXPECT_EQ(pair.first.get()->Intersect_Surface(pair.second.get(), nullptr, nullptr, tolerance, &curves.list),
                  tolerance < 1e-5 ? Error::Inaccurate_intersection : Error::No_errors);
        std::vector<std::string> const warnings = log.Texts("warning");
        ASSERT_EQ(warnings.size(), tolerance < 1e-5 ? 1u : 0u);
        if (!warnings.empty())
        {
          EXPECT_EQ(warnings[0], "BezierSurfaceIntersectBezierSurface::BezSurface_Intersect_BezSurface:  Tolerance too "
                                 "small!\n       : Adjusting value from 1e-06 to 1e-05\n");
        }
        EXPECT_TRUE(log.Texts("error").empty());
        ASSERT_GE(curves.list.Size(), 1);
        for (int i = 0; i < curves.list.Size(); ++i)
        {
          RQ::IntersectionCurve const* curve = curves.list[i];
          EXPECT_DOUBLE_EQ(curve->Inquire_Tolerance(), reached);
          RQ::Array<RQ::EntityError> errors;
          EXPECT_EQ(curve->Check_Integrity(0, &errors), Error::No_errors) << "curve " << i;
          Interval const limits = LimitsOf(curve);
          for (int k = 0; k <= 20; ++k)
          {
            Vector3D const p = At(curve, limits.Interpolate(k / 20.0));
            EXPECT_LE(pair.first.distance(p), 2.0 * reached) << "curve " << i << " at " << k;
            EXPECT_LE(pair.second.distance(p), 2.0 * reached) << "curve " << i << " at " << k;
          }
        }
      }
  }
}

// The parameters in [0, 1] where the segment a -> b of the plane y = 0 meets the circle of
// that plane of centre (cx, 0, 0) and radius r.
std::vector<double> CircleCrossings(Vector3D const& a, Vector3D const& b, double cx, double r)
{
  Vector3D const d = Minus(b, a);
  Vector3D const f = Minus(a, Vector3D(cx, 0, 0));
  double const A = d.DotProduct(d), B = 2.0 * f.DotProduct(d), C = f.DotProduct(f) - r * r;
  double const disc = B * B - 4.0 * A * C;
  std::vector<double> roots;
  if (disc <= 0.0)
    return roots;
  for (double sign : {-1.0, 1.0})
  {
    double const t = (-B + sign * std::sqrt(disc)) / (2.0 * A);
    if (t >= 0.0 && t <= 1.0)
      roots.push_back(t);
  }
  return roots;
}

TEST_F(SurfaceIntersectorTest, ACurveCrossingAClosedSurfaceOnItsSeamIsMetOnce)
{
  // Seeded random segments in the plane y = 0, which holds the seam u = 0 (x > 0) of a
  // cylinder, a sphere and a torus about the z axis: each crossing comes once, where the
  // closed forms put it (the segment against the circles the plane cuts from the surface).
  std::mt19937 random(2079);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  for (int round = 0; round < 12; ++round)
  {
    SCOPED_TRACE(round);
    Analytic surface;
    std::vector<double> expected;
    double reach = 0.0;
    Vector3D a, b;
    auto crossings = [&](std::vector<std::pair<double, double>> const& circles) {
      for (auto const& circle : circles)
        for (double t : CircleCrossings(a, b, circle.first, circle.second))
          expected.push_back(t);
      std::sort(expected.begin(), expected.end());
    };
    if (round % 3 == 0)
    {
      double const r = uniform(0.5, 2.0);
      surface = CylinderOf(r, 3.0);
      a = Vector3D(-r - 1.0, 0, uniform(-2, 2));
      b = Vector3D(r + 1.0, 0, uniform(-2, 2));
      double const x[2] = {-r, r};
      for (double xi : x)
        expected.push_back((xi - a.X()) / (b.X() - a.X()));
    }
    else if (round % 3 == 1)
    {
      double const r = uniform(0.5, 2.0);
      surface = SphereOf(r);
      a = Vector3D(-2.0 * r, 0, uniform(-0.6, 0.6) * r);
      b = Vector3D(2.0 * r, 0, uniform(-0.6, 0.6) * r);
      crossings({{0.0, r}});
    }
    else
    {
      double const major = uniform(1.5, 2.5), minor = uniform(0.3, 0.6);
      surface = TorusOf(major, minor);
      reach = major + minor + 1.0;
      a = Vector3D(-reach, 0, uniform(-0.5, 0.5) * minor);
      b = Vector3D(reach, 0, uniform(-0.5, 0.5) * minor);
      crossings({{-major, minor}, {major, minor}});
    }
    Owned<RQ::Line> line = NewLine(a, b);
    RQ::Array<IsectProjPoint> points;
    ASSERT_EQ(surface.get()->Intersect_Curve(line.get(), nullptr, nullptr, &points), Error::No_errors);
    ASSERT_EQ(static_cast<std::size_t>(points.Size()), expected.size());
    for (int i = 0; i < points.Size(); ++i)
    {
      IsectProjPoint const& p = points[i];
      double const t = expected[static_cast<std::size_t>(i)];
      EXPECT_NEAR(p.end2.s[0], t, 1e-7) << "crossing " << i;
      EXPECT_LE(p.end2.P.Distance(At(line.get(), t)), 1e-6) << "crossing " << i;
      EXPECT_LE(surface.distance(p.end1.P), 1e-6) << "crossing " << i;
    }
  }
}

TEST_F(SurfaceIntersectorTest, ALineThroughTheTubeOfALargeTorusMeetsItOnBothSides)
{
  // A torus of size about 1000 and a line through its tube, nearly normal to it at both
  // crossings: the solve of the second ended on the parameters' convergence 1.2e-6 apart,
  // beyond the same-point distance, and that crossing was dropped with no error. Both come
  // back, each within the same-point distance of the line and of the torus.
  Vector3D const o(-698.38561501916547, -402.05472246672309, -1031.0544711729046);
  double const major = 654.84406758152238, minor = 186.93754361867076;
  bool ok = false;
  RQ::Frame const frame(o, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
  ASSERT_TRUE(ok);
  RQ::Torus* made = nullptr;
  Error const error = RQ::Torus::Create(frame, major, minor, &made);
  ASSERT_EQ(error, Error::No_errors);
  Analytic const torus = Keep(error, made, [=](Vector3D const& p) {
    Vector3D const r = Minus(p, o);
    return std::fabs(std::hypot(std::hypot(r.X(), r.Y()) - major, r.Z()) - minor);
  });
  Owned<RQ::Line> line = NewLine(Vector3D(1067.4789266311764, -1561.2059287169786, -1188.8277123214873),
                                 Vector3D(-2066.4393504501422, 757.09648378353234, -666.84755097852508));
  RQ::Array<IsectProjPoint> points;
  ASSERT_EQ(torus.get()->Intersect_Curve(line.get(), nullptr, nullptr, &points), Error::No_errors);
  ASSERT_EQ(points.Size(), 2);
  // The chord through the tube's core is about its diameter.
  EXPECT_NEAR(points[0].end2.P.Distance(points[1].end2.P), 2.0 * minor, 0.01 * minor);
  for (int i = 0; i < points.Size(); ++i)
  {
    IsectProjPoint const& p = points[i];
    EXPECT_LE(p.end1.P.Distance(p.end2.P), RQ::Tolerance::SamePoint_) << "crossing " << i;
    EXPECT_LE(p.end2.P.Distance(At(line.get(), p.end2.s[0])), RQ::Tolerance::SamePoint_) << "crossing " << i;
    EXPECT_LE(torus.distance(p.end1.P), RQ::Tolerance::SamePoint_) << "crossing " << i;
  }
}

// One surface/curve case: the crossings expected in order along the curve.
struct CurveCase
{
  std::string name;
  Surface const* surface;
  RQ::Curve const* curve;
  std::vector<Vector3D> crossings;
};

// Curves crossing surfaces more than once, each curve one Bezier piece: a cubic running
// towards -x that crosses z = 0 three times (along the curve the plane's u = x falls), and
// lines through a sphere, away from its seam and poles, and through a Bezier-form tube.
struct CrossingCurves
{
  Owned<RQ::BSplineCurve> zigzag{RQTest::NewCurve(3, {0, 1}, {3, 0, -1, 2, 0, 3, 1, 0, -3, 0, 0, 1}, 3, false, true)};
  Held<RQ::Plane> ground = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
  Held<RQ::Sphere> ball = NewSphere(2.0);
  Held<RQ::BSplineSurface> tube{RQTest::Cylinder(1.0, 1.0)};
  Owned<RQ::Line> throughBall = NewLine(Vector3D(0, 3, 1), Vector3D(0, -3, 1));
  Owned<RQ::Line> throughTube = NewLine(Vector3D(-2, 0.6, 0.5), Vector3D(2, 0.6, 0.5));
};

TEST_F(SurfaceIntersectorTest, SurfaceCurvePointsComeSortedAlongTheCurve)
{
  // On the plane an order by the surface end would be reversed.
  CrossingCurves const scene;
  Surface const* const ground = scene.ground.get();
  RQ::Curve const* const zigzag = scene.zigzag.get();
  Surface const* const ball = scene.ball.get();
  Surface const* const tube = scene.tube.get();
  RQ::Curve const* const throughBall = scene.throughBall.get();
  RQ::Curve const* const throughTube = scene.throughTube.get();
  CurveCase const cases[] = {
    {"plane", ground, zigzag, {}},
    {"sphere through its cached form", ball, throughBall,
     {Vector3D(0, std::sqrt(3.0), 1), Vector3D(0, -std::sqrt(3.0), 1)}},
    {"Bezier-form tube", tube, throughTube, {Vector3D(-0.8, 0.6, 0.5), Vector3D(0.8, 0.6, 0.5)}},
  };
  for (CurveCase const& c : cases)
  {
    SCOPED_TRACE(c.name);
    RQ::Array<IsectProjPoint> points;
    points.Append(IsectProjPoint());
    ASSERT_EQ(c.surface->Intersect_Curve(c.curve, nullptr, nullptr, &points), Error::No_errors);
    std::size_t const expected = c.crossings.empty() ? 3u : c.crossings.size();
    ASSERT_EQ(static_cast<std::size_t>(points.Size()), expected);
    for (int i = 0; i < points.Size(); ++i)
    {
      IsectProjPoint const& p = points[i];
      EXPECT_EQ(p.end1.entity, c.surface);
      EXPECT_EQ(p.end2.entity, c.curve);
      EXPECT_LE(At(c.surface, Vector2D(p.end1.s[0], p.end1.s[1])).Distance(p.end1.P), 1e-7);
      EXPECT_LE(At(c.curve, p.end2.s[0]).Distance(p.end2.P), 1e-7);
      EXPECT_LE(p.end1.P.Distance(p.end2.P), 1e-6);
      if (i > 0)
      {
        EXPECT_LT(points[i - 1].end2.s[0], p.end2.s[0]);
      }
      if (c.crossings.empty())
      {
        // On the plane, with the plane's (u, v) = (x, y), x falling along the curve.
        EXPECT_NEAR(p.end1.P.Z(), 0.0, 1e-9);
        EXPECT_NEAR(p.end1.s[0], p.end1.P.X(), 1e-12);
        EXPECT_NEAR(p.end1.s[1], p.end1.P.Y(), 1e-12);
        if (i > 0)
        {
          EXPECT_GT(points[i - 1].end1.s[0], p.end1.s[0]);
        }
      }
      else
        EXPECT_LE(p.end1.P.Distance(c.crossings[static_cast<std::size_t>(i)]), 1e-6);
    }
  }
}

TEST_F(SurfaceIntersectorTest, ARangeOfTheCurveKeepsOnlyTheCrossingsWithinIt)
{
  // Each curve is one Bezier piece, which the search takes whole: the crossings of the
  // whole curve, then ranges that hold the first only, the later ones only, none (the
  // middle between two), and the first at the range's start and end exactly. A crossing
  // outside the range was given back (a line with the range [0.38, 0.46] met a sphere at
  // t = 0.327).
  CrossingCurves const scene;
  struct Pair
  {
    char const* name;
    Surface const* surface;
    RQ::Curve const* curve;
  };
  Pair const pairs[] = {{"plane and cubic", scene.ground.get(), scene.zigzag.get()},
                        {"sphere and line", scene.ball.get(), scene.throughBall.get()},
                        {"Bezier tube and line", scene.tube.get(), scene.throughTube.get()}};
  for (Pair const& pair : pairs)
  {
    SCOPED_TRACE(pair.name);
    RQ::Array<IsectProjPoint> whole;
    ASSERT_EQ(pair.surface->Intersect_Curve(pair.curve, nullptr, nullptr, &whole), Error::No_errors);
    ASSERT_GE(whole.Size(), 2);
    Interval limits;
    ASSERT_EQ(pair.curve->Inquire_Limits(limits), Error::No_errors);
    double const t0 = whole[0].end2.s[0], t1 = whole[1].end2.s[0];
    double const middle = 0.5 * (t0 + t1), gap = t1 - t0;
    struct Ranged
    {
      char const* name;
      Interval range;
      int first, count;  // the crossings of the whole curve expected
    };
    Ranged const ranges[] = {
      {"about the first", Interval(std::max(limits.Min(), t0 - 0.25 * gap), middle), 0, 1},
      {"after the first", Interval(middle, limits.Max()), 1, whole.Size() - 1},
      {"between two", Interval(middle - 0.1 * gap, middle + 0.1 * gap), 0, 0},
      {"starting at the first", Interval(t0, middle), 0, 1},
      {"ending at the first", Interval(std::max(limits.Min(), t0 - 0.25 * gap), t0), 0, 1},
    };
    for (Ranged const& r : ranges)
    {
      SCOPED_TRACE(r.name);
      RQ::Array<IsectProjPoint> points;
      ASSERT_EQ(pair.surface->Intersect_Curve(pair.curve, nullptr, &r.range, &points), Error::No_errors);
      ASSERT_EQ(points.Size(), r.count);
      for (int i = 0; i < points.Size(); ++i)
      {
        IsectProjPoint const& expected = whole[r.first + i];
        EXPECT_LE(points[i].end2.P.Distance(expected.end2.P), 1e-6) << "crossing " << i;
        EXPECT_LE(points[i].end1.P.Distance(points[i].end2.P), 1e-6) << "crossing " << i;
      }
    }
  }
}

TEST_F(SurfaceIntersectorTest, ACrossingFoundJustBeyondARangesEndIsKeptOnlyWhereItIsAtTheEnd)
{
  // A plane and a line at size 1000 (the line 30 degrees off the plane), and that line
  // against a second line, crossing at t = 0.4. A solver's record of the crossing is as
  // exact as its convergence: moved `off` SamePoint_ along the line from the true crossing,
  // away from the range (the plane's record keeps its foot on the plane, so it lies half
  // that off the plane), its point can lie farther than SamePoint_ from the true crossing.
  // The range asked starts (or ends) at the true crossing or `gap` SamePoint_ past it
  // along the line, so that the crossing lies just outside.
  double const same = RQ::Tolerance::SamePoint_;
  Vector3D const crossing(1210.0, -640.0, 830.0);
  Vector3D normal(0.3, -0.5, 0.8);
  normal.Normalize();
  Vector3D side = normal.CrossProduct(Vector3D(1, 0, 0));
  side.Normalize();
  // Along the line, unit: cos 30 degrees in the plane and sin 30 degrees along the normal.
  Vector3D along = side;
  along *= std::cos(M_PI / 6.0);
  Vector3D rise = normal;
  rise *= std::sin(M_PI / 6.0);
  along += rise;
  double const length = 3000.0, t0 = 0.4;
  auto onLine = [&](double t) {
    Vector3D p = along;
    p *= (t - t0) * length;
    p += crossing;
    return p;
  };
  Held<RQ::Plane> plane = NewPlane(crossing, normal, side);
  Owned<RQ::Line> line = NewLine(onLine(0.0), onLine(1.0));
  Vector3D otherDirection = normal.CrossProduct(side);
  Owned<RQ::Line> other = NewLine(Minus(crossing, Vector3D(otherDirection.X() * 1500.0, otherDirection.Y() * 1500.0,
                                                                   otherDirection.Z() * 1500.0)),
                                  Minus(crossing, Vector3D(-otherDirection.X() * 1500.0, -otherDirection.Y() * 1500.0,
                                                           -otherDirection.Z() * 1500.0)));
  struct Case
  {
    char const* name;
    bool atStart;  // the range starts at the crossing, else ends there
    double off;    // the record's point from the true crossing, away from the range, in SamePoint_
    double gap;    // the range's end from the true crossing, into the range, in SamePoint_
    bool kept;
  } const cases[] = {
    {"found 1.01 SamePoint_ before a range starting at it", true, 1.01, 0.0, true},
    {"found 3 SamePoint_ beyond a range ending at it", false, 3.0, 0.0, true},
    {"found exactly, the range starting 1.5 SamePoint_ after it (on the plane within it)", true, 0.0, 1.5, false},
    {"found 1.01 SamePoint_ off, the range starting 3 SamePoint_ after it", true, 1.01, 3.0, false},
    {"found exactly, the range ending 1.2 SamePoint_ before it", false, 0.0, 1.2, false},
  };
  for (bool withPlane : {true, false})
    for (Case const& c : cases)
    {
      SCOPED_TRACE(std::string(withPlane ? "plane: " : "line: ") + c.name);
      double const sign = c.atStart ? -1.0 : 1.0;
      double const t = t0 + sign * c.off * same / length, end = t0 - sign * c.gap * same / length;
      Interval const range = c.atStart ? Interval(end, 1.0) : Interval(0.0, end);
      IsectProjPoint record;
      if (withPlane)
      {
        IsectProjPoint foot;
        ASSERT_EQ(plane->Compute_CoordMinimumDistance(onLine(t), nullptr, nullptr, &foot), Error::No_errors);
        record.end1 = foot.end1;
      }
      else
      {
        record.end1.entity = line.get();
        record.end1.s[0] = t;
        record.end1.P = onLine(t);
      }
      record.end2.entity = withPlane ? static_cast<RQ::Entity const*>(line.get()) : other.get();
      record.end2.s[0] = withPlane ? t : 0.5;
      record.end2.P = withPlane ? onLine(t) : crossing;
      record.Compute_Distance();
      RQ::Array<IsectProjPoint> points;
      points.Append(record);
      if (withPlane)
        RQ::Drop_CrossingsOutsideRange(line.get(), range, false, points, [&](IsectProjPoint& r) {
          return RQ::Refine_CurveSurfaceCrossing(plane.get(), line.get(), r);
        });
      else
        RQ::Drop_CrossingsOutsideRange(line.get(), range, true, points, [&](IsectProjPoint& r) {
          return RQ::Refine_CurveCurveCrossing(line.get(), other.get(), r);
        });
      EXPECT_EQ(points.Size(), c.kept ? 1 : 0);
      if (!c.kept || points.Size() != 1)
        continue;
      // The true crossing, at the range's end: its parameter in the range, both points on it.
      RQ::IsectProjPointEnd const& onCurve = withPlane ? points[0].end2 : points[0].end1;
      RQ::IsectProjPointEnd const& onOther = withPlane ? points[0].end1 : points[0].end2;
      EXPECT_TRUE(range.ContainsValue(onCurve.s[0])) << onCurve.s[0] - t0;
      EXPECT_LE(onCurve.P.Distance(At(line.get(), onCurve.s[0])), 1e-9);
      EXPECT_LE(onCurve.P.Distance(crossing), 1e-9);
      EXPECT_LE(onOther.P.Distance(crossing), 1e-9);
      EXPECT_LE(points[0].distance, 1e-9);
    }
}

TEST_F(SurfaceIntersectorTest, AHorizontalCircleMeetsAConeAtAShallowAngleTwice)
{
  // A circle at one height of a cone with a vertical axis (the bottom edge of a revolution
  // that a surface pair lost a stretch of curve at) crosses it twice, 7.8e-4 apart, its
  // tangent 8 degrees off the tangent plane: the solver narrows the cone patch's height
  // parameter to its floor at once, and with that partial bounded over the whole patch
  // it halved the other unknowns to the pass limit and found neither crossing.
  Vector3D const centre(0.026290086970420956, 0.023244063284202039, 0.01009503505946386);
  double const radius = 0.037135456178540305 - centre.X();
  Vector3D const apexAxis(0.017707362403220801, 0.033196052079964566, 0.01213678665842689);
  double const coneRadius = 0.0045301720296883514, angle = 47.087032179595035;
  bool ok = false;
  RQ::Frame const frame(apexAxis, Vector3D(0, 0, 1), Vector3D(0.19665348918312459, -0.98047305174191435, 0), &ok);
  ASSERT_TRUE(ok);
  RQ::Cone* made = nullptr;
  ASSERT_EQ(RQ::Cone::Create(frame, coneRadius, angle, &made), Error::No_errors);
  Held<RQ::Cone> cone(made);
  ASSERT_EQ(cone->Relimit(IntervalVector2D(Interval(0.0, 360.0), Interval(-0.0042116067348754024, 0.013952928162356304))),
            Error::No_errors);
  RQ::Circle* circle = nullptr;
  ASSERT_EQ(RQ::Circle::Create(centre, Vector3D(0, 0, 1), Vector3D(1, 0, 0), radius, &circle), Error::No_errors);
  Owned<RQ::Circle> ring(circle);

  // The closed form: in the plane of the circle the cone is the circle about its axis of
  // radius r + (z - z0) tan(angle); the two circles meet at two points.
  double const r2 = coneRadius + (centre.Z() - apexAxis.Z()) * std::tan(angle * M_PI / 180.0);
  double const dx = apexAxis.X() - centre.X(), dy = apexAxis.Y() - centre.Y();
  double const d = std::hypot(dx, dy);
  double const along = (d * d + radius * radius - r2 * r2) / (2.0 * d);
  double const across = std::sqrt(radius * radius - along * along);
  std::vector<Vector3D> expected;
  for (double side : {-1.0, 1.0})
    expected.emplace_back(centre.X() + (along * dx - side * across * dy) / d,
                          centre.Y() + (along * dy + side * across * dx) / d, centre.Z());

  RQ::Array<IsectProjPoint> points;
  ASSERT_EQ(cone->Intersect_Curve(ring.get(), nullptr, nullptr, &points), Error::No_errors);
  ASSERT_EQ(points.Size(), 2);
  for (Vector3D const& p : expected)
  {
    double nearest = 1e300;
    for (int i = 0; i < points.Size(); ++i)
      nearest = std::min(nearest, points[i].end2.P.Distance(p));
    EXPECT_LE(nearest, 1e-6) << p.X() << ", " << p.Y();
  }
}

// A bicubic sheet x = 1 + slope z + tilt (z - 0.6) over y = u - 0.5, z = v (uniform knots,
// 10 x 10 control points at their Greville abscissae, so that the sheet is that plane
// exactly), one control point moved out by `bump` in x: the plane follows the partner
// about the line z = 0.6 and the bump pokes through it below.
Owned<RQ::BSplineSurface> SheetWithABump(double slope, double tilt, double bump)
{
  std::vector<double> knots{0, 0, 0, 0};
  for (int k = 1; k <= 6; ++k)
    knots.push_back(k / 7.0);
  knots.insert(knots.end(), {1, 1, 1, 1});
  std::vector<double> points;
  for (int j = 0; j < 10; ++j)
    for (int i = 0; i < 10; ++i)
    {
      double const y = (knots[i + 1] + knots[i + 2] + knots[i + 3]) / 3.0 - 0.5;
      double const z = (knots[j + 1] + knots[j + 2] + knots[j + 3]) / 3.0;
      double const x = 1.0 + slope * z + tilt * (z - 0.6) + (i == 5 && j == 2 ? bump : 0.0);
      points.insert(points.end(), {x, y, z});
    }
  return RQTest::StandardSurface(3, 3, knots, knots, points, 3, false);
}

TEST_F(SurfaceIntersectorTest, ALoopBesideABranchIsFoundWithACylinderOrConePartner)
{
  // A sheet crossing a cylinder (radius 1 about the z axis) or a cone (radius 1 at z = 0,
  // semi-angle 20 degrees) along a branch near z = 0.6, with a bump below it that pokes
  // through the partner by 1e-4 to 3.3e-4: a small closed loop beside the branch. The
  // loop lay between the hunt's samples and was lost with status 0: with the cylinder the
  // search for an extremum of the partner's side took the plane and the sphere only; with
  // the cone one corner of the sample cell holding the extremum lay on the curve (7.9e-7
  // off the cone) and the cell was taken for the far side of a branch.
  double const degree = M_PI / 180.0;
  struct Case
  {
    char const* name;
    double angle; // 0 for the cylinder
    double tilt;
    double bump;
  } const cases[] = {
    {"cylinder", 0.0, 0.6, 0.649533},
    {"cone", 20.0, 1.0, 1.087811},
  };
  RQ::Cylinder* madeCylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), 1.0, &madeCylinder), Error::No_errors);
  Held<RQ::Cylinder> cylinder(madeCylinder);
  RQ::Cone* madeCone = nullptr;
  ASSERT_EQ(RQ::Cone::Create(RQ::Frame(), 1.0, 20.0, &madeCone), Error::No_errors);
  Held<RQ::Cone> cone(madeCone);
  IntervalVector2D const partnerLimits(Interval(-90.0, 90.0), Interval(-1.0, 2.0));
  ASSERT_EQ(cylinder->Relimit(partnerLimits), Error::No_errors);
  ASSERT_EQ(cone->Relimit(partnerLimits), Error::No_errors);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    double const slope = std::tan(c.angle * degree);
    // The partner's signed distance: outside positive.
    auto const side = [&](Vector3D const& p) {
      return (std::hypot(p.X(), p.Y()) - 1.0 - slope * p.Z()) * std::cos(c.angle * degree);
    };
    Surface const* const partner = c.angle == 0.0 ? static_cast<Surface const*>(cylinder.get()) : cone.get();
    Held<RQ::BSplineSurface> sheet(SheetWithABump(slope, c.tilt, c.bump));

    // The reference: below v = 0.3 the sheet lies inside the partner but about the bump,
    // which pokes out by little.
    double highest = -1.0;
    for (int a = 0; a <= 200; ++a)
      for (int b = 0; b <= 200; ++b)
        highest = std::max(highest, side(At(sheet.get(), Vector2D(a / 200.0, 0.3 * b / 200.0))));
    ASSERT_GT(highest, 5e-5);
    ASSERT_LT(highest, 1e-3);

    Curves curves;
    ASSERT_EQ(sheet->Intersect_Surface(partner, nullptr, nullptr, 1e-5, &curves.list), Error::No_errors);
    ASSERT_EQ(curves.list.Size(), 2);
    int loops = 0;
    for (int k = 0; k < curves.list.Size(); ++k)
    {
      RQ::IntersectionCurve const* curve = curves.list[k];
      ExpectOnBothSurfaces(curve, sheet.get(), partner, 1e-5,
                           [&](Vector3D const& p) { EXPECT_LE(std::fabs(side(p)), 1e-5); });
      Interval const limits = LimitsOf(curve);
      Vector3D const start = At(curve, limits.Min());
      if (start.Z() < 0.3)
      {
        ++loops;
        EXPECT_LE(start.Distance(At(curve, limits.Max())), 1e-5);
      }
    }
    EXPECT_EQ(loops, 1);
  }
}

// The Bernstein coefficients on [0, 1] of the cubic a0 + a1 s + a2 s^2 + a3 s^3.
std::vector<double> BernsteinOfCubic(double a0, double a1, double a2, double a3)
{
  return {a0, a0 + a1 / 3.0, a0 + 2.0 * a1 / 3.0 + a2 / 3.0, a0 + a1 + a2 + a3};
}

TEST_F(SurfaceIntersectorTest, ALoopJoinedToABranchThroughANarrowBandOfSamplesIsFound)
{
  // A Bezier sheet x = u, y = v of 2 x 2 pieces (degree 3 x 2) against the plane z = 0. On
  // its upper right piece, with s = 2u - 1 and t = 2v - 1,
  //   z = sign (s - 0.6) ((s - centre)^2 + (t - 0.5)^2 - 0.15^2),
  // zero on the line s = 0.6, a branch across the piece, and on a circle beside it, a gap
  // short of the line: a band of the other side narrower than the hunt's samples lies
  // between the two. The other pieces lie off the plane but where the line runs on below,
  // and meet the upper right one at creases. The samples on either side of the band
  // joined the circle's inside to the line's far side, no region looked cut off, the piece
  // was taken for the line alone and the circle was lost with status 0. With sign -1 the
  // circle lies about a hollow of the sheet instead of a bump.
  struct Case
  {
    double gap;
    double sign;
  } const cases[] = {{0.02, 1.0}, {0.01, 1.0}, {0.02, -1.0}};
  double const line = 0.6, radius = 0.15;
  Held<RQ::Plane> plane = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "gap " << c.gap << ", sign " << c.sign);
    double const centre = line - c.gap - radius;
    // z = A(s) + B(s) Q(t) with Q = (t - 0.5)^2.
    double const k = centre * centre - radius * radius;
    std::vector<double> const A = BernsteinOfCubic(-line * k, k + 2.0 * line * centre, -(2.0 * centre + line), 1.0);
    std::vector<double> const B = BernsteinOfCubic(-line, 1.0, 0.0, 0.0);
    double const Q[3] = {0.25, -0.25, 0.25};
    std::vector<double> points;
    for (int j = 0; j <= 4; ++j)
      for (int i = 0; i <= 6; ++i)
      {
        double const z = i >= 3 && j >= 2 ? A[i - 3] + B[i - 3] * Q[j - 2] : -1.0;
        points.insert(points.end(), {i / 6.0, j / 4.0, c.sign * z});
      }
    Held<RQ::BSplineSurface> sheet(RQTest::BezierSurface(3, 2, {0.0, 0.5, 1.0}, {0.0, 0.5, 1.0}, points, 3, false));
    auto const side = [&](Vector2D const& uv) {
      double const s = 2.0 * uv[0] - 1.0, t = 2.0 * uv[1] - 1.0;
      return c.sign * (s - line) * ((s - centre) * (s - centre) + (t - 0.5) * (t - 0.5) - radius * radius);
    };
    for (Vector2D const& uv : {Vector2D(0.6, 0.7), Vector2D(0.9, 0.55), Vector2D(0.75, 0.95)})
      ASSERT_NEAR(At(sheet.get(), uv).Z(), side(uv), 1e-12);

    Curves curves;
    ASSERT_EQ(sheet->Intersect_Surface(plane.get(), nullptr, nullptr, 1e-5, &curves.list), Error::No_errors);
    int circles = 0;
    for (int n = 0; n < curves.list.Size(); ++n)
    {
      RQ::IntersectionCurve const* curve = curves.list[n];
      ExpectOnBothSurfaces(curve, sheet.get(), plane.get(), 1e-5,
                           [&](Vector3D const& x) { EXPECT_LE(std::fabs(x.Z()), 1e-5); });
      Interval const limits = LimitsOf(curve);
      Vector3D const start = At(curve, limits.Min());
      if (!(2.0 * start.X() - 1.0 < line - 0.5 * c.gap && start.Y() > 0.5))
        continue;
      // The circle, whole: closed, and reaching both of its ends across the line.
      ++circles;
      EXPECT_LE(start.Distance(At(curve, limits.Max())), 1e-5);
      double low = 1.0, high = 0.0;
      for (int m = 0; m <= 400; ++m)
      {
        double const s = 2.0 * At(curve, limits.Interpolate(m / 400.0)).X() - 1.0;
        low = std::min(low, s);
        high = std::max(high, s);
      }
      EXPECT_NEAR(low, centre - radius, 1e-3);
      EXPECT_NEAR(high, centre + radius, 1e-3);
    }
    EXPECT_EQ(circles, 1);
  }
}

TEST_F(SurfaceIntersectorTest, AShallowLoopWhoseSampleLiesOnThePlaneIsFound)
{
  // A Bezier sheet x = u, y = v (degree 2 x 2) against the plane z = 0:
  //   z = sign (k ((u - cu)^2 + (v - cv)^2) - depth),
  // a hollow (sign 1) or a bump (sign -1) 2e-5 through the plane, a closed loop of radius
  // 0.02 with no curve crossing the sheet's sides. The loop lies between the hunt's
  // samples but one on its rim, which the sheet passes within the same-point tolerance of
  // the plane (below it, or above it). A sample that close took its own sign for the side
  // of the region about it, the extremum in the hollow lay on that same side, no loop was
  // seen and the loop was lost with status 0; the rows with the sample on the region's
  // side guard the way that held.
  struct Case
  {
    double sign;
    double atSample; // the side at the sample on the loop's rim, before the sign
  } const cases[] = {{1.0, -5e-7}, {-1.0, -5e-7}, {1.0, 5e-7}, {-1.0, 5e-7}};
  double const depth = 2e-5, offset = 0.02, cu = 0.375 + offset, cv = 0.625;
  Held<RQ::Plane> plane = NewPlane(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "sign " << c.sign << ", sample at " << c.atSample);
    double const k = (depth + c.atSample) / (offset * offset);
    double const radius = std::sqrt(depth / k);
    // The Bernstein coefficients on [0, 1] of k (s - centre)^2.
    auto const quadratic = [k](double centre) {
      return std::vector<double>{k * centre * centre, -k * centre * (1.0 - centre), k * (1.0 - centre) * (1.0 - centre)};
    };
    std::vector<double> const a = quadratic(cu), b = quadratic(cv);
    std::vector<double> points;
    for (int j = 0; j <= 2; ++j)
      for (int i = 0; i <= 2; ++i)
        points.insert(points.end(), {i / 2.0, j / 2.0, c.sign * (a[i] + b[j] - depth)});
    Held<RQ::BSplineSurface> sheet(RQTest::BezierSurface(2, 2, {0.0, 1.0}, {0.0, 1.0}, points, 3, false));
    for (Vector2D const& uv : {Vector2D(0.375, 0.625), Vector2D(0.2, 0.9), Vector2D(0.8, 0.1)})
    {
      double const du = uv[0] - cu, dv = uv[1] - cv;
      ASSERT_NEAR(At(sheet.get(), uv).Z(), c.sign * (k * (du * du + dv * dv) - depth), 1e-12);
    }

    Curves curves;
    ASSERT_EQ(sheet->Intersect_Surface(plane.get(), nullptr, nullptr, 1e-5, &curves.list), Error::No_errors);
    EXPECT_EQ(curves.list.Size(), 1);
    if (curves.list.Size() != 1)
      continue;
    RQ::IntersectionCurve const* curve = curves.list[0];
    ExpectOnBothSurfaces(curve, sheet.get(), plane.get(), 1e-5,
                         [&](Vector3D const& x) { EXPECT_LE(std::fabs(x.Z()), 1e-5); });
    Interval const limits = LimitsOf(curve);
    EXPECT_LE(At(curve, limits.Min()).Distance(At(curve, limits.Max())), 1e-5);
    // Round the loop: its points reach both sides of the hollow in x and in y.
    double low[2] = {1.0, 1.0}, high[2] = {0.0, 0.0};
    for (int m = 0; m <= 400; ++m)
    {
      Vector3D const x = At(curve, limits.Interpolate(m / 400.0));
      double const p[2] = {x.X() - cu, x.Y() - cv};
      for (int d = 0; d < 2; ++d)
      {
        low[d] = std::min(low[d], p[d]);
        high[d] = std::max(high[d], p[d]);
      }
    }
    for (int d = 0; d < 2; ++d)
    {
      EXPECT_LT(low[d], -0.5 * radius);
      EXPECT_GT(high[d], 0.5 * radius);
    }
  }
}

TEST_F(SurfaceIntersectorTest, ACurveTurningTightlyOnALargeSheetIsTracedRoundTheTurn)
{
  // A biquadratic sheet of 7 x 5 control points, about 1500 across, against a plane
  // through a point of it. Their curve runs down in v to about (0.8274, 0.6138), where the
  // plane nearly touches the sheet (they cross at a sine of 0.01), and turns back up there
  // within a radius of about 2.3, its two arms a few units apart for a long way above the
  // turn; the hunt joined its stretch through the turn in one segment 700 long. A tracing
  // split between ends on the two arms meets one arm only, and the half that keeps the
  // turn keeps about 0.7 of its parent's chord (the turn widens as the square root of its
  // depth), not a half: after 15 splits the segment through the turn was 11 long, its arc
  // 0.024 off the operands, and was given up (2079). Scaled to unit size about the origin
  // it went the same way. A segment is now split on while its chord is longer than 2^-15
  // of the hunted one's.
  std::vector<double> const knotsU{0, 0, 0, 0.27743346579325656, 0.34471674874929736,
                                   0.60444485036400819, 0.79956259208675262, 1, 1, 1};
  std::vector<double> const knotsV{0, 0, 0, 0.44902740401055352, 0.6998430625752935, 1, 1, 1};
  std::vector<double> const net{
    -503.00989883436245, -1430.0514710054902, -234.85650818417858, -302.84153723084046, -1297.3608177327762,
    -346.87726851260533, -59.292649825704132, -1359.4076001717583, -492.23481518737424, 244.13206531794913,
    -1419.1102658536165, -82.538432326377347, 441.46492013067996, -1296.8856375608548, -75.526661874833366,
    640.39807698288962, -1395.329435807392, -285.4487324940107, 999.25350389746529, -1398.3295041391268,
    -32.093354179372881, -530.99550152235008, -924.38466960962194, -565.76747410547705, -232.48665474711339,
    -929.94309918974443, -443.48455317064793, -75.414982092097659, -969.81804653729364, -235.12232712413655,
    215.7581137128833, -1013.7631321559913, -462.94713275299341, 405.72535251408897, -973.59631892244295,
    -540.38774449478205, 667.30545675193673, -1045.9513336981904, -344.75271351986748, 908.2306978699927,
    -1067.2129723704963, -290.14449542983965, -486.95484777538451, -682.6067506851947, -108.44921582595691,
    -305.88156302137702, -570.74007490907923, -445.16862424314343, 29.356335153869395, -571.47129436191415,
    -227.54938774801681, 235.01338143112685, -690.24969785094527, -36.820790416929384, 477.80942245609845,
    -701.0344989165178, -312.63430508640721, 754.26356846318811, -628.23339585610347, -427.70678409694199,
    921.09078677554714, -604.81946676566076, -284.46035361271839, -540.88734434232913, -186.24081991474918,
    -499.73095679662902, -354.15179093175254, -221.37085541740976, -187.60826115338102, -22.622165924529895,
    -211.16140778875138, -414.31619796242643, 248.49359939278145, -311.45334006485723, -237.26751031289604,
    397.74152552517387, -307.57706505724695, -402.68844756253162, 726.43303192304359, -317.52986370771259,
    -251.64525703732417, 899.39335149805231, -186.54393234395047, -91.91852438707383, -547.1799195301428,
    59.665297249785681, -400.59942255626316, -344.74768548720965, 116.00152704324591, -526.05298094463467,
    -38.645792338539536, 83.136311285122474, -347.5897255569547, 149.85145857692112, 59.208468291077907,
    -299.35475078965987, 380.01671242663508, 118.72979531329065, -214.1766479010364, 735.94672806826168,
    180.53602047783897, -344.72948089233336, 924.0121048112054, 142.81378719075906, -524.83983668418773};
  Vector3D const through(4.4079294525306825, -417.48771682586892, -301.24675545965499);
  Vector3D const normal(0.047848454922289861, -0.18979940811555734, 0.98065626497796565);
  struct Case
  {
    char const* name;
    double scale;   // about the plane's point
    bool atOrigin;  // the plane's point moved to the origin
  } const cases[] = {{"as made", 1.0, false}, {"unit size at the origin", 1.0 / 737.589, true}};
  // Levels of v from just above the turn up the arms, each met by both arms in u there.
  double const levels[] = {0.6139, 0.615, 0.62, 0.64, 0.67};
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    Vector3D const origin = c.atOrigin ? Vector3D(0, 0, 0) : through;
    std::vector<double> points(net.size());
    for (std::size_t i = 0; i < net.size(); ++i)
      points[i] = origin[static_cast<int>(i % 3)] + c.scale * (net[i] - through[static_cast<int>(i % 3)]);
    Held<RQ::BSplineSurface> sheet(RQTest::StandardSurface(2, 2, knotsU, knotsV, points, 3, false));
    Held<RQ::Plane> plane = NewPlane(origin, normal, Vector3D::Combine(Vector3D(1, 0, 0), 1.0, normal, -normal.X()));
    auto const side = [&](Vector3D const& p) { return Minus(p, origin).DotProduct(normal); };
    double const tolerance = 7.37589e-3 * c.scale;

    Curves curves;
    EXPECT_EQ(sheet->Intersect_Surface(plane.get(), nullptr, nullptr, tolerance, &curves.list), Error::No_errors);
    ASSERT_GE(curves.list.Size(), 1);
    // Each curve on both operands all along, the stretch round the turn included.
    for (int k = 0; k < curves.list.Size(); ++k)
    {
      RQ::IntersectionCurve const* curve = curves.list[k];
      ExpectOnBothSurfaces(curve, sheet.get(), plane.get(), tolerance,
                           [&](Vector3D const& p) { EXPECT_LE(std::fabs(side(p)), tolerance); });
      Interval const limits = LimitsOf(curve);
      double worst = 0.0;
      for (int i = 0; i <= 4000; ++i)
      {
        double const t = limits.Interpolate(i / 4000.0);
        Vector3D const p = At(curve, t);
        Vector2D uv;
        ASSERT_EQ(curve->Evaluate_SurfaceParameter(sheet.get(), t, uv), Error::No_errors);
        worst = std::max({worst, At(sheet.get(), uv).Distance(p), std::fabs(side(p))});
      }
      EXPECT_LE(worst, tolerance) << "curve " << k;
    }
    // Both arms' crossings of each level, by bisection along u, lie on the curves within
    // the tolerance over the sine at which the operands cross there (a curve within the
    // tolerance of both lies that far from their true one), four times over.
    std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 20000);
    for (double v : levels)
    {
      int arms = 0;
      int const steps = 400;
      for (int i = 0; i < steps; ++i)
      {
        double lo = 0.78 + 0.08 * i / steps, hi = 0.78 + 0.08 * (i + 1) / steps;
        double const below = side(At(sheet.get(), Vector2D(lo, v)));
        if ((below < 0.0) == (side(At(sheet.get(), Vector2D(hi, v))) < 0.0))
          continue;
        for (int it = 0; it < 60; ++it)
        {
          double const m = 0.5 * (lo + hi);
          ((side(At(sheet.get(), Vector2D(m, v))) < 0.0) == (below < 0.0) ? lo : hi) = m;
        }
        ++arms;
        Vector3D S, Su, Sv;
        ASSERT_EQ(sheet->Evaluate_Partials(Vector2D(0.5 * (lo + hi), v), S, Su, Sv), Error::No_errors);
        Vector3D n = Su.CrossProduct(Sv);
        n *= 1.0 / n.Magnitude();
        double const sine = n.CrossProduct(normal).Magnitude();
        EXPECT_LE(DistanceToPolylines(polylines, S), 4.0 * tolerance / sine) << "v " << v << " u " << 0.5 * (lo + hi);
      }
      EXPECT_EQ(arms, 2) << "v " << v;
    }
  }
}

TEST_F(SurfaceIntersectorTest, ParallelCylindersMeetInBothLinesWhenOneRunsAlongTheFirstsSeam)
{
  // Two cylinders about parallel axes meet in two lines; the first cylinder's seam is
  // turned onto one of them. The hunt's boxes next to the seam's upper copy met a line
  // across them at the lower copy too, outside the box, took the pair in the box for a
  // winding curve and split it to the depth limit: the stretch was lost with 2080. Both
  // lines come back whole, on both cylinders, with no error.
  struct Case
  {
    double r1, r2, distance, heading;
  } const cases[] = {
    {0.27673222065908432, 0.56304710027210236, 0.65929, 0.30},
    {1.2099667068446651, 1.670500343850533, 0.81302, 2.40},
    {588.39844954952594, 541.73964659937349, 1125.43, -0.46},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.r1);
    double const size = std::max(c.r1, c.r2);
    // In the first cylinder's frame: the second axis at angle `heading`, the lines at
    // heading +- t, the seam on heading + t.
    double const t = std::acos((c.distance * c.distance + c.r1 * c.r1 - c.r2 * c.r2) / (2.0 * c.distance * c.r1));
    Vector3D const o1(0.1 * size, -0.2 * size, 0.3 * size);
    Vector3D const o2(o1.X() + c.distance * std::cos(c.heading), o1.Y() + c.distance * std::sin(c.heading), o1.Z());
    bool ok = false;
    RQ::Frame const frame1(o1, Vector3D(0, 0, 1), Vector3D(std::cos(c.heading + t), std::sin(c.heading + t), 0), &ok);
    ASSERT_TRUE(ok);
    RQ::Frame const frame2(o2, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
    ASSERT_TRUE(ok);
    RQ::Cylinder* made1 = nullptr;
    RQ::Cylinder* made2 = nullptr;
    ASSERT_EQ(RQ::Cylinder::Create(frame1, c.r1, &made1), Error::No_errors);
    Held<RQ::Cylinder> first(made1);
    ASSERT_EQ(RQ::Cylinder::Create(frame2, c.r2, &made2), Error::No_errors);
    Held<RQ::Cylinder> second(made2);
    double const low = -0.8 * size, high = 0.7 * size;
    ASSERT_EQ(first->Relimit(IntervalVector2D(0.0, 360.0, low, high)), Error::No_errors);
    ASSERT_EQ(second->Relimit(IntervalVector2D(0.0, 360.0, 2.0 * low, 2.0 * high)), Error::No_errors);

    double const tolerance = std::max(1e-5 * size, 1e-4);
    Curves curves;
    ASSERT_EQ(first->Intersect_Surface(second.get(), nullptr, nullptr, tolerance, &curves.list), Error::No_errors);
    // The z reached along each line, at 101 points of each curve.
    double reach[2][2] = {{1e300, -1e300}, {1e300, -1e300}};
    for (int i = 0; i < curves.list.Size(); ++i)
    {
      Interval const limits = LimitsOf(curves.list[i]);
      for (int k = 0; k <= 100; ++k)
      {
        Vector3D const p = At(curves.list[i], limits.Interpolate(k / 100.0));
        EXPECT_NEAR(std::hypot(p.X() - o1.X(), p.Y() - o1.Y()), c.r1, 2.0 * tolerance);
        EXPECT_NEAR(std::hypot(p.X() - o2.X(), p.Y() - o2.Y()), c.r2, 2.0 * tolerance);
        double const angle = std::atan2(p.Y() - o1.Y(), p.X() - o1.X()) - c.heading;
        int const line = std::sin(angle) > 0.0 ? 0 : 1;
        reach[line][0] = std::min(reach[line][0], p.Z() - o1.Z());
        reach[line][1] = std::max(reach[line][1], p.Z() - o1.Z());
      }
    }
    for (int line = 0; line < 2; ++line)
    {
      EXPECT_NEAR(reach[line][0], low, 2.0 * tolerance) << "line " << line;
      EXPECT_NEAR(reach[line][1], high, 2.0 * tolerance) << "line " << line;
    }
  }
}

TEST_F(SurfaceIntersectorTest, AnUprightCylinderWhoseSeamLiesOnAHornTorussAxisMeetsItInBothLoops)
{
  // An upright cylinder whose seam line lies within 1e-6 of the axis of an upright horn
  // torus (major radius R): the cylinder's point at a distance d from the torus's axis
  // meets the tube at the heights +-sqrt(R^2 - (d - R)^2) about the centre, in two loops
  // through the centre tangent to the seam there. Intersected cylinder first, each loop
  // was bounded in a box of half the cylinder by two points beside the centre on either
  // side of the seam, a stub apart in space, joined as a stub, and lost whole (with 2080,
  // or with status 0 once the pairs a stub apart along the seam were joined). Both loops
  // come back, on both surfaces. (The torus first, the hunt takes some 40 s over the
  // strip along its axis: open.)
  struct Case
  {
    Vector3D centre;
    double R;
    Vector3D origin, xAxis;
    double r, height;
  } const cases[] = {
    {Vector3D(0.93630853938175695, 1.7341319612984591, -0.022093535559099875), 0.77944696152455561,
     Vector3D(0.77816881519741976, 1.5236189037498007, -0.097450200797011749),
     Vector3D(0.60062035118611123, 0.79953436057562433, 0), 0.2632952030178749, 1.297915503090614},
    {Vector3D(-0.81237069471045187, -2.2585429875941996, 0.26286086704659439), 1.6369608772541655,
     Vector3D(-1.6827518252843885, -1.8776039443359263, -0.67945915465130569),
     Vector3D(0.91610073919553903, -0.40094817077196765, 0), 0.95009744296996956, 2.0780666464585074},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.R);
    bool ok = false;
    RQ::Frame const torusFrame(c.centre, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
    ASSERT_TRUE(ok);
    RQ::Frame const cylinderFrame(c.origin, Vector3D(0, 0, 1), c.xAxis, &ok);
    ASSERT_TRUE(ok);
    RQ::Torus* madeTorus = nullptr;
    RQ::Cylinder* madeCylinder = nullptr;
    ASSERT_EQ(RQ::Torus::Create(torusFrame, c.R, c.R, &madeTorus), Error::No_errors);
    Held<RQ::Torus> torus(madeTorus);
    ASSERT_EQ(RQ::Cylinder::Create(cylinderFrame, c.r, &madeCylinder), Error::No_errors);
    Held<RQ::Cylinder> cylinder(madeCylinder);
    ASSERT_EQ(cylinder->Relimit(IntervalVector2D(0.0, 360.0, -c.height, c.height)), Error::No_errors);

    double const tolerance = 1e-5 * std::max(1.0, c.R);
    Curves curves;
    Error const error = cylinder->Intersect_Surface(torus.get(), nullptr, nullptr, tolerance, &curves.list);
    EXPECT_TRUE(error == Error::No_errors || error == Error::Incomplete_intersection) << error.ToValue();
    auto const onBoth = [&](Vector3D const& p) {
      double const fromAxis = std::hypot(p.X() - c.centre.X(), p.Y() - c.centre.Y());
      EXPECT_NEAR(std::hypot(p.X() - c.origin.X(), p.Y() - c.origin.Y()), c.r, 2.0 * tolerance);
      EXPECT_NEAR(std::hypot(fromAxis - c.R, p.Z() - c.centre.Z()), c.R, 2.0 * tolerance);
    };
    for (int i = 0; i < curves.list.Size(); ++i)
      ExpectOnBothSurfaces(curves.list[i], cylinder.get(), torus.get(), 2.0 * tolerance, onBoth);
    std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 4000);
    Vector3D const side(-c.xAxis.Y(), c.xAxis.X(), 0.0);
    for (int k = 1; k < 12; ++k)
    {
      // The cylinder's point at 30 k degrees round its axis from the seam, within its limits.
      double const theta = M_PI * k / 6.0;
      Vector3D const at = Vector3D::Combine(Vector3D::Combine(c.origin, 1.0, c.xAxis, c.r * std::cos(theta)), 1.0,
                                            side, c.r * std::sin(theta));
      double const d = std::hypot(at.X() - c.centre.X(), at.Y() - c.centre.Y());
      double const h = std::sqrt(c.R * c.R - (d - c.R) * (d - c.R));
      for (double sign : {1.0, -1.0})
      {
        Vector3D const q(at.X(), at.Y(), c.centre.Z() + sign * h);
        if (std::fabs(q.Z() - c.origin.Z()) > c.height - tolerance)
          continue;
        EXPECT_LE(DistanceToPolylines(polylines, q), 10.0 * tolerance) << "at " << 30 * k << " degrees, height "
                                                                        << sign * h;
      }
    }
  }
}

TEST_F(SurfaceIntersectorTest, ALoopBulgingAShortWayAcrossTheFirstsSeamKeepsTheBulge)
{
  // A large cylinder and a small sphere centred on it: the loop they cut reaches a short way
  // across the cylinder's seam, crossing it twice closer together than the step by which
  // the hunt tells a crossing from a touch. Both crossings were taken for touches of the
  // seam from below and put on its lower copy, and the bulge beyond the seam was lost
  // (2080 here, no error in other such pairs). The loop comes back whole, with no error:
  // its least angle about the axis is the bulge's.
  double const radius = 1000.0, ball = 20.0;
  double const excursion = 0.05;
  // The loop's half-width in angle about the axis, at the sphere centre's height.
  double const halfWidth = std::acos(1.0 - ball * ball / (2.0 * radius * radius));
  double const beyond = excursion / radius;
  double const heading = halfWidth - beyond;
  RQ::Cylinder* madeCylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(RQ::Frame(), radius, &madeCylinder), Error::No_errors);
  Held<RQ::Cylinder> cylinder(madeCylinder);
  ASSERT_EQ(cylinder->Relimit(IntervalVector2D(0.0, 360.0, -100.0, 100.0)), Error::No_errors);
  Vector3D const radial(std::cos(heading), std::sin(heading), 0.0);
  Vector3D const centre(radius * radial.X(), radius * radial.Y(), 0.0);
  bool ok = false;
  RQ::Frame const frame(centre, radial, Vector3D(0, 0, 1), &ok);
  ASSERT_TRUE(ok);
  RQ::Sphere* madeSphere = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(frame, ball, &madeSphere), Error::No_errors);
  Held<RQ::Sphere> sphere(madeSphere);

  double const tolerance = 1e-3;
  Curves curves;
  ASSERT_EQ(cylinder->Intersect_Surface(sphere.get(), nullptr, nullptr, tolerance, &curves.list), Error::No_errors);
  ASSERT_GE(curves.list.Size(), 1);
  double least = 1e300;
  for (int i = 0; i < curves.list.Size(); ++i)
  {
    Interval const limits = LimitsOf(curves.list[i]);
    for (int k = 0; k <= 2000; ++k)
    {
      Vector3D const p = At(curves.list[i], limits.Interpolate(k / 2000.0));
      EXPECT_NEAR(std::hypot(p.X(), p.Y()), radius, 2.0 * tolerance);
      EXPECT_NEAR(p.Distance(centre), ball, 2.0 * tolerance);
      least = std::min(least, radius * std::atan2(p.Y(), p.X()));
    }
  }
  EXPECT_NEAR(least, -excursion, 0.2 * excursion);
}

TEST_F(SurfaceIntersectorTest, ACurveCrossingTheFirstsSeamTwiceNearlyAlongItKeepsTheStretchBetween)
{
  // A torus first and a cone whose curve runs nearly along the torus's seam meridian over
  // the top of the tube (0.03 degrees off its direction), crossing it twice 1.5e-4 apart
  // with a bulge 1.5e-8 deep between. A sixteenth of the touch test's step before and after
  // each crossing, the curve lay within the rounding of the seam on both sides (faintly on
  // opposite ones), both crossings were taken for touches of the seam from the lower copy's
  // side and put on that copy, and the stretch between them, on the upper copy, was lost
  // with no error (a gap of 1.5e-4, a point of the curve 6e-5 from the answer). The answer
  // has no error, lies on both surfaces, and holds every point of the curve in closed form.
  bool ok = false;
  RQ::Frame const coneFrame(Vector3D(1.3633114962721415, 2.1651853959033289, 1.0233427542032545),
                            Vector3D(-0.095030670682911073, -0.41339695581649061, 0.90557833926790388),
                            Vector3D(0.099405515046570331, -0.90908919926543064, -0.40456812943837317), &ok);
  ASSERT_TRUE(ok);
  double const coneRadius = 0.84767503142372991, angle = 20.959767985063301;
  RQ::Cone* madeCone = nullptr;
  ASSERT_EQ(RQ::Cone::Create(coneFrame, coneRadius, angle, &madeCone), Error::No_errors);
  Held<RQ::Cone> cone(madeCone);
  ASSERT_EQ(cone->Relimit(IntervalVector2D(0.0, 360.0, -1.7589893772433023, 0.83675053368115393)), Error::No_errors);
  Vector3D const centre(1.9419598085697167, 2.1975337429454966, 0.097285570557573059);
  Vector3D const seam(-0.055194435318462895, 0.99847562529581868, 0.0);
  double const R = 0.33589671973257645, r = 0.060791207751370348;
  RQ::Frame const torusFrame(centre, Vector3D(0, 0, 1), seam, &ok);
  ASSERT_TRUE(ok);
  RQ::Torus* madeTorus = nullptr;
  ASSERT_EQ(RQ::Torus::Create(torusFrame, R, r, &madeTorus), Error::No_errors);
  Held<RQ::Torus> torus(madeTorus);

  // The tolerance at which the stretch was lost (how the hunt splits depends on it).
  double const tolerance = 1.1267295638894566e-05;
  Curves curves;
  ASSERT_EQ(torus->Intersect_Surface(cone.get(), nullptr, nullptr, tolerance, &curves.list), Error::No_errors);
  Vector3D const axis = coneFrame.ZAxis(), origin = coneFrame.Origin();
  double const a = angle * M_PI / 180.0;
  // The cone's signed distance, and the torus's point at (u, v) in radians.
  auto const offCone = [&](Vector3D const& p) {
    Vector3D const d = Minus(p, origin);
    double const h = d.DotProduct(axis);
    Vector3D foot = axis;
    foot *= h;
    double const rho = Minus(d, foot).Magnitude();
    return (rho - (coneRadius + h * std::tan(a))) * std::cos(a);
  };
  Vector3D const across = Vector3D(0, 0, 1).CrossProduct(seam);
  auto const onTorus = [&](double u, double v) {
    Vector3D const radial = Vector3D::Combine(seam, std::cos(u), across, std::sin(u));
    return Vector3D::Combine(Vector3D::Combine(centre, 1.0, radial, R + r * std::cos(v)), 1.0, Vector3D(0, 0, 1),
                             r * std::sin(v));
  };
  for (int i = 0; i < curves.list.Size(); ++i)
    ExpectOnBothSurfaces(curves.list[i], torus.get(), cone.get(), tolerance, [&](Vector3D const& p) {
      double const rho = std::hypot(p.X() - centre.X(), p.Y() - centre.Y());
      EXPECT_LE(std::fabs(std::hypot(rho - R, p.Z() - centre.Z()) - r), 2.0 * tolerance);
      EXPECT_LE(std::fabs(offCone(p)), 2.0 * tolerance);
    });
  // The curve by the tube's angle v: the cone's crossing of the torus's circle of v within
  // 20 degrees of the seam, bisected, all round the tube and densely where the curve runs
  // along the seam.
  std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 3000);
  int checked = 0;
  for (int k = 0; k < 2400; ++k)
  {
    double const v = k < 2000 ? 2.0 * M_PI * k / 2000.0 : 1.60 + 0.02 * (k - 2000) / 400.0;
    double lo = -0.35, hi = 0.35;
    double const low = offCone(onTorus(lo, v));
    if ((low < 0.0) == (offCone(onTorus(hi, v)) < 0.0))
      continue;
    for (int it = 0; it < 80; ++it)
    {
      double const m = 0.5 * (lo + hi);
      if ((offCone(onTorus(m, v)) < 0.0) == (low < 0.0))
        lo = m;
      else
        hi = m;
    }
    Vector3D const q = onTorus(0.5 * (lo + hi), v);
    EXPECT_LE(DistanceToPolylines(polylines, q), 3.0 * tolerance) << q.X() << ", " << q.Y() << ", " << q.Z();
    ++checked;
  }
  EXPECT_GT(checked, 2000);
}

TEST_F(SurfaceIntersectorTest, ALoopTouchingTheFirstsSeamFlatlyKeepsItsStretchThere)
{
  // A sphere and an upright cylinder through a point of its seam at the equator: the loop
  // they cut touches the seam there from the side of its upper copy, and so flatly that the
  // hunt's step along the curve stayed within rounding of the seam, took the curve for one
  // along the seam and put the point on the lower copy; a stretch next to it was lost with
  // no error. Every point of the loop in closed form (the cylinder's circle within the
  // sphere's horizontal circles, inside the cylinder's limits) lies on the curves.
  Vector3D const centre(-2.1296293245579978, -0.22002015283829179, 0.5388006608687943);
  double const ball = 0.79775272579793233;
  Vector3D const axis(-0.99741908781370991, 0.65227894382418672, 0.46604792619325197);
  double const radius = 1.1810439172372573, height = 0.81557344837920376;
  bool ok = false;
  RQ::Frame const ballFrame(centre, Vector3D(0, 0, 1), Vector3D(-0.058154011203184065, 0.9983076234212479, 0), &ok);
  ASSERT_TRUE(ok);
  RQ::Frame const axisFrame(axis, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
  ASSERT_TRUE(ok);
  RQ::Sphere* madeSphere = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(ballFrame, ball, &madeSphere), Error::No_errors);
  Held<RQ::Sphere> sphere(madeSphere);
  RQ::Cylinder* madeCylinder = nullptr;
  ASSERT_EQ(RQ::Cylinder::Create(axisFrame, radius, &madeCylinder), Error::No_errors);
  Held<RQ::Cylinder> cylinder(madeCylinder);
  ASSERT_EQ(cylinder->Relimit(IntervalVector2D(0.0, 360.0, -height, height)), Error::No_errors);

  // The tolerance at which the stretch was lost (how the hunt splits depends on it).
  double const tolerance = 1.5890804888737886e-05;
  Curves curves;
  ASSERT_EQ(sphere->Intersect_Surface(cylinder.get(), nullptr, nullptr, tolerance, &curves.list), Error::No_errors);
  std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 3000);
  auto const distanceToCurves = [&](Vector3D const& q) { return DistanceToPolylines(polylines, q); };
  int checked = 0;
  auto const check = [&](Vector3D const& q) {
    if (std::fabs(q.Z() - axis.Z()) > height)
      return;
    EXPECT_LE(distanceToCurves(q), 3.0 * tolerance) << q.X() << ", " << q.Y() << ", " << q.Z();
    ++checked;
  };
  // By the cylinder's angle, and by the height (the loop is steep in one where it is flat
  // in the other).
  double const cx = axis.X() - centre.X(), cy = axis.Y() - centre.Y();
  double const apart = std::hypot(cx, cy);
  for (int k = 0; k < 2000; ++k)
  {
    double const theta = 2.0 * M_PI * k / 2000.0;
    double const x = cx + radius * std::cos(theta), y = cy + radius * std::sin(theta);
    double const inside = ball * ball - x * x - y * y;
    if (inside >= 0.0)
      for (double side : {-1.0, 1.0})
        check(Vector3D(centre.X() + x, centre.Y() + y, centre.Z() + side * std::sqrt(inside)));
    double const z = ball * (2.0 * k / 2000.0 - 1.0);
    double const r = std::sqrt(ball * ball - z * z);
    double const along = (apart * apart + r * r - radius * radius) / (2.0 * apart);
    double const across = r * r - along * along;
    if (across >= 0.0)
      for (double side : {-1.0, 1.0})
        check(Vector3D(centre.X() + (along * cx - side * std::sqrt(across) * cy) / apart,
                       centre.Y() + (along * cy + side * std::sqrt(across) * cx) / apart, centre.Z() + z));
  }
  EXPECT_GT(checked, 100);
}

TEST_F(SurfaceIntersectorTest, ALoopTouchingTheSecondsSeamWhereItTurnsSharplyComesBackWhole)
{
  // A large torus and a small one on parallel upright axes, the small one's tube dipping
  // into the top of the large one's: a loop some 1.8e-3 long and 3.4e-4 wide whose end,
  // turning on a radius of about 6e-5, touches the small torus's seam from its upper copy
  // (a rounding's width across it), where the operands cross at a sine of 0.08. A split
  // line through the touch met it on both copies of the seam. Told apart from a curve that
  // crosses the seam and comes back within a short step, the alternate projections left
  // the stepped points a same-point tolerance off the curve, near the tangent, which leans
  // across the seam there: the touch read as such a crossing, both copies were kept, and
  // the hunt could not split them apart (2080, no curve). Every point of the loop in
  // closed form (the two tori's horizontal circles crossing at each height) lies on the
  // curves, within the tolerance over the sine of the operands' angle there.
  Vector3D const centre1(0.018017549773818406, 0.02997713859254645, 0.014098278141471188);
  double const R1 = 0.010146673688826716, r1 = 0.0038039086555722167;
  Vector3D const centre2(0.012874772903966727, 0.01428315747011662, 0.01842736231677946);
  double const R2 = 0.0054087652160725577, r2 = 0.00065619588573358895;
  bool ok = false;
  RQ::Frame const frame1(centre1, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
  ASSERT_TRUE(ok);
  RQ::Frame const frame2(centre2, Vector3D(0, 0, 1), Vector3D(0.15106134064218668, 0.98852439087934763, 0), &ok);
  ASSERT_TRUE(ok);
  RQ::Torus* made1 = nullptr;
  RQ::Torus* made2 = nullptr;
  ASSERT_EQ(RQ::Torus::Create(frame1, R1, r1, &made1), Error::No_errors);
  Held<RQ::Torus> large(made1);
  ASSERT_EQ(RQ::Torus::Create(frame2, R2, r2, &made2), Error::No_errors);
  Held<RQ::Torus> small(made2);

  double const tolerance = 1e-5;
  Curves curves;
  ASSERT_EQ(large->Intersect_Surface(small.get(), nullptr, nullptr, tolerance, &curves.list), Error::No_errors);
  // A tube's unit normal at p, outwards.
  auto const normal = [](Vector3D const& c, double R, Vector3D const& p) {
    double const dx = p.X() - c.X(), dy = p.Y() - c.Y();
    double const rho = std::hypot(dx, dy);
    Vector3D n((rho - R) * dx / rho, (rho - R) * dy / rho, p.Z() - c.Z());
    n *= 1.0 / n.Magnitude();
    return n;
  };
  for (int i = 0; i < curves.list.Size(); ++i)
    ExpectOnBothSurfaces(curves.list[i], large.get(), small.get(), tolerance, [](Vector3D const&) {});
  std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 3000);
  // At each height over the tubes' overlap, denser towards its ends: the circles of either
  // torus there (inner and outer) crossing in the horizontal plane.
  double const low = std::max(centre1.Z() - r1, centre2.Z() - r2), high = std::min(centre1.Z() + r1, centre2.Z() + r2);
  double const cx = centre2.X() - centre1.X(), cy = centre2.Y() - centre1.Y();
  double const apart = std::hypot(cx, cy);
  int checked = 0;
  for (int k = 0; k <= 800; ++k)
  {
    double const z = 0.5 * (low + high) - 0.5 * (high - low) * std::cos(M_PI * k / 800.0);
    double const h1 = std::sqrt(std::max(0.0, r1 * r1 - (z - centre1.Z()) * (z - centre1.Z())));
    double const h2 = std::sqrt(std::max(0.0, r2 * r2 - (z - centre2.Z()) * (z - centre2.Z())));
    for (double rho1 : {R1 - h1, R1 + h1})
      for (double rho2 : {R2 - h2, R2 + h2})
      {
        double const along = (apart * apart + rho1 * rho1 - rho2 * rho2) / (2.0 * apart);
        double const across = rho1 * rho1 - along * along;
        if (across < 0.0)
          continue;
        for (double side : {-1.0, 1.0})
        {
          Vector3D const q(centre1.X() + (along * cx - side * std::sqrt(across) * cy) / apart,
                           centre1.Y() + (along * cy + side * std::sqrt(across) * cx) / apart, z);
          double const sine = normal(centre1, R1, q).CrossProduct(normal(centre2, R2, q)).Magnitude();
          if (sine < 0.05)
            continue;
          EXPECT_LE(DistanceToPolylines(polylines, q), 4.0 * tolerance / sine) << q.X() << ", " << q.Y() << ", " << q.Z();
          ++checked;
        }
      }
  }
  EXPECT_GT(checked, 500);
}

namespace
{

// The sheet's intersection with the unit sphere at the tolerance: no error, every curve on
// both surfaces and every curve end met by another.
void IntersectWholeWithUnitSphere(RQ::BSplineSurface const* sheet, RQ::Sphere const* sphere, double tolerance,
                                  Curves* curves)
{
  EXPECT_EQ(sheet->Intersect_Surface(sphere, nullptr, nullptr, tolerance, &curves->list), Error::No_errors);
  ASSERT_GE(curves->list.Size(), 1);
  for (int i = 0; i < curves->list.Size(); ++i)
    ExpectOnBothSurfaces(curves->list[i], sheet, sphere, tolerance,
                         [&](Vector3D const& x) { EXPECT_NEAR(x.Magnitude(), 1.0, tolerance); });
  ExpectEveryEndJoined(curves->list, tolerance);
}

} // namespace

TEST_F(SurfaceIntersectorTest, ALoopTouchingTheSecondsSeamAtACreaseOfTheFirstComesBackWhole)
{
  // A sheet folded along a straight crease, two flat pieces of degree 1 on either side of
  // u = 0.5, against the unit sphere, whose seam is its meridian half-plane y = 0, x > 0.
  // The crease runs in the plane y = e through the point K of the sphere's equator there,
  // and both pieces rise from it to y > e: the loop, an arc on each piece between K and the
  // crease's other crossing K', comes down to the seam on one piece, turns at K and leaves
  // it on the other, touching the seam (e within the tolerance) only at its corner. Met by
  // the crease's line there, K took the partials of the piece below the crease, on which
  // the curve crosses the seam: it could join one way only, the way the curve in the box
  // above the crease does not, and that box left it out: the stretch through K, 1.7e-3
  // long, was lost (two ends there, the intersection incomplete). `fold` swaps the pieces,
  // and with them the curve's sense at K.
  struct Case
  {
    double e;
    double fold;
  } const cases[] = {{3e-7, 1.0}, {3e-7, -1.0}, {7e-7, 1.0}};
  double const tolerance = 1e-5;
  Held<RQ::Sphere> sphere = NewSphere(1.0);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "e " << c.e << ", fold " << c.fold);
    Vector3D const K(std::sqrt(1.0 - c.e * c.e), c.e, 0.0);
    Vector3D d(-1.0, 0.0, 0.3);
    d *= 1.0 / d.Magnitude();
    // The pieces' directions away from the crease, square to it, both towards y > e.
    Vector3D w[2] = {Vector3D(0.24 * c.fold, 1.0, 0.8 * c.fold), Vector3D(-0.24 * c.fold, 1.0, -0.8 * c.fold)};
    for (Vector3D& x : w)
      x *= 1.0 / x.Magnitude();
    double const t0 = -0.3, t1 = 2.2, h = 2.2;
    std::vector<double> points;
    for (double t : {t0, t1})
    {
      Vector3D const P = Vector3D::Combine(K, 1.0, d, t);
      for (Vector3D const& Q : {Vector3D::Combine(P, 1.0, w[0], h), P, Vector3D::Combine(P, 1.0, w[1], h)})
        points.insert(points.end(), {Q.X(), Q.Y(), Q.Z()});
    }
    Held<RQ::BSplineSurface> sheet(RQTest::BezierSurface(1, 1, {0.0, 0.5, 1.0}, {0.0, 1.0}, points, 3, false));
    ASSERT_LE(At(sheet.get(), Vector2D(0.5, -t0 / (t1 - t0))).Distance(K), 1e-12);

    // The loop comes back closed.
    Curves curves;
    IntersectWholeWithUnitSphere(sheet.get(), sphere.get(), tolerance, &curves);
    // Each piece's arc in closed form (its plane's circle on the sphere, on the piece's
    // side of the crease) lies on the curves, sampled densely enough that their chords cut
    // the corners at K and K' by less than the tolerance.
    std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 20000);
    int checked = 0;
    for (Vector3D const& x : w)
    {
      Vector3D n = d.CrossProduct(x);
      n *= 1.0 / n.Magnitude();
      double const offset = n.DotProduct(K);
      double const rho = std::sqrt(1.0 - offset * offset);
      Vector3D centre = n;
      centre *= offset;
      for (int k = 0; k < 400; ++k)
      {
        double const phi = 2.0 * M_PI * k / 400.0;
        Vector3D q = Vector3D::Combine(d, rho * std::cos(phi), x, rho * std::sin(phi));
        q += centre;
        if (Minus(q, K).DotProduct(x) <= 0.0)
          continue;
        EXPECT_LE(DistanceToPolylines(polylines, q), 3.0 * tolerance) << q.X() << ", " << q.Y() << ", " << q.Z();
        ++checked;
      }
    }
    EXPECT_GT(checked, 200);
  }
}


TEST_F(SurfaceIntersectorTest, ALoopCrossingTheSecondsSeamJustPastASplitLineComesBackWhole)
{
  // A flat sheet through the centre of the unit sphere, whose seam is its meridian
  // half-plane y = 0, x > 0: their great circle crosses the seam once, at K on latitude 30
  // degrees, at an angle `angle` to the meridian (its other crossing of y = 0 lies at x < 0).
  // The sheet's parameters put K a distance `past` beyond the hunt's first split line v =
  // 0.5 along the curve, which runs along v there. The line meets the curve within the
  // same-point tolerance of the seam but more than twice that from K: a second find of the
  // crossing, which could only start the curve on the sphere while on the line it ends the
  // upper part's stub from K. The upper part refused it, the lower part never got it, and
  // the lower part's curve ended at the line, unpaired (the hunt's warning that the
  // intersection is incomplete, and two curve ends a few tolerances apart).
  struct Case
  {
    double angle;
    double past;
    double sense;
  } const cases[] = {{15.0, 3.6e-6, 1.0}, {15.0, 3.6e-6, -1.0}, {10.0, 2.5e-6, 1.0}, {10.0, 5e-6, 1.0},
                     {25.0, 3e-6, 1.0},   {15.0, 2.2e-6, -1.0}, {20.0, 4e-6, -1.0}};
  double const tolerance = 1e-5;
  Held<RQ::Sphere> sphere = NewSphere(1.0);
  double const phi = 30.0 * M_PI / 180.0, L = 2.4;
  Vector3D const K(std::cos(phi), 0.0, std::sin(phi));
  Vector3D const meridian(-std::sin(phi), 0.0, std::cos(phi));
  Vector3D const east(0.0, 1.0, 0.0);
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << ", past " << c.past << ", sense " << c.sense);
    double const theta = c.angle * M_PI / 180.0;
    // The circle's tangent b at K, at theta to the meridian; a = K, in the circle's plane.
    Vector3D b = Vector3D::Combine(meridian, std::cos(theta), east, c.sense * std::sin(theta));
    b *= 1.0 / b.Magnitude();
    Vector3D const& a = K;
    // P(u, v) = (u - 0.5) L a + (v - v0) L b, K at v = 0.5 + past / L.
    double const v0 = 0.5 + c.past / L;
    std::vector<double> points;
    for (double v : {0.0, 1.0})
      for (double u : {0.0, 1.0})
      {
        Vector3D const Q = Vector3D::Combine(a, (u - 0.5) * L, b, (v - v0) * L);
        points.insert(points.end(), {Q.X(), Q.Y(), Q.Z()});
      }
    Held<RQ::BSplineSurface> sheet(RQTest::BezierSurface(1, 1, {0.0, 1.0}, {0.0, 1.0}, points, 3, false));
    Curves curves;
    IntersectWholeWithUnitSphere(sheet.get(), sphere.get(), tolerance, &curves);
    // The great circle in closed form lies on the curves.
    std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 20000);
    for (int k = 0; k < 400; ++k)
    {
      double const t = 2.0 * M_PI * k / 400.0;
      Vector3D const q = Vector3D::Combine(a, std::cos(t), b, std::sin(t));
      EXPECT_LE(DistanceToPolylines(polylines, q), 3.0 * tolerance) << q.X() << ", " << q.Y() << ", " << q.Z();
    }
  }
}

TEST_F(SurfaceIntersectorTest, ATorusAndACylinderWithParallelAxesMeetUpToTheCylindersSideWhereTheCurveBulgesOverIt)
{
  // An upright cylinder through the tube of an upright torus whose top or bottom side lies
  // just inside the tube's top or bottom: over the tube the curve crosses the side at a
  // grazing angle, runs outside the limits and comes back. The arc between the crossings
  // bulged too far to be saved and its middle, beyond the side, was no split: 2079 with
  // curves 3.7e-4 off (the first two rows; the others end their curves at the side by
  // other splits). The curves come back on both surfaces and inside the limits, with no
  // error, and every point of the closed form inside the limits lies on them.
  Vector3D const centre(-0.20591420694280915, 0.85825368760373721, 0.25186959665858888);
  double const R = 0.33645940436665972, r = 0.10816923898360004;
  Vector3D const axis(0.24834096122600413, 1.3250341068943505, 0.0);
  double const radius = 0.57739469848948211, half = 0.7288030444077771;
  struct Case
  {
    // How far the cylinder's top (or bottom, below the tube) lies inside the tube's top.
    double inside;
    bool top;
    double tolerance;
  } const cases[] = {
    {3.8491e-4, true, 1e-5},
    {3.8491e-4, false, 1e-5},
    {1e-3, true, 1e-5},
    {2e-4, false, 2e-5},
    {5e-4, true, 1e-4},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.inside << (c.top ? " below the top" : " above the bottom") << " at "
                                      << c.tolerance);
    double const side = c.top ? centre.Z() + r - c.inside : centre.Z() - r + c.inside;
    double const middle = c.top ? side - half : side + half;
    bool ok = false;
    RQ::Frame const torusFrame(centre, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
    ASSERT_TRUE(ok);
    RQ::Frame const axisFrame(Vector3D(axis.X(), axis.Y(), middle), Vector3D(0, 0, 1),
                              Vector3D(-0.91413063441324982, -0.40541976176208983, 0), &ok);
    ASSERT_TRUE(ok);
    RQ::Torus* madeTorus = nullptr;
    ASSERT_EQ(RQ::Torus::Create(torusFrame, R, r, &madeTorus), Error::No_errors);
    Held<RQ::Torus> torus(madeTorus);
    RQ::Cylinder* madeCylinder = nullptr;
    ASSERT_EQ(RQ::Cylinder::Create(axisFrame, radius, &madeCylinder), Error::No_errors);
    Held<RQ::Cylinder> cylinder(madeCylinder);
    ASSERT_EQ(cylinder->Relimit(IntervalVector2D(0.0, 360.0, -half, half)), Error::No_errors);

    double const tolerance = c.tolerance;
    Curves curves;
    EXPECT_EQ(torus->Intersect_Surface(cylinder.get(), nullptr, nullptr, tolerance, &curves.list), Error::No_errors);
    auto const offTorus = [&](Vector3D const& p) {
      double const rho = std::hypot(p.X() - centre.X(), p.Y() - centre.Y());
      return std::fabs(std::hypot(rho - R, p.Z() - centre.Z()) - r);
    };
    for (int i = 0; i < curves.list.Size(); ++i)
      ExpectOnBothSurfaces(curves.list[i], torus.get(), cylinder.get(), tolerance, [&](Vector3D const& p) {
        EXPECT_LE(offTorus(p), 2.0 * tolerance);
        EXPECT_NEAR(std::hypot(p.X() - axis.X(), p.Y() - axis.Y()), radius, 2.0 * tolerance);
        EXPECT_LE(std::fabs(p.Z() - middle), half + tolerance);
      });
    std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 2000);
    auto const distanceToCurves = [&](Vector3D const& q) { return DistanceToPolylines(polylines, q); };
    // The closed form by the cylinder's angle: the height over the tube at the distance
    // from the torus's axis.
    int checked = 0;
    for (int k = 0; k < 2000; ++k)
    {
      double const theta = 2.0 * M_PI * k / 2000.0;
      double const x = axis.X() + radius * std::cos(theta), y = axis.Y() + radius * std::sin(theta);
      double const rho = std::hypot(x - centre.X(), y - centre.Y());
      double const inside = r * r - (rho - R) * (rho - R);
      if (inside < 0.0)
        continue;
      for (double sign : {-1.0, 1.0})
      {
        Vector3D const q(x, y, centre.Z() + sign * std::sqrt(inside));
        if (std::fabs(q.Z() - middle) > half)
          continue;
        EXPECT_LE(distanceToCurves(q), 3.0 * tolerance) << q.X() << ", " << q.Y() << ", " << q.Z();
        ++checked;
      }
    }
    EXPECT_GT(checked, 100);
  }
}

TEST_F(SurfaceIntersectorTest, ATorusWithNoHoleAndACylinderPassingJustBesideItsPolesMeetWithNoError)
{
  // A torus with no hole (R 0.004, r 0.0137: the outer part of its spindle, with its poles
  // on the axis 0.0131 from the centre) against an upright cylinder whose side passes 5e-7
  // to 2e-6 beyond the torus's axis: the curve runs past both poles within the
  // tolerance. The hunt's strip of the torus beside a pole is some 1e-7 wide in space
  // along its seam's direction, and a box of it holding one point on the seam, halved
  // towards it, left the point in the upper half too; halfway from the point to the far
  // end was the half's own side, the split was refused and the box dropped with 2079,
  // the curves whole. Every row answered 2079. The answer has no error, lies on both
  // surfaces and holds every point of the closed form.
  double const R = 0.004, r = 0.0137, distance = 0.0162, half = 0.03, tolerance = 1e-5;
  struct Case
  {
    double beyond; // how far the cylinder's side passes beyond the torus's axis
    double angle;  // the direction of the cylinder's axis from the torus's, in degrees
  } const cases[] = {{1e-6, 95.0}, {1e-6, 260.0}, {2e-6, 250.0}, {5e-7, 265.0}};
  bool ok = false;
  RQ::Frame const torusFrame(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
  ASSERT_TRUE(ok);
  RQ::Torus* madeTorus = nullptr;
  ASSERT_EQ(RQ::Torus::Create(torusFrame, R, r, &madeTorus), Error::No_errors);
  Held<RQ::Torus> torus(madeTorus);
  auto const offTorus = [&](Vector3D const& p) {
    return std::fabs(std::hypot(std::hypot(p.X(), p.Y()) - R, p.Z()) - r);
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.beyond << " beyond the axis at " << c.angle << " degrees");
    double const a = c.angle * M_PI / 180.0, radius = distance + c.beyond;
    Vector3D const axis(distance * std::cos(a), distance * std::sin(a), 0.0);
    RQ::Frame const axisFrame(axis, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
    ASSERT_TRUE(ok);
    RQ::Cylinder* madeCylinder = nullptr;
    ASSERT_EQ(RQ::Cylinder::Create(axisFrame, radius, &madeCylinder), Error::No_errors);
    Held<RQ::Cylinder> cylinder(madeCylinder);
    ASSERT_EQ(cylinder->Relimit(IntervalVector2D(0.0, 360.0, -half, half)), Error::No_errors);

    Curves curves;
    EXPECT_EQ(torus->Intersect_Surface(cylinder.get(), nullptr, nullptr, tolerance, &curves.list), Error::No_errors);
    ASSERT_GT(curves.list.Size(), 0);
    for (int i = 0; i < curves.list.Size(); ++i)
      ExpectOnBothSurfaces(curves.list[i], torus.get(), cylinder.get(), tolerance, [&](Vector3D const& p) {
        EXPECT_LE(offTorus(p), tolerance);
        EXPECT_NEAR(std::hypot(p.X() - axis.X(), p.Y() - axis.Y()), radius, tolerance);
      });
    // The closed form by the cylinder's angle: the height over the tube at the distance
    // from the torus's axis, both ways, out to where the circle leaves the torus.
    std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 3000);
    int checked = 0;
    for (int k = 0; k < 2000; ++k)
    {
      double const theta = 2.0 * M_PI * k / 2000.0;
      double const x = axis.X() + radius * std::cos(theta), y = axis.Y() + radius * std::sin(theta);
      double const rho = std::hypot(x, y);
      double const inside = r * r - (rho - R) * (rho - R);
      if (inside < 0.0)
        continue;
      for (double sign : {-1.0, 1.0})
      {
        Vector3D const q(x, y, sign * std::sqrt(inside));
        EXPECT_LE(DistanceToPolylines(polylines, q), 3.0 * tolerance) << q.X() << ", " << q.Y() << ", " << q.Z();
        ++checked;
      }
    }
    EXPECT_GT(checked, 500);
  }
}

// An upright cylinder and a sphere about a parallel axis through a point of the sphere's
// seam at its equator, where the loop runs upright along the seam's meridian and touches
// the seam from one side: the intersection, in the order given, answers no error, and
// every point of the loop in closed form (the sphere's height over each angle of the
// cylinder, within the cylinder's height) lies on the curves, and the curves' ends meet
// (ExpectLoopEndsJoined). The angles run over the arc of the cylinder's circle inside the
// sphere's equator, denser towards its ends, so that a loop small against the cylinder is
// checked as closely as a large one.
struct SeamTouchCase
{
  Vector3D axis;
  double radius, height;
  Vector3D centre, seam;
  double ball, tolerance;
  // The angle (rad) by which the cylinder's seam is turned about its axis from the x axis.
  double cylinderSeam = 0.0;
};

// Every end of the curves meets the end of another curve, or the other end of its own,
// within twice the tolerance, unless it lies on an end of the cylinder (its height from the
// axis's point within the tolerance of the half height): the loop comes back closed, cut
// only where it runs over the cylinder's ends. A stretch a few tolerances long missing
// between two pieces leaves every point of the loop within the closed-form check's
// distance of a piece: only the ends show the gap.
void ExpectLoopEndsJoined(Curves const& curves, Vector3D const& axis, double height, double tolerance)
{
  ExpectEveryEndJoined(curves.list, tolerance, [&](Vector3D const& end) {
    return std::fabs(std::fabs(end.Z() - axis.Z()) - height) <= tolerance;
  });
}

void ExpectLoopTouchingTheSeamWhole(std::vector<SeamTouchCase> const& cases, bool sphereFirst)
{
  for (SeamTouchCase const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "cylinder radius " << c.radius << ", sphere centre " << c.centre.X() << ", "
                                    << c.centre.Y() << ", " << c.centre.Z());
    Vector3D const& axis = c.axis;
    Vector3D const& centre = c.centre;
    bool ok = false;
    RQ::Frame const ballFrame(centre, Vector3D(0, 0, 1), c.seam, &ok);
    ASSERT_TRUE(ok);
    RQ::Frame const axisFrame(axis, Vector3D(0, 0, 1), Vector3D(std::cos(c.cylinderSeam), std::sin(c.cylinderSeam), 0),
                              &ok);
    ASSERT_TRUE(ok);
    RQ::Sphere* madeSphere = nullptr;
    ASSERT_EQ(RQ::Sphere::Create(ballFrame, c.ball, &madeSphere), Error::No_errors);
    Held<RQ::Sphere> sphere(madeSphere);
    RQ::Cylinder* madeCylinder = nullptr;
    ASSERT_EQ(RQ::Cylinder::Create(axisFrame, c.radius, &madeCylinder), Error::No_errors);
    Held<RQ::Cylinder> cylinder(madeCylinder);
    ASSERT_EQ(cylinder->Relimit(IntervalVector2D(0.0, 360.0, -c.height, c.height)), Error::No_errors);

    double const tolerance = c.tolerance;
    Curves curves;
    ASSERT_EQ(sphereFirst ? sphere->Intersect_Surface(cylinder.get(), nullptr, nullptr, tolerance, &curves.list)
                          : cylinder->Intersect_Surface(sphere.get(), nullptr, nullptr, tolerance, &curves.list),
              Error::No_errors);
    ExpectLoopEndsJoined(curves, axis, c.height, tolerance);
    std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 3000);
    auto const distanceToCurves = [&](Vector3D const& q) { return DistanceToPolylines(polylines, q); };
    double const d = std::hypot(centre.X() - axis.X(), centre.Y() - axis.Y());
    double const towards = std::atan2(centre.Y() - axis.Y(), centre.X() - axis.X());
    double const arc = std::acos(
      std::max(-1.0, std::min(1.0, (c.radius * c.radius + d * d - c.ball * c.ball) / (2.0 * c.radius * d))));
    // As many angles over the arc as 8000 round the whole circle would give it, and at
    // least 2000.
    int const n = std::max(2000, static_cast<int>(std::ceil(8000.0 * arc / M_PI)));
    int checked = 0;
    for (int k = 0; k <= n; ++k)
    {
      double const theta = towards - arc * std::cos(M_PI * k / n);
      double const x = axis.X() + c.radius * std::cos(theta) - centre.X();
      double const y = axis.Y() + c.radius * std::sin(theta) - centre.Y();
      double const inside = c.ball * c.ball - x * x - y * y;
      if (inside < 0.0)
        continue;
      for (double side : {-1.0, 1.0})
      {
        Vector3D const q(centre.X() + x, centre.Y() + y, centre.Z() + side * std::sqrt(inside));
        if (std::fabs(q.Z() - axis.Z()) > c.height)
          continue;
        EXPECT_LE(distanceToCurves(q), 3.0 * tolerance) << q.X() << ", " << q.Y() << ", " << q.Z();
        ++checked;
      }
    }
    EXPECT_GT(checked, 200);
  }
}

// A loop some 5 across on a sphere of radius 811 (3.9 tolerances from outer tangency),
// the seam turned 1e-5 (0.8 tolerances) beside the equator point, so that the loop crosses
// the seam at grazing angles 0.4 above and below the equator and runs beyond it between:
// a row of both orders' tables.
SeamTouchCase const SeamCrossedTwiceWithinAStep = {{-307.50726584901281, 273.28002504576847, 101.92622162216929},
                                                   292.278296509234,
                                                   1010.9399522772687,
                                                   {-1057.8675143690793, 1081.4605007217972, -1.1229756683430594},
                                                   {0.68268588086557591, -0.73071197339772165, 0.0},
                                                   810.54949765821664,
                                                   3.85065278995160e-3};

TEST_F(SurfaceIntersectorTest, ACylinderFirstMeetsASphereTouchingItsSeamInTheWholeLoop)
{
  // An upright cylinder first, against a sphere about a parallel axis through a point of the
  // sphere's seam at its equator: there the loop runs upright, along the seam's meridian,
  // and touches the seam from one side. A line of the cylinder next to the touch met the
  // sphere on both copies of its seam, both were put on the copy of the curve's side, and
  // the hunt took the two equal points for a curve winding in its box: it split the box
  // down to the pass limit, lost half the loop and answered 2080. The loop comes back
  // whole with no error: every point of it in closed form (the sphere's height over each
  // angle of the cylinder) lies on the curves.
  std::vector<SeamTouchCase> const cases = {
    {{207.08314718284532, -1224.911577475159, -64.562196687961205},
     544.04164494134432,
     901.8762144884754,
     {-110.1290750441635, -413.7408240195104, -272.2820442522779},
     {-0.19117797413401588, -0.98155538927052588, 0.0},
     455.53709596419503,
     6.36963e-3},
    {{0.12, -0.36, 0.24}, 1.2, 2.4, {0.4824711393847516, -1.3354802368259124, 0.36},
     {0.8253356149096783, 0.5646424733950354, 0.0}, 0.9, 1e-5},
    // The sphere's centre outside the cylinder, d^2 a little below R^2 + r^2 (d the
    // distance between the axes, R and r the radii): between two latitudes (21 and 33
    // degrees) the loop lies beyond the seam's meridian, touching it at the equator, and
    // it crosses the seam at those latitudes at a grazing angle (a sine of 0.008 in the
    // first row, whose loop keeps within a fortieth of a degree of the seam between them).
    // Such a crossing was taken for a curve along the seam and its upper copy left out: the
    // stretch on that copy's side ended nowhere, the hunt halved towards the crossing to its
    // depth limit and answered 2080.
    {{476.15888589867109, 205.86121643252997, 250.2155310638781},
     1224.7886732181996,
     2736.4354269779665,
     {649.26785574382563, -1218.9498049076478, -1595.094124954524},
     {-0.90982831156148736, 0.41498487138831114, 0.0},
     775.55737095658094,
     1.4206e-2},
    {{-24.008404767466569, -253.42478750487959, 273.74128116215911},
     218.16353179859723,
     1056.0904116915242,
     {248.8690506553155, -498.8856556813019, 707.67677160936023},
     {-0.99483974747257964, 0.101458744564941, 0.0},
     323.19566247066535,
     6.76428e-3},
    // Small pairs (size about 0.008) near, not at, tangency: the loop's extreme point in one
    // parameter lies on a split line, along which the curve then keeps within the same-point
    // distance for a short stretch; a later line crossing that stretch found a point a few
    // 1e-7 beyond the side of a box the curve never enters, no box could pair it, and the
    // hunt halved the box beside the tangent point to its depth limit and answered 2080.
    {{-0.0020235167728667801, 0.00028712618673866421, -0.0031725008515345998},
     0.0062274371844601535,
     0.0099389979902476857,
     {0.0045421126976125572, -0.0066537274726792377, -0.01084382753071148},
     {-0.58251431808896459, 0.81282044094704498, 0.0},
     0.0033746277444051983,
     1e-5},
    {{0.0024222155727845278, -0.00034734967542586389, -0.0022691777631058821},
     0.0024949407351814918,
     0.011203868465807522,
     {0.0033102042548011812, -0.0048528858895230311, -0.0047385694593906104},
     {-0.0073779827424683775, 0.9999727823149247, 0.0},
     0.0021679987879060342,
     1e-5},
    {{0.0017311710302049849, -0.0038998762816372192, 7.9049756172865177e-05},
     0.0062552794681479439,
     0.015490418889433224,
     {-0.0029408672802380808, -0.0013469021676997613, -0.0089301394718969262},
     {-0.9228117996221602, -0.38525106421411742, 0.0},
     0.0013473417341030405,
     1e-5},
    // Near tangency (inner in the first row, 2.7 tolerances across; outer in the second,
    // 2.0 across), the seam turned a tenth of a tolerance beside the equator point, so that
    // no line on it meets the loop: the loop, some 5 x 4 on a cylinder 2200 round and 1700
    // high, lay whole inside an empty box split down to the smallest loop cell, between its
    // split lines. The box's samples nearest the sphere all lay just inside the loop, so
    // the search for an extremum across from them found none, the box was dropped and the
    // whole loop was lost with no error.
    {{312.45631437273812, -246.78968353892282, 311.67190700246442},
     347.58317975723799,
     860.06627524973294,
     {334.81616209530978, -28.170474219627209, 534.25942140827033},
     {0.12072782581301567, 0.99268564615111787, 0.0},
     127.83822244980955,
     5.39367e-3},
    {{312.45631437273812, -246.78968353892282, 311.67190700246442},
     347.58317975723799,
     860.06627524973294,
     {360.82782845887579, 226.15370562438795, 534.25942140827033},
     {-0.11279648736926765, -0.99361811197117111, 0.0},
     127.83822244980955,
     5.39367e-3},
    // A small pair (size about 0.008) 4.7 tolerances from outer tangency, the loop's
    // equator point on the sphere's seam lying also 7e-7 from the cylinder's seam line:
    // the line on the cylinder's seam met the touch on both copies of the sphere's seam.
    // Placed on the cylinder's copy on the loop's side only, the touch kept both of the
    // sphere's copies, two points at one place; every split the hunt chose ran through them
    // on a side of the box, both boxes beside the equator were dropped and more than half
    // the loop was lost, with 2080.
    {{0.002412936923557798, -0.00087203839546120404, 0.0044225618642977733},
     0.0035719398394030593,
     0.013013345619267376,
     {0.015963192740656912, -0.002777536680336771, 0.0055456333887439332},
     {-0.98226304998868375, 0.18750813482867512, 0.0},
     0.010158496795651388,
     1e-5},
    // Near outer tangency (28 tolerances across), the seam through the equator point: a
    // split line 2.7e-4 below the touch met the curve 1e-8 in parameter off the seam, where
    // the operands cross at a sine of 0.03. The stepped points of the touch test, left by
    // the tangent, read the curve on opposite sides of the seam, the point was taken for a
    // grazing crossing leaving the seam, could not start the curve above the line, and the
    // stretch through the touch was lost with 2080.
    {{-0.31521611123011062, -1.5304264580616305, 0.68431663153787325},
     1.361443615016662,
     5.0457523373168751,
     {-5.5614066968574694, -4.0063708579382764, -1.7468952693902347},
     {0.90741832515935383, 0.42022848923531275, 0.0},
     4.4401598951523988,
     1.7789908761466359e-05},
    // The loop crossing the seam twice 0.8 apart (SeamCrossedTwiceWithinAStep). The seam-
    // side step, a thousandth of the sphere's circumference (4.6), spans that stretch: the
    // stepped points brought onto the curve lay on one side both ways, and the lower
    // crossing's copy on the far side of the seam was taken for a touch, joining both ways.
    // The hunt split through the pair of copies on the line through them, on the box's
    // side, dropped the box and lost most of the loop (2080). Where the curve comes back
    // across within the step, the crossing stands.
    SeamCrossedTwiceWithinAStep,
  };
  ExpectLoopTouchingTheSeamWhole(cases, false);
}

TEST_F(SurfaceIntersectorTest, ASphereFirstMeetsACylinderTouchingItsSeamInTheWholeLoop)
{
  // The sphere first, its seam on the hunt's own surface: where the loop touches the seam
  // at the equator, the lines on the seam's two copies both found the touch, moved onto
  // the copy on the curve's side, a few same-point tolerances apart along it (the touch is
  // grazing, so that its place along the seam is known only to about the square root of
  // the solvers' accuracy). The two were kept as two points, the hunt split between them
  // and halved a box under 1e-8 high, then found no split inside it and answered 2080.
  // The third and fourth rows touch the seam from its upper side, the others from its
  // lower one; in the third and fifth the loop also runs over an end of the cylinder.
  std::vector<SeamTouchCase> const cases = {
    {{-131.56864161060494, 156.8316997504559, 113.64921736173009},
     483.34857447464367,
     1284.0172450196847,
     {-123.48807936089483, 357.76452422488046, 699.19299517184743},
     {0.92992842328220848, 0.36774057101694069, 0.0},
     365.59942981191358,
     7.26282e-3},
    {{141.28039703387341, -204.44851004253215, 160.12109321408894},
     755.31284336841986,
     864.80077546127575,
     {262.05755345094479, -393.43632300325385, 359.32027184809704},
     {-0.3656885348532487, -0.93073728596037475, 0.0},
     601.44484039673318,
     8.13067e-3},
    {{-261.85420270103521, -306.86817353436805, -83.626330520762181},
     805.00611874598781,
     1334.2099863872136,
     {662.23194352031487, 1056.4670388960631, -413.755158494402},
     {-0.18158474858317308, -0.98337529920269295, 0.0},
     1049.2328683654257,
     1.16141e-2},
    {{-188.61320235945274, 7.6800030085060937, -100.72558639033848},
     380.00809491388338,
     1009.2958462750427,
     {417.39529559777566, -211.24947301792218, 472.08763086094206},
     {-0.99668575712447227, 0.081348027297638709, 0.0},
     281.40268095388637,
     5.20287e-3},
    {{258.76036970287316, 259.36201817536102, -162.97086377337698},
     289.68750805067009,
     311.67961163982432,
     {264.85638527885482, -385.3534351053068, -172.0303565796128},
     {0.17048483464678965, 0.98536030017220444, 0.0},
     368.75481795294604,
     5.44399e-3},
    // A small pair (size about 0.008) near outer tangency, whose extreme point lies on a
    // split line as in the small rows of the cylinder's order.
    {{0.0024671361878602577, 0.0029359104590109476, -0.0039459129263301031},
     0.0044491705210045899,
     0.015607103699471469,
     {-0.0039839352689516761, -0.0038335021419486897, 0.0083562347564690546},
     {0.54220798161617367, 0.84024431248995379, 0.0},
     0.0050952504640518941,
     1e-5},
    // A pair of size about 3, 2,000 tolerances from inner tangency, the seam turned 3.3e-7
    // beside the loop's point at the equator: the loop bulges a few same-point tolerances
    // across the seam there, between two crossings of the seam's line 0.0023 apart. Split
    // lines' points on the bulge, too close to the seam for the shorter steps of the touch
    // test to see them off it, were moved to the copy of the loop's side: all but a stretch
    // of the bulge 6e-4 long was lost, with 2080.
    {{0.9575524119320229, 0.13791972388505358, 0.017499059245260851},
     1.0577998931018016,
     4.3905466933296777,
     {0.20972235978942166, 2.4164905574018798, 0.48126398442498092},
     {0.24030400785120914, -0.9706976788942302, 0.0},
     3.434163403318474,
     1.0681e-5},
    // Outer tangency, 5,300 tolerances across, the seam turned 4.7e-4 (a tenth of a
    // tolerance) beside the loop's point at the equator: the loop bulges that far across
    // the seam between two crossings of its line 1.2 apart. The touch test's shorter steps
    // into the bulge read it within the rounding of the seam, the crossings were taken for
    // touches and the bulge was lost (2080).
    {{-88.756112695443221, 317.37588537093336, -106.66600466465803},
     234.31556744008336,
     755.20738879567034,
     {648.80680943164418, 823.38921757464323, 2.5472288360620468},
     {-0.88977811567682641, -0.45639336636567851, 0.0},
     682.28409780097024,
     0.0041949125865800903},
    // Outer tangency, 15 tolerances across, a cylinder of 640 against a sphere of 1,940:
    // the loop, some 20 across, is small against the sphere. The lines on the seam's two
    // copies found the touch 2.8e-4 below the equator, 2.3e-6 apart, where the loop's
    // tangent already leans 7e-6 off the seam's direction; the two finds were kept as two
    // points. The split through one left the other 3.7e-10 below the box's top, where no
    // split through it could be made: the box was dropped with 2080, and a stretch of the
    // loop below the equator with it.
    {{-603.88200452432886, -418.0703874909558, -371.50413474138776},
     640.6933981208274,
     801.37776744816199,
     {-1905.7402578527453, -2651.5947791227063, -531.43378916325787},
     {0.49927280697540993, 0.86644484199220384, 0.0},
     1944.643597742197,
     0.0064860352163495548},
    // A small pair (size about 0.005) 44 tolerances from outer tangency, the seam through
    // the loop's point at the equator, which lies also 5.25e-7 beyond the cylinder's seam:
    // the loop crosses the cylinder's seam 5.7e-5 above and below the touch, each crossing
    // within the tolerance of the sphere's seam. Placed on the copy of the loop's side of
    // the sphere's seam, the crossings kept both copies of the cylinder's seam joining both
    // ways; the hunt split through one copy and then the other at the same parameter, by
    // then a side of its box, and dropped every box holding the loop: no curve, with 2080.
    // Between the crossings the split lines met the curve within the tolerance of both
    // seams; such points, moved to the sphere's lower copy or taken for the crossings, left
    // two stretches 4.3e-5 long out between the pieces (2 tolerances from the nearest).
    {{0.0057882345950465777, 0.011200517733518135, -0.0068696504254947876},
     0.0050465852391438758,
     0.013357560995890656,
     {0.015539545227543569, 0.014279720779213429, -0.012598753563718427},
     {-0.83667938745950121, -0.54769298206239037, 0.0},
     0.0056230922993832123,
     1e-5},
    // The same pair with the cylinder's seam turned by -1e-4 about its axis (and, in the
    // second row, the sphere's by 3e-5), so that the loop's point at the equator lies only
    // about 2e-8 beyond the cylinder's seam: the crossings of that seam lie 1.1e-5 above
    // and below the touch, within the step of the touch test, which read the curve on one
    // side both ways. Taken neither for a touch nor for a crossing, each crossing kept both
    // copies joining both ways and the hunt failed as above (no curve, 2080).
    {{0.0057882345950465777, 0.011200517733518135, -0.0068696504254947876},
     0.0050465852391438758,
     0.013357560995890656,
     {0.015539545227543569, 0.014279720779213429, -0.012598753563718427},
     {-0.83667938745950121, -0.54769298206239037, 0.0},
     0.0056230922993832123,
     1e-5,
     -1e-4},
    {{0.0057882345950465777, 0.011200517733518135, -0.0068696504254947876},
     0.0050465852391438758,
     0.013357560995890656,
     {0.015539545227543569, 0.014279720779213429, -0.012598753563718427},
     {-0.836662956293536, -0.5477180821975486, 0.0},
     0.0056230922993832123,
     1e-5,
     -1e-4},
    // Turned by -1.04e-4, the loop's point at the equator lies 3e-10 beyond the cylinder's
    // seam, within the rounding of its parameter, and the sphere's seam line met the curve
    // there and 1.4e-6 above and below it. Those two, on the cylinder's seam, went to its
    // copy on the loop's side; the point itself, read as lying across the seam, stayed on the
    // other copy, was not merged with them, and the hunt split between the three down to a
    // box whose sides held them (no curve, 2080).
    {{0.0057882345950465777, 0.011200517733518135, -0.0068696504254947876},
     0.0050465852391438758,
     0.013357560995890656,
     {0.015539545227543569, 0.014279720779213429, -0.012598753563718427},
     {-0.83667938745950121, -0.54769298206239037, 0.0},
     0.0056230922993832123,
     1e-5,
     -1.04e-4},
    // The loop crossing the sphere's seam twice within one seam-side step, of the table of
    // the cylinder first, in this order.
    SeamCrossedTwiceWithinAStep,
  };
  ExpectLoopTouchingTheSeamWhole(cases, true);
}

// A sphere first against a torus with no hole (major radius 0.15, tube 0.89) whose loop
// bulges 4.8e-7 (half the same-point tolerance) across the sphere's seam just above the
// equator, between two crossings of the seam's line 9e-4 apart, the lower one on the
// equator. Read as touches, both were placed on the copy of the loop's side, and the boxes
// beside that copy, whose split line across the bulge met the curve just beyond their
// side (across the seam) and found nothing, each held one of them: the stretch was lost
// with no error, leaving one open curve. The curves come back on both surfaces, every end
// meeting another one (the loop closed, whether in one curve or in pieces split at the
// seam), and they pass every point of the seam's meridian that lies within the same-point
// tolerance of the torus (in closed form, by the tube circle's distance).
TEST_F(SurfaceIntersectorTest, ASphereFirstKeepsTheStretchWhereItsLoopBulgesJustAcrossTheSeam)
{
  Vector3D const o(-0.86909039356312379, -0.82006520278409933, -0.77179425809844071);
  Vector3D const z(-0.37992174230268089, -0.6428372888037468, -0.66514636723742526);
  double const major = 0.15180059443953844, tube = 0.89006012974619197;
  Vector3D const centre(0.52126002817089523, -1.7671232483559316, -0.75047032095753385);
  Vector3D const seam(-0.95844814031270797, 0.28526682655211033, 0.0);
  double const ball = 0.69863943100945824, tolerance = 1e-5;
  bool ok = false;
  RQ::Frame const torusFrame(o, z, Vector3D(0.34460928646104833, 0.56894025991164987, -0.74669365896361506), &ok);
  ASSERT_TRUE(ok);
  RQ::Frame const ballFrame(centre, Vector3D(0, 0, 1), seam, &ok);
  ASSERT_TRUE(ok);
  RQ::Torus* madeTorus = nullptr;
  ASSERT_EQ(RQ::Torus::Create(torusFrame, major, tube, &madeTorus), Error::No_errors);
  Held<RQ::Torus> torus(madeTorus);
  RQ::Sphere* madeSphere = nullptr;
  ASSERT_EQ(RQ::Sphere::Create(ballFrame, ball, &madeSphere), Error::No_errors);
  Held<RQ::Sphere> sphere(madeSphere);
  auto const offTorus = [&](Vector3D const& p) {
    Vector3D const d = Minus(p, o);
    double const height = d.DotProduct(z);
    double const rho = std::sqrt(std::max(0.0, d.DotProduct(d) - height * height));
    return std::hypot(rho - major, height) - tube;
  };

  Curves curves;
  ASSERT_EQ(sphere->Intersect_Surface(torus.get(), nullptr, nullptr, tolerance, &curves.list), Error::No_errors);
  ASSERT_GE(curves.list.Size(), 1);
  for (int i = 0; i < curves.list.Size(); ++i)
    ExpectOnBothSurfaces(curves.list[i], sphere.get(), torus.get(), tolerance, [&](Vector3D const& p) {
      EXPECT_LE(std::fabs(offTorus(p)), 2.0 * tolerance);
      EXPECT_NEAR(p.Distance(centre), ball, 2.0 * tolerance);
    });
  // The loop is closed.
  ExpectEveryEndJoined(curves.list, tolerance);
  std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 4000);
  int checked = 0;
  for (int k = -200; k <= 200; ++k)
  {
    double const latitude = 0.2 * k / 200.0 * M_PI / 180.0;
    Vector3D const q = Vector3D::Combine(centre, 1.0, Vector3D::Combine(seam, std::cos(latitude), Vector3D(0, 0, 1),
                                                                        std::sin(latitude)),
                                         ball);
    if (std::fabs(offTorus(q)) > RQ::Tolerance::SamePoint_)
      continue;
    EXPECT_LE(DistanceToPolylines(polylines, q), 3.0 * tolerance) << "latitude " << latitude * 180.0 / M_PI;
    ++checked;
  }
  EXPECT_GT(checked, 50);
}

// A loop of a sphere of radius `ball` about the origin and a plane beside its poles.
struct PoleCapCase
{
  double offset, angle; // c and phi (degrees)
};

// A flat Bezier sheet first, 3 radii square, in the plane through (c cos phi, c sin phi, 0)
// normal to (cos phi, sin phi, 0), against the sphere: the loop, a circle of the plane,
// passes both poles a distance c off. It comes back with no error, and every point of the
// circle lies within 3 tolerances of the curves.
void ExpectLoopBesidePolesWhole(double ball, double tolerance, std::vector<PoleCapCase> const& cases)
{
  double const half = 1.5 * ball;
  Held<RQ::Sphere> sphere(NewSphere(ball));
  for (PoleCapCase const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "r " << ball << ", " << c.offset << " at " << c.angle);
    double const phi = c.angle * M_PI / 180.0;
    Vector3D const normal(std::cos(phi), std::sin(phi), 0.0), across(-std::sin(phi), std::cos(phi), 0.0);
    Vector3D const centre(c.offset * normal.X(), c.offset * normal.Y(), 0.0);
    auto const onPlane = [&](double a, double z) {
      return Vector3D(centre.X() + a * across.X(), centre.Y() + a * across.Y(), z);
    };
    Held<RQ::BSplineSurface> sheet(
      RQTest::BilinearPatch(onPlane(-half, -half), onPlane(half, -half), onPlane(-half, half), onPlane(half, half)));
    Curves curves;
    EXPECT_EQ(sheet->Intersect_Surface(sphere.get(), nullptr, nullptr, tolerance, &curves.list), Error::No_errors);
    std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 3000);
    double const rho = std::sqrt(ball * ball - c.offset * c.offset);
    for (int k = 0; k < 2000; ++k)
    {
      double const theta = 2.0 * M_PI * k / 2000.0;
      Vector3D const q = onPlane(rho * std::cos(theta), rho * std::sin(theta));
      EXPECT_LE(DistanceToPolylines(polylines, q), 3.0 * tolerance) << q.X() << ", " << q.Y() << ", " << q.Z();
    }
  }
}

// The sphere of radius 0.004: the intersector cuts a cap off round each pole, half the
// tolerance wide (5e-6 with 1e-5). With c a little above that the loop runs past the
// cap's rim within the same-point tolerance (1e-6) of it, and a split line of the sheet
// met the loop beside the rim. Taken as crossing the rim there, the point could join one
// way only; the box on its other side held one point, the piece between was left untraced
// and the answer was 2080. With c a little below it (the last rows) the loop dips into the
// cap a few hundredths of the same-point tolerance deep, its entry and exit on the rim
// under 1e-6 apart, and the rim's points crossing it one way left the stretch there
// unpaired (2080 again).
TEST_F(SurfaceIntersectorTest, ALoopPassingJustBesideASpheresPoleCapComesBackWhole)
{
  ExpectLoopBesidePolesWhole(0.004, 1e-5,
                             {{5.02e-6, 30.0}, {5.1e-6, 75.0}, {5.9e-6, 310.0},
                              {4.98e-6, 30.0}, {4.98e-6, 75.0}, {5.0e-6, 310.0}});
}

// Spheres of radius 1 and 0.2, the loop dipping into the caps (5e-6 across) 0.15e-6 to
// 2e-6 deep. Past a pole of so large a sphere the loop runs for millimetres within the
// same-point tolerance of one line of the sheet, and the widest gap between a box's points
// lay along the sheet's other direction, from the cap's two crossings (the loop's entry
// and exit, 2.4e-6 to 8e-6 apart) to the box's side: the splits that way met the loop again
// on both sides of the cap, and a box about it was split to the depth limit and dropped,
// 2.7e-5 to 7e-3 of the loop lost with 2080. The box is now split between the crossings;
// a dip no deeper than the same-point tolerance passes the cap whole (the first rows).
TEST_F(SurfaceIntersectorTest, ALoopDippingIntoALargeSpheresPoleCapComesBackWhole)
{
  ExpectLoopBesidePolesWhole(1.0, 1e-5,
                             {{4.85e-6, 75.0}, {4.75e-6, 310.0}, {4.25e-6, 190.0},
                              {4.0e-6, 190.0}, {3.5e-6, 310.0}, {3.0e-6, 30.0}});
  ExpectLoopBesidePolesWhole(0.2, 1e-5, {{4.5e-6, 190.0}, {3.0e-6, 310.0}});
}


// A sphere of radius 0.0035, the loop passing its poles 0.5e-6 to 2.5e-6 off: it dips into
// each cap (its side 5e-6 from the pole) 2.5e-6 to 4.5e-6 deep, its entry and exit on the
// side 8.7e-6 to 1e-5 apart. No split of the hunt parted the entry from the exit, points
// about the cap were left unpaired, and the loop came back whole but with 2080 (a cone
// first against such a sphere gave 2079 the same way). The box is now split between the
// two crossings.
TEST_F(SurfaceIntersectorTest, ALoopDippingDeepIntoASmallSpheresPoleCapComesBackWhole)
{
  ExpectLoopBesidePolesWhole(0.0035, 1e-5, {{1.4e-6, 30.0}, {1.0e-6, 75.0}, {0.5e-6, 190.0}, {2.5e-6, 310.0}});
}

// A torus with no hole about the origin (axis z) and a plane beside one of its poles, where
// the tube's outer arc meets the axis in the apex of a cone (the dimple, its generators
// atan(h / R) off the axis, h the pole's height): the plane, its normal tilted from the
// axis by less than 90 degrees less that angle so that it crosses every generator, passes
// `offset` from the pole, meets the axis beyond it on the cone's side and cuts the cone in
// a small loop round the pole.
struct PoleLoopCase
{
  double R, r;      // the radii, r above R
  double pole;      // 1 the upper pole, -1 the lower
  double offset;    // the pole's distance from the plane
  double tilt;      // the plane's normal from the axis, in degrees
  double tolerance; // asked of the intersection
};

// The torus of a row first, the plane second: every curve lies on both, there is no error,
// and each point of the loop (found along the tube circle from the pole at 64 angles about
// the axis) lies within 3 tolerances of a curve.
void ExpectLoopRoundPoleWhole(PoleLoopCase const& c)
{
  SCOPED_TRACE(testing::Message() << "R " << c.R << ", r " << c.r << ", pole " << c.pole << ", " << c.offset
                                  << " at " << c.tilt << " degrees, tolerance " << c.tolerance);
  bool ok = false;
  RQ::Frame const frame(Vector3D(0, 0, 0), Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
  ASSERT_TRUE(ok);
  RQ::Torus* made = nullptr;
  ASSERT_EQ(RQ::Torus::Create(frame, c.R, c.r, &made), Error::No_errors);
  Held<RQ::Torus> torus(made);
  double const h = std::sqrt(c.r * c.r - c.R * c.R), tilt = c.tilt * M_PI / 180.0;
  Vector3D const normal(std::sin(tilt), 0.0, std::cos(tilt));
  // The plane meets the axis beyond the pole, on the cone's side.
  Vector3D const through(0.0, 0.0, c.pole * (h + c.offset / std::cos(tilt)));
  Held<RQ::Plane> plane(NewPlane(through, normal, Vector3D(std::cos(tilt), 0.0, -std::sin(tilt))));
  auto const side = [&](Vector3D const& p) { return normal.DotProduct(Minus(p, through)); };
  Curves curves;
  EXPECT_EQ(torus->Intersect_Surface(plane.get(), nullptr, nullptr, c.tolerance, &curves.list), Error::No_errors);
  for (int k = 0; k < curves.list.Size(); ++k)
    ExpectOnBothSurfaces(curves.list[k], torus.get(), plane.get(), c.tolerance,
                         [&](Vector3D const& p) { EXPECT_LE(std::fabs(side(p)), c.tolerance); });
  std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 3000);
  // The pole's v, and the v 1e-3 from it along the tube circle, well past the loop.
  double const theta = std::acos(-c.R / c.r) * 180.0 / M_PI, step = 1e-3 / c.r * 180.0 / M_PI;
  double const vPole = c.pole * theta, vFar = c.pole * (theta - step);
  for (int k = 0; k < 64; ++k)
  {
    double const u = 360.0 * k / 64.0;
    double near = vPole, far = vFar;
    ASSERT_LT(side(At(torus.get(), Vector2D(u, near))) * side(At(torus.get(), Vector2D(u, far))), 0.0);
    for (int it = 0; it < 60; ++it)
    {
      double const mid = 0.5 * (near + far);
      (side(At(torus.get(), Vector2D(u, mid))) * side(At(torus.get(), Vector2D(u, far))) > 0.0 ? far : near) = mid;
    }
    Vector3D const q = At(torus.get(), Vector2D(u, far));
    EXPECT_LE(DistanceToPolylines(polylines, q), 3.0 * c.tolerance) << q.X() << ", " << q.Y() << ", " << q.Z();
  }
}

// The loop lies 2e-6 to 1.7e-5 from the pole, farther than the same-point tolerance, inside
// the cap that the intersector cuts round the pole (half the tolerance wide). No line of
// the hunt met it, and it was lost with no error; the large curve alone came back. The
// first row's dimple has its generators 24 degrees off the axis, the loop 3e-6 to 5.8e-6
// off the pole, the cap 8e-6; the last row's is nearly flat (84 degrees), the loop 8e-6 to
// 1.7e-5 off, the cap 2e-5.
TEST_F(SurfaceIntersectorTest, ALoopRoundAPoleOfATorusWithNoHoleInsideItsCapComesBack)
{
  PoleLoopCase const cases[] = {{0.7284020710734177, 0.79926631416894989, -1.0, 2.9634e-6, 34.86, 1.5956e-5},
                                {0.7284020710734177, 0.79926631416894989, -1.0, 2e-6, 20.0, 1e-5},
                                {0.3, 0.9, 1.0, 1.2e-6, 10.0, 2e-5},
                                {0.05, 0.5, -1.0, 1.1e-6, 2.0, 4e-5}};
  for (PoleLoopCase const& c : cases)
    ExpectLoopRoundPoleWhole(c);
}

// A sphere of radius 1 about the origin and one of radius sqrt(2) whose centre lies at
// d (cos phi, sin phi, 0), d = c + sqrt(c^2 + 1), its frame's axes those of the first.
struct SpherePairCase
{
  double offset, angle; // c and phi (degrees)
  bool largerFirst;
};

// The spheres meet at 45 degrees in the circle of radius sqrt(1 - c^2) about
// c (cos phi, sin phi, 0) in the plane normal to that direction, a near great circle of
// the unit sphere a distance c from its poles. Each case comes back with no error, the
// curves on both spheres, and every point of the circle within 3 tolerances of them.
void ExpectSpherePairLoopWhole(double tolerance, std::vector<SpherePairCase> const& cases)
{
  Held<RQ::Sphere> unit(NewSphere(1.0));
  double const large = std::sqrt(2.0);
  for (SpherePairCase const& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.offset << " at " << c.angle << (c.largerFirst ? ", larger first" : ""));
    double const phi = c.angle * M_PI / 180.0;
    Vector3D const normal(std::cos(phi), std::sin(phi), 0.0), across(-std::sin(phi), std::cos(phi), 0.0);
    double const d = c.offset + std::sqrt(c.offset * c.offset + 1.0);
    Vector3D const centre(d * normal.X(), d * normal.Y(), 0.0);
    bool ok = false;
    RQ::Frame const frame(centre, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &ok);
    ASSERT_TRUE(ok);
    RQ::Sphere* made = nullptr;
    ASSERT_EQ(RQ::Sphere::Create(frame, large, &made), Error::No_errors);
    Held<RQ::Sphere> partner(made);
    Surface const* first = c.largerFirst ? static_cast<Surface const*>(partner.get()) : unit.get();
    Surface const* second = c.largerFirst ? static_cast<Surface const*>(unit.get()) : partner.get();
    Curves curves;
    EXPECT_EQ(first->Intersect_Surface(second, nullptr, nullptr, tolerance, &curves.list), Error::No_errors);
    for (int i = 0; i < curves.list.Size(); ++i)
      ExpectOnBothSurfaces(curves.list[i], first, second, tolerance, [&](Vector3D const& p) {
        EXPECT_NEAR(p.Magnitude(), 1.0, 2.0 * tolerance);
        EXPECT_NEAR(p.Distance(centre), large, 2.0 * tolerance);
      });
    std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 4000);
    double const rho = std::sqrt(1.0 - c.offset * c.offset);
    int lost = 0;
    for (int k = 0; k < 2000; ++k)
    {
      double const theta = 2.0 * M_PI * k / 2000.0;
      Vector3D const q(c.offset * normal.X() + rho * std::cos(theta) * across.X(),
                       c.offset * normal.Y() + rho * std::cos(theta) * across.Y(), rho * std::sin(theta));
      if (DistanceToPolylines(polylines, q) > 3.0 * tolerance)
        ++lost;
    }
    EXPECT_EQ(lost, 0) << "of 2000 points of the circle";
  }
}

// The loop runs within 0.2 degrees of meridians of the unit sphere over most of its
// length. A latitude circle of the larger sphere taken over a quarter turn against a
// quarter patch of the unit sphere spanning the same quadrant has the bounds of the
// patch's u partial and of the circle's tangent centred on parallel vectors: the interval
// solver's midpoint Jacobian was singular to rounding, its inverse narrowed the whole box
// to one latitude of the patch, and the crossing in it was dropped. A tracing split found
// no point between a segment's ends, and 3% to 10% of the loop was lost with 2080, at
// any c (the pole caps play no part) and with either sphere first.
TEST_F(SurfaceIntersectorTest, TwoSpheresMeetingInANearGreatCircleThroughThePolesKeepTheWholeLoop)
{
  ExpectSpherePairLoopWhole(1e-5, {{6e-6, 75.0, true},
                                   {6e-5, 75.0, true},
                                   {6e-5, 75.0, false},
                                   {6e-6, 190.0, false},
                                   {6e-4, 190.0, true},
                                   {6e-3, 30.0, true},
                                   {6e-2, 30.0, false},
                                   {6e-3, 190.0, false}});
}

// Two spheres crossing on a circle that passes a pole of one of them (the ball) close by:
// the ball in its own frame (pole axis z, seam x), the other upright about its centre.
struct PolePassCase
{
  Vector3D ball;
  double r;
  Vector3D pole, seam;
  Vector3D other;
  double rOther;
};

// Which way round ExpectPolePassCircleWhole intersects each pair. With `incompleteAllowed`
// the intersection may also say it is incomplete (2080) while the whole circle comes back.
enum class PolePassOrder
{
  Both,
  BallFirst,
  BallSecond
};

// Intersects each pair both ways round (or one, by `order`) and checks that every point of
// the circle the spheres meet in (1000 even points and 1000 more about its point nearest
// the pole) lies near a curve: within 3e, and 4e over the sine of the crossing angle (the
// strip of points within e of both spheres).
void ExpectPolePassCircleWhole(std::vector<PolePassCase> const& cases, double tolerance,
                               bool incompleteAllowed = false, PolePassOrder order = PolePassOrder::Both)
{
  for (PolePassCase const& c : cases)
    for (bool ballFirst : {false, true})
    {
      if ((order == PolePassOrder::BallFirst && !ballFirst) || (order == PolePassOrder::BallSecond && ballFirst))
        continue;
      SCOPED_TRACE(testing::Message() << "ball r " << c.r << ", other r " << c.rOther << (ballFirst ? ", ball first" : ""));
      bool ok = false, upright = false;
      RQ::Frame const frame(c.ball, c.pole, c.seam, &ok);
      RQ::Frame const otherFrame(c.other, Vector3D(0, 0, 1), Vector3D(1, 0, 0), &upright);
      ASSERT_TRUE(ok && upright);
      RQ::Sphere* ballSphere = nullptr;
      RQ::Sphere* otherSphere = nullptr;
      ASSERT_EQ(RQ::Sphere::Create(frame, c.r, &ballSphere), Error::No_errors);
      Held<RQ::Sphere> ball(ballSphere);
      ASSERT_EQ(RQ::Sphere::Create(otherFrame, c.rOther, &otherSphere), Error::No_errors);
      Held<RQ::Sphere> other(otherSphere);
      Curves curves;
      Error const error = ballFirst ? ball->Intersect_Surface(other.get(), nullptr, nullptr, tolerance, &curves.list)
                                    : other->Intersect_Surface(ball.get(), nullptr, nullptr, tolerance, &curves.list);
      if (!(incompleteAllowed && error == Error::Incomplete_intersection))
      {
        EXPECT_EQ(error, Error::No_errors);
      }
      std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 3000);
      // The circle: its plane along the line of centres, its radius from the ball's.
      Vector3D const joint = Minus(c.other, c.ball);
      double const d = joint.Magnitude();
      Vector3D const axis = Vector3D::Combine(Vector3D(), 0.0, joint, 1.0 / d);
      double const height = (d * d + c.r * c.r - c.rOther * c.rOther) / (2.0 * d);
      double const rho = std::sqrt(c.r * c.r - height * height);
      Vector3D const centre = Vector3D::Combine(c.ball, 1.0, axis, height);
      Vector3D const lean = Vector3D::Combine(c.pole, 1.0, axis, -c.pole.DotProduct(axis));
      Vector3D const towards = Vector3D::Combine(Vector3D(), 0.0, lean, 1.0 / lean.Magnitude());
      Vector3D const side = axis.CrossProduct(towards);
      Vector3D const nearest = Vector3D::Combine(c.ball, 1.0, c.pole, c.r);
      double const gap = nearest.Distance(Vector3D::Combine(centre, 1.0, towards, rho));
      double const reach = std::min(M_PI, std::max(0.01 * M_PI, 10.0 * gap / rho));
      int lost = 0;
      for (int k = 0; k < 2000; ++k)
      {
        double const theta = k < 1000 ? 2.0 * M_PI * k / 1000.0 : reach * (2.0 * (k - 1000) / 999.0 - 1.0);
        Vector3D const q =
          Vector3D::Combine(Vector3D::Combine(centre, 1.0, towards, rho * std::cos(theta)), 1.0, side, rho * std::sin(theta));
        Vector3D const a = Vector3D::Combine(Vector3D(), 0.0, Minus(q, c.ball), 1.0 / c.r);
        Vector3D const b = Vector3D::Combine(Vector3D(), 0.0, Minus(q, c.other), 1.0 / c.rOther);
        double const sine = a.CrossProduct(b).Magnitude();
        double const cover = 3.0 * tolerance + 4.0 * tolerance / sine;
        double const off = DistanceToPolylines(polylines, q);
        if (off > cover && ++lost <= 5)
          ADD_FAILURE() << "off by " << off << " at " << q.X() << ", " << q.Y() << ", " << q.Z() << " (theta " << theta << ")";
      }
      EXPECT_EQ(lost, 0);
    }
}

// Spheres of nearly equal size, centres 0.0124 apart, crossing at a sine of about 0.02 on a
// circle of radius 0.46 that passes 0.0123 from the ball's pole.
TEST_F(SurfaceIntersectorTest, NearlyEqualSpheresCrossingBesideAPoleMeetInTheWholeCircle)
{
  ExpectPolePassCircleWhole(
    {{Vector3D(-0.058241764739296098, 0.7171379294665281, 0.7112097298773945), 0.49276509168875776,
      Vector3D(-0.68666519680352278, -0.32874909865509278, -0.64839412214504477),
      Vector3D(0.57410254564842556, -0.7923851116029742, -0.20623312534590449),
      Vector3D(-0.065810245641290108, 0.71811193804301376, 0.70250841276183729), 0.48215089137133454}},
    1e-5);
}

// Spheres of radius 448 (radii 0.03 apart, centres 0.035 apart) crossing on a circle that
// passes 11.4 from the ball's pole. Every sample of a hunting box lay nearer the other
// sphere than the samples' spacing, so every box that no curve enters was split down to
// the smallest loop cell as if it held a loop; the split lines crossing the circle at a
// very small angle ran the solver to its pass limit, and with the ball first the hunt
// stopped with no curve (2080). Over the ball the distance from the other sphere has its
// only extrema on the line of centres, and a box far from both holds no loop. The hunt
// still stops on the exhausted solves of the lines that cross the circle (2080), with the
// whole circle found. The ball first (the order that lost it) takes some twenty seconds,
// three minutes under the address sanitizer. It runs on one thread, where the thread
// sanitizer has nothing to find: it runs in the other builds.
TEST_F(SurfaceIntersectorTest, NearlyCoincidentLargeSpheresMeetInTheWholeCircle)
{
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "one thread, and long under the thread sanitizer";
#endif
  ExpectPolePassCircleWhole(
    {{Vector3D(436.61515595527982, -22.080237208364679, -148.68337900762742), 448.42745981570937,
      Vector3D(-0.77061464385047096, -0.12688447249935741, -0.6245425536516882),
      Vector3D(0.63424986866328092, -0.24847713008557593, -0.73211079757441555),
      Vector3D(436.58472029671134, -22.097005851281505, -148.68913413987514), 448.39779096863208}},
    0.0050032217799497389, true, PolePassOrder::BallFirst);
}

// Spheres of nearly equal size (radii 1.8e-4 apart, centres 1.9e-4 apart) crossing at a sine
// of about 0.3 on a circle that passes 7.8e-6 round the ball's pole, the ball second. Every
// sample of a hunting box lies nearer the ball than the samples' spacing, so the hunt split
// boxes over most of the other sphere as if they held loops; the split lines cross the ball
// at a very small angle near the circle and each halving of their pieces ran the solver to
// its pass limit: some 0.15 s a pass, hours before the hunt's pass limit. Boxes are now
// split for a loop only about the two points of the line of centres; the lines that cross
// the circle still run the solver to its pass limit some 6e4 times (about a minute), and the
// hunt's bound on such solves lies well above that. The curves' ends about the pole stay
// unpaired (2080), the whole circle found. It runs on one thread, where the thread
// sanitizer has nothing to find, and takes a quarter of an hour and more under it: it runs
// in the other builds.
TEST_F(SurfaceIntersectorTest, NearlyCoincidentSpheresWhoseCircleRoundsAPoleMeetInTheWholeCircle)
{
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "one thread, and longer than the rest of its program under the thread sanitizer";
#endif
  ExpectPolePassCircleWhole(
    {{Vector3D(0.051502278105622024, -0.43584628234144795, 0.48148416375256908), 0.85811947771984687,
      Vector3D(0.38379530923841415, 0.70162468991878724, 0.60035319196532588),
      Vector3D(0.64806078402070832, 0.25848487688343924, -0.71638173388007187),
      Vector3D(0.051458346317565372, -0.43593595698883869, 0.48131678139071338), 0.85829974753763572}},
    1e-5, true, PolePassOrder::BallSecond);
}


// A circle that dips into a cap of the ball's pole: the ball of radius r about the origin,
// its pole axis z; the circle of angular radius one radian passes the pole a distance c
// off (less than the cap's radius, half the tolerance), its point nearest the pole at
// azimuth phi; the other sphere is 1.5 times the circle's radius about the circle's axis,
// beyond its plane. The ball's seam meridian crosses the circle where the circle has run
// sqrt(R^2 - c^2) + shift from its nearest point (R the cap's radius), towards rising
// azimuth when `rising`, else falling: `shift` beyond the circle's crossing of the cap's
// side on that side.
struct CapExitCase
{
  double r, offset, angle; // r, c and phi (degrees)
  bool rising;
  double shift;
};

PolePassCase CapExitPair(CapExitCase const& c, double tolerance)
{
  double const phi = c.angle * M_PI / 180.0;
  Vector3D const pole(0, 0, 1), towardsPass(std::cos(phi), std::sin(phi), 0.0);
  double const beta = 1.0, alpha = beta + 2.0 * std::asin(0.5 * c.offset / c.r);
  Vector3D const axis = Vector3D::Combine(pole, std::cos(alpha), towardsPass, std::sin(alpha));
  double const height = c.r * std::cos(beta), rho = c.r * std::sin(beta);
  Vector3D const centre = Vector3D::Combine(Vector3D(), 0.0, axis, height);
  // In the circle's plane: towards the pole (the circle's nearest point), and across.
  Vector3D const lean = Vector3D::Combine(pole, 1.0, axis, -pole.DotProduct(axis));
  Vector3D const towards = Vector3D::Combine(Vector3D(), 0.0, lean, 1.0 / lean.Magnitude());
  Vector3D const side = axis.CrossProduct(towards);
  double const cap = 0.5 * tolerance;
  double const run = std::sqrt(std::max(0.0, cap * cap - c.offset * c.offset)) + c.shift;
  // Positive theta runs along `side`; the sense in which it turns round the pole.
  double const sense = side.DotProduct(pole.CrossProduct(towardsPass)) > 0.0 ? 1.0 : -1.0;
  double const theta = (c.rising ? sense : -sense) * run / rho;
  Vector3D const at =
    Vector3D::Combine(Vector3D::Combine(centre, 1.0, towards, rho * std::cos(theta)), 1.0, side, rho * std::sin(theta));
  Vector3D const flat(at.X(), at.Y(), 0.0);
  double const rOther = 1.5 * rho;
  Vector3D const other = Vector3D::Combine(Vector3D(), 0.0, axis, height + std::sqrt(rOther * rOther - rho * rho));
  return {Vector3D(), c.r, pole, Vector3D::Combine(Vector3D(), 0.0, flat, 1.0 / flat.Magnitude()), other, rOther};
}

// The circle dips 1e-6 into the cap (c 4e-6) and leaves it where it crosses the seam. With
// the ball first its points were the circle's other seam crossing (both copies), its entry
// into the cap and its exit, one point at the corner of the seam and the cap's side. A
// split parted the two pairs, and the box of the pair from the far seam crossing to the
// entry spanned the ball from pole to pole: every meridian across it met the curve a
// second time inside the cap within the tolerance of its side, the pair was taken as
// winding and the box halved towards one point about 1e5 times until the hunt stopped;
// the piece left could not be mapped onto the ball and no curve came back (2055), at each
// radius.
TEST_F(SurfaceIntersectorTest, ACircleLeavingABallsPoleCapOnTheSeamComesBackWhole)
{
  double const tolerance = 1e-5;
  std::vector<PolePassCase> cases;
  for (CapExitCase const& row : {CapExitCase{1.0, 4e-6, 310.0, false, 0.0}, CapExitCase{0.2, 4e-6, 310.0, false, 0.0},
                                 CapExitCase{0.004, 4e-6, 310.0, false, 0.0}, CapExitCase{1.0, 4e-6, 75.0, false, 0.0}})
    cases.push_back(CapExitPair(row, tolerance));
  ExpectPolePassCircleWhole(cases, tolerance);
}

// The circle leaves the cap 2.5e-6 to 3e-6 before it crosses the seam, dipping 1e-6 to
// 3.5e-6 deep (c 4e-6 and 2e-6). With the ball second its entry into the cap, its exit
// and its seam crossing lay within 7e-6 of each other, at a corner of each box of the
// other sphere about them (a split had run through the seam's point). No split parted
// two pairs, and one between the cap's crossings would have fallen nearer a side than a
// quarter of the box: every split a quarter in cut off the curve's stretch beyond them and
// met it again, until the box reached the depth limit and was dropped: 2080 at each
// radius, and at radius 1 the circle's stretch up to the cap lost (74 of the points
// checked, up to 3e-4 off).
TEST_F(SurfaceIntersectorTest, ACircleLeavingABallsPoleCapJustBeforeTheSeamComesBackWhole)
{
  double const tolerance = 1e-5;
  std::vector<PolePassCase> cases;
  for (CapExitCase const& row :
       {CapExitCase{1.0, 4e-6, 310.0, true, 2.5e-6}, CapExitCase{0.2, 4e-6, 310.0, true, 2.5e-6},
        CapExitCase{0.004, 4e-6, 310.0, false, 2.5e-6}, CapExitCase{1.0, 2e-6, 310.0, false, 3e-6}})
    cases.push_back(CapExitPair(row, tolerance));
  ExpectPolePassCircleWhole(cases, tolerance);
}

// The circle passes the pole 4.5e-6 or 4.98e-6 off, dipping into the cap 5e-7 deep or
// less, and crosses the seam 5e-8 to 4e-7 outside the cap's side. With the ball second,
// the seam's crossing on the copy where the circle comes back into the ball's parameters
// lay within the tolerance of the corner of the seam and the cap's side, entering across
// the one and leaving across the other: taken for a curve through the corner, that copy was
// left out, the box of the other sphere about the crossing held the other copy alone, and
// no split could pair its points (2080, and at c 4.98e-6 up to 4.5e-4 of the circle lost).
TEST_F(SurfaceIntersectorTest, ACircleCrossingTheSeamJustBeforeABallsPoleCapComesBackWhole)
{
  double const tolerance = 1e-5;
  std::vector<PolePassCase> cases;
  for (CapExitCase const& row :
       {CapExitCase{0.3255, 4.98e-6, 310.0, false, 1.5e-7}, CapExitCase{1.0, 4.98e-6, 310.0, false, 5e-8},
        CapExitCase{1.0, 4.5e-6, 310.0, false, 4e-7}, CapExitCase{0.3255, 4.5e-6, 310.0, false, 1.5e-7}})
    cases.push_back(CapExitPair(row, tolerance));
  ExpectPolePassCircleWhole(cases, tolerance, false, PolePassOrder::BallSecond);
}

// The circle dips into the cap 5e-8 to 1.7e-7 deep (c 4.83e-6 to 4.95e-6, radii 1 and 0.2)
// and crosses the seam inside it, 4.8e-7 past its point nearest the pole or about 6e-7
// before it. With the ball second, both copies of the seam met the circle 2.5e-8 inside
// the cap, kept by the tolerance: taken for a curve entering the cap, the copy where the
// circle comes back into the ball's limits was left out, the cap's exit was merged with
// the other copy, and the box about that point held it between the circle's stretches on
// either side; halved towards it to the depth limit, the box was dropped (2080, up to
// 0.007 of the circle lost).
TEST_F(SurfaceIntersectorTest, ACircleDippingIntoABallsPoleCapAcrossTheSeamComesBackWhole)
{
  double const tolerance = 1e-5;
  std::vector<PolePassCase> cases;
  for (CapExitCase const& row : {CapExitCase{1.0, 4.9531480974198661e-06, 305.38832837852181, false, -2.26116e-07},
                                 CapExitCase{1.0, 4.83395413615615e-06, 9.3345007754322324, true, -1.91401306e-06},
                                 CapExitCase{0.2, 4.897018004192808e-06, 93.910585977877702, true, -1.61321132e-06}})
    cases.push_back(CapExitPair(row, tolerance));
  ExpectPolePassCircleWhole(cases, tolerance, false, PolePassOrder::BallSecond);
}

// Circles that pass through a point of the seam's meridian 0.54 and 0.57 tolerances from
// the ball's pole (inside the cap cut round it) and leave the cap there within 5 degrees
// of the seam, the ball second (radii 0.19 and 0.0045). Both copies of the seam crossing
// lay on a side of a box of the other sphere beside the cap, across the splits through
// them, or beyond it: the split was refused as outside the box, and the box dropped with
// its points (2080 with 532 of the points checked lost, and 2079).
TEST_F(SurfaceIntersectorTest, ACircleLeavingABallsPoleCapAlongTheSeamComesBackWhole)
{
  ExpectPolePassCircleWhole(
    {{Vector3D(0.04407258061920008, -0.17624312041230619, -0.17904450992864196), 0.19080806939035663,
      Vector3D(0.35565794596846312, 0.89430595693709292, -0.27152215536917867),
      Vector3D(-0.30651792710962378, -0.16283787284599649, -0.93783292090191128),
      Vector3D(0.41075073171275966, 0.0031832104618386425, -0.34523411977118823), 0.3200795076406186},
     {Vector3D(-0.003856064924537782, 0.0032562867924279797, -0.002188769602589099), 0.0045350659054184421,
      Vector3D(-0.059881611121049089, -0.84083274046490908, -0.53797257849431146),
      Vector3D(-0.70530756223176561, -0.34573369696938988, 0.61887757548529909),
      Vector3D(-0.005031104552720181, 0.0047695152619857267, -0.0029152822987613238), 0.0056678234825879598}},
    1e-5, true, PolePassOrder::BallSecond);
}

} // namespace

// A circle of radius 0.278 crossing the ball at a sine of 0.75 passes 6.07e-6 outside the
// ball's pole, within the asked tolerance of it (1.59e-5).
TEST_F(SurfaceIntersectorTest, SpheresCrossingCleanlyWithinTheToleranceOfAPoleMeetInTheWholeCircle)
{
  ExpectPolePassCircleWhole(
    {{Vector3D(1.5381357743661206, -0.88989340012341833, 0.88169839783784587), 0.58170536136346496,
      Vector3D(0.16600165339774711, 0.96854907476340346, 0.18535409583866608),
      Vector3D(-0.034585597100761999, 0.19356461541095824, -0.98047772852522863),
      Vector3D(1.2872202809981121, 0.33924019582978826, 0.69555277681715122), 0.80643597621189211}},
    1.5880532458145826e-05);
}

// A circle of radius 0.154 crossing the ball (r 0.222) at a sine of 0.24 passes 5.33e-6
// outside the ball's pole, within the tolerance asked of it (1e-5), and just outside the
// cap cut round the pole, within the same-point tolerance of the cap's side for a stretch.
// With the ball first the split lines' points there were taken as crossing the side and
// joined neither part; the box about the pair below was halved until the hunt stopped and
// no curve came back (2055).
TEST_F(SurfaceIntersectorTest, SpheresCrossingCleanlyJustOutsideABallsPoleCapMeetInTheWholeCircle)
{
  ExpectPolePassCircleWhole(
    {{Vector3D(-0.28937790427902854, -0.62990461747273618, -0.50995910886235352), 0.22234982053634628,
      Vector3D(-0.21434823904283917, -0.61792107109940153, 0.75645778620528603),
      Vector3D(-0.97314173605081711, 0.20167427152432399, -0.11100743110772072),
      Vector3D(-0.25832207923892742, -0.65370428712202844, -0.46022658996513138), 0.18202666677757606}},
    1e-5);
}

TEST_F(SurfaceIntersectorTest, AClosedLoopWithAnExtrusionInsideOneCellOfTheSheetIsFound)
{
  // A sheet of three biquadratic-by-cubic Bezier pieces over x in [0, 3], y in [0, 2],
  // flat but for one control point raised to 1, a bump of height 2/9 at u = 1/2, v = 1/3
  // (x = 1.5, y = 2/3), against a parabolic trough z = c + a (y - 1)^2 extruded along x:
  // they meet in a small closed loop about the bump's top, inside one cell of the hunt
  // (the sheet's middle piece, v below 1/2). Neither is of a kind whose side the hunt
  // looks for loops by, and the loop was lost with no error. The extrusion's normals all
  // lie across its axis, and the hunt now splits the boxes where the sheet's can too.
  double const c = 0.2, a = 0.01, tolerance = 1e-5;
  std::vector<double> points;
  for (int j = 0; j <= 3; ++j)
    for (int i = 0; i <= 6; ++i)
      points.insert(points.end(), {0.5 * i, 2.0 * j / 3.0, i == 3 && j == 1 ? 1.0 : 0.0});
  Held<RQ::BSplineSurface> sheet(RQTest::BezierSurface(2, 3, {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0}, {0.0, 1.0}, points, 3,
                                                       false));
  RQ::BSplineCurve* const trough = RQTest::NewCurve(
    2, {0, 0, 0, 1, 1, 1}, {-1.0, -0.5, c + 2.25 * a, -1.0, 1.0, c - 2.25 * a, -1.0, 2.5, c + 2.25 * a}, 3, false, false);
  RQ::Extrusion* made = nullptr;
  ASSERT_EQ(RQ::Extrusion::Create(trough, Vector3D(5.0, 0.0, 0.0), &made), Error::No_errors);
  Held<RQ::Extrusion> sweep(made);
  auto const above = [&](Vector2D const& uv) {
    Vector3D const p = At(sheet.get(), uv);
    return p.Z() - (c + a * (p.Y() - 1.0) * (p.Y() - 1.0));
  };
  Vector2D const top(0.5, 1.0 / 3.0);
  ASSERT_GT(above(top), 0.0);

  Curves curves;
  ASSERT_EQ(sheet->Intersect_Surface(sweep.get(), nullptr, nullptr, tolerance, &curves.list), Error::No_errors);
  ASSERT_EQ(curves.list.Size(), 1);
  ExpectOnBothSurfaces(curves.list[0], sheet.get(), sweep.get(), tolerance, [&](Vector3D const& p) {
    EXPECT_NEAR(p.Z(), c + a * (p.Y() - 1.0) * (p.Y() - 1.0), tolerance);
  });
  ExpectEveryEndJoined(curves.list, tolerance);
  // The loop's point on each of 32 rays from the top in (u, v), by bisection on the two
  // surfaces themselves, lies on the curve.
  std::vector<std::vector<Vector3D>> const polylines = SampledPolylines(curves.list, 4000);
  for (int k = 0; k < 32; ++k)
  {
    double const angle = 2.0 * M_PI * k / 32.0;
    Vector2D const step(0.15 * std::cos(angle), 0.15 * std::sin(angle));
    auto const along = [&](double s) { return Vector2D(top.U() + s * step.U(), top.V() + s * step.V()); };
    ASSERT_LT(above(along(1.0)), 0.0) << "ray " << k;
    double inside = 0.0, outside = 1.0;
    for (int it = 0; it < 60; ++it)
    {
      double const middle = 0.5 * (inside + outside);
      (above(along(middle)) > 0.0 ? inside : outside) = middle;
    }
    Vector3D const on = At(sheet.get(), along(inside));
    double nearest = 1e300;
    for (Vector3D const& p : polylines[0])
      nearest = std::min(nearest, p.Distance(on));
    EXPECT_LE(nearest, 1e-3) << "ray " << k;
  }
}
