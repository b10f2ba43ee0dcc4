// The foundation layer's logger: the default handler's four output forms, replacement
// of the handler, and a null handler that drops messages.
#include <gtest/gtest.h>

#include "RecordingHandler.h"
#include "rq/base/CharString.h"
#include "rq/base/ErrorHandlerBase.h"
#include "rq/base/ErrorLoggerBase.h"

using namespace RQ;
using RQTest::RecordingHandler;

namespace
{

// Sends messages through the four log functions and compares what reaches standard output or the
// registered handler. That handler is state shared by the whole process, so the order of calls
// matters: the default-handler test requires that nothing else is registered, and the null-handler
// test has to put the previous handler back. LogCase pairs one log function with the text passed
// in and the exact output expected; a plain function pointer is enough because the log functions
// are static.
struct LogCase
{
  void (*log)(CharString const&);
  char const* text;
  char const* printed;
};

TEST(ErrorLoggerBase, DefaultHandlerPrintsEachSeverityWithItsPrefix)
{
  // The text with "100%" must come out unchanged, which shows that a message is printed as data
  // and not read as a format. Information is the one severity without a prefix.
  LogCase const cases[] = {
    {&ErrorLoggerBase::LogDebug, "A::B:  debug text\n", "DEBUG:  A::B:  debug text\n"},
    {&ErrorLoggerBase::LogInfo, "plain information\n", "plain information\n"},
    {&ErrorLoggerBase::LogWarning, "A::B:  careful\n", "WARNING:  A::B:  careful\n"},
    {&ErrorLoggerBase::LogError, "A::B:  failed 100%\n", "ERROR:  A::B:  failed 100%\n"},
  };
  ASSERT_EQ(ErrorLoggerBase::Inquire_ErrorHandler(), ErrorHandlerBase::DefaultImplementation());
  for (LogCase const& c : cases)
  {
    testing::internal::CaptureStdout();
    c.log(CharString(c.text));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
  }
}

TEST(ErrorLoggerBase, ErrorIsOneLineAndInformationLeavesTheLineOpen)
{
  testing::internal::CaptureStdout();
  ErrorLoggerBase::LogError("UIDMapper::Map_Entity:  Mapping UID 7 to NULL!\n");
  ErrorLoggerBase::LogInfo("no line end");
  ErrorLoggerBase::LogInfo(" continued\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR:  UIDMapper::Map_Entity:  Mapping UID 7 to NULL!\nno line end continued\n");
}

TEST(ErrorLoggerBase, RegisteredHandlerReceivesEverySeverityInItsSlot)
{
  RecordingHandler handler;
  // Constructing the RecordingHandler is enough to register it; no Register_ErrorHandler call is
  // needed here.
  EXPECT_EQ(ErrorLoggerBase::Inquire_ErrorHandler(), &handler);
  testing::internal::CaptureStdout();
  ErrorLoggerBase::LogDebug("d\n");
  ErrorLoggerBase::LogInfo("i\n");
  ErrorLoggerBase::LogWarning("w\n");
  ErrorLoggerBase::LogError("e\n");
  // Empty output shows that the registered handler replaces the default one instead of running
  // beside it.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  auto const messages = handler.Messages();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].severity + messages[0].text, "debugd\n");
  EXPECT_EQ(messages[1].severity + messages[1].text, "infoi\n");
  EXPECT_EQ(messages[2].severity + messages[2].text, "warningw\n");
  EXPECT_EQ(messages[3].severity + messages[3].text, "errore\n");
}

TEST(ErrorLoggerBase, NullHandlerDropsMessages)
{
  ErrorHandlerBase* const previous = ErrorLoggerBase::Inquire_ErrorHandler();
  ErrorLoggerBase::Register_ErrorHandler(nullptr);
  EXPECT_EQ(ErrorLoggerBase::Inquire_ErrorHandler(), nullptr);
  testing::internal::CaptureStdout();
  ErrorLoggerBase::LogDebug("d\n");
  ErrorLoggerBase::LogInfo("i\n");
  ErrorLoggerBase::LogWarning("w\n");
  ErrorLoggerBase::LogError("e\n");
  std::string const printed = testing::internal::GetCapturedStdout();
  // Without this call the null handler would stay registered and drop the messages of whatever
  // runs later.
  ErrorLoggerBase::Register_ErrorHandler(previous);
  EXPECT_EQ(printed, "");
}

} // namespace
