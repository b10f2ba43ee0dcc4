// Helpers of the basis tests: the message of a raised exception without its call-stack
// block, and the source file that raised it.
#ifndef VARN_TEST_BASISFUNCTION_TESTTOOLS_H
#define VARN_TEST_BASISFUNCTION_TESTTOOLS_H

#include <string>

#include <boost/exception/get_error_info.hpp>

#include "tools/VARNException.h"

namespace VARNTest
{

inline std::string developerText(const VARN::VARNException& e)
{
  const std::string& m = e.message();
  const std::size_t at = m.find("Developer Error!!!\n");
  return at == std::string::npos ? "<no developer text in: " + m + ">" : m.substr(at);
}

inline std::string throwFile(const boost::exception& e)
{
  const char* const* file = boost::get_error_info<boost::throw_file>(e);
  return file ? std::string(*file) : std::string();
}

} // namespace VARNTest

// Runs the statement, expects EXCEPTION, and compares its text after the call stack.
#define EXPECT_VARN_TEXT(statement, EXCEPTION, expected)                                   \
  do {                                                                                     \
    try                                                                                    \
    {                                                                                      \
      statement;                                                                           \
      ADD_FAILURE() << "no exception from " #statement;                                    \
    }                                                                                      \
    catch (const EXCEPTION& e_)                                                            \
    {                                                                                      \
      EXPECT_EQ(VARNTest::developerText(e_), std::string(expected)) << #statement;         \
    }                                                                                      \
  } while (0)

#endif // VARN_TEST_BASISFUNCTION_TESTTOOLS_H
