// Tests of ProjectionBSPTree: the build passes and their limits, the spanning rule, the
// filing of objects that touch a split, the unbuilt state, two-dimensional trees, the box
// queries, ignoring, removal faults and merging.
#include "rq/surfaces/ProjectionBSPTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rq/object/Attribute.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/EntityError.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionTestObjects.h"

namespace
{

using RQ::Error;
using RQ::IntervalVector3D;
using RQ::Vector3D;
using RQTest::Box;
using RQTest::Cube;

// Plain trees by default: no tracking, three dimensions. The caller owns the tree; one handed to
// Merge is made with new instead, since Merge deletes it.
std::unique_ptr<ProjectionBSPTree> Tree(bool tracking = false, bool twoDimensional = false)
{
  return std::make_unique<ProjectionBSPTree>(tracking, twoDimensional);
}

// Small random cubes in [0, 1]^3 (fixed seed).
std::vector<IntervalVector3D> RandomCubes(int n, unsigned seed, double half = 0.01)
{
  // The generator's sequence is fixed by the standard but the distribution's isn't, so the boxes
  // repeat with one library and may differ with another. Tests should rest on properties of the
  // boxes, not on single coordinates.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<IntervalVector3D> boxes;
  for (int i = 0; i < n; i++)
  {
    // Separate declarators are evaluated from left to right. Drawn inside the constructor call,
    // the three numbers could be taken in any order, which would make the boxes depend on the
    // compiler.
    double const x = unit(random), y = unit(random), z = unit(random);
    // Only the centre is bound to the unit cube; a box can stick out of it by the half width.
    boxes.push_back(Cube(Vector3D(x, y, z), half));
  }
  return boxes;
}

// Visits a cell before its children, the low side first. It needs a real cell to start from, so
// the tree must have been built and not unbuilt since.
void ForEachCell(ProjectionBSPTreeCell const* cell, std::function<void(ProjectionBSPTreeCell const*)> const& visit)
{
  visit(cell);
  if (!cell->Is_Leaf())
  {
    ForEachCell(cell->Inquire_LowCell(), visit);
    ForEachCell(cell->Inquire_HighCell(), visit);
  }
}

// Compares addresses, not boxes, so two objects with equal boxes are told apart.
bool LeafHolds(ProjectionBSPTreeCell const* leaf, ProjectionObject const* object)
{
  for (unsigned long i = 0; i < leaf->Inquire_NumObjects(); i++)
    if (leaf->Inquire_Object(i) == object)
      return true;
  return false;
}

// Counts leaves, not entries: an object listed twice in one leaf would still add only one.
int LeavesHolding(ProjectionBSPTree const& tree, ProjectionObject const* object)
{
  int count = 0;
  ForEachCell(tree.Inquire_RootProjectionCell(), [&](ProjectionBSPTreeCell const* cell) {
    if (cell->Is_Leaf() && LeafHolds(cell, object))
      count++;
  });
  return count;
}

// Every leaf lists exactly the objects whose boxes meet it along the splits on its path.
void ExpectFilingInvariant(ProjectionBSPTree const& tree)
{
  // The objects come from the tree's own list, so one that was never filed in any leaf is noticed
  // as well.
  RQ::Array<ProjectionObject*> const objects = tree.Inquire_Objects();
  // Declared before it is assigned because the lambda calls itself through this variable, which it
  // captures by reference.
  std::function<void(ProjectionBSPTreeCell const*, IntervalVector3D const&)> walk;
  walk = [&](ProjectionBSPTreeCell const* cell, IntervalVector3D const& region) {
    if (cell->Is_Leaf())
    {
      // Equality checks both directions: an object missing from a leaf it meets fails, and so does
      // one listed in a leaf it doesn't meet.
      for (ProjectionObject* object : objects)
        EXPECT_EQ(LeafHolds(cell, object), object->Inquire_ObjectBox().Overlap(region));
      return;
    }
    EXPECT_EQ(cell->Inquire_NumObjects(), 0u);
    // Both halves keep the split position as a bound. A box that ends exactly there therefore
    // overlaps both regions and is expected in both children.
    IntervalVector3D low = region, high = region;
    short const axis = cell->Inquire_SplitDirection();
    low[axis].Max() = cell->Inquire_SplitPosition();
    high[axis].Min() = cell->Inquire_SplitPosition();
    walk(cell->Inquire_LowCell(), low);
    walk(cell->Inquire_HighCell(), high);
  };
  // Starts from the whole extent box and narrows it by the splits alone, independently of the
  // boxes stored in the cells. The tree has to be built.
  walk(tree.Inquire_RootProjectionCell(), tree.Inquire_ExtentBox());
}

TEST(ProjectionBSPTree, DefaultLimitsAreNinetySixLevelsAndEightObjects)
{
  // Points piled in one corner can only be parted by ever smaller cells: every pass
  // reaches its level limit, so the passes run up to the default limit.
  RQTest::SpotScene scene;
  auto tree = Tree();
  for (int i = 0; i < 200; i++)
    scene.Object(tree.get(), IntervalVector3D(Vector3D(0.0, 0.0, 0.0)));
  scene.Object(tree.get(), IntervalVector3D(Vector3D(1.0, 1.0, 1.0)));

  EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
  EXPECT_EQ(tree->Inquire_MaxLevel(), 96);
  EXPECT_EQ(tree->Inquire_MaxLeafLevel(), 96u);
  EXPECT_EQ(tree->Inquire_MaxObjectsPerCell(), 8);
  // Each split leaves the pile at the origin in one child and makes the other a leaf, so every
  // level adds one leaf. 96 splits give 97 leaves and 96 + 97 = 193 cells.
  EXPECT_EQ(tree->Inquire_NumLeafCells(), 97u);
  EXPECT_EQ(tree->Inquire_NumCells(), 193u);
  ExpectFilingInvariant(*tree);

  auto limited = Tree();
  for (int i = 0; i < 200; i++)
    scene.Object(limited.get(), IntervalVector3D(Vector3D(0.0, 0.0, 0.0)));
  scene.Object(limited.get(), IntervalVector3D(Vector3D(1.0, 1.0, 1.0)));
  // An explicit limit replaces the default: the same pile now stops at level 30.
  EXPECT_EQ(limited->Build_BSPTree(30, 0), Error::No_errors);
  EXPECT_EQ(limited->Inquire_MaxLevel(), 30);
  EXPECT_EQ(limited->Inquire_MaxLeafLevel(), 30u);
}

TEST(ProjectionBSPTree, LeafSplitsOnlyAboveTheObjectLimit)
{
  struct Case
  {
    int objects;
    int maxObjectsPerCell;
    bool split;
  };
  // The limit itself is still allowed in a leaf: 8 objects stay together under the default of 8
  // and 9 don't. The last two cases show a given limit replacing the default in either direction.
  for (Case const& c : {Case{8, 0, false}, Case{9, 0, true}, Case{3, 2, true}, Case{12, 12, false}})
  {
    SCOPED_TRACE(c.objects);
    RQTest::SpotScene scene;
    auto tree = Tree();
    for (IntervalVector3D const& box : RandomCubes(c.objects, 7))
      scene.Object(tree.get(), box);
    EXPECT_EQ(tree->Build_BSPTree(0, c.maxObjectsPerCell), Error::No_errors);
    EXPECT_EQ(tree->Inquire_NumCells() > 1, c.split);
    if (!c.split)
    {
      // An unsplit tree is a lone root that lists all its objects.
      EXPECT_EQ(tree->Inquire_RootProjectionCell()->Inquire_NumObjects(), static_cast<unsigned long>(c.objects));
    }
    ExpectFilingInvariant(*tree);
  }
}

TEST(ProjectionBSPTree, LevelLimitBelowEightKeepsTheRoot)
{
  RQTest::SpotScene scene;
  auto tree = Tree();
  for (IntervalVector3D const& box : RandomCubes(50, 3))
    scene.Object(tree.get(), box);
  // 50 objects are far above the default limit of 8, so it is the level limit of 5 alone that
  // keeps the root whole. The limit is recorded all the same.
  EXPECT_EQ(tree->Build_BSPTree(5, 0), Error::No_errors);
  EXPECT_EQ(tree->Inquire_NumCells(), 1u);
  EXPECT_EQ(tree->Inquire_MaxLevel(), 5);
  EXPECT_EQ(tree->Inquire_RootProjectionCell()->Inquire_NumObjects(), 50u);
  // A later build refines the same root.
  EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
  EXPECT_GT(tree->Inquire_NumCells(), 1u);
  ExpectFilingInvariant(*tree);
}

TEST(ProjectionBSPTree, AxesAreDisabledAboveNinetyNinePercentSpanning)
{
  // Boxes filling the whole cell span it on every axis; the central one straddles every
  // midpoint without spanning.
  IntervalVector3D const full = Box(0, 1, 0, 1, 0, 1);
  IntervalVector3D const central = Box(0.45, 0.55, 0.45, 0.55, 0.45, 0.55);
  struct Case
  {
    int spanning;
    bool leaf;
  };
  // With the central box added, 199 of 200 objects span the cell, 99.5 percent, which disables the
  // axes. 99 of 100 is exactly 99 percent and doesn't, so the bound itself still permits a split.
  for (Case const& c : {Case{199, true}, Case{99, false}})
  {
    SCOPED_TRACE(c.spanning);
    RQTest::SpotScene scene;
    auto tree = Tree();
    for (int i = 0; i < c.spanning; i++)
      scene.Object(tree.get(), full);
    scene.Object(tree.get(), central);
    EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
    ProjectionBSPTreeCell const* root = tree->Inquire_RootProjectionCell();
    EXPECT_EQ(root->Is_Leaf(), c.leaf);
    for (short axis = 0; axis < 3; axis++)
      EXPECT_EQ(root->Inquire_SplitDisabled(axis), c.leaf);
  }

  // A split that hands every object to both children tests the axis again there: on the
  // high side the partial box spans the child too, so x is disabled for it alone.
  {
    RQTest::SpotScene scene;
    auto tree = Tree();
    for (int i = 0; i < 99; i++)
      scene.Object(tree.get(), full);
    // Spans y and z but not x. At the root that makes 100 of 100 on y and z, which disables them,
    // and 99 of 100 on x, which leaves it as the only axis to split.
    scene.Object(tree.get(), Box(0.4, 1, 0, 1, 0, 1));
    EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
    ProjectionBSPTreeCell const* root = tree->Inquire_RootProjectionCell();
    ASSERT_FALSE(root->Is_Leaf());
    EXPECT_EQ(root->Inquire_SplitDirection(), 0);
    // On [0.5, 1] the partial box spans x as well, 100 of 100. With y and z already disabled no
    // axis is left, so the cell stays a leaf despite its 100 objects. On [0, 0.5] the box starts
    // at 0.4, so x stays enabled there.
    EXPECT_TRUE(root->Inquire_HighCell()->Is_Leaf());
    EXPECT_EQ(root->Inquire_HighCell()->Inquire_NumObjects(), 100u);
    EXPECT_TRUE(root->Inquire_HighCell()->Inquire_SplitDisabled(0));
    EXPECT_FALSE(root->Inquire_LowCell()->Inquire_SplitDisabled(0));
  }

  // Slabs that span x and y: only z is split, and x and y stay disabled below.
  RQTest::SpotScene scene;
  auto tree = Tree();
  // Twenty thin slabs stacked along z exceed the limit of 8, so the tree has to split, and z is
  // the one axis they don't span.
  for (int i = 0; i < 20; i++)
    scene.Object(tree.get(), Box(0, 1, 0, 1, 0.05 * i, 0.05 * i + 0.01));
  EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
  ForEachCell(tree->Inquire_RootProjectionCell(), [](ProjectionBSPTreeCell const* cell) {
    EXPECT_TRUE(cell->Inquire_SplitDisabled(0));
    EXPECT_TRUE(cell->Inquire_SplitDisabled(1));
    if (!cell->Is_Leaf())
    {
      EXPECT_EQ(cell->Inquire_SplitDirection(), 2);
    }
  });
  // Without this a tree that never split would pass the walk above, as its root alone satisfies
  // it.
  EXPECT_FALSE(tree->Inquire_RootProjectionCell()->Is_Leaf());
  ExpectFilingInvariant(*tree);
}

TEST(ProjectionBSPTree, ObjectTouchingTheSplitLiesInBothChildren)
{
  // Slabs across y and z, spread along x over [0, 1]: the root splits x at 0.5.
  RQTest::SpotScene scene;
  auto tree = Tree();
  ProjectionObject* below = nullptr;
  ProjectionObject* above = nullptr;
  // The slabs are 0.05 wide, so [0.45, 0.5] and [0.5, 0.55] touch the split from either side while
  // the other eight lie clear of it, four on each side. Ten objects exceed the limit of 8, which
  // forces the split.
  for (double x : {0.0, 0.1, 0.2, 0.3, 0.45, 0.5, 0.6, 0.7, 0.8, 0.95})
  {
    ProjectionObject* const object = scene.Object(tree.get(), Box(x, x + 0.05, 0, 1, 0, 1));
    if (x == 0.45)
      below = object;
    if (x == 0.5)
      above = object;
  }
  EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
  ProjectionBSPTreeCell const* root = tree->Inquire_RootProjectionCell();
  ASSERT_FALSE(root->Is_Leaf());
  EXPECT_EQ(root->Inquire_SplitDirection(), 0);
  EXPECT_EQ(root->Inquire_SplitPosition(), 0.5);
  ASSERT_TRUE(root->Inquire_LowCell()->Is_Leaf());
  ASSERT_TRUE(root->Inquire_HighCell()->Is_Leaf());
  for (ProjectionBSPTreeCell const* child : {root->Inquire_LowCell(), root->Inquire_HighCell()})
  {
    // Four slabs of its own side and the two touching ones make 6, so neither child is split
    // again.
    EXPECT_EQ(child->Inquire_NumObjects(), 6u);
    EXPECT_TRUE(LeafHolds(child, below));
    EXPECT_TRUE(LeafHolds(child, above));
  }

  // A query box touching the split reaches both leaves and reports each object once.
  RQ::Array<ProjectionObject*> found;
  // The box has no width in x and lies on the split plane. Touching counts as meeting, so both
  // slabs are found, though each is listed in two leaves.
  EXPECT_EQ(tree->Intersect_Box(Box(0.5, 0.5, 0.2, 0.3, 0.2, 0.3), found), Error::No_errors);
  ASSERT_EQ(found.Size(), 2);
  EXPECT_NE(found.IndexOf(below), -1);
  EXPECT_NE(found.IndexOf(above), -1);
}

TEST(ProjectionBSPTree, ObjectOutsideABuiltTreeUnbuildsIt)
{
  RQTest::RecordingErrorHandler log;
  RQTest::SpotScene scene;
  auto tree = Tree();
  for (IntervalVector3D const& box : RandomCubes(20, 11))
    scene.Object(tree.get(), box);
  EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);

