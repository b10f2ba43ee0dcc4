// A message handler for the RQ object-model tests: registered for its lifetime through
// ErrorLogger (so it receives the messages of both layers), it keeps every message with its
// severity instead of printing it. It replaces only the four text slots, so entity errors
// reach it as text.
#ifndef TEST_RQ_LITE_OBJECT_RECORDINGERRORHANDLER_H
#define TEST_RQ_LITE_OBJECT_RECORDINGERRORHANDLER_H

#include <mutex>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/ErrorLoggerBase.h"
#include "rq/object/ErrorHandler.h"
#include "rq/object/ErrorLogger.h"

namespace RQTest
{

class RecordingErrorHandler : public RQ::ErrorHandler
{
public:
  struct Message
  {
    std::string severity; // "debug", "info", "warning" or "error"
    std::string text;
  };

  RecordingErrorHandler()
    : previous_(RQ::ErrorLogger::Inquire_ErrorHandler()),
      previousBase_(RQ::ErrorLoggerBase::Inquire_ErrorHandler())
  {
    RQ::ErrorLogger::Register_ErrorHandler(this);
  }
  ~RecordingErrorHandler() override
  {
    RQ::ErrorLogger::Register_ErrorHandler(previous_);
    RQ::ErrorLoggerBase::Register_ErrorHandler(previousBase_);
  }

  void HandleDebug(RQ::CharString const& text) override { Keep("debug", text); }
  void HandleInfo(RQ::CharString const& text) override { Keep("info", text); }
  void HandleWarning(RQ::CharString const& text) override { Keep("warning", text); }
  void HandleError(RQ::CharString const& text) override { Keep("error", text); }
  using RQ::ErrorHandler::HandleDebug;
  using RQ::ErrorHandler::HandleError;
  using RQ::ErrorHandler::HandleInfo;
  using RQ::ErrorHandler::HandleWarning;

  std::vector<Message> Messages() const
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
  }
  // The texts of one severity, in order.
  std::vector<std::string> Texts(std::string const& severity) const
  {
    std::vector<std::string> texts;
    for (Message const& m : Messages())
      if (m.severity == severity)
        texts.push_back(m.text);
    return texts;
  }
  void Forget()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
  }

private:
  RQ::ErrorHandler* previous_;
  RQ::ErrorHandlerBase* previousBase_;
  mutable std::mutex mutex_;
  std::vector<Message> messages_;

  void Keep(char const* severity, RQ::CharString const& text)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.push_back({severity, text.ConstData()});
  }
};

} // namespace RQTest

#endif
