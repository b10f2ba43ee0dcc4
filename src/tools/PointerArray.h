// PointerArray<T>: an owning, resizable table of pointers to polymorphic objects, in
// which grids and fields hold their element groups. Each slot is null or owns one object.
#ifndef VARN_TOOLS_POINTERARRAY_H
#define VARN_TOOLS_POINTERARRAY_H

#include "tools/VARNException.h"

namespace VARN
{

template <class T>
class PointerArray
{
public:
  PointerArray() : size_(0), data_(nullptr) {}

  explicit PointerArray(int size) : size_(0), data_(nullptr)
  {
    VARN_ASSERT(size >= 0);
    data_ = new T*[size];
    for (int i = 0; i < size; ++i)
      data_[i] = nullptr;
    size_ = size;
  }

  PointerArray(const PointerArray&) = delete;
  PointerArray& operator=(const PointerArray&) = delete;

  ~PointerArray()
  {
    deleteFrom(0);
    delete[] data_;
  }

  int size() const { return size_; }

  T*& operator[](int i) { return data_[i]; }
  T* operator[](int i) const { return data_[i]; }

  // Sets the number of slots: dropped slots' objects are deleted in ascending order,
  // new slots are null, kept slots keep their pointers.
  void resize(int size)
  {
    VARN_ASSERT(size >= 0);

    if (size == 0)
    {
      deleteFrom(0);
      delete[] data_;
      data_ = nullptr;
      size_ = 0;
      return;
    }

    T** slots = new T*[size];
    const int kept = size < size_ ? size : size_;
    for (int i = 0; i < kept; ++i)
      slots[i] = data_[i];
    for (int i = kept; i < size; ++i)
      slots[i] = nullptr;

    deleteFrom(size);
    delete[] data_;
    data_ = slots;
    size_ = size;
  }

  void clear() { resize(0); }

private:
  void deleteFrom(int first)
  {
    for (int i = first; i < size_; ++i)
    {
      delete data_[i];
      data_[i] = nullptr;
    }
  }

  int size_;
  T** data_;
};

} // namespace VARN

#endif // VARN_TOOLS_POINTERARRAY_H
