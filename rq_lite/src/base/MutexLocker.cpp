// The scoped locker of RQ mutexes, with its held flag in bit 0 of the mutex address.
#include "rq/base/MutexLocker.h"

#include <cassert>

#include "rq/base/Mutex.h"

namespace RQ
{

MutexLocker::MutexLocker(Mutex* mutex) : word_(reinterpret_cast<std::uintptr_t>(mutex))
{
  if (!mutex)
    return;
  assert(!(word_ & lockedBit) && "MutexLocker: misaligned mutex address");
  mutex->Lock();
  word_ |= lockedBit;
}

void MutexLocker::Unlock()
{
  if (!(word_ & lockedBit))
    return;
  word_ &= ~lockedBit;
  reinterpret_cast<Mutex*>(word_)->Unlock();
}

void MutexLocker::Relock()
{
  if (word_ == 0 || (word_ & lockedBit))
    return;
  reinterpret_cast<Mutex*>(word_)->Lock();
  word_ |= lockedBit;
}

} // namespace RQ
