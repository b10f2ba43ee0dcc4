// Helpers shared by the data streams: the components of the composite values (intervals
// and vectors travel as 2, 3 or 4 doubles in memory order), reading such a value through
// any reader of doubles, and the formatted printing and scanning of values that the two
// text encodings (XMLDataStream, ASCIIDataStreamPre5) have in common. Private to rq_base.
//
// Every reader leaves its target unchanged when the read fails. Print failures return
// Formatting_error, scans that do not convert Parsing_error; nothing here logs.
#ifndef RQ_SRC_BASE_DATASTREAMTOOLS_H
#define RQ_SRC_BASE_DATASTREAMTOOLS_H

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <utility>

#include "rq/base/Error.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector4D.h"

namespace RQ
{
namespace DataStreamTools
{

// The doubles a composite value is made of: Interval, Vector2D, Vector3D and Vector4D
// hold nothing else, and Data() gives them in the order the streams carry them.
template <typename T>
constexpr std::size_t componentCount = sizeof(T) / sizeof(double);

static_assert(componentCount<Interval> == 2 && componentCount<Vector2D> == 2 && componentCount<Vector3D> == 3 &&
                componentCount<Vector4D> == 4,
              "a composite value is its doubles alone");

// Reads the components of a composite value with read(double (&)[count]) and sets target
// only when that read succeeds.
template <typename T, typename Reader>
Error ReadComposite(T& target, Reader read)
{
  double values[componentCount<T>];
  Error const e = read(values);
  if (e == Error::No_errors)
    std::copy_n(values, componentCount<T>, target.Data());
  return e;
}

// ---------------------------------------------------------------------------------------
// Text encodings

__attribute__((format(printf, 2, 3))) inline Error Print(std::FILE* file, char const* format, ...)
{
  va_list args;
  va_start(args, format);
  int const written = std::vfprintf(file, format, args);
  va_end(args);
  return written < 0 ? Error::Formatting_error : Error::No_errors;
}

// Scans `count` items with one format; anything else is a parsing error.
template <typename... Targets>
Error Scan(std::FILE* file, int count, char const* format, Targets*... targets)
{
  return std::fscanf(file, format, targets...) == count ? Error::No_errors : Error::Parsing_error;
}

// The one-line forms of the scalar values: "%u" for UIDs, unsigned numbers and bytes,
// 0 or 1 for booleans, "%hd", "%d".
inline Error PrintUnsigned(std::FILE* file, unsigned int n)
{
  return Print(file, "%u\n", n);
}

inline Error PrintUInt8(std::FILE* file, unsigned char n)
{
  return Print(file, "%u\n", static_cast<unsigned int>(n));
}

inline Error PrintBoolean(std::FILE* file, bool b)
{
  return Print(file, "%1u\n", b ? 1u : 0u);
}

inline Error PrintInt16(std::FILE* file, short n)
{
  return Print(file, "%hd\n", n);
}

inline Error PrintInt32(std::FILE* file, int n)
{
  return Print(file, "%d\n", n);
}

// An unsigned value of at most `largest`: a minus sign or a larger value is a parsing
// error, never wrapped into range (fscanf's %u would read 4294967300 as 4 and -1 as
// 4294967295).
inline Error ScanBounded(std::FILE* file, unsigned long long largest, unsigned long long* n)
{
  char sign[2];
  if (std::fscanf(file, " %1[-]", sign) == 1)
    return Error::Parsing_error;
  unsigned long long value = 0;
  if (std::fscanf(file, "%llu", &value) != 1 || value > largest)
    return Error::Parsing_error;
  *n = value;
  return Error::No_errors;
}

inline Error ScanUnsigned(std::FILE* file, unsigned int* n)
{
  unsigned long long value = 0;
  Error const e = ScanBounded(file, 0xFFFFFFFFull, &value);
  if (e == Error::No_errors)
    *n = static_cast<unsigned int>(value);
  return e;
}

inline Error ScanUInt8(std::FILE* file, unsigned char* n)
{
  unsigned int value = 0;
  Error const e = Scan(file, 1, "%u", &value);
  if (e == Error::No_errors)
    *n = static_cast<unsigned char>(value);
  return e;
}

// A boolean is 0 or 1; any other number is a parsing error.
inline Error ScanBoolean(std::FILE* file, bool* b)
{
  unsigned long long value = 0;
  Error const e = ScanBounded(file, 1ull, &value);
  if (e == Error::No_errors)
    *b = value != 0;
  return e;
}

inline Error ScanInt16(std::FILE* file, short* n)
{
  return Scan(file, 1, "%hd", n);
}

inline Error ScanInt32(std::FILE* file, int* n)
{
  return Scan(file, 1, "%d", n);
}

inline Error ScanReal64(std::FILE* file, double* x)
{
  return Scan(file, 1, "%lg", x);
}

// Reals with `digits` significant digits and a decimal point ("%#.*g"), blank-separated
// on one line.
inline Error PrintReals(std::FILE* file, int digits, double const* values, std::size_t count)
{
  for (std::size_t k = 0; k < count; ++k)
  {
    Error const e = Print(file, k + 1 < count ? "%#.*g " : "%#.*g\n", digits, values[k]);
    if (e != Error::No_errors)
      return e;
  }
  return Error::No_errors;
}

template <typename T>
Error PrintComposite(std::FILE* file, int digits, T const& value)
{
  return PrintReals(file, digits, value.Data(), componentCount<T>);
}

// One format per number of reals, so that they are scanned in one call.
inline char const* const realsFormats[] = {"%lg", "%lg %lg", "%lg %lg %lg", "%lg %lg %lg %lg"};

template <std::size_t count, std::size_t... k>
Error ScanReals(std::FILE* file, double (&values)[count], std::index_sequence<k...>)
{
  static_assert(count >= 1 && count <= sizeof realsFormats / sizeof realsFormats[0], "no format for this count");
  return Scan(file, static_cast<int>(count), realsFormats[count - 1], &values[k]...);
}

template <std::size_t count>
Error ScanReals(std::FILE* file, double (&values)[count])
{
  return ScanReals(file, values, std::make_index_sequence<count>());
}

template <typename T>
Error ScanComposite(std::FILE* file, T& target)
{
  return ReadComposite(target, [file](auto& values) { return ScanReals(file, values); });
}

} // namespace DataStreamTools
} // namespace RQ

#endif
