// Per-phase counts for the benches that a loaded machine changes little: beside the steady
// clock, the process's CPU time and, where the machine's performance counters can be
// read, the user-space instructions and cycles of the calling thread (perf_event_open;
// threads it started are added as they end). Read around a phase, as a whole, or summed
// per PETSc log event (countPETScEvents) and over TetGen's own runs (countTetGenRuns).
//
// Contract:
// - PhaseCounters::process() opens the counters on its first call in a process (after a
//   fork, call it in the child) and keeps them for the process's life; hardware() tells
//   whether instructions and cycles are counted (otherwise they read 0 and why() names
//   the reason).
// - countPETScEvents(names) after PetscLogDefaultBegin wraps PETSc's event hooks: from
//   then on the counts of each named log event are summed over its outermost begin-end
//   pairs, the hooks' own work left out (the other events are passed by after a look at
//   their number); eventCounts(name) reads the sums (zero for an event never met or not
//   named).
// - countTetGenRuns() sums TetGen's runs the same way (tetGenCounts()).
// - Single-threaded: the hooks are called in the thread that logs.
#ifndef VARN_BENCH_PHASECOUNTERS_H
#define VARN_BENCH_PHASECOUNTERS_H

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <petsclog.h>

#include "Meshing/TetGen/makeTetGenModel.h"

namespace lipbench
{

// One reading, or the difference of two: wall and CPU seconds, instructions, cycles.
struct Counts
{
  double wall = 0, cpu = 0, instructions = 0, cycles = 0;

  Counts& operator+=(const Counts& o)
  {
    wall += o.wall;
    cpu += o.cpu;
    instructions += o.instructions;
    cycles += o.cycles;
    return *this;
  }
  Counts& operator-=(const Counts& o)
  {
    wall -= o.wall;
    cpu -= o.cpu;
    instructions -= o.instructions;
    cycles -= o.cycles;
    return *this;
  }
  Counts& operator/=(double d)
  {
    wall /= d;
    cpu /= d;
    instructions /= d;
    cycles /= d;
    return *this;
  }
};
inline Counts operator+(Counts a, const Counts& b) { return a += b; }
inline Counts operator-(Counts a, const Counts& b) { return a -= b; }
inline Counts operator/(Counts a, double d) { return a /= d; }

class PhaseCounters
{
public:
  static PhaseCounters& process()
  {
    static PhaseCounters counters;
    return counters;
  }
  PhaseCounters(const PhaseCounters&) = delete;
  PhaseCounters& operator=(const PhaseCounters&) = delete;
  ~PhaseCounters()
  {
    for (int fd : fds_)
      if (fd >= 0)
        close(fd);
  }

  bool hardware() const { return fds_[0] >= 0 && fds_[1] >= 0; }
  const std::string& why() const { return why_; }

  Counts now() const
  {
    Counts c;
    c.wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    c.cpu = cpu.tv_sec + 1e-9 * cpu.tv_nsec;
    if (hardware())
    {
      c.instructions = value(fds_[0]);
      c.cycles = value(fds_[1]);
    }
    return c;
  }

private:
  PhaseCounters()
  {
    const std::uint64_t configs[2] = {PERF_COUNT_HW_INSTRUCTIONS, PERF_COUNT_HW_CPU_CYCLES};
    for (int k = 0; k < 2; k++)
    {
      perf_event_attr attr;
      std::memset(&attr, 0, sizeof attr);
      attr.size = sizeof attr;
      attr.type = PERF_TYPE_HARDWARE;
      attr.config = configs[k];
      attr.exclude_kernel = 1;
      attr.exclude_hv = 1;
      attr.inherit = 1;
      attr.read_format = PERF_FORMAT_TOTAL_TIME_ENABLED | PERF_FORMAT_TOTAL_TIME_RUNNING;
      fds_[k] = (int)syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0);
      if (fds_[k] < 0 && why_.empty())
        why_ = std::string("perf_event_open: ") + std::strerror(errno);
    }
    if (!hardware())
    {
      for (int& fd : fds_)
        if (fd >= 0)
        {
          close(fd);
          fd = -1;
        }
    }
  }

