// Tests of instances: placed boxes, transformation of the placement (free instances in
// skip mode, instances that others rest on in full), the expansion into explicit entities
// (flattening, nesting, copy events, placements that are not similarities) and its guard
// against instances that contain each other, and the strongly bound Transform.
#include "rq/object/Instance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlacedTestEntity.h"
#include "RecordingErrorHandler.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Vector3D.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/EntityMapper.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/Transform.h"

namespace RQTest
{

// A member kind that the test's B-spline conversion turns into a placed entity.
class RoundTestEntity : public RQTest::PlacedTestEntity
{
  RQ_DECLARE_CLASSID(RoundTestEntity)

public:
  using RQTest::PlacedTestEntity::PlacedTestEntity;
  char const* Inquire_Description() const override { return "Round Test Entity"; }

protected:
  // A copy keeps the kind, which is how a test can tell a converted member from one that was just
  // copied.
  RQ::Entity* Internal_Copy() const override { return new RoundTestEntity(box); }
};

// Naming PlacedTestEntity as the base lets PlacedTestEntity::Downcast accept a RoundTestEntity.
// The similarity test relies on this to read the transform count whether or not the member was
// converted.
RQ_DEFINE_CLASSID(RoundTestEntity, RQTest::PlacedTestEntity)

// A minor member kind whose copies are minor too.
class MinorPlacedTestEntity : public RQTest::PlacedTestEntity
{
  RQ_DECLARE_CLASSID(MinorPlacedTestEntity)

public:
  using RQTest::PlacedTestEntity::PlacedTestEntity;
  char const* Inquire_Description() const override { return "Minor Placed Test Entity"; }
  bool Is_Major() const override { return false; }

protected:
  // With the base's copy the explicit entity could turn out major, and the refusal of minor
  // entities would go untested.
  RQ::Entity* Internal_Copy() const override { return new MinorPlacedTestEntity(box); }
};

RQ_DEFINE_CLASSID(MinorPlacedTestEntity, RQTest::PlacedTestEntity)

} // namespace RQTest

namespace
{

using RQ::Entity;
using RQ::EntityList;
using RQ::Error;
using RQ::Group;
using RQ::Instance;
using RQ::Interval;
using RQ::IntervalVector3D;
using RQ::TransformMatrix;
using RQ::Vector3D;
using RQTest::MinorPlacedTestEntity;
using RQTest::PlacedTestEntity;
using RQTest::RoundTestEntity;

// Spans 0 to 1 in y and z, so expected boxes differ along x alone and XBox(10.0, 11.0) is the unit
// cube shifted by 10.
IntervalVector3D XBox(double x0, double x1)
{
  return IntervalVector3D(Interval(x0, x1), Interval(0.0, 1.0), Interval(0.0, 1.0));
}

TransformMatrix Shift(double x)
{
  return TransformMatrix::Translation(Vector3D(x, 0.0, 0.0));
}

// The tolerance is absolute and absorbs the rounding of rotated placements, whose bounds come out
// near 1 or 100 rather than exact.
void ExpectBox(IntervalVector3D const& b, IntervalVector3D const& expected, double tol = 1e-12)
{
  for (int k = 0; k < 3; k++)
  {
    EXPECT_NEAR(b[k].Min(), expected[k].Min(), tol) << "axis " << k;
    EXPECT_NEAR(b[k].Max(), expected[k].Max(), tol) << "axis " << k;
  }
}

// Conversion hook for Instance::Register_BSplineConversion. A kind it does not convert is answered
// with a null copy and No_errors, so null means "leave the entity as it is" and not failure. A
// converted entity comes back as a new plain PlacedTestEntity with the same box.
RQ::Error ConvertRound(Entity const* entity, Entity** copy)
{
  *copy = nullptr;
  if (RoundTestEntity const* const round = RoundTestEntity::Downcast(entity))
    *copy = new PlacedTestEntity(round->box);
  return Error::No_errors;
}

// Members and instances for one test, bound by the fixture and dropped at the end; the
// explicit entities a test makes are handed to Keep.
class InstanceTest : public ::testing::Test
{
protected:
  // The explicit entities go first, because a copied instance among them can still refer to
  // members held here. The references then fall from newest to oldest, so that a group or instance
  // goes before the members that were made ahead of it.
  ~InstanceTest() override
  {
    for (Entity* e : explicit_)
      e->Delete();
    while (!holds_.empty())
      holds_.pop_back();
  }
  // The entity is bound at once, so the returned pointer stays good until the fixture goes, even
  // when the instances or groups around it come and go.
  template<class T = PlacedTestEntity>
  T* Make(IntervalVector3D const& box = IntervalVector3D::Unit())
  {
    T* const e = new T(box);
    holds_.push_back(std::make_unique<RQ::BindingEntityReference<Entity>>(e));
    return e;
  }
  static EntityList<Entity> List(std::vector<Entity*> const& entities)
  {
    EntityList<Entity> list;
    for (Entity* e : entities)
      list.Append(e);
    return list;
  }
  // Uses EXPECT because the ASSERT macros of GoogleTest return without a value and do not compile
  // in a function that returns one.
  Instance* MakeInstance(std::vector<Entity*> const& members)
  {
    Instance* i = nullptr;
    EXPECT_EQ(Instance::Create(List(members), &i), Error::No_errors);
    holds_.push_back(std::make_unique<RQ::BindingEntityReference<Entity>>(i));
    return i;
  }
  Group* MakeGroup(std::vector<Entity*> const& members)
  {
    Group* g = nullptr;
    EXPECT_EQ(Group::Create(List(members), &g), Error::No_errors);
    holds_.push_back(std::make_unique<RQ::BindingEntityReference<Entity>>(g));
    return g;
  }
  // Takes over entities that nothing binds, so that the destructor deletes them. Call it right
  // after Create_ExplicitEntities and before an ASSERT that may leave the test, and also after a
  // failed call, since the list can be filled even then.
  void Keep(EntityList<Entity> const& entities)
  {
    for (int i = 0; i < entities.Size(); i++)
      explicit_.push_back(entities[i]);
  }
  // Drops the error code, so tests that care about it call Inquire_ExtentBox themselves.
  static IntervalVector3D BoxOf(Entity const* e)
  {
    IntervalVector3D b;
    e->Inquire_ExtentBox(b);
    return b;
  }

