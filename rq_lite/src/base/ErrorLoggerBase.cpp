// The foundation layer's logger: forwards each message to the current handler, or drops
// it when there is none.
#include "rq/base/ErrorLoggerBase.h"

#include "rq/base/ErrorHandlerBase.h"

namespace RQ
{

// Set at library load, directly and not through Register_ErrorHandler.
ErrorHandlerBase* ErrorLoggerBase::currentErrorHandler_ = ErrorHandlerBase::DefaultImplementation();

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
  if (currentErrorHandler_)
    currentErrorHandler_->HandleDebug(text);
}

void ErrorLoggerBase::LogInfo(CharString const& text)
{
  if (currentErrorHandler_)
    currentErrorHandler_->HandleInfo(text);
}

void ErrorLoggerBase::LogWarning(CharString const& text)
{
  if (currentErrorHandler_)
    currentErrorHandler_->HandleWarning(text);
}

void ErrorLoggerBase::LogError(CharString const& text)
{
  if (currentErrorHandler_)
    currentErrorHandler_->HandleError(text);
}

} // namespace RQ
