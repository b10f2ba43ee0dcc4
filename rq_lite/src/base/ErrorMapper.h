// ErrorMapper: the process-wide table from error code to message behind
// Error::ToCharString. Built once, on the first message request, and read-only after.
#ifndef RQ_BASE_ERRORMAPPER_H
#define RQ_BASE_ERRORMAPPER_H

#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/Hash.h"

namespace RQ
{

class ErrorMapper
{
public:
  ErrorMapper();
  ~ErrorMapper();
  ErrorMapper(ErrorMapper const&) = delete;
  ErrorMapper& operator=(ErrorMapper const&) = delete;

  // The number of messages held.
  int Size() const;
  // A shared copy of the code's message; false for a code without one.
  bool Lookup(Error::Value code, CharString& message) const;

private:
  Hash<Error::Value, CharString> table_;
};

} // namespace RQ

#endif
