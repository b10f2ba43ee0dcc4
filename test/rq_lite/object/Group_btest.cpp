// Tests of groups: membership order and refusals, the cached union box and what drops it,
// the reactions to members' deletion, split, merge and replacement, nested groups
// (changes climb; a cycle ends with 2089), copying, and the lookups of a member's groups.
#include "rq/object/Group.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlacedTestEntity.h"
#include "RecordingErrorHandler.h"
#include "rq/base/TransformMatrix.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/SplitEvent.h"

namespace
{

using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::Group;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQTest::PlacedTestEntity;

// Exercises groups through a fixture that makes placed entities and groups and holds a binding
// reference to each. A test builds a group with Make and MakeGroup, then acts on it by direct
// calls or by broadcasting events about its members. It checks the slot order through Members, the
// cached box, and the texts collected by the handler, which is told to forget earlier ones where a
// test needs a fresh start. Members whose destruction a test brings about itself are made with
// plain new, so that the fixture does not bind them.
IntervalVector3D Box(double x0, double x1, double y0 = 0.0, double y1 = 1.0, double z0 = 0.0,
                     double z1 = 1.0)
{
  return IntervalVector3D(Interval(x0, x1), Interval(y0, y1), Interval(z0, z1));
}

// The ends are compared exactly, which suits boxes built from values such as 0.5 and 4.0 that a
// double holds without rounding. An invalid box is compared by its ends in the same way.
void ExpectBox(IntervalVector3D const& b, IntervalVector3D const& expected)
{
  for (int k = 0; k < 3; k++)
  {
    EXPECT_EQ(b[k].Min(), expected[k].Min()) << "axis " << k;
    EXPECT_EQ(b[k].Max(), expected[k].Max()) << "axis " << k;
  }
}

// Placed entities and groups for one test, each bound by a binding reference of the
// fixture (so a group that lets go of them does not delete them), all deleted at the end.
class GroupTest : public ::testing::Test
{
protected:
  // Drops the fixture's bindings, the last first: what nothing else binds goes.
  ~GroupTest() override
  {
    // A group is held after the members it was made from, so it is let go while they are still
    // bound. Running this in the destructor body also means the handler still exists for whatever
    // is reported meanwhile.
    while (!holds_.empty())
      holds_.pop_back();
  }
  PlacedTestEntity* Make(IntervalVector3D const& box = IntervalVector3D::Unit())
  {
    PlacedTestEntity* const e = new PlacedTestEntity(box);
    holds_.push_back(std::make_unique<RQ::BindingEntityReference<Entity>>(e));
    return e;
  }
  Group* MakeGroup(std::vector<Entity*> const& members)
  {
    // Order and duplicates are kept: {a, b, a} asks for three slots.
    EntityList<Entity> list;
    for (Entity* m : members)
      list.Append(m);
    Group* g = nullptr;
    // EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
    // value.
    EXPECT_EQ(Group::Create(list, &g), Error::No_errors);
    holds_.push_back(std::make_unique<RQ::BindingEntityReference<Entity>>(g));
    return g;
  }
  // The members in slot order.
  static std::vector<Entity*> Members(Group const* g)
  {
    EntityList<Entity> list;
    g->Inquire_Entities(&list);
    return std::vector<Entity*>(list.begin(), list.end());
  }
  // Counts the ChangeEvents broadcast about the entity.
  static int* CountChanges(Entity* e)
  {
    // The count is shared by the probe's callback and the static list, so the returned pointer
    // stays valid even after the entity and its probe are gone.
    auto counter = std::make_shared<int>(0);
    RQTest::ProbeAttribute* const probe = RQTest::ProbeAttribute::Create(e);
    // Transform events also arrive as change events; they are left out of the count.
    probe->onChange = [counter](RQ::ChangeEvent const* event) {
      if (RQ::TransformEvent::Downcast(const_cast<RQ::ChangeEvent*>(event)) == nullptr)
        (*counter)++;
    };
    counters_.push_back(counter);
    return counter.get();
  }

