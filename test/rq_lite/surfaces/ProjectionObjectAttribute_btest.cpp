// Tests of entity tracking in projection trees: deletion, splits and changes of watched
// entities, the lookups between entities and objects, and the life of the attributes.
#include "rq/surfaces/ProjectionObjectAttribute.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rq/object/Attribute.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/EntityError.h"
#include "rq/surfaces/ProjectionBSPTree.h"
#include "rq_lite/object/RecordingErrorHandler.h"
#include "rq_lite/surfaces/ProjectionTestObjects.h"

namespace
{

using RQ::Error;
using RQ::IntervalVector3D;
using RQ::Vector3D;
using RQTest::Box;
using RQTest::Cube;

// The only attributes on these spots are the ones tying them to the objects that watch them, so
// the count is the number of watching objects.
int AttributeCount(RQ::Entity const* entity)
{
  int count = 0;
  entity->Inquire_Attributes(nullptr, nullptr, &count);
  return count;
}

RQ::Array<ProjectionObject*> Found(ProjectionBSPTree const& tree, IntervalVector3D const& box)
{
  RQ::Array<ProjectionObject*> found;
  EXPECT_EQ(tree.Intersect_Box(box, found), Error::No_errors);
  return found;
}

// A tracking tree over a row of twelve spots along x, one object each, built.
struct TrackedRow
{
  // Members are destroyed in reverse order, so the tree and its objects go before the spots they
  // watch. Moving the scene below the tree would turn that round.
  RQTest::SpotScene scene;
  // The first argument is allowEntityModifications; without it the tree has no attribute registry
  // and cannot follow its entities.
  std::unique_ptr<ProjectionBSPTree> tree = std::make_unique<ProjectionBSPTree>(true, false);
  std::vector<RQTest::TestBoxObject*> objects;

