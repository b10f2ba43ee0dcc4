// ErrorLoggerBase: the message path of the RQ foundation layer. Containers, strings,
// hash tables, pools, streams and the math classes log through these static functions,
// which forward each message to the one current ErrorHandlerBase of the process.
//
// Messages are CharStrings that carry their own line end; by convention they begin with
// the class and operation joined by two colons, then a colon and two blanks
// ("Class::Operation:  ..."), and internal faults begin with "INTERNAL ERROR:  ".
//
// The current handler is the default handler from library load on. Handlers are not
// owned: a registered handler must outlive its registration. Registering null drops
// every message of this layer. Logging never fails and returns nothing.
//
// Threads: the current handler is a plain pointer; register handlers before work starts
// on several threads. Logging itself may run on any thread.
#ifndef RQ_BASE_ERRORLOGGERBASE_H
#define RQ_BASE_ERRORLOGGERBASE_H

namespace RQ
{

class CharString;
class ErrorHandlerBase;

class ErrorLoggerBase
{
public:
  // Makes the handler current for the foundation layer (null allowed).
  static void Register_ErrorHandler(ErrorHandlerBase* handler);
  static ErrorHandlerBase* Inquire_ErrorHandler();

  static void LogDebug(CharString const& text);
  static void LogInfo(CharString const& text);
  static void LogWarning(CharString const& text);
  static void LogError(CharString const& text);

private:
  static ErrorHandlerBase* currentErrorHandler_;
};

} // namespace RQ

#endif
