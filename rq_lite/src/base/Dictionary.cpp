// Typed insertion and reading of dictionary values, and the sorted key list.
#include "rq/base/Dictionary.h"

#include <algorithm>

namespace RQ
{

// Values are stored as text: the typed inserts format them through CharString, and the typed
// readers below parse that text again.
bool Dictionary::InsertBool(CharString const& key, bool value)
{
  return Insert(key, CharString::FromBool(value));
}

bool Dictionary::InsertInt32(CharString const& key, int value)
{
  return Insert(key, CharString::FromInt32(value, 10));
}

bool Dictionary::InsertReal64(CharString const& key, double value)
{
  // Full precision lets Real64Value recover the same finite double; the 0 for digits has no effect
  // in this format.
  return Insert(key, CharString::FromReal64(value, CharString::Format_FullPrecision, 0));
}

bool Dictionary::BoolValue(CharString const& key) const
{
  return Value(key).ToBool();
}

int Dictionary::Int32Value(CharString const& key) const
{
  return Value(key).ToInt32(nullptr, 10);
}

double Dictionary::Real64Value(CharString const& key) const
{
  return Value(key).ToReal64();
}

Array<CharString> Dictionary::SortedKeys() const
{
  Array<CharString> keys = Keys();
  // Sorts the local array with CharString's operator<, so keys come in byte order, upper case
  // before lower case.
  std::sort(keys.begin(), keys.end());
  return keys;
}

} // namespace RQ
