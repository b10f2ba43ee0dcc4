// Tests of the closest-object search of projection trees: the outcomes of its range, the
// order in which a leaf's objects are evaluated, ties, ignored objects, entity names,
// nested trees, and brute force over random objects.
#include "rq/surfaces/ProjectionBSPTreePointProjector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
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
using RQTest::Cube;

// Identifier under which the tests below read the statistics of their own test objects. A nested
// tree is counted by its outer tree under 1 instead.
constexpr unsigned char Kind = 200;

// Recognises the values a result must hold when a search names no object: null entities, -DBL_MAX
// in the point coordinates and parameters sampled here, and a distance of -1. A distance of 0
// would not do as the empty value, because it is a real answer for a point that touches an object.
bool IsReset(IsectProjPoint const& r)
{
  return !r.end1.entity && !r.end2.entity && r.end1.P.X() == -DBL_MAX && r.end2.P.X() == -DBL_MAX &&
         r.end1.s[0] == -DBL_MAX && r.distance == -1.0;
}

// Builds the box settings for an object whose box reaches further than its geometry by the margin.
// The distance to such a box is smaller than the distance to the object, so the search has to
// evaluate the object to learn that it is not so near.
RQTest::BoxKind Margin(double margin)
{
  RQTest::BoxKind kind;
  kind.margin = margin;
  return kind;
}

// What one search hands back. The flag belongs to searches with a range; Project leaves it false
// before a search without one.
struct Search
{
  Error error;
  bool outside;
  IsectProjPoint result;
};

Search Project(ProjectionBSPTree const& tree, Vector3D const& point, Interval const* range)
{
  Search s;
  s.outside = false;
  // Presetting true makes a search that never writes the flag fail the checks that expect false,
  // such as those for the unbuilt tree and for the answer within the range.
  if (range)
    s.outside = true; // must be written
  s.error = tree.Compute_CoordMinimumDistance(point, range, &s.outside, &s.result);
  return s;
}

TEST(ProjectionBSPTreePointProjector, OutcomesOfTheRange)
{
  RQTest::RecordingErrorHandler log;
  Vector3D const origin(0, 0, 0);
  Interval const wide(0.0, 10.0);

  // Not built.
  RQTest::SpotScene scene;
  // The object lies 0.9 from the origin and so within the range 0 to 10. The search can therefore
  // fail only because Build_BSPTree was not called. Even then it must write the flag and reset the
  // result.
  ProjectionBSPTree unbuilt(false, false);
  scene.Object(&unbuilt, Cube(Vector3D(1, 0, 0), 0.1));
  Search s = Project(unbuilt, origin, &wide);
  EXPECT_EQ(s.error, Error::Invalid_bsptree);
  EXPECT_FALSE(s.outside);
  EXPECT_TRUE(IsReset(s.result));
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"ProjectionBSPTreePointProjector::Compute_CoordMinimumDistance:  "
                                                         "ProjectionBSPTree contains no ProjectionBSPTreeCells!\n"});

  // Built with no object: no solution without a range, outside with one.
  ProjectionBSPTree empty(false, false);
  // Building without objects succeeds, so an empty tree is told apart from an unbuilt one: its
  // searches end with No_solution or with outside, not with Invalid_bsptree.
  EXPECT_EQ(empty.Build_BSPTree(0, 0), Error::No_errors);
  s = Project(empty, origin, nullptr);
  EXPECT_EQ(s.error, Error::No_solution);
  EXPECT_TRUE(IsReset(s.result));
  s = Project(empty, origin, &wide);
  EXPECT_EQ(s.error, Error::No_errors);
  EXPECT_TRUE(s.outside);
  EXPECT_TRUE(IsReset(s.result));

  // Every object at distance 1 or more; the near box of one of them is evaluated.
  ProjectionBSPTree tree(false, false);
  // The objects are points at x = 1 to 20. The margin of 0.8 moves the near side of the first box
  // to x = 0.2, which is inside the limit of 0.5 used below, while its point stays at distance 1.
  // The next box starts at x = 2, out of reach.
  for (int i = 0; i < 20; i++)
    scene.Object(&tree, IntervalVector3D(Vector3D(1.0 + i, 0, 0)), true, Margin(i == 0 ? 0.8 : 0.0));
  EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  Interval const close(0.0, 0.5);
  s = Project(tree, origin, &close);
  EXPECT_EQ(s.error, Error::No_errors);
  EXPECT_TRUE(s.outside);
  EXPECT_TRUE(IsReset(s.result));
  // One attempt comes from the box at 0.2. Its true distance of 1 exceeds 0.5, so the attempt
  // counts neither as a hit nor as a kept answer.
  EXPECT_EQ(tree.Inquire_ObjectStatistics(Kind).numAttempts, 1u);
  EXPECT_EQ(tree.Inquire_ObjectStatistics(Kind).numHits, 0u);
  EXPECT_EQ(tree.Inquire_ObjectStatistics(Kind).numKept, 0u);

  // Within the range: found, not outside, one kept answer.
  s = Project(tree, Vector3D(2.5, 0.25, 0), &wide);
  EXPECT_EQ(s.error, Error::No_errors);
  EXPECT_FALSE(s.outside);
  EXPECT_DOUBLE_EQ(s.result.distance, std::hypot(0.5, 0.25));
  EXPECT_EQ(s.result.end2.P.X(), 2.5);
  // The counters add up over the searches of a tree. The search before this one kept nothing, so
  // the 1 belongs to this one. Hits are only bounded from below, since the tied second point may
  // or may not be counted.
  EXPECT_EQ(tree.Inquire_ObjectStatistics(Kind).numKept, 1u);
  EXPECT_GE(tree.Inquire_ObjectStatistics(Kind).numHits, 1u);
  // Two calls of Project used this tree; the searches of the other two trees are not counted here.
  EXPECT_EQ(tree.Inquire_QueryCount(), 2);
}

