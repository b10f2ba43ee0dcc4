// Asks from another thread whether an RQ mutex is free, for the lock tests.
#ifndef TEST_RQ_LITE_BASE_OTHERTHREAD_H
#define TEST_RQ_LITE_BASE_OTHERTHREAD_H

#include <thread>

#include "rq/base/Mutex.h"

namespace RQTest
{

// True when another thread cannot take the mutex at once (someone holds it).
inline bool HeldElsewhere(RQ::Mutex& mutex)
{
  bool taken = false;
  std::thread other([&]() {
    taken = mutex.TryLock();
    if (taken)
      mutex.Unlock();
  });
  other.join();
  return !taken;
}

} // namespace RQTest

#endif