  // Inside the box: filed at once.
  ProjectionObject* inside = scene.Object(tree.get(), Cube(Vector3D(0.5, 0.5, 0.5), 0.01));
  ASSERT_NE(tree->Inquire_RootCell(), nullptr);
  RQ::Array<ProjectionObject*> found;
  EXPECT_EQ(tree->Intersect_Box(Cube(Vector3D(0.5, 0.5, 0.5), 0.001), found), Error::No_errors);
  EXPECT_NE(found.IndexOf(inside), -1);
  ExpectFilingInvariant(*tree);

  // Outside: the cells go until the tree is built again.
  IntervalVector3D const far = Box(5, 6, 5, 6, 5, 6);
  ProjectionObject* outside = scene.Object(tree.get(), far);
  EXPECT_EQ(tree->Inquire_RootCell(), nullptr);
  EXPECT_EQ(tree->Inquire_NumCells(), 0u);
  // The extent box takes in the new object at once, even though the cells are gone.
  EXPECT_EQ(tree->Inquire_ExtentBox().X().Max(), 6.0);
  // Drops what was logged so far, so that the comparison below sees the messages of the next query
  // only.
  log.Forget();
  // The query box lies inside the grown extent box, so cells are needed and their absence is an
  // error.
  EXPECT_EQ(tree->Intersect_Box(far, found), Error::Invalid_bsptree);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{"ProjectionBSPTree::Intersect_Box:  ProjectionBSPTree "
                                                         "contains no ProjectionBSPTreeCells!\n"});
  // The array still held the objects of the earlier query; a failed query empties it too.
  EXPECT_EQ(found.Size(), 0);
  // A box that misses the extent box is no error.
  EXPECT_EQ(tree->Intersect_Box(Box(9, 10, 9, 10, 9, 10), found), Error::No_errors);

  EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
  EXPECT_EQ(tree->Intersect_Box(far, found), Error::No_errors);
  ASSERT_EQ(found.Size(), 1);
  EXPECT_EQ(found[0], outside);
  ExpectFilingInvariant(*tree);

  // A tree built while empty takes the box of its first object.
  auto empty = Tree();
  EXPECT_EQ(empty->Build_BSPTree(0, 0), Error::No_errors);
  EXPECT_EQ(empty->Intersect_Box(far, found), Error::No_errors);
  EXPECT_EQ(found.Size(), 0);
  scene.Object(empty.get(), far);
  EXPECT_EQ(empty->Inquire_RootCell(), nullptr);
  EXPECT_EQ(empty->Inquire_ExtentBox().X(), RQ::Interval(5, 6));
  EXPECT_EQ(empty->Inquire_ExtentBox().Z(), RQ::Interval(5, 6));
}