TEST(ProjectionBSPTreePointProjector, PointCloserThanTheLowerLimitEndsTheSearch)
{
  // The far object has the nearer box, so it is evaluated first; its point lies below the
  // lower limit and ends the search before the truly closest object is looked at.
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  // The margin of 0.15 puts the box of this object at distance 0.05, ahead of the other one at
  // 0.1, although its point is at 0.2.
  RQTest::TestBoxObject* early = scene.Object(&tree, IntervalVector3D(Vector3D(0.2, 0, 0)), true, Margin(0.15));
  RQTest::TestBoxObject* closest = scene.Object(&tree, IntervalVector3D(Vector3D(0, 0.1, 0)));
  EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  Interval const range(0.5, 10.0);
  Search s = Project(tree, Vector3D(0, 0, 0), &range);
  EXPECT_EQ(s.error, Error::No_errors);
  // Outside is reported here together with a filled result: entity and distance are those of the
  // object that broke the lower limit. When nothing lies below the upper limit, the result is
  // reset instead.
  EXPECT_TRUE(s.outside);
  EXPECT_EQ(s.result.end1.entity, early->Inquire_Spot());
  EXPECT_DOUBLE_EQ(s.result.distance, 0.2);
  EXPECT_EQ(closest->evaluations, 0);
  // The evaluation that ended the search found a point, but one below the lower limit counts
  // neither as a hit nor as kept.
  EXPECT_EQ(tree.Inquire_ObjectStatistics(Kind).numHits, 0u);
  EXPECT_EQ(tree.Inquire_ObjectStatistics(Kind).numKept, 0u);

  // Without the lower limit the closest one wins.
  s = Project(tree, Vector3D(0, 0, 0), nullptr);
  EXPECT_EQ(s.error, Error::No_errors);
  EXPECT_EQ(s.result.end1.entity, closest->Inquire_Spot());
  EXPECT_DOUBLE_EQ(s.result.distance, 0.1);
}

TEST(ProjectionBSPTreePointProjector, TiesGoToTheObjectEvaluatedFirst)
{
  // Both points are at distance 1 from the origin. Swapping their sides while keeping the order of
  // adding shows that the order decides, not the position along x. An equal distance must not
  // replace an answer already found.
  for (bool leftFirst : {true, false})
  {
    SCOPED_TRACE(leftFirst);
    RQTest::SpotScene scene;
    ProjectionBSPTree tree(false, false);
    RQTest::TestBoxObject* first = scene.Object(&tree, IntervalVector3D(Vector3D(leftFirst ? -1 : 1, 0, 0)));
    scene.Object(&tree, IntervalVector3D(Vector3D(leftFirst ? 1 : -1, 0, 0)));
    EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
    Search const s = Project(tree, Vector3D(0, 0, 0), nullptr);
    EXPECT_EQ(s.error, Error::No_errors);
    EXPECT_EQ(s.result.end1.entity, first->Inquire_Spot());
    EXPECT_EQ(s.result.distance, 1.0);
  }
}

