// Tests of projection trees filled through the geometry wrappers with surfaces and curves:
// a B-spline surface in Bezier form, standard-form surfaces with and without a crease, a
// circle, a line, an approximated curve and an approximated surface. Closest points agree
// with dense sampling, each kind alone and all in one tree; equally near answers keep the
// first geometry added; each object rejects a distance of exactly hi and keeps one of
// exactly lo, and the objects that test their box first answer hi = 0 without an attempt;
// rays hit surfaces where they meet them and never hit curves. Also the segments of one
// isoparameter curve handed back in a list, and a surface without a B-spline form.
#include "rq/surfaces/SurfaceProjectionBSPTreeWrapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "rq/base/Frame.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/bspline/BSplineServices.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/GeometryProjectionBSPTreeWrapper.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionCurveBezierSeg.h"
#include "rq/surfaces/ProjectionSurfaceBezierPatch.h"
#include "rq/surfaces/ProjectionSurfaceIsoparmBezierSeg.h"
#include "rq_lite/curves/LineTestTools.h"
#include "rq_lite/curves/OwnedEntity.h"
#include "rq_lite/curves/TestSurfaces.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/CurveProjectTestCurves.h"
#include "rq_lite/surfaces/ProjectionTestSampling.h"
#include "rq_lite/surfaces/ProjectionTestSurfaces.h"
#include "rq_lite/surfaces/StandInCurve.h"
#include "rq_lite/surfaces/StandInSurface.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector3D;

using OwnedGeometry = RQTest::Owned<RQ::Geometry>;

// One geometry of the table: its maker (the geometry moved by the shift), whether it is a
// surface, and whether a tree over it holds at most 7 objects (so that two copies fit one
// leaf of at most 15 objects, whose objects are ordered by stable selection steps).
struct Kind
{
  char const* name;
  std::function<RQ::Geometry*(Vector3D const&)> make;
  bool surface;
  bool small;
};

template<class T>
T* Moved(T* geometry, Vector3D const& shift)
{
  geometry->Apply_Transform(RQ::TransformMatrix::Translation(shift));
  return geometry;
}

std::vector<Kind> Kinds()
{
  // The curves of the table reach their B-spline forms through the B-spline layer's tables.
  RQ::BSplineServices::Install();
  return {
    {"Bezier-form dome", [](Vector3D const& shift) { return Moved(RQTest::NewDome(), shift); }, true, true},
    {"standard-form valley with a crease", [](Vector3D const& shift) { return Moved(RQTest::NewValley(), shift); },
     true, false},
    {"standard-form ripple", [](Vector3D const& shift) { return Moved(RQTest::NewRipple(), shift); }, true, false},
    {"circle",
     [](Vector3D const& shift) {
       RQ::Circle* circle = nullptr;
       bool ok = false;
       RQ::Frame const frame(Vector3D::Combine(Vector3D(1, 0.5, 0.2), 1.0, shift, 1.0), Vector3D(0.3, 0.2, 1), &ok);
       EXPECT_EQ(RQ::Circle::Create(frame, 1.5, &circle), Error::No_errors);
       return circle;
     },
     false, true},
    {"line",
     [](Vector3D const& shift) {
       return RQTest::MakeLine(shift, Vector3D(1, 1, 0.5), Interval(0.0, 2.0)).release();
     },
     false, true},
    {"approximated curve",
     [](Vector3D const& shift) {
       return RQTest::StandInCurve::Make(Moved(RQTest::NewCubic(), shift), 1e-4).release();
     },
     false, true},
    {"approximated surface",
     [](Vector3D const& shift) {
       return RQTest::StandInSurface::Make(Moved(RQTest::NewDome(), shift), Vector3D(0, 0, 0), 1e-3).release();
     },
     true, true},
  };
}

