// The exception tree: messages, the framed report, raising with a location, call stacks.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <thread>

#include <boost/exception/get_error_info.hpp>

#include "tools/VARNException.h"

using namespace VARN;

namespace
{
// Checks the exception classes from message to report: the text the constructors format, the frame
// that what() writes to stderr while returning an empty string, and the location and type that a
// raise carries. framed() builds the expected report, report() captures the real one, and
// afterBacktrace() cuts off the call stack, which can't be predicted, so that the rest compares
// exactly. Later cases pass an exception to another thread and check demangle().
const std::string R = "#" + std::string(49, '=') + "#";
const std::string B = "#                   VARN ERROR                    #";

std::string framed(const std::string& message)
{
  return "\n" + R + "\n" + B + "\n" + R + "\n\n" + message + "\n\n" + R + "\n\n";
}

// Captures what a single what() call writes. The return value is checked with a non-fatal EXPECT,
// so the captured text still reaches the caller for its own comparison.
std::string report(const VARNException& e)
{
  testing::internal::CaptureStderr();
  const std::string returned = e.what();
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(returned, "");
  return written;
}

// The message of a call-stack-recording exception after its call-stack block.
std::string afterBacktrace(const std::string& message)
{
  const std::string end = "\n\n" + R + "\n\n";
  const std::size_t at = message.find(end);
  // rfind with position 0 is a starts-with test. A message without the block yields a marker that
  // matches no expected text, so the comparison fails and shows why.
  if (message.rfind("Backtrace Information:\n", 0) != 0 || at == std::string::npos)
    return "<no call-stack block>";
  return message.substr(at + end.size());
}

// A named function of its own, so that the location test has a function name to look for.
void failingCheck(int n)
{
  VARN_ASSERT_MSG(n == 2, "n = %d, expected %d", n, 2);
}
} // namespace

TEST(VARNException, RuntimeReportsAreFramedByteForByte)
{
  // The exception is held by value, which loses nothing because the rows are all RuntimeException.
  // The "100%%" row shows that the format form turns %% into % even with no arguments.
  struct Case { RuntimeException e; std::string message; };
  const Case cases[] = {
    {RuntimeException(std::string("x")), "x"},
    {RuntimeException(std::string("")), ""},
    {RuntimeException("%d of %s", 3, "y"), "3 of y"},
    {RuntimeException("no conversions, 100%% sure"), "no conversions, 100% sure"},
    {RuntimeException(std::string("two\nlines")), "two\nlines"},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(c.e.message(), c.message);
    EXPECT_EQ(report(c.e), framed(c.message));
  }
}

TEST(VARNException, EmptyMessageStillWritesTheWholeFrame)
{
  const std::string text = report(RuntimeException(std::string()));
  // The two newlines before the message and the two after it meet when it is empty, giving four in
  // a row.
  EXPECT_NE(text.find(R + "\n\n\n\n" + R), std::string::npos);
}

TEST(VARNException, WhatWritesOnEveryCall)
{
  const RuntimeException e(std::string("twice"));
  testing::internal::CaptureStderr();
  EXPECT_STREQ(e.what(), "");
  EXPECT_STREQ(e.what(), "");
  // The report isn't written just once: two calls give two whole frames.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), framed("twice") + framed("twice"));
}