TEST(ProjectionBSPTree, TwoDimensionalTreeNeverSplitsZ)
{
  // Both kinds of tree get the same boxes, so a difference in the splits comes from the dimension
  // flag alone.
  std::vector<IntervalVector3D> const boxes = RandomCubes(300, 5);
  for (bool twoDimensional : {false, true})
  {
    SCOPED_TRACE(twoDimensional);
    RQTest::SpotScene scene;
    auto tree = Tree(false, twoDimensional);
    for (IntervalVector3D const& box : boxes)
      scene.Object(tree.get(), box);
    EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
    int zSplits = 0;
    double measure = 0.0;
    ForEachCell(tree->Inquire_RootProjectionCell(), [&](ProjectionBSPTreeCell const* cell) {
      if (!cell->Is_Leaf())
        zSplits += cell->Inquire_SplitDirection() == 2;
      else if (cell->Inquire_NumObjects() > 0)
      {
        IntervalVector3D const& b = cell->Inquire_ExtentBox();
        // Recomputes the measure of the non-empty leaves from their boxes. In two dimensions it is
        // an area, so the z width is left out.
        measure += b.X().Width() * b.Y().Width() * (twoDimensional ? 1.0 : b.Z().Width());
      }
    });
    // Works in both directions: the two-dimensional tree must have no z split, and the
    // three-dimensional one must have at least one, which shows that these boxes do call for it.
    EXPECT_EQ(zSplits == 0, twoDimensional);
    // The tolerance is relative, as the tree may add up the leaves in another order and round
    // differently.
    EXPECT_NEAR(tree->Inquire_NonEmptyVolume(), measure, 1e-12 * measure);
    ExpectFilingInvariant(*tree);
  }
}

