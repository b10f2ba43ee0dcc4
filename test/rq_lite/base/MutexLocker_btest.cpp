// The scoped locker: held for its scope, inert on a null mutex, one unlock however often
// Unlock is called, relocking, and the stop on a misaligned mutex address.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "OtherThread.h"
#include "rq/base/Mutex.h"
#include "rq/base/MutexLocker.h"

using namespace RQ;
using RQTest::HeldElsewhere;

namespace
{

TEST(MutexLocker, HoldsTheMutexForItsScope)
{
  Mutex mutex;
  {
    MutexLocker locker(&mutex);
    EXPECT_EQ(locker.ReferencedMutex(), &mutex);
    EXPECT_TRUE(HeldElsewhere(mutex));
    MutexLocker again(&mutex); // recursive: the same thread locks once more
    EXPECT_TRUE(HeldElsewhere(mutex));
  }
  EXPECT_FALSE(HeldElsewhere(mutex));

  try
  {
    MutexLocker locker(&mutex);
    throw std::runtime_error("leaving");
  }
  catch (std::runtime_error const&)
  {
  }
  EXPECT_FALSE(HeldElsewhere(mutex));
}

TEST(MutexLocker, NullMutexIsInert)
{
  MutexLocker locker(nullptr);
  EXPECT_EQ(locker.ReferencedMutex(), nullptr);
  locker.Unlock();
  locker.Relock();
  EXPECT_EQ(locker.ReferencedMutex(), nullptr);
}

TEST(MutexLocker, UnlockTwiceUnlocksOnceAndRelockTakesItAgain)
{
  Mutex mutex;
  mutex.Lock(); // held once outside the locker
  {
    MutexLocker locker(&mutex);
    locker.Unlock();
    locker.Unlock();
    EXPECT_TRUE(HeldElsewhere(mutex));
    EXPECT_EQ(locker.ReferencedMutex(), &mutex);
    mutex.Unlock();
    EXPECT_FALSE(HeldElsewhere(mutex));
    locker.Relock();
    locker.Relock(); // held already: nothing more
    EXPECT_TRUE(HeldElsewhere(mutex));
  }
  EXPECT_FALSE(HeldElsewhere(mutex));
}

TEST(MutexLockerDeathTest, MisalignedMutexAddressStopsTheProcess)
{
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  alignas(8) static unsigned char storage[16];
  Mutex* const odd = reinterpret_cast<Mutex*>(reinterpret_cast<std::uintptr_t>(storage) + 1);
  EXPECT_DEATH({ MutexLocker locker(odd); }, "misaligned mutex address");
}

} // namespace