  RQTest::RecordingErrorHandler handler;

private:
  // In order of creation, members before their containers; the destructor depends on this order.
  std::vector<std::unique_ptr<RQ::BindingEntityReference<Entity>>> holds_;
  std::vector<Entity*> explicit_;
};

TEST_F(InstanceTest, WithoutTransformTheBoxIsTheGroupsBox)
{
  PlacedTestEntity* const a = Make(XBox(0.0, 1.0));
  PlacedTestEntity* const b = Make(XBox(3.0, 4.0));
  Instance* const instance = MakeInstance({a, b});
  Group* const group = MakeGroup({a, b});
  EXPECT_EQ(instance->Inquire_Transform(), nullptr);
  EXPECT_TRUE(instance->Inquire_Instance());
  EXPECT_STREQ(instance->Inquire_Description(), "Instance");
  ExpectBox(BoxOf(instance), BoxOf(group));
  EntityList<Instance> instances;
  // The member also lies in a plain group, yet the instance alone is reported.
  Instance::Entity_Inquire_Instances(a, &instances);
  EXPECT_EQ(std::vector<Instance*>(instances.begin(), instances.end()), std::vector<Instance*>{instance});
}

TEST_F(InstanceTest, FreeInstancesMoveByTheirTransformAlone)
{
  // Two free instances sharing a member: skip mode, so only their placements change.
  PlacedTestEntity* const a = Make();
  Instance* const first = MakeInstance({a});
  Instance* const second = MakeInstance({a});
  EntityList<Entity> both = List({first, second});
  RQ::EntityMapper* mapper = nullptr;
  EXPECT_EQ(Entity::Apply_Transform_Multiple(&both, Shift(10.0), &mapper), Error::No_errors);
  EXPECT_EQ(mapper, nullptr) << "no support entity is copied";
  // The count on the member stays 0 because the shift went into the two placements; had the member
  // moved too, the boxes below would show 20 to 21.
  EXPECT_EQ(a->transforms, 0);
  EntityList<Instance> sharing;
  Instance::Entity_Inquire_Instances(a, &sharing);
  // Both instances still refer to the same member, so moving them did not split it into copies.
  EXPECT_EQ(sharing.Size(), 2);
  ExpectBox(a->box, IntervalVector3D::Unit());
  for (Instance* i : {first, second})
  {
    ASSERT_NE(i->Inquire_Transform(), nullptr);
    ExpectBox(BoxOf(i), XBox(10.0, 11.0));
  }
  // Again: the matrix becomes M T.
  EXPECT_EQ(first->Apply_Transform(TransformMatrix::Scale(2.0, Vector3D(0.0, 0.0, 0.0))),
            Error::No_errors);
  // The order of the product shows here: x runs from 0..1 to 10..11 by the shift and then to
  // 20..22 by the scale. Scaling first would give 0..2 and then 10..12.
  ExpectBox(BoxOf(first), IntervalVector3D(Interval(20.0, 22.0), Interval(0.0, 2.0), Interval(0.0, 2.0)));
  // The placements are separate although the member is shared, so scaling the first instance
  // leaves the second alone.
  ExpectBox(BoxOf(second), XBox(10.0, 11.0));
  EXPECT_EQ(a->transforms, 0);
}

TEST_F(InstanceTest, InstanceThatIsAMemberMovesWithItsMembers)
{
  PlacedTestEntity* const a = Make();
  Instance* const instance = MakeInstance({a});
  instance->Apply_Transform(Shift(10.0));
  // Being a member of this group is what ends the skip mode; without this line the scale would
  // change the placement alone, as in the test before.
  MakeGroup({instance});
  // Not free any more: the member moves by M and the placement becomes M T M^-1.
  TransformMatrix const scale = TransformMatrix::Scale(2.0, Vector3D(0.0, 0.0, 0.0));
  EXPECT_EQ(instance->Apply_Transform(scale), Error::No_errors);
  EXPECT_EQ(a->transforms, 1);
  ExpectBox(a->box, IntervalVector3D(Interval(0.0, 2.0), Interval(0.0, 2.0), Interval(0.0, 2.0)));
  // The new placement is a shift by 20, since M T M^-1 scales the old shift of 10 by 2. Applied to
  // the member's new 0..2 it gives 20..22, the same place a free instance reaches with M T.
  ExpectBox(BoxOf(instance),
            IntervalVector3D(Interval(20.0, 22.0), Interval(0.0, 2.0), Interval(0.0, 2.0)));
}

TEST_F(InstanceTest, TranslatedUnitCube)
{
  Instance* const instance = MakeInstance({Make()});
  EXPECT_EQ(instance->Apply_Transform(Shift(10.0)), Error::No_errors);
  IntervalVector3D box;
  EXPECT_EQ(instance->Inquire_ExtentBox(box), Error::No_errors);
  ExpectBox(box, XBox(10.0, 11.0));
}

TEST_F(InstanceTest, PlainGroupsAreFlattened)
{
  PlacedTestEntity* const a = Make(XBox(2.0, 3.0));
  PlacedTestEntity* const b = Make(XBox(4.0, 5.0));
  PlacedTestEntity* const c = Make(XBox(0.0, 1.0));
  Group* const g = MakeGroup({a, b});
  Instance* const instance = MakeInstance({g, c});
  instance->Apply_Transform(Shift(10.0));
  EntityList<Entity> explicitEntities;
  // The false concerns nested instances; a plain group is opened regardless of it.
  EXPECT_EQ(instance->Create_ExplicitEntities(false, explicitEntities), Error::No_errors);
  Keep(explicitEntities);
  ASSERT_EQ(explicitEntities.Size(), 3);
  // The order is c, a, b although g stands before c in the member list: the direct member comes
  // first and the group's members follow. With the shift of 10, c goes from 0 to 10, a from 2 to
  // 12 and b from 4 to 14.
  double const expected[] = {10.0, 12.0, 14.0};
  for (int i = 0; i < 3; i++)
  {
    ASSERT_NE(PlacedTestEntity::Downcast(explicitEntities[i]), nullptr) << i;
    EXPECT_NE(explicitEntities[i], a);
    ExpectBox(BoxOf(explicitEntities[i]), XBox(expected[i], expected[i] + 1.0));
  }
  // The members stay where they are.
  ExpectBox(a->box, XBox(2.0, 3.0));
}

TEST_F(InstanceTest, NestedInstancesCopiedWholeOrExpanded)
{
  // The inner placement turns by 90 degrees about z, the outer one shifts by 100: a
  // point goes through the inner placement first.
  PlacedTestEntity* const a = Make(XBox(1.0, 2.0));
  Instance* const inner = MakeInstance({a});
  inner->Apply_Transform(
    TransformMatrix::Rotation(90.0, Vector3D(0.0, 0.0, 1.0), Vector3D(0.0, 0.0, 0.0)));
  Instance* const outer = MakeInstance({inner});
  outer->Apply_Transform(Shift(100.0));
  // The turn takes (x, y) to (-y, x), so x 1..2 and y 0..1 become x -1..0 and y 1..2, and the
  // shift then gives x 99..100. In the other order the shift would be turned into y.
  IntervalVector3D const placed(Interval(99.0, 100.0), Interval(1.0, 2.0), Interval(0.0, 1.0));

  // Each explicit entity hears one derived copy event from each level.
  int innerEvents = 0;
  int outerEvents = 0;
  RQTest::ProbeAttribute::Create(inner)->onCopy = [&](RQ::CopyEvent const* e) {
    EXPECT_TRUE(e->Inquire_Derived());
    innerEvents++;
  };
  RQTest::ProbeAttribute::Create(outer)->onCopy = [&](RQ::CopyEvent const* e) {
    EXPECT_TRUE(e->Inquire_Derived());
    outerEvents++;
  };

  EntityList<Entity> whole;
  // With false the inner instance is not opened but comes out as one new instance that carries
  // both placements.
  EXPECT_EQ(outer->Create_ExplicitEntities(false, whole), Error::No_errors);
  Keep(whole);
  ASSERT_EQ(whole.Size(), 1);
  Instance const* const copied = Instance::Downcast(whole[0]);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, inner);
  ExpectBox(BoxOf(copied), placed);
  // No entity was made from the inner level here, so its probe stays silent while the outer one
  // hears of the copied instance.
  EXPECT_EQ(innerEvents, 0);
  EXPECT_EQ(outerEvents, 1);

