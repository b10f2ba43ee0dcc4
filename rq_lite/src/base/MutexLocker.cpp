// The scoped locker of RQ mutexes: the relock (taking and releasing are inline).
#include "rq/base/MutexLocker.h"

#include "rq/base/Mutex.h"

namespace RQ
{

void MutexLocker::Relock()
{
  if (word_ == 0 || (word_ & lockedBit))
    return;
  reinterpret_cast<Mutex*>(word_)->Lock();
  word_ |= lockedBit;
}

} // namespace RQ
