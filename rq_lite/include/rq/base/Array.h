// Array<T>: the sequence container of RQ, implicitly shared and copied on write.
//
// Copying an array copies one pointer and raises the block's reference count; the first
// change made through a shared copy gives that copy a block of its own (every mutating
// operation detaches first), so returning arrays by value is cheap. Empty arrays share
// ArrayData::shared_null, allocate nothing and, being uncounted there, cost no atomic
// operation to make, copy or drop.
//
// Element types are primitive or static (TypeTraits.h). Primitive blocks are moved as raw
// memory, grow to power-of-two block sizes (through Memory::Resize: a small block moves
// to a fresh one, a larger one grows in place where it can), and new slots are zero-filled.
// Static blocks are copied element by element, grow by half again, new slots are
// default-constructed and removed slots destroyed, so only the first Size() slots ever
// hold live objects.
//
// Indices are int. An index out of range is a programming fault and stops the process
// (checks stay on in release builds). Allocation failure throws std::bad_alloc; more than
// INT_MAX elements throws std::length_error.
//
// Threads: copies of one block may be made and released on any thread (atomic counts);
// one Array object must not be changed by two threads at once.
#ifndef RQ_BASE_ARRAY_H
#define RQ_BASE_ARRAY_H

#include <cassert>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

#include "rq/base/ArrayData.h"
#include "rq/base/Memory.h"
#include "rq/base/TypeTraits.h"

namespace RQ
{

template<class T>
class Array
{
public:
  typedef T* iterator;
  typedef T const* const_iterator;

  Array() : d_(&ArrayData::shared_null) {}
  // n elements, default-constructed (zero-filled for primitive types).
  explicit Array(int n);
  Array(Array const& other);
  Array& operator=(Array const& other);
  ~Array() { Release(d_); }

  int Size() const { return d_->size; }
  int Capacity() const { return d_->alloc; }
  bool IsEmpty() const { return d_->size == 0; }
  // Whether this array holds its block alone, and whether it shares one with another.
  bool IsDetached() const { return d_->ref.load(std::memory_order_acquire) == 1; }
  bool IsSharedWith(Array const& other) const { return d_ == other.d_; }

  T const& operator[](int i) const { CheckIndex(i); return Elements()[i]; }
  T& operator[](int i) { CheckIndex(i); Detach(); return Elements()[i]; }
  T const* ConstData() const { return Elements(); }
  T* Data() { Detach(); return Elements(); }

  iterator begin() { Detach(); return Elements(); }
  iterator end() { Detach(); return Elements() + d_->size; }
  const_iterator begin() const { return Elements(); }
  const_iterator end() const { return Elements() + d_->size; }

  // Appends a copy of the value (which may be an element of this array).
  void Append(T const& value);
  // Appends copies of the other's elements in order (this array itself allowed).
  Array& operator+=(Array const& other);
  void Resize(int n);
  void Reserve(int n);
  // Inserts n copies of the value before the given position; returns the position of the
  // first inserted element.
  iterator insert(iterator before, int n, T const& value);
  int Insert(int i, int n, T const& value);
  // Removes [first, last); returns the position where the removed range began.
  iterator erase(iterator first, iterator last);
  void Remove(int i);
  // Puts the last element in place of element i (constant time; the order changes).
  void RemoveUnordered(int i);
  void Replace(int i, T const& value);
  // The first index at or after `from` whose element equals the value, or -1. A negative
  // `from` counts from the end (clamped to 0); `from` at or past the size gives -1.
  int IndexOf(T const& value, int from = 0) const;
  // Back to the shared empty block.
  void Clear() { *this = Array(); }

  // Same size and equal elements in order; true at once for a shared block.
  bool operator==(Array const& other) const;
  bool operator!=(Array const& other) const { return !(*this == other); }

protected:
  static constexpr bool primitive = TypeTraits<T>::isPrimitive;
  static constexpr std::size_t headerCost = sizeof(ArrayTypedData<T>) - sizeof(T);

  // Gives this array a block of its own with the same size and capacity.
  void detach_helper() { realloc(d_->size, d_->alloc); }
  // The one routine that changes storage: size asize, capacity aalloc.
  void realloc(int asize, int aalloc);

private:
  ArrayData* d_;

