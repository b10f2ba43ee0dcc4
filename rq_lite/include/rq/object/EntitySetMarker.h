// EntitySetMarker: the process-wide pool of the 63 mark-word bits (bits 0 to 62) that
// entity sets and support scans borrow, one bit per live set or scan. Bit 63 of the mark
// word is the delete-pending flag (DELETEPENDING_MARKER) and is never lent.
//
// Reserve hands out the lowest free bit as a one-bit mask. When all 63 are in use it logs
// "INTERNAL ERROR:  EntitySetMarker::Reserve:  No EntitySet markers available (63 used)!"
// as an error and returns 0, a marker that marks nothing. Release gives bits back
// (0 does nothing).
//
// Threads: the free word is created on first use and changed only by compare-and-swap
// (reserve) and atomic OR (release), so sets may be created and destroyed on any thread.
#ifndef RQ_OBJECT_ENTITYSETMARKER_H
#define RQ_OBJECT_ENTITYSETMARKER_H

#include <atomic>

namespace RQ
{

class EntitySetMarker
{
public:
  static constexpr unsigned long long DELETEPENDING_MARKER = 0x8000000000000000ULL;
  static constexpr int MAX_MARKERS = 63;

  static unsigned long long Reserve();
  static void Release(unsigned long long markers);

private:
  EntitySetMarker();
  static EntitySetMarker& Singleton();
  unsigned long long Reserve_Private();
  void Release_Private(unsigned long long markers);
  // x with only its lowest set bit (0 for 0).
  static unsigned long long LowestBitSet(unsigned long long x) { return x & (0 - x); }

  std::atomic<unsigned long long> free_;
};

} // namespace RQ

#endif
