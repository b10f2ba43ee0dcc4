// Allocation, release and the growth rule of Array<T> blocks, and the shared empty block.
#include "rq/base/ArrayData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

#include "rq/base/Memory.h"

namespace RQ
{

// Constant-initialised, so it is valid before any load-time initialiser runs; the count
// stays 2 (never 1: every array on it is a sharer).
ArrayData ArrayData::shared_null = {{2}, 0, 0, ArrayData::Sharable};

namespace
{
// Bytes of the header that hold its fields; everything after is padding or elements.
constexpr std::size_t headerFieldBytes = offsetof(ArrayData, flags) + 1;
} // namespace

ArrayData* ArrayData::malloc(std::size_t headerCost, int n, std::size_t elementSize, ArrayData const* old)
{
  std::size_t const count = n > 0 ? static_cast<std::size_t>(n) : 0;
  void* raw = Memory::Alloc(headerCost + count * elementSize);
  if (!raw)
    throw std::bad_alloc();
  ArrayData* block = new (raw) ArrayData{{1}, 0, 0, Sharable};
  if (!old)
    return block;
  block->alloc = old->alloc;
  block->size = old->size;
  block->flags = old->flags;
  std::size_t const copied = std::min<std::size_t>(count, old->alloc > 0 ? old->alloc : 0);
  if (copied > 0)
    Memory::Copy(reinterpret_cast<char*>(block) + headerFieldBytes,
                 reinterpret_cast<char const*>(old) + headerFieldBytes,
                 headerCost - headerFieldBytes + copied * elementSize);
  return block;
}

void ArrayData::free(ArrayData* block)
{
  block->~ArrayData();
  Memory::Free(block);
}

int ArrayData::grow(std::size_t headerCost, int n, std::size_t elementSize, bool excessive)
{
  if (excessive)
  {
    long long const capacity = static_cast<long long>(n) + n / 2;
    return static_cast<int>(std::min<long long>(capacity, INT_MAX));
  }
  unsigned long const needed = headerCost + static_cast<unsigned long>(n) * elementSize;
  if (needed > (1UL << 63) - 2)
    return static_cast<int>(std::min<unsigned long>(ULONG_MAX / elementSize, INT_MAX));
  unsigned long bytes;
  if (needed < 64)
    bytes = (needed & ~7UL) + 8;
  else if (needed < 4096)
    bytes = Memory::NextPowerOf2(needed, 16);
  else if (needed == 4096)
    bytes = 4096;
  else
    bytes = Memory::NextPowerOf2(needed, 8192);
  return static_cast<int>(std::min<unsigned long>((bytes - headerCost) / elementSize, INT_MAX));
}

} // namespace RQ
