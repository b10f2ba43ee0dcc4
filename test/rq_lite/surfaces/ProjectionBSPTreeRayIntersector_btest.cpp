// Tests of the first-hit ray search of projection trees: hits at the origin, rays along
// and across the split planes, the nearer hit across cells, ranges, nested trees, unbuilt
// trees, and brute force over random objects.
#include "rq/surfaces/ProjectionBSPTreeRayIntersector.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "rq/base/Tolerance.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionTestObjects.h"

namespace
{

using RQ::Error;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::IsectProjPoint;
using RQ::Vector3D;
using RQTest::Box;
using RQTest::Cube;

// Statistics identifier of the test objects in this file's trees.
constexpr unsigned char Kind = 200;

// Takes its argument by value, because Normalize changes the vector in place.
Vector3D Unit(Vector3D v)
{
  v.Normalize();
  return v;
}

// One ray search and its answer. The hit object is in end1, and the parameter along the ray is the
// first one of end2.
struct Cast
{
  Error error;
  IsectProjPoint result;
  RQ::Entity const* Entity() const { return result.end1.entity; }
  double T() const { return result.end2.s[0]; }
};

// A miss is not an error: the call returns No_errors with a null entity, so callers must look at
// the entity before they use T().
Cast Ray(ProjectionBSPTree const& tree, Vector3D const& origin, Vector3D const& direction,
         Interval const* range = nullptr)
{
  Cast c;
  c.error = tree.Intersect_Ray(origin, direction, range, &c.result);
  return c;
}

// Cubes of half-width 0.25 at (i, 0, 0), i = 0 ... 11: the tree splits along x only.
struct CubeRow
{
  // Members are destroyed in reverse order, so the tree goes before the scene that holds the spots
  // of its objects.
  RQTest::SpotScene scene;
  ProjectionBSPTree tree{false, false};
  std::vector<RQTest::TestSpot*> spots;

  CubeRow()
  {
    for (int i = 0; i < 12; i++)
    {
      scene.Object(&tree, Box(i - 0.25, i + 0.25, -0.25, 0.25, -0.25, 0.25));
      // The spot that the call above has just made is the last in the scene. Collecting them here
      // makes spots[i] the cube centred at x = i.
      spots.push_back(scene.spots.back().get());
    }
    // This has to be an EXPECT: the fatal ASSERT macros return from the function and cannot be
    // used in a constructor.
    EXPECT_EQ(tree.Build_BSPTree(0, 2), Error::No_errors);
  }
};

TEST(ProjectionBSPTreeRayIntersector, RaysAlongAndAcrossTheSplitPlanes)
{
  CubeRow row;
  // Direction 0 is x. The cases below count on it: rays along x cross the split planes, while rays
  // along y and z run parallel to them.
  ASSERT_EQ(row.tree.Inquire_RootProjectionCell()->Inquire_SplitDirection(), 0);
  struct Case
  {
    Vector3D origin;
    Vector3D direction;
    int spot; // -1: no hit
    double t;
  };
  // The parameters are distances to the near face. From x = -1 to the face at -0.25 is 0.75, and
  // from x = 20 back to the face at 11.25 is 8.75. The ray at x = 5.5 passes through the gap
  // between 5.25 and 5.75, and the one at y = 2 passes beside the row.
  Case const cases[] = {
    {Vector3D(-1, 0, 0), Vector3D(1, 0, 0), 0, 0.75},
    {Vector3D(20, 0.1, 0), Vector3D(-1, 0, 0), 11, 8.75},
    {Vector3D(5.1, -3, 0), Vector3D(0, 1, 0), 5, 2.75},
    {Vector3D(7.0, 3, 0.2), Vector3D(0, -1, 0), 7, 2.75},
    {Vector3D(5.5, -3, 0), Vector3D(0, 1, 0), -1, 0},
    {Vector3D(3.0, 0, 4), Vector3D(0, 0, -1), 3, 3.75},
    {Vector3D(-1, 2, 0), Vector3D(1, 0, 0), -1, 0},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.origin.ToCharString().ConstData());
    Cast const hit = Ray(row.tree, c.origin, c.direction);
    EXPECT_EQ(hit.error, Error::No_errors);
    if (c.spot < 0)
    {
      EXPECT_EQ(hit.Entity(), nullptr);
      EXPECT_EQ(hit.T(), -DBL_MAX);
      continue;
    }
    EXPECT_EQ(hit.Entity(), row.spots[c.spot]);
    EXPECT_DOUBLE_EQ(hit.T(), c.t);
    // The reported point must be exactly the one computed from origin, direction and parameter,
    // without a tolerance.
    Vector3D const expected = Vector3D::Combine(c.origin, 1.0, c.direction, hit.T());
    EXPECT_EQ(hit.result.end2.P.Distance(expected), 0.0);
  }
  // The counter runs over the seven rays of the loop; five of them hit a cube, and the two misses
  // keep nothing.
  EXPECT_EQ(row.tree.Inquire_ObjectStatistics(Kind).numKept, 5u);
}

