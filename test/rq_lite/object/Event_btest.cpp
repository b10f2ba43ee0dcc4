// Events: class identities, the change and copy broadcasts (every attribute called, the
// last non-zero result, attributes destroyed meanwhile skipped), the delete broadcast with
// refusing handlers, the default unhandled change, the event texts and attribute texts,
// and the entity's mutex held while the handlers run. Of the split, transform and merge
// broadcasts: no lock for an entity without attributes (split, transform), attributes
// destroyed by an earlier handler skipped, and the texts of all four entity events. The
// event generation and the entities' serials.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/Attribute.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/CopyEvent.h"
#include "rq/object/DatabaseEvent.h"
#include "rq/object/DeleteEvent.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"
#include "rq/object/Event.h"
#include "rq/object/MergeEvent.h"
#include "rq/object/ReplaceEvent.h"
#include "rq/object/SplitEvent.h"
#include "rq/object/TransformEvent.h"
#include "rq/base/TransformMatrix.h"

using namespace RQ;
using RQTest::ProbeAttribute;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;
using RQTest::TestMajorEntity;

namespace
{

using RQTest::Address;

TEST(Event, ClassIdentities)
{
  TestEntity* const entity = new TestEntity();
  ChangeEvent const change(entity);
  EXPECT_TRUE(change.Is_InClassID(ChangeEvent::Static_ClassID()));
  EXPECT_TRUE(change.Is_InClassID(Event::Static_ClassID()));
  EXPECT_TRUE(change.Is_InClassID(Object::Static_ClassID()));
  EXPECT_FALSE(change.Is_InClassID(DeleteEvent::Static_ClassID()));
  EXPECT_FALSE(change.Is_InClassID(DatabaseEvent::Static_ClassID()));
  EXPECT_EQ(DeleteEvent::Downcast(static_cast<Object const*>(&change)), nullptr);
  // A null pointer is a valid argument and gives null back, so callers may cast first and test
  // afterwards.
  EXPECT_EQ(DeleteEvent::Downcast(static_cast<Object*>(nullptr)), nullptr);
  // A database event is also a change event. Code that looks for changes therefore finds it
  // through the cast below, while the copy event hangs directly under Event and would not be found
  // that way.
  DatabaseEvent const database(entity, entity, true);
  EXPECT_EQ(ChangeEvent::Downcast(static_cast<Object const*>(&database)), &database);
  EXPECT_EQ(DatabaseEvent::Static_ClassID().Inquire_ParentClassID(), ChangeEvent::Static_ClassID());
  EXPECT_EQ(CopyEvent::Static_ClassID().Inquire_ParentClassID(), Event::Static_ClassID());
  EXPECT_STREQ(DeleteEvent::Static_ClassID().Inquire_Description(), "DeleteEvent");
  EXPECT_EQ(change.Inquire_Entity(), entity);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Event, ChangeBroadcastCallsEveryAttributeAndReturnsTheLastFailure)
{
  TestEntity* const entity = new TestEntity();
  // Two of the three handlers fail with different codes. Neither failure stops the broadcast, and
  // the later one is returned: Invalid_entity is replaced by Unhandled_event.
  Error const results[] = {Error::No_errors, Error::Invalid_entity, Error::Unhandled_event};
  std::vector<int> calls;
  for (int i = 0; i < 3; i++)
  {
    ProbeAttribute* const probe = ProbeAttribute::Create(entity);
    probe->changeResult = results[i];
    // The index is captured by value because the handler runs long after this turn of the loop has
    // ended.
    probe->onChange = [&calls, i](ChangeEvent const*) { calls.push_back(i); };
  }
  EXPECT_EQ(ChangeEvent(entity).Broadcast(), Error::Unhandled_event);
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(entity->Delete(), Error::No_errors);

  // An entity without attributes has no one to ask, and a broadcast on it counts as a success.
  TestEntity* const bare = new TestEntity();
  EXPECT_EQ(ChangeEvent(bare).Broadcast(), Error::No_errors);
  EXPECT_EQ(CopyEvent(bare, bare).Broadcast(), Error::No_errors);
  EXPECT_EQ(bare->Delete(), Error::No_errors);
}

TEST(Event, CopyBroadcastGoesToTheSourcesAttributes)
{
  TestEntity* const source = new TestEntity();
  TestEntity* const copy = new TestEntity();
  std::vector<std::string> seen;
  ProbeAttribute* const a = ProbeAttribute::Create(source);
  a->copyResult = Error::Invalid_entity;
  a->onCopy = [&](CopyEvent const* e) { seen.push_back(e->ToCharString().ConstData()); };
  // The copy has a handler of its own that would leave a trace. As the list must end with just the
  // source's entry, the broadcast is shown not to reach the new entity.
  ProbeAttribute::Create(copy)->onCopy = [&](CopyEvent const*) { seen.push_back("copy's"); };
  CopyEvent const event(source, copy, true);
  EXPECT_EQ(event.Inquire_NewEntity(), copy);
  EXPECT_TRUE(event.Inquire_Derived());
  EXPECT_EQ(event.Broadcast(), Error::Invalid_entity);
  EXPECT_EQ(seen, std::vector<std::string>{event.ToCharString().ConstData()});
  EXPECT_EQ(source->Delete(), Error::No_errors);
  EXPECT_EQ(copy->Delete(), Error::No_errors);
}

TEST(Event, BroadcastSkipsAnAttributeThatAnEarlierHandlerDestroyed)
{
  struct Case
  {
    char const* name;
    Error (*broadcast)(Entity*);
  };
  Case const cases[] = {
    {"change", [](Entity* e) { return ChangeEvent(e).Broadcast(); }},
    {"copy", [](Entity* e) { return CopyEvent(e, e).Broadcast(); }},
  };
  for (Case const& c : cases)
  {
    TestEntity* const entity = new TestEntity();
    std::vector<std::string> calls;
    ProbeAttribute* const first = ProbeAttribute::Create(entity);
    ProbeAttribute* const second = ProbeAttribute::Create(entity);
    ProbeAttribute* const third = ProbeAttribute::Create(entity);
    // Runs inside the first handler, while the broadcast still has the second and third attribute
    // ahead of it. A broadcast that followed a pointer noted earlier would read freed memory at
    // the next step.
    auto const deleteSecond = [&calls, second]() {
      calls.push_back("first");
      delete second;
    };
    first->onChange = [deleteSecond](ChangeEvent const*) { deleteSecond(); };
    first->onCopy = [deleteSecond](CopyEvent const*) { deleteSecond(); };
    second->onChange = [&calls](ChangeEvent const*) { calls.push_back("second"); };
    second->onCopy = [&calls](CopyEvent const*) { calls.push_back("second"); };
    // The doomed probe would also spoil the result: if it were still called, the broadcast would
    // return Invalid_entity. No_errors thus confirms what the list of calls shows.
    second->changeResult = second->copyResult = Error::Invalid_entity;
    third->onChange = [&calls](ChangeEvent const*) { calls.push_back("third"); };
    third->onCopy = [&calls](CopyEvent const*) { calls.push_back("third"); };
    EXPECT_EQ(c.broadcast(entity), Error::No_errors) << c.name;
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"})) << c.name;
    EXPECT_EQ(entity->Delete(), Error::No_errors);
  }
}

TEST(Event, ChangeHandlerAddingAnAttributeDoesNotReachIt)
{
  TestEntity* const entity = new TestEntity();
  int addedCalls = 0;
  // The broadcast serves the attributes that were there when it began. One added by a handler
  // waits for the next broadcast, so a handler that adds attributes cannot keep the loop going for
  // ever.
  ProbeAttribute::Create(entity)->onChange = [&](ChangeEvent const*) {
    ProbeAttribute::Create(entity)->onChange = [&](ChangeEvent const*) { addedCalls++; };
  };
  EXPECT_EQ(ChangeEvent(entity).Broadcast(), Error::No_errors);
  EXPECT_EQ(addedCalls, 0);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Event, DeleteBroadcastWithoutAttributesLeavesDeletePendingClear)
{
  TestEntity* const entity = new TestEntity();
  // With no attribute to tell, the broadcast returns before it sets the flag. The broadcast alone
  // does not destroy the entity, so it is still deleted below.
  EXPECT_EQ(DeleteEvent(entity).Broadcast(), Error::No_errors);
  EXPECT_FALSE(entity->Inquire_DeletePending());
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Event, DeleteBroadcastGoesOnAfterAHandlerThatRefusesAndLeaves)
{
  struct Case
  {
    Error second;
    Error third;
    Error expected;
  };
  // Traced: the codes none, Strongly_bound, none give Strongly_bound, since a later success does
  // not wipe out a failure. The codes none, Strongly_bound, Invalid_entity give Invalid_entity,
  // since a later failure replaces an earlier one.
  Case const cases[] = {
    {Error::Strongly_bound, Error::No_errors, Error::Strongly_bound},
    {Error::Strongly_bound, Error::Invalid_entity, Error::Invalid_entity},
    {Error::No_errors, Error::No_errors, Error::No_errors},
  };
  for (Case const& c : cases)
  {
    TestEntity* const entity = new TestEntity();
    std::vector<int> calls;
    Error const results[] = {Error::No_errors, c.second, c.third};
    for (int i = 0; i < 3; i++)
    {
      ProbeAttribute* const probe = ProbeAttribute::Create(entity);
      probe->deleteResult = results[i];
      probe->onDelete = [&calls, i](DeleteEvent const*) { calls.push_back(i); };
    }
    EXPECT_EQ(DeleteEvent(entity).Broadcast(), c.expected);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(entity->Inquire_DeletePending());
    // Probes that refused have left like the others, so the chain is empty, and the delete at the
    // end of the turn meets no more resistance.
    EXPECT_EQ(entity->Inquire_FirstAttribute(nullptr), nullptr);
    EXPECT_EQ(entity->Delete(), Error::No_errors);
  }
}

TEST(Event, DeleteHandlerThatStaysEndsTheBroadcastWith2097AndOneMessage)
{
  RecordingErrorHandler log;
  TestEntity* const entity = new TestEntity();
  ProbeAttribute* const staying = ProbeAttribute::Create(entity);
  staying->stayOnDelete = true;
  bool laterCalled = false;
  // Attached after the staying probe and thus next in line. A handler that returns a failure but
  // leaves lets the broadcast go on; one that stays attached ends it, so this handler must not run
  // yet.
  ProbeAttribute::Create(entity)->onDelete = [&](DeleteEvent const*) { laterCalled = true; };
  EXPECT_EQ(DeleteEvent(entity).Broadcast(), Error::Unhandled_event);
  EXPECT_FALSE(laterCalled);
  EXPECT_TRUE(entity->Inquire_DeletePending());
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  DeleteEvent::Broadcast:  Probe Attribute (" +
                                     Address(staying) + ") on Test Entity (" + Address(entity) +
                                     ") not deleted by Handle_DeleteEvent()!\n"});
  // The probe must give way now, or the entity could not be deleted. The delete also runs the
  // second probe's handler, which writes to a local variable that is still alive.
  staying->stayOnDelete = false;
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Event, DefaultChangeReactionBroadcastsAnUnhandledChangeOfItself)
{
  TestEntity* const dependent = new TestEntity();
  TestEntity* const changed = new TestMajorEntity();
  std::vector<std::string> texts;
  // The default reaction does not pass on the event it received. It makes a new one about the
  // dependent entity itself, marks it as unhandled and sends it to that entity's attributes, so
  // this handler sees the dependent and not the changed entity.
  ProbeAttribute::Create(dependent)->onChange = [&](ChangeEvent const* e) {
    texts.push_back(e->ToCharString().ConstData());
    EXPECT_TRUE(e->Inquire_Unhandled());
    EXPECT_EQ(e->Inquire_Entity(), dependent);
  };
  // Used as the trigger alone: it is never broadcast and keeps its own unhandled flag clear.
  ChangeEvent const original(changed);
  EXPECT_FALSE(original.Inquire_Unhandled());
  EXPECT_EQ(dependent->Test_HandleChangeEvent(&original), Error::No_errors);
  EXPECT_EQ(texts, std::vector<std::string>{"Event:\tUNHANDLED CHANGE:  Entity " +
                                            Address(dependent) + " (Test Entity)\n"});
  EXPECT_EQ(dependent->Delete(), Error::No_errors);
  EXPECT_EQ(changed->Delete(), Error::No_errors);
}

