// MutexLocker: the scoped way to take an RQ Mutex. It is one word: the mutex's address
// with bit 0 set while the lock is held. Built on a null mutex it is inert. The lock is
// released by Unlock (a second call does nothing) or at the end of the scope, also when
// an exception leaves it; Relock takes it again. A mutex address with bit 0 set is a
// programming fault that stops the process.
#ifndef RQ_BASE_MUTEXLOCKER_H
#define RQ_BASE_MUTEXLOCKER_H

#include <cassert>
#include <cstdint>

#include "rq/base/Mutex.h"

namespace RQ
{

class MutexLocker
{
public:
  explicit MutexLocker(Mutex* mutex) : word_(reinterpret_cast<std::uintptr_t>(mutex))
  {
    if (!mutex)
      return;
    assert(!(word_ & lockedBit) && "MutexLocker: misaligned mutex address");
    mutex->Lock();
    word_ |= lockedBit;
  }
  ~MutexLocker() { Unlock(); }
  MutexLocker(MutexLocker const&) = delete;
  MutexLocker& operator=(MutexLocker const&) = delete;

  void Unlock()
  {
    if (!(word_ & lockedBit))
      return;
    word_ &= ~lockedBit;
    reinterpret_cast<Mutex*>(word_)->Unlock();
  }
  void Relock();
  Mutex* ReferencedMutex() const { return reinterpret_cast<Mutex*>(word_ & ~lockedBit); }

private:
  static constexpr std::uintptr_t lockedBit = 1;
  std::uintptr_t word_;
};

} // namespace RQ

#endif