TEST(ProjectionBSPTree, IgnoredObjectsAreSkippedByTheNextQueryOnly)
{
  RQTest::SpotScene scene;
  auto tree = Tree();
  std::vector<ProjectionObject*> objects;
  for (IntervalVector3D const& box : RandomCubes(30, 2))
    objects.push_back(scene.Object(tree.get(), box));
  EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
  RQ::Array<ProjectionObject*> ignored;
  ignored.Append(objects[4]);
  ignored.Append(objects[17]);
  EXPECT_EQ(tree->Ignore_Objects(ignored), Error::No_errors);

  // Encloses every cube, including those that stick out of the unit cube, so only the ignored
  // objects can be missing.
  IntervalVector3D const all = Box(-1, 2, -1, 2, -1, 2);
  RQ::Array<ProjectionObject*> found;
  EXPECT_EQ(tree->Intersect_Box(all, found), Error::No_errors);
  EXPECT_EQ(found.Size(), 28);
  EXPECT_EQ(found.IndexOf(objects[4]), -1);
  EXPECT_EQ(found.IndexOf(objects[17]), -1);
  EXPECT_EQ(tree->Intersect_Box(all, found), Error::No_errors);
  // All 30 are back without any call to restore them. The count also shows that a query replaces
  // the contents of the array: appending would give 28 + 30 = 58.
  EXPECT_EQ(found.Size(), 30);
}

