// The recursive mutex: one thread may take it again, and it is free after as many unlocks.
#include <gtest/gtest.h>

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

} // namespace