  RQTest::RecordingErrorHandler handler;

private:
  std::vector<std::unique_ptr<RQ::BindingEntityReference<Entity>>> holds_;
  // Static, so the counts outlive each test's fixture; entries are added and not removed.
  static std::vector<std::shared_ptr<int>> counters_;
};

std::vector<std::shared_ptr<int>> GroupTest::counters_;

TEST_F(GroupTest, EmptyGroupHasTheInvalidBoxAnd2090)
{
  Group* const g = MakeGroup({});
  EXPECT_EQ(g->Inquire_SlotCount(), 0);
  EXPECT_STREQ(g->Inquire_Description(), "Group");
  EXPECT_TRUE(g->Is_Major());
  EXPECT_FALSE(g->Inquire_Instance());
  // Starts as the unit box, so finding the invalid one afterwards proves that the query writes its
  // result even when it returns No_extents.
  IntervalVector3D b = IntervalVector3D::Unit();
  EXPECT_EQ(g->Inquire_ExtentBox(b), Error::No_extents);
  ExpectBox(b, IntervalVector3D::Invalid());
  EXPECT_EQ(g->Clear(), Error::No_errors);
}

TEST_F(GroupTest, AttachingTwiceWarnsOnceAndGivesTwoSlots)
{
  PlacedTestEntity* const a = Make();
  PlacedTestEntity* const b = Make();
  Group* const g = MakeGroup({a, b});
  EXPECT_EQ(g->Attach_Entity(a), Error::No_errors);
  // Building the group from two different members gives no warning, so the single one expected
  // here comes from the second attachment of a.
  std::vector<std::string> const warnings = handler.Texts("warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Group::Attach_Entity: About to duplicate link from " +
                           RQTest::Address(a) + " (Placed Test Entity) to " + RQTest::Address(g) +
                           " (Group)!\n");
  EXPECT_EQ(Members(g), (std::vector<Entity*>{a, b, a}));
  EXPECT_TRUE(g->Contains_Entity(a));
  // Detaching removes the first slot only: the last slot's entity takes its place.
  EXPECT_EQ(g->Detach_Entity(a), Error::No_errors);
  // From {a, b, a}, slot 0 is vacated and the a in slot 2 moves into it. The result {a, b} looks
  // as if the last slot had been removed, and a is still a member through the moved slot.
  EXPECT_EQ(Members(g), (std::vector<Entity*>{a, b}));
  EXPECT_TRUE(g->Contains_Entity(a));
  EXPECT_EQ(g->Detach_Entity(a), Error::No_errors);
  EXPECT_FALSE(g->Contains_Entity(a));
}

TEST_F(GroupTest, DetachingIsUnordered)
{
  PlacedTestEntity *a = Make(), *b = Make(), *c = Make(), *d = Make();
  Group* const g = MakeGroup({a, b, c, d});
  EXPECT_EQ(g->Detach_Entity(b), Error::No_errors);
  // Slot 1 held b; d comes from slot 3 to fill it and c stays in slot 2. Code that keeps slot
  // indices across a detachment would therefore find another entity there.
  EXPECT_EQ(Members(g), (std::vector<Entity*>{a, d, c}));
  EXPECT_FALSE(g->Contains_Entity(b));
}

TEST_F(GroupTest, RefusalsLeaveListAndBoxUnchanged)
{
  PlacedTestEntity* const a = Make(Box(2.0, 3.0));
  PlacedTestEntity* const outsider = Make();
  Group* const g = MakeGroup({a});
  IntervalVector3D b;
  ASSERT_EQ(g->Inquire_ExtentBox(b), Error::No_errors);
  // Kept so that each refusal can be checked against the same address, which shows that the cache
  // was not dropped.
  RQ::EntityExtentBox const* const cached = g->Inquire_CachedExtentBox();
  ASSERT_NE(cached, nullptr);
  handler.Forget();

  struct Case
  {
    char const* what;
    // The call is stored rather than made while the table is built, so that it runs after the
    // handler has been cleared for its own case.
    std::function<Error()> call;
    Error expected;
    char const* message;
  };
  std::vector<Case> const cases = {
    {"attach null", [&] { return g->Attach_Entity(nullptr); }, Error::Invalid_specification,
     "Group::Attach_Entity: Cannot attach NULL Entity to Group!\n"},
    {"attach itself", [&] { return g->Attach_Entity(g); }, Error::Invalid_specification,
     "Group::Attach_Entity: Cannot attach Group to itself!\n"},
    {"detach a non-member", [&] { return g->Detach_Entity(outsider); }, Error::General_unknown,
     "INTERNAL ERROR: Group::Detach_Entity: Entity not in Group!\n"},
    {"detach null without an empty slot", [&] { return g->Detach_Entity(nullptr); },
     Error::General_unknown, "INTERNAL ERROR: Group::Detach_Entity: Entity not in Group!\n"},
  };
  for (Case const& c : cases)
  {
    handler.Forget();
    EXPECT_EQ(c.call(), c.expected) << c.what;
    EXPECT_EQ(handler.Texts("error"), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(Members(g), std::vector<Entity*>{a}) << c.what;
    EXPECT_EQ(g->Inquire_CachedExtentBox(), cached) << c.what;
  }
}

TEST_F(GroupTest, BoxIsTheUnionComputedOnceAndDroppedByChanges)
{
  PlacedTestEntity* const a = Make(Box(0.0, 1.0));
  PlacedTestEntity* const b = Make(Box(3.0, 4.0, -1.0, 0.5, 2.0, 5.0));
  PlacedTestEntity* const empty = Make(IntervalVector3D::Invalid());
  Group* const g = MakeGroup({a, empty, b});
  IntervalVector3D box;
  EXPECT_EQ(g->Inquire_ExtentBox(box), Error::No_errors);
  // In x, 0..1 and 3..4 give 0..4; in y, 0..1 and -1..0.5 give -1..1; in z, 0..1 and 2..5 give
  // 0..5. The invalid box between them adds nothing.
  ExpectBox(box, Box(0.0, 4.0, -1.0, 1.0, 0.0, 5.0));
  EXPECT_EQ(g->Inquire_ExtentBox(box), Error::No_errors);
  // Two queries of the group reached the member once, so the second was answered from the cache.
  EXPECT_EQ(a->boxQueries, 1);

  // Each of these drops the cache; the next query computes it again.
  struct Step
  {
    char const* what;
    std::function<void()> run;
  };
  // The steps share one group and run in order: the attachment gives the invalid-box member a
  // second slot, and the next step takes one of the two away again.
  std::vector<Step> const steps = {
    {"member changed", [&] { RQ::ChangeEvent(a).Broadcast(); }},
    {"member transformed", [&] { a->Apply_Transform(RQ::TransformMatrix::Identity()); }},
    {"group transformed", [&] { g->Apply_Transform(RQ::TransformMatrix::Identity()); }},
    {"attach", [&] { g->Attach_Entity(empty); }},
    {"detach", [&] { g->Detach_Entity(empty); }},
    {"derived replacement of a member",
     [&] { RQ::ReplaceEvent(a, Make(Box(0.0, 1.0)), true, nullptr).Broadcast(); }},
  };
  for (Step const& s : steps)
  {
    ASSERT_NE(g->Inquire_CachedExtentBox(), nullptr) << s.what;
    s.run();
    EXPECT_EQ(g->Inquire_CachedExtentBox(), nullptr) << s.what;
    // Fills the cache again, which the next step's opening assertion and the check after the loop
    // depend on.
    g->Inquire_ExtentBox(box);
  }
  // A non-derived replacement is the member observer's business alone.
  RQ::ReplaceEvent(b, Make(), false, nullptr).Broadcast();
  EXPECT_NE(g->Inquire_CachedExtentBox(), nullptr);
}

TEST_F(GroupTest, LastMemberErrorWinsAndNoValidBoxGives2090)
{
  PlacedTestEntity* const a = Make(Box(0.0, 1.0));
  PlacedTestEntity* const b = Make(IntervalVector3D::Invalid());
  PlacedTestEntity* const c = Make(Box(5.0, 6.0));
  a->boxResult = Error::Insufficient_samples;
  b->boxResult = Error::Invalid_entity;
  Group* const g = MakeGroup({a, b, c});
  IntervalVector3D box;
  // The first member reports Insufficient_samples, the second Invalid_entity and the third
  // success. The second's code is returned, so a later success does not erase an earlier error.
  EXPECT_EQ(g->Inquire_ExtentBox(box), Error::Invalid_entity);
  // An error does not exclude a box: the first member's 0..1 still joins the third's 5..6 to give
  // 0..6.
  ExpectBox(box, Box(0.0, 6.0));

  Group* const invalid = MakeGroup({b});
  // With no valid box at all, No_extents takes the place of the member's own Invalid_entity.
  EXPECT_EQ(invalid->Inquire_ExtentBox(box), Error::No_extents);
  ExpectBox(box, IntervalVector3D::Invalid());
}

TEST_F(GroupTest, DeletedMemberLeavesAndTheGroupAnnouncesIt)
{
  PlacedTestEntity *a = Make(), *c = Make(), *d = Make();
  // Not held by the fixture, because the test deletes it itself.
  PlacedTestEntity* const b = new PlacedTestEntity();
  Group* const g = MakeGroup({a, b, c, d});
  // The probe is attached after the group is built, so only the deletion can be counted.
  int* const changes = CountChanges(g);
  EXPECT_EQ(b->Delete(), Error::No_errors);
  // The deleted member's slot is filled like a detached one: d moves from slot 3 to slot 1.
  EXPECT_EQ(Members(g), (std::vector<Entity*>{a, d, c}));
  EXPECT_EQ(g->Inquire_SlotCount(), 3);
  EXPECT_EQ(*changes, 1);
}

TEST_F(GroupTest, DeleteReactionWithoutAnEmptySlotGives1)
{
  PlacedTestEntity* const a = Make();
  Group* const g = MakeGroup({a});
  handler.Forget();
  // The event as a member's observer passes it on, but with no slot emptied.
  RQ::DeleteEvent const event(a);
  // C++ lets a derived class take the address of a protected base member only through its own
  // name. The resulting pointer has the type of a Group member, so it works on a plain Group, and
  // no Access object is ever made.
  struct Access : Group
  {
    static Error Delete(Group* group, RQ::DeleteEvent const* e)
    {
      return (group->*(&Access::Handle_DeleteEvent))(e);
    }
  };
  EXPECT_EQ(Access::Delete(g, &event), Error::General_unknown);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{
              "INTERNAL ERROR - Group::Handle_DeleteEvent - Cannot find deleted Entity!\n"});
  // The event was only constructed and handed over, so its entity is alive and must keep its slot.
  EXPECT_EQ(Members(g), std::vector<Entity*>{a});
}

TEST_F(GroupTest, SplitKeepsBothPiecesAndMergeKeepsTheSurvivor)
{
  PlacedTestEntity *a = Make(), *piece = Make(), *survivor = Make();
  PlacedTestEntity* const dying = new PlacedTestEntity();
  Group* const g = MakeGroup({a, dying, survivor});
  EXPECT_EQ(RQ::SplitEvent(a, piece).Broadcast(), Error::No_errors);
  // The new piece is appended, while the entity that was split keeps slot 0.
  EXPECT_EQ(Members(g), (std::vector<Entity*>{a, dying, survivor, piece}));
  EXPECT_EQ(RQ::MergeEvent(survivor, dying).Broadcast(), Error::No_errors);
  // The dying member's slot 1 is filled by the piece from slot 3. The survivor was already a
  // member and gets no second slot.
  EXPECT_EQ(Members(g), (std::vector<Entity*>{a, piece, survivor}));
  dying->Delete();
}

TEST_F(GroupTest, ReplacedMemberIsFollowed)
{
  PlacedTestEntity *a = Make(), *b = Make(), *replacement = Make();
  Group* const g = MakeGroup({a, b});
  EXPECT_EQ(RQ::ReplaceEvent(a, replacement, false, nullptr).Broadcast(), Error::No_errors);
  // The replacement takes over slot 0 itself, so unlike a detachment this leaves the order of the
  // others alone.
  EXPECT_EQ(Members(g), (std::vector<Entity*>{replacement, b}));
  EXPECT_FALSE(g->Contains_Entity(a));
}

TEST_F(GroupTest, ChangesClimbThroughNestedGroups)
{
  PlacedTestEntity* const a = Make(Box(0.0, 1.0));
  Group* const inner = MakeGroup({a});
  Group* const outer = MakeGroup({inner});
  IntervalVector3D box;
  EXPECT_EQ(outer->Inquire_ExtentBox(box), Error::No_errors);
  int* const changes = CountChanges(outer);
  // Setting the field announces nothing; only the broadcast below tells the groups that the box is
  // out of date.
  a->box = Box(7.0, 8.0);
  RQ::ChangeEvent(a).Broadcast();
  EXPECT_EQ(*changes, 1);
  EXPECT_EQ(outer->Inquire_ExtentBox(box), Error::No_errors);
  // Had either group still answered with its old 0..1, the outer box could not be exactly 7..8.
  ExpectBox(box, Box(7.0, 8.0));
  EntityList<Group> list;
  Group::Entity_Inquire_Groups(a, &list);
  // Only the direct group is listed; the outer one, which holds the entity through the inner, is
  // not.
  EXPECT_EQ(std::vector<Group*>(list.begin(), list.end()), std::vector<Group*>{inner});
  // The list is reused without being emptied, and the lookup leaves only its new result in it.
  Group::Entity_Inquire_Groups(inner, &list);
  EXPECT_EQ(std::vector<Group*>(list.begin(), list.end()), std::vector<Group*>{outer});
}

TEST_F(GroupTest, GroupsThatContainEachOtherGive2089ForTheBox)
{
  PlacedTestEntity* const a = Make();
  Group* const first = MakeGroup({a});
  Group* const second = MakeGroup({first});
  // Closing the cycle is done; its announcement comes back to the group and stops there.
  EXPECT_EQ(first->Attach_Entity(second), Error::Invalid_specification);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"Group::Announce_Change:  Group " + RQTest::Address(first) +
                                     " (Group) contains itself!\n"});
  EXPECT_EQ(Members(first), (std::vector<Entity*>{a, second}));
  handler.Forget();
  IntervalVector3D box;
  EXPECT_EQ(first->Inquire_ExtentBox(box), Error::Invalid_specification);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"Group::Inquire_ExtentBox:  Group " + RQTest::Address(first) +
                                     " (Group) contains itself!\n"});
  // The cycle reaches `first` again through `second`, whose box is then invalid; the
  // union is the box of `a` with the cycle's code.
  ExpectBox(box, IntervalVector3D::Unit());
  // Groups bind their members, so two that contain each other would keep each other alive after
  // the fixture lets go. Detaching one breaks the cycle first.
  first->Detach_Entity(second);
}