// Random points near the geometry: points of it, over its limits, moved by up to `reach`
// along each axis. (A patch is searched from one start point of a planar model of it, so
// points far from a strongly curved patch may lie beyond what that start reaches.)
std::vector<Vector3D> PointsNear(RQ::Geometry const& geometry, int count, unsigned seed, double reach = 0.4)
{
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0), offset(-reach, reach);
  std::vector<Vector3D> points;
  for (int q = 0; q < count; q++)
  {
    Vector3D p;
    if (RQ::Surface const* surface = RQ::Surface::Downcast(&geometry))
    {
      RQ::IntervalVector2D limits;
      surface->Inquire_Limits(limits);
      surface->Evaluate(RQ::Vector2D(limits.U().Interpolate(unit(random)), limits.V().Interpolate(unit(random))), p);
    }
    else
    {
      RQ::Curve const* curve = RQ::Curve::Downcast(&geometry);
      Interval limits;
      curve->Inquire_Limits(limits);
      curve->Evaluate(limits.Interpolate(unit(random)), p);
    }
    for (int c = 0; c < 3; c++)
      p[c] += offset(random);
    points.push_back(p);
  }
  return points;
}

double Sampled(RQ::Geometry const& geometry, Vector3D const& point)
{
  if (RQ::Surface const* surface = RQ::Surface::Downcast(&geometry))
    return RQTest::SampledDistance(*surface, point);
  return RQTest::SampledDistance(*RQ::Curve::Downcast(&geometry), point);
}

TEST(SurfaceProjectionBSPTreeWrapper, ClosestPointsAgreeWithDenseSampling)
{
  for (Kind const& kind : Kinds())
  {
    SCOPED_TRACE(kind.name);
    OwnedGeometry geometry(kind.make(Vector3D(0, 0, 0)));
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(GeometryProjectionBSPTreeWrapper::Add_EntityAndBuild(&tree, geometry.get()), Error::No_errors);
    for (Vector3D const& point : PointsNear(*geometry, 12, 7))
    {
      SCOPED_TRACE(point.ToCharString().ConstData());
      IsectProjPoint result;
      ASSERT_EQ(tree.Compute_CoordMinimumDistance(point, nullptr, nullptr, &result), Error::No_errors);
      EXPECT_EQ(result.end1.entity, geometry.get());
      EXPECT_NEAR(result.distance, Sampled(*geometry, point), RQ::Tolerance::SamePoint_);
      EXPECT_NEAR(result.end1.P.Distance(point), result.distance, RQ::Tolerance::SamePoint_);
      if (kind.surface)
      {
        Vector3D onSurface;
        RQ::Surface::Downcast(geometry.get())->Evaluate(RQ::Vector2D(result.end1.s[0], result.end1.s[1]), onSurface);
        EXPECT_NEAR(onSurface.Distance(result.end1.P), 0.0, RQ::Tolerance::SamePoint_);
      }
    }
  }
}

TEST(SurfaceProjectionBSPTreeWrapper, OneTreeOverEveryKindAnswersForTheNearest)
{
  // Side by side, 3 apart along x: the answer names the nearest geometry.
  std::vector<OwnedGeometry> geometries;
  ProjectionBSPTree tree(false, false);
  for (Kind const& kind : Kinds())
  {
    geometries.emplace_back(kind.make(Vector3D(3.0 * geometries.size(), 0.0, 0.0)));
    ASSERT_EQ(GeometryProjectionBSPTreeWrapper::Add_Entity(&tree, geometries.back().get()), Error::No_errors);
  }
  ASSERT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  for (OwnedGeometry const& near : geometries)
    for (Vector3D const& point : PointsNear(*near, 3, 13))
    {
      double best = 1e300;
      RQ::Geometry const* nearest = nullptr;
      for (OwnedGeometry const& geometry : geometries)
      {
        double const d = Sampled(*geometry, point);
        if (d < best)
        {
          best = d;
          nearest = geometry.get();
        }
      }
      IsectProjPoint result;
      ASSERT_EQ(tree.Compute_CoordMinimumDistance(point, nullptr, nullptr, &result), Error::No_errors);
      EXPECT_EQ(result.end1.entity, nearest) << point.ToCharString().ConstData();
      EXPECT_NEAR(result.distance, best, RQ::Tolerance::SamePoint_) << point.ToCharString().ConstData();
    }
}

