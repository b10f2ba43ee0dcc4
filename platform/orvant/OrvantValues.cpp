// Value records of the framework stand-in: integers, reals, texts and tuples of text
// pairs, held as the module interface lays them out, with kernel-allocated storage.
#include "OrvantInternal.h"

#include <cstring>

#include "kelvane/kelvane.h"

namespace orvant
{
namespace
{

// Room for n items from the kernel's allocator, left unset for the caller to fill. A failure
// throws, so callers need no null check of their own.
template <class T>
T* allocArray(int n)
{
  T* p = static_cast<T*>(KV_alloc(sizeof(T) * static_cast<size_t>(n)));
  if (p == nullptr)
    throw OrvantError(ORVANT_MALLOC, "out of memory for a value");
  return p;
}

// A null text is copied as an empty one, so a successful copy is never a null pointer.
char* copyText(const char* text)
{
  char* copy = KV_strdup(text == nullptr ? "" : text);
  if (copy == nullptr)
    throw OrvantError(ORVANT_MALLOC, "out of memory for a text");
  return copy;
}

// length counts pairs: a tuple of length 3 holds 6 texts, each its own allocation, besides the
// pointer array.
void freeTuple(char** pairs, int length)
{
  if (pairs == nullptr) return;
  for (int i = 0; i < 2 * length; i++)
    KV_free(pairs[i]);
  KV_free(pairs);
}

char** copyTuple(const char* const* pairs, int length)
{
  char** copy = allocArray<char*>(2 * length);
  // Entries start as null because freeTuple walks the whole array if a later copy throws, and must
  // not meet an unset pointer.
  for (int i = 0; i < 2 * length; i++)
    copy[i] = nullptr;
  try
  {
    for (int i = 0; i < 2 * length; i++)
      copy[i] = copyText(pairs[i]);
  }
  catch (...)
  {
    freeTuple(copy, length);
    throw;
  }
  return copy;
}

// The record's new data, made before the old is released so that a failure keeps it.
orvantData makeData(int type, int length, const void* data)
{
  orvantData made{};
  switch (type)
  {
  case ORVANT_INTEGER:
    // A single number stands in the record itself; longer data gets an array. clearValue and
    // valueData choose by the same length, so the three must agree.
    if (length == 1)
      made.integer = *static_cast<const int*>(data);
    else
    {
      made.integers = allocArray<int>(length);
      std::memcpy(made.integers, data, sizeof(int) * static_cast<size_t>(length));
    }
    return made;
  case ORVANT_REAL:
    if (length == 1)
      made.real = *static_cast<const double*>(data);
    else
    {
      made.reals = allocArray<double>(length);
      std::memcpy(made.reals, data, sizeof(double) * static_cast<size_t>(length));
    }
    return made;
  case ORVANT_STRING:
    made.string = copyText(static_cast<const char*>(data));
    return made;
  case ORVANT_TUPLE:
    made.tuple = copyTuple(static_cast<const char* const*>(data), length);
    return made;
  default:
    throw OrvantError(ORVANT_BADTYPE, "value of unknown type");
  }
}

} // namespace

// Type, shape and units stay. length must still be the one the data was stored with, since it
// decides whether vals holds a pointer to free.
void clearValue(orvantValue& value)
{
  switch (value.type)
  {
  case ORVANT_INTEGER:
    if (value.length > 1) KV_free(value.vals.integers);
    break;
  case ORVANT_REAL:
    if (value.length > 1) KV_free(value.vals.reals);
    break;
  case ORVANT_STRING:
    KV_free(value.vals.string);
    break;
  case ORVANT_TUPLE:
    freeTuple(value.vals.tuple, value.length);
    break;
  default:
    break;
  }
  value.vals = orvantData{};
  value.nullVal = ORVANT_ISNULL;
}

void setValue(orvantValue& value, int nrow, int ncol, const void* data)
{
  // Null data is handled before the shape test, so nrow and ncol are ignored and the old shape
  // stays.
  if (data == nullptr)
  {
    clearValue(value);
    return;
  }
  if (nrow < 1 || ncol < 1)
    throw OrvantError(ORVANT_BADINDEX, "a value needs at least one row and one column");
  if (value.type == ORVANT_STRING && nrow * ncol != 1)
    throw OrvantError(ORVANT_BADINDEX, "a text value holds one text");
  // Copying first also lets data point into this same value. A 2 x 3 real value gets length 6, a
  // tuple of that shape 12 texts.
  const orvantData made = makeData(value.type, nrow * ncol, data);
  // Must come before the new length is stored, because the release goes by the old one.
  clearValue(value);
  value.vals = made;
  value.nrow = nrow;
  value.ncol = ncol;
  value.length = nrow * ncol;
  value.nullVal = ORVANT_NOTNULL;
}

// For a single number the pointer leads into the record itself, so it holds only while the record
// stays in place and is not set or cleared.
const void* valueData(const orvantValue& value)
{
  if (value.nullVal == ORVANT_ISNULL)
    return nullptr;
  switch (value.type)
  {
  case ORVANT_INTEGER:
    return value.length == 1 ? static_cast<const void*>(&value.vals.integer) : value.vals.integers;
  case ORVANT_REAL:
    return value.length == 1 ? static_cast<const void*>(&value.vals.real) : value.vals.reals;
  case ORVANT_STRING:
    return value.vals.string;
  case ORVANT_TUPLE:
    return value.vals.tuple;
  default:
    return nullptr;
  }
}

orvantValue blankValue()
{
  orvantValue value{};
  value.type = ORVANT_REAL;
  value.length = value.nrow = value.ncol = 1;
  value.nullVal = ORVANT_NOTNULL;
  return value;
}

} // namespace orvant