TEST(ProjectionBSPTreeRayIntersector, RangesAndTheOrigin)
{
  // Thin walls across x at 0, 1 and 4.
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  std::vector<RQTest::TestSpot*> walls;
  // The walls have no thickness in x, so a ray along x meets each at a single parameter, equal to
  // its x.
  for (double x : {0.0, 1.0, 4.0})
  {
    scene.Object(&tree, Box(x, x, -1, 1, -1, 1));
    walls.push_back(scene.spots.back().get());
  }
  EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  Vector3D const origin(0, 0, 0), along(1, 0, 0);

  // A ray starting on a wall does not report it without a range.
  Cast hit = Ray(tree, origin, along);
  EXPECT_EQ(hit.Entity(), walls[1]);
  EXPECT_EQ(hit.T(), 1.0);

  struct Case
  {
    Interval range;
    int wall;
  };
  // The ranges 2 to 3 and 4.5 to 9 contain no wall. The range 2 to 5 skips the wall at 1 and finds
  // the one at 4, so a hit before the range must not end the search.
  for (Case const& c : {Case{Interval(2, 3), -1}, Case{Interval(0.5, 1.5), 1}, Case{Interval(2, 5), 2},
                        Case{Interval(0, 5), 0}, Case{Interval(4.5, 9), -1}})
  {
    SCOPED_TRACE(c.range.ToCharString().ConstData());
    hit = Ray(tree, origin, along, &c.range);
    EXPECT_EQ(hit.error, Error::No_errors);
    EXPECT_EQ(hit.Entity(), c.wall < 0 ? nullptr : walls[c.wall]);
  }
}

TEST(ProjectionBSPTreeRayIntersector, NearerHitInALaterCellReplacesTheFirstOne)
{
  // The far cube's box is grown to fill the tree, so it is met in the first cell along the
  // ray, where it is hit far away; the near cube lies in a later cell. Objects that no ray
  // hits line the ray, so that the tree splits along it.
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  // The small cubes are centred from x = 0 to 19.5 in steps of 0.5, so they reach past both the
  // near cube and the far one.
  for (int i = 0; i < 40; i++)
    new RQTest::TestTemporaryEntity(&tree, Cube(Vector3D(0.5 * i, 0, 0), 0.1));
  RQTest::BoxKind grown;
  // The far cube spans 13.5 to 14.5 in x. With this margin its box spans 0 to 28 and reaches the
  // start of the row.
  grown.margin = 13.5;
  RQTest::TestBoxObject* far = scene.Object(&tree, Cube(Vector3D(14, 0, 0), 0.5), true, grown);
  RQTest::TestBoxObject* near = scene.Object(&tree, Cube(Vector3D(10, 0, 0), 0.5));
  EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  // Finds the leaf near the start of the row. The assertion after the loop makes sure that the far
  // object is in it and the near one is not; otherwise the replacement would not be tested.
  auto const* first = static_cast<ProjectionBSPTreeCell const*>(tree.Locate_Point(Vector3D(0.05, 0, 0)));
  ASSERT_NE(first, nullptr);
  bool farFirst = false, nearFirst = false;
  for (unsigned long i = 0; i < first->Inquire_NumObjects(); i++)
  {
    farFirst = farFirst || first->Inquire_Object(i) == far;
    nearFirst = nearFirst || first->Inquire_Object(i) == near;
  }
  ASSERT_TRUE(farFirst && !nearFirst);

  Vector3D const origin(-1, 0, 0), direction(1, 0, 0);
  Cast const hit = Ray(tree, origin, direction);
  EXPECT_EQ(hit.error, Error::No_errors);
  // The ray starts at x = -1 and meets the far cube at parameter 14.5, then the near one at 10.5.
  // A search that stopped at its first hit would return the far cube.
  EXPECT_EQ(hit.Entity(), near->Inquire_Spot());
  EXPECT_EQ(hit.T(), 10.5);
  // The large box of the far cube puts it in more than one leaf, yet it is evaluated only once.
  // Both cubes count as hits, but only the final answer counts as kept.
  EXPECT_EQ(far->evaluations, 1);
  EXPECT_EQ(tree.Inquire_ObjectStatistics(Kind).numHits, 2u);
  EXPECT_EQ(tree.Inquire_ObjectStatistics(Kind).numKept, 1u);

  // Beyond the near cube the far one is the hit.
  Interval const beyond(12, 100);
  EXPECT_EQ(Ray(tree, origin, direction, &beyond).Entity(), far->Inquire_Spot());
}

