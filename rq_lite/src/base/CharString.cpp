// CharString: construction, concatenation, comparison, printf-style formatting with a
// self-sizing buffer, and number, boolean and white-space conversions.
#include "rq/base/CharString.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/HashKey.h"

namespace RQ
{

namespace
{

// FormatInto starts with this size and doubles it after each attempt that does not fit, so the
// eighteenth and last buffer holds 128 * 2^17 = 16777216 characters.
constexpr int firstBufferSize = 128;
constexpr int formatAttempts = 18;

// Whether the text lies inside the string's own buffer (it would move when the string
// is resized).
bool InsideOf(CharString const& string, char const* text)
{
  char const* begin = string.Array<char>::ConstData();
  std::less<char const*> before;
  // std::less orders pointers into unrelated buffers too, where a plain < is not guaranteed to. An
  // empty array contains no text.
  return string.Size() > 0 && !before(text, begin) && before(text, begin + string.Size());
}

} // namespace

CharString::CharString() : Array<char>(SharedNull())
{
}

// The terminator counts as an element: "abc" gives Size() 4 and "" gives 1, while a null pointer
// gives an array with no elements.
CharString::CharString(char const* text) : Array<char>(text ? static_cast<int>(std::strlen(text)) + 1 : 0)
{
  if (text)
    Memory::Copy(Data(), text, Size());
}

CharString& CharString::operator=(char const* text)
{
  // Null leaves the string as it was; it does not clear it.
  if (!text)
    return *this;
  // Text from this very buffer, such as a tail of the string, is copied out first because Resize
  // could move or cut it before the copy.
  if (InsideOf(*this, text))
    return *this = CharString(text);
  int const size = static_cast<int>(std::strlen(text)) + 1;
  Resize(size);
  Memory::Copy(Data(), text, size);
  return *this;
}

CharString const& CharString::SharedNull()
{
  // Built through the char const* constructor; the default constructor calls SharedNull itself and
  // would re-enter this initialisation.
  static CharString const instance("");
  return instance;
}

// Inserts count characters at the front or the end with a single resize. The text must not lie in
// this string's buffer, which the callers ensure by copying such text beforehand.
void CharString::Splice(char const* text, int count, bool front)
{
  int const length = Length();
  Resize(length + count + 1);
  char* b = Data();
  if (front)
  {
    // The old text moves together with its terminator, and the ranges may overlap, hence Move.
    // Putting "ab" before "cd" shifts three bytes by two, then fills the first two.
    Memory::Move(b + count, b, length + 1);
    Memory::Copy(b, text, count);
  }
  else
  {
    Memory::Copy(b + length, text, count);
    b[length + count] = '\0';
  }
}

CharString& CharString::Append(CharString const& other)
{
  CharString const source(other); // keeps the text alive while this string is resized
  Splice(source.ConstData(), source.Length(), false);
  return *this;
}

CharString& CharString::Append(char const* text)
{
  if (!text)
    return *this;
  // The temporary selects the CharString overload, which works from its own copy of the text.
  if (InsideOf(*this, text))
    return Append(CharString(text));
  Splice(text, static_cast<int>(std::strlen(text)), false);
  return *this;
}

CharString& CharString::Prepend(CharString const& other)
{
  // Holding a second reference to the text lets a string be prepended to itself.
  CharString const source(other);
  Splice(source.ConstData(), source.Length(), true);
  return *this;
}

CharString& CharString::Prepend(char const* text)
{
  if (!text)
    return *this;
  if (InsideOf(*this, text))
    return Prepend(CharString(text));
  Splice(text, static_cast<int>(std::strlen(text)), true);
  return *this;
}

bool CharString::operator==(CharString const& other) const
{
  if (IsSharedWith(other))
    return true;
  if (Size() != other.Size())
    return false;
  // Sizes are equal here, so the comparison covers the terminators as well.
  return std::memcmp(ConstData(), other.ConstData(), Size()) == 0;
}

bool CharString::operator==(char const* text) const
{
  return std::strcmp(ConstData(), text ? text : "") == 0;
}

bool CharString::operator<(CharString const& other) const
{
  // Byte order, not numeric or alphabetical order: "10" sorts before "9" and "Z" before "a".
  return std::strcmp(ConstData(), other.ConstData()) < 0;
}

bool CharString::operator<=(CharString const& other) const
{
  return std::strcmp(ConstData(), other.ConstData()) <= 0;
}

bool CharString::operator>(CharString const& other) const
{
  return std::strcmp(ConstData(), other.ConstData()) > 0;
}

bool CharString::operator>=(CharString const& other) const
{
  return std::strcmp(ConstData(), other.ConstData()) >= 0;
}

// Returns false only when the last buffer is still too small; target then keeps the truncated
// text. An encoding error counts as done and gives an empty string.
bool CharString::FormatInto(CharString& target, char const* format, va_list args)
{
  if (!format)
  {
    target = CharString("");
    return true;
  }
  int bufferSize = firstBufferSize;
  for (int attempt = 0; attempt < formatAttempts; ++attempt, bufferSize *= 2)
  {
    target.Resize(bufferSize);
    char* buffer = target.Data();
    va_list pass;
    // vsnprintf uses up its argument list, so each attempt needs a fresh copy of args.
    va_copy(pass, args);
    int const written = std::vsnprintf(buffer, bufferSize, format, pass);
    va_end(pass);
    if (written < 0)
      buffer[0] = '\0'; // an encoding error leaves no text
    // Shrinks the string to its text plus terminator. A result that fills the buffer exactly
    // cannot be told from a truncated one: 126 characters pass in the first buffer of 128, 127
    // cause another round with 256.
    target.Resize(static_cast<int>(std::strlen(buffer)) + 1);
    if (written < 0 || target.Size() < bufferSize)
      return true;
  }
  return false;
}

CharString CharString::Sprintf(char const* format, ...)
{
  CharString result;
  va_list args;
  va_start(args, format);
  bool const fitted = FormatInto(result, format, args);
  va_end(args);
  if (!fitted)
    ErrorLoggerBase::LogError("INTERNAL ERROR:  CharString::Sprintf:  Buffer overflow!\n");
  return result;
}

void CharString::AssignSprintf(char const* format, ...)
{
  // Formatted into a string of its own: the arguments may point into this one.
  CharString result;
  va_list args;
  va_start(args, format);
  bool const fitted = FormatInto(result, format, args);
  va_end(args);
  *this = result;
  if (!fitted)
    ErrorLoggerBase::LogError("INTERNAL ERROR:  CharString::AssignSprintf:  Buffer overflow!\n");
}

CharString CharString::FromBool(bool value)
{
  return CharString(value ? "1" : "0");
}

CharString CharString::FromInt32(int value, int base)
{
  switch (base)
  {
  case 8:
    // Octal and hexadecimal show the two's complement bits, so -1 in base 16 becomes "ffffffff"
    // and never carries a minus sign.
    return Sprintf("%o", static_cast<unsigned>(value));
  case 10:
    return Sprintf("%d", value);
  case 16:
    return Sprintf("%x", static_cast<unsigned>(value));
  default:
    return CharString("******");
  }
}

CharString CharString::FromReal64(double value, Format format, int digits)
{
  // Zero digits means the default of 7, so a precision of zero cannot be requested.
  if (digits == 0)
    digits = 7;
  switch (format)
  {
  case Format_Default:
  case Format_g:
    // The # flag keeps the decimal point and trailing zeros: 1.5 with 7 digits prints as
    // "1.500000".
    return Sprintf("%#.*g", digits, value);
  case Format_Geometric:
  case Format_Normalized:
  case Format_f:
    return Sprintf("%#.*f", digits, value);
  case Format_FullPrecision:
    // Seventeen significant digits are enough to read the same double back; the digits argument is
    // ignored.
    return Sprintf("%#.*g", 17, value);
  case Format_e:
    return Sprintf("%#.*e", digits, value);
  case Format_E:
    return Sprintf("%#.*E", digits, value);
  case Format_G:
    return Sprintf("%#.*G", digits, value);
  }
  return Sprintf("%.*s", digits, "********************");
}

int CharString::ToInt32(bool* ok, int base) const
{
  // strtol sets errno on failure but never clears it, so an older error would otherwise be
  // reported as this one.
  errno = 0;
  long const value = std::strtol(ConstData(), nullptr, base);
  if (ok)
    *ok = errno == 0;
  return static_cast<int>(value); // cut to 32 bits
}

bool CharString::ToBool(bool* ok) const
{
  // Only a leading non-zero number counts as true; a word such as "true" converts to 0 and gives
  // false.
  return ToInt32(ok, 10) != 0;
}

double CharString::ToReal64(bool* ok) const
{
  errno = 0;
  double const value = std::strtod(ConstData(), nullptr);
  if (ok)
    *ok = errno == 0;
  return value;
}

bool CharString::StartsWith(CharString const& prefix) const
{
  if (IsEmpty() || prefix.IsEmpty())
    return false;
  // No length check is needed, as strncmp stops at the terminator of a string shorter than the
  // prefix.
  return std::strncmp(ConstData(), prefix.ConstData(), prefix.Length()) == 0;
}

bool CharString::EndsWith(CharString const& suffix) const
{
  // The length test keeps the start of the comparison below from falling before the buffer.
  if (suffix.IsEmpty() || Size() == 0 || Length() < suffix.Length())
    return false;
  return std::memcmp(ConstData() + Length() - suffix.Length(), suffix.ConstData(), suffix.Length()) == 0;
}

CharString CharString::Trimmed() const
{
  char const* text = ConstData();
  int first = 0;
  int last = Length();
  // isspace is undefined for negative char values, hence the cast. Blank text ends this loop with
  // first == last, and the result is "".
  while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
    ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
    --last;
  if (first == 0 && last == Length())
    return *this;
  CharString result("");
  // For "  a b " first is 2 and last is 5, so the three characters "a b" are copied and the inner
  // blank stays.
  result.Splice(text + first, last - first, false);
  return result;
}

unsigned long CharString::Key_Hash(CharString const& key)
{
  // Hashes the characters and not the buffer address, so equal strings in separate buffers share a
  // hash.
  return HashKey::String_Hash(key.ConstData());
}

CharString operator+(CharString const& a, CharString const& b)
{
  CharString result(a);
  result.Append(b);
  return result;
}

CharString operator+(CharString const& a, char const* b)
{
  CharString result(a);
  result.Append(b);
  return result;
}

CharString operator+(char const* a, CharString const& b)
{
  CharString result(a);
  result.Append(b);
  return result;
}

} // namespace RQ
