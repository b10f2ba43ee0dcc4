// NOPErrorHandler: the message handler of a quiet export. Info and debug texts (and debug
// entity errors) vanish; warnings and entity errors of the other levels reach the default
// handler as debug lines ("DEBUG:  %s"); text errors stay errors ("ERROR:  %s").
//
// Lifetime: made and registered by the export for the length of one call; it holds no
// state. Threads: the registered handler is process-wide.
#ifndef VUSK_NOPERRORHANDLER_H
#define VUSK_NOPERRORHANDLER_H

#include "rq/object/ErrorHandler.h"

namespace VUSK
{

class NOPErrorHandler : public RQ::ErrorHandler
{
public:
  ~NOPErrorHandler() override = default;

  void HandleDebug(RQ::CharString const& text) override;
  void HandleInfo(RQ::CharString const& text) override;
  void HandleWarning(RQ::CharString const& text) override;
  void HandleError(RQ::CharString const& text) override;

  void HandleDebug(RQ::EntityError const& error) override;
  void HandleInfo(RQ::EntityError const& error) override;
  void HandleWarning(RQ::EntityError const& error) override;
  void HandleError(RQ::EntityError const& error) override;

  // True when an info text logged now reaches no handler: none is registered, or the
  // registered one is of exactly this class (a subclass may receive them). Lets the walk
  // skip formatting texts that nobody sees.
  static bool Current_DropsInfo();
};

} // namespace VUSK

#endif
