// Tests of the projection object base: the description table, the temporary entities and
// the ownership of nested trees.
#include "rq/surfaces/ProjectionObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rq/base/TransformMatrix.h"
#include "rq/object/Attribute.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/EntityError.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq/surfaces/ProjectionBSPTreeObject.h"
#include "rq/surfaces/ProjectionTemporaryEntity.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionTestObjects.h"

namespace
{

using RQ::Error;
using RQ::Vector3D;
using RQTest::Box;
using RQTest::Cube;

TEST(ProjectionObject, DescriptionsOfTheClassIdentifiers)
{
  struct Case
  {
    // Kept as int so that a failure prints a number and not a character; the call below narrows it
    // to the type the function takes.
    int classID;
    char const* text;
  };
  // The table has gaps: 0, 3, 197 and 255 all give the undefined text. 197 is also the identifier
  // that temporary entities carry, so they have no description of their own here.
  for (Case const& c : {Case{0, "Undefined ProjectionObject"}, Case{1, "Subordinate ProjectionBSPTree"},
                        Case{3, "Undefined ProjectionObject"}, Case{17, "Bezier Segment"},
                        Case{26, "Implicit Geometry"}, Case{130, "CMeshSheetFace"},
                        Case{139, "CurvedFace Bezier Isoparm Segment"}, Case{141, "CurvedVertex"},
                        Case{197, "Undefined ProjectionObject"}, Case{255, "Undefined ProjectionObject"}})
    EXPECT_STREQ(ProjectionObject::ClassID_Inquire_Description(static_cast<unsigned char>(c.classID)), c.text)
      << c.classID;
}

TEST(ProjectionObject, TemporaryEntityIsItsOwnObject)
{
  RQTest::RecordingErrorHandler log;
  auto tree = std::make_unique<ProjectionBSPTree>(true, false);
  auto* first = new RQTest::TestTemporaryEntity(tree.get(), Cube(Vector3D(0, 0, 0), 1));
  auto* second = new RQTest::TestTemporaryEntity(tree.get(), Cube(Vector3D(5, 0, 0), 1));

  EXPECT_EQ(first->Inquire_ProjectionClassID(), 197);
  // The object answers with itself as entity, so the tree watches the very object it files.
  EXPECT_EQ(first->Inquire_Entity(), first);
  EXPECT_EQ(first->Inquire_SubEntity(), nullptr);
  EXPECT_STREQ(first->Inquire_Description(), "ProjectionTemporaryEntity");
  EXPECT_STREQ(ProjectionTemporaryEntity::Static_ClassID().Inquire_Description(), "ProjectionTemporaryEntity");
  EXPECT_TRUE(first->Is_InClassID(RQ::Entity::Static_ClassID()));
  EXPECT_FALSE(first->Is_InClassID(RQTest::TestSpot::Static_ClassID()));
  EXPECT_EQ(ProjectionTemporaryEntity::Downcast(static_cast<RQ::Entity*>(first)), first);
  RQ::IntervalVector3D box;
  EXPECT_EQ(first->Inquire_ExtentBox(box), Error::No_errors);
  EXPECT_EQ(box.X(), RQ::Interval(-1, 1));
  // The union of -1 to 1 and 4 to 6, already available before the tree is built.
  EXPECT_EQ(tree->Inquire_ExtentBox().X(), RQ::Interval(-1, 6));

  // Never copied, transformed, scanned, remapped or written.
  EXPECT_EQ(first->Test_InternalCopy(), nullptr);
  RQ::TransformMatrix identity;
  EXPECT_EQ(first->Test_InternalTransform(identity), Error::Not_implemented);
  EXPECT_EQ(first->Test_ScanSupport(), Error::Not_implemented);
  EXPECT_EQ(first->Test_MapReferences(), Error::Not_implemented);
  EXPECT_EQ(first->Test_WriteNative(), Error::Not_implemented);
  RQ::Array<RQ::EntityError> errors;
  // The refused operations above are not integrity errors: the check passes and adds nothing to
  // the list.
  EXPECT_EQ(first->Check_Integrity(0, &errors), Error::No_errors);
  EXPECT_EQ(errors.Size(), 0);

  // Tracked on itself; deleting it as an entity takes it out of its tree.
  RQ::Array<ProjectionObject*> found;
  // Built before the deletion, so that deleting the second entity has to take it out of the cells
  // as well as off the object list.
  EXPECT_EQ(tree->Build_BSPTree(0, 0), Error::No_errors);
  RQ::Array<ProjectionObject*> tracked;
  EXPECT_EQ(tree->Entities_Inquire_ProjectionObjects(RQ::EntityList<RQ::Entity>(second), tracked), Error::No_errors);
  ASSERT_EQ(tracked.Size(), 1);
  EXPECT_EQ(tracked[0], static_cast<ProjectionObject*>(second));
  // Deleted through its entity side, without a call to the tree. The object is its own watched
  // entity, so the tree must drop it, leaving one of two.
  EXPECT_EQ(second->Delete(), Error::No_errors);
  EXPECT_EQ(tree->Inquire_NumObjects(), 1);
  EXPECT_EQ(tree->Intersect_Box(Cube(Vector3D(5, 0, 0), 0.5), found), Error::No_errors);
  EXPECT_EQ(found.Size(), 0);

  // The tree deletes the other one with itself, its attribute first.
  tree.reset();
  EXPECT_TRUE(log.Messages().empty());
}

TEST(ProjectionObject, NestedTreeIsDeletedOnlyWhenOwned)
{
  for (bool owns : {false, true})
  {
    SCOPED_TRACE(owns);
    RQTest::SpotScene scene;
    // The nested tree tracks its entities, so the inner object leaves an attribute on the spot.
    // That attribute later tells whether the nested tree is still alive.
    auto* nested = new ProjectionBSPTree(true, false);
    RQTest::TestBoxObject* inner = scene.Object(nested, Cube(Vector3D(1, 2, 3), 0.5));
    EXPECT_EQ(nested->Build_BSPTree(0, 0), Error::No_errors);
    auto outer = std::make_unique<ProjectionBSPTree>(false, false);
    auto* object = new ProjectionBSPTreeObject(outer.get(), nested, owns);
    EXPECT_EQ(object->Inquire_ProjectionClassID(), 1);
    EXPECT_EQ(object->Inquire_Entity(), nullptr);
    EXPECT_EQ(object->Inquire_SubordinateProjectionBSPTree(), nested);
    // The object takes its box from the nested tree's extent: 2 - 0.5 to 2 + 0.5 in y.
    EXPECT_EQ(object->Inquire_ObjectBox().Y(), RQ::Interval(1.5, 2.5));
    EXPECT_EQ(outer->Inquire_Objects()[0], static_cast<ProjectionObject*>(object));

    int attributes = 0;
    outer.reset();
    scene.spots[0]->Inquire_Attributes(nullptr, nullptr, &attributes);
    // The count is read from the spot and not from the nested tree, which no longer exists when it
    // was owned.
    EXPECT_EQ(attributes, owns ? 0 : 1);
    if (!owns)
    {
      EXPECT_EQ(nested->Inquire_Objects()[0], static_cast<ProjectionObject*>(inner));
      // When not owned, the nested tree is left to the caller. It must go before the scene, whose
      // spot still carries its attribute.
      delete nested;
    }
  }
}

TEST(ProjectionObject, StatisticsRecordIsTheTreesOwn)
{
  RQTest::SpotScene scene;
  ProjectionBSPTree tree(false, false);
  RQTest::BoxKind kind;
  // The identifier chooses the statistics record, so 131 and its neighbour 130 must stay apart.
  kind.classID = 131;
  RQTest::TestBoxObject* object = scene.Object(&tree, Cube(Vector3D(0, 0, 0), 1), true, kind);
  ProjectionObjectStatistics* record = object->Inquire_Stats();
  ASSERT_NE(record, nullptr);
  // The pointer leads to the tree's own record and not to a copy: the 3 added here is read back
  // through the tree.
  record->numHits += 3;
  EXPECT_EQ(tree.Inquire_ObjectStatistics(131).numHits, 3u);
  EXPECT_EQ(tree.Inquire_ObjectStatistics(130).numHits, 0u);
  // An object without a tree has no record to offer, so code handling such objects must expect
  // null or pass its own record to the queries.
  RQTest::TestBoxObject loose(nullptr, scene.Spot(Cube(Vector3D(0, 0, 0), 1)), nullptr, nullptr);
  EXPECT_EQ(loose.Inquire_Stats(), nullptr);
  EXPECT_EQ(loose.Inquire_Tree(), nullptr);
}

} // namespace
