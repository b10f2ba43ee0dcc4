// How the module's entry points turn what is thrown inside them into a status: an
// exception of the standard family, a Python error and anything else (an integer, as a
// mesher throws) all give the exception status with their report on standard output.
#include <Python.h>

#include <boost/python/errors.hpp>

#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "Python/PyDict.h"
#include "UserInterfaces/orvantAIM/LIPEntryGuard.h"

namespace
{

using VARN::lipCatchAll;

TEST(LIPEntryGuard, EverythingThrownBecomesTheExceptionStatus)
{
  const struct { const char* what; std::function<int()> body; int status; const char* report; const char* errors; } cases[] = {
      {"a status", [] { return -7; }, -7, "", ""},
      {"a standard exception", []() -> int { throw std::runtime_error("bad input\n"); }, ORVANT_EXCEPTION,
       "bad input\n", ""},
      {"an integer", []() -> int { throw 3; }, ORVANT_EXCEPTION, " varnLIPAIM/aimTest: unknown exception caught!\n",
       ""},
      {"a Python error",
       []() -> int {
         VARN::PyInterpreterLock lock;
         PyErr_SetString(PyExc_KeyError, "missing");
         boost::python::throw_error_already_set();
         return 0;
       },
       ORVANT_EXCEPTION, "", "KeyError: 'missing'"},
  };
  for (const auto& c : cases)
  {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.status, lipCatchAll("aimTest", c.body)) << c.what;
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.report, testing::internal::GetCapturedStdout()) << c.what;
    EXPECT_NE(std::string::npos, errors.find(c.errors)) << c.what << ": " << errors;
  }
  // The Python error was printed and cleared.
  VARN::PyInterpreterLock lock;
  EXPECT_EQ(nullptr, PyErr_Occurred());
}

} // namespace
