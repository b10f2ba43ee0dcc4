// The slot pool: blocks that about double the pool, slots threaded in address order on a
// free list under the pool's mutex.
#include "rq/base/MemoryChunk.h"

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

} // namespace

MemoryChunk::MemoryChunk(unsigned long slotSize)
  : slotSize_(slotSize == 0 ? 8 : (slotSize + 7) & ~7UL)
{
}

MemoryChunk::~MemoryChunk()
{
  while (blocks_)
  {
    void* const older = NextOf(blocks_);
    Memory::Free(blocks_);
    blocks_ = older;
  }
}

bool MemoryChunk::AddMemory()
{
  unsigned long const slots = slotCount_ > 0 ? slotCount_ : 1;
  if (slotSize_ > (~0UL >> 1) / slots)
    return false;
  unsigned long const wanted = slotSize_ * slots;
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
  unsigned long const added = areaBytes / slotSize_;
  slotCount_ += added;
  NextOf(block) = blocks_;
  blocks_ = block;
  char* slot = static_cast<char*>(block) + blockHeader;
  freeList_ = slot;
  for (unsigned long i = 1; i < added; ++i, slot += slotSize_)
    NextOf(slot) = slot + slotSize_;
  NextOf(slot) = nullptr;
  return true;
}

void* MemoryChunk::ObjectCreate()
{
  MutexLocker lock(&mutex_);
  if (!freeList_ && !AddMemory())
    return nullptr;
  void* const slot = freeList_;
  freeList_ = NextOf(slot);
  return slot;
}

void* MemoryChunk::ObjectCreateZero()
{
  void* const slot = ObjectCreate();
  if (slot)
    Memory::Zero(slot, slotSize_);
  return slot;
}

void MemoryChunk::ObjectFree(void* slot)
{
  if (!slot)
    return;
  MutexLocker lock(&mutex_);
  NextOf(slot) = freeList_;
  freeList_ = slot;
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
