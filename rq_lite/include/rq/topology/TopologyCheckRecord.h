// TopologyCheckRecord: while a loop's topology is checked, the calling thread keeps the
// vertices and edges whose own checks passed without logging anything, so that a second
// check of one of them within the same loop check (the end vertex of one coedge is the
// start of the next; both coedges of a seam edge lie in one loop) is answered from the
// record: no error and, as the first time, no message. A check changes nothing, so the
// repeat would find what the first one found; a message logged since the record was made
// (a handler may run any code) drops it, and the record ends with the outermost scope.
// Per thread; no lock. Error behaviour: none.
#ifndef RQ_TOPOLOGY_TOPOLOGYCHECKRECORD_H
#define RQ_TOPOLOGY_TOPOLOGYCHECKRECORD_H

#include <cstdint>

#include "rq/base/Error.h"
#include "rq/base/ThreadMessageCount.h"

namespace RQ
{

class TopologyCheckRecord
{
public:
  TopologyCheckRecord() = delete;

  // Keeps the thread's record open while it lives; nested scopes share the outermost one.
  class Scope
  {
  public:
    Scope();
    ~Scope();
    Scope(Scope const&) = delete;
    Scope& operator=(Scope const&) = delete;
  };

  // Whether a check of (entity, detail, variant) passed silently earlier within the open
  // scope, with no message logged since: then the caller answers no error at once.
  // Outside a scope, or with the thread's switch off, nothing is recorded or answered.
  static bool Passed(void const* entity, void const* detail, int variant);
  // Records the check as passed when it logged nothing since `messagesBefore` (the
  // thread's count taken before it ran) and answered no error.
  static void Record(void const* entity, void const* detail, int variant, std::uint64_t messagesBefore,
                     bool passed);

  // The answer of check() for (entity, detail, variant): no error at once when it passed
  // silently earlier within the open scope, otherwise check() run and recorded.
  template <class Check>
  static Error Checked(void const* entity, void const* detail, int variant, Check&& check)
  {
    if (Passed(entity, detail, variant))
      return Error::No_errors;
    std::uint64_t const before = ThreadMessageCount::Inquire();
    Error const result = check();
    Record(entity, detail, variant, before, result == Error::No_errors);
    return result;
  }

  // For tests: the thread's switch (on by default) and the number of checks it has
  // answered from its record.
  static void Assign_Enabled(bool enabled);
  static std::uint64_t Inquire_Answered();
};

} // namespace RQ

#endif
