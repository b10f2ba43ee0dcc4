// UnsharedAttribute: the chain lookups with their previous link, transfers (also onto the
// attribute's own entity) and swaps, the default split, merge and replace reactions with
// their rejection, and the transfer and swap reactions over one-per-entity and
// multiple-instance registries.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/EntityList.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/UnsharedAttribute.h"

using namespace RQ;
using RQTest::FollowingAttribute;
using RQTest::ProbeAttribute;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;

namespace
{

using RQTest::Address;

std::vector<Attribute*> Chain(Entity const* entity)
{
  EntityList<Attribute> list;
  entity->Inquire_Attributes(nullptr, &list, nullptr);
  return std::vector<Attribute*>(list.begin(), list.end());
}

TEST(UnsharedAttribute, FindInRegistryAndInClassGiveThePreviousLink)
{
  AttributeRegistry* const following = FollowingAttribute::Create_Registry(true);
  TestEntity* const entity = new TestEntity();
  ProbeAttribute* const a = ProbeAttribute::Create(entity);
  FollowingAttribute* const b = FollowingAttribute::Create(entity, following);
  FollowingAttribute* const c = FollowingAttribute::Create(entity, following);
  Entity* previous = nullptr;
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInRegistry(entity, nullptr, &previous), a);
  EXPECT_EQ(previous, entity);
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInRegistry(a, nullptr, &previous), b);
  EXPECT_EQ(previous, a);
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInRegistry(entity, following, &previous), b);
  EXPECT_EQ(previous, a);
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInRegistry(b, following, &previous), c);
  EXPECT_EQ(previous, b);
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInRegistry(c, following, nullptr), nullptr);
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInClassID(
              entity, FollowingAttribute::Static_ClassID(), &previous),
            b);
  EXPECT_EQ(previous, a);
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInClassID(
              entity, UnsharedAttribute::Static_ClassID(), nullptr),
            a);
  EXPECT_EQ(UnsharedAttribute::Entity_Find_UnsharedInClassID(
              nullptr, UnsharedAttribute::Static_ClassID(), nullptr),
            nullptr);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_EQ(following->Delete(), Error::No_errors);
}

TEST(UnsharedAttribute, TransferOntoItsOwnEntityMovesItToTheEndOfTheChain)
{
  TestEntity* const entity = new TestEntity();
  TestEntity* const other = new TestEntity();
  ProbeAttribute* const a = ProbeAttribute::Create(entity);
  ProbeAttribute* const b = ProbeAttribute::Create(entity);
  ProbeAttribute* const c = ProbeAttribute::Create(entity);
  EXPECT_EQ(a->Transfer_Entity(entity), Error::No_errors);
  EXPECT_EQ(Chain(entity), (std::vector<Attribute*>{b, c, a}));
  EXPECT_EQ(a->Inquire_FirstEntity(), entity);
  EXPECT_EQ(c->Transfer_Entity(other), Error::No_errors);
  EXPECT_EQ(Chain(entity), (std::vector<Attribute*>{b, a}));
  EXPECT_EQ(Chain(other), std::vector<Attribute*>{c});
  EXPECT_EQ(c->Inquire_FirstEntity(), other);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_EQ(other->Delete(), Error::No_errors);
}

TEST(UnsharedAttribute, SwapTradesCarriersAndKeepsTheOtherAttributes)
{
  TestEntity* const e1 = new TestEntity();
  TestEntity* const e2 = new TestEntity();
  ProbeAttribute* const x = ProbeAttribute::Create(e1);
  ProbeAttribute* const stay1 = ProbeAttribute::Create(e1);
  ProbeAttribute* const y = ProbeAttribute::Create(e2);
  EXPECT_EQ(x->Swap_Entities(y), Error::No_errors);
  EXPECT_EQ(Chain(e1), (std::vector<Attribute*>{stay1, y}));
  EXPECT_EQ(Chain(e2), std::vector<Attribute*>{x});
  EXPECT_EQ(x->Inquire_FirstEntity(), e2);
  EXPECT_EQ(y->Inquire_FirstEntity(), e1);
  EXPECT_EQ(e1->Delete(), Error::No_errors);
  EXPECT_EQ(e2->Delete(), Error::No_errors);
}