TEST(VARNException, DeveloperAndAssertionMessages)
{
  // Holds the message text rather than the exception, since the rows mix exception types.
  struct Case { std::string message; std::string expected; };
  // The assertion forms end differently: a plain one gives "failed " with its trailing space,
  // followed by a detail string if there is one, while a format gives "failed." and its text on a
  // new line.
  const Case cases[] = {
    {DeveloperException(std::string("x")).message(), "Developer Error!!!\nx"},
    {DeveloperException("Unknown topology: %d", 7).message(), "Developer Error!!!\nUnknown topology: 7"},
    {DeveloperException("a %% b").message(), "Developer Error!!!\na % b"},
    {AssertionException("parent.size() > 0").message(),
     "Developer Error!!!\nAssertion \"parent.size() > 0\" failed "},
    {AssertionException(std::string("s.size() == M")).message(),
     "Developer Error!!!\nAssertion \"s.size() == M\" failed "},
    {AssertionException(std::string("a == b"), std::string("detail text")).message(),
     "Developer Error!!!\nAssertion \"a == b\" failed detail text"},
    {AssertionException("(int)edge.size() == nEdge_", "edge.size() = %d, nEdge_ = %d", 3, 2).message(),
     "Developer Error!!!\nAssertion \"(int)edge.size() == nEdge_\" failed.\nedge.size() = 3, nEdge_ = 2"},
    {AssertionException(std::string("x > 0"), "x = %g", 0.5).message(),
     "Developer Error!!!\nAssertion \"x > 0\" failed.\nx = 0.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(afterBacktrace(c.message), c.expected);
}

TEST(VARNException, AssertionReportShowsTheCallStackFirst)
{
  const AssertionException e("parent.size() > 0");
  const std::string text = report(e);
  EXPECT_EQ(text, framed(e.message()));
  EXPECT_EQ(e.message().rfind("Backtrace Information:\n", 0), 0u);

  // Cuts at the first closing rule, so only the call stack is searched for the names and not the
  // text after it.
  const std::string block = e.message().substr(0, e.message().find("\n\n" + R));
  for (const char* name : {"VARNException", "BackTraceException", "DeveloperException", "AssertionException"})
    EXPECT_EQ(block.find(name), std::string::npos) << name;
}

TEST(VARNException, RaisedChecksCarryTheirLocation)
{
  try
  {
    failingCheck(3);
    FAIL() << "no exception";
  }
  catch (const boost::exception& e)
  {
    // get_error_info returns null when the item is absent, so all three pointers are checked
    // before they are dereferenced.
    const char* const* file = boost::get_error_info<boost::throw_file>(e);
    const int* line = boost::get_error_info<boost::throw_line>(e);
    const char* const* function = boost::get_error_info<boost::throw_function>(e);
    ASSERT_TRUE(file && line && function);
    // Source paths are relative to the source root.
    EXPECT_EQ(std::string(*file), "test/src/tools/VARNException_btest.cpp");
    // Only the sign is checked, so edits that move failingCheck don't break the test.
    EXPECT_GT(*line, 0);
    EXPECT_NE(std::string(*function).find("failingCheck"), std::string::npos);

    // A cross-cast: the raised object derives from both boost::exception and AssertionException,
    // and the handler sees it only as the former.
    const AssertionException* assertion = dynamic_cast<const AssertionException*>(&e);
    ASSERT_NE(assertion, nullptr);
    EXPECT_EQ(afterBacktrace(assertion->message()),
              "Developer Error!!!\nAssertion \"n == 2\" failed.\nn = 3, expected 2");
  }
}

TEST(VARNException, RaisedExceptionsAreCaughtThroughEveryBase)
{
  EXPECT_THROW(VARN_RUNTIME_EXCEPTION("bad %s", "input"), RuntimeException);
  EXPECT_THROW(VARN_RUNTIME_EXCEPTION("bad"), VARNException);
  EXPECT_THROW(VARN_DEVELOPER_EXCEPTION("implement"), BackTraceException);
  // The same raise must be catchable as std::exception and as boost::exception, so handlers
  // written for either one work.
  EXPECT_THROW(VARN_ASSERT(1 == 2), std::exception);
  EXPECT_THROW(VARN_ASSERT(1 == 2), boost::exception);
  EXPECT_NO_THROW(VARN_ASSERT(2 == 2));
}

TEST(VARNException, CarriedToAnotherThreadAndRaisedAgain)
{
  // Keeps the exception alive after its catch block has ended.
  std::exception_ptr carried;
  try
  {
    VARN_RUNTIME_EXCEPTION("from %s", "afar");
  }
  catch (...)
  {
    carried = std::current_exception();
  }
  std::string seen;
  // The lambda refers to carried and seen on this stack; join() in the same statement keeps both
  // valid and lets seen be read afterwards without a race. An exception of another type would
  // leave the thread function and terminate the program.
  std::thread([&] {
    try
    {
      std::rethrow_exception(carried);
    }
    catch (const RuntimeException& e)
    {
      seen = e.message();
    }
  }).join();
  EXPECT_EQ(seen, "from afar");
}

TEST(VARNException, Demangle)
{
  EXPECT_EQ(demangle("_ZN4VARN12PointerArrayIiE6resizeEi"), "VARN::PointerArray<int>::resize(int)");
  EXPECT_EQ(demangle(typeid(RuntimeException).name()), "VARN::RuntimeException");
  // Text that isn't a mangled name comes back unchanged, and so does the empty string.
  EXPECT_EQ(demangle("not a mangled name"), "not a mangled name");
  EXPECT_EQ(demangle(""), "");
}
