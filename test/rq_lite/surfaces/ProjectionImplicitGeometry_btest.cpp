// Tests of the implicit geometry object: closest points by the geometry's own query,
// attempts counted on every query, rays refused for geometry other than curves and points.
#include "rq/surfaces/ProjectionImplicitGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rq_lite/curves/TestSurfaces.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Point.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq_lite/curves/TestCurves.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionTestObjects.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IsectProjPoint;
using RQ::Vector3D;

// The tree keeps a separate statistics record for each class identifier; this one selects the
// record read through Inquire_ObjectStatistics below.
constexpr unsigned char Kind = ProjectionImplicitGeometry::ProjectionClassID;

// The returned Owned takes over the point that Create hands back. EXPECT is used because gtest's
// ASSERT macros work only in functions returning void.
RQTest::Owned<RQ::Point> MakePoint(Vector3D const& at)
{
  RQ::Point* point = nullptr;
  EXPECT_EQ(RQ::Point::Create(at, &point), Error::No_errors);
  return RQTest::Owned<RQ::Point>(point);
}

TEST(ProjectionImplicitGeometry, ClosestPointsComeFromTheGeometry)
{
  RQTest::ArcShape shape;
  shape.radius = 2.0;
  auto circle = RQTest::TestArcCurve::Make(shape);
  auto point = MakePoint(Vector3D(5, 0, 0));
  auto edge = RQTest::TestSpot::Make(Vector3D(0, 0, 0));
  ProjectionBSPTree tree(false, false);
  // The tree deletes the objects registered with it, so they are made with new and not deleted
  // here. The geometry is declared before the tree and therefore outlives it.
  auto* ring = new ProjectionImplicitGeometry(&tree, circle.get(), nullptr, nullptr);
  auto* dot = new ProjectionImplicitGeometry(&tree, point.get(), edge.get(), point.get());
  EXPECT_EQ(ring->Inquire_ProjectionClassID(), 26);
  EXPECT_EQ(ring->Inquire_Geometry(), circle.get());
  EXPECT_EQ(dot->Inquire_ObjectBox().X(), Interval(5, 5));
  // The extent is known before the tree is built: the circle reaches x = 2, the point x = 5.
  EXPECT_EQ(tree.Inquire_ExtentBox().X().Max(), 5.0);
  EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);

  // The circle answers with its own nearest point and names itself.
  IsectProjPoint result;
  // (0, 3, 0) is 3 from the centre, so 3 - 2 = 1 from the circle, while the point at x = 5 is
  // about 5.83 away.
  EXPECT_EQ(tree.Compute_CoordMinimumDistance(Vector3D(0, 3, 0), nullptr, nullptr, &result), Error::No_errors);
  EXPECT_EQ(result.end1.entity, circle.get());
  EXPECT_NEAR(result.distance, 1.0, 1e-9);
  EXPECT_NEAR(result.end1.P.Y(), 2.0, 1e-9);

  // The point: the tree names the object's entity and sub-entity.
  EXPECT_EQ(tree.Compute_CoordMinimumDistance(Vector3D(5, 0.5, 0), nullptr, nullptr, &result), Error::No_errors);
  EXPECT_EQ(result.end1.entity, edge.get());
  EXPECT_EQ(result.end1.subEntity, point.get());
  EXPECT_DOUBLE_EQ(result.distance, 0.5);
  unsigned int const attempts = tree.Inquire_ObjectStatistics(Kind).numAttempts;

  // Every query counts an attempt, also one that finds nothing within the limits.
  ProjectionObjectStatistics stats;
  Interval const limits(0.0, 0.1);
  bool outside = false;
  // The object is asked directly, so the attempt goes into the local record and not into the
  // tree's. The point is 1 away, beyond the limit of 0.1.
  EXPECT_EQ(dot->Compute_CoordMinimumDistance(&stats, Vector3D(5, 1, 0), &limits, &outside, &result),
            Error::No_errors);
  EXPECT_EQ(stats.numAttempts, 1u);
  EXPECT_TRUE(outside);
  // The result still held the edge from the previous query, so null shows that a miss clears it.
  EXPECT_EQ(result.end1.entity, nullptr);
  EXPECT_GE(attempts, 2u);
}

TEST(ProjectionImplicitGeometry, RaysHitNoCurveOrPointAndFailForOtherGeometry)
{
  RQTest::RecordingErrorHandler log;
  auto circle = RQTest::TestArcCurve::Make(RQTest::ArcShape());
  auto point = MakePoint(Vector3D(0, 0, 0));
  auto patch = RQTest::TestPatch::Make(RQTest::Shape::Flat, RQ::IntervalVector2D(Interval(0, 1), Interval(0, 1)));
  // Without a tree to own them, the objects can live on the stack.
  ProjectionImplicitGeometry ring(nullptr, circle.get(), nullptr, nullptr);
  ProjectionImplicitGeometry dot(nullptr, point.get(), nullptr, nullptr);
  ProjectionImplicitGeometry sheet(nullptr, patch.get(), nullptr, nullptr);

  Interval const range(0.0, 100.0);
  for (ProjectionImplicitGeometry const* object : {&ring, &dot})
  {
    ProjectionObjectStatistics stats;
    IsectProjPoint result;
    // A stale distance, to show that the call resets the result even when nothing is hit.
    result.distance = 7.0;
    // The ray runs straight through the point at the origin at parameter 5, well inside the range,
    // and still reports no hit.
    EXPECT_EQ(object->Intersect_Ray(&stats, Vector3D(-5, 0, 0), Vector3D(1, 0, 0), &range, &result),
              Error::No_errors);
    EXPECT_EQ(stats.numAttempts, 0u);
    EXPECT_EQ(result.distance, -1.0);
    EXPECT_EQ(result.end1.entity, nullptr);
  }
  EXPECT_TRUE(log.Messages().empty());

  ProjectionObjectStatistics stats;
  IsectProjPoint result;
  // A surface is refused with an error, where curves and points give a quiet miss.
  EXPECT_EQ(sheet.Intersect_Ray(&stats, Vector3D(0.5, 0.5, 1), Vector3D(0, 0, -1), &range, &result),
            Error::Invalid_entity);
  EXPECT_EQ(result.end1.entity, nullptr);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"INTERNAL ERROR:  ProjectionImplicitGeometry::Intersect_Ray:  "
                                                         "Ray casting not supported for Test Patch\n"});
}

} // namespace
