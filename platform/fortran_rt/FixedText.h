// Blank-padded texts of a fixed length, as the blade generator keeps its names and words,
// and the text helpers that go with them.
//
// Contract:
//  - FixedText<N> always holds exactly N characters. Assigning a shorter text pads it
//    with blanks on the right; a longer one is cut to its first N characters.
//  - Comparisons ignore trailing blanks on both sides: "abc" equals "abc   ". They are
//    exact otherwise (case-sensitive).
//  - view() and the conversion to std::string_view give all N characters (trailing
//    blanks included), as a text item of a write does; trim() gives them without the
//    trailing blanks.
//  - Plain values: no allocation, no exceptions except from at().
#ifndef FORTRAN_RT_FIXEDTEXT_H
#define FORTRAN_RT_FIXEDTEXT_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fortran_rt
{

// The text without its trailing blanks.
inline std::string_view trim_right(std::string_view s)
{
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ')
    n--;
  return s.substr(0, n);
}

// The text without its leading blanks.
inline std::string_view trim_left(std::string_view s)
{
  std::size_t k = 0;
  while (k < s.size() && s[k] == ' ')
    k++;
  return s.substr(k);
}

// Equality of two texts with the shorter one padded with blanks.
inline bool text_equal(std::string_view a, std::string_view b)
{
  return trim_right(a) == trim_right(b);
}

// The text cut or blank-padded to exactly n characters.
inline std::string fixed_length(std::string_view s, std::size_t n)
{
  std::string r(s.substr(0, std::min(n, s.size())));
  r.resize(n, ' ');
  return r;
}

template<std::size_t N>
class FixedText
{
  static_assert(N > 0, "a fixed text holds at least one character");

public:
  FixedText() { chars_.fill(' '); }
  FixedText(std::string_view s) { assign(s); } // NOLINT: implicit like a text assignment
  FixedText(const char* s) { assign(s); }      // NOLINT

  FixedText& operator=(std::string_view s)
  {
    assign(s);
    return *this;
  }
  FixedText& operator=(const char* s)
  {
    assign(s);
    return *this;
  }

  static constexpr std::size_t length() { return N; }

  std::string_view view() const { return std::string_view(chars_.data(), N); }
  operator std::string_view() const { return view(); } // NOLINT

  // The characters up to the last non-blank one.
  std::string trim() const { return std::string(trim_right(view())); }
  std::size_t len_trim() const { return trim_right(view()).size(); }

  // Character i, counted from 1.
  char at(std::size_t i) const
  {
    if (i < 1 || i > N)
      throw std::out_of_range("text position " + std::to_string(i) + " outside 1.." + std::to_string(N));
    return chars_[i - 1];
  }

  char* data() { return chars_.data(); }
  const char* data() const { return chars_.data(); }

private:
  void assign(std::string_view s)
  {
    std::size_t n = std::min(N, s.size());
    std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), chars_.begin());
    std::fill(chars_.begin() + static_cast<std::ptrdiff_t>(n), chars_.end(), ' ');
  }

  std::array<char, N> chars_;
};

template<std::size_t N, std::size_t M>
bool operator==(const FixedText<N>& a, const FixedText<M>& b) { return text_equal(a.view(), b.view()); }
template<std::size_t N>
bool operator==(const FixedText<N>& a, std::string_view b) { return text_equal(a.view(), b); }
template<std::size_t N>
bool operator==(std::string_view a, const FixedText<N>& b) { return text_equal(a, b.view()); }
template<std::size_t N>
bool operator==(const FixedText<N>& a, const char* b) { return text_equal(a.view(), b); }
template<std::size_t N>
bool operator==(const char* a, const FixedText<N>& b) { return text_equal(a, b.view()); }
template<std::size_t N, class T>
bool operator!=(const FixedText<N>& a, const T& b) { return !(a == b); }
template<std::size_t N>
bool operator!=(std::string_view a, const FixedText<N>& b) { return !(a == b); }
template<std::size_t N>
bool operator!=(const char* a, const FixedText<N>& b) { return !(a == b); }

} // namespace fortran_rt

#endif