  EntityList<Entity> expanded;
  // With true the inner instance is opened too, and the result is a placed copy of the member
  // itself.
  EXPECT_EQ(outer->Create_ExplicitEntities(true, expanded), Error::No_errors);
  Keep(expanded);
  ASSERT_EQ(expanded.Size(), 1);
  ASSERT_NE(PlacedTestEntity::Downcast(expanded[0]), nullptr);
  ExpectBox(BoxOf(expanded[0]), placed);
  EXPECT_EQ(innerEvents, 1);
  // The counters run on across both calls: one event from the first expansion and one from this.
  EXPECT_EQ(outerEvents, 2);
  ExpectBox(a->box, XBox(1.0, 2.0));
}

TEST_F(InstanceTest, InstancesThatContainEachOtherEndWith2089)
{
  PlacedTestEntity* const a = Make();
  Instance* const first = MakeInstance({a});
  Instance* const second = MakeInstance({first});
  // Closes the loop: first now contains second, which contains first.
  first->Attach_Entity(second);
  // The texts are compared as a complete list below, so whatever the setup recorded must be gone
  // first.
  handler.Forget();

  EntityList<Entity> entities;
  EXPECT_EQ(first->Create_ExplicitEntities(true, entities), Error::Invalid_specification);
  Keep(entities);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"Instance::Create_ExplicitEntities:  Instance " +
                                     RQTest::Address(first) + " (Instance) contains itself!\n"});
  handler.Forget();
  IntervalVector3D box;
  // The box also has to walk the members, and it ends with the same error instead of recursing
  // without end.
  EXPECT_EQ(first->Inquire_ExtentBox(box), Error::Invalid_specification);

  // Through a plain group as well.
  Group* const g = MakeGroup({a});
  Instance* const third = MakeInstance({g});
  g->Attach_Entity(third);
  Group* const loop = MakeGroup({g});
  // Gives g a loop made of plain groups, g to loop to g, which is followed even with false. That
  // is why the message names the group and not the instance.
  g->Attach_Entity(loop);
  handler.Forget();
  EntityList<Entity> more;
  EXPECT_EQ(third->Create_ExplicitEntities(false, more), Error::Invalid_specification);
  Keep(more);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"Instance::Create_ExplicitEntities:  Group " +
                                     RQTest::Address(g) + " (Group) contains itself!\n"});

  // Undo the loops before the fixture lets go. Its references fall from newest to oldest, and with
  // these three links gone nothing contains the entity that is dropped next.
  first->Detach_Entity(second);
  g->Detach_Entity(third);
  g->Detach_Entity(loop);
}