TEST(ProjectionBSPTree, ObjectInSeveralLeavesIsReportedOnce)
{
  RQTest::SpotScene scene;
  auto tree = Tree();
  std::vector<ProjectionObject*> objects;
  for (IntervalVector3D const& box : RandomCubes(60, 9))
    objects.push_back(scene.Object(tree.get(), box));
  ProjectionObject* const wide = scene.Object(tree.get(), Box(0.3, 0.7, 0.3, 0.7, 0.3, 0.7));
  objects.push_back(wide);
  EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
  // Makes sure the wide box really is listed several times; otherwise finding it once below would
  // prove nothing.
  EXPECT_GE(LeavesHolding(*tree, wide), 4);

  RQ::Array<ProjectionObject*> found;
  EXPECT_EQ(tree->Intersect_Box(Box(0, 1, 0, 1, 0, 1), found), Error::No_errors);
  // 60 small cubes and the wide one. Each small cube has its centre in the query box, so all of
  // them meet it.
  EXPECT_EQ(found.Size(), 61);
  for (ProjectionObject* object : objects)
    EXPECT_EQ(std::count(found.begin(), found.end(), object), 1);

  // A box query reports exactly the objects whose boxes meet it.
  IntervalVector3D const query = Box(0.2, 0.5, 0.1, 0.6, 0.4, 0.9);
  EXPECT_EQ(tree->Intersect_Box(query, found), Error::No_errors);
  for (ProjectionObject* object : objects)
    EXPECT_EQ(found.IndexOf(object) != -1, object->Inquire_ObjectBox().Overlap(query));
}

