// PriorityQueue: order with a less-than comparison, bulk loading, growth of the heap,
// reordering and removal by handle, ties, misused handles, and a random run against a
// sorted reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "RecordingHandler.h"
#include "rq/base/PriorityQueue.h"

using namespace RQ;
using RQTest::RecordingHandler;

namespace
{

// The queue holds only pointers, so the priority is the int behind each one. Changing that int in
// place does not move the entry; the test must then call ReprioritizeModifiedEntry.
bool Less(void* const& a, void* const& b)
{
  return *static_cast<int*>(a) < *static_cast<int*>(b);
}

int Key(void* entry)
{
  return *static_cast<int*>(entry);
}

// No parent lies below one of its children.
void ExpectHeapOrder(PriorityQueue const& queue)
{
  // Slots form a binary tree in which the parent of slot i is (i - 1) / 2, so slots 5 and 6 hang
  // under slot 2. The comparison is strict, so equal keys pass, and a queue of zero or one entry
  // has nothing to check.
  for (int i = 1; i < queue.Size(); ++i)
    EXPECT_FALSE(Less(queue.GetNthEntry((i - 1) / 2), queue.GetNthEntry(i))) << "at " << i;
}

TEST(PriorityQueue, GreatestComesOutFirstWithALessThanComparison)
{
  int values[] = {3, 1, 2};
  PriorityQueue queue(&Less);
  EXPECT_EQ(queue.GetTopEntry(), nullptr);
  for (int& v : values)
    queue.AddEntry(&v, true);
  EXPECT_EQ(queue.Size(), 3);
  EXPECT_EQ(Key(queue.GetTopEntry()), 3);
  EXPECT_EQ(Key(queue.RemoveTopEntry()), 3);
  EXPECT_EQ(Key(queue.RemoveTopEntry()), 2);
  EXPECT_EQ(Key(queue.RemoveTopEntry()), 1);
  EXPECT_EQ(queue.RemoveTopEntry(), nullptr);
  EXPECT_TRUE(queue.IsEmpty());
}

TEST(PriorityQueue, UnorderedAdditionsAreHeapedByTheNextOrderedOne)
{
  std::vector<int> values = {5, 9, 1, 7, 3, 8, 2, 6, 4, 0, 10};
  PriorityQueue queue(&Less);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(queue.AddEntry(&values[i], false), i);
  // Moving only the new entry up its path (slots 10, 4, 1, 0) would not be enough: slot 2 holds 1
  // above the 8 in slot 5. The whole array has to be heaped here.
  EXPECT_EQ(queue.AddEntry(&values[10], true), 10);
  ExpectHeapOrder(queue);
  Array<void*> const stored = queue.Values();
  EXPECT_EQ(stored.Size(), 11);
  for (int expected = 10; expected >= 0; --expected)
    EXPECT_EQ(Key(queue.RemoveTopEntry()), expected);
}

TEST(PriorityQueue, The257thEntryGrowsTheHeapTo512Slots)
{
  // Sized once for all 600 keys, because the queue keeps pointers into this vector and a
  // reallocation would leave them dangling.
  std::vector<int> values(600);
  PriorityQueue queue(&Less);
  EXPECT_EQ(queue.SlotCount(), 256u);
  for (int i = 0; i < 256; ++i)
  {
    values[i] = i;
    queue.AddEntry(&values[i], true);
  }
  EXPECT_EQ(queue.SlotCount(), 256u);
  values[256] = 256;
  // The heap grows when an entry arrives and all slots are taken, not when the last slot is
  // filled. Handles keep counting across the growth.
  EXPECT_EQ(queue.AddEntry(&values[256], true), 256);
  EXPECT_EQ(queue.SlotCount(), 512u);
  for (int i = 257; i < 600; ++i)
  {
    values[i] = i;
    EXPECT_EQ(queue.AddEntry(&values[i], true), i);
  }
  // Slots double each time: the 257th entry brings 512 and the 513th brings 1024, which holds all
  // 600.
  EXPECT_EQ(queue.SlotCount(), 1024u);
  ExpectHeapOrder(queue);
  EXPECT_EQ(Key(queue.GetTopEntry()), 599);
}

TEST(PriorityQueue, ReprioritizingAModifiedEntry)
{
  int values[] = {4, 8, 1, 6, 3};
  PriorityQueue queue(&Less);
  int handles[5];
  for (int i = 0; i < 5; ++i)
    handles[i] = queue.AddEntry(&values[i], true);
  values[2] = 20; // the new greatest
  queue.ReprioritizeModifiedEntry(handles[2]);
  EXPECT_EQ(queue.GetTopEntry(), &values[2]);
  values[2] = 0; // and now the least
  // The entry has moved to the root since its handle was given out, yet the same handle still
  // finds it: a handle names an entry, not a slot.
  queue.ReprioritizeModifiedEntry(handles[2]);
  ExpectHeapOrder(queue);
  EXPECT_EQ(queue.GetTopEntry(), &values[1]);
  queue.RemoveEntry(handles[3]); // 6, from the middle
  ExpectHeapOrder(queue);
  std::vector<int> order;
  while (!queue.IsEmpty())
    order.push_back(Key(queue.RemoveTopEntry()));
  EXPECT_EQ(order, (std::vector<int>{8, 4, 3, 0}));
}

TEST(PriorityQueue, TiesKeepTheirPlacesAndTheLeftChildWinsMovingDown)
{
  int top = 9, left = 5, right = 5, low = 1;
  PriorityQueue queue(&Less);
  queue.AddEntry(&top, true);
  queue.AddEntry(&left, true);
  queue.AddEntry(&right, true); // equal to its sibling: stays where it was put
  queue.AddEntry(&low, true);
  EXPECT_EQ(queue.GetNthEntry(1), &left);
  EXPECT_EQ(queue.GetNthEntry(2), &right);
  // Before this call the slots hold 9, 5, 5, 1. The two fives tie for the root; left takes it, and
  // right stays in slot 2.
  EXPECT_EQ(queue.RemoveTopEntry(), &top);
  EXPECT_EQ(queue.GetTopEntry(), &left);
  EXPECT_EQ(queue.GetNthEntry(2), &right);
}

TEST(PriorityQueue, RemovingTheOnlyEntryResetsTheHandles)
{
  int a = 1, b = 2;
  PriorityQueue queue(&Less);
  EXPECT_EQ(queue.AddEntry(&a, true), 0);
  EXPECT_EQ(queue.AddEntry(&b, true), 1);
  queue.RemoveEntry(0);
  // Handle 0 is free again but is not reused while b is still in the queue; the count goes on to
  // 2.
  EXPECT_EQ(queue.AddEntry(&a, true), 2);
  queue.RemoveEntry(1);
  queue.RemoveEntry(2);
  EXPECT_TRUE(queue.IsEmpty());
  // Numbering restarts at 0 once the last entry has gone, and the Clear below restarts it with an
  // entry still inside.
  EXPECT_EQ(queue.AddEntry(&a, true), 0);
  queue.Clear();
  EXPECT_EQ(queue.AddEntry(&b, true), 0);
}

TEST(PriorityQueue, MisusedHandlesAreLoggedAndLeaveTheQueueIntact)
{
  int values[] = {1, 2, 3};
  PriorityQueue queue(&Less);
  int const first = queue.AddEntry(&values[0], true);
  queue.AddEntry(&values[1], true);
  queue.AddEntry(&values[2], true);
  RecordingHandler handler;
  // This first removal is valid, so the five calls from here on log only four messages.
  queue.RemoveEntry(first);
  queue.RemoveEntry(first);
  queue.ReprioritizeModifiedEntry(first);
  queue.RemoveEntry(3); // never given out
  queue.ReprioritizeModifiedEntry(-1);
  EXPECT_EQ(handler.Texts("error"),
            (std::vector<std::string>{
              "INTERNAL ERROR:  PriorityQueue::RemoveEntry:  Invalid entry handle 0!\n",
              "INTERNAL ERROR:  PriorityQueue::ReprioritizeModifiedEntry:  Invalid entry handle 0!\n",
              "INTERNAL ERROR:  PriorityQueue::RemoveEntry:  Invalid entry handle 3!\n",
              "INTERNAL ERROR:  PriorityQueue::ReprioritizeModifiedEntry:  Invalid entry handle -1!\n"}));
  // An assertion rather than an expectation, since Key would dereference the null that an empty
  // queue returns.
  ASSERT_EQ(queue.Size(), 2);
  EXPECT_EQ(Key(queue.RemoveTopEntry()), 3);
  EXPECT_EQ(Key(queue.RemoveTopEntry()), 2);
  EXPECT_TRUE(queue.IsEmpty());
}

TEST(PriorityQueue, ReorderingAnUnorderedHeapIsReported)
{
  int values[] = {1, 5};
  PriorityQueue queue(&Less);
  queue.AddEntry(&values[0], false);
  int const handle = queue.AddEntry(&values[1], false);
  RecordingHandler handler;
  queue.ReprioritizeModifiedEntry(handle);
  EXPECT_EQ(handler.Texts("error"),
            (std::vector<std::string>{
              "PROGRAMMER ERROR - Cannot call PriorityQueue::ReprioritizeModifiedEntry with invalid heap!\n"}));
  EXPECT_EQ(queue.GetTopEntry(), &values[1]); // the reordering still ran
}

TEST(PriorityQueue, RandomOperationsAgreeWithASortedReference)
{
  std::mt19937 random(20240585);
  std::vector<int> keys(3000);
  std::vector<int> handleOf(keys.size(), -1);
  std::multiset<int> reference;
  PriorityQueue queue(&Less);
  std::vector<int> live; // indices of keys in the queue
  for (int step = 0; step < 3000; ++step)
  {
    // Actions 0 and 1 both add, so additions outnumber removals about two to one and the queue
    // tends to grow.
    int const action = random() % 4;
    if (action < 2 || live.empty())
    {
      int const i = step;
      keys[i] = static_cast<int>(random() % 1000);
      handleOf[i] = queue.AddEntry(&keys[i], true);
      reference.insert(keys[i]);
      live.push_back(i);
    }
    else if (action == 2)
    {
      std::size_t const pick = random() % live.size();
      int const i = live[pick];
      // Erasing through an iterator takes out one copy; erasing by value would drop every equal
      // key. It must happen before keys[i] is overwritten, while the old key can still be looked
      // up.
      reference.erase(reference.find(keys[i]));
      keys[i] = static_cast<int>(random() % 1000);
      reference.insert(keys[i]);
      queue.ReprioritizeModifiedEntry(handleOf[i]);
    }
    else
    {
      std::size_t const pick = random() % live.size();
      int const i = live[pick];
      reference.erase(reference.find(keys[i]));
      queue.RemoveEntry(handleOf[i]);
      live.erase(live.begin() + pick);
    }
    ASSERT_EQ(queue.Size(), static_cast<int>(reference.size()));
    if (!reference.empty())
    {
      // Keys are compared, not pointers, because with ties any of the equal entries may be on top.
      ASSERT_EQ(Key(queue.GetTopEntry()), *reference.rbegin()) << "step " << step;
    }
  }
  ExpectHeapOrder(queue);
}

// A fixed script of additions, misused handles, reorderings, removals and a Clear on a new
// queue; what it sees, step by step (handles, tops, sizes, slots, logged texts).
std::vector<std::string> RunScript()
{
  std::vector<std::string> seen;
  std::mt19937 random(777);
  std::vector<int> keys(300);
  PriorityQueue queue(&Less);
  RecordingHandler handler;
  auto note = [&](std::string const& what, long value) { seen.push_back(what + " " + std::to_string(value)); };
  note("slots", static_cast<long>(queue.SlotCount()));
  queue.RemoveEntry(5);
  queue.ReprioritizeModifiedEntry(0);
  note("top", queue.GetTopEntry() ? 1 : 0);
  for (int round = 0; round < 2; ++round)
  {
    for (int i = 0; i < 120; ++i)
    {
      keys[i] = static_cast<int>(random() % 50);
      // Every seventh entry is added unordered. The last one, i = 119 = 7 * 17, is among them, so
      // the heap is still unordered when the reordering below begins.
      note("handle", queue.AddEntry(&keys[i], i % 7 != 0));
    }
    queue.RemoveEntry(130);
    for (int i = 0; i < 120; i += 9)
    {
      keys[i] += static_cast<int>(random() % 20);
      // Using i as the handle works only because numbering starts at 0 in both rounds: the queue
      // is new in the first, and Clear resets it before the second.
      queue.ReprioritizeModifiedEntry(i);
    }
    for (int i = 3; i < 120; i += 11)
      queue.RemoveEntry(i);
    // Handle 3 was already removed by the loop above, so this is a misuse on purpose.
    queue.RemoveEntry(3);
    note("size", queue.Size());
    while (queue.Size() > 40)
      note("popped", Key(queue.RemoveTopEntry()));
    // Only the first round clears; the second leaves 40 entries, so the queue is destroyed while
    // still in use.
    if (round == 0)
      queue.Clear();
  }
  note("values", queue.Values().Size());
  note("slots", static_cast<long>(queue.SlotCount()));
  for (std::string const& text : handler.Texts("error"))
    seen.push_back(text);
  return seen;
}

// A queue made after others were dropped on the thread (mid-use, emptied, cleared, grown)
// reuses their storage and sees exactly what a queue on a thread that never made one sees.
TEST(PriorityQueue, AQueueOnReusedStorageBehavesAsANewOne)
{
  std::vector<std::string> fresh;
  // A new thread has made no queue before, which gives the reference run. Joining at once makes
  // fresh complete before it is read.
  std::thread([&] { fresh = RunScript(); }).join();

  std::vector<int> keys(600);
  for (int k = 0; k < 600; ++k)
    keys[k] = (k * 37) % 101;
  for (int trial = 0; trial < 12; ++trial)
  {
    // Trials cycle through four endings: 0 drops the queue with entries left, 1 pops it empty, 2
    // clears it, and 3 grows it to 600 entries before clearing.
    PriorityQueue queue(&Less);
    int const n = trial % 4 == 3 ? 600 : 200; // some grow past the first slots
    for (int k = 0; k < n; ++k)
      queue.AddEntry(&keys[k], k % 3 != 0);
    for (int k = 0; k < n; k += 5)
      queue.RemoveEntry(k);
    if (trial % 4 == 1)
      while (!queue.IsEmpty())
        queue.RemoveTopEntry();
    if (trial % 4 == 2)
      queue.Clear();
    if (trial % 4 == 3)
    {
      EXPECT_EQ(queue.SlotCount(), 1024ul);
      queue.Clear();
      // Clear also gives up the grown slots and returns to the starting 256.
      EXPECT_EQ(queue.SlotCount(), 256ul);
    }
  }
  // Repeated because each run leaves behind a used queue of its own for the next to follow.
  for (int run = 0; run < 3; ++run)
    EXPECT_EQ(RunScript(), fresh) << "run " << run;
}

} // namespace
