// VuskTextLine: a line of text put together from pieces, for the walk's progress lines
// (info texts and the verbose index lines), so that a line is written without a format
// pass of its own. Each piece gives the characters printf's conversion named beside it
// gives; a real that is not finite is not written and marks the line inexact, and the
// caller then formats the line as before.
//
// Capacity: 256 characters, the terminating null included; the walk's lines are far
// shorter (checked only by the tests). Threads: a line is a local value.
#ifndef VUSK_VUSKTEXTLINE_H
#define VUSK_VUSKTEXTLINE_H

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace VUSK
{

class TextLine
{
public:
  TextLine() = default;
  TextLine(TextLine const&) = delete;
  TextLine& operator=(TextLine const&) = delete;

  // The text as it is.
  TextLine& Text(char const* text)
  {
    std::size_t const n = std::strlen(text);
    std::memcpy(end_, text, n);
    end_ += n;
    return *this;
  }
  // "%d".
  TextLine& Int(int value)
  {
    end_ = std::to_chars(end_, end_ + 16, value).ptr;
    return *this;
  }
  // "%3d": right-aligned in three characters at least.
  TextLine& Int3(int value)
  {
    char digits[16];
    char* const stop = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (std::ptrdiff_t pad = 3 - (stop - digits); pad > 0; --pad)
      *end_++ = ' ';
    std::memcpy(end_, digits, static_cast<std::size_t>(stop - digits));
    end_ += stop - digits;
    return *this;
  }
  // "%0.8g" of a finite value: to_chars' general form with a precision is printf's %g of
  // that precision (the 0 flag pads nothing without a width). Other values are left out
  // and make the line inexact.
  TextLine& Real8g(double value)
  {
    if (std::isfinite(value))
      end_ = std::to_chars(end_, end_ + 32, value, std::chars_format::general, 8).ptr;
    else
      exact_ = false;
    return *this;
  }

  // False when a value was left out: the line is then not the format's.
  bool Exact() const { return exact_; }
  // The null-terminated line.
  char const* Get()
  {
    *end_ = '\0';
    return line_;
  }

private:
  char line_[256];
  char* end_ = line_;
  bool exact_ = true;
};

} // namespace VUSK

#endif