TEST(ProjectionBSPTreePointProjector, IgnoredObjectsAreNotEvaluated)
{
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  for (int i = 0; i < 12; i++)
    scene.Object(&tree, IntervalVector3D(Vector3D(i, 0, 0)));
  EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  // The indices below rely on this list being in the order of adding, so that objects[3] is the
  // point at x = 3.
  RQ::Array<ProjectionObject*> const objects = tree.Inquire_Objects();

  RQ::Array<ProjectionObject*> nearest;
  nearest.Append(objects[3]);
  EXPECT_EQ(tree.Ignore_Objects(nearest), Error::No_errors);
  // With x = 3 ignored, the points at x = 2 and x = 4 tie at about 1.118, and the one added
  // earlier is expected. The zero evaluations show that the ignored object is passed over
  // beforehand, not evaluated and then dropped.
  Search s = Project(tree, Vector3D(3, 0.5, 0), nullptr);
  EXPECT_EQ(s.result.end1.entity, objects[2]->Inquire_Entity());
  EXPECT_EQ(static_cast<RQTest::TestBoxObject*>(objects[3])->evaluations, 0);

  // With nothing left to search, the tree answers like one built without objects.
  EXPECT_EQ(tree.Ignore_Objects(objects), Error::No_errors);
  s = Project(tree, Vector3D(3, 0.5, 0), nullptr);
  EXPECT_EQ(s.error, Error::No_solution);
  EXPECT_TRUE(IsReset(s.result));
}

TEST(ProjectionBSPTreePointProjector, LargeLeavesAreSortedSmallOnesOrderedStepByStep)
{
  // The two sizes lie on either side of the switch between the two ways of ordering: a leaf of 16
  // objects is sorted as a whole, one of 15 only has its next nearest object brought forward when
  // it is needed.
  for (int n : {15, 16})
  {
    SCOPED_TRACE(n);
    RQTest::SpotScene scene;
    ProjectionBSPTree tree(false, false);
    // Added farthest first, all in the root (a level limit below 8 keeps it a leaf).
    for (int i = n - 1; i >= 0; i--)
      scene.Object(&tree, IntervalVector3D(Vector3D(1.0 + i, 0, 0)));
    EXPECT_EQ(tree.Build_BSPTree(5, 0), Error::No_errors);
    Search const s = Project(tree, Vector3D(0, 0, 0), nullptr);
    EXPECT_EQ(s.error, Error::No_errors);
    EXPECT_EQ(s.result.distance, 1.0);

    // The search reorders the objects of the leaf itself and leaves their box distances in them,
    // so both can be read here afterwards.
    ProjectionBSPTreeCell const* leaf = tree.Inquire_RootProjectionCell();
    ASSERT_EQ(leaf->Inquire_NumObjects(), static_cast<unsigned long>(n));
    int evaluated = 0;
    bool ascending = true;
    for (unsigned long i = 0; i < leaf->Inquire_NumObjects(); i++)
    {
      auto const* object = static_cast<RQTest::TestBoxObject const*>(leaf->Inquire_Object(i));
      evaluated += object->evaluations;
      if (i > 0)
        ascending = ascending && leaf->Inquire_Object(i - 1)->Inquire_BoxDistance() <= object->Inquire_BoxDistance();
    }
    // The object at distance 1 is evaluated. The next box is at 2, which cannot improve on 1, so
    // the search stops. To find that out it had to bring the second object forward too, which is
    // why two objects lead even in the small leaf.
    EXPECT_EQ(evaluated, 1);
    // The two nearest lead in both cases; only the sorted leaf is in order throughout.
    EXPECT_EQ(leaf->Inquire_Object(0)->Inquire_BoxDistance(), 1.0);
    EXPECT_EQ(leaf->Inquire_Object(1)->Inquire_BoxDistance(), 2.0);
    // In the small leaf, the objects behind the first two were never put in order, and they were
    // added farthest first.
    EXPECT_EQ(ascending, n == 16);
  }
}

TEST(ProjectionBSPTreePointProjector, ResultsNameTheEntityTheObjectStandsFor)
{
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  // Only the geometry is at x = 1; the other two spots sit at the origin. A result with P.X() of 1
  // that names the shell and the face therefore took its point from one entity and its names from
  // the others.
  RQTest::TestSpot* geometry = scene.Spot(IntervalVector3D(Vector3D(1, 0, 0)));
  RQTest::TestSpot* face = scene.Spot(IntervalVector3D(Vector3D(0, 0, 0)));
  RQTest::TestSpot* shell = scene.Spot(IntervalVector3D(Vector3D(0, 0, 0)));
  new RQTest::TestBoxObject(&tree, geometry, shell, face);
  // Passing false makes an object without a separate entity to stand for. The result then names
  // the spot itself and has no subEntity.
  RQTest::TestBoxObject* bare = scene.Object(&tree, IntervalVector3D(Vector3D(-3, 0, 0)), false);
  EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);

  Search s = Project(tree, Vector3D(1, 1, 0), nullptr);
  EXPECT_EQ(s.result.end1.entity, shell);
  EXPECT_EQ(s.result.end1.subEntity, face);
  EXPECT_EQ(s.result.end1.P.X(), 1.0);
  s = Project(tree, Vector3D(-3, 1, 0), nullptr);
  EXPECT_EQ(s.result.end1.entity, bare->Inquire_Spot());
  EXPECT_EQ(s.result.end1.subEntity, nullptr);
}