  T* Elements() const { return static_cast<ArrayTypedData<T>*>(d_)->array; }
  void Detach()
  {
    if (d_->ref.load(std::memory_order_acquire) != 1)
      detach_helper();
  }
  void CheckIndex(int i) const
  {
    assert(i >= 0 && i < d_->size && "Array: index out of range");
    (void)i;
  }
  // The capacity to give a block that must hold `needed` elements.
  static int GrowFor(long long needed)
  {
    if (needed > INT_MAX)
      throw std::length_error("Array: more elements than an int can count");
    return ArrayData::grow(headerCost, static_cast<int>(needed), sizeof(T), !primitive);
  }
  // Makes room for `extra` more elements when the block is shared or too small.
  void MakeRoom(int extra)
  {
    long long const needed = static_cast<long long>(d_->size) + extra;
    if (d_->ref.load(std::memory_order_acquire) != 1 || needed > d_->alloc)
      realloc(d_->size, GrowFor(needed));
  }
  // One more sharer of the block; the shared empty block is not counted.
  static void Take(ArrayData* block)
  {
    if (block != &ArrayData::shared_null)
      block->ref.fetch_add(1, std::memory_order_relaxed);
  }
  static void Release(ArrayData* block);
  static void DestroyRange(T* first, T* last)
  {
    while (last != first)
      (--last)->~T();
  }
  void EraseRange(int first, int last);
};

template<class T>
Array<T>::Array(int n) : d_(&ArrayData::shared_null)
{
  assert(n >= 0 && "Array: negative size");
  if (n <= 0)
    return;
  d_ = ArrayData::malloc(headerCost, n, sizeof(T), nullptr);
  d_->alloc = n;
  d_->size = n;
  T* b = Elements();
  if (primitive)
    Memory::Zero(b, n * sizeof(T));
  else
    for (int i = 0; i < n; ++i)
      new (b + i) T();
}

template<class T>
Array<T>::Array(Array const& other) : d_(other.d_)
{
  Take(d_);
  if (!(d_->flags & ArrayData::Sharable))
    detach_helper();
}

template<class T>
Array<T>& Array<T>::operator=(Array const& other)
{
  ArrayData* const incoming = other.d_;
  Take(incoming);
  Release(d_);
  d_ = incoming;
  if (!(d_->flags & ArrayData::Sharable))
    detach_helper();
  return *this;
}

template<class T>
void Array<T>::Release(ArrayData* block)
{
  if (block == &ArrayData::shared_null || block->ref.fetch_sub(1, std::memory_order_acq_rel) != 1)
    return;
  if (!primitive)
  {
    T* b = static_cast<ArrayTypedData<T>*>(block)->array;
    DestroyRange(b, b + block->size);
  }
  ArrayData::free(block);
}

template<class T>
void Array<T>::realloc(int asize, int aalloc)
{
  bool const shared = d_->ref.load(std::memory_order_acquire) != 1;
  if (primitive)
  {
    if (aalloc != d_->alloc || shared)
    {
      if (shared)
      {
        ArrayData* x = ArrayData::malloc(headerCost, aalloc, sizeof(T), d_);
        ArrayData* const old = d_;
        d_ = x;
        Release(old);
      }
      else
      {
        int const kept = aalloc < d_->alloc ? aalloc : d_->alloc;
        void* moved = Memory::Resize(d_, headerCost + static_cast<std::size_t>(kept) * sizeof(T),
                                     headerCost + static_cast<std::size_t>(aalloc) * sizeof(T));
        if (!moved)
          throw std::bad_alloc();
        d_ = static_cast<ArrayData*>(moved);
      }
      d_->ref.store(1, std::memory_order_relaxed);
      d_->flags |= ArrayData::Sharable;
      d_->alloc = aalloc;
      if (d_->size > aalloc)
        d_->size = aalloc;
    }
    if (asize > d_->size)
      Memory::Zero(Elements() + d_->size, (asize - d_->size) * sizeof(T));
    d_->size = asize;
    return;
  }

  if (aalloc == d_->alloc && !shared)
  {
    T* b = Elements();
    if (asize < d_->size)
      DestroyRange(b + asize, b + d_->size);
    for (int i = d_->size; i < asize; ++i)
      new (b + i) T();
    d_->size = asize;
    return;
  }
  ArrayData* x = ArrayData::malloc(headerCost, aalloc, sizeof(T), nullptr);
  x->alloc = aalloc;
  T* const from = Elements();
  T* const to = static_cast<ArrayTypedData<T>*>(x)->array;
  int const kept = asize < d_->size ? asize : d_->size;
  for (int i = kept; i-- > 0;)
    new (to + i) T(from[i]);
  for (int i = kept; i < asize; ++i)
    new (to + i) T();
  x->size = asize;
  ArrayData* const old = d_;
  d_ = x;
  Release(old);
}

template<class T>
void Array<T>::Append(T const& value)
{
  if (!primitive && d_->size < d_->alloc && d_->ref.load(std::memory_order_acquire) == 1)
  {
    // The block stays where it is, so the value (even one of its elements) is read in place.
    new (Elements() + d_->size) T(value);
    ++d_->size;
    return;
  }
  T const copy(value);
  MakeRoom(1);
  T* slot = Elements() + d_->size;
  if (primitive)
    *slot = copy;
  else
    new (slot) T(copy);
  ++d_->size;
}

template<class T>
Array<T>& Array<T>::operator+=(Array const& other)
{
  Array const source(other);
  int const n = source.Size();
  if (n == 0)
    return *this;
  MakeRoom(n);
  T* b = Elements() + d_->size;
  for (int i = 0; i < n; ++i)
  {
    if (primitive)
      b[i] = source.Elements()[i];
    else
      new (b + i) T(source.Elements()[i]);
  }
  d_->size += n;
  return *this;
}

template<class T>
void Array<T>::Resize(int n)
{
  assert(n >= 0 && "Array::Resize: negative size");
  if (n < 0)
    n = 0;
  int capacity = d_->alloc;
  if (n > capacity || (n < d_->size && n < capacity / 2))
    capacity = GrowFor(n);
  realloc(n, capacity);
}

template<class T>
void Array<T>::Reserve(int n)
{
  if (n > d_->alloc)
    realloc(d_->size, n);
}

template<class T>
typename Array<T>::iterator Array<T>::insert(iterator before, int n, T const& value)
{
  int const offset = static_cast<int>(before - Elements());
  int const position = Insert(offset, n, value);
  return Elements() + position; // after Insert: the elements may have moved
}

template<class T>
int Array<T>::Insert(int i, int n, T const& value)
{
  assert(i >= 0 && i <= d_->size && "Array::Insert: position out of range");
  if (n <= 0)
    return i;
  T const copy(value);
  MakeRoom(n);
  T* b = Elements();
  int const size = d_->size;
  if (primitive)
  {
    Memory::Move(b + i + n, b + i, (size - i) * sizeof(T));
    for (int k = i; k < i + n; ++k)
      b[k] = copy;
  }
  else
  {
    for (int k = size; k < size + n; ++k)
      new (b + k) T();
    for (int k = size; k-- > i;)
      b[k + n] = b[k];
    for (int k = i; k < i + n; ++k)
      b[k] = copy;
  }
  d_->size = size + n;
  return i;
}

template<class T>
void Array<T>::EraseRange(int first, int last)
{
  assert(first >= 0 && first <= last && last <= d_->size && "Array::erase: range out of range");
  Detach();
  int const n = last - first;
  T* b = Elements();
  int const size = d_->size;
  if (primitive)
    Memory::Move(b + first, b + last, (size - last) * sizeof(T));
  else
  {
    for (int k = last; k < size; ++k)
      b[k - n] = b[k];
    DestroyRange(b + size - n, b + size);
  }
  d_->size = size - n;
}

template<class T>
typename Array<T>::iterator Array<T>::erase(iterator first, iterator last)
{
  // Positions first: detaching may move the elements.
  int const f = static_cast<int>(first - Elements());
  int const l = static_cast<int>(last - Elements());
  EraseRange(f, l);
  return Elements() + f;
}

template<class T>
void Array<T>::Remove(int i)
{
  CheckIndex(i);
  EraseRange(i, i + 1);
}

template<class T>
void Array<T>::RemoveUnordered(int i)
{
  CheckIndex(i);
  Detach();
  T* b = Elements();
  int const last = d_->size - 1;
  if (i != last)
    b[i] = b[last];
  EraseRange(last, last + 1);
}

template<class T>
void Array<T>::Replace(int i, T const& value)
{
  CheckIndex(i);
  T const copy(value);
  Detach();
  Elements()[i] = copy;
}

template<class T>
int Array<T>::IndexOf(T const& value, int from) const
{
  int const size = d_->size;
  if (from < 0)
  {
    from += size;
    if (from < 0)
      from = 0;
  }
  T const* b = Elements();
  for (int i = from; i < size; ++i)
    if (b[i] == value)
      return i;
  return -1;
}

template<class T>
bool Array<T>::operator==(Array const& other) const
{
  if (d_ == other.d_)
    return true;
  if (d_->size != other.d_->size)
    return false;
  T const* a = Elements();
  T const* b = other.Elements();
  for (int i = 0; i < d_->size; ++i)
    if (!(a[i] == b[i]))
      return false;
  return true;
}

} // namespace RQ

#endif