TEST_F(InstanceTest, PlacementsThatAreNoSimilarityConvertOrRefuse)
{
  // Registered on the class rather than on an instance, so one call serves the four cases.
  Instance::Register_BSplineConversion(&ConvertRound);
  RoundTestEntity* const round = Make<RoundTestEntity>(XBox(0.0, 1.0));
  PlacedTestEntity* const plain = Make(XBox(2.0, 3.0));

  // Each placement on an instance of its own (free, so only its Transform moves).
  struct Case
  {
    char const* what;
    TransformMatrix matrix;
    bool converted;
  };
  // The flag says whether the round member must change kind. A uniform scale by 3 with a turn is
  // still a similarity. The mirror keeps lengths but reverses handedness, and it is converted like
  // the scale by 2 along x alone.
  std::vector<Case> const cases = {
    {"translation", Shift(10.0), false},
    {"rotation with uniform scale",
     TransformMatrix::Rotation(90.0, Vector3D(0.0, 0.0, 1.0), Vector3D(0.0, 0.0, 0.0))
       .Concatenate(TransformMatrix::Scale(3.0, Vector3D(0.0, 0.0, 0.0))),
     false},
    {"non-uniform scale",
     TransformMatrix::NonUniformScale(2.0, Vector3D(1.0, 0.0, 0.0), Vector3D(0.0, 0.0, 0.0)), true},
    {"mirror", TransformMatrix::Reflection(Vector3D(0.0, 0.0, 1.0), Vector3D(0.0, 0.0, 0.0)), true},
  };
  for (Case const& c : cases)
  {
    Instance* const placed = MakeInstance({round, plain});
    placed->Apply_Transform(c.matrix);
    EntityList<Entity> entities;
    EXPECT_EQ(placed->Create_ExplicitEntities(false, entities), Error::No_errors) << c.what;
    Keep(entities);
    ASSERT_EQ(entities.Size(), 2) << c.what;
    // A failed downcast means that ConvertRound replaced the member, since a mere copy would still
    // be a RoundTestEntity.
    EXPECT_EQ(RoundTestEntity::Downcast(entities[0]) == nullptr, c.converted) << c.what;
    ASSERT_NE(PlacedTestEntity::Downcast(entities[0]), nullptr) << c.what;
    // The matrix reaches the explicit entity once whether it was converted or copied. The count
    // does not add up over the cases, because the shared member itself is not moved.
    EXPECT_EQ(PlacedTestEntity::Downcast(entities[0])->transforms, 1) << c.what;
    // The hook answers null for this kind, and the entity is still placed by the two matrices that
    // are no similarity.
    EXPECT_EQ(PlacedTestEntity::Downcast(entities[1])->transforms, 1) << c.what;
  }
}

