// A view of a run of numbers indexed from 1, the way the blade generator's routines take
// their arrays.
//
// Contract:
//  - Array1<T> does not own its elements: it points into a caller's vector, array or
//    buffer, which must outlive the view. Array1<const T> is the read-only form; an
//    Array1<T> converts to it.
//  - a(i) is element i, counted from 1. Every access is checked: an index outside
//    1..size() throws std::out_of_range, so a count larger than the caller's storage
//    fails instead of reading or writing past it.
//  - from(i) is the tail that starts at element i (what passing a(i) to a routine hands
//    on): element 1 of the tail is element i of the view.
#ifndef FORTRAN_RT_ARRAY1_H
#define FORTRAN_RT_ARRAY1_H

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace fortran_rt
{

template<class T>
class Array1
{
  using Value = std::remove_const_t<T>;

public:
  Array1(T* data, int n) : data_(data), size_(n < 0 ? 0 : n) {}
  Array1(std::vector<Value>& v) : data_(v.data()), size_(static_cast<int>(v.size())) {} // NOLINT
  template<class U = T, class = std::enable_if_t<std::is_const_v<U>>>
  Array1(const std::vector<Value>& v) : data_(v.data()), size_(static_cast<int>(v.size())) // NOLINT
  {
  }
  template<std::size_t N>
  Array1(std::array<Value, N>& a) : data_(a.data()), size_(static_cast<int>(N)) // NOLINT
  {
  }
  template<std::size_t N, class U = T, class = std::enable_if_t<std::is_const_v<U>>>
  Array1(const std::array<Value, N>& a) : data_(a.data()), size_(static_cast<int>(N)) // NOLINT
  {
  }
  template<class U, class = std::enable_if_t<std::is_const_v<T> && std::is_same_v<U, Value>>>
  Array1(const Array1<U>& other) : data_(other.data()), size_(other.size()) // NOLINT
  {
  }

  T& operator()(int i) const
  {
    if (i < 1 || i > size_)
      throw std::out_of_range("array index " + std::to_string(i) + " outside 1.." + std::to_string(size_));
    return data_[i - 1];
  }

  Array1 from(int i) const
  {
    if (i < 1 || i > size_ + 1)
      throw std::out_of_range("array section start " + std::to_string(i) + " outside 1.." + std::to_string(size_ + 1));
    return Array1(data_ + (i - 1), size_ - (i - 1));
  }

  int size() const { return size_; }
  T* data() const { return data_; }

private:
  T* data_;
  int size_;
};

} // namespace fortran_rt

#endif
