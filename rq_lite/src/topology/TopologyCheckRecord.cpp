// TopologyCheckRecord: the calling thread's record of the vertex and edge checks that
// passed silently within the current loop check (see rq/topology/TopologyCheckRecord.h).
#include "rq/topology/TopologyCheckRecord.h"

#include <array>

#include "rq/base/ThreadMessageCount.h"

namespace RQ
{

namespace
{

struct Entry
{
  void const* entity;
  void const* detail;
  int variant;
};

// A loop holds a few coedges, each checking its edge and the edge's two ends: a record
// that fills up just stops taking entries.
constexpr std::size_t MaxEntries = 64;

struct ThreadRecord
{
  int depth = 0;
  bool enabled = true;
  std::uint64_t messages = 0; // the thread's count when the entries were valid
  std::size_t size = 0;
  std::uint64_t answered = 0;
  std::array<Entry, MaxEntries> entries;
};

thread_local ThreadRecord record;

} // namespace

TopologyCheckRecord::Scope::Scope()
{
  if (record.depth++ == 0)
    record.size = 0;
}

TopologyCheckRecord::Scope::~Scope()
{
  if (--record.depth == 0)
    record.size = 0;
}

bool TopologyCheckRecord::Passed(void const* entity, void const* detail, int variant)
{
  if (record.depth == 0 || !record.enabled || record.size == 0)
    return false;
  if (ThreadMessageCount::Inquire() != record.messages)
  {
    record.size = 0;
    return false;
  }
  for (std::size_t i = 0; i < record.size; ++i)
  {
    Entry const& e = record.entries[i];
    if (e.entity == entity && e.detail == detail && e.variant == variant)
    {
      ++record.answered;
      return true;
    }
  }
  return false;
}

void TopologyCheckRecord::Record(void const* entity, void const* detail, int variant, std::uint64_t messagesBefore,
                                 bool passed)
{
  if (record.depth == 0 || !record.enabled || !passed)
    return;
  std::uint64_t const now = ThreadMessageCount::Inquire();
  if (now != messagesBefore)
    return;
  if (record.size == 0 || now != record.messages)
  {
    record.size = 0;
    record.messages = now;
  }
  if (record.size < MaxEntries)
    record.entries[record.size++] = Entry{entity, detail, variant};
}

void TopologyCheckRecord::Assign_Enabled(bool enabled)
{
  record.enabled = enabled;
  record.size = 0;
}

std::uint64_t TopologyCheckRecord::Inquire_Answered()
{
  return record.answered;
}

} // namespace RQ
