// CharString: the text type of RQ, an implicitly shared, copy-on-write Array<char> that
// always stores its terminating zero, so ConstData() can be handed to any function that
// expects a zero-terminated text.
//
// The array's size counts the zero: a text of length L has size L + 1. Two empty forms
// exist: size 0 (construction from a null pointer, Clear) and size 1 (the default
// constructor, which shares one process-wide "" string). Both read as the empty text;
// only equality with another CharString (which compares sizes first) tells them apart.
//
// Formatting (Sprintf, AssignSprintf) sizes its buffer itself: from 128 characters,
// doubled up to 18 attempts; a longer text is cut and "INTERNAL ERROR:  CharString::
// Sprintf:  Buffer overflow!\n" (or "...AssignSprintf...") is logged as an error through
// ErrorLoggerBase. Conversions to numbers report range errors through their ok flag only.
//
// Threads: as for Array<char>.
#ifndef RQ_BASE_CHARSTRING_H
#define RQ_BASE_CHARSTRING_H

#include <cstdarg>

#include "rq/base/Array.h"

namespace RQ
{

class CharString : public Array<char>
{
public:
  // Number formats of FromReal64; the last five are the printf conversion characters.
  enum Format : int
  {
    Format_Default = 0,
    Format_Geometric = 1,
    Format_Normalized = 2,
    Format_FullPrecision = 3,
    Format_e = 101,
    Format_E = 69,
    Format_f = 102,
    Format_g = 103,
    Format_G = 71
  };

  CharString();
  // A copy of the text; a null pointer gives the size-0 empty string.
  CharString(char const* text);
  CharString(CharString const& other) = default;
  CharString& operator=(CharString const& other) = default;
  // A null pointer leaves the string unchanged.
  CharString& operator=(char const* text);

  // The process-wide one-character empty string that default strings share.
  static CharString const& SharedNull();

  int Length() const { return Size() > 0 ? Size() - 1 : 0; }
  bool IsEmpty() const { return Size() < 2; }
  char const* ConstData() const { return Size() > 0 ? Array<char>::ConstData() : ""; }
  void Clear() { Array<char>::Clear(); }
  char operator[](int i) const { return Array<char>::operator[](i); }
  char& operator[](int i) { return Array<char>::operator[](i); }

  // Text appended or prepended (a null pointer adds nothing).
  CharString& Append(CharString const& other);
  CharString& Append(char const* text);
  CharString& operator+=(CharString const& other) { return Append(other); }
  CharString& operator+=(char const* text) { return Append(text); }
  CharString& Prepend(CharString const& other);
  CharString& Prepend(char const* text);

  // Sizes first, then bytes (a shared block is equal at once).
  bool operator==(CharString const& other) const;
  bool operator!=(CharString const& other) const { return !(*this == other); }
  // Text against text, byte by byte up to the zero (a null pointer reads as "").
  bool operator==(char const* text) const;
  bool operator!=(char const* text) const { return !(*this == text); }
  // Byte order of the texts, bytes taken as unsigned (as strcmp does).
  bool operator<(CharString const& other) const;
  bool operator<=(CharString const& other) const;
  bool operator>(CharString const& other) const;
  bool operator>=(CharString const& other) const;

  static CharString Sprintf(char const* format, ...) __attribute__((format(printf, 1, 2)));
  void AssignSprintf(char const* format, ...) __attribute__((format(printf, 2, 3)));

  // "1" or "0".
  static CharString FromBool(bool value);
  // Base 8 ("%o"), 10 ("%d") or 16 ("%x"); any other base gives "******".
  static CharString FromInt32(int value, int base);
  // Digits 0 means 7. Default and g: "%#.*g"; Geometric, Normalized and f: "%#.*f";
  // FullPrecision: "%#.*g" with 17 digits whatever was asked; e, E, G: "%#.*e", "%#.*E",
  // "%#.*G". Any other format prints `digits` stars, at most twenty.
  static CharString FromReal64(double value, Format format, int digits);

  // strtol in the given base (0: the prefix decides), cut to 32 bits; ok tells whether
  // errno stayed 0. Text without a number gives 0 with ok true.
  int ToInt32(bool* ok = nullptr, int base = 10) const;
  // ToInt32 in base 10, different from zero.
  bool ToBool(bool* ok = nullptr) const;
  // strtod; ok as for ToInt32.
  double ToReal64(bool* ok = nullptr) const;

  // False when either string is empty.
  bool StartsWith(CharString const& prefix) const;
  // False when the suffix is empty, when this string has size 0 or is shorter.
  bool EndsWith(CharString const& suffix) const;
  // A copy without leading and trailing white space (isspace).
  CharString Trimmed() const;

  // The string hash of the text (HashKey::String_Hash).
  static unsigned long Key_Hash(CharString const& key);

private:
  // Puts `count` characters of text in front of or behind this string's text.
  void Splice(char const* text, int count, bool front);
  // The buffer rule of Sprintf: false when the text was cut after the last attempt.
  static bool FormatInto(CharString& target, char const* format, va_list args);
};

CharString operator+(CharString const& a, CharString const& b);
CharString operator+(CharString const& a, char const* b);
CharString operator+(char const* a, CharString const& b);

} // namespace RQ

#endif