TEST(ProjectionBSPTreeRayIntersector, NestedTreeHitsCountUnderTheSubtreeIdentifier)
{
  RQTest::SpotScene scene;
  ProjectionBSPTree nested(false, false);
  RQTest::TestBoxObject* inner = scene.Object(&nested, Cube(Vector3D(3, 0, 0), 0.5));
  EXPECT_EQ(nested.Build_BSPTree(0, 0), Error::No_errors);
  ProjectionBSPTree outer(false, false);
  EXPECT_EQ(outer.Add_SubordinateProjectionBSPTree(&nested), Error::No_errors);
  scene.Object(&outer, Cube(Vector3D(9, 0, 0), 0.5));
  EXPECT_EQ(outer.Build_BSPTree(0, 0), Error::No_errors);

  Cast const hit = Ray(outer, Vector3D(0, 0, 0), Vector3D(1, 0, 0));
  EXPECT_EQ(hit.error, Error::No_errors);
  EXPECT_EQ(hit.Entity(), inner->Inquire_Spot());
  EXPECT_EQ(hit.T(), 2.5);
  // The hit at 2.5 comes through the nested tree, so the outer tree books it under 1. Its own
  // cube, starting at x = 8.5, wins nothing, and the nested tree books the hit under the kind of
  // its cube.
  ProjectionObjectStatistics const subtree = outer.Inquire_ObjectStatistics(1);
  EXPECT_EQ(subtree.numAttempts, 1u);
  EXPECT_EQ(subtree.numHits, 1u);
  EXPECT_EQ(subtree.numKept, 1u);
  EXPECT_EQ(outer.Inquire_ObjectStatistics(Kind).numKept, 0u);
  EXPECT_EQ(nested.Inquire_ObjectStatistics(Kind).numKept, 1u);
}

TEST(ProjectionBSPTreeRayIntersector, UnbuiltTreeFailsOnlyWhenItsBoxIsMet)
{
  RQTest::RecordingErrorHandler log;
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  scene.Object(&tree, Cube(Vector3D(0, 0, 0), 1));
  // The ray at y = 5 misses the box, which reaches only to y = 1, and the search ends before the
  // missing cells matter. No error is logged for it. The box is therefore already known before the
  // tree is built.
  EXPECT_EQ(Ray(tree, Vector3D(5, 5, 0), Vector3D(1, 0, 0)).error, Error::No_errors);
  EXPECT_TRUE(log.Messages().empty());
  Cast const hit = Ray(tree, Vector3D(-5, 0, 0), Vector3D(1, 0, 0));
  EXPECT_EQ(hit.error, Error::Invalid_bsptree);
  EXPECT_EQ(hit.Entity(), nullptr);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"ProjectionBSPTreeRayIntersector::Intersect_Ray:  "
                                                         "ProjectionBSPTree contains no ProjectionBSPTreeCells!\n"});
}

TEST(ProjectionBSPTreeRayIntersector, AgreesWithBruteForceOnRandomObjects)
{
  std::mt19937 random(4711);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  for (int i = 0; i < 1000; i++)
    scene.Object(&tree, Cube(Vector3D(unit(random), unit(random), unit(random)), 0.02 * unit(random)));
  EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);

  // The brute-force side takes hits from parameter 0 on, while the tree is searched without a
  // range.
  Interval const all(0.0, RQ::Tolerance::Infinity);
  int hits = 0;
  for (int r = 0; r < 300; r++)
  {
    // From outside the objects' box towards a point inside it.
    Vector3D const towards(unit(random), unit(random), unit(random));
    Vector3D const away = Unit(Vector3D(unit(random) - 0.5, unit(random) - 0.5, unit(random) - 0.5));
    // The origin is 2 away from the centre of the unit cube. The corners of the cubes are at most
    // about 0.9 from that centre, so no ray starts on or in an object, and the special treatment
    // of hits at the origin does not affect the comparison.
    Vector3D const origin = Vector3D::Combine(Vector3D(0.5, 0.5, 0.5), 1.0, away, 2.0);
    Vector3D const direction = Unit(Vector3D::Combine(towards, 1.0, origin, -1.0));
    double best = DBL_MAX;
    RQ::Entity const* nearest = nullptr;
    for (auto const& spot : scene.spots)
    {
      double t = 0.0;
      if (RQTest::BoxRayParameter(spot->Inquire_Box(), origin, direction, all, t) && t < best)
      {
        best = t;
        nearest = spot.get();
      }
    }
    Cast const hit = Ray(tree, origin, direction);
    ASSERT_EQ(hit.error, Error::No_errors);
    // Misses are compared too: when brute force finds nothing, nearest is null and the tree must
    // name no entity either.
    EXPECT_EQ(hit.Entity(), nearest) << r;
    if (nearest)
    {
      hits++;
      EXPECT_EQ(hit.T(), best) << r;
    }
  }
  // Makes sure that enough of the 300 rays hit something, so that the test does not pass mainly by
  // comparing misses.
  EXPECT_GT(hits, 100);
}

} // namespace
