// The lock between the application's thread and a server thread: the flags appBusy,
// serverBusy and appHold of a context, changed only inside one short process-wide
// critical section so that taking the lock is a single step on either side, and the
// application's long hold across a batch of changes.
#include "rkInternal.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

// Guards every read and write of the lock flags and of the cycle counter.  The
// sections are a few instructions long, so a spinning flag serves and cannot throw.
std::atomic_flag flagsBusy = ATOMIC_FLAG_INIT;

class FlagSection
{
public:
  FlagSection()
  {
    while (flagsBusy.test_and_set(std::memory_order_acquire))
      std::this_thread::yield();
  }
  ~FlagSection() { flagsBusy.clear(std::memory_order_release); }
  FlagSection(const FlagSection&) = delete;
  FlagSection& operator=(const FlagSection&) = delete;
};

void sleepMs(int ms)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Waits until the server is idle and marks the application busy.
void takeAppSide(rkContext* context)
{
  for (;;)
  {
    {
      FlagSection section;
      if (context->serverBusy == 0)
      {
        context->appBusy = 1;
        return;
      }
    }
    sleepMs(10);
  }
}

} // namespace

namespace rk
{

void appLock(rkContext* context)
{
  if (!context->appHold)
    takeAppSide(context);
}

void appUnlock(rkContext* context)
{
  if (context->appHold)
    return;
  FlagSection section;
  context->appBusy = 0;
}

void serverRelease(rkContext* context)
{
  FlagSection section;
  context->cycles += 1;
  context->serverBusy = 0;
}

} // namespace rk

extern "C" {

int rk_holdToggle(rkContext* context)
{
  if (!context)
    return 0;
  if (!context->appHold)
  {
    takeAppSide(context);
    context->appHold = 1;
    return 1;
  }
  {
    FlagSection section;
    context->appBusy = 0;
    context->appHold = 0;
    context->cycles = 0;
  }
  for (;;)
  {
    {
      FlagSection section;
      if (context->cycles != 0)
        return 0;
    }
    sleepMs(10);
  }
}

void rk_serverHold(rkContext* context)
{
  if (!context)
    return;
  for (;;)
  {
    {
      FlagSection section;
      if (context->appBusy == 0)
      {
        context->serverBusy = 1;
        return;
      }
    }
    sleepMs(1);
  }
}

} // extern "C"
