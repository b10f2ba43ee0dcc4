// ReplaceEvent: the lists are snapshots (an attribute that a handler of the old entity's
// list deleted is reported and skipped), temporary bindings hold both bound entities while
// the handlers run, an empty pair of lists is 0, and without a free entity-set marker the
// references between the two entities are told; two threads replacing A by B and B by A
// take turns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityReference.h"
#include "rq/object/EntitySet.h"
#include "rq/object/ReplaceEvent.h"

using namespace RQ;
using RQTest::ProbeAttribute;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;
using RQTest::TestReferrer;

namespace
{

using RQTest::Address;

int CountBindings(Entity const* entity)
{
  int count = -1;
  entity->InquireByClassID_Attributes(BindingEntityReferenceAttribute::Static_ClassID(), nullptr,
                                      &count);
  return count;
}

TEST(ReplaceEvent, AttributeDeletedByAnEarlierHandlerIsReportedAndSkipped)
{
  RecordingErrorHandler log;
  TestEntity* const oldEntity = new TestEntity();
  TestEntity* const newEntity = new TestEntity();
  ProbeAttribute* const first = ProbeAttribute::Create(oldEntity);
  ProbeAttribute* const victim = ProbeAttribute::Create(newEntity);
  bool victimCalled = false;
  first->onReplace = [victim](ReplaceEvent const*) {
    delete victim;
    return Error(Error::Invalid_entity);
  };
  victim->onReplace = [&](ReplaceEvent const*) {
    victimCalled = true;
    return Error(Error::No_errors);
  };
  EXPECT_EQ(ReplaceEvent(oldEntity, newEntity).Broadcast(), Error::Invalid_entity);
  EXPECT_FALSE(victimCalled);
  EXPECT_EQ(log.Texts("error"), std::vector<std::string>{
                                  "INTERNAL ERROR:  ReplaceEvent::Broadcast:  Was about to process "
                                  "Attribute (" +
                                  Address(victim) + ") that no longer exists on Test Entity (" +
                                  Address(newEntity) + ")!\n"});
  EXPECT_EQ(oldEntity->Delete(), Error::No_errors);
  EXPECT_EQ(newEntity->Delete(), Error::No_errors);
}

TEST(ReplaceEvent, BoundEntitiesHoldATemporaryBindingWhileTheHandlersRun)
{
  struct Case
  {
    char const* name;
    bool oldBound;
    bool newBound;
  };
  Case const cases[] = {
    {"both bound", true, true},
    {"old bound", true, false},
    {"neither bound", false, false},
  };
  for (Case const& c : cases)
  {
    TestEntity* const oldEntity = new TestEntity();
    TestEntity* const newEntity = new TestEntity();
    ProbeAttribute* const oldProbe = ProbeAttribute::Create(oldEntity);
    ProbeAttribute* const newProbe = ProbeAttribute::Create(newEntity);
    oldProbe->binding = c.oldBound;
    newProbe->binding = c.newBound;
    std::vector<int> seen;
    oldProbe->onReplace = [&](ReplaceEvent const*) {
      seen.push_back(CountBindings(oldEntity));
      seen.push_back(CountBindings(newEntity));
      return Error(Error::No_errors);
    };
    EXPECT_EQ(ReplaceEvent(oldEntity, newEntity).Broadcast(), Error::No_errors) << c.name;
    EXPECT_EQ(seen, (std::vector<int>{c.oldBound ? 1 : 0, c.newBound ? 1 : 0})) << c.name;
    EXPECT_EQ(CountBindings(oldEntity), 0) << c.name;
    EXPECT_EQ(CountBindings(newEntity), 0) << c.name;
    EXPECT_EQ(oldEntity->Delete(), Error::No_errors);
    EXPECT_EQ(newEntity->Delete(), Error::No_errors);
  }
}

TEST(ReplaceEvent, EntitiesWithoutAttributesGiveZero)
{
  TestEntity* const oldEntity = new TestEntity();
  TestEntity* const newEntity = new TestEntity();
  EXPECT_EQ(ReplaceEvent(oldEntity, newEntity, true).Broadcast(), Error::No_errors);
  EXPECT_EQ(oldEntity->Delete(), Error::No_errors);
  EXPECT_EQ(newEntity->Delete(), Error::No_errors);
}

TEST(ReplaceEvent, WithoutAFreeMarkerTheReferencesBetweenTheTwoAreTold)
{
  RecordingErrorHandler log;
  TestEntity* const newEntity = new TestEntity();
  TestReferrer* const oldEntity = new TestReferrer();
  // Bindings of their own keep both entities alive whatever moves.
  ProbeAttribute::Create(newEntity)->binding = true;
  ProbeAttribute::Create(oldEntity)->binding = true;
  oldEntity->weak = newEntity;
  oldEntity->acceptDelete = true;
  std::vector<std::unique_ptr<EntitySet<Entity>>> held;
  for (int i = 0; i < 63; i++)
    held.push_back(std::make_unique<EntitySet<Entity>>());
  log.Forget();
  ReplaceEvent const replace(oldEntity, newEntity);
  EXPECT_EQ(replace.Broadcast(), Error::No_errors);
  EXPECT_EQ(oldEntity->heard,
            std::vector<std::string>{"replace " + std::string(replace.ToCharString().ConstData())});
  // The reference followed the replacement back to its owner.
  EXPECT_EQ(oldEntity->weak.Get(), oldEntity);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  EntitySetMarker::Reserve:  No EntitySet "
                                     "markers available (63 used)!\n"});
  held.clear();
  EXPECT_EQ(oldEntity->Delete(), Error::No_errors);
  EXPECT_EQ(newEntity->Delete(), Error::No_errors);
}

TEST(ReplaceEvent, TwoThreadsReplacingAByBAndBByATakeTurns)
{
  TestEntity* const a = new TestEntity();
  TestEntity* const b = new TestEntity();
  // Bindings of their own keep both entities alive whatever moves.
  ProbeAttribute::Create(a)->binding = true;
  ProbeAttribute::Create(b)->binding = true;
  EntityReference<Entity> toA(a);
  EntityReference<Entity> toB(b);
  // Every broadcast swaps the two references, whichever way round it goes: after an even
  // number of them both are back where they started, unless two broadcasts interleaved.
  constexpr int rounds = 2000;
  std::thread forward([&]() {
    for (int i = 0; i < rounds; i++)
      ASSERT_EQ(ReplaceEvent(a, b).Broadcast(), Error::No_errors);
  });
  std::thread backward([&]() {
    for (int i = 0; i < rounds; i++)
      ASSERT_EQ(ReplaceEvent(b, a).Broadcast(), Error::No_errors);
  });
  forward.join();
  backward.join();
  EXPECT_EQ(toA.Get(), a);
  EXPECT_EQ(toB.Get(), b);
  for (Entity* const entity : {static_cast<Entity*>(a), static_cast<Entity*>(b)})
  {
    int count = -1;
    entity->Inquire_Attributes(nullptr, nullptr, &count);
    EXPECT_EQ(count, 2); // its binding probe and one reference
  }
  toA = nullptr;
  toB = nullptr;
  EXPECT_EQ(a->Delete(), Error::No_errors);
  EXPECT_EQ(b->Delete(), Error::No_errors);
}

} // namespace
