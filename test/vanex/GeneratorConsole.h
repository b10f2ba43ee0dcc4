// Test helpers of the blade generator: the console captured into a text for the
// lifetime of a scope, and the check that a call stops the run with given lines.
#ifndef TEST_VANEX_GENERATORCONSOLE_H
#define TEST_VANEX_GENERATORCONSOLE_H

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "fortran_rt/Units.h"
#include "vanex/GeneratorStop.h"

namespace vanex_test
{

class CapturedConsole
{
public:
  CapturedConsole() : scope_(text_) {}
  std::string str() const { return text_.str(); }

private:
  std::ostringstream text_;
  fortran_rt::ScopedConsole scope_;
};

// Runs the call, which must stop the run; the console must show exactly `printed` and
// the stop's message must be `message`.
inline void expect_stop(const std::function<void()>& call, const std::string& printed, const std::string& message)
{
  CapturedConsole console;
  try
  {
    call();
    ADD_FAILURE() << "the run did not stop; expected: " << message;
  }
  catch (const vanex::GeneratorStop& stop)
  {
    EXPECT_EQ(stop.message(), message);
    EXPECT_EQ(stop.status(), 1);
  }
  EXPECT_EQ(console.str(), printed);
}

} // namespace vanex_test

#endif
