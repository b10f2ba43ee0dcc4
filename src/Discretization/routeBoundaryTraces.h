// routeBoundaryTraces: how a boundary pass of an equation set walks its boundary-trace
// integrands and hands each to the functor of its kind.
//
// Contract: the integrands are visited in vector order. One whose skipBoundaryTrace() is
// true is passed over; one whose needsFieldTrace() is true is dispatched with
// call_with_derived over FieldTraceList to fieldTraceFunc, any other over
// NoFieldTraceList to func. An integrand of no class of its list raises the
// DeveloperException of call_with_derived ("Could not find derived type"), naming the
// integrand's class and the list; the integrands before it have been handled.
#ifndef VARN_DISCRETIZATION_ROUTEBOUNDARYTRACES_H
#define VARN_DISCRETIZATION_ROUTEBOUNDARYTRACES_H

#include <memory>
#include <vector>

#include "Discretization/Integrand_Type.h"
#include "tools/call_with_derived.h"

namespace VARN
{

template <class NoFieldTraceList, class FieldTraceList, class Func, class FieldTraceFunc>
void routeBoundaryTraces(const std::vector<std::shared_ptr<IntegrandBoundaryTraceBase>>& integrands, Func&& func,
                         FieldTraceFunc&& fieldTraceFunc)
{
  for (const std::shared_ptr<IntegrandBoundaryTraceBase>& integrand : integrands)
  {
    if (integrand->skipBoundaryTrace())
      continue;
    if (integrand->needsFieldTrace())
      call_with_derived<FieldTraceList>(fieldTraceFunc, *integrand);
    else
      call_with_derived<NoFieldTraceList>(func, *integrand);
  }
}

} // namespace VARN

#endif // VARN_DISCRETIZATION_ROUTEBOUNDARYTRACES_H
