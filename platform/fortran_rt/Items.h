// The items of a write and the targets of a list-directed read.
//
// Contract:
//  - An Item holds a copy of one output value: an integer, a single- or double-precision
//    real, or a text. A FixedText item keeps its trailing blanks, as a text of that
//    length does. Truth values are not items (a bool would otherwise pass as an integer).
//  - A ListTarget refers to a caller's variable, which must outlive the read: an int, a
//    float, a double, a std::string or a FixedText. It owns nothing.
#ifndef FORTRAN_RT_ITEMS_H
#define FORTRAN_RT_ITEMS_H

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "fortran_rt/FixedText.h"

namespace fortran_rt
{

class Item
{
public:
  Item(int v) : value_(static_cast<long long>(v)) {}       // NOLINT
  Item(long v) : value_(static_cast<long long>(v)) {}      // NOLINT
  Item(long long v) : value_(v) {}                         // NOLINT
  Item(float v) : value_(v) {}                             // NOLINT
  Item(double v) : value_(v) {}                            // NOLINT
  Item(const char* s) : value_(std::string(s)) {}          // NOLINT
  Item(std::string_view s) : value_(std::string(s)) {}     // NOLINT
  Item(const std::string& s) : value_(s) {}                // NOLINT
  template<std::size_t N>
  Item(const FixedText<N>& t) : value_(std::string(t.view())) {} // NOLINT
  Item(bool) = delete;

  bool is_integer() const { return std::holds_alternative<long long>(value_); }
  bool is_single() const { return std::holds_alternative<float>(value_); }
  bool is_double() const { return std::holds_alternative<double>(value_); }
  bool is_real() const { return is_single() || is_double(); }
  bool is_text() const { return std::holds_alternative<std::string>(value_); }

  long long integer() const { return std::get<long long>(value_); }
  // The real value, widened exactly when it is single precision.
  double real() const { return is_single() ? static_cast<double>(std::get<float>(value_)) : std::get<double>(value_); }
  float single() const { return std::get<float>(value_); }
  const std::string& text() const { return std::get<std::string>(value_); }

private:
  std::variant<long long, float, double, std::string> value_;
};

class ListTarget
{
public:
  enum class Kind { Integer, Single, Double, Text, Fixed };

  ListTarget(int& v) : kind_(Kind::Integer), target_(&v) {}          // NOLINT
  ListTarget(float& v) : kind_(Kind::Single), target_(&v) {}         // NOLINT
  ListTarget(double& v) : kind_(Kind::Double), target_(&v) {}        // NOLINT
  ListTarget(std::string& v) : kind_(Kind::Text), target_(&v) {}     // NOLINT
  template<std::size_t N>
  ListTarget(FixedText<N>& t) : kind_(Kind::Fixed), target_(t.data()), length_(N) {} // NOLINT

  Kind kind() const { return kind_; }
  void* target() const { return target_; }
  std::size_t length() const { return length_; }

private:
  Kind kind_;
  void* target_;
  std::size_t length_ = 0;
};

} // namespace fortran_rt

#endif
