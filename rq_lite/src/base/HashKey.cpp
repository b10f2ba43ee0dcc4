// The text and vector hash functions of the hash tables.
#include "rq/base/HashKey.h"

namespace RQ
{

namespace
{

// Hashes texts and arrays as base-31 polynomials, wrapping on unsigned overflow. The three vector
// functions share VectorHash and differ only in how an element becomes a word.
unsigned long SignedByte(char c)
{
  // Going through signed char gives the same hash whether plain char is signed or not.
  return static_cast<unsigned long>(static_cast<long>(static_cast<signed char>(c)));
}

template<class T, class ToWord>
unsigned long VectorHash(T const* values, int n, ToWord toWord)
{
  if (!values || n <= 0)
    return 0;
  unsigned long hash = 0;
  // Leading zeros add nothing: {0, 5} and {5} both hash to 5.
  for (int i = 0; i < n; ++i)
    hash = hash * 31 + toWord(values[i]);
  return hash;
}

} // namespace

unsigned long HashKey::String_Hash(char const* text)
{
  if (!text || *text == '\0')
    return 0;
  // "ab" gives 97 * 31 + 98 = 3105.
  unsigned long hash = SignedByte(*text);
  while (*++text)
    hash = hash * 31 + SignedByte(*text);
  return hash;
}

unsigned long HashKey::IntegerVector_Hash(std::int64_t const* values, int n)
{
  return VectorHash(values, n, [](std::int64_t v) { return static_cast<unsigned long>(v); });
}

unsigned long HashKey::UnsignedIntegerVector_Hash(std::uint64_t const* values, int n)
{
  return VectorHash(values, n, [](std::uint64_t v) { return static_cast<unsigned long>(v); });
}

unsigned long HashKey::PointerVector_Hash(void const* const* values, int n)
{
  return VectorHash(values, n, [](void const* v) { return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(v)); });
}

} // namespace RQ
