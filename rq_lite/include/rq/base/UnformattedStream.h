// UnformattedStream: the raw byte stream under the binary data streams. Read and Write
// move `count` items of `size` bytes and succeed only when every item moved: a short read
// (the end of the data inside a value) is Parsing_error (2091), a short write
// Formatting_error (2092). Neither logs. UnformattedCStream is the implementation over a
// standard-library FILE.
//
// Threads: one user at a time.
#ifndef RQ_BASE_UNFORMATTEDSTREAM_H
#define RQ_BASE_UNFORMATTEDSTREAM_H

#include <cstddef>

#include "rq/base/Error.h"

namespace RQ
{

class UnformattedStream
{
public:
  UnformattedStream() = default;
  UnformattedStream(UnformattedStream const&) = delete;
  UnformattedStream& operator=(UnformattedStream const&) = delete;
  virtual ~UnformattedStream();

  virtual Error Read(void* buffer, std::size_t size, std::size_t count) = 0;
  virtual Error Write(void const* data, std::size_t size, std::size_t count) = 0;
};

} // namespace RQ

#endif
