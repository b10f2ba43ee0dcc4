// The slot pool: slot sizes, the block sizes as the pool grows, reuse of freed slots,
// zeroed slots, the statistics report, slots taken and returned on several threads, and
// under the address sanitizer the poisoning of what is not handed out.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define POOL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// This check sits inside its own #if because a compiler without __has_feature could not parse the
// call, even behind a defined() test on the same line.
#define POOL_TEST_ASAN 1
#endif
#endif
#ifdef POOL_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

#include <cstdio>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "RecordingHandler.h"
#include "rq/base/MemoryChunk.h"

using namespace RQ;
using RQTest::RecordingHandler;

namespace
{

TEST(MemoryChunk, SlotSizesAreMultiplesOfEight)
{
  struct Case
  {
    unsigned long asked, slot;
  };
  // Sizes round up to the next multiple of 8, so 33 becomes 40 while 32 stays. A request for 0
  // bytes still gets a slot of 8.
  Case const cases[] = {{20, 24}, {32, 32}, {33, 40}, {1, 8}, {8, 8}, {0, 8}};
  for (Case const& c : cases)
    EXPECT_EQ(MemoryChunk(c.asked).ObjectSize(), c.slot) << c.asked;
}

TEST(MemoryChunk, BlocksAboutDoubleThePool)
{
#ifdef POOL_TEST_ASAN
  // GTEST_SKIP returns from the test, so the code below is compiled in both builds but runs only
  // in the plain one.
  GTEST_SKIP() << "the sanitized pool keeps a gap after each slot and a quarantine of freed slots";
#endif
  // 32-byte slots come 1, 1, 3, 7, 15, 31 to a block: blocks of 48, 48, 112, 240, 496 and
  // 1008 bytes. Slot counts after each ObjectCreate:
  std::vector<unsigned long> const expected = {1, 2, 5, 5, 5, 12, 12, 12, 12, 12, 12, 12, 27};
  MemoryChunk pool(32);
  // A new pool holds no slots; the first ObjectCreate makes the first block.
  EXPECT_EQ(pool.SlotCount(), 0u);
  std::vector<char*> slots;
  for (unsigned long count : expected)
  {
    slots.push_back(static_cast<char*>(pool.ObjectCreate()));
    ASSERT_NE(slots.back(), nullptr);
    EXPECT_EQ(pool.SlotCount(), count) << "after " << slots.size() << " slots";
  }
  // The slots of one block are threaded in address order.
  EXPECT_EQ(slots[3], slots[2] + 32);
  EXPECT_EQ(slots[4], slots[2] + 64);
  // The count jumps from 5 to 12 at slots[5], so slots 5 to 11 are the seven of one block and
  // slots[11] lies 6 * 32 = 192 bytes after slots[5]. slots[12] opens another block, whose address
  // has no fixed relation to these.
  for (int i = 6; i < 12; ++i)
    EXPECT_EQ(slots[i], slots[5] + 32 * (i - 5));
  // A set drops duplicates, so equal sizes mean that no slot was handed out twice while in use.
  EXPECT_EQ(std::set<char*>(slots.begin(), slots.end()).size(), slots.size());
  for (char* slot : slots)
    pool.ObjectFree(slot);
}

TEST(MemoryChunk, FreedSlotIsReusedFirst)
{
#ifdef POOL_TEST_ASAN
  GTEST_SKIP() << "the sanitized pool keeps a gap after each slot and a quarantine of freed slots";
#endif
  MemoryChunk pool(20);
  void* a = pool.ObjectCreate();
  void* b = pool.ObjectCreate();
  pool.ObjectFree(a);
  pool.ObjectFree(b);
  // The free slots work as a stack: b was freed last and comes back first, then a.
  EXPECT_EQ(pool.ObjectCreate(), b);
  EXPECT_EQ(pool.ObjectCreate(), a);
  unsigned long const slots = pool.SlotCount();
  pool.ObjectFree(a);
  EXPECT_EQ(pool.ObjectCreate(), a);
  // Reusing a freed slot must not grow the pool.
  EXPECT_EQ(pool.SlotCount(), slots);
  pool.ObjectFree(nullptr);
}

TEST(MemoryChunk, ObjectCreateZeroClearsTheSlot)
{
#ifdef POOL_TEST_ASAN
  GTEST_SKIP() << "the sanitized pool keeps a gap after each slot and a quarantine of freed slots";
#endif
  MemoryChunk pool(40);
  void* slot = pool.ObjectCreate();
  // The slot is dirtied over its full size first, since fresh memory might happen to be zero
  // already.
  std::memset(slot, 0xab, pool.ObjectSize());
  pool.ObjectFree(slot);
  unsigned char const* zeroed = static_cast<unsigned char*>(pool.ObjectCreateZero());
  // If another slot came back, the zeros below would prove nothing about clearing, so the test
  // stops here. It relies on the last freed slot being reused first.
  ASSERT_EQ(static_cast<void const*>(zeroed), slot);
  for (unsigned long i = 0; i < pool.ObjectSize(); ++i)
    EXPECT_EQ(zeroed[i], 0) << i;
}

#ifdef POOL_TEST_ASAN
// Tells whether the byte at offset from memory is poisoned. It asks the sanitizer instead of
// reading the byte, so it can be used on poisoned memory without causing a report.
bool Poisoned(void const* memory, unsigned long offset)
{
  return __asan_address_is_poisoned(static_cast<char const*>(memory) + offset) != 0;
}
#endif

TEST(MemoryChunk, FreeSlotsAndTheBytesPastAnObjectArePoisoned)
{
#ifndef POOL_TEST_ASAN
  GTEST_SKIP() << "the pool poisons memory only under the address sanitizer";
#else
  MemoryChunk pool(20); // 24-byte slots
  char* const a = static_cast<char*>(pool.ObjectCreate());
  char* const b = static_cast<char*>(pool.ObjectCreate());
  for (unsigned long i = 0; i < 20; i++)
    EXPECT_FALSE(Poisoned(a, i)) << i;
  // The sanitizer can mark just the tail of an 8-byte group: of bytes 16 to 23, the first four
  // belong to the object and the last four are rounding.
  for (unsigned long i = 20; i < 24; i++)
    EXPECT_TRUE(Poisoned(a, i)) << i;
  pool.ObjectFree(a);
  for (unsigned long i = 0; i < 24; i++)
    EXPECT_TRUE(Poisoned(a, i)) << i;
  // Freeing a must leave its neighbour usable.
  EXPECT_FALSE(Poisoned(b, 0));
  // Handed out again, after the quarantine, the slot is the caller's once more.
  for (unsigned long i = 0; i < MemoryChunk::SanitizedQuarantine; i++)
    pool.ObjectFree(pool.ObjectCreate());
  std::vector<char*> made;
  // made.empty() has to be tested first, as back() on an empty vector is undefined. The loop ends
  // with a as the last entry of made, so the cleanup below returns a along with the others and
  // only b is left.
  while (made.empty() || made.back() != a)
  {
    made.push_back(static_cast<char*>(pool.ObjectCreate()));
    // Bounds the loop: a pool that never gave a back would otherwise keep it running forever.
    ASSERT_LE(made.size(), 2 * MemoryChunk::SanitizedQuarantine + 2);
  }
  EXPECT_FALSE(Poisoned(a, 19));
  EXPECT_TRUE(Poisoned(a, 20));
  for (char* slot : made)
    pool.ObjectFree(slot);
  pool.ObjectFree(b);
#endif
}

TEST(MemoryChunk, SanitizedPoolQuarantinesFreedSlotsBehindAPoisonedGap)
{
#ifndef POOL_TEST_ASAN
  GTEST_SKIP() << "the gap and the quarantine are the sanitized build's";
#else
  MemoryChunk pool(32);
  // ObjectSize leaves out the gap, which lies beyond the 32 bytes.
  EXPECT_EQ(pool.ObjectSize(), 32u);
  std::vector<char*> slots;
  for (int i = 0; i < 8; i++)
    slots.push_back(static_cast<char*>(pool.ObjectCreate()));
  // Every slot is followed by poison, also when its size is a multiple of 8.
  for (char* slot : slots)
  {
    EXPECT_FALSE(Poisoned(slot, 31));
    for (unsigned long i = 32; i < 32 + MemoryChunk::SanitizedGap; i++)
      EXPECT_TRUE(Poisoned(slot, i)) << i;
  }
  // A freed slot comes back only after SanitizedQuarantine later frees.
  char* const freed = slots[3];
  pool.ObjectFree(freed);
  // These slots are kept until the loop is over, so no further free happens meanwhile and the
  // freed slot has to stay in quarantine.
  std::set<char*> handedOut;
  for (unsigned long i = 0; i < MemoryChunk::SanitizedQuarantine; i++)
  {
    char* const made = static_cast<char*>(pool.ObjectCreate());
    EXPECT_NE(made, freed) << i;
    EXPECT_TRUE(Poisoned(freed, 0)) << i;
    handedOut.insert(made);
  }
  // These are the later frees that push the freed slot out of quarantine.
  for (char* made : handedOut)
    pool.ObjectFree(made);
  bool reused = false;
  std::vector<char*> again;
  for (unsigned long i = 0; i < 2 * MemoryChunk::SanitizedQuarantine + 2 && !reused; i++)
  {
    again.push_back(static_cast<char*>(pool.ObjectCreate()));
    reused = again.back() == freed;
  }
  EXPECT_TRUE(reused);
  for (char* made : again)
    pool.ObjectFree(made);
  // If the freed slot was reused, it went back with the slots of again, so returning it here would
  // free it twice.
  for (char* slot : slots)
    if (slot != freed)
      pool.ObjectFree(slot);
#endif
}

TEST(MemoryChunkDeathTest, AReadThroughAStalePointerAfterTheSlotsNextUseIsReported)
{
#ifndef POOL_TEST_ASAN
  GTEST_SKIP() << "the pool poisons memory only under the address sanitizer";
#else
  // The threadsafe style runs the test program anew for the child process instead of only forking
  // it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The volatile read forces a real load; otherwise the compiler could print a value it already
  // knows.
  EXPECT_DEATH(
    {
      MemoryChunk pool(32);
      int* const stale = static_cast<int*>(pool.ObjectCreate());
      stale[1] = 7;
      pool.ObjectFree(stale);
      // Without the quarantine this would be the stale pointer's slot, and the read below
      // would see the new object.
      int* const next = static_cast<int*>(pool.ObjectCreate());
      next[1] = 8;
      std::printf("%d\n", static_cast<int volatile*>(stale)[1]);
    },
    "use-after-poison");
#endif
}

TEST(MemoryChunkDeathTest, AWritePastTheEndOfASlotIsReported)
{
#ifndef POOL_TEST_ASAN
  GTEST_SKIP() << "the pool poisons memory only under the address sanitizer";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The expected text also tells who caught the write: use-after-poison comes from the pool's own
  // marking, whereas running off a heap block is reported as heap-buffer-overflow.
  EXPECT_DEATH(
    {
      MemoryChunk pool(32);
      char* const first = static_cast<char*>(pool.ObjectCreate());
      char* const second = static_cast<char*>(pool.ObjectCreate());
      std::memset(second, 1, 32);
      // One byte past the 32 asked for: the neighbour's first byte without the gap.
      static_cast<char volatile*>(first)[32] = 2;
      std::printf("%d\n", second[0]);
    },
    "use-after-poison");
#endif
}

// Here no slot is taken between the free and the read, so the poisoning done by ObjectFree alone
// must stop it.
TEST(MemoryChunkDeathTest, AReadOfAFreedSlotIsReported)
{
#ifndef POOL_TEST_ASAN
  GTEST_SKIP() << "the pool poisons memory only under the address sanitizer";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
    {
      MemoryChunk pool(32);
      int* const slot = static_cast<int*>(pool.ObjectCreate());
      slot[1] = 7;
      pool.ObjectFree(slot);
      std::printf("%d\n", static_cast<int volatile*>(slot)[1]);
    },
    "use-after-poison");
#endif
}

