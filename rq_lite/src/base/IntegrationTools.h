// Helpers shared by the one- and two-dimensional integrators: the level limit of a
// relative tolerance, the limits that stop a refinement before it converges, the
// statistics lines, the closing rule of the reports and the global report. Private to
// rq_base.
#ifndef RQ_SRC_BASE_INTEGRATIONTOOLS_H
#define RQ_SRC_BASE_INTEGRATIONTOOLS_H

#include <cmath>
#include <cstdio>
#include <string>

#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/ErrorLoggerBase.h"

namespace RQ
{
namespace IntegrationTools
{

// The whole part of -log2(tolerance) limited to 4 ... limit. A tolerance of 0 or below
// (or not a number) gives the limit, as the deepest refinement is then wanted; a
// tolerance of 1 or more gives 4.
inline unsigned LevelLimit(double tolerance, unsigned limit)
{
  if (!(tolerance > 0.0))
    return limit;
  double const level = std::floor(-std::log2(tolerance));
  if (level <= 4.0)
    return 4;
  if (level >= static_cast<double>(limit))
    return limit;
  return static_cast<unsigned>(level);
}

// The two limits of one integration run that accept a region which has not converged:
// too many passes (a warning, Not_converging) and a stack without room for the region's
// parts (an error, Stack_overflow). Each is logged once per run, as
// "<owner>::Integrate:  ...", and the later of them sets the run's code.
class RefinementLimits
{
public:
  explicit RefinementLimits(char const* owner) : owner_(owner) {}

  // Whether a region that has not converged is accepted as it is: when the passes done
  // and the regions still stacked exceed maxPasses, or else when stackFull.
  bool Accept(long passesAndStacked, long maxPasses, bool stackFull, int stackSize)
  {
    if (passesAndStacked > maxPasses)
    {
      if (!warned_)
        ErrorLoggerBase::LogWarning(CharString::Sprintf("%s::Integrate:  Exceeded maximum iterations (max = %d)!\n",
                                                        owner_, static_cast<int>(maxPasses)));
      warned_ = true;
      code_ = Error::Not_converging;
      return true;
    }
    if (stackFull)
    {
      if (!overflowed_)
        ErrorLoggerBase::LogError(
          CharString::Sprintf("%s::Integrate:  Stack overflow (size = %d)!\n", owner_, stackSize));
      overflowed_ = true;
      code_ = Error::Stack_overflow;
      return true;
    }
    return false;
  }

  // No_errors while no limit was reached.
  Error Code() const { return code_; }

private:
  char const* owner_;
  bool warned_ = false;
  bool overflowed_ = false;
  Error code_ = Error::No_errors;
};

inline CharString StatisticsText(unsigned passes, unsigned intervals, unsigned maxStackDepth, unsigned maxLevel,
                                 unsigned maxPasses, unsigned maxIntervals, unsigned calls, bool all)
{
  CharString text;
  if (all)
  {
    text += CharString::Sprintf("  # calls\t\t= %u\n", calls);
    text += CharString::Sprintf("  Max # passes\t\t= %u\n", maxPasses);
    text += CharString::Sprintf("  Max # intervals\t= %u\n", maxIntervals);
  }
  text += CharString::Sprintf("  # passes\t\t= %u\n", passes);
  text += CharString::Sprintf("  # intervals\t\t= %u\n", intervals);
  text += CharString::Sprintf("  Max stack depth\t= %u\n", maxStackDepth);
  text += CharString::Sprintf("  Max level\t\t= %u\n", maxLevel);
  return text;
}

// A line of count "=" characters and a newline.
inline CharString Rule(int count)
{
  return CharString((std::string(count, '=') + "\n").c_str());
}

// Writes the global report of an integrator to standard output and flushes it: the
// headline "====> Global <owner> Statistics <====", the statistics lines and the rule.
inline void PrintGlobalReport(char const* owner, CharString const& lines)
{
  CharString text(CharString::Sprintf("====> Global %s Statistics <====\n", owner));
  text += lines;
  text += Rule(43);
  std::fputs(text.ConstData(), stdout);
  std::fflush(stdout);
}

} // namespace IntegrationTools
} // namespace RQ

#endif
