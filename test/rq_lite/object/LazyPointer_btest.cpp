// Tests of LazyPointer: one computation per value, recomputation after a reset,
// assignment without computing, and one value for threads that race for it (the loser
// logs the debug message and uses the winner's value); the same for values held inline,
// whose every construction must be matched by one destruction.
#include "rq/object/LazyPointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"

namespace
{

struct Sample
{
  int value;
  int serial;
};

// An owner whose computation counts its calls and may run a hook while it computes.
struct Owner
{
  static Sample Compute(Owner const* owner)
  {
    int const serial = ++owner->computed;
    if (owner->whileComputing)
      owner->whileComputing();
    return Sample{owner->base * 10, serial};
  }

  int base = 4;
  mutable std::atomic<int> computed{0};
  std::function<void()> whileComputing;
  RQ::LazyPointer<Sample, Owner, &Owner::Compute> cache;
};

// The scheduler state of a thread of this process ('S' while it waits for a lock).
char ThreadState(long tid)
{
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::size_t const close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

TEST(LazyPointer, ComputesOnceAndAgainOnlyAfterReset)
{
  Owner owner;
  EXPECT_EQ(owner.cache.Inquire_Value(), nullptr);
  Sample const* first = owner.cache.Value(&owner);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->value, 40);
  owner.base = 5;
  EXPECT_EQ(owner.cache.Value(&owner), first);
  EXPECT_EQ(owner.cache.Inquire_Value(), first);
  EXPECT_EQ(owner.computed.load(), 1);

  owner.cache.Reset();
  EXPECT_EQ(owner.cache.Inquire_Value(), nullptr);
  EXPECT_EQ(owner.cache.Value(&owner)->value, 50);
  EXPECT_EQ(owner.computed.load(), 2);
  owner.cache.Reset();
  owner.cache.Reset();
  EXPECT_EQ(owner.cache.Inquire_Value(), nullptr);
}

TEST(LazyPointer, AssignedValueIsUsedWithoutComputing)
{
  Owner owner;
  owner.cache.Assign_Value(Sample{7, 0});
  EXPECT_EQ(owner.cache.Value(&owner)->value, 7);
  Sample const* held = owner.cache.Inquire_Value();
  owner.cache.Assign_Value(Sample{8, 0});
  EXPECT_EQ(owner.cache.Inquire_Value(), held) << "assignment goes into the held value";
  EXPECT_EQ(owner.cache.Value(&owner)->value, 8);
  EXPECT_EQ(owner.computed.load(), 0);
}

TEST(LazyPointer, ComputationThatThrowsLeavesNoValue)
{
  Owner owner;
  owner.whileComputing = [] { throw std::runtime_error("no memory"); };
  EXPECT_THROW(owner.cache.Value(&owner), std::runtime_error);
  EXPECT_EQ(owner.cache.Inquire_Value(), nullptr);
  owner.whileComputing = nullptr;
  EXPECT_EQ(owner.cache.Value(&owner)->value, 40);
}

TEST(LazyPointer, ThreadThatLosesTheRaceLogsAndUsesTheWinnersValue)
{
  RQTest::RecordingErrorHandler handler;
  Owner owner;
  std::atomic<long> loserTid{0};
  Sample const* loserValue = nullptr;
  std::thread loser;
  // While the first thread computes (holding the lock), a second thread asks for the
  // value and waits for the lock; the computation ends only once it waits.
  owner.whileComputing = [&] {
    loser = std::thread([&] {
      loserTid = syscall(SYS_gettid);
      loserValue = owner.cache.Value(&owner);
    });
    while (loserTid.load() == 0)
      std::this_thread::yield();
    for (int i = 0; i < 20000 && ThreadState(loserTid.load()) != 'S'; i++)
      std::this_thread::sleep_for(std::chrono::microseconds(500));
  };
  Sample const* winnerValue = owner.cache.Value(&owner);
  loser.join();

  EXPECT_EQ(owner.computed.load(), 1);
  EXPECT_EQ(loserValue, winnerValue);
  std::vector<std::string> const debug = handler.Texts("debug");
  ASSERT_EQ(debug.size(), 1u);
  std::string const prefix =
    "LazyPointer::Value():  Skipping concurrent instantiation of value for ";
  EXPECT_EQ(debug[0].rfind(prefix, 0), 0u) << debug[0];
  EXPECT_NE(debug[0].find("Sample owned by "), std::string::npos) << debug[0];
  std::string const tail = "Owner " + RQTest::Address(&owner) + "\n";
  ASSERT_GE(debug[0].size(), tail.size());
  EXPECT_EQ(debug[0].substr(debug[0].size() - tail.size()), tail) << debug[0];
}

// The values eight threads get when they ask for the owner's value at once.
template<class AnOwner>
auto Values_SeenByEightThreads(AnOwner& owner)
{
  std::atomic<bool> go{false};
  std::vector<decltype(owner.cache.Value(&owner))> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; t++)
    threads.emplace_back([&, t] {
      while (!go.load())
        std::this_thread::yield();
      seen[t] = owner.cache.Value(&owner);
    });
  go = true;
  for (std::thread& t : threads)
    t.join();
  return seen;
}

