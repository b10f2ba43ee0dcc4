// The slot pool: blocks that about double the pool, slots threaded in address order on a
// free list under the pool's mutex; under the address sanitizer, what is not handed out
// is poisoned.
#include "rq/base/MemoryChunk.h"

#if defined(__SANITIZE_ADDRESS__)
#define RQ_MEMORYCHUNK_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RQ_MEMORYCHUNK_POISONS 1
#endif
#endif
#ifdef RQ_MEMORYCHUNK_POISONS
#include <sanitizer/asan_interface.h>
#endif

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/Memory.h"
#include "rq/base/MutexLocker.h"

namespace RQ
{

MemoryChunkStatistics MemoryChunk::globalStats_ = {0, 0, 0, 0, 0, 0};

namespace
{

// A block starts with the link to the block allocated before it and one further word.
constexpr unsigned long blockHeader = 16;

void*& NextOf(void* slotOrBlock)
{
  return *static_cast<void**>(slotOrBlock);
}

// Marks memory that no caller owns, or gives it back; nothing outside the sanitized build.
void Poison(void* memory, unsigned long bytes)
{
#ifdef RQ_MEMORYCHUNK_POISONS
  ASAN_POISON_MEMORY_REGION(memory, bytes);
#else
  (void)memory;
  (void)bytes;
#endif
}

void Unpoison(void* memory, unsigned long bytes)
{
#ifdef RQ_MEMORYCHUNK_POISONS
  ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#else
  (void)memory;
  (void)bytes;
#endif
}

} // namespace

namespace
{

#ifdef RQ_MEMORYCHUNK_POISONS
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

} // namespace

MemoryChunk::MemoryChunk(unsigned long slotSize)
  : slotSize_(slotSize == 0 ? 8 : (slotSize + 7) & ~7UL), objectSize_(slotSize),
    strideSize_(slotSize_ + (sanitized ? SanitizedGap : 0))
{
}

MemoryChunk::~MemoryChunk()
{
  while (blocks_)
  {
    void* const older = NextOf(blocks_);
    Unpoison(blocks_, static_cast<unsigned long*>(blocks_)[1]);
    Memory::Free(blocks_);
    blocks_ = older;
  }
}

bool MemoryChunk::AddMemory()
{
  unsigned long const slots = slotCount_ > 0 ? slotCount_ : 1;
  if (strideSize_ > (~0UL >> 1) / slots)
    return false;
  unsigned long const wanted = strideSize_ * slots;
  unsigned long blockBytes = 48;
  unsigned long areaBytes = 32;
  if (wanted > 32)
  {
    unsigned long const p = Memory::NextPowerOf2(wanted + 32, 32);
    if (p == ~0UL)
      return false;
    blockBytes = p - 16;
    areaBytes = p - 32;
  }
  void* block = Memory::Alloc(blockBytes);
  if (!block)
    return false;
  unsigned long const added = areaBytes / strideSize_;
  slotCount_ += added;
  NextOf(block) = blocks_;
  static_cast<unsigned long*>(block)[1] = blockBytes;
  blocks_ = block;
  char* slot = static_cast<char*>(block) + blockHeader;
  freeList_ = slot;
  for (unsigned long i = 1; i < added; ++i, slot += strideSize_)
    NextOf(slot) = slot + strideSize_;
  NextOf(slot) = nullptr;
  // Past the header, the block is free slots (and the room after the last) until handed out.
  Poison(static_cast<char*>(block) + blockHeader, blockBytes - blockHeader);
  return true;
}

void* MemoryChunk::ObjectCreate()
{
  MutexLocker lock(&mutex_);
  if (!freeList_ && !AddMemory())
    return nullptr;
  void* const slot = freeList_;
  Unpoison(slot, sizeof(void*));
  freeList_ = NextOf(slot);
  // The bytes past the size asked for stay poisoned.
  Poison(slot, slotSize_);
  Unpoison(slot, objectSize_);
  return slot;
}

void* MemoryChunk::ObjectCreateZero()
{
  void* const slot = ObjectCreate();
  if (slot)
    Memory::Zero(slot, objectSize_);
  return slot;
}

void MemoryChunk::ObjectFree(void* slot)
{
  if (!slot)
    return;
  MutexLocker lock(&mutex_);
  if (!sanitized)
  {
    NextOf(slot) = freeList_;
    freeList_ = slot;
    return;
  }
  // The slot joins the end of the quarantine; the oldest there, once the quarantine is
  // full, the front of the free list.
  Unpoison(slot, sizeof(void*));
  NextOf(slot) = nullptr;
  Poison(slot, slotSize_);
  if (quarantineTail_)
  {
    Unpoison(quarantineTail_, sizeof(void*));
    NextOf(quarantineTail_) = slot;
    Poison(quarantineTail_, sizeof(void*));
  }
  else
    quarantineHead_ = slot;
  quarantineTail_ = slot;
  if (++quarantined_ <= SanitizedQuarantine)
    return;
  void* const released = quarantineHead_;
  Unpoison(released, sizeof(void*));
  quarantineHead_ = NextOf(released);
  --quarantined_;
  NextOf(released) = freeList_;
  freeList_ = released;
  Poison(released, sizeof(void*));
}

unsigned long MemoryChunk::SlotCount() const
{
  MutexLocker lock(&mutex_);
  return slotCount_;
}

void MemoryChunk::GatherStats()
{
}

void MemoryChunk::OutputStats()
{
  CharString const rule("==========> MemoryChunk Statistics <==========\n");
  ErrorLoggerBase::LogInfo(rule);
  ErrorLoggerBase::LogInfo(CharString::Sprintf("  # chunks created\t\t= %d\n", globalStats_.chunksCreated));
  ErrorLoggerBase::LogInfo(CharString::Sprintf("  # chunks freed\t\t= %d\n", globalStats_.chunksFreed));
  ErrorLoggerBase::LogInfo(
    CharString::Sprintf("  # chunk objects created\t= %d\n", globalStats_.chunkObjectsCreated));
  ErrorLoggerBase::LogInfo(
    CharString::Sprintf("  # chunk objects freed\t\t= %d\n", globalStats_.chunkObjectsFreed));
  ErrorLoggerBase::LogInfo(CharString::Sprintf("  # chunks allocated\t\t= %d\n", globalStats_.chunksAllocated));
  ErrorLoggerBase::LogInfo(rule);
}

} // namespace RQ
