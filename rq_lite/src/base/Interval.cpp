// The text form of an interval.
#include "rq/base/Interval.h"

namespace RQ
{

CharString Interval::ToCharString(CharString::Format format, int digits) const
{
  return CharString::Sprintf("[%s, %s]", CharString::FromReal64(min_, format, digits).ConstData(),
                             CharString::FromReal64(max_, format, digits).ConstData());
}

} // namespace RQ
