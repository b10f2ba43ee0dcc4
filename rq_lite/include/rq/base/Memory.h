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
  static void Free(void* block);
  static void* Copy(void* destination, void const* source, std::size_t length);
  static void* Move(void* destination, void const* source, std::size_t length);
  static void* Zero(void* block, std::size_t length);
};

} // namespace RQ

#endif
