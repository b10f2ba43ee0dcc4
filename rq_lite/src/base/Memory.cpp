// Block-size rounding and the memory-function wrappers of the RQ containers.
#include "rq/base/Memory.h"

#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace RQ
{

unsigned long Memory::NextPowerOf2(unsigned long n, unsigned long start)
{
  assert(start != 0 && "Memory::NextPowerOf2: start must not be 0");
  if (n > (1UL << 63) - 2)
    return ULONG_MAX;
  while (start < n)
    start <<= 1;
  return start;
}

void Memory::Print_Usage()
{
}

void* Memory::Alloc(std::size_t size)
{
  return std::malloc(size);
}

void* Memory::Calloc(std::size_t count, std::size_t size)
{
  return std::calloc(count, size);
}

void* Memory::Realloc(void* block, std::size_t size)
{
  return std::realloc(block, size);
}

void* Memory::Resize(void* block, std::size_t kept, std::size_t size)
{
  // The range of chunk sizes that the system allocator caches per thread.
  constexpr std::size_t smallBlock = 1024;
  if (!block || size > smallBlock)
    return std::realloc(block, size);
  void* const moved = std::malloc(size);
  if (!moved)
    return nullptr;
  Copy(moved, block, kept);
  std::free(block);
  return moved;
}

void Memory::Free(void* block)
{
  std::free(block);
}

// Zero lengths return at once: the standard functions do not accept null pointers even
// then, and empty containers have none.
void* Memory::Copy(void* destination, void const* source, std::size_t length)
{
  if (length == 0)
    return destination;
  return std::memcpy(destination, source, length);
}

void* Memory::Move(void* destination, void const* source, std::size_t length)
{
  if (length == 0)
    return destination;
  return std::memmove(destination, source, length);
}

void* Memory::Zero(void* block, std::size_t length)
{
  if (length == 0)
    return block;
  return std::memset(block, 0, length);
}

} // namespace RQ