TEST(UnsharedAttribute, DefaultReactionsToSplitMergeAndReplace)
{
  TestEntity* const survivor = new TestEntity();
  TestEntity* const dying = new TestEntity();
  bool dyingGone = false;
  ProbeAttribute* const kept = ProbeAttribute::Create(survivor);
  int changes = 0;
  kept->onChange = [&](ChangeEvent const*) { changes++; };
  ProbeAttribute::Create(dying)->destroyed = &dyingGone;
  EXPECT_EQ(SplitEvent(survivor, dying).Broadcast(), Error::No_errors);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Chain(dying).size(), 1u);
  EXPECT_EQ(ReplaceEvent(survivor, dying).Broadcast(), Error::No_errors);
  EXPECT_EQ(Chain(survivor), std::vector<Attribute*>{kept});
  EXPECT_EQ(MergeEvent(survivor, dying).Broadcast(), Error::No_errors);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(dyingGone);
  EXPECT_TRUE(Chain(dying).empty());
  EXPECT_EQ(Chain(survivor), std::vector<Attribute*>{kept});
  EXPECT_EQ(survivor->Delete(), Error::No_errors);
  EXPECT_EQ(dying->Delete(), Error::No_errors);
}

TEST(UnsharedAttribute, MergeAndReplaceReactionsRejectAnAttributeTiedToNeitherEntity)
{
  TestEntity* const a = new TestEntity();
  TestEntity* const b = new TestEntity();
  TestEntity* const elsewhere = new TestEntity();
  AttributeRegistry* const following = FollowingAttribute::Create_Registry(false);
  ProbeAttribute* const probe = ProbeAttribute::Create(elsewhere);
  FollowingAttribute* const follower = FollowingAttribute::Create(elsewhere, following);
  MergeEvent const merge(a, b);
  ReplaceEvent const replace(a, b);
  std::string const mergeLine = merge.ToCharString().ConstData();
  std::string const replaceLine = replace.ToCharString().ConstData();
  struct Case
  {
    std::function<Error()> handle;
    std::string expected;
  };
  Case const cases[] = {
    {[&]() { return probe->Test_DefaultMerge(&merge); },
     "INTERNAL ERROR:  UnsharedAttribute::Handle_MergeEvent:  Attribute " + Address(probe) +
       " (Probe Attribute) not tied to Event!\n" + mergeLine},
    {[&]() { return follower->Test_Merge(&merge); },
     "INTERNAL ERROR:  UnsharedAttribute::Handle_MergeEvent_Transfer:  Attribute " +
       Address(follower) + " (Following Attribute) not tied to Event!\n" + mergeLine},
    {[&]() { return follower->Test_Replace(&replace); },
     "INTERNAL ERROR:  UnsharedAttribute::Handle_ReplaceEvent:  Attribute " + Address(follower) +
       " (Following Attribute) not tied to Event!\n" + replaceLine},
  };
  for (Case const& c : cases)
  {
    RecordingErrorHandler log;
    EXPECT_EQ(c.handle(), Error::Invalid_event);
    EXPECT_EQ(log.Texts("error"), std::vector<std::string>{c.expected});
    EXPECT_EQ(Chain(elsewhere), (std::vector<Attribute*>{probe, follower}));
  }
  EXPECT_EQ(a->Delete(), Error::No_errors);
  EXPECT_EQ(b->Delete(), Error::No_errors);
  EXPECT_EQ(elsewhere->Delete(), Error::No_errors);
  EXPECT_EQ(following->Delete(), Error::No_errors);
}

