// SimpleArrayHeader: the 32-byte header in front of the elements of a SimpleArray, and
// the sizing rules of its block. The functions take the address of the element pointer
// (null for an empty array) and the element size; they may move the elements.
//
// Sizing, with b = n * elementSize bytes: b = 0 frees the block (Create stores null);
// b up to 32 gives a 32-byte data area and shrink limit 0; above 32, with
// P = Memory::NextPowerOf2(b + 48, 32), the shrink limit is P/4 - 48 bytes when P/4
// exceeds 48 (else 0), Create and Unbuffer size the data area to exactly b, and Resize
// sizes the whole block to P - 16 bytes. Resize reallocates only when n exceeds the
// capacity or is at or below the shrink limit.
//
// Errors: when the system allocator fails (or n * elementSize does not fit in 64 bits)
// the array is left unchanged and "SimpleArrayHeader::Create:  Unable to malloc
// memory!\n", "SimpleArrayHeader::Resize:  Unable to realloc memory!\n" or
// "SimpleArrayHeader::Unbuffer:  Unable to realloc memory!\n" is logged as an error.
#ifndef RQ_BASE_SIMPLEARRAYHEADER_H
#define RQ_BASE_SIMPLEARRAYHEADER_H

namespace RQ
{

struct SimpleArrayHeader
{
  unsigned long count;       // elements in use; kept by SimpleArray
  unsigned long capacity;    // elements the block has room for
  unsigned long shrinkLimit; // the block is reallocated at this many elements or fewer
  unsigned long reserved;

  // The header in front of the elements, or null for a null pointer.
  static SimpleArrayHeader* ArrayToHeader(void* elements);

  static void Create(void** elements, unsigned long n, unsigned long elementSize);
  static void Resize(void** elements, unsigned long n, unsigned long elementSize);
  // Shrinks the capacity to fit n elements.
  static void Unbuffer(void** elements, unsigned long n, unsigned long elementSize);
  // Frees the block and sets the pointer to null; a null pointer is left alone.
  static void Free(void** elements);
};

static_assert(sizeof(SimpleArrayHeader) == 32, "the header is four 64-bit words");

} // namespace RQ

#endif
