// SurfaceCurve::Create_PSpaceCurveCopy: the parameter-space copy of a surface curve with
// its copy event. The interface lives in the curve layer, but the copy is a PSpaceCurve,
// a class of this layer, and the event needs it as an entity; so this one member is
// defined here, where that class is known. Every caller sits at this layer or above.
#include "rq/curves/SurfaceCurve.h"

#include "rq/object/CopyEvent.h"
#include "rq/surfaces/PSpaceCurve.h"

namespace RQ
{

Error SurfaceCurve::Create_PSpaceCurveCopy(Surface const* surface, Interval const* range,
                                           double tolerance, PSpaceCurve** result, bool* flag,
                                           double* accuracy) const
{
  Error const error = Create_PSpaceCurve(surface, range, tolerance, result, flag, accuracy);
  if (error != Error::No_errors)
    return error;
  return CopyEvent(const_cast<SurfaceCurve*>(this), *result, true).Broadcast();
}

} // namespace RQ
