// The RQ object model (rq/object) holds what every persistent object of the library stands
// on: entities with their mark word, attribute chain and mutex; entity lists and sets;
// attributes and attribute registries; the events that tell attributes what happens to
// their entities; and the entity layer's message logger. It uses rq/base only.
//
// ErrorHandler receives the messages of the entity layer (and, once registered through
// ErrorLogger::Register_ErrorHandler, those of the foundation layer too). Its four text
// slots write as ErrorHandlerBase's do ("DEBUG:  %s", the text unchanged, "WARNING:  %s",
// "ERROR:  %s", to standard output, unflushed). Its four entity-error slots turn the record
// into text with EntityError::ToCharString and hand that text to the text slot of the same
// severity through the virtual call, so a subclass that replaces only the text slots also
// receives entity errors.
//
// Lifetime and threads: the default instance is built on the first call of
// DefaultImplementation (thread-safe) and lives until process exit. Handlers hold no state
// and take no lock.
#ifndef RQ_OBJECT_ERRORHANDLER_H
#define RQ_OBJECT_ERRORHANDLER_H

#include "rq/base/ErrorHandlerBase.h"

namespace RQ
{

class EntityError;

class ErrorHandler : public ErrorHandlerBase
{
public:
  void HandleDebug(CharString const& text) override;
  void HandleInfo(CharString const& text) override;
  void HandleWarning(CharString const& text) override;
  void HandleError(CharString const& text) override;

  virtual void HandleDebug(EntityError const& error);
  virtual void HandleInfo(EntityError const& error);
  virtual void HandleWarning(EntityError const& error);
  virtual void HandleError(EntityError const& error);

  // The one process-wide default handler of the entity layer.
  static ErrorHandler* DefaultImplementation();
};

} // namespace RQ

#endif