TEST(SurfaceProjectionBSPTreeWrapper, EquallyNearAnswersKeepTheFirstGeometryAdded)
{
  for (Kind const& kind : Kinds())
  {
    if (!kind.small)
      continue;
    SCOPED_TRACE(kind.name);
    OwnedGeometry a(kind.make(Vector3D(0, 0, 0))), b(kind.make(Vector3D(0, 0, 0)));
    for (bool aFirst : {true, false})
    {
      RQ::Geometry const* first = aFirst ? a.get() : b.get();
      RQ::Geometry const* second = aFirst ? b.get() : a.get();
      ProjectionBSPTree tree(false, false);
      ASSERT_EQ(GeometryProjectionBSPTreeWrapper::Add_Entity(&tree, first), Error::No_errors);
      ASSERT_EQ(GeometryProjectionBSPTreeWrapper::Add_Entity(&tree, second), Error::No_errors);
      // A level limit below 8 keeps the root as the only leaf, in the order of addition.
      ASSERT_EQ(tree.Build_BSPTree(5, 0), Error::No_errors);
      ASSERT_LE(tree.Inquire_NumObjects(), 15);
      for (Vector3D const& point : PointsNear(*a, 4, 11))
      {
        IsectProjPoint result;
        ASSERT_EQ(tree.Compute_CoordMinimumDistance(point, nullptr, nullptr, &result), Error::No_errors);
        EXPECT_EQ(result.end1.entity, first) << point.ToCharString().ConstData();
      }
    }
  }
}

// Whether an object searches past the caller's limits: the forms that are not their
// geometry itself, and the implicit geometry, which has no box test.
bool SearchesWithoutBoxTest(ProjectionObject const* object)
{
  if (object->Inquire_ProjectionClassID() == 26)
    return true;
  if (auto const* segment = dynamic_cast<ProjectionCurveBezierSeg const*>(object))
    return segment->Inquire_Converted() || segment->Inquire_Error() > 0.0;
  if (auto const* patch = dynamic_cast<ProjectionSurfaceBezierPatch const*>(object))
    return patch->Inquire_Converted() || patch->Inquire_Error() > 0.0;
  return false;
}

TEST(SurfaceProjectionBSPTreeWrapper, EveryObjectRejectsExactlyHiAndKeepsExactlyLo)
{
  for (Kind const& kind : Kinds())
  {
    SCOPED_TRACE(kind.name);
    OwnedGeometry geometry(kind.make(Vector3D(0, 0, 0)));
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(GeometryProjectionBSPTreeWrapper::Add_Entity(&tree, geometry.get()), Error::No_errors);
    int answered = 0;
    for (ProjectionObject const* object : tree.Inquire_Objects())
      for (Vector3D const& point : PointsNear(*geometry, 6, 5))
      {
        SCOPED_TRACE(testing::Message() << "kind " << int(object->Inquire_ProjectionClassID()) << " at "
                                        << point.ToCharString().ConstData());
        auto ask = [&](Interval const& range, bool& outside, IsectProjPoint& result) {
          ProjectionObjectStatistics stats;
          outside = false;
          EXPECT_EQ(object->Compute_CoordMinimumDistance(&stats, point, &range, &outside, &result),
                    Error::No_errors);
          return stats.numAttempts;
        };
        bool outside = false;
        IsectProjPoint result;
        EXPECT_EQ(ask(Interval(0.0, 0.0), outside, result), SearchesWithoutBoxTest(object) ? 1u : 0u);
        EXPECT_TRUE(outside);
        EXPECT_EQ(result.end1.entity, nullptr);

        ask(Interval(0.0, 1e3), outside, result);
        if (!result.end1.entity)
          continue;
        answered++;
        double const d = result.distance;
        ask(Interval(0.0, d), outside, result);
        EXPECT_TRUE(outside);
        EXPECT_EQ(result.end1.entity, nullptr);
        EXPECT_EQ(result.distance, -1.0);
        ask(Interval(d, 1e3), outside, result);
        EXPECT_FALSE(outside);
        EXPECT_NE(result.end1.entity, nullptr);
        EXPECT_EQ(result.distance, d);
      }
    EXPECT_GT(answered, 0);
  }
}

