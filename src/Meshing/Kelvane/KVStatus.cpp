// The kernel status texts and the messages of the kernel and attribute exceptions.
#include "Meshing/Kelvane/KVStatus.h"

#include <array>

#include "tools/stringify.h"

namespace VARN
{
namespace Kelvane
{

namespace
{
// The texts of statuses 1, -1, -2, ... -31, in that order.
const std::array<const char*, 32> statusTexts = {
  "Kelvane: Outside",
  "Kelvane: Not found",
  "Kelvane: Null object",
  "Kelvane: Not an object",
  "Kelvane: Malloc error",
  "Kelvane: Index error",
  "Kelvane: No name",
  "Kelvane: No data",
  "Kelvane: Mixed connection",
  "Kelvane: Not connected",
  "Kelvane: Not transformed",
  "Kelvane: Reference Object Error (you really should never see this one.)",
  "Kelvane: Not a topology",
  "Kelvane: Empty. A deleted kvo was used in an Kelvane call.",
  "Kelvane: Not tessilated",
  "Kelvane: Not a geometry",
  "Kelvane: Range error",
  "Kelvane: No load",
  "Kelvane: Not a model",
  "Kelvane: Write error",
  "Kelvane: Not a body",
  "Kelvane: Geometry error",
  "Kelvane: Topology error",
  "Kelvane: Construction Error",
  "Kelvane: Degenerate",
  "Kelvane: Not orthogonal",
  "Kelvane: Bad scale",
  "Kelvane: geometry core segmentation fault",
  "Kelvane: Topological connection",
  "Kelvane: Attribute error",
  "Kelvane: File exists",
  "Kelvane: Tessellation state error",
};
} // namespace

// Finds the text by position: status 1 has slot 0, and a negative status uses its magnitude as the
// index, so -1 reads slot 1 and -31 reads slot 31, the last. A text inserted or dropped in the
// table shifts the ones after it, so table and bounds must change together.
std::string KelvaneException::statusText(int status)
{
  if (status == 1)
    return statusTexts[0];
  if (status <= -1 && status >= -31)
    return statusTexts[-status];
  // Statuses without a slot, such as 0, 2 or -32, end here, so the index stays inside the table
  // and the number itself reaches the reader.
  return "Kelvane: Unkown Error Status: " + stringify(status);
}

// status_ keeps the raw number, so a handler can branch on it without parsing the text. The
// message is appended, which preserves whatever the base class has put into message_.
KelvaneException::KelvaneException(int status) : status_(status)
{
  message_ += "Kelvane Error\n";
  message_ += statusText(status);
}

KelvaneException::~KelvaneException() noexcept = default;

// May be called more than once as the exception travels up: each context becomes a further
// paragraph after the earlier ones, and status_ is unchanged.
void KelvaneException::during(const std::string& context)
{
  message_ += "\n\n";
  message_ += context;
}

// ---------------------------------------------------------------------------
std::string KelvaneAttributeException::attrstr(int type)
{
  switch (type)
  {
  case 1: return "'int'";
  case 2: return "'real'";
  case 3: return "'string'";
  case 12: return "'csystem'";
  case 13: return "'pointer'";
  // A type number without a case still yields a printable word, so an odd type does not stop the
  // message from being built.
  default: return "'unknown'";
  }
}

// The expected-type text of the not-found forms.
void KelvaneAttributeException::expected(int type, int length)
{
  message_ += "Expected ";
  // Type 2 with length 3 gives "Expected 'real' array of length 3"; with length 0 it gives
  // "Expected array of 'real'".
  if (length > 0)
    message_ += attrstr(type) + " array of length " + std::to_string(length);
  else
    message_ += "array of " + attrstr(type);
}

// The expected type and length of the mismatch forms, up to the blank line.
void KelvaneAttributeException::expectedOfType(int type, int length)
{
  message_ += " of type " + attrstr(type);
  if (length > 0)
    message_ += " and length " + std::to_string(length);
  message_ += ".\n\n";
}

KelvaneAttributeException::KelvaneAttributeException(std::string name, int expectedType,
                                                     int expectedLength)
{
  message_ += "Kelvane Error\n\n";
  message_ += "Could not find attribute : " + name + "\n\n";
  expected(expectedType, expectedLength);
}

KelvaneAttributeException::KelvaneAttributeException(int index, int expectedType, int expectedLength)
{
  message_ += "Kelvane Error\n\n";
  message_ += "Could not find attribute with index " + std::to_string(index) + "\n\n";
  expected(expectedType, expectedLength);
}

// The expectation is written before the finding. For name "Wake", expected type 3 of any length,
// and found ints 4 and 7, the text reads "Expected attribute 'Wake' of type 'string'.", a blank
// line, "Found attribute of type 'int' and length 2 with data:", a blank line and "4, 7".
KelvaneAttributeException::KelvaneAttributeException(std::string name, int foundType,
                                                     int foundLength, const int* ints,
                                                     const double* reals, const char* str,
                                                     int expectedType, int expectedLength)
{
  message_ += "Kelvane Error\n\n";
  message_ += "Expected attribute '" + name + "'";
  expectedOfType(expectedType, expectedLength);
  found(foundType, foundLength, ints, reals, str);
}

KelvaneAttributeException::KelvaneAttributeException(int index, const char* name, int foundType,
                                                     int foundLength, const int* ints,
                                                     const double* reals, const char* str,
                                                     int expectedType, int expectedLength)
{
  message_ += "Kelvane Error\n\n";
  message_ += "Expected attribute index " + std::to_string(index) + " with name '" +
              std::string(name) + "'";
  expectedOfType(expectedType, expectedLength);
  found(foundType, foundLength, ints, reals, str);
}

KelvaneAttributeException::~KelvaneAttributeException() noexcept = default;

// Reads only the pointer that belongs to type: ints for 1, reals for 2, str for 3. The others may
// be null, but ints or reals must hold at least length values.
void KelvaneAttributeException::found(int type, int length, const int* ints, const double* reals,
                                      const char* str)
{
  message_ += "Found attribute of type " + attrstr(type);
  message_ += " and length " + std::to_string(length) + " with data:\n\n";
  // A string is appended whole up to its terminator; its length appears in the heading but does
  // not limit the copy.
  if (type == 3)
  {
    message_ += std::string(str);
    return;
  }
  for (int i = 0; i < length; ++i)
  {
    // std::to_string prints reals with six decimals, so 0.5 appears as 0.500000 and 1e-9 as
    // 0.000000.
    if (type == 1)
      message_ += std::to_string(ints[i]);
    else if (type == 2)
      message_ += std::to_string(reals[i]);
    else
      message_ += "'unknown'";
    if (i != length - 1)
      message_ += ", ";
    if (i == 10)
      message_ += "\n";
  }
}

} // namespace Kelvane
} // namespace VARN
