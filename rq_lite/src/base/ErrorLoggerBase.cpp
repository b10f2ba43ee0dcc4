// The foundation layer's logger: forwards each message to the current handler, or drops
// it when there is none; and the count of the messages each thread logs.
#include "rq/base/ErrorLoggerBase.h"

#include "rq/base/ErrorHandlerBase.h"
#include "rq/base/ThreadMessageCount.h"

namespace RQ
{

// Set at library load, directly and not through Register_ErrorHandler.
ErrorHandlerBase* ErrorLoggerBase::currentErrorHandler_ = ErrorHandlerBase::DefaultImplementation();

namespace
{

thread_local std::uint64_t threadMessages = 0;

} // namespace

std::uint64_t ThreadMessageCount::Inquire()
{
  return threadMessages;
}

void ThreadMessageCount::Count()
{
  ++threadMessages;
}

void ErrorLoggerBase::Register_ErrorHandler(ErrorHandlerBase* handler)
{
  currentErrorHandler_ = handler;
}

ErrorHandlerBase* ErrorLoggerBase::Inquire_ErrorHandler()
{
  return currentErrorHandler_;
}

void ErrorLoggerBase::LogDebug(CharString const& text)
{
  ++threadMessages;
  if (currentErrorHandler_)
    currentErrorHandler_->HandleDebug(text);
}

void ErrorLoggerBase::LogInfo(CharString const& text)
{
  ++threadMessages;
  if (currentErrorHandler_)
    currentErrorHandler_->HandleInfo(text);
}

void ErrorLoggerBase::LogWarning(CharString const& text)
{
  ++threadMessages;
  if (currentErrorHandler_)
    currentErrorHandler_->HandleWarning(text);
}

void ErrorLoggerBase::LogError(CharString const& text)
{
  ++threadMessages;
  if (currentErrorHandler_)
    currentErrorHandler_->HandleError(text);
}

} // namespace RQ
