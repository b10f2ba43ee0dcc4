// The stopwatch reads the system's time of day; the date text is formatted here, in
// English, so that it does not depend on the locale.
#include "rq/base/Time.h"

#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace RQ
{

std::uint64_t Time::NowMs()
{
  timeval now{};
  gettimeofday(&now, nullptr);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_usec) / 1000u;
}

Time::Time() : start_(NowMs()) {}

unsigned long Time::ElapsedMs() const
{
  return static_cast<unsigned long>(NowMs() - start_);
}

double Time::ElapsedSecs() const
{
  return static_cast<double>(NowMs() - start_) / 1000.0;
}

char* Time::DateTimeString(char* buffer)
{
  static char const* const weekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static char const* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t const now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The asctime layout: the day of the month right-aligned in three places. Formatted
  // apart, so that only the 26 characters the caller provides are written.
  char text[64];
  int const length = std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d",
                                   weekdays[local.tm_wday % 7], months[local.tm_mon % 12],
                                   local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                                   1900 + local.tm_year);
  std::size_t const kept = length < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(length), 25);
  std::memcpy(buffer, text, kept);
  buffer[kept] = '\0';
  return buffer;
}

} // namespace RQ
