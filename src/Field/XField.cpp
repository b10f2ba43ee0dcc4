// XFieldException: the grid's error, its message built after "Invalid grid.\n".
#include "Field/XField.h"

#include <cstdio>

namespace VARN
{

namespace
{
// The check part: Check "<check>" failed, and a blank.
std::string checkPart(const std::string& check) { return "Check \"" + check + "\" failed "; }
} // namespace

XFieldException::XFieldException(const std::string& message)
{
  message_ += "Invalid grid.\n";
  message_ += message;
}

XFieldException::XFieldException(const std::string& check, const std::string& message)
{
  message_ += "Invalid grid.\n";
  message_ += checkPart(check);
  message_ += message;
}

XFieldException::XFieldException(const std::string& check, const char* format, ...)
{
  // A detail longer than the buffer is cut at 1023 characters.
  char detail[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(detail, sizeof(detail), format, args);
  va_end(args);
  message_ += "Invalid grid.\n";
  message_ += checkPart(check);
  message_ += detail;
}

XFieldException::~XFieldException() noexcept {}

} // namespace VARN
