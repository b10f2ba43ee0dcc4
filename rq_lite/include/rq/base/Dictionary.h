// Dictionary: the text-to-text map of RQ, loose key and value data about an entity (for
// example the attributes of a model taken over from another modelling system). Keys are
// unique; inserting an existing key replaces its value, and a missing key reads as the
// empty text. Values of other kinds are stored as their text and converted back on
// reading. All operations of Hash<CharString, CharString> apply; copies are independent.
//
// Threads: not locked; changed by one thread at a time.
#ifndef RQ_BASE_DICTIONARY_H
#define RQ_BASE_DICTIONARY_H

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/Hash.h"

namespace RQ
{

class Dictionary : public Hash<CharString, CharString>
{
public:
  Dictionary() = default;

  // The value as text ("1"/"0"; decimal; 17 significant digits); the result is Insert's.
  bool InsertBool(CharString const& key, bool value);
  bool InsertInt32(CharString const& key, int value);
  bool InsertReal64(CharString const& key, double value);

  // The value text converted back (a missing key converts the empty text, giving false,
  // 0 and 0.0).
  bool BoolValue(CharString const& key) const;
  int Int32Value(CharString const& key) const;
  double Real64Value(CharString const& key) const;

  // The keys in ascending byte order of their text.
  Array<CharString> SortedKeys() const;
};

} // namespace RQ

#endif