  explicit TrackedRow(RQTest::BoxKind kind = RQTest::BoxKind())
  {
    // The cubes reach 0.25 to each side of x = 0 to 11, which leaves gaps of 0.5 between
    // neighbouring spots. A small query box around one spot, or inside a gap, therefore does not
    // touch the next spot.
    for (int i = 0; i < 12; i++)
      objects.push_back(scene.Object(tree.get(), Cube(Vector3D(i, 0, 0), 0.25), true, kind));
    EXPECT_EQ(tree->Build_BSPTree(0, 2), Error::No_errors);
  }
  RQTest::TestSpot* Spot(int i) { return scene.spots[i].get(); }
};

TEST(ProjectionObjectAttribute, DeletingAWatchedEntityRemovesItsObjects)
{
  TrackedRow row;
  // The raw pointer is kept because the holder in the scene gives the spot up below.
  RQTest::TestSpot* const doomed = row.Spot(3);
  // A second object watching the same spot through its sub-entity.
  RQTest::TestSpot* const owner = row.scene.Spot(Box(0, 0, 0, 0, 0, 0));
  // With a sub-entity given, the object watches that one and not the entity, so the attribute
  // lands on the doomed spot and none on the owner.
  new RQTest::TestBoxObject(row.tree.get(), doomed, owner, doomed);
  EXPECT_EQ(AttributeCount(doomed), 2);
  EXPECT_EQ(Found(*row.tree, doomed->Inquire_Box()).Size(), 2);

  RQTest::RecordingErrorHandler log;
  // The holder must let go first: Delete destroys the spot, and a holder still pointing to it
  // would delete it a second time.
  EXPECT_EQ(row.scene.spots[3].release()->Delete(), Error::No_errors);
  EXPECT_TRUE(log.Messages().empty());
  // Twelve objects of the row plus the extra one make 13; both watchers of the doomed spot are
  // gone, which leaves 11.
  EXPECT_EQ(row.tree->Inquire_NumObjects(), 11);
  EXPECT_EQ(Found(*row.tree, Cube(Vector3D(3, 0, 0), 0.3)).Size(), 0);
  RQ::Array<ProjectionObject*> const left = row.tree->Inquire_Objects();
  // The object no longer exists, so its old pointer may only be compared, not followed.
  EXPECT_EQ(left.IndexOf(row.objects[3]), -1);
  // The owner was only the entity, not the watched sub-entity.
  EXPECT_EQ(AttributeCount(owner), 0);
}

TEST(ProjectionObjectAttribute, SplitAddsAnObjectForKindsThatFollowEditsAndRemovesTheOthers)
{
  for (bool follows : {true, false})
  {
    SCOPED_TRACE(follows);
    RQTest::BoxKind kind;
    // Kinds that do not follow fall back to ProjectionObject's own handlers, which refuse the edit
    // with an error.
    kind.follows = follows;
    TrackedRow row(kind);
    // The piece spans x = 5.4 to 5.6, in the gap between spot 5, ending at 5.25, and spot 6,
    // starting at 5.75. Anything found there must be an object made for the piece.
    RQTest::TestSpot* const piece = row.scene.Spot(Cube(Vector3D(5.5, 0, 0), 0.1));
    RQTest::RecordingErrorHandler log;
    // The split is broadcast to the watching objects, and the code returned is what came back from
    // them.
    Error const result = row.Spot(5)->Split_Into(piece);
    RQ::Array<ProjectionObject*> const atPiece = Found(*row.tree, piece->Inquire_Box());
    if (follows)
    {
      EXPECT_EQ(result, Error::No_errors);
      EXPECT_TRUE(log.Messages().empty());
      EXPECT_EQ(row.tree->Inquire_NumObjects(), 13);
      ASSERT_EQ(atPiece.Size(), 1);
      EXPECT_EQ(atPiece[0]->Inquire_Entity(), piece);
      EXPECT_EQ(AttributeCount(piece), 1);
      // The object of the split spot stays in the tree and is still found at its old place.
      EXPECT_EQ(Found(*row.tree, row.Spot(5)->Inquire_Box()).IndexOf(row.objects[5]), 0);
    }
    else
    {
      EXPECT_EQ(result, Error::Invalid_entity);
      EXPECT_EQ(log.Texts("error"),
                std::vector<std::string>{"INTERNAL ERROR:  ProjectionObject::Owner_Split:  Entity not supported!\n"});
      EXPECT_EQ(atPiece.Size(), 0);
      // The refusal comes before any object is made for the piece, so nothing watches it.
      EXPECT_EQ(AttributeCount(piece), 0);
      // The split object may point into geometry the split changed: it is taken out.
      EXPECT_EQ(row.tree->Inquire_NumObjects(), 11);
      EXPECT_EQ(Found(*row.tree, row.Spot(5)->Inquire_Box()).Size(), 0);
      EXPECT_EQ(AttributeCount(row.Spot(5)), 0);
    }
  }
}

TEST(ProjectionObjectAttribute, ChangeRefilesFollowingKindsAndRemovesTheOthers)
{
  for (bool follows : {true, false})
  {
    SCOPED_TRACE(follows);
    RQTest::BoxKind kind;
    kind.follows = follows;
    TrackedRow row(kind);
    // The new box lies between spots 7 and 8, which end at 7.25 and start at 7.75, so only the
    // moved object can turn up there.
    IntervalVector3D const moved = Cube(Vector3D(7.5, 0.2, 0), 0.1);
    RQTest::RecordingErrorHandler log;
    Error const result = row.Spot(2)->Assign_Box(moved);
    RQ::Array<ProjectionObject*> const atNew = Found(*row.tree, moved);
    RQ::Array<ProjectionObject*> const atOld = Found(*row.tree, Cube(Vector3D(2, 0, 0), 0.2));
    if (follows)
    {
      EXPECT_EQ(result, Error::No_errors);
      EXPECT_TRUE(log.Messages().empty());
      // The same object is found at the new place and the count stays 12: it was refiled, not
      // replaced by a new one.
      EXPECT_NE(atNew.IndexOf(row.objects[2]), -1);
      EXPECT_EQ(atOld.Size(), 0);
      EXPECT_EQ(row.tree->Inquire_NumObjects(), 12);
      EXPECT_EQ(AttributeCount(row.Spot(2)), 1);
    }
    else
    {
      EXPECT_EQ(result, Error::Invalid_entity);
      EXPECT_EQ(log.Texts("error"),
                std::vector<std::string>{"INTERNAL ERROR:  ProjectionObject::Owner_Change:  Entity not supported!\n"});
      // A removed object must be missing from both places, or a later query would reach it through
      // a stale cell.
      EXPECT_EQ(atNew.Size(), 0);
      EXPECT_EQ(atOld.Size(), 0);
      EXPECT_EQ(row.tree->Inquire_NumObjects(), 11);
      EXPECT_EQ(AttributeCount(row.Spot(2)), 0);
    }
    // The neighbours are untouched.
    EXPECT_EQ(Found(*row.tree, row.Spot(3)->Inquire_Box()).IndexOf(row.objects[3]), 0);
  }
}

TEST(ProjectionObjectAttribute, EntitiesFindTheObjectsTheyAreWatchedFor)
{
  TrackedRow row;
  RQTest::TestSpot* const owner = row.scene.Spot(Box(0, 0, 0, 0, 0, 0));
  // A second watcher of spot 4, tied to it as sub-entity; the owner is named as entity but not
  // watched.
  ProjectionObject* const viaSubEntity = new RQTest::TestBoxObject(row.tree.get(), row.Spot(4), owner, row.Spot(4));
  RQ::EntityList<RQ::Entity> entities;
  entities.Append(row.Spot(4));
  entities.Append(owner);
  entities.Append(row.Spot(9));
  RQ::Array<ProjectionObject*> objects;
  EXPECT_EQ(row.tree->Entities_Inquire_ProjectionObjects(entities, objects), Error::No_errors);
  // Spot 4 gives two objects, the owner none and spot 9 one. They come in the order of the
  // entities asked for, and for one entity in the order the objects were made.
  ASSERT_EQ(objects.Size(), 3);
  EXPECT_EQ(objects[0], row.objects[4]);
  EXPECT_EQ(objects[1], viaSubEntity);
  EXPECT_EQ(objects[2], row.objects[9]);

  // Ignoring an entity skips its objects in the next query.
  EXPECT_EQ(row.tree->Ignore_Entities(RQ::EntityList<RQ::Entity>(row.Spot(4))), Error::No_errors);
  EXPECT_EQ(Found(*row.tree, row.Spot(4)->Inquire_Box()).Size(), 0);
  // The same query again finds both objects: the ignoring lasted for one query only.
  EXPECT_EQ(Found(*row.tree, row.Spot(4)->Inquire_Box()).Size(), 2);

  // A tree without tracking cannot answer.
  RQTest::RecordingErrorHandler log;
  ProjectionBSPTree plain(false, false);
  EXPECT_EQ(plain.Inquire_AttributeRegistry(), nullptr);
  EXPECT_EQ(plain.Entities_Inquire_ProjectionObjects(entities, objects), Error::Invalid_specification);
  // The array still held the three objects from the query above, so a refused call also empties
  // it.
  EXPECT_EQ(objects.Size(), 0);
  EXPECT_EQ(plain.Ignore_Entities(entities), Error::Invalid_specification);
  std::string const message = "ProjectionBSPTree::Entities_Inquire_ProjectionObjects:  ProjectionBSPTree not "
                              "created with allowEntityModifications = true!\n";
  // Both calls report the same text, so Ignore_Entities fails under the name of the lookup.
  EXPECT_EQ(log.Texts("error"), (std::vector<std::string>{message, message}));
}

TEST(ProjectionObjectAttribute, AttributesLeaveWithTheirObjectsAndTheirTree)
{
  RQTest::RecordingErrorHandler log;
  TrackedRow row;
  RQ::EntityList<RQ::Attribute> attributes;
  row.Spot(0)->Inquire_Attributes(nullptr, &attributes, nullptr);
  ASSERT_EQ(attributes.Size(), 1);
  EXPECT_STREQ(attributes[0]->Inquire_Description(), "ProjectionObject Attribute");
  EXPECT_TRUE(attributes[0]->Is_InClassID(ProjectionObjectAttribute::Static_ClassID()));
  // The class check above is what makes this static_cast valid.
  EXPECT_EQ(static_cast<ProjectionObjectAttribute*>(attributes[0])->Inquire_ProjectionObject(), row.objects[0]);

  // Deleted by the caller: taken out of the cells first, then out of the ring.
  EXPECT_EQ(row.tree->Remove_Object(row.objects[0]), Error::No_errors);
  EXPECT_EQ(row.tree->Delete_Object(row.objects[0]), Error::No_errors);
  EXPECT_EQ(AttributeCount(row.Spot(0)), 0);
  // The entity's deletion now concerns no tree.
  EXPECT_EQ(row.scene.spots[0].release()->Delete(), Error::No_errors);
  EXPECT_EQ(row.tree->Inquire_NumObjects(), 11);

  // The tree goes while the spots still live, so they can be asked whether its attributes went
  // too. The loop starts at 1 because spot 0 is already deleted.
  row.tree.reset();
  for (int i = 1; i < 12; i++)
    EXPECT_EQ(AttributeCount(row.Spot(i)), 0);
  EXPECT_TRUE(log.Messages().empty());
}

} // namespace
