// Entity sets: insertion order and repeats, lazy removal and the compression point,
// clearing, marker exhaustion and reuse, reservations of markers for one thread, and sets
// over shared entities in several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/EntitySet.h"
#include "rq/object/EntitySetMarker.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;

namespace
{

class Entities
{
public:
  explicit Entities(int n)
  {
    for (int i = 0; i < n; i++)
      all_.push_back(new TestEntity());
  }
  ~Entities()
  {
    for (Entity* e : all_)
      e->Delete();
  }
  Entity* operator[](int i) const { return all_[i]; }
  std::vector<Entity*> const& All() const { return all_; }

private:
  std::vector<Entity*> all_;
};

EntityList<Entity> ListOf(std::initializer_list<Entity*> entities)
{
  EntityList<Entity> list;
  for (Entity* e : entities)
    list.Append(e);
  return list;
}

std::multiset<Entity*> Contents(EntityList<Entity> const& list)
{
  return std::multiset<Entity*>(list.begin(), list.end());
}

TEST(EntitySet, BuiltFromAListHoldsEachOnceInTheOrderOfABackwardWalk)
{
  Entities e(3);
  EXPECT_EQ(EntitySet<Entity>(ListOf({e[0], e[1], e[2]})).Inquire_StoredEntities(),
            ListOf({e[2], e[1], e[0]}));
  // [A, B, A] walked from the last entry: A, then B; the first A is a repeat.
  EntitySet<Entity> set(ListOf({e[0], e[1], e[0]}));
  EXPECT_EQ(set.Size(), 2);
  EXPECT_EQ(set.Inquire_StoredEntities(), ListOf({e[0], e[1]}));
  EXPECT_TRUE(set.Contains(e[0]));
  EXPECT_FALSE(set.Insert(e[1]));
  EXPECT_FALSE(set.Insert(nullptr));
  EXPECT_FALSE(set.Contains(nullptr));
  EXPECT_EQ(set.Size(), 2);
}

TEST(EntitySet, RemovedAndInsertedAgainBeforeCompressionIsStoredTwiceAndListedOnce)
{
  Entities e(3);
  EntitySet<Entity> set(ListOf({e[2], e[1], e[0]}));
  set.Remove(ListOf({e[0]}));
  EXPECT_FALSE(set.Contains(e[0]));
  EXPECT_EQ(set.Size(), 2);
  EXPECT_EQ(set.Inquire_StoredEntities().Size(), 3);
  EXPECT_TRUE(set.Insert(e[0]));
  EXPECT_EQ(set.Size(), 3);
  EXPECT_EQ(set.Inquire_StoredEntities(), ListOf({e[0], e[1], e[2], e[0]}));
  EXPECT_EQ(Contents(set.Entities()), (std::multiset<Entity*>{e[0], e[1], e[2]}));
  EXPECT_EQ(set.Inquire_StoredEntities().Size(), 3);
}

TEST(EntitySet, RemovingFourMembersOneByOneCompressesWhenStaleEntriesAreHalf)
{
  Entities e(4);
  EntitySet<Entity> set(ListOf({e[3], e[2], e[1], e[0]}));
  // After each removal: the members left and the length of the stored list.
  int const stored[] = {4, 2, 1, 0};
  for (int i = 0; i < 4; i++)
  {
    set.Remove(e[i]);
    EXPECT_EQ(set.Size(), 3 - i);
    EXPECT_EQ(set.Inquire_StoredEntities().Size(), stored[i]) << "after removing " << i + 1;
  }
  set.Remove(e[0]);
  EXPECT_EQ(set.Size(), 0);
}

TEST(EntitySet, ClearHandsOutTheMembersOnceAndKeepsTheMarker)
{
  Entities e(3);
  EntitySet<Entity> set(ListOf({e[0], e[1], e[2]}));
  unsigned long long const marker = set.Inquire_Marker();
  set.Remove(e[1]);
  set.Insert(e[1]);
  EntityList<Entity> members = ListOf({e[2]});
  set.Clear(&members);
  EXPECT_EQ(Contents(members), (std::multiset<Entity*>{e[0], e[1], e[2]}));
  EXPECT_EQ(set.Size(), 0);
  EXPECT_TRUE(set.Inquire_StoredEntities().IsEmpty());
  EXPECT_EQ(set.Inquire_Marker(), marker);
  for (Entity* entity : e.All())
    EXPECT_FALSE(entity->Inquire_Marked_(marker));
  EXPECT_TRUE(set.Insert(e[0]));
  set.Clear(nullptr);
  EXPECT_FALSE(e[0]->Inquire_Marked_(marker));
  EXPECT_TRUE(set.IsEmpty());
}

TEST(EntitySet, RemoveDuplicatesLeavesEachEntryOnce)
{
  Entities e(3);
  EntityList<Entity> list = ListOf({e[2], e[0], e[1], e[0], e[2], e[2]});
  EntitySet<Entity>::EntityList_Remove_Duplicates(list);
  EXPECT_EQ(Contents(list), (std::multiset<Entity*>{e[0], e[1], e[2]}));
}

TEST(EntitySet, SixtyFourthSetGetsMarkerZeroAndAFreedBitIsGivenOutAgain)
{
  Entities e(1);
  RecordingErrorHandler log;
  std::vector<std::unique_ptr<EntitySet<Entity>>> sets;
  unsigned long long taken = 0;
  for (int i = 0; i < EntitySetMarker::MAX_MARKERS; i++)
  {
    sets.emplace_back(new EntitySet<Entity>());
    unsigned long long const marker = sets.back()->Inquire_Marker();
    ASSERT_NE(marker, 0ULL);
    EXPECT_EQ(marker & (marker - 1), 0ULL) << "one bit";
    EXPECT_EQ(marker & taken, 0ULL) << "a bit of its own";
    taken |= marker;
  }
  EXPECT_EQ(taken, ~EntitySetMarker::DELETEPENDING_MARKER);
  EXPECT_TRUE(log.Messages().empty());

  {
    EntitySet<Entity> extra;
    EXPECT_EQ(extra.Inquire_Marker(), 0ULL);
    EXPECT_EQ(log.Texts("error"),
              std::vector<std::string>{"INTERNAL ERROR:  EntitySetMarker::Reserve:  No EntitySet "
                                       "markers available (63 used)!\n"});
    // Without a marker no entity is ever a member.
    EXPECT_TRUE(extra.Insert(e[0]));
    EXPECT_TRUE(extra.Insert(e[0]));
    EXPECT_EQ(extra.Size(), 2);
    EXPECT_FALSE(extra.Contains(e[0]));
    extra.Remove(e[0]);
    EXPECT_EQ(extra.Size(), 2);
    EXPECT_EQ(extra.Entities().Size(), 2);
  }

  unsigned long long const freed = sets[20]->Inquire_Marker();
  sets[20].reset();
  EntitySet<Entity> again;
  EXPECT_EQ(again.Inquire_Marker(), freed);
  EXPECT_EQ(log.Messages().size(), 1u);
}

// A marker reserved on another thread (and given back at once): 0 when none is free there.
unsigned long long MarkerOfAnotherThread()
{
  unsigned long long marker = 0;
  std::thread([&marker]() {
    marker = EntitySetMarker::Reserve();
    EntitySetMarker::Release(marker);
  }).join();
  return marker;
}

// A reservation with all but three markers held elsewhere: the sets of its thread get the
// three, quietly, and a set given up hands its marker to the next set of that thread, while
// another thread finds none; asking for more than are free holds what there is; a
// reservation inside one that holds enough takes nothing more; the destructor gives the
// markers back.
TEST(EntitySet, AReservationKeepsItsMarkersForTheSetsOfItsThread)
{
  std::vector<unsigned long long> held;
  {
    RecordingErrorHandler const exhausted;
    while (unsigned long long const marker = EntitySetMarker::Reserve())
      held.push_back(marker);
  }
  for (int i = 0; i < 3; i++)
  {
    EntitySetMarker::Release(held.back());
    held.pop_back();
  }
  RecordingErrorHandler log;
  {
    EntitySetMarker::Reservation const reservation(3);
    EXPECT_TRUE(reservation.Complete());
    EXPECT_EQ(MarkerOfAnotherThread(), 0ULL);
    EXPECT_EQ(log.Texts("error").size(), 1u);
    {
      EntitySetMarker::Reservation const inner(2);
      EXPECT_TRUE(inner.Complete());
    }
    std::vector<std::unique_ptr<EntitySet<Entity>>> sets;
    for (int i = 0; i < 3; i++)
    {
      sets.emplace_back(new EntitySet<Entity>());
      EXPECT_NE(sets.back()->Inquire_Marker(), 0ULL);
    }
    EXPECT_EQ(log.Texts("error").size(), 1u);
    unsigned long long const given = sets[1]->Inquire_Marker();
    sets[1].reset();
    EXPECT_EQ(MarkerOfAnotherThread(), 0ULL);
    EntitySet<Entity> again;
    EXPECT_EQ(again.Inquire_Marker(), given);
    EXPECT_EQ(log.Texts("error").size(), 2u);
  }
  {
    EntitySetMarker::Reservation const tooMany(5);
    EXPECT_FALSE(tooMany.Complete());
    EXPECT_EQ(MarkerOfAnotherThread(), 0ULL);
  }
  EXPECT_EQ(log.Texts("error").size(), 3u);
  unsigned long long const back = MarkerOfAnotherThread();
  EXPECT_NE(back, 0ULL);
  for (unsigned long long const marker : held)
    EntitySetMarker::Release(marker);
}

TEST(EntitySet, DestructionClearsTheMarksAndReleasesTheMarker)
{
  Entities e(2);
  unsigned long long marker;
  {
    EntitySet<Entity> set(ListOf({e[0], e[1]}));
    marker = set.Inquire_Marker();
    set.Remove(e[1]);
    EXPECT_TRUE(e[0]->Inquire_Marked_(marker));
  }
  EXPECT_FALSE(e[0]->Inquire_Marked_(~0ULL));
  EXPECT_FALSE(e[1]->Inquire_Marked_(~0ULL));
  EntitySet<Entity> next;
  EXPECT_EQ(next.Inquire_Marker(), marker);
}

TEST(EntitySet, SetsInSeveralThreadsMarkSharedEntitiesIndependently)
{
  Entities e(200);
  int const threads = 8;
  std::atomic<int> failures{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++)
    workers.emplace_back([&, t]() {
      for (int round = 0; round < 20; round++)
      {
        EntitySet<Entity> set;
        // Each thread takes a different subset, inserts it twice and removes half of it.
        for (int i = t % 3; i < 200; i += 1 + t % 3)
          if (!set.Insert(e[i]) || set.Insert(e[i]))
            failures++;
        int const inserted = set.Size();
        int removed = 0;
        for (int i = t % 3; i < 200; i += 2 * (1 + t % 3), removed++)
          set.Remove(e[i]);
        if (set.Size() != inserted - removed || set.Entities().Size() != set.Size())
          failures++;
        for (int i = 0; i < 200; i++)
        {
          bool const expected = i >= t % 3 && (i - t % 3) % (1 + t % 3) == 0 &&
                                (i - t % 3) % (2 * (1 + t % 3)) != 0;
          if (set.Contains(e[i]) != expected)
            failures++;
        }
      }
    });
  for (std::thread& w : workers)
    w.join();
  EXPECT_EQ(failures.load(), 0);
  for (Entity* entity : e.All())
    EXPECT_FALSE(entity->Inquire_Marked_(~0ULL));
}

} // namespace
