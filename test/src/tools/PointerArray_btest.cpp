// PointerArray: ownership of its slots through resizing, clearing and destruction.
#include <gtest/gtest.h>

#include <vector>

#include "tools/PointerArray.h"

using namespace VARN;

namespace
{
// A polymorphic group base and a derived group that records its deletion.
struct GroupBase
{
  // Must be virtual: the table knows its objects only as GroupBase, and ~Group has to run for a
  // deletion to be recorded.
  virtual ~GroupBase() = default;
};

struct Group : GroupBase
{
  Group(int id, std::vector<int>& deleted) : id(id), deleted(deleted) {}
  ~Group() override { deleted.push_back(id); }
  int id;
  // A reference, so the vector must outlive the table; the cases declare it first for that reason.
  std::vector<int>& deleted;
};

using Table = PointerArray<GroupBase>;

// Hands new objects to the table, which then owns them. Each id equals its slot index, so the
// deleted list reads as slot numbers.
void fill(Table& table, std::vector<int>& deleted, const std::vector<int>& slots)
{
  for (int i : slots)
    table[i] = new Group(i, deleted);
}

// The cast is unchecked: the slot must hold a Group, not null.
int idOf(const Table& table, int i) { return static_cast<const Group*>(table[i])->id; }
} // namespace

TEST(PointerArray, EmptyForms)
{
  Table a;
  Table b(0);
  EXPECT_EQ(a.size(), 0);
  EXPECT_EQ(b.size(), 0);
  Table c(3);
  ASSERT_EQ(c.size(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(c[i], nullptr);
}

TEST(PointerArray, GrowingKeepsObjectsAndAddsNullSlots)
{
  std::vector<int> deleted;
  {
    Table t(2);
    fill(t, deleted, {0, 1});
    // Comparing addresses shows that growing keeps the object itself, not a copy.
    GroupBase* first = t[0];
    t.resize(5);
    ASSERT_EQ(t.size(), 5);
    EXPECT_EQ(t[0], first);
    EXPECT_EQ(idOf(t, 1), 1);
    for (int i = 2; i < 5; ++i)
      EXPECT_EQ(t[i], nullptr);
    EXPECT_TRUE(deleted.empty());
  }
  // Read after the inner scope, once the table's destructor has run.
  EXPECT_EQ(deleted, (std::vector<int>{0, 1}));
}

TEST(PointerArray, ShrinkingDeletesDroppedSlotsInOrderSkippingNulls)
{
  std::vector<int> deleted;
  Table t(5);
  fill(t, deleted, {0, 1, 2, 4});
  // Drops slots 2, 3 and 4; slot 3 is null and leaves no record, hence {2, 4}.
  t.resize(2);
  EXPECT_EQ(deleted, (std::vector<int>{2, 4}));
  ASSERT_EQ(t.size(), 2);
  EXPECT_EQ(idOf(t, 0), 0);
  EXPECT_EQ(idOf(t, 1), 1);
}

TEST(PointerArray, ResizeToSameSizeKeepsEverything)
{
  std::vector<int> deleted;
  Table t(3);
  fill(t, deleted, {0, 2});
  GroupBase* kept[3] = {t[0], t[1], t[2]};
  t.resize(3);
  EXPECT_TRUE(deleted.empty());
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(t[i], kept[i]);
}

TEST(PointerArray, ClearAndResizeToZeroDeleteAll)
{
  for (bool useClear : {true, false})
  {
    std::vector<int> deleted;
    Table t(4);
    // Filled out of order on purpose: deletion must follow slot order 0, 1, 3, not the order of
    // insertion.
    fill(t, deleted, {3, 0, 1});
    if (useClear)
      t.clear();
    else
      t.resize(0);
    EXPECT_EQ(t.size(), 0);
    EXPECT_EQ(deleted, (std::vector<int>{0, 1, 3}));
    // The emptied table stays usable, and its new slots must be null rather than old pointers to
    // deleted objects.
    t.resize(3);
    ASSERT_EQ(t.size(), 3);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(t[i], nullptr);
  }
}

TEST(PointerArray, DestructionDeletesEachHeldObjectOnce)
{
  std::vector<int> deleted;
  {
    Table t(6);
    fill(t, deleted, {1, 3, 5});
  }
  EXPECT_EQ(deleted, (std::vector<int>{1, 3, 5}));
}

TEST(PointerArray, NegativeSizeIsRefusedAndChangesNothing)
{
  std::vector<int> deleted;
  Table t(2);
  fill(t, deleted, {0, 1});
  try
  {
    t.resize(-1);
    FAIL() << "no exception";
  }
  catch (const AssertionException& e)
  {
    EXPECT_NE(e.message().find("Assertion \"size >= 0\" failed "), std::string::npos);
  }
  // The refusal must come before any slot is touched.
  EXPECT_EQ(t.size(), 2);
  EXPECT_EQ(idOf(t, 0), 0);
  EXPECT_EQ(idOf(t, 1), 1);
  EXPECT_TRUE(deleted.empty());
}
