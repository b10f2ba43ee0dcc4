// EntitySetMarker: the process-wide pool of the 63 mark-word bits (bits 0 to 62) that
// entity sets and support scans borrow, one bit per live set or scan. Bit 63 of the mark
// word is the delete-pending flag (DELETEPENDING_MARKER) and is never lent.
//
// Reserve hands out the lowest free bit as a one-bit mask. When all 63 are in use it logs
// "INTERNAL ERROR:  EntitySetMarker::Reserve:  No EntitySet markers available (63 used)!"
// as an error and returns 0, a marker that marks nothing. Release gives bits back
// (0 does nothing).
//
// A Reservation holds markers for the sets and scans of the thread that makes it, for its
// lifetime, so that the sets of other threads cannot leave an operation that needs
// several at once without: it takes from the pool as many as it is asked for beyond
// those that the thread's reservations hold free already (quietly: none free is no
// error). While it lives, Reserve on that thread hands out the held markers before it
// asks the pool, and Release of one of them on that thread holds it again; its
// destructor gives back to the pool those that are not lent out (one still lent goes to
// the pool when it is released). Complete tells whether the thread held as many free
// markers as asked for when it was made; those that could be had are held all the same.
//
// Threads: the free word is created on first use and changed only by compare-and-swap
// (reserve) and atomic OR (release), so sets may be created and destroyed on any thread.
// A reservation's markers are the thread's own: a set released on another thread gives
// its marker to the pool.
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

  class Reservation
  {
  public:
    explicit Reservation(int count);
    ~Reservation();
    Reservation(Reservation const&) = delete;
    Reservation& operator=(Reservation const&) = delete;

    bool Complete() const { return complete_; }

  private:
    unsigned long long own_; // the markers this reservation took from the pool
    bool complete_;
  };

private:
  EntitySetMarker();
  static EntitySetMarker& Singleton();
  // The lowest free bit, or 0 (logged unless `quiet`) when none is free.
  unsigned long long Reserve_Private(bool quiet = false);
  void Release_Private(unsigned long long markers);
  // x with only its lowest set bit (0 for 0).
  static unsigned long long LowestBitSet(unsigned long long x) { return x & (0 - x); }

  std::atomic<unsigned long long> free_;
};

} // namespace RQ

#endif
