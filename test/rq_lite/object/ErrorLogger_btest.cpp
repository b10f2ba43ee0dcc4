// The entity layer's logger: default output forms for texts and entity errors, one
// registration that redirects both layers, entity errors reaching a handler that replaces
// only a text slot, a null handler, and the text form of an entity error record.
#include <gtest/gtest.h>

#include "ObjectTestEntities.h"
#include "RecordingErrorHandler.h"
#include "rq/base/CharString.h"
#include "rq/base/ErrorHandlerBase.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorHandler.h"
#include "rq/object/ErrorLogger.h"

using namespace RQ;
using RQTest::RecordingErrorHandler;
using RQTest::TestEntity;

namespace
{

// Registers the handler through the entity layer and restores both layers afterwards.
class HandlerScope
{
public:
  // Both handlers are read before the body registers the new one. That order is needed because a
  // registration in the entity layer replaces the handler of the base layer too, and the old one
  // could not be found afterwards.
  explicit HandlerScope(ErrorHandler* handler)
    : previous_(ErrorLogger::Inquire_ErrorHandler()),
      previousBase_(ErrorLoggerBase::Inquire_ErrorHandler())
  {
    ErrorLogger::Register_ErrorHandler(handler);
  }
  ~HandlerScope()
  {
    // The entity layer goes first, since its registration also overwrites the base handler; the
    // second call then puts the base layer's own back. The other way round, the base layer would
    // be left with the entity layer's handler.
    ErrorLogger::Register_ErrorHandler(previous_);
    ErrorLoggerBase::Register_ErrorHandler(previousBase_);
  }

private:
  ErrorHandler* previous_;
  ErrorHandlerBase* previousBase_;
};

// Replaces only the text slot of warnings.
class WarningTextHandler : public ErrorHandler
{
public:
  using ErrorHandler::HandleWarning;
  // An override of one overload hides the others of the same name, hence the using declaration.
  // The entity error slot keeps its default, which turns the record into text and passes it on to
  // this one. The text is copied, so it outlives the call.
  void HandleWarning(CharString const& text) override { warnings.push_back(text.ConstData()); }
  std::vector<std::string> warnings;
};

using RQTest::Address;

TEST(ErrorLogger, DefaultsAtLoadAreEachLayersOwnHandler)
{
  EXPECT_EQ(ErrorLogger::Inquire_ErrorHandler(), ErrorHandler::DefaultImplementation());
  EXPECT_EQ(ErrorLoggerBase::Inquire_ErrorHandler(), ErrorHandlerBase::DefaultImplementation());
  EXPECT_EQ(ErrorHandler::DefaultImplementation(), ErrorHandler::DefaultImplementation());
}

TEST(ErrorLogger, DefaultHandlerPrintsTextsAndEntityErrorsWithTheirPrefixes)
{
  TestEntity* const entity = new TestEntity();
  EntityError const record(Error::Invalid_entity, entity);
  std::string const recordText = record.ToCharString().ConstData();
  struct Case
  {
    void (*logText)(CharString const&);
    void (*logRecord)(EntityError const&);
    char const* prefix;
  };
  // Each row gives the same function name twice; the type of the field picks the overload, one for
  // texts and one for records. Information is the one severity without a prefix.
  Case const cases[] = {
    {&ErrorLogger::LogDebug, &ErrorLogger::LogDebug, "DEBUG:  "},
    {&ErrorLogger::LogInfo, &ErrorLogger::LogInfo, ""},
    {&ErrorLogger::LogWarning, &ErrorLogger::LogWarning, "WARNING:  "},
    {&ErrorLogger::LogError, &ErrorLogger::LogError, "ERROR:  "},
  };
  for (Case const& c : cases)
  {
    testing::internal::CaptureStdout();
    // The percent sign must come out unchanged: a message is printed as plain text and never used
    // as a format string.
    c.logText(CharString("A::B:  text 100%\n"));
    c.logRecord(record);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string(c.prefix) + "A::B:  text 100%\n" + c.prefix + recordText);
  }
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(ErrorLogger, InformationWithoutLineEndLeavesTheLineOpen)
{
  testing::internal::CaptureStdout();
  // Nothing is added to an information text, so two calls can build one line: the output is both
  // pieces joined, with the line end of the second.
  ErrorLogger::LogInfo("no line end");
  ErrorLogger::LogInfo(" continued\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "no line end continued\n");
}

TEST(ErrorLogger, OneRegistrationRedirectsBothLayers)
{
  // The recorder registers itself with the entity layer when it is constructed, and this one
  // registration must show up in the base layer as well.
  RecordingErrorHandler handler;
  EXPECT_EQ(ErrorLogger::Inquire_ErrorHandler(), &handler);
  EXPECT_EQ(ErrorLoggerBase::Inquire_ErrorHandler(), &handler);
  testing::internal::CaptureStdout();
  ErrorLoggerBase::LogWarning("Base::Op:  foundation\n");
  ErrorLogger::LogError("Entity::Op:  entity\n");
  ErrorLoggerBase::LogDebug("d\n");
  ErrorLogger::LogInfo("i\n");
  // The default handlers must see nothing. The recorder then holds the four messages in the order
  // of the calls, although these switch between the two layers.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  auto const messages = handler.Messages();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].severity, "warning");
  EXPECT_EQ(messages[0].text, "Base::Op:  foundation\n");
  EXPECT_EQ(messages[1].severity, "error");
  EXPECT_EQ(messages[1].text, "Entity::Op:  entity\n");
  EXPECT_EQ(messages[2].severity, "debug");
  EXPECT_EQ(messages[3].severity, "info");
}

TEST(ErrorLogger, HandlerReplacingOnlyTheWarningTextSlotReceivesEntityErrors)
{
  TestEntity* const entity = new TestEntity();
  EntityError const record(Error::Strongly_bound, entity, "still bound");
  WarningTextHandler handler;
  {
    // The scope ends before the handler does, so no logger is left with a pointer to a destroyed
    // handler.
    HandlerScope scope(&handler);
    ErrorLogger::LogWarning(record);
  }
  ASSERT_EQ(handler.warnings.size(), 1u);
  EXPECT_EQ(handler.warnings[0], record.ToCharString().ConstData());
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(ErrorLogger, NullHandlerDropsTheMessagesOfBothLayers)
{
  testing::internal::CaptureStdout();
  {
    // Null is stored as it is and not replaced by the default handler. Texts of both layers and an
    // entity error without an entity must all vanish without output.
    HandlerScope scope(nullptr);
    EXPECT_EQ(ErrorLogger::Inquire_ErrorHandler(), nullptr);
    ErrorLogger::LogError("dropped\n");
    ErrorLogger::LogWarning(EntityError());
    ErrorLoggerBase::LogError("dropped too\n");
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(EntityError, TextHasTheEntityLineTheCodeMessageAndOneLineEndAfterTheText)
{
  TestEntity* const entity = new TestEntity();
  std::string const head = "\tEntity = " + Address(entity) + " (Test Entity)\n\t\t" +
                           Error(Error::Invalid_entity).ToCharString().ConstData() + "\n";
  struct Case
  {
    char const* message;
    std::string expected;
  };
  // The three rows show the rule for the line end: no message adds no line at all, a message
  // without a line end gets one, and a message that has its own does not get a second.
  Case const cases[] = {
    {"", head},
    {"one line", head + "\t\tone line\n"},
    {"own line end\n", head + "\t\town line end\n"},
  };
  for (Case const& c : cases)
    EXPECT_EQ(EntityError(Error::Invalid_entity, entity, c.message).ToCharString(), c.expected.c_str())
      << c.message;
  EXPECT_EQ(entity->Delete(), Error::No_errors);
}

TEST(EntityError, RecordWithoutEntityPrintsANullAddressAndAnEmptyDescription)
{
  EntityError record;
  EXPECT_EQ(record.entity, nullptr);
  EXPECT_EQ(record.error, Error::No_errors);
  // A record without an entity is still printable: the address is that of a null pointer, the
  // brackets are empty, and the line for the code stays in place.
  std::string const expected = "\tEntity = " + Address(nullptr) + " ()\n\t\t" +
                               Error(Error::No_errors).ToCharString().ConstData() + "\n";
  EXPECT_EQ(record.ToCharString(), expected.c_str());
}

} // namespace