TEST(UnsharedAttribute, OnePerEntityAndMultipleRegistriesFollowMergesAndReplacements)
{
  struct Case
  {
    char const* name;
    bool multiple;
    bool onFirst;  // the surviving (old) entity carries one
    bool onSecond; // the dying (new) entity carries one
    // After a merge: attributes on the survivor, whether the dying entity's one survived.
    int mergedOnSurvivor;
    bool dyingOneKept;
  };
  Case const cases[] = {
    {"one per entity, both carry one", false, true, true, 1, false},
    {"one per entity, only the dying one", false, false, true, 1, true},
    {"multiple, both carry one", true, true, true, 2, true},
  };
  for (Case const& c : cases)
  {
    AttributeRegistry* const registry = FollowingAttribute::Create_Registry(c.multiple);
    TestEntity* const survivor = new TestEntity();
    TestEntity* const dying = new TestEntity();
    FollowingAttribute* const first =
      c.onFirst ? FollowingAttribute::Create(survivor, registry) : nullptr;
    FollowingAttribute* const second = FollowingAttribute::Create(dying, registry);
    EXPECT_EQ(MergeEvent(survivor, dying).Broadcast(), Error::No_errors) << c.name;
    EXPECT_EQ(static_cast<int>(Chain(survivor).size()), c.mergedOnSurvivor) << c.name;
    EXPECT_TRUE(Chain(dying).empty()) << c.name;
    EXPECT_EQ(Event::Entity_Inquire_ReferencesAttributePtr(survivor, second), c.dyingOneKept)
      << c.name;
    if (first)
    {
      EXPECT_EQ(Chain(survivor).front(), first) << c.name;
    }
    EXPECT_EQ(survivor->Delete(), Error::No_errors);
    EXPECT_EQ(dying->Delete(), Error::No_errors);
    EXPECT_EQ(registry->Delete(), Error::No_errors);
  }
}

TEST(UnsharedAttribute, ReplaceSwapTradesOnePerEntityAttributesAndMovesALoneOne)
{
  AttributeRegistry* const single = FollowingAttribute::Create_Registry(false);
  TestEntity* const oldEntity = new TestEntity();
  TestEntity* const newEntity = new TestEntity();
  FollowingAttribute* const x = FollowingAttribute::Create(oldEntity, single);
  FollowingAttribute* const y = FollowingAttribute::Create(newEntity, single);
  EXPECT_EQ(ReplaceEvent(oldEntity, newEntity).Broadcast(), Error::No_errors);
  EXPECT_EQ(Chain(oldEntity), std::vector<Attribute*>{y});
  EXPECT_EQ(Chain(newEntity), std::vector<Attribute*>{x});

  // Only the old entity carries one: it moves to the new entity.
  TestEntity* const bare = new TestEntity();
  EXPECT_EQ(ReplaceEvent(newEntity, bare).Broadcast(), Error::No_errors);
  EXPECT_TRUE(Chain(newEntity).empty());
  EXPECT_EQ(Chain(bare), std::vector<Attribute*>{x});
  // Only the new entity carries one: it moves to the old entity.
  EXPECT_EQ(ReplaceEvent(newEntity, bare).Broadcast(), Error::No_errors);
  EXPECT_EQ(Chain(newEntity), std::vector<Attribute*>{x});

  // Several per entity: each moves to the other side.
  AttributeRegistry* const multiple = FollowingAttribute::Create_Registry(true);
  FollowingAttribute* const m1 = FollowingAttribute::Create(oldEntity, multiple);
  FollowingAttribute* const m2 = FollowingAttribute::Create(newEntity, multiple);
  EXPECT_EQ(ReplaceEvent(oldEntity, newEntity).Broadcast(), Error::No_errors);
  EXPECT_EQ(Chain(oldEntity), (std::vector<Attribute*>{x, m2}));
  EXPECT_EQ(Chain(newEntity), (std::vector<Attribute*>{m1, y}));
  for (Entity* e :
       {static_cast<Entity*>(oldEntity), static_cast<Entity*>(newEntity),
        static_cast<Entity*>(bare), static_cast<Entity*>(single), static_cast<Entity*>(multiple)})
    EXPECT_EQ(e->Delete(), Error::No_errors);
}

} // namespace
