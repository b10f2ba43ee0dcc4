// Helpers of the PDE and integration tests: the message of a raised exception (its
// developer text without the call stack) and the source file that raised it, and
// boundary-condition sub-dictionaries built key by key.
#ifndef VARN_TEST_PDE_PDETESTTOOLS_H
#define VARN_TEST_PDE_PDETESTTOOLS_H

#include <string>

#include <boost/exception/get_error_info.hpp>

#include "Python/PyDict.h"
#include "tools/VARNException.h"

namespace VARNTest
{

// Runs call; the message of the expected exception, or a text saying what happened.
template <class Exception, class Call>
std::string messageOf(Call call)
{
  try
  {
    call();
  }
  catch (const Exception& e)
  {
    return e.message();
  }
  catch (...)
  {
    return "<other exception>";
  }
  return "<no exception>";
}

// The part of a developer or assertion message after its call stack.
inline std::string developerText(const std::string& message)
{
  const std::size_t at = message.find("Developer Error!!!\n");
  return at == std::string::npos ? "<no developer text in: " + message + ">" : message.substr(at);
}

// The source file recorded by the raise of the expected exception ("" when none).
template <class Exception, class Call>
std::string throwFileOf(Call call)
{
  try
  {
    call();
  }
  catch (const Exception& e)
  {
    const char* const* file = boost::get_error_info<boost::throw_file>(e);
    return file ? std::string(*file) : std::string();
  }
  catch (...)
  {
    return "<other exception>";
  }
  return "<no exception>";
}

// A sub-dictionary {"BCType": type}.
inline VARN::PyDict bcEntry(const std::string& type)
{
  VARN::PyDict d;
  d["BCType"] = type;
  return d;
}

} // namespace VARNTest

#endif // VARN_TEST_PDE_PDETESTTOOLS_H
