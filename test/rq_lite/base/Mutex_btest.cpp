// The recursive mutex: one thread may take it again, and it is free after as many unlocks.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "OtherThread.h"
#include "rq/base/Mutex.h"

using namespace RQ;
using RQTest::HeldElsewhere;

namespace
{

TEST(Mutex, OneThreadTakesItTwiceAndReleasesItAfterTwoUnlocks)
{
  Mutex mutex;
  EXPECT_FALSE(HeldElsewhere(mutex));
  mutex.Lock();
  mutex.Lock();
  EXPECT_TRUE(mutex.TryLock()); // the owner, a third time
  EXPECT_TRUE(HeldElsewhere(mutex));
  mutex.Unlock();
  mutex.Unlock();
  EXPECT_TRUE(HeldElsewhere(mutex));
  mutex.Unlock();
  EXPECT_FALSE(HeldElsewhere(mutex));
}

TEST(Mutex, MintMutexInitMakesARecursiveMutex)
{
  pthread_mutex_t raw;
  ASSERT_EQ(mint_mutex_init(&raw), 0);
  EXPECT_EQ(pthread_mutex_lock(&raw), 0);
  EXPECT_EQ(pthread_mutex_trylock(&raw), 0);
  EXPECT_EQ(pthread_mutex_unlock(&raw), 0);
  EXPECT_EQ(pthread_mutex_unlock(&raw), 0);
  EXPECT_EQ(pthread_mutex_destroy(&raw), 0);
}

// The attributes are made once and shared: a mutex made on any thread starts in the state
// that a recursive attribute object made for it alone gives, byte for byte.
TEST(Mutex, MintMutexInitGivesTheStateOfAFreshRecursiveAttribute)
{
  pthread_mutex_t expected;
  std::memset(&expected, 0xA5, sizeof expected);
  pthread_mutexattr_t attributes;
  ASSERT_EQ(pthread_mutexattr_init(&attributes), 0);
  ASSERT_EQ(pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE), 0);
  ASSERT_EQ(pthread_mutex_init(&expected, &attributes), 0);
  pthread_mutexattr_destroy(&attributes);

  constexpr int threads = 4;
  std::vector<pthread_mutex_t> made(threads);
  std::vector<int> results(threads, -1);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++)
    workers.emplace_back([&made, &results, t] {
      std::memset(&made[t], 0x5A, sizeof made[t]);
      results[t] = mint_mutex_init(&made[t]);
    });
  for (std::thread& worker : workers)
    worker.join();
  for (int t = 0; t < threads; t++)
  {
    EXPECT_EQ(0, results[t]);
    EXPECT_EQ(0, std::memcmp(&expected, &made[t], sizeof expected)) << "thread " << t;
    pthread_mutex_destroy(&made[t]);
  }
  pthread_mutex_destroy(&expected);
}

} // namespace