TEST(Event, GenerationAdvancesForBroadcastsThatMayChangeWhatOthersRestOn)
{
  struct Case
  {
    char const* name;
    bool attribute;
    Error (*broadcast)(TestEntity* entity, TestEntity* other);
    bool advances;
  };
  std::vector<Case> const cases = {
    {"change", true, [](TestEntity* e, TestEntity*) { return ChangeEvent(e).Broadcast(); }, true},
    {"split", true, [](TestEntity* e, TestEntity* o) { return SplitEvent(e, o).Broadcast(); }, true},
    // Nothing depends on an entity without attributes.
    {"change without attributes", false, [](TestEntity* e, TestEntity*) { return ChangeEvent(e).Broadcast(); },
     false},
    // A copy leaves its source as it was.
    {"copy", true, [](TestEntity* e, TestEntity* o) { return CopyEvent(e, o, true).Broadcast(); }, false},
    // A deletion changes no other entity (whatever reacts announces its own change).
    {"delete", true, [](TestEntity* e, TestEntity*) { return DeleteEvent(e).Broadcast(); }, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestEntity* const entity = new TestEntity();
    TestEntity* const other = new TestEntity();
    // The probe decides whether anything could depend on the entity. The two change rows differ in
    // this point alone: with a probe the generation moves, without one it stays.
    if (c.attribute)
      ProbeAttribute::Create(entity);
    // Read directly before the broadcast and compared directly after it, ahead of the deletions.
    // The test asks whether the number moved and not by how much, so a broadcast may advance it by
    // any step.
    std::uint64_t const before = Event::Inquire_Generation();
    EXPECT_EQ(c.broadcast(entity, other), Error::No_errors);
    EXPECT_EQ(Event::Inquire_Generation() != before, c.advances);
    EXPECT_EQ(entity->Delete(), Error::No_errors);
    EXPECT_EQ(other->Delete(), Error::No_errors);
  }
  std::uint64_t const before = Event::Inquire_Generation();
  // The generation can also be moved without an event, for changes that no broadcast announces;
  // here it must grow and not merely differ.
  Event::Advance_Generation();
  EXPECT_GT(Event::Inquire_Generation(), before);
}

TEST(Event, SerialsTellEntitiesApart)
{
  TestEntity* const first = new TestEntity();
  TestEntity* const second = new TestEntity();
  EXPECT_NE(first->Inquire_Serial(), 0u);
  EXPECT_GT(second->Inquire_Serial(), first->Inquire_Serial());
  // Kept in a variable because the entity cannot be asked once it is deleted.
  std::uint64_t const gone = first->Inquire_Serial();
  EXPECT_EQ(first->Delete(), Error::No_errors);
  // An entity made where a deleted one was is still another.
  TestEntity* const third = new TestEntity();
  EXPECT_NE(third->Inquire_Serial(), gone);
  EXPECT_EQ(second->Delete(), Error::No_errors);
  EXPECT_EQ(third->Delete(), Error::No_errors);
}

// Entities made in eight threads at once, more than a thousand each: no two share a
// serial, and each thread's serials grow.
TEST(Event, SerialsMadeInEightThreadsAreAllDifferent)
{
  constexpr int Threads = 8;
  constexpr int PerThread = 2500;
  // All eight inner lists exist before the first thread starts. Each thread appends to its own
  // list and the outer vector never grows, so no lock is needed.
  std::vector<std::vector<std::uint64_t>> serials(Threads);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; t++)
    threads.emplace_back([&serials, t]() {
      for (int i = 0; i < PerThread; i++)
      {
        TestEntity* const entity = new TestEntity();
        serials[t].push_back(entity->Inquire_Serial());
        EXPECT_EQ(entity->Delete(), Error::No_errors);
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  std::vector<std::uint64_t> all;
  for (std::vector<std::uint64_t> const& own : serials)
  {
    // The growth is checked within one thread's list. Between threads no order is promised: two
    // threads may draw serials from ranges that lie side by side or are mixed.
    for (std::size_t i = 1; i < own.size(); i++)
      EXPECT_GT(own[i], own[i - 1]);
    all.insert(all.end(), own.begin(), own.end());
  }
  // Sorting brings equal values next to each other, so a single search for equal neighbours covers
  // all 20000 serials (8 threads with 2500 each).
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_EQ(all.size(), std::size_t(Threads * PerThread));
  // After the sort the front is the smallest value; if that is not 0, none of them is.
  EXPECT_NE(all.front(), 0u);
}

TEST(Event, Texts)
{
  TestEntity* const a = new TestEntity();
  TestEntity* const b = new TestMajorEntity();
  std::string const pa = Address(a);
  std::string const pb = Address(b);
  // The flag is set on an object that already exists, so this event needs a name, while the other
  // rows can use temporaries.
  ChangeEvent flagged(a);
  flagged.Assign_Unhandled();
  struct Case
  {
    CharString text;
    std::string expected;
  };
  // The texts are made here, while both entities live; the later comparison works on finished
  // strings. A plain test entity takes the place of the database, as the event prints whatever
  // entity it is given.
  Case const cases[] = {
    {ChangeEvent(a).ToCharString(), "Event:\tCHANGE:  Entity " + pa + " (Test Entity)\n"},
    {flagged.ToCharString(), "Event:\tUNHANDLED CHANGE:  Entity " + pa + " (Test Entity)\n"},
    {DatabaseEvent(a, b, true).ToCharString(),
     "Event:\tDATABASE:  Database " + pa + " (Test Entity) - Entity " + pb +
       " (Test Major Entity) was just added\n"},
    {DatabaseEvent(a, b, false).ToCharString(),
     "Event:\tDATABASE:  Database " + pa + " (Test Entity) - Entity " + pb +
       " (Test Major Entity) is about to be removed\n"},
    {DeleteEvent(b).ToCharString(), "Event:\tDELETE:  Entity " + pb + " (Test Major Entity)\n"},
    {CopyEvent(a, b).ToCharString(),
     "Event:\tCOPY:  Entities " + pa + "/" + pb + " (Test Entity/Test Major Entity)\n"},
    {CopyEvent(a, b, true).ToCharString(),
     "Event:\tDERIVED COPY:  Entities " + pa + "/" + pb + " (Test Entity/Test Major Entity)\n"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(c.text, c.expected.c_str()) << c.expected;
  DatabaseEvent const added(a, b, true);
  EXPECT_EQ(added.Inquire_MemberEntity(), b);
  EXPECT_TRUE(added.Inquire_Added());
  EXPECT_EQ(a->Delete(), Error::No_errors);
  EXPECT_EQ(b->Delete(), Error::No_errors);
}

TEST(Event, AttributeHelpers)
{
  TestEntity* const entity = new TestEntity();
  TestEntity* const other = new TestEntity();
  AttributeRegistry* const registry = ProbeAttribute::Singleton_AttributeRegistry();
  ProbeAttribute* const first = ProbeAttribute::Create(entity);
  ProbeAttribute* const second = ProbeAttribute::Create(entity);
  second->binding = true;
  // Same class and same registry, but another carrier: the check below must go by the entity's own
  // chain and not by the registry.
  ProbeAttribute* const elsewhere = ProbeAttribute::Create(other);
  EXPECT_TRUE(Event::Entity_Inquire_ReferencesAttributePtr(entity, first));
  EXPECT_TRUE(Event::Entity_Inquire_ReferencesAttributePtr(entity, second));
  EXPECT_FALSE(Event::Entity_Inquire_ReferencesAttributePtr(entity, elsewhere));
  EntitySet<Entity> set;
  set.Insert(entity);
  set.Insert(other);
  // The probe's own carrier is in the set, and the answer is still false: what counts is whether
  // the attribute refers to a member, not which entity it sits on.
  EXPECT_FALSE(Event::Attribute_References_EntitySet(first, &set));

  std::string const pe = Address(entity);
  std::string const pr = Address(registry);
  EXPECT_EQ(Event::Entity_Attribute_ToCharString(entity, second),
            ("Entity " + pe + " (Test Entity) - Attribute\n\tAtt = " + Address(second) +
             " (Probe Attribute), AttributeRegistry = " + pr +
             "\n\t\tshared = false, binding = true\n")
              .c_str());
  // The attributes are gathered into a list this time. The text for a list numbers its rows,
  // Att[0] and Att[1], where the text for a single attribute has no index.
  EntityList<Attribute> attributes;
  entity->Inquire_Attributes(nullptr, &attributes, nullptr);
  EXPECT_EQ(Event::Entity_Attributes_ToCharString(entity, attributes),
            ("Entity " + pe + " (Test Entity) - Attributes\n\tAtt[0] = " + Address(first) +
             " (Probe Attribute), AttributeRegistry = " + pr +
             "\n\t\tshared = false, binding = false\n\tAtt[1] = " + Address(second) +
             " (Probe Attribute), AttributeRegistry = " + pr +
             "\n\t\tshared = false, binding = true\n")
              .c_str());
  // The set is emptied while its members are alive, so that it takes its marks off them and keeps
  // no pointer to a deleted entity.
  set.Clear(nullptr);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_EQ(other->Delete(), Error::No_errors);
}

TEST(Event, HandlersLeaveTheChainAndMarksFreeAndHoldOffOtherBroadcasts)
{
  TestEntity* const entity = new TestEntity();
  TestEntity* const elsewhere = new TestEntity();
  std::atomic<bool> queried{false};
  std::atomic<bool> marked{false};
  std::atomic<bool> otherHandled{false};
  std::thread looker;
  std::thread broadcaster;
  ProbeAttribute* const probe = ProbeAttribute::Create(entity);
  ProbeAttribute* const otherProbe = ProbeAttribute::Create(elsewhere);
  otherProbe->onChange = [&](ChangeEvent const*) { otherHandled = true; };
  // This handler runs inside the broadcast and keeps it open while two other threads try their
  // luck: one with the marks and the chain of the same entity, one with a broadcast elsewhere.
  probe->onChange = [&](ChangeEvent const*) {
    looker = std::thread([&]() {
      // The mark word and the chain are free while a handler runs...
      EntitySet<Entity> set;
      set.Insert(entity);
      marked = entity->Inquire_Marked_(set.Inquire_Marker());
      set.Clear(nullptr);
      EXPECT_EQ(entity->Inquire_FirstAttribute(nullptr), probe);
      queried = true;
    });
    // ...but a broadcast of another thread, on another entity, waits for this one.
    broadcaster = std::thread([&]() { EXPECT_EQ(ChangeEvent(elsewhere).Broadcast(), Error::No_errors); });
    // The handler does not return until the looker is through. If a broadcast held the chain or
    // the marks locked during its handlers, the two threads would wait for each other here.
    while (!queried.load())
      std::this_thread::yield();
    // Gives the other broadcast time to run its handler if nothing held it back. The pause is no
    // proof that the thread has started, but a handler that got through in this time makes the
    // check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(otherHandled.load());
  };
  EXPECT_EQ(ChangeEvent(entity).Broadcast(), Error::No_errors);
  // The threads are joined after the broadcast has returned. Joining the broadcaster inside the
  // handler would never end, because it waits for this very broadcast.
  looker.join();
  broadcaster.join();
  EXPECT_TRUE(queried.load());
  EXPECT_TRUE(marked.load());
  EXPECT_TRUE(otherHandled.load());
  EXPECT_FALSE(entity->Inquire_Marked_(~0ULL));
  EXPECT_EQ(entity->Delete(), Error::No_errors);
  EXPECT_EQ(elsewhere->Delete(), Error::No_errors);
}

// Waits until the flag is set or the time is up; whether it was set.
bool Await(std::atomic<bool> const& flag, std::chrono::milliseconds limit)
{
  // The steady clock never runs backwards, so a change of the system time cannot stretch or cut
  // the limit.
  auto const end = std::chrono::steady_clock::now() + limit;
  while (!flag.load())
  {
    // The time is checked after the flag, so a flag that is already set gives true even with a
    // limit of zero.
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::yield();
  }
  return true;
}

// While a copy whose source's reactions are all local runs its handler, another thread's
// broadcast on another entity: a copy of the same kind runs beside it; a copy with a
// reaction that is not local, a change and a delete wait for it.
TEST(Event, LocalCopiesRunBesideEachOtherAndHoldOffOtherBroadcasts)
{
  struct Case
  {
    char const* name;
    bool otherLocal;
    Error (*broadcast)(Entity* other, Entity* copy);
    // Whether the other broadcast can reach its handler while the first copy is still inside its
    // own.
    bool beside;
  };
  Case const cases[] = {
    {"local copy", true, [](Entity* o, Entity* c) { return CopyEvent(o, c, false).Broadcast(); }, true},
    {"copy not local", false, [](Entity* o, Entity* c) { return CopyEvent(o, c, false).Broadcast(); },
     false},
    {"change", true, [](Entity* o, Entity*) { return ChangeEvent(o).Broadcast(); }, false},
    {"delete", true, [](Entity* o, Entity*) { return DeleteEvent(o).Broadcast(); }, false},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestEntity* const entity = new TestEntity();
    TestEntity* const other = new TestEntity();
    TestEntity* const copy = new TestEntity();
    TestEntity* const otherCopy = new TestEntity();
    std::atomic<bool> otherHandled{false};
    bool sawOther = false;
    std::thread broadcaster;
    ProbeAttribute* const probe = ProbeAttribute::Create(entity);
    // The first copy is a local one in every row, so the rows vary just what the other thread
    // brings: its kind of event and whether its copy reaction is local.
    probe->copyLocal = true;
    ProbeAttribute* const otherProbe = ProbeAttribute::Create(other);
    otherProbe->copyLocal = c.otherLocal;
    otherProbe->onCopy = [&](CopyEvent const*) { otherHandled = true; };
    otherProbe->onChange = [&](ChangeEvent const*) { otherHandled = true; };
    otherProbe->onDelete = [&](DeleteEvent const*) { otherHandled = true; };
    probe->onCopy = [&](CopyEvent const*) {
      broadcaster = std::thread([&]() { EXPECT_EQ(c.broadcast(other, otherCopy), Error::No_errors); });
      // The limits differ on purpose. Where the other handler must come, the wait ends as soon as
      // it does, so ten seconds merely leave room for a slow machine. Where it must not come, the
      // full 50 milliseconds are spent on every run.
      sawOther = Await(otherHandled, std::chrono::milliseconds(c.beside ? 10000 : 50));
    };
    EXPECT_EQ(CopyEvent(entity, copy, false).Broadcast(), Error::No_errors);
    // Joined outside the handler, since in three of the four rows the other thread can finish only
    // after this broadcast has ended.
    broadcaster.join();
    EXPECT_EQ(sawOther, c.beside);
    // Being held off means being late, not being dropped: in the end the other handler has run in
    // every row.
    EXPECT_TRUE(otherHandled.load());
    for (TestEntity* e : {entity, other, copy, otherCopy})
      EXPECT_EQ(e->Delete(), Error::No_errors);
  }
}

// A local copy reaction that broadcasts a change: the change waits for another thread's
// local copy that runs meanwhile to end, and neither thread waits for ever.
TEST(Event, ChangeBroadcastFromALocalCopyReactionWaitsForTheOtherCopies)
{
  TestEntity* const first = new TestEntity();
  TestEntity* const second = new TestEntity();
  TestEntity* const changed = new TestEntity();
  TestEntity* const firstCopy = new TestEntity();
  TestEntity* const secondCopy = new TestEntity();
  std::atomic<bool> secondInside{false};
  std::atomic<bool> secondReturned{false};
  std::atomic<bool> sawSecondInside{false};
  std::atomic<bool> changeAfterSecond{false};
  std::atomic<int> changes{0};
  ProbeAttribute* const firstProbe = ProbeAttribute::Create(first);
  ProbeAttribute* const secondProbe = ProbeAttribute::Create(second);
  ProbeAttribute* const changedProbe = ProbeAttribute::Create(changed);
  firstProbe->copyLocal = true;
  secondProbe->copyLocal = true;
  secondProbe->onCopy = [&](CopyEvent const*) {
    // Announces that the second copy is running and then stays inside for 30 milliseconds, so the
    // change broadcast of the first thread finds it unfinished. The other flag is set as the very
    // last step.
    secondInside = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    secondReturned = true;
  };
  changedProbe->onChange = [&](ChangeEvent const*) {
    // Takes down whether the second copy's handler had finished at the moment the change arrived.
    // Reading the flag at the end of the test would prove nothing, as it is set by then in any
    // case.
    changeAfterSecond = secondReturned.load();
    changes++;
  };
  std::thread other;
  firstProbe->onCopy = [&](CopyEvent const*) {
    other = std::thread([&]() { EXPECT_EQ(CopyEvent(second, secondCopy, false).Broadcast(), Error::No_errors); });
    // Makes sure that both local copies overlap before the change is sent. Without this wait the
    // second thread might not have started, and there would be nothing to wait for.
    sawSecondInside = Await(secondInside, std::chrono::milliseconds(10000));
    // Sent from within a copy that is still running on this thread. The change must wait for the
    // second thread's copy but not for its own, because that one cannot end before this call
    // returns.
    EXPECT_EQ(ChangeEvent(changed).Broadcast(), Error::No_errors);
  };
  EXPECT_EQ(CopyEvent(first, firstCopy, false).Broadcast(), Error::No_errors);
  other.join();
  EXPECT_TRUE(sawSecondInside.load());
  EXPECT_EQ(changes.load(), 1);
  EXPECT_TRUE(changeAfterSecond.load());
  for (TestEntity* e : {first, second, changed, firstCopy, secondCopy})
    EXPECT_EQ(e->Delete(), Error::No_errors);
}

// A handler that another thread's removal of its attribute meets halfway: the removal
// waits until the handler has returned, for each kind of broadcast.
TEST(Event, AttributeRemovedByAnotherThreadOutlivesItsRunningHandler)
{
  struct Case
  {
    char const* name;
    Error (*broadcast)(Entity* entity, Entity* other);
  };
  Case const cases[] = {
    {"change", [](Entity* e, Entity*) { return ChangeEvent(e).Broadcast(); }},
    {"copy", [](Entity* e, Entity* o) { return CopyEvent(e, o, false).Broadcast(); }},
    {"replace", [](Entity* e, Entity* o) { return ReplaceEvent(e, o, false, nullptr).Broadcast(); }},
    {"delete", [](Entity* e, Entity*) { return DeleteEvent(e).Broadcast(); }},
  };
  for (Case const& c : cases)
  {
    SCOPED_TRACE(c.name);
    TestEntity* const entity = new TestEntity();
    TestEntity* const other = new TestEntity();
    ProbeAttribute* const probe = ProbeAttribute::Create(entity);
    // The probe does not remove itself on the delete event, so in each row the other thread is the
    // one that destroys it. The delete row still expects No_errors: an attribute taken away by
    // another thread does not count as one that stayed.
    probe->stayOnDelete = true;
    std::atomic<bool> entered{false};
    std::atomic<bool> removing{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> returnedBeforeRemoval{false};
    // The handler lets the other thread start the removal, gives it time to finish, and
    // only then returns.
    auto const inside = [&]() {
      entered = true;
      while (!removing.load())
        std::this_thread::yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      returned = true;
    };
    probe->onChange = [&](ChangeEvent const*) { inside(); };
    probe->onCopy = [&](CopyEvent const*) { inside(); };
    probe->onDelete = [&](DeleteEvent const*) { inside(); };
    probe->onReplace = [&](ReplaceEvent const*) {
      inside();
      return Error::No_errors;
    };
    std::thread remover([&]() {
      while (!entered.load())
        std::this_thread::yield();
      removing = true;
      UnsharedAttribute::Destroy(probe);
      // Read right after the removal came back. It is true only if the handler had already set its
      // flag, that is, if the removal waited for it; a false value would mean that the probe was
      // destroyed under a running handler.
      returnedBeforeRemoval = returned.load();
    });
    EXPECT_EQ(c.broadcast(entity, other), Error::No_errors);
    remover.join();
    EXPECT_TRUE(returnedBeforeRemoval.load());
    // Checked after the join, when the removal is certain to be complete.
    EXPECT_EQ(entity->Inquire_FirstAttribute(nullptr), nullptr);
    EXPECT_EQ(entity->Delete(), Error::No_errors);
    EXPECT_EQ(other->Delete(), Error::No_errors);
  }
}

// Eight threads on one entity: four broadcast changes while four put probes on it and
// take them off again; every handler runs on a whole probe (its reaction reads the probe's
// fields).
TEST(Event, BroadcastsBesideAttributeRemovalFromEightThreads)
{
  TestEntity* const entity = new TestEntity();
  // Counts the threads that are done with adding and removing. The broadcasting threads go on
  // until it reaches 4, so there are broadcasts for as long as probes come and go, 1200 of them in
  // all (4 threads with 300 rounds each).
  std::atomic<int> stopped{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back([&]() {
      while (stopped.load() < 4)
        EXPECT_EQ(ChangeEvent(entity).Broadcast(), Error::No_errors);
    });
  for (int t = 0; t < 4; t++)
    threads.emplace_back([&]() {
      for (int round = 0; round < 300; round++)
      {
        ProbeAttribute* const probe = ProbeAttribute::Create(entity);
        // Offers the processor to the other threads while the probe is attached, so that more
        // broadcasts meet it before it is removed.
        std::this_thread::yield();
        UnsharedAttribute::Destroy(probe);
      }
      stopped++;
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(entity->Inquire_FirstAttribute(nullptr), nullptr);
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Event, DeletePendingIsSetWhileAnotherThreadMarksTheEntity)
{
  TestEntity* const entity = new TestEntity();
  std::atomic<bool> stop{false};
  std::thread marker([&]() {
    EntitySet<Entity> set;
    while (!stop.load())
    {
      // Sets and clears a mark on the entity without pause while the main thread sets the
      // delete-pending flag. If one write could undo the other, the flag would sometimes be
      // missing below.
      set.Insert(entity);
      set.Remove(entity);
    }
  });
  std::atomic<bool> pendingSeen{false};
  ProbeAttribute* const probe = ProbeAttribute::Create(entity);
  // The refusal makes the broadcast report a failure, and the flag has to remain set after it. The
  // handler reads it as well, since it must be set before the first attribute is told.
  probe->deleteResult = Error::Strongly_bound;
  probe->onDelete = [&](DeleteEvent const*) { pendingSeen = entity->Inquire_DeletePending(); };
  EXPECT_EQ(DeleteEvent(entity).Broadcast(), Error::Strongly_bound);
  // The marking thread must have ended before the entity is deleted, because it uses the pointer
  // in its loop.
  stop = true;
  marker.join();
  EXPECT_TRUE(pendingSeen.load());
  EXPECT_TRUE(entity->Inquire_DeletePending());
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(Event, SplitAndTransformOfAnEntityWithoutAttributesDoNotLockIt)
{
  // The event takes the matrix by pointer, so the matrix has to outlive the broadcasts of all
  // rows.
  TransformMatrix const identity = TransformMatrix::Identity();
  struct Case
  {
    char const* name;
    Error (*broadcast)(Entity* entity, Entity* other, TransformMatrix const* matrix);
  };
  Case const cases[] = {
    {"split",
     [](Entity* e, Entity* o, TransformMatrix const*) { return SplitEvent(e, o).Broadcast(); }},
    {"transform",
     [](Entity* e, Entity*, TransformMatrix const* m) { return TransformEvent(e, m).Broadcast(); }},
  };
  for (Case const& c : cases)
  {
    TestEntity* const entity = new TestEntity();
    TestEntity* const other = new TestEntity();
    ProbeAttribute* const probe = ProbeAttribute::Create(entity);
    bool finished = false;
    // A start value other than No_errors: if the answer never arrives, the check of the result
    // fails too and does not pass by chance.
    Error result = Error::General_unknown;
    std::thread broadcaster;
    // The probe leaves the entity while this thread holds the entity's mutex (inside the
    // change broadcast); another thread's broadcast on the now bare entity must not wait
    // for that mutex.
    probe->onChange = [&](ChangeEvent const*) {
      // The change broadcast is still running when its one attribute moves to the other entity.
      // From here on the first entity has an empty chain although its mutex is held, which is the
      // state that the other thread has to meet.
      probe->Transfer_Entity(other);
      std::promise<Error> done;
      std::future<Error> answer = done.get_future();
      broadcaster = std::thread([&]() { done.set_value(c.broadcast(entity, other, &identity)); });
      // Turns a wait without end into a failed check: a broadcast that does not lock answers long
      // before the 60 seconds are up. The answer is fetched only when it is ready, since fetching
      // it earlier would block again.
      finished = answer.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
      if (finished)
        result = answer.get();
    };
    EXPECT_EQ(ChangeEvent(entity).Broadcast(), Error::No_errors);
    broadcaster.join();
    EXPECT_TRUE(finished) << c.name;
    EXPECT_EQ(result, Error::No_errors) << c.name;
    EXPECT_EQ(entity->Delete(), Error::No_errors);
    EXPECT_EQ(other->Delete(), Error::No_errors);
  }
}

TEST(Event, SplitTransformAndMergeSkipAnAttributeThatAnEarlierHandlerDestroyed)
{
  TransformMatrix const identity = TransformMatrix::Identity();
  struct Case
  {
    char const* name;
    Error (*broadcast)(Entity* entity, Entity* other, TransformMatrix const* matrix);
  };
  Case const cases[] = {
    {"split",
     [](Entity* e, Entity* o, TransformMatrix const*) { return SplitEvent(e, o).Broadcast(); }},
    {"transform",
     [](Entity* e, Entity*, TransformMatrix const* m) { return TransformEvent(e, m).Broadcast(); }},
    {"merge",
     [](Entity* e, Entity* o, TransformMatrix const*) { return MergeEvent(e, o).Broadcast(); }},
  };
  for (Case const& c : cases)
  {
    TestEntity* const entity = new TestEntity();
    TestEntity* const other = new TestEntity();
    std::vector<std::string> calls;
    ProbeAttribute* const first = ProbeAttribute::Create(entity);
    ProbeAttribute* const second = ProbeAttribute::Create(entity);
    ProbeAttribute* const third = ProbeAttribute::Create(entity);
    // Returns a code because the handlers for split, transform and merge do so, unlike those for
    // change and copy, whose result comes from a field of the probe.
    auto const record = [&calls](char const* who) {
      calls.push_back(who);
      return Error(Error::No_errors);
    };
    // The captured pointer is a copy, so the first probe's handlers stay usable after the second
    // probe is gone. The third one must still be reached although its neighbour in the chain has
    // vanished.
    auto const deleteSecond = [&calls, second]() {
      calls.push_back("first");
      delete second;
      return Error(Error::No_errors);
    };
    first->onSplit = [=](SplitEvent const*) { return deleteSecond(); };
    first->onTransform = [=](TransformEvent const*) { return deleteSecond(); };
    first->onMerge = [=](MergeEvent const*) { return deleteSecond(); };
    second->onSplit = [=](SplitEvent const*) {
      record("second");
      // This code would show up as the result of the broadcast if the destroyed probe were called
      // after all, so the result and the list of calls check the same rule in two ways.
      return Error(Error::Invalid_entity);
    };
    second->onTransform = [=](TransformEvent const*) {
      record("second");
      return Error(Error::Invalid_entity);
    };
    second->onMerge = [=](MergeEvent const*) {
      record("second");
      return Error(Error::Invalid_entity);
    };
    third->onSplit = [=](SplitEvent const*) { return record("third"); };
    third->onTransform = [=](TransformEvent const*) { return record("third"); };
    third->onMerge = [=](MergeEvent const*) { return record("third"); };
    EXPECT_EQ(c.broadcast(entity, other, &identity), Error::No_errors) << c.name;
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"})) << c.name;
    EXPECT_EQ(entity->Delete(), Error::No_errors);
    // A merge names the second entity as the dying one, but the broadcast alone destroys neither,
    // so both are deleted here in all rows.
    EXPECT_EQ(other->Delete(), Error::No_errors);
  }
}

TEST(Event, EntityEventTexts)
{
  TestEntity* const a = new TestEntity();
  TestEntity* const b = new TestMajorEntity();
  std::string const pa = Address(a);
  std::string const pb = Address(b);
  TransformMatrix const identity = TransformMatrix::Identity();
  // The unhandled flag is set after construction, so the two flagged events need names. In the
  // text the flag puts one word in front of the kind of event and changes nothing else.
  SplitEvent flaggedSplit(a, b);
  flaggedSplit.Assign_Unhandled();
  TransformEvent flaggedTransform(a, &identity);
  flaggedTransform.Assign_Unhandled();
  // Events about two entities end in the same way, first entity before second in both the
  // addresses and the class names. The transform rows concern one entity and spell out their own
  // ending.
  std::string const pair = pa + "/" + pb + " (Test Entity/Test Major Entity)\n";
  struct Case
  {
    CharString text;
    std::string expected;
  };
  Case const cases[] = {
    {SplitEvent(a, b).ToCharString(), "Event:\tSPLIT:  Entities " + pair},
    {flaggedSplit.ToCharString(), "Event:\tUNHANDLED SPLIT:  Entities " + pair},
    {MergeEvent(a, b).ToCharString(), "Event:\tMERGE:  Entities " + pair},
    {TransformEvent(a, &identity).ToCharString(),
     "Event:\tTRANSFORM:  Entity " + pa + " (Test Entity)\n"},
    {flaggedTransform.ToCharString(),
     "Event:\tUNHANDLED TRANSFORM:  Entity " + pa + " (Test Entity)\n"},
    {ReplaceEvent(a, b).ToCharString(), "Event:\tREPLACE:  Entities " + pair},
    {ReplaceEvent(a, b, true).ToCharString(), "Event:\tDERIVED REPLACE:  Entities " + pair},
  };
  for (Case const& c : cases)
    EXPECT_EQ(c.text, c.expected.c_str()) << c.expected;
  EXPECT_EQ(SplitEvent(a, b).Inquire_NewEntity(), b);
  EXPECT_EQ(MergeEvent(a, b).Inquire_DyingEntity(), b);
  // The event hands back the very pointer it was given and not the address of a copy, so a handler
  // reads the caller's matrix.
  EXPECT_EQ(TransformEvent(a, &identity).Inquire_TransformMatrix(), &identity);
  // A merge counts as a change, while a replacement, like a copy, stands directly under Event:
  // looking for change events will find the first but not the second.
  EXPECT_EQ(MergeEvent::Static_ClassID().Inquire_ParentClassID(), ChangeEvent::Static_ClassID());
  EXPECT_EQ(ReplaceEvent::Static_ClassID().Inquire_ParentClassID(), Event::Static_ClassID());
  EXPECT_STREQ(TransformEvent::Static_ClassID().Inquire_Description(), "TransformEvent");
  EXPECT_STREQ(SplitEvent::Static_ClassID().Inquire_Description(), "SplitEvent");
  EXPECT_EQ(a->Delete(), Error::No_errors);
  EXPECT_EQ(b->Delete(), Error::No_errors);
}

} // namespace
