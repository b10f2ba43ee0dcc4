// HashKey: the key-hash functions of RQ hash tables for texts and for vectors of
// integers and pointers. Every function returns 0 for an empty input; otherwise the
// hash is built as hash * 31 + next element with 64-bit wrap-around. String_Hash starts
// from the first character (a signed byte); the vector hashes start from 0.
#ifndef RQ_BASE_HASHKEY_H
#define RQ_BASE_HASHKEY_H

#include <cstdint>

namespace RQ
{

class HashKey
{
public:
  // A null or empty text hashes to 0.
  static unsigned long String_Hash(char const* text);
  static unsigned long IntegerVector_Hash(std::int64_t const* values, int n);
  static unsigned long UnsignedIntegerVector_Hash(std::uint64_t const* values, int n);
  static unsigned long PointerVector_Hash(void const* const* values, int n);
};

} // namespace RQ

#endif