  // The count, scaled up where the kernel shared the counter with others.
  static double value(int fd)
  {
    std::uint64_t v[3] = {0, 0, 0}; // value, time enabled, time running
    if (read(fd, v, sizeof v) != (ssize_t)sizeof v)
      return 0;
    return v[2] > 0 && v[2] < v[1] ? (double)v[0] * ((double)v[1] / (double)v[2]) : (double)v[0];
  }

  int fds_[2] = {-1, -1};
  std::string why_;
};

namespace detail
{
// The sums of one kind of section (a log event, TetGen's runs): nesting depth, the
// reading at the outermost begin, the sum so far.
struct Tally
{
  int depth = 0;
  Counts start, sum;
  void begin()
  {
    if (depth++ == 0)
      start = PhaseCounters::process().now();
  }
  void end()
  {
    if (depth > 0 && --depth == 0)
      sum += PhaseCounters::process().now() - start;
  }
};

inline std::vector<Tally>& eventTallies()
{
  static std::vector<Tally> tallies;
  return tallies;
}
inline std::vector<std::string>& countedNames()
{
  static std::vector<std::string> names;
  return names;
}
// Per event number: 1 counted, 0 not, -1 not yet looked at.
inline std::vector<signed char>& countedEvents()
{
  static std::vector<signed char> counted;
  return counted;
}
// The tally of event e, or none for an event not named.
inline Tally* eventTally(PetscLogEvent e)
{
  std::vector<signed char>& counted = countedEvents();
  if (e >= (PetscLogEvent)counted.size())
    counted.resize(e + 1, -1);
  if (counted[e] < 0)
  {
    counted[e] = 0;
    for (const std::string& name : countedNames())
    {
      PetscLogEvent id = -1;
      if (PetscLogEventGetId(name.c_str(), &id) == 0 && id == e)
        counted[e] = 1;
    }
  }
  if (counted[e] == 0)
    return nullptr;
  std::vector<Tally>& t = eventTallies();
  if (e >= (PetscLogEvent)t.size())
    t.resize(e + 1);
  return &t[e];
}

typedef PetscErrorCode (*EventHook)(PetscLogEvent, int, PetscObject, PetscObject, PetscObject, PetscObject);
inline EventHook& defaultBegin()
{
  static EventHook hook = nullptr;
  return hook;
}
inline EventHook& defaultEnd()
{
  static EventHook hook = nullptr;
  return hook;
}
inline PetscErrorCode countedBegin(PetscLogEvent e, int t, PetscObject a, PetscObject b, PetscObject c, PetscObject d)
{
  const PetscErrorCode r = defaultBegin() ? defaultBegin()(e, t, a, b, c, d) : 0;
  if (e >= 0)
    if (Tally* tally = eventTally(e))
      tally->begin();
  return r;
}
inline PetscErrorCode countedEnd(PetscLogEvent e, int t, PetscObject a, PetscObject b, PetscObject c, PetscObject d)
{
  if (e >= 0)
    if (Tally* tally = eventTally(e))
      tally->end();
  return defaultEnd() ? defaultEnd()(e, t, a, b, c, d) : 0;
}

inline Tally& tetGenTally()
{
  static Tally tally;
  return tally;
}
inline void tetGenRun(bool starting)
{
  if (starting)
    tetGenTally().begin();
  else
    tetGenTally().end();
}
} // namespace detail

inline void countPETScEvents(const std::vector<std::string>& names)
{
  detail::countedNames() = names;
  detail::countedEvents().clear();
  if (PetscLogPLB == detail::countedBegin)
    return;
  detail::defaultBegin() = PetscLogPLB;
  detail::defaultEnd() = PetscLogPLE;
  PetscLogPLB = detail::countedBegin;
  PetscLogPLE = detail::countedEnd;
}

inline Counts eventCounts(const char* name)
{
  PetscLogEvent id = -1;
  if (PetscLogEventGetId(name, &id) != 0 || id < 0 || id >= (PetscLogEvent)detail::eventTallies().size())
    return Counts();
  return detail::eventTallies()[id].sum;
}

inline void countTetGenRuns() { VARN::Kelvane::setTetGenRunObserver(detail::tetGenRun); }
inline Counts tetGenCounts() { return detail::tetGenTally().sum; }

} // namespace lipbench

#endif // VARN_BENCH_PHASECOUNTERS_H
