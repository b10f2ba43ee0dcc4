// The message text of an error code.
#include "rq/base/Error.h"

#include "ErrorMapper.h"
#include "rq/base/CharString.h"

namespace RQ
{

CharString Error::ToCharString() const
{
  static ErrorMapper const mapper; // built by the first caller; others wait for it
  CharString message;
  if (mapper.Lookup(value_, message))
    return message;
  return CharString::Sprintf("Error = %d", static_cast<int>(value_));
}

} // namespace RQ
