// ThreadMessageCount: each thread counts the messages it logs, through the foundation
// layer's ErrorLoggerBase and the entity layer's ErrorLogger alike (whether a handler
// takes them or not), so that a caller can tell whether a computation logged anything:
// Inquire before and after. Per thread; no lock.
#ifndef RQ_BASE_THREADMESSAGECOUNT_H
#define RQ_BASE_THREADMESSAGECOUNT_H

#include <cstdint>

namespace RQ
{

class ThreadMessageCount
{
public:
  ThreadMessageCount() = delete;

  // The messages the calling thread has logged so far.
  static std::uint64_t Inquire();
  // Counts one message of the calling thread (the two loggers call it).
  static void Count();
};

} // namespace RQ

#endif