TEST(ProjectionBSPTree, EntityListsAreUniqueInFirstObjectOrderOrComplete)
{
  RQTest::SpotScene scene;
  auto tree = Tree();
  RQTest::TestSpot* first = scene.Spot(Box(0, 0, 0, 0, 0, 0));
  RQTest::TestSpot* second = scene.Spot(Box(0, 0, 0, 0, 0, 0));
  std::vector<IntervalVector3D> const boxes = RandomCubes(10, 4);
  // Ten objects share two entities: even numbers refer to the second spot, odd ones to the first.
  // The pointer isn't kept here, since the constructor enters the object in the tree.
  for (int i = 0; i < 10; i++)
    new RQTest::TestBoxObject(tree.get(), scene.Spot(boxes[i]), i % 2 ? first : second, nullptr);
  EXPECT_EQ(tree->Build_BSPTree(0, 2), Error::No_errors);
  IntervalVector3D const all = Box(-1, 2, -1, 2, -1, 2);

  // The order in which a query meets the objects depends on the cells, so the object query
  // supplies the order that the entity lists are compared with.
  RQ::Array<ProjectionObject*> objects;
  EXPECT_EQ(tree->Intersect_Box(all, objects), Error::No_errors);
  ASSERT_EQ(objects.Size(), 10);
  RQ::EntityList<RQ::Entity> entities;
  // With false there is one entry per object, so the same entity turns up repeatedly.
  EXPECT_EQ(tree->Intersect_Box(all, entities, false), Error::No_errors);
  ASSERT_EQ(entities.Size(), 10);
  for (int i = 0; i < 10; i++)
    EXPECT_EQ(entities[i], objects[i]->Inquire_Entity());

  // With true an entity is listed only where it first turns up, which leaves the two spots. The
  // list is refilled, not extended.
  EXPECT_EQ(tree->Intersect_Box(all, entities, true), Error::No_errors);
  ASSERT_EQ(entities.Size(), 2);
  EXPECT_EQ(entities[0], objects[0]->Inquire_Entity());
  EXPECT_NE(entities[1], entities[0]);
}

TEST(ProjectionBSPTree, RemovingAnObjectMissingFromALeafIsAFault)
{
  RQTest::RecordingErrorHandler log;
  RQTest::SpotScene scene;
  auto tree = Tree();
  std::vector<RQTest::TestBoxObject*> objects;
  for (IntervalVector3D const& box : RandomCubes(40, 6))
    objects.push_back(scene.Object(tree.get(), box));
  EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
  // The fault needs leaves that don't list the object: with several of them a small cube is absent
  // from some.
  ASSERT_GT(tree->Inquire_NumLeafCells(), 2u);

  // Removed and filed again: no fault.
  EXPECT_EQ(tree->Remove_Object(objects[0]), Error::No_errors);
  EXPECT_EQ(LeavesHolding(*tree, objects[0]), 0);
  EXPECT_EQ(tree->Insert_Object(objects[0]), Error::No_errors);
  ExpectFilingInvariant(*tree);

  // Its box grew after it was filed.
  objects[1]->Reshape(Box(0, 1, 0, 1, 0, 1));
  log.Forget();
  EXPECT_EQ(tree->Remove_Object(objects[1]), Error::Invalid_entity);
  // Exactly one message is expected, although the object is missing from more than one leaf.
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{
              "INTERNAL ERROR:  ProjectionBSPTree::Remove_Object_Recursively:  ProjectionObject not found!\n"});
}