TEST(ProjectionBSPTreePointProjector, NestedTreeAnswersWithItsOwnEntities)
{
  RQTest::SpotScene scene;
  // Declared before the outer tree, the nested one is destroyed after it, so the outer tree does
  // not outlive the tree it refers to.
  ProjectionBSPTree nested(false, false);
  RQTest::TestBoxObject* inner = scene.Object(&nested, Cube(Vector3D(0, 0, 0), 0.5));
  scene.Object(&nested, Cube(Vector3D(3, 0, 0), 0.5));
  EXPECT_EQ(nested.Build_BSPTree(0, 0), Error::No_errors);
  ProjectionBSPTree outer(false, false);
  EXPECT_EQ(outer.Add_SubordinateProjectionBSPTree(&nested), Error::No_errors);
  scene.Object(&outer, Cube(Vector3D(0, 5, 0), 0.5));
  EXPECT_EQ(outer.Build_BSPTree(0, 0), Error::No_errors);

  // The inner cube ends at y = 0.5, so the distance from y = 1 is 0.5. The cube added to the outer
  // tree starts at y = 4.5 and is 3.5 away.
  Search const s = Project(outer, Vector3D(0, 1, 0), nullptr);
  EXPECT_EQ(s.error, Error::No_errors);
  EXPECT_EQ(s.result.end1.entity, inner->Inquire_Spot());
  EXPECT_DOUBLE_EQ(s.result.distance, 0.5);
  // The outer tree counts the nested one as a single object, while the nested tree runs a query of
  // its own and keeps its own counters for the cube that was found.
  ProjectionObjectStatistics const subtree = outer.Inquire_ObjectStatistics(1);
  EXPECT_EQ(subtree.numAttempts, 1u);
  EXPECT_EQ(subtree.numHits, 1u);
  EXPECT_EQ(subtree.numKept, 1u);
  EXPECT_EQ(nested.Inquire_QueryCount(), 1);
  EXPECT_EQ(nested.Inquire_ObjectStatistics(Kind).numKept, 1u);
}

TEST(ProjectionBSPTreePointProjector, AgreesWithBruteForceOnRandomObjects)
{
  // The fixed seed gives the same sequence in each run, so a failing query number can be
  // reproduced with the same build. The order in which a constructor's arguments are evaluated is
  // left to the compiler, so coordinates may differ between compilers.
  std::mt19937 random(20261227);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  std::vector<RQTest::TestSpot*> spots;
  for (int i = 0; i < 1000; i++)
  {
    Vector3D const c(unit(random), unit(random), unit(random));
    double const h = 0.02 * unit(random);
    RQTest::TestSpot* spot = scene.Spot(Cube(c, h));
    spots.push_back(spot);
    // Every third object gets a box that is too large by 0.01, so box distances and true distances
    // do not always rank the objects alike.
    new RQTest::TestBoxObject(&tree, spot, nullptr, nullptr, Margin(i % 3 == 0 ? 0.01 : 0.0));
  }
  EXPECT_EQ(tree.Build_BSPTree(0, 0), Error::No_errors);
  // Guards the purpose of the test: with only a few leaves, the search would hardly have to choose
  // between cells.
  EXPECT_GT(tree.Inquire_NumLeafCells(), 100u);

  Interval const window(0.0, 0.03);
  for (int q = 0; q < 300; q++)
  {
    // Coordinates run from -0.2 to 1.2, so queries fall both inside and outside the region of the
    // cubes.
    Vector3D const point(1.4 * unit(random) - 0.2, 1.4 * unit(random) - 0.2, 1.4 * unit(random) - 0.2);
    double best = 1e300;
    for (RQTest::TestSpot const* spot : spots)
    {
      Vector3D closest;
      best = std::min(best, RQTest::BoxClosestPoint(spot->Inquire_Box(), point, closest));
    }
    Search s = Project(tree, point, nullptr);
    ASSERT_EQ(s.error, Error::No_errors);
    EXPECT_EQ(s.result.distance, best) << q;
    Vector3D closest;
    // The entity is checked through its distance, not by its pointer, so that any of several
    // equally near objects is accepted.
    EXPECT_EQ(RQTest::BoxClosestPoint(static_cast<RQTest::TestSpot const*>(s.result.end1.entity)->Inquire_Box(),
                                      point, closest),
              best);

    s = Project(tree, point, &window);
    ASSERT_EQ(s.error, Error::No_errors);
    // The upper limit itself already counts as outside. The lower limit of 0 excludes no distance,
    // so only the upper one matters here.
    EXPECT_EQ(s.outside, best >= 0.03);
    if (best < 0.03)
      EXPECT_EQ(s.result.distance, best);
    else
      EXPECT_TRUE(IsReset(s.result));
  }
}

} // namespace
