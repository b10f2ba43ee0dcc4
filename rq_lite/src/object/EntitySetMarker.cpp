// The pool of marker bits: one atomic word of free bits, reserved lowest first by
// compare-and-swap and given back by atomic OR; and the reservations of each thread.
#include "rq/object/EntitySetMarker.h"

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

EntitySetMarker::EntitySetMarker() : free_(~DELETEPENDING_MARKER) {}

namespace
{

// The markers that the thread's live reservations took from the pool, and those of them
// that no set holds now.
thread_local unsigned long long reservedMarkers = 0;
thread_local unsigned long long heldFreeMarkers = 0;

int Count_Markers(unsigned long long markers)
{
  int count = 0;
  for (; markers != 0; markers &= markers - 1)
    count++;
  return count;
}

} // namespace

EntitySetMarker::Reservation::Reservation(int count) : own_(0), complete_(true)
{
  for (int have = Count_Markers(heldFreeMarkers); have < count; have++)
  {
    unsigned long long const bit = Singleton().Reserve_Private(true);
    if (bit == 0)
    {
      complete_ = false;
      break;
    }
    own_ |= bit;
  }
  reservedMarkers |= own_;
  heldFreeMarkers |= own_;
}

EntitySetMarker::Reservation::~Reservation()
{
  unsigned long long const back = own_ & heldFreeMarkers;
  reservedMarkers &= ~own_;
  heldFreeMarkers &= ~own_;
  Singleton().Release_Private(back);
}

EntitySetMarker& EntitySetMarker::Singleton()
{
  // Never destroyed: sets may give their markers back until the process ends.
  static EntitySetMarker* const marker = new EntitySetMarker();
  return *marker;
}

unsigned long long EntitySetMarker::Reserve()
{
  if (heldFreeMarkers != 0)
  {
    unsigned long long const bit = LowestBitSet(heldFreeMarkers);
    heldFreeMarkers &= ~bit;
    return bit;
  }
  return Singleton().Reserve_Private();
}

void EntitySetMarker::Release(unsigned long long markers)
{
  unsigned long long const held = markers & reservedMarkers;
  heldFreeMarkers |= held;
  Singleton().Release_Private(markers & ~held);
}

unsigned long long EntitySetMarker::Reserve_Private(bool quiet)
{
  unsigned long long word = free_.load();
  for (;;)
  {
    unsigned long long const bit = LowestBitSet(word);
    if (bit == 0)
    {
      if (quiet)
        return 0;
      ErrorLogger::LogError(CharString::Sprintf(
        "INTERNAL ERROR:  EntitySetMarker::Reserve:  No EntitySet markers available (%d used)!\n",
        MAX_MARKERS));
      return 0;
    }
    // A failed exchange reloads the word.
    if (free_.compare_exchange_weak(word, word & ~bit))
      return bit;
  }
}

void EntitySetMarker::Release_Private(unsigned long long markers)
{
  if (markers != 0)
    free_.fetch_or(markers & ~DELETEPENDING_MARKER);
}

} // namespace RQ
