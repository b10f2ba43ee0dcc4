// Sizing, creation, growth and release of SimpleArray blocks.
#include "rq/base/SimpleArrayHeader.h"

#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/Memory.h"

namespace RQ
{

namespace
{

// Each block is a header followed directly by the elements, and callers hold only the pointer to
// the elements. Create allocates an exact area, Resize reallocates with room to grow, Unbuffer
// trims back to the exact size and Free releases the block. The header's capacity and shrink limit
// let Resize skip the reallocation for small changes. No element constructors or destructors run
// here.
constexpr unsigned long headerBytes = sizeof(SimpleArrayHeader);
constexpr unsigned long smallArea = 32;

// The data area and shrink limit for n elements; false when n * elementSize overflows.
struct Sizing
{
  unsigned long dataBytes;   // exact form (Create, Unbuffer)
  unsigned long resizeBytes; // growing form (Resize)
  unsigned long shrinkLimit; // in elements
};

bool ComputeSizing(unsigned long n, unsigned long elementSize, Sizing& sizing)
{
  // The zero test must come first, as it guards the division. The bound keeps the product, with a
  // header added, from wrapping.
  if (elementSize == 0 || n > (~0UL - 2 * headerBytes) / elementSize)
    return false;
  unsigned long const bytes = n * elementSize;
  if (bytes <= smallArea)
  {
    // A shrink limit of 0 means that a small block is never shrunk by Resize, only freed at n = 0.
    // Three elements of 8 bytes get the 32-byte area and a capacity of 4.
    sizing = {smallArea, smallArea, 0};
    return true;
  }
  unsigned long const p = Memory::NextPowerOf2(bytes + 48, 32);
  if (p == ~0UL)
    return false;
  unsigned long const limitBytes = p / 4 > 48 ? p / 4 - 48 : 0;
  // In the growing form header and data fill p - 16 bytes. For 12 elements of 8 bytes and p = 256,
  // the limit is 256 / 4 - 48 = 16 bytes, or 2 elements.
  sizing = {bytes, p - 16 - headerBytes, limitBytes / elementSize};
  return true;
}

void* Elements(SimpleArrayHeader* header)
{
  return reinterpret_cast<char*>(header) + headerBytes;
}

// Reallocates the block behind *elements to hold `dataBytes`; false leaves it as it was.
bool Reallocate(void** elements, Sizing const& sizing, unsigned long dataBytes, unsigned long elementSize)
{
  SimpleArrayHeader* header = SimpleArrayHeader::ArrayToHeader(*elements);
  // Bytes are kept by capacity, not by count, and never more than the new area holds. The element
  // size must therefore be the one the block was made with.
  unsigned long const keptBytes = std::min(header->capacity * elementSize, dataBytes);
  void* moved = Memory::Resize(header, headerBytes + keptBytes, headerBytes + dataBytes);
  if (!moved)
    return false;
  header = static_cast<SimpleArrayHeader*>(moved);
  // Only the capacity and the limit are renewed; count stays as it was, so a caller that shrinks
  // the block has to keep it in step.
  header->capacity = dataBytes / elementSize;
  header->shrinkLimit = sizing.shrinkLimit;
  *elements = Elements(header);
  return true;
}

} // namespace

SimpleArrayHeader* SimpleArrayHeader::ArrayToHeader(void* elements)
{
  if (!elements)
    return nullptr;
  // The pointer must come from Create or Resize, since the header is found purely by stepping back
  // over its size.
  return reinterpret_cast<SimpleArrayHeader*>(static_cast<char*>(elements) - headerBytes);
}

void SimpleArrayHeader::Create(void** elements, unsigned long n, unsigned long elementSize)
{
  if (n == 0 || elementSize == 0)
  {
    *elements = nullptr;
    return;
  }
  Sizing sizing;
  void* block = ComputeSizing(n, elementSize, sizing) ? Memory::Alloc(headerBytes + sizing.dataBytes) : nullptr;
  if (!block)
  {
    ErrorLoggerBase::LogError("SimpleArrayHeader::Create:  Unable to malloc memory!\n");
    return;
  }
  SimpleArrayHeader* header = static_cast<SimpleArrayHeader*>(block);
  header->count = 0;
  header->capacity = sizing.dataBytes / elementSize;
  header->shrinkLimit = sizing.shrinkLimit;
  header->reserved = 0;
  *elements = Elements(header);
}

void SimpleArrayHeader::Resize(void** elements, unsigned long n, unsigned long elementSize)
{
  if (!*elements)
  {
    Create(elements, n, elementSize);
    return;
  }
  if (n == 0 || elementSize == 0)
  {
    Free(elements);
    return;
  }
  SimpleArrayHeader* header = ArrayToHeader(*elements);
  // Between the two limits the block stays, so sizes that move up and down a little cost nothing.
  if (n <= header->capacity && n > header->shrinkLimit)
    return;
  Sizing sizing;
  if (!ComputeSizing(n, elementSize, sizing) || !Reallocate(elements, sizing, sizing.resizeBytes, elementSize))
    ErrorLoggerBase::LogError("SimpleArrayHeader::Resize:  Unable to realloc memory!\n");
}

void SimpleArrayHeader::Unbuffer(void** elements, unsigned long n, unsigned long elementSize)
{
  if (!*elements)
    return;
  if (n == 0 || elementSize == 0)
  {
    Free(elements);
    return;
  }
  Sizing sizing;
  // The exact form drops the spare room: above 32 bytes the new capacity is n itself, and the next
  // growth through Resize has to reallocate.
  if (!ComputeSizing(n, elementSize, sizing) || !Reallocate(elements, sizing, sizing.dataBytes, elementSize))
    ErrorLoggerBase::LogError("SimpleArrayHeader::Unbuffer:  Unable to realloc memory!\n");
}

void SimpleArrayHeader::Free(void** elements)
{
  if (!*elements)
    return;
  // The block starts at the header, so that is the address to release. Clearing the pointer
  // afterwards makes a second call do nothing.
  Memory::Free(ArrayToHeader(*elements));
  *elements = nullptr;
}

} // namespace RQ
