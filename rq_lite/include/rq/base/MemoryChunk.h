// MemoryChunk: a pool of equal-sized slots for the many small objects of RQ (hash
// entries, attributes, registry records). Slots are carved from blocks that about double
// the pool each time it grows and are handed out and taken back through a free list;
// blocks go back to the system only when the pool is destroyed (slots still in use
// included). A slot's contents are not cleared (except by ObjectCreateZero, which clears
// the size asked for): the caller constructs its object in place and destroys it before
// ObjectFree.
//
// Slot sizes are the size asked for rounded up to a multiple of 8 (at least 8); slots are
// 8-byte aligned. ObjectCreate returns null when the system allocator fails.
//
// Under the address sanitizer (the sanitized build only), free slots, the bytes of a slot
// past the size asked for and the room after a block's last slot are poisoned: a use of a
// freed slot, or a write past an object, is reported as it would be for a heap block (the
// free list's link in a free slot is read and written by the pool alone). Two things
// differ from every other build there, so that what a heap block would show stays seen
// in a pool: each slot is followed by a poisoned gap of SanitizedGap bytes, which no slot
// uses, so a write past the end of a slot whose size is a multiple of 8 lands in poison
// and not in the neighbour's object; and a freed slot waits in a quarantine, in order of
// freeing, until SanitizedQuarantine slots freed after it have joined it, before it is
// handed out again, so a read through a stale pointer while other objects are made and
// dropped meets poison and not the slot's next object. ObjectSize is the same in every
// build; the slots' addresses and the number per block are not.
//
// Threads: every operation on the free list takes the pool's recursive mutex, so one pool
// serves several threads and may be re-entered by the thread that holds it.
#ifndef RQ_BASE_MEMORYCHUNK_H
#define RQ_BASE_MEMORYCHUNK_H

#include "rq/base/Mutex.h"

namespace RQ
{

struct MemoryChunkStatistics
{
  int chunksCreated;
  int chunksFreed;
  int chunkObjectsCreated;
  int chunkObjectsFreed;
  int chunksAllocated;
  unsigned char flag;
};

class MemoryChunk
{
public:
  // The sanitized build's gap after each slot and its quarantine's length (see above).
  static constexpr unsigned long SanitizedGap = 16;
  static constexpr unsigned long SanitizedQuarantine = 64;

  explicit MemoryChunk(unsigned long slotSize);
  ~MemoryChunk();
  MemoryChunk(MemoryChunk const&) = delete;
  MemoryChunk& operator=(MemoryChunk const&) = delete;

  void* ObjectCreate();
  // As ObjectCreate, with the slot filled with zero bytes.
  void* ObjectCreateZero();
  // Puts the slot at the front of the free list: the next ObjectCreate returns it (in the
  // sanitized build: at the end of the quarantine, see above).
  void ObjectFree(void* slot);
  unsigned long ObjectSize() const { return slotSize_; }
  // The slots of all blocks, free or in use.
  unsigned long SlotCount() const;

  // Kept for callers that gather statistics; gathers nothing.
  static void GatherStats();
  // Logs the counters of globalStats_ as information.
  static void OutputStats();

  static MemoryChunkStatistics globalStats_;

private:
  void* freeList_ = nullptr;
  void* blocks_ = nullptr;
  unsigned long slotCount_ = 0;
  unsigned long slotSize_;
  unsigned long objectSize_; // the size asked for, at most slotSize_
  unsigned long strideSize_; // from one slot to the next: slotSize_, and the gap when sanitized
  // The sanitized build's quarantine: freed slots, oldest first, linked like the free list.
  void* quarantineHead_ = nullptr;
  void* quarantineTail_ = nullptr;
  unsigned long quarantined_ = 0;
  mutable Mutex mutex_;

  // Adds a block of about the pool's present size (its size kept in the header's second
  // word); called with the free list empty and the mutex held. False when the allocation
  // fails (nothing changes).
  bool AddMemory();
};

} // namespace RQ

#endif