TEST(LazyPointer, ManyThreadsGetOneValue)
{
  RQTest::RecordingErrorHandler handler;
  Owner owner;
  std::vector<Sample const*> const seen = Values_SeenByEightThreads(owner);
  EXPECT_EQ(owner.computed.load(), 1);
  for (Sample const* s : seen)
    EXPECT_EQ(s, seen[0]);
}

// A value that counts the live copies of itself.
struct Tracked
{
  static std::atomic<int> live;
  int value = 0;
  explicit Tracked(int v) : value(v) { ++live; }
  Tracked(Tracked const& other) : value(other.value) { ++live; }
  Tracked& operator=(Tracked const& other) = default;
  ~Tracked() { --live; }
};
std::atomic<int> Tracked::live{0};

template<RQ::LazyStorage Kind>
struct TrackedOwner
{
  static constexpr RQ::LazyStorage kind = Kind;
  static Tracked Compute(TrackedOwner const* owner)
  {
    ++owner->computed;
    if (owner->whileComputing)
      owner->whileComputing();
    return Tracked(owner->base);
  }

  int base = 3;
  mutable std::atomic<int> computed{0};
  std::function<void()> whileComputing;
  RQ::LazyPointer<Tracked, TrackedOwner, &TrackedOwner::Compute, Kind> cache;
};

template<class OwnerType>
class LazyStorageKinds : public ::testing::Test
{
};
using StorageKinds = ::testing::Types<TrackedOwner<RQ::LazyStorage::Heap>, TrackedOwner<RQ::LazyStorage::Inline>>;
TYPED_TEST_SUITE(LazyStorageKinds, StorageKinds);

TYPED_TEST(LazyStorageKinds, EveryValueIsDestroyedOnceByResetAssignmentAndDestruction)
{
  ASSERT_EQ(Tracked::live.load(), 0);
  {
    TypeParam owner;
    Tracked const* first = owner.cache.Value(&owner);
    EXPECT_EQ(first->value, 3);
    EXPECT_EQ(Tracked::live.load(), 1);
    owner.cache.Assign_Value(Tracked(9)); // into the held value
    EXPECT_EQ(owner.cache.Inquire_Value(), first);
    EXPECT_EQ(first->value, 9);
    EXPECT_EQ(Tracked::live.load(), 1);
    owner.cache.Reset();
    EXPECT_EQ(Tracked::live.load(), 0);
    owner.cache.Reset();
    EXPECT_EQ(Tracked::live.load(), 0);
    owner.cache.Assign_Value(Tracked(5)); // a new held value
    EXPECT_EQ(owner.cache.Value(&owner)->value, 5);
    EXPECT_EQ(Tracked::live.load(), 1);
    owner.cache.Reset();
    owner.base = 4;
    EXPECT_EQ(owner.cache.Value(&owner)->value, 4);
    EXPECT_EQ(owner.computed.load(), 2);
    EXPECT_EQ(Tracked::live.load(), 1);
  }
  EXPECT_EQ(Tracked::live.load(), 0) << "the destructor drops the held value";
  {
    TypeParam untouched;
  }
  EXPECT_EQ(Tracked::live.load(), 0);
}

TYPED_TEST(LazyStorageKinds, ComputationThatThrowsLeavesNoValue)
{
  TypeParam owner;
  owner.whileComputing = [] { throw std::runtime_error("no memory"); };
  EXPECT_THROW(owner.cache.Value(&owner), std::runtime_error);
  EXPECT_EQ(owner.cache.Inquire_Value(), nullptr);
  EXPECT_EQ(Tracked::live.load(), 0);
  owner.whileComputing = nullptr;
  EXPECT_EQ(owner.cache.Value(&owner)->value, 3);
  EXPECT_EQ(Tracked::live.load(), 1);
}

TYPED_TEST(LazyStorageKinds, ManyThreadsGetOneValue)
{
  RQTest::RecordingErrorHandler handler;
  {
    TypeParam owner;
    std::vector<Tracked const*> const seen = Values_SeenByEightThreads(owner);
    EXPECT_EQ(owner.computed.load(), 1);
    for (Tracked const* s : seen)
    {
      EXPECT_EQ(s, seen[0]);
      EXPECT_EQ(s->value, 3);
    }
    EXPECT_EQ(Tracked::live.load(), 1);
  }
  EXPECT_EQ(Tracked::live.load(), 0);
}

TEST(LazyPointer, InlineValueAskedForAgainWhileItIsComputedIsHeldOnce)
{
  // The computation itself asks for the value on the same thread (the mutex is
  // recursive): the inner request computes and holds one; the outer result is assigned
  // to it, and nothing is left over.
  ASSERT_EQ(Tracked::live.load(), 0);
  {
    TrackedOwner<RQ::LazyStorage::Inline> owner;
    Tracked const* inner = nullptr;
    int innerValue = 0;
    bool asked = false;
    owner.whileComputing = [&] {
      if (asked)
        return;
      asked = true;
      owner.base = 7;
      inner = owner.cache.Value(&owner);
      innerValue = inner->value;
      owner.base = 8; // what the outer computation reads once the hook is back
    };
    Tracked const* outer = owner.cache.Value(&owner);
    EXPECT_EQ(innerValue, 7);
    EXPECT_EQ(outer, inner);
    EXPECT_EQ(outer->value, 8);
    EXPECT_EQ(owner.computed.load(), 2);
    EXPECT_EQ(Tracked::live.load(), 1);
  }
  EXPECT_EQ(Tracked::live.load(), 0);
}

} // namespace
