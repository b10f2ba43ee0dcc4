// The class identity and registry of the surface editing tests' event tally.
#include "BSplineSurfaceEditTestTools.h"

namespace RQTest
{

RQ_DEFINE_CLASSID(EventTally, RQ::UnsharedAttribute)

namespace
{
RQ::AttributeRegistrySingleton<EventTally, false> tallyRegistry;
} // namespace

RQ::AttributeRegistry* EventTally::Registry()
{
  return tallyRegistry.Value();
}

} // namespace RQTest
