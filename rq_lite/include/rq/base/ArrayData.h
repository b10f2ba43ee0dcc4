// ArrayData: the header of the heap block behind every Array<T>, and the allocation and
// growth rules of those blocks. A block is one allocation of the system allocator: the
// header (reference count, capacity, size, flags) followed by room for `capacity`
// elements at the element type's alignment (ArrayTypedData<T> gives the layout).
//
// The header cost h of an element type is the size of a block with room for one element
// less the size of that element (15 bytes for char, 16 for 8-byte elements), so a block
// for n elements takes h + n * elementSize bytes.
//
// shared_null is the one static block of every empty array: capacity 0, size 0,
// sharable, and a count of 2 that never changes: arrays take and drop it without
// counting (no atomic operation on one word shared by every empty array of the process),
// and a count above 1 makes an array on it read as shared, so the first change gives
// that array a block of its own. It is never freed.
//
// Threads: reference counts change by atomic operations only; shared_null is never
// written; everything else belongs to the one array that owns the block unshared. Allocation failure throws std::bad_alloc.
#ifndef RQ_BASE_ARRAYDATA_H
#define RQ_BASE_ARRAYDATA_H

#include <atomic>
#include <cstddef>

namespace RQ
{

struct ArrayData
{
  enum Flags : unsigned char
  {
    Sharable = 1 // set on every block this library makes; bits 1 to 7 are unused
  };

  std::atomic<int> ref;
  int alloc; // capacity in elements
  int size;  // live elements
  unsigned char flags;

  static ArrayData shared_null;

  // A new block with room for n elements, holding a copy of the old block's header and
  // of its first min(n, old capacity) elements, byte for byte (old may be null). The
  // caller sets the new block's count, capacity and size.
  static ArrayData* malloc(std::size_t headerCost, int n, std::size_t elementSize, ArrayData const* old);
  static void free(ArrayData* block);

  // The capacity to allocate for n elements: n + n/2 for types copied element by element
  // (excessive); otherwise the elements that fit in the rounded block size (below 64
  // bytes the next multiple of 8 above the need, up to 4096 the next power of two from
  // 16, above that the next power of two from 8192).
  static int grow(std::size_t headerCost, int n, std::size_t elementSize, bool excessive);
};

// The layout of a block of T: the header, then the elements (which may start inside the
// header's tail padding).
template<class T>
struct ArrayTypedData : ArrayData
{
  T array[1];
};

} // namespace RQ

#endif
