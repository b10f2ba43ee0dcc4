// Release of the calling thread's cached solvers of the foundation.
#include "rq/base/Session.h"

#include "rq/base/PolynomialSystem.h"

namespace RQ
{

void Session::Flush()
{
  PolynomialSystem::FreeSystem();
}

} // namespace RQ
