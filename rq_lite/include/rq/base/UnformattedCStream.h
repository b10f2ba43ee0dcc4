// UnformattedCStream: the raw byte stream over a FILE opened by the caller (binary mode,
// "rb" or "wb"), which keeps owning it and closes it. Read is one fread, Write one fwrite,
// with the results of UnformattedStream.
#ifndef RQ_BASE_UNFORMATTEDCSTREAM_H
#define RQ_BASE_UNFORMATTEDCSTREAM_H

#include <cstdio>

#include "rq/base/UnformattedStream.h"

namespace RQ
{

class UnformattedCStream : public UnformattedStream
{
public:
  explicit UnformattedCStream(std::FILE* file) : file_(file) {}

  Error Read(void* buffer, std::size_t size, std::size_t count) override;
  Error Write(void const* data, std::size_t size, std::size_t count) override;

private:
  std::FILE* file_;
};

} // namespace RQ

#endif