TEST_F(GroupTest, CopiesHaveTheSameMembersOrTheirCopies)
{
  PlacedTestEntity* const a = Make(Box(0.0, 1.0));
  PlacedTestEntity* const b = Make(Box(2.0, 3.0));
  Group* const g = MakeGroup({a, b, a});
  IntervalVector3D box;
  // Fills the cache before copying, so that the copy can be seen to carry the box without a query
  // of its own.
  g->Inquire_ExtentBox(box);

  Group* const shared = g->Copy(true);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(Members(shared), (std::vector<Entity*>{a, b, a}));
  ASSERT_NE(shared->Inquire_CachedExtentBox(), nullptr);
  ExpectBox(shared->Inquire_CachedExtentBox()->box, Box(0.0, 3.0));
  EntityList<Group> groups;
  Group::Entity_Inquire_Groups(b, &groups);
  // The original and the shared copy both hold b, which makes two groups.
  EXPECT_EQ(groups.Size(), 2);

  Group* const deep = g->Copy(false);
  ASSERT_NE(deep, nullptr);
  std::vector<Entity*> const copies = Members(deep);
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_NE(copies[0], a);
  EXPECT_NE(copies[1], b);
  // The member in two slots is copied once, and both slots of the new group name that one copy.
  EXPECT_EQ(copies[0], copies[2]);
  ASSERT_NE(PlacedTestEntity::Downcast(copies[1]), nullptr);
  EXPECT_EQ(PlacedTestEntity::Downcast(copies[1])->box.X().Min(), 2.0);
  // Deleting the copies' group deletes the member copies, which nothing else binds.
  bool copyGone = false;
  PlacedTestEntity::Downcast(copies[1])->Watch_Destruction(&copyGone);
  // The copied groups are not held by the fixture, so the test deletes them. The shared members
  // survive because the fixture and the first group still bind them.
  shared->Delete();
  deep->Delete();
  EXPECT_TRUE(copyGone);
  EXPECT_EQ(Members(g), (std::vector<Entity*>{a, b, a}));
}

TEST_F(GroupTest, ClearDropsEveryMemberAndAnnouncesIt)
{
  PlacedTestEntity* const a = Make();
  bool gone = false;
  // Only the group binds this member, so clearing the slots must destroy it.
  PlacedTestEntity* const unbound = new PlacedTestEntity(IntervalVector3D::Unit(), &gone);
  Group* const g = MakeGroup({a, unbound, a});
  int* const changes = CountChanges(g);
  EXPECT_EQ(g->Clear(), Error::No_errors);
  EXPECT_EQ(g->Inquire_SlotCount(), 0);
  EXPECT_FALSE(g->Contains_Entity(a));
  EXPECT_TRUE(gone) << "a member nothing else binds goes with its slot";
  // Three slots were emptied, but the group announces a single change.
  EXPECT_EQ(*changes, 1);
}

} // namespace
