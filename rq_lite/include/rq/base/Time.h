// A millisecond stopwatch over the wall clock, and the date-time text of file headers.
//
// A Time records the time of day at construction (milliseconds since the epoch) and
// reports the wall-clock time elapsed since, not processor time. Values are independent;
// nothing is shared and nothing fails.
#ifndef RQ_BASE_TIME_H
#define RQ_BASE_TIME_H

#include <cstdint>

namespace RQ
{

class Time
{
public:
  // Starts the stopwatch.
  Time();

  // Milliseconds since construction.
  unsigned long ElapsedMs() const;
  // The same in seconds.
  double ElapsedSecs() const;

  // Writes the current local date and time in the form "Wed Jun 30 21:49:08 1993" (the
  // standard asctime form without its line end) into buffer, which holds at least 26
  // characters, and returns buffer.
  static char* DateTimeString(char* buffer);

private:
  static std::uint64_t NowMs();

  std::uint64_t start_;
};

} // namespace RQ

#endif
