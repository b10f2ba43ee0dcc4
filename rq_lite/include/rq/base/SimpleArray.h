// SimpleArray<T>: a plain, unshared, growable buffer of trivially copyable elements with
// its bookkeeping in a SimpleArrayHeader in front of the elements; used for large
// scratch arrays of the numerical classes. Not copyable. Growth and shrinking follow the
// header's sizing rules, so the elements may move on Resize and Append. An allocation
// failure is logged by SimpleArrayHeader and leaves the array as it was.
#ifndef RQ_BASE_SIMPLEARRAY_H
#define RQ_BASE_SIMPLEARRAY_H

#include <cassert>
#include <type_traits>

#include "rq/base/SimpleArrayHeader.h"

namespace RQ
{

template<class T>
class SimpleArray
{
  static_assert(std::is_trivially_copyable<T>::value, "SimpleArray moves its elements as raw memory");

public:
  SimpleArray() = default;
  SimpleArray(SimpleArray const&) = delete;
  SimpleArray& operator=(SimpleArray const&) = delete;
  ~SimpleArray()
  {
    void* elements = data_;
    SimpleArrayHeader::Free(&elements);
  }

  unsigned long Size() const
  {
    SimpleArrayHeader* header = SimpleArrayHeader::ArrayToHeader(data_);
    return header ? header->count : 0;
  }
  unsigned long Capacity() const
  {
    SimpleArrayHeader* header = SimpleArrayHeader::ArrayToHeader(data_);
    return header ? header->capacity : 0;
  }
  T* Data() { return data_; }
  T const* Data() const { return data_; }
  T& operator[](unsigned long i) { assert(i < Size() && "SimpleArray: index out of range"); return data_[i]; }
  T const& operator[](unsigned long i) const { assert(i < Size() && "SimpleArray: index out of range"); return data_[i]; }

  void Resize(unsigned long n)
  {
    void* elements = data_;
    SimpleArrayHeader::Resize(&elements, n, sizeof(T));
    data_ = static_cast<T*>(elements);
    SimpleArrayHeader* header = SimpleArrayHeader::ArrayToHeader(data_);
    if (header && header->capacity >= n)
      header->count = n;
  }
  void Append(T const& value)
  {
    T const copy = value;
    unsigned long const n = Size() + 1;
    Resize(n);
    if (Size() == n)
      data_[n - 1] = copy;
  }

private:
  T* data_ = nullptr;
};

} // namespace RQ

#endif