TEST(SurfaceProjectionBSPTreeWrapper, RaysHitSurfacesWhereTheyMeetThemAndNeverCurves)
{
  for (Kind const& kind : Kinds())
  {
    SCOPED_TRACE(kind.name);
    OwnedGeometry geometry(kind.make(Vector3D(0, 0, 0)));
    ProjectionBSPTree tree(false, false);
    ASSERT_EQ(GeometryProjectionBSPTreeWrapper::Add_EntityAndBuild(&tree, geometry.get()), Error::No_errors);
    RQ::IntervalVector3D box;
    geometry->Inquire_ExtentBox(box);
    std::mt19937 random(3);
    for (int q = 0; q < 8; q++)
    {
      // Straight down from above the box, inside its x and y range.
      std::uniform_real_distribution<double> x(box.X().Interpolate(0.05), box.X().Interpolate(0.95));
      std::uniform_real_distribution<double> y(box.Y().Interpolate(0.05), box.Y().Interpolate(0.95));
      Vector3D const origin(x(random), y(random), box.Z().Max() + 1.0);
      Vector3D const down(0, 0, -1);
      IsectProjPoint hit;
      ASSERT_EQ(tree.Intersect_Ray(origin, down, nullptr, &hit), Error::No_errors);
      if (!kind.surface)
      {
        EXPECT_EQ(hit.end1.entity, nullptr);
        continue;
      }
      ASSERT_EQ(hit.end1.entity, geometry.get());
      Vector3D onSurface;
      RQ::Surface::Downcast(geometry.get())->Evaluate(RQ::Vector2D(hit.end1.s[0], hit.end1.s[1]), onSurface);
      EXPECT_NEAR(onSurface.Distance(hit.end1.P), 0.0, 1e-9);
      EXPECT_NEAR(hit.end1.P.X(), origin.X(), 1e-9);
      EXPECT_NEAR(hit.end1.P.Y(), origin.Y(), 1e-9);
      EXPECT_NEAR(hit.end2.s[0], origin.Z() - hit.end1.P.Z(), 1e-9);
    }
    unsigned attempts = 0;
    for (unsigned char id : {17, 18, 19, 26, 27, 28})
      attempts += tree.Inquire_ObjectStatistics(id).numAttempts;
    if (!kind.surface)
    {
      EXPECT_EQ(attempts, 0u);
    }
  }

  // Along x at height 1/2 through the arch: the nearer of its two folds.
  RQTest::Owned<RQ::BSplineSurface> arch(RQTest::NewArch());
  ProjectionBSPTree tree(false, false);
  ASSERT_EQ(GeometryProjectionBSPTreeWrapper::Add_EntityAndBuild(&tree, arch.get()), Error::No_errors);
  IsectProjPoint hit;
  ASSERT_EQ(tree.Intersect_Ray(Vector3D(-1, 0.5, 0.5), Vector3D(1, 0, 0), nullptr, &hit), Error::No_errors);
  EXPECT_EQ(hit.end1.entity, arch.get());
  EXPECT_NEAR(hit.end2.s[0], 2.0 - std::sqrt(0.5), 1e-9);
}