TEST(MemoryChunk, OutputStatsReportsTheCounters)
{
  // The handler must exist before OutputStats runs in order to record its messages. They are
  // joined below, so the test does not depend on how the report is split into messages.
  RecordingHandler handler;
  MemoryChunk::OutputStats();
  std::string report;
  for (std::string const& line : handler.Texts("info"))
    report += line;
  EXPECT_EQ(report, "==========> MemoryChunk Statistics <==========\n"
                    "  # chunks created\t\t= 0\n"
                    "  # chunks freed\t\t= 0\n"
                    "  # chunk objects created\t= 0\n"
                    "  # chunk objects freed\t\t= 0\n"
                    "  # chunks allocated\t\t= 0\n"
                    "==========> MemoryChunk Statistics <==========\n");
}

TEST(MemoryChunk, ThreadsShareOnePool)
{
  MemoryChunk pool(sizeof(long));
  std::vector<std::thread> threads;
  // The elements are int because each thread writes its own one; the packed bits of a vector<bool>
  // would share storage and race.
  std::vector<int> intact(4, 1);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&pool, &intact, t]() {
      std::vector<long*> mine;
      for (int round = 0; round < 2000; ++round)
      {
        long* slot = static_cast<long*>(pool.ObjectCreate());
        *slot = t * 100000 + round;
        // Pushing before the free below keeps mine from being empty at front(), even in round 0.
        mine.push_back(slot);
        // Frees the oldest slot in rounds 0, 3, up to 1998, which is 667 times, so each thread
        // ends with 1333 slots while frees and creates of all threads interleave.
        if (round % 3 == 0)
        {
          pool.ObjectFree(mine.front());
          mine.erase(mine.begin());
        }
      }
      // A round stays below 100000, so the division recovers the thread: 301999 / 100000 = 3. A
      // slot also given to another thread could carry that thread's number instead.
      for (long* slot : mine)
        if (*slot / 100000 != t)
          intact[t] = 0;
      for (long* slot : mine)
        pool.ObjectFree(slot);
    });
  // Joining comes before intact is read and before the pool goes out of scope, as the threads use
  // both by reference.
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < 4; ++t)
    EXPECT_TRUE(intact[t]) << "thread " << t;
}

} // namespace
