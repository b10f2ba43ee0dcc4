// The default message handler of the foundation layer: one unflushed formatted write to
// standard output per message.
#include "rq/base/ErrorHandlerBase.h"

#include <cstdio>

#include "rq/base/CharString.h"

namespace RQ
{

ErrorHandlerBase::~ErrorHandlerBase() = default;

void ErrorHandlerBase::HandleDebug(CharString const& text)
{
  std::printf("DEBUG:  %s", text.ConstData());
}

void ErrorHandlerBase::HandleInfo(CharString const& text)
{
  std::printf("%s", text.ConstData());
}

void ErrorHandlerBase::HandleWarning(CharString const& text)
{
  std::printf("WARNING:  %s", text.ConstData());
}

void ErrorHandlerBase::HandleError(CharString const& text)
{
  std::printf("ERROR:  %s", text.ConstData());
}

ErrorHandlerBase* ErrorHandlerBase::DefaultImplementation()
{
  static ErrorHandlerBase instance;
  return &instance;
}

} // namespace RQ