TEST_F(InstanceTest, MinorExplicitEntityIsRefusedAndNothingMoves)
{
  MinorPlacedTestEntity* const minor = Make<MinorPlacedTestEntity>();
  PlacedTestEntity* const plain = Make();
  // The plain member stands first on purpose: if entities were checked and moved one by one, it
  // would already have moved when the minor one is refused.
  Instance* const instance = MakeInstance({plain, minor});
  instance->Apply_Transform(
    TransformMatrix::NonUniformScale(2.0, Vector3D(1.0, 0.0, 0.0), Vector3D(0.0, 0.0, 0.0)));
  handler.Forget();
  EntityList<Entity> entities;
  EXPECT_EQ(instance->Create_ExplicitEntities(false, entities), Error::Entity_not_major);
  Keep(entities);
  // The refusal still leaves both explicit entities in the list, so the caller has to delete them.
  ASSERT_EQ(entities.Size(), 2);
  EXPECT_EQ(handler.Texts("error"),
            std::vector<std::string>{"Instance/Entity_Preprocess:  Cannot process minor Entity " +
                                     RQTest::Address(entities[1]) + " (Minor Placed Test Entity)!\n"});
  EXPECT_EQ(PlacedTestEntity::Downcast(entities[0])->transforms, 0);
}

TEST_F(InstanceTest, TheTransformIsStronglyBoundAndSharedByCopies)
{
  Instance* const instance = MakeInstance({Make()});
  instance->Apply_Transform(Shift(1.0));
  RQ::Transform* const transform = instance->Inquire_TransformEntity();
  ASSERT_NE(transform, nullptr);
  handler.Forget();
  // The instance holds its Transform strongly, so a direct Delete is refused and the pointer stays
  // valid.
  EXPECT_EQ(transform->Delete(), Error::Strongly_bound);
  EXPECT_EQ(instance->Inquire_TransformEntity(), transform);

  // A copy shares the members (major) and has a copy of the Transform (minor support).
  Instance* const copy = instance->Copy(true);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->Inquire_TransformEntity(), nullptr);
  // Two separate Transforms mean that moving the copy later need not disturb the original,
  // although both place the same member.
  EXPECT_NE(copy->Inquire_TransformEntity(), transform);
  EntityList<Entity> members;
  copy->Inquire_Entities(&members);
  EntityList<Entity> originals;
  instance->Inquire_Entities(&originals);
  ASSERT_EQ(members.Size(), 1);
  EXPECT_EQ(members[0], originals[0]);
  ExpectBox(BoxOf(copy), XBox(1.0, 2.0));
  // The fixture does not hold this copy, so it is deleted here. The member stays, being bound by
  // the fixture and the original instance.
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}

} // namespace
