// ErrorLogger: the message path of the entity layer. The object model and everything
// above it (entities, attributes, geometry, topology) log through these static functions,
// which forward each message, a text or an EntityError record, to the current
// ErrorHandler of the process.
//
// Messages are CharStrings that carry their own line end; they begin with the class and
// operation joined by two colons, then a colon and two blanks ("Class::Operation:  ..."),
// and internal faults begin with "INTERNAL ERROR:  ".
//
// From library load on, the current handler is ErrorHandler::DefaultImplementation(); the
// foundation layer keeps its own default until a handler is registered here.
// Register_ErrorHandler makes one handler current for both layers at once (null drops
// every message of both). Handlers are not owned: a registered handler must outlive its
// registration. Logging never fails and returns nothing.
//
// Threads: the current handler is a plain pointer; register handlers before work starts on
// several threads. Logging itself may run on any thread.
#ifndef RQ_OBJECT_ERRORLOGGER_H
#define RQ_OBJECT_ERRORLOGGER_H

namespace RQ
{

class CharString;
class EntityError;
class ErrorHandler;

class ErrorLogger
{
public:
  // Makes the handler current for the entity layer and for the foundation layer.
  static void Register_ErrorHandler(ErrorHandler* handler);
  static ErrorHandler* Inquire_ErrorHandler();

  static void LogDebug(CharString const& text);
  static void LogInfo(CharString const& text);
  static void LogWarning(CharString const& text);
  static void LogError(CharString const& text);

  static void LogDebug(EntityError const& error);
  static void LogInfo(EntityError const& error);
  static void LogWarning(EntityError const& error);
  static void LogError(EntityError const& error);

private:
  static ErrorHandler* currentErrorHandler_;
};

} // namespace RQ

#endif
