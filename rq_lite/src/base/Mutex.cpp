// The recursive mutex over POSIX threads.
#include "rq/base/Mutex.h"

namespace RQ
{

int mint_mutex_init(pthread_mutex_t* mutex)
{
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  int const result = pthread_mutex_init(mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  return result;
}

Mutex::Mutex()
{
  mint_mutex_init(&mutex_);
}

Mutex::~Mutex()
{
  pthread_mutex_destroy(&mutex_);
}

void Mutex::Lock()
{
  pthread_mutex_lock(&mutex_);
}

void Mutex::Unlock()
{
  pthread_mutex_unlock(&mutex_);
}

bool Mutex::TryLock()
{
  return pthread_mutex_trylock(&mutex_) == 0;
}

} // namespace RQ
