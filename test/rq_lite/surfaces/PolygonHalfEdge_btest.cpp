// The half-edge of the polygon triangulation as entity and projection object: class and
// description, the vertex box, the nearest point with and without a window, the ray, and
// the tree that owns it.
#include <gtest/gtest.h>

#include <string>

#include "rq/base/Interval.h"
#include "rq/base/Tolerance.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/PolygonHalfEdge.h"
#include "rq/surfaces/ProjectionBSPTree.h"

using namespace RQ;

TEST(PolygonHalfEdge, IsATemporaryEntityNamedPolygonHalfEdge)
{
  ProjectionBSPTree tree(false, true);
  Vector2D const point(1.0, 2.0);
  // No test deletes the half-edge: the tree takes ownership in Add_Object, so the pointer must not
  // be freed here or used after the tree is gone.
  auto* e = new PolygonHalfEdge(&point, nullptr, nullptr);
  ASSERT_EQ(tree.Add_Object(e), Error::No_errors);
  EXPECT_STREQ(PolygonHalfEdge::Static_ClassID().Inquire_Description(), "PolygonHalfEdge");
  EXPECT_TRUE(PolygonHalfEdge::Static_ClassID().Inquire_ParentClassID() == ProjectionTemporaryEntity::Static_ClassID());
  EXPECT_STREQ(e->Inquire_Description(), "PolygonHalfEdge");
  EXPECT_TRUE(e->Is_InClassID(ProjectionTemporaryEntity::Static_ClassID()));
  // Going through the base pointer makes Downcast recover the type from the object's class ID
  // rather than from the static type.
  Entity* asEntity = e;
  EXPECT_EQ(PolygonHalfEdge::Downcast(asEntity), e);
  EXPECT_EQ(e->Inquire_Entity(), e);
  EXPECT_EQ(e->Inquire_Tree(), &tree);
}

TEST(PolygonHalfEdge, ItsGeometryIsTheVertexAtZeroHeight)
{
  ProjectionBSPTree tree(false, true);
  Vector2D const point(1.5, -2.0);
  auto* e = new PolygonHalfEdge(&point, nullptr, nullptr);
  ASSERT_EQ(e->Compute_Geometry(), Error::No_errors);
  ASSERT_EQ(tree.Add_Object(e), Error::No_errors);
  // An interval built from one value has no width, so the box is exactly the vertex, with the
  // missing third coordinate taken as 0.
  EXPECT_EQ(e->Inquire_ObjectBox().X(), Interval(1.5));
  EXPECT_EQ(e->Inquire_ObjectBox().Y(), Interval(-2.0));
  EXPECT_EQ(e->Inquire_ObjectBox().Z(), Interval(0.0));

  ProjectionObjectStatistics stats;
  IsectProjPoint hit;
  // The ray starts 5 above the vertex and runs straight down through it, yet the half-edge reports
  // success and no hit.
  EXPECT_EQ(e->Intersect_Ray(&stats, Vector3D(1.5, -2.0, 5.0), Vector3D(0, 0, -1), nullptr, &hit), Error::No_errors);
  EXPECT_FALSE(hit.Valid());
}

TEST(PolygonHalfEdge, NearestPointIsTheVertexWithinTheWindow)
{
  Vector2D const point(0.0, 0.0);
  PolygonHalfEdge* e = new PolygonHalfEdge(&point, nullptr, nullptr);
  ProjectionBSPTree tree(false, true);
  e->Compute_Geometry();
  ASSERT_EQ(tree.Add_Object(e), Error::No_errors);
  Vector3D const query(3.0, 4.0, 0.0); // distance 5
  // With the distance at 5, the upper bound is exclusive: [0, 5] and [0, 4] drop the point and set
  // stop. Below the lower bound, as in [6, 10], the point is kept and stop is set too. Only [0,
  // 10] keeps it and lets the search go on.
  struct Case
  {
    bool window;
    double lo, hi;
    bool kept, stop;
  } const cases[] = {{false, 0, 0, true, false}, {true, 0.0, 10.0, true, false}, {true, 0.0, 5.0, false, true},
                     {true, 0.0, 4.0, false, true}, {true, 6.0, 10.0, true, true}};
  for (Case const& c : cases)
  {
    std::string const what = c.window ? "[" + std::to_string(c.lo) + ", " + std::to_string(c.hi) + "]" : "no window";
    // Fresh statistics and result for each case keep the attempt count at 1 and stop an earlier
    // hit from passing as this one.
    ProjectionObjectStatistics stats;
    IsectProjPoint result;
    Interval const range(c.lo, c.hi);
    bool stop = !c.stop; // the half-edge writes the flag whenever a window is given
    EXPECT_EQ(e->Compute_CoordMinimumDistance(&stats, query, c.window ? &range : nullptr, &stop, &result),
              Error::No_errors);
    // The attempt counts even when the window rejects the point.
    EXPECT_EQ(stats.numAttempts, 1u) << what;
    if (c.window)
    {
      EXPECT_EQ(stop, c.stop) << what;
    }
    EXPECT_EQ(result.Valid(), c.kept) << what;
    if (c.kept)
    {
      EXPECT_EQ(result.end1.entity, e);
      EXPECT_EQ(result.end1.P.Distance(Vector3D(0, 0, 0)), 0.0);
      EXPECT_EQ(result.end2.P.Distance(query), 0.0);
      EXPECT_DOUBLE_EQ(result.distance, 5.0) << what;
    }
  }
}
