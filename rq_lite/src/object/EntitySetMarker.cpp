// The pool of marker bits: one atomic word of free bits, reserved lowest first by
// compare-and-swap and given back by atomic OR.
#include "rq/object/EntitySetMarker.h"

#include "rq/base/CharString.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

EntitySetMarker::EntitySetMarker() : free_(~DELETEPENDING_MARKER) {}

EntitySetMarker& EntitySetMarker::Singleton()
{
  // Never destroyed: sets may give their markers back until the process ends.
  static EntitySetMarker* const marker = new EntitySetMarker();
  return *marker;
}

unsigned long long EntitySetMarker::Reserve()
{
  return Singleton().Reserve_Private();
}

void EntitySetMarker::Release(unsigned long long markers)
{
  Singleton().Release_Private(markers);
}

unsigned long long EntitySetMarker::Reserve_Private()
{
  unsigned long long word = free_.load();
  for (;;)
  {
    unsigned long long const bit = LowestBitSet(word);
    if (bit == 0)
    {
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
