// The recursive mutex over POSIX threads.
#include "rq/base/Mutex.h"

namespace RQ
{

namespace
{

// The attributes of a recursive mutex, made once for the process: every entity, attribute
// and B-spline piece has a mutex, and making and dropping an attribute object for each
// cost as much as the initialisation itself. Never destroyed, so that mutexes made during
// the process's exit still find it.
struct RecursiveAttributes
{
  RecursiveAttributes()
  {
    pthread_mutexattr_init(&value);
    pthread_mutexattr_settype(&value, PTHREAD_MUTEX_RECURSIVE);
  }
  pthread_mutexattr_t value;
};

pthread_mutexattr_t const* Recursive_Attributes()
{
  static RecursiveAttributes const* const attributes = new RecursiveAttributes();
  return &attributes->value;
}

} // namespace

int mint_mutex_init(pthread_mutex_t* mutex)
{
  return pthread_mutex_init(mutex, Recursive_Attributes());
}

Mutex::Mutex()
{
  mint_mutex_init(&mutex_);
}

Mutex::~Mutex()
{
  pthread_mutex_destroy(&mutex_);
}

bool Mutex::TryLock()
{
  return pthread_mutex_trylock(&mutex_) == 0;
}

} // namespace RQ
