// A message handler for the RQ foundation tests: registered for its lifetime in place of
// the current handler, it keeps every message with its severity instead of printing it.
#ifndef TEST_RQ_LITE_BASE_RECORDINGHANDLER_H
#define TEST_RQ_LITE_BASE_RECORDINGHANDLER_H

#include <mutex>
#include <string>
#include <vector>

#include "rq/base/CharString.h"
#include "rq/base/ErrorHandlerBase.h"
#include "rq/base/ErrorLoggerBase.h"

namespace RQTest
{

class RecordingHandler : public RQ::ErrorHandlerBase
{
public:
  struct Message
  {
    std::string severity; // "debug", "info", "warning" or "error"
    std::string text;
  };

  RecordingHandler() : previous_(RQ::ErrorLoggerBase::Inquire_ErrorHandler())
  {
    RQ::ErrorLoggerBase::Register_ErrorHandler(this);
  }
  ~RecordingHandler() override { RQ::ErrorLoggerBase::Register_ErrorHandler(previous_); }

  void HandleDebug(RQ::CharString const& text) override { Keep("debug", text); }
  void HandleInfo(RQ::CharString const& text) override { Keep("info", text); }
  void HandleWarning(RQ::CharString const& text) override { Keep("warning", text); }
  void HandleError(RQ::CharString const& text) override { Keep("error", text); }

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

private:
  RQ::ErrorHandlerBase* previous_;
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
