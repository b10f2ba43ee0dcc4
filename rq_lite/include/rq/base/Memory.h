// Memory: the rounding rule for block sizes of the RQ containers and pools
// (NextPowerOf2), and thin static wrappers of the standard memory functions that the
// containers allocate through. The wrappers behave exactly as malloc, calloc, realloc,
// free, memcpy, memmove and memset do (null on allocation failure).
#ifndef RQ_BASE_MEMORY_H
#define RQ_BASE_MEMORY_H

#include <cstddef>

namespace RQ
{

class Memory
{
public:
  // start doubled until it is not below n (start itself when already not below n); the
  // largest unsigned 64-bit value for n above 2^63 - 2. start must not be 0.
  static unsigned long NextPowerOf2(unsigned long n, unsigned long start);

  // Kept for callers that report memory use; reports nothing.
  static void Print_Usage();

  static void* Alloc(std::size_t size);
  static void* Calloc(std::size_t count, std::size_t size);
  static void* Realloc(void* block, std::size_t size);
  // Realloc for a caller that needs only the block's first `kept` bytes (no more than the
  // block's size or `size`) kept: null, with the block left as it was, when the memory
  // cannot be had. A small block moves to a fresh allocation (malloc, copy of the kept
  // bytes, free): realloc takes its new chunks past the allocator's per-thread cache of
  // small chunks, which makes growing a small block that way cost several times as much.
  static void* Resize(void* block, std::size_t kept, std::size_t size);
  static void Free(void* block);
  static void* Copy(void* destination, void const* source, std::size_t length);
  static void* Move(void* destination, void const* source, std::size_t length);
  static void* Zero(void* block, std::size_t length);
};

} // namespace RQ

#endif
