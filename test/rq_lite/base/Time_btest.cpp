// The wall-clock stopwatch and the date-time text of file headers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <regex>
#include <string>
#include <thread>

#include "rq/base/Time.h"

TEST(Time, DateTimeStringHasTheAsctimeFormWithoutLineEnd)
{
  char buffer[40];
  std::memset(buffer, '#', sizeof buffer);
  char* result = RQ::Time::DateTimeString(buffer);
  EXPECT_EQ(result, buffer);
  std::string const text(buffer);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.size(), 24u);
  std::regex const form("(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                        "[ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}");
  EXPECT_TRUE(std::regex_match(text, form)) << text;
  // Nothing is written beyond the 26 characters the buffer must hold.
  for (std::size_t i = 26; i < sizeof buffer; i++)
    EXPECT_EQ(buffer[i], '#');
}

TEST(Time, StopwatchCountsWallClockTime)
{
  RQ::Time const watch;
  // Sleeping takes no processor time: only a wall clock sees it.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  unsigned long const ms = watch.ElapsedMs();
  double const secs = watch.ElapsedSecs();
  EXPECT_GE(ms, 29u);
  EXPECT_GE(secs, ms / 1000.0);
}
