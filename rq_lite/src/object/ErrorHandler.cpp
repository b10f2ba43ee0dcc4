// The default message handler of the entity layer: the foundation layer's output forms for
// texts, and entity errors turned into text and passed to the text slot of their severity.
#include "rq/object/ErrorHandler.h"

#include "rq/base/CharString.h"
#include "rq/object/EntityError.h"

namespace RQ
{

void ErrorHandler::HandleDebug(CharString const& text)
{
  ErrorHandlerBase::HandleDebug(text);
}

void ErrorHandler::HandleInfo(CharString const& text)
{
  ErrorHandlerBase::HandleInfo(text);
}

void ErrorHandler::HandleWarning(CharString const& text)
{
  ErrorHandlerBase::HandleWarning(text);
}

void ErrorHandler::HandleError(CharString const& text)
{
  ErrorHandlerBase::HandleError(text);
}

void ErrorHandler::HandleDebug(EntityError const& error)
{
  HandleDebug(error.ToCharString());
}

void ErrorHandler::HandleInfo(EntityError const& error)
{
  HandleInfo(error.ToCharString());
}

void ErrorHandler::HandleWarning(EntityError const& error)
{
  HandleWarning(error.ToCharString());
}

void ErrorHandler::HandleError(EntityError const& error)
{
  HandleError(error.ToCharString());
}

ErrorHandler* ErrorHandler::DefaultImplementation()
{
  static ErrorHandler instance;
  return &instance;
}

} // namespace RQ
