// Mutex: the recursive mutex of RQ. Every lock of the library is of this kind (the
// owning thread may lock it again and it is released after as many unlocks) and is taken
// through a scoped MutexLocker. mint_mutex_init initialises an operating-system mutex as
// recursive and returns the system call's result.
//
// A Mutex is neither copied nor moved; its address is even (MutexLocker keeps its flag
// in bit 0).
#ifndef RQ_BASE_MUTEX_H
#define RQ_BASE_MUTEX_H

#include <pthread.h>

namespace RQ
{

int mint_mutex_init(pthread_mutex_t* mutex);

class Mutex
{
public:
  Mutex();
  ~Mutex();
  Mutex(Mutex const&) = delete;
  Mutex& operator=(Mutex const&) = delete;

  // Inline: every entity and attribute query takes a lock, and the call into the system
  // is the whole of the work.
  void Lock() { pthread_mutex_lock(&mutex_); }
  void Unlock() { pthread_mutex_unlock(&mutex_); }
  // True when the lock was taken without waiting (also by its owner, again).
  bool TryLock();

private:
  pthread_mutex_t mutex_;
};

} // namespace RQ

#endif
