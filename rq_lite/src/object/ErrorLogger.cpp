// The entity layer's logger: forwards texts and entity errors to the current handler, or
// drops them when there is none; registration redirects the foundation layer as well.
#include "rq/object/ErrorLogger.h"

#include "rq/base/ErrorLoggerBase.h"
#include "rq/base/ThreadMessageCount.h"
#include "rq/object/ErrorHandler.h"

namespace RQ
{

// Set at library load, directly: the foundation layer keeps its own default until a
// handler is registered.
ErrorHandler* ErrorLogger::currentErrorHandler_ = ErrorHandler::DefaultImplementation();

void ErrorLogger::Register_ErrorHandler(ErrorHandler* handler)
{
  currentErrorHandler_ = handler;
  ErrorLoggerBase::Register_ErrorHandler(handler);
}

ErrorHandler* ErrorLogger::Inquire_ErrorHandler()
{
  return currentErrorHandler_;
}

void ErrorLogger::LogDebug(CharString const& text)
{
  ThreadMessageCount::Count();
  if (currentErrorHandler_)
    currentErrorHandler_->HandleDebug(text);
}

void ErrorLogger::LogInfo(CharString const& text)
{
  ThreadMessageCount::Count();
  if (currentErrorHandler_)
    currentErrorHandler_->HandleInfo(text);
}

void ErrorLogger::LogWarning(CharString const& text)
{
  ThreadMessageCount::Count();
  if (currentErrorHandler_)
    currentErrorHandler_->HandleWarning(text);
}

void ErrorLogger::LogError(CharString const& text)
{
  ThreadMessageCount::Count();
  if (currentErrorHandler_)
    currentErrorHandler_->HandleError(text);
}

void ErrorLogger::LogDebug(EntityError const& error)
{
  ThreadMessageCount::Count();
  if (currentErrorHandler_)
    currentErrorHandler_->HandleDebug(error);
}

void ErrorLogger::LogInfo(EntityError const& error)
{
  ThreadMessageCount::Count();
  if (currentErrorHandler_)
    currentErrorHandler_->HandleInfo(error);
}

void ErrorLogger::LogWarning(EntityError const& error)
{
  ThreadMessageCount::Count();
  if (currentErrorHandler_)
    currentErrorHandler_->HandleWarning(error);
}

void ErrorLogger::LogError(EntityError const& error)
{
  ThreadMessageCount::Count();
  if (currentErrorHandler_)
    currentErrorHandler_->HandleError(error);
}

} // namespace RQ