TEST(SurfaceProjectionBSPTreeWrapper, ApproximatedSurfacePatchesAndBorders)
{
  auto surface = RQTest::StandInSurface::Make(RQTest::NewRipple(), Vector3D(0, 0, 0), 1e-3);
  ProjectionBSPTree tree(false, false);
  ASSERT_EQ(SurfaceProjectionBSPTreeWrapper::Add_Entity(&tree, surface.get()), Error::No_errors);
  // Two patches of the cached form, then the borders u = 0, u = 2 (one piece each) and
  // v = 0, v = 1 (two pieces each), all standing for the surface.
  RQ::Array<ProjectionObject*> const objects = tree.Inquire_Objects();
  ASSERT_EQ(objects.Size(), 8);
  for (int i = 0; i < 8; i++)
  {
    EXPECT_EQ(objects[i]->Inquire_Entity(), surface.get());
    EXPECT_EQ(objects[i]->Inquire_SubEntity(), nullptr);
    EXPECT_EQ(objects[i]->Inquire_ProjectionClassID(), i < 2 ? 28 : 18);
  }
  auto const* patch = static_cast<ProjectionSurfaceBezierPatch const*>(objects[0]);
  EXPECT_EQ(patch->Inquire_Surface(), surface.get());
  EXPECT_EQ(patch->Inquire_Error(), 1e-3);
  EXPECT_NE(patch->Inquire_PatchSurface(), static_cast<RQ::Entity const*>(surface.get()));
  double const borders[6] = {0, 2, 0, 0, 1, 1};
  for (int i = 0; i < 6; i++)
  {
    auto const* segment = static_cast<ProjectionSurfaceIsoparmBezierSeg const*>(objects[2 + i]);
    EXPECT_EQ(segment->Inquire_Surface(), surface.get());
    EXPECT_EQ(segment->Inquire_Constant(), borders[i]);
    EXPECT_EQ(segment->Inquire_Direction(), i < 2 ? 0 : 1);
  }
  // The four border curves are the tree's; the form stays in the surface's cache.
  EXPECT_EQ(tree.Inquire_TemporaryEntities().Size(), 4);
}

TEST(SurfaceProjectionBSPTreeWrapper, ConstParmCurveSegmentsHandedBackInAList)
{
  RQTest::Owned<RQ::BSplineSurface> valley(RQTest::NewValley());
  ProjectionBSPTree tree(false, false);
  RQ::Array<ProjectionSurfaceIsoparmBezierSeg*> list;
  list.Append(nullptr);
  // v = 0.25 runs along u across the crease: two segments, every end flagged.
  ASSERT_EQ(SurfaceProjectionBSPTreeWrapper::Add_ConstParmCurve(&tree, valley.get(), 0.25, 1, valley.get(), &list),
            Error::No_errors);
  ASSERT_EQ(list.Size(), 2);
  std::vector<std::unique_ptr<ProjectionSurfaceIsoparmBezierSeg>> owned;
  for (int i = 0; i < 2; i++)
  {
    owned.emplace_back(list[i]);
    EXPECT_EQ(list[i]->Inquire_Tree(), nullptr);
    EXPECT_TRUE(list[i]->Inquire_StartFlag() && list[i]->Inquire_EndFlag());
    EXPECT_EQ(list[i]->Inquire_Constant(), 0.25);
    EXPECT_EQ(list[i]->Inquire_Entity(), valley.get());
  }
  EXPECT_EQ(tree.Inquire_NumObjects(), 0);
  EXPECT_EQ(tree.Inquire_TemporaryEntities().Size(), 1);

  // A value outside the limits: the curve's failure, the list emptied, nothing added.
  RQTest::RecordingErrorHandler log;
  Error const outside =
    SurfaceProjectionBSPTreeWrapper::Add_ConstParmCurve(&tree, valley.get(), 3.0, 0, valley.get(), &list);
  EXPECT_EQ(outside, Error::Parameter_outofrange);
  EXPECT_EQ(list.Size(), 0);
  EXPECT_EQ(tree.Inquire_NumObjects(), 0);
  EXPECT_EQ(tree.Inquire_TemporaryEntities().Size(), 1);
}

TEST(SurfaceProjectionBSPTreeWrapper, SurfaceWithoutBSplineFormAddsNothing)
{
  auto patch = RQTest::TestPatch::Make(RQTest::Shape::Flat, RQ::IntervalVector2D(Interval(0, 1), Interval(0, 1)));
  ProjectionBSPTree tree(false, false);
  EXPECT_EQ(GeometryProjectionBSPTreeWrapper::Add_Entity(&tree, patch.get()), Error::Not_implemented);
  EXPECT_EQ(tree.Inquire_NumObjects(), 0);
}

} // namespace
