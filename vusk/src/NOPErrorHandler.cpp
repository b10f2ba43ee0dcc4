// The quiet export's message handler: drops info and debug texts, passes warnings and
// entity errors to the default handler as debug lines and text errors as errors.
#include "vusk/NOPErrorHandler.h"

#include <typeinfo>

#include "rq/object/ErrorLogger.h"

namespace VUSK
{

void NOPErrorHandler::HandleDebug(RQ::CharString const&)
{
}

void NOPErrorHandler::HandleInfo(RQ::CharString const&)
{
}

void NOPErrorHandler::HandleWarning(RQ::CharString const& text)
{
  RQ::ErrorHandler::DefaultImplementation()->HandleDebug(text);
}

void NOPErrorHandler::HandleError(RQ::CharString const& text)
{
  RQ::ErrorHandler::DefaultImplementation()->HandleError(text);
}

void NOPErrorHandler::HandleDebug(RQ::EntityError const&)
{
}

void NOPErrorHandler::HandleInfo(RQ::EntityError const& error)
{
  RQ::ErrorHandler::DefaultImplementation()->HandleDebug(error);
}

void NOPErrorHandler::HandleWarning(RQ::EntityError const& error)
{
  RQ::ErrorHandler::DefaultImplementation()->HandleDebug(error);
}

void NOPErrorHandler::HandleError(RQ::EntityError const& error)
{
  RQ::ErrorHandler::DefaultImplementation()->HandleDebug(error);
}

bool NOPErrorHandler::Current_DropsInfo()
{
  RQ::ErrorHandler const* const current = RQ::ErrorLogger::Inquire_ErrorHandler();
  return !current || typeid(*current) == typeid(NOPErrorHandler);
}

} // namespace VUSK
