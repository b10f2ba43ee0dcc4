// The event recorder's class identity and registry.
#include "BSplineCurveEditTestTools.h"

namespace RQTest
{

RQ_DEFINE_CLASSID(EventRecorder, RQ::UnsharedAttribute)

RQ::AttributeRegistrySingleton<EventRecorder, false> EventRecorder::registry;

} // namespace RQTest