TEST(ProjectionBSPTree, MergeMovesTheObjectsAndDeletesTheSource)
{
  RQTest::SpotScene scene;
  auto tree = Tree(true);
  std::vector<IntervalVector3D> const boxes = RandomCubes(12, 8);
  for (int i = 0; i < 5; i++)
    scene.Object(tree.get(), boxes[i]);
  // A bare pointer, because Merge takes over the source and deletes it; an owning pointer here
  // would delete it a second time.
  ProjectionBSPTree* source = new ProjectionBSPTree(true, false);
  std::vector<RQ::Entity*> moved;
  for (int i = 5; i < 12; i++)
  {
    scene.Object(source, boxes[i]);
    // The last spot in the scene is the one made by the call just above.
    moved.push_back(scene.spots.back().get());
  }
  // Taken before the merge, since the source can't be asked afterwards. The objects themselves
  // live on in the other tree, so the pointers remain good for comparison.
  RQ::Array<ProjectionObject*> const sourceObjects = source->Inquire_Objects();

  EXPECT_EQ(tree->Merge(source), Error::No_errors);
  RQ::Array<ProjectionObject*> const objects = tree->Inquire_Objects();
  ASSERT_EQ(objects.Size(), 12);
  for (int i = 0; i < 7; i++)
  {
    // The moved objects follow the five that were there, in the order they had in the source:
    // source object 0 becomes number 5, and the last one number 11.
    EXPECT_EQ(objects[5 + i], sourceObjects[i]);
    EXPECT_EQ(objects[5 + i]->Inquire_Tree(), tree.get());
    // Tracked by this tree alone.
    RQ::EntityList<RQ::Attribute> attributes;
    moved[i]->Inquire_Attributes(nullptr, &attributes, nullptr);
    // A single attribute means the source's tracking has been taken off and not merely
    // supplemented by that of the new tree.
    ASSERT_EQ(attributes.Size(), 1);
    EXPECT_EQ(attributes[0]->Inquire_AttributeRegistry(), tree->Inquire_AttributeRegistry());
  }
  EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
  RQ::Array<ProjectionObject*> found;
  // Objects keep the order of their boxes through the merge, so box 9 belongs to object 9.
  EXPECT_EQ(tree->Intersect_Box(boxes[9], found), Error::No_errors);
  EXPECT_NE(found.IndexOf(objects[9]), -1);

  // An empty source is accepted, here one without tracking, and adds nothing to the 12 objects. It
  // is handed over for deletion like the first.
  EXPECT_EQ(tree->Merge(new ProjectionBSPTree(false, false)), Error::No_errors);
  EXPECT_EQ(tree->Inquire_NumObjects(), 12);
}

} // namespace

TEST(ProjectionBSPTree, EmptyNestedTreeLeavesTheBoxAndTheCellsAlone)
{
  for (bool const built : {false, true})
  {
    SCOPED_TRACE(built ? "built" : "not built");
    RQTest::SpotScene scene;
    ProjectionBSPTree empty(false, false); // outlives the tree that refers to it
    auto tree = Tree();
    scene.Object(tree.get(), Box(5, 6, 5, 6, 5, 6));
    // Lies within the first box, so the extent stays [5, 6] on each axis.
    scene.Object(tree.get(), Box(5.5, 6, 5.5, 6, 5.5, 6));
    if (built)
    {
      ASSERT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
    }
    // The case rests on this: a tree without objects has an unset box, which must not be merged
    // into the outer extent as if it were a real one.
    ASSERT_FALSE(empty.Inquire_ExtentBox().X().Valid());
    EXPECT_EQ(tree->Add_SubordinateProjectionBSPTree(&empty), Error::No_errors);
    // The nested tree counts as one object next to the two boxes, even though it is empty.
    EXPECT_EQ(tree->Inquire_NumObjects(), 3);
    for (int axis = 0; axis < 3; axis++)
      EXPECT_EQ(tree->Inquire_ExtentBox()[axis], RQ::Interval(5, 6)) << axis;
    // Cells stay if there were any, and none appear if there weren't. An object with a real box
    // outside the extent would have unbuilt the tree.
    EXPECT_EQ(tree->Inquire_RootCell() != nullptr, built);
  }
}
