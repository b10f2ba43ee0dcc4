// The raw byte stream interface: only its destructor has a body.
#include "rq/base/UnformattedStream.h"

namespace RQ
{

UnformattedStream::~UnformattedStream() = default;

} // namespace RQ
