// Entity lists: sharing, removal by index with its messages, the up- and downcast views,
// the pointer comparator, and removal of one list from another, also when no set marker
// is free.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/object/EntityList.h"
#include "rq/object/EntitySet.h"

using namespace RQ;
using RQTest::ProbeAttribute;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;
using RQTest::TestMajorEntity;
using RQTest::TestMinorEntity;

namespace
{

// Test entities deleted at the end of the scope.
class Entities
{
public:
  // Creates n entities that this object owns. Lists made from them hold plain pointers, so they
  // must not be used after it goes out of scope.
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

// A multiset ignores order but keeps repeats, so an entity left in the list twice still fails a
// comparison.
std::multiset<Entity*> Contents(EntityList<Entity> const& list)
{
  return std::multiset<Entity*>(list.begin(), list.end());
}

TEST(EntityList, CopiesShareAndAWriteMakesTheBlockPrivate)
{
  Entities e(2);
  EntityList<Entity> one(e[0]);
  ASSERT_EQ(one.Size(), 1);
  EXPECT_EQ(one[0], e[0]);
  // The cast picks the constructor that takes one entity. A null entity is an ordinary entry, so
  // the list has size 1 and is not empty.
  EXPECT_EQ(EntityList<Entity>(static_cast<Entity const*>(nullptr)).Size(), 1);
  EntityList<Entity> copy = one;
  EXPECT_TRUE(copy.IsSharedWith(one));
  // Access through the non-const index operator gives copy a block of its own before the write, so
  // one keeps e[0].
  copy[0] = e[1];
  EXPECT_FALSE(copy.IsSharedWith(one));
  EXPECT_EQ(one[0], e[0]);
  EXPECT_EQ(copy[0], e[1]);
}

TEST(EntityList, RemoveByIndexKeepsOrderOrMovesTheLastAndRefusesBadIndices)
{
  Entities e(4);
  RecordingErrorHandler log;
  EntityList<Entity> list = ListOf({e[0], e[1], e[2], e[3]});
  // Closes the gap by moving the later entries down: {e0, e1, e2, e3} becomes {e0, e2, e3}.
  list.Remove(1);
  EXPECT_EQ(list, ListOf({e[0], e[2], e[3]}));
  // Fills the gap with the last entry, so {e0, e2, e3} becomes {e3, e2}. Code that relies on order
  // needs Remove().
  list.RemoveUnordered(0);
  EXPECT_EQ(list, ListOf({e[3], e[2]}));
  // The entry removed is itself the last one, so nothing has to move.
  list.RemoveUnordered(1);
  EXPECT_EQ(list, ListOf({e[3]}));
  EXPECT_TRUE(log.Messages().empty());
  // One entry is left, so 1 is the first index past the end and -1 lies just before the start.
  // Both must be refused with a message and no change.
  for (int bad : {-1, 1})
  {
    list.Remove(bad);
    list.RemoveUnordered(bad);
  }
  EXPECT_EQ(list, ListOf({e[3]}));
  std::vector<std::string> const expected = {"EntityList::Remove:  Invalid index!\n",
                                             "EntityList::RemoveUnordered:  Invalid index!\n",
                                             "EntityList::Remove:  Invalid index!\n",
                                             "EntityList::RemoveUnordered:  Invalid index!\n"};
  EXPECT_EQ(log.Texts("error"), expected);
}

TEST(EntityList, CastViewsLogCastsThatDoNotHold)
{
  TestEntity* const major = new TestMajorEntity();
  TestEntity* const minor = new TestMinorEntity();
  EntityList<TestEntity> list;
  list.Append(major);
  list.Append(minor);
  // A null entry has no class to check, so none of the messages expected below mentions it.
  list.Append(nullptr);
  {
    RecordingErrorHandler log;
    EntityList<Entity> const& up = list.Upcast_Const<Entity>();
    EXPECT_EQ(up.Size(), 3);
    EXPECT_EQ(up[0], major);
    // A cast gives a view and not a copy: the address is that of the list itself.
    EXPECT_EQ(&list.Upcast_NonConst<Entity>(), static_cast<void*>(&list));
    EXPECT_TRUE(log.Messages().empty());

    // A cast that does not hold is logged, but the view is still returned with all three entries,
    // the minor entity included. The log is the only sign of the mismatch.
    EntityList<TestMajorEntity> const& down = list.Downcast_Const<TestMajorEntity>();
    EXPECT_EQ(down.Size(), 3);
    list.Downcast_NonConst<TestMajorEntity>();
    // For an upcast the element types are compared, not the entries, so there is one message
    // however long the list is.
    list.Upcast_Const<TestMajorEntity>();
    list.Upcast_NonConst<TestMinorEntity>();
    // Goes by way of the Entity view. The entry that fails this time is the major one, which shows
    // that the entities' real classes are checked.
    list.Upcast_Const<Entity>().Downcast_Const<TestMinorEntity>();
    std::vector<std::string> const expected = {
      "EntityList::Downcast_Const:  Invalid downcast of Test Minor Entity to TestMajorEntity!\n",
      "EntityList::Downcast_NonConst:  Invalid downcast of Test Minor Entity to TestMajorEntity!\n",
      "EntityList::Upcast_Const:  Invalid upcast from TestEntity to TestMajorEntity!\n",
      "EntityList::Upcast_NonConst:  Invalid upcast from TestEntity to TestMinorEntity!\n",
      "EntityList::Downcast_Const:  Invalid downcast of Test Major Entity to TestMinorEntity!\n"};
    EXPECT_EQ(log.Texts("error"), expected);
    // Drops the messages checked so far, so the next comparison sees only those of the two casts
    // below.
    log.Forget();
    // The two classes are unrelated, so the cast fails twice over: one message for the types, then
    // one for each non-null entry.
    list.Downcast_Const<ProbeAttribute>();
    list.Downcast_NonConst<ProbeAttribute>();
    std::vector<std::string> const across = {
      "EntityList::Downcast_Const:  Invalid downcast from TestEntity to ProbeAttribute!\n",
      "EntityList::Downcast_Const:  Invalid downcast of Test Major Entity to ProbeAttribute!\n",
      "EntityList::Downcast_Const:  Invalid downcast of Test Minor Entity to ProbeAttribute!\n",
      "EntityList::Downcast_NonConst:  Invalid downcast from TestEntity to ProbeAttribute!\n",
      "EntityList::Downcast_NonConst:  Invalid downcast of Test Major Entity to ProbeAttribute!\n",
      "EntityList::Downcast_NonConst:  Invalid downcast of Test Minor Entity to ProbeAttribute!\n"};
    EXPECT_EQ(log.Texts("error"), across);
  }
  EXPECT_EQ(major->Delete(), Error::No_errors);
  EXPECT_EQ(minor->Delete(), Error::No_errors);
}

TEST(EntityList, CompareEntitiesByPtrOrdersUnsignedAddresses)
{
  struct Case
  {
    std::uintptr_t a;
    std::uintptr_t b;
    int expected;
  };
  // The last two cases catch signed comparison: with the top bit set, 0x8000000000000000 would
  // count as negative and sort before 0x10. They also rule out a difference cut down to int.
  Case const cases[] = {
    {0x10, 0x10, 0},
    {0x10, 0x20, -1},
    {0x20, 0x10, 1},
    {0x8000000000000000u, 0x10, 1},
    {0x10, 0xFFFFFFFFFFFFFFF0u, -1},
  };
  for (Case const& c : cases)
  {
    // Made-up addresses; the comparator may compare them but must not look behind them.
    void* const a = reinterpret_cast<void*>(c.a);
    void* const b = reinterpret_cast<void*>(c.b);
    // Takes the addresses of the two elements, in the manner of a qsort comparator, and not the
    // entity pointers themselves.
    EXPECT_EQ(CompareEntitiesByPtr(&a, &b), c.expected) << std::hex << c.a << " " << c.b;
  }
}

TEST(EntityList, RemoveUnorderedPrivateLeavesTheOthersOnceEach)
{
  Entities e(3);
  EntityList<Entity> list = ListOf({e[0], e[1], e[2], e[1], e[0]});
  // Works on the list in place. Both entries of e[1] go, and the repeated e[0] is reduced to one,
  // so five entries become two.
  EntityList_RemoveUnordered_Private(list, ListOf({e[1]}));
  EXPECT_EQ(Contents(list), (std::multiset<Entity*>{e[0], e[2]}));
  // The mask has every bit set, so this finds a mark of any set. Marks left on the entities would
  // mislead a later set that is given the same marker.
  for (int i = 0; i < 3; i++)
    EXPECT_FALSE(e[i]->Inquire_Marked_(~0ULL));
}

TEST(EntityList, RemoveUnorderedPrivateWithoutAFreeMarkerComparesPointers)
{
  Entities e(3);
  RecordingErrorHandler log;
  // The sets hold their markers as long as they live. Being declared after e, they are destroyed
  // before the entities are deleted.
  std::vector<std::unique_ptr<EntitySet<Entity>>> held;
  while (held.size() < static_cast<std::size_t>(EntitySetMarker::MAX_MARKERS))
  {
    held.emplace_back(new EntitySet<Entity>());
    // Each set must really have obtained a marker; otherwise the supply would not be used up and
    // the test would not reach the fallback.
    ASSERT_NE(held.back()->Inquire_Marker(), 0ULL);
  }
  EntityList<Entity> list = ListOf({e[0], e[1], e[2], e[1], e[0]});
  EntityList_RemoveUnordered_Private(list, ListOf({e[1]}));
  // The same input and result as in the test above, so the fallback must also remove repeats and
  // not only the listed entity.
  EXPECT_EQ(Contents(list), (std::multiset<Entity*>{e[0], e[2]}));
  // Running out of markers is reported exactly once, yet the removal still completes.
  EXPECT_EQ(log.Texts("error"),
            std::vector<std::string>{"INTERNAL ERROR:  EntitySetMarker::Reserve:  No EntitySet "
                                     "markers available (63 used)!\n"});
}

} // namespace
