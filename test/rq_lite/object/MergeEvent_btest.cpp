// MergeEvent: the dying entity's delete-pending mark (clear without attributes, set with
// any), the order of the handlers (survivor's list, then the dying entity's chain), and a
// dying entity's attribute that will not leave: one message and 2097, no loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/MergeEvent.h"

using namespace RQ;
using RQTest::ProbeAttribute;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;

namespace
{

using RQTest::Address;

TEST(MergeEvent, DeletePendingMarkIsSetWheneverAttributesExist)
{
  struct Case
  {
    char const* name;
    bool onSurvivor;
    bool onDying;
    bool marked;
  };
  // The mark is expected as soon as either side carries an attribute, so a survivor's attribute
  // alone is enough to set it on the dying entity.
  Case const cases[] = {
    {"neither", false, false, false},
    {"survivor only", true, false, true},
    {"dying only", false, true, true},
    {"both", true, true, true},
  };
  for (Case const& c : cases)
  {
    TestEntity* const survivor = new TestEntity();
    TestEntity* const dying = new TestEntity();
    if (c.onSurvivor)
      ProbeAttribute::Create(survivor);
    if (c.onDying)
      ProbeAttribute::Create(dying);
    EXPECT_EQ(MergeEvent(survivor, dying).Broadcast(), Error::No_errors) << c.name;
    EXPECT_EQ(dying->Inquire_DeletePending(), c.marked) << c.name;
    EXPECT_FALSE(survivor->Inquire_DeletePending()) << c.name;
    // Holds in the four cases: whatever the dying entity carried has left it by the time Broadcast
    // returns.
    EXPECT_EQ(dying->Inquire_FirstAttribute(nullptr), nullptr) << c.name;
    EXPECT_EQ(survivor->Delete(), Error::No_errors);
    // Broadcast marks the dying entity but does not delete it, so this is left to the caller, and
    // a set mark does not stop it.
    EXPECT_EQ(dying->Delete(), Error::No_errors);
  }
}

TEST(MergeEvent, SurvivorsAttributesFirstThenTheDyingEntitysUntilNoneIsLeft)
{
  TestEntity* const survivor = new TestEntity();
  TestEntity* const dying = new TestEntity();
  std::vector<std::string> calls;
  // Makes a probe that notes its name and then returns the given result. A probe on the dying
  // entity also moves over to the survivor, which empties the chain that Broadcast works through;
  // one already on the survivor stays put.
  auto const probe = [&calls](Entity* carrier, char const* name, Error result) {
    ProbeAttribute* const p = ProbeAttribute::Create(carrier);
    p->onMerge = [&calls, name, p, result](MergeEvent const* e) {
      calls.push_back(name);
      if (p->Inquire_FirstEntity() == e->Inquire_DyingEntity())
        p->Transfer_Entity(e->Inquire_Entity());
      return result;
    };
  };
  // Probes are made alternately on the two entities, so the expected order below cannot come from
  // the order of creation.
  probe(survivor, "s1", Error::Invalid_entity);
  probe(dying, "d1", Error::No_errors);
  probe(survivor, "s2", Error::No_errors);
  probe(dying, "d2", Error::Strongly_bound);
  probe(dying, "d3", Error::No_errors);
  // An error does not stop the round: d3 is still told after d2 fails, and its No_errors does not
  // clear the result. The result is d2's error and not the earlier one from s1.
  EXPECT_EQ(MergeEvent(survivor, dying).Broadcast(), Error::Strongly_bound);
  // The attributes moved onto the survivor are not told again.
  EXPECT_EQ(calls, (std::vector<std::string>{"s1", "s2", "d1", "d2", "d3"}));
  int count = 0;
  survivor->Inquire_Attributes(nullptr, nullptr, &count);
  // The survivor's own two and the three that moved over.
  EXPECT_EQ(count, 5);
  EXPECT_EQ(survivor->Delete(), Error::No_errors);
  EXPECT_EQ(dying->Delete(), Error::No_errors);
}

TEST(MergeEvent, DyingAttributeThatStaysGivesOneMessageAnd2097)
{
  RecordingErrorHandler log;
  TestEntity* const survivor = new TestEntity();
  TestEntity* const dying = new TestEntity();
  ProbeAttribute* const staying = ProbeAttribute::Create(dying);
  int stayingCalls = 0;
  // Reports success but neither moves nor deletes the attribute, so its return value cannot reveal
  // the problem.
  staying->onMerge = [&](MergeEvent const*) {
    stayingCalls++;
    return Error(Error::No_errors);
  };
  bool laterCalled = false;
  ProbeAttribute::Create(dying)->onMerge = [&](MergeEvent const*) {
    laterCalled = true;
    return Error(Error::No_errors);
  };
  // The result comes from finding the attribute still in place, since the handler itself returned
  // No_errors.
  EXPECT_EQ(MergeEvent(survivor, dying).Broadcast(), Error::Unhandled_event);
  EXPECT_EQ(stayingCalls, 1);
  // Broadcast ends at the attribute that stays, so the one behind it is not told.
  EXPECT_FALSE(laterCalled);
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  MergeEvent::Broadcast:  Probe Attribute (" +
                                     Address(staying) + ") on Test Entity (" + Address(dying) +
                                     ") not deleted by Handle_MergeEvent()!\n"});
  // Both probes are still on the entity at this point, and deleting it succeeds all the same.
  EXPECT_EQ(dying->Delete(), Error::No_errors);
  EXPECT_EQ(survivor->Delete(), Error::No_errors);
}

} // namespace
