// The RQ foundation (rq/base) holds what every other folder of the library builds on:
// error codes and message logging, shared arrays and strings, memory pools and mutexes,
// hash tables, dictionaries, the priority queue, class identifiers, tolerances and the
// vector, interval and transform mathematics. It uses the C++17 standard library and
// POSIX threads only.
//
// ErrorHandlerBase receives the messages of the foundation layer. The default handler
// writes each message to standard output with one formatted write and does not flush:
// debug texts as "DEBUG:  %s", information unchanged, warnings as "WARNING:  %s" and
// errors as "ERROR:  %s". Messages carry their own line end; no handler adds one.
// A program replaces the handler by deriving from this class and registering its object
// with ErrorLoggerBase::Register_ErrorHandler (the entity layer's ErrorHandler derives
// from it, so one registration there feeds both layers).
//
// Lifetime and threads: the default instance is built on the first call of
// DefaultImplementation (thread-safe) and lives until process exit. Handlers hold no
// state and take no lock.
#ifndef RQ_BASE_ERRORHANDLERBASE_H
#define RQ_BASE_ERRORHANDLERBASE_H

namespace RQ
{

class CharString;

class ErrorHandlerBase
{
public:
  virtual ~ErrorHandlerBase();

  virtual void HandleDebug(CharString const& text);
  virtual void HandleInfo(CharString const& text);
  virtual void HandleWarning(CharString const& text);
  virtual void HandleError(CharString const& text);

  // The one process-wide default handler.
  static ErrorHandlerBase* DefaultImplementation();
};

} // namespace RQ

#endif
