// The raw byte stream over a FILE.
#include "rq/base/UnformattedCStream.h"

namespace RQ
{

Error UnformattedCStream::Read(void* buffer, std::size_t size, std::size_t count)
{
  // fread counts whole items, so reaching the end of the file early is reported like a failed
  // read, and the buffer may be partly filled.
  if (std::fread(buffer, size, count, file_) != count)
    return Error::Parsing_error;
  return Error::No_errors;
}

Error UnformattedCStream::Write(void const* data, std::size_t size, std::size_t count)
{
  if (std::fwrite(data, size, count, file_) != count)
    return Error::Formatting_error;
  return Error::No_errors;
}

} // namespace RQ
